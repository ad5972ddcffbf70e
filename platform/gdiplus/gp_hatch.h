// A hatch brush: an 8 x 8 pattern of foreground and background colour, anchored to the pixels.
#pragma once

#include "platform/gdiplus/gp_brush.h"

namespace gdip {

class GpHatch final : public GpBrush {
 public:
  GpHatch(HatchStyle style, ARGB fore, ARGB back) : m_style(style), m_fore(fore), m_back(back) {}
  BrushType type() const override { return BrushTypeHatchFill; }
  std::unique_ptr<GpBrush> clone() const override { return std::make_unique<GpHatch>(*this); }
  void set_source(cairo_t* cr, const cairo_matrix_t& world, double shift) const override;
  ARGB main_colour() const override { return m_fore; }
  // Whether the pattern cell (x, y), 0..7, shows the foreground colour.
  bool foreground_at(int x, int y) const;

  HatchStyle m_style;
  ARGB m_fore;
  ARGB m_back;
};

}  // namespace gdip
