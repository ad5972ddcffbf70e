// A solid brush of one ARGB colour.
#pragma once

#include "platform/gdiplus/gp_brush.h"

namespace gdip {

class GpSolidFill final : public GpBrush {
 public:
  explicit GpSolidFill(ARGB colour) : m_colour(colour) {}
  BrushType type() const override { return BrushTypeSolidColor; }
  std::unique_ptr<GpBrush> clone() const override { return std::make_unique<GpSolidFill>(*this); }
  void set_source(cairo_t* cr, const cairo_matrix_t& world, double shift) const override;
  ARGB main_colour() const override { return m_colour; }

  ARGB m_colour;
};

}  // namespace gdip
