// A linear-gradient brush from one point to another, with an optional blend (how far towards the
// second colour at each position) or preset colours, repeated beyond the two points.
#pragma once

#include <vector>

#include "platform/gdiplus/gp_brush.h"

namespace gdip {

class GpLineGradient final : public GpBrush {
 public:
  GpLineGradient(GpPointF from, GpPointF to, ARGB first, ARGB second, WrapMode wrap)
      : m_from(from), m_to(to), m_colours{first, second}, m_wrap(wrap) {}
  BrushType type() const override { return BrushTypeLinearGradient; }
  std::unique_ptr<GpBrush> clone() const override { return std::make_unique<GpLineGradient>(*this); }
  void set_source(cairo_t* cr, const cairo_matrix_t& world, double shift) const override;
  ARGB main_colour() const override { return m_colours[0] != 0 ? m_colours[0] : m_colours[1]; }

  GpPointF m_from;
  GpPointF m_to;
  ARGB m_colours[2];
  WrapMode m_wrap;
  std::vector<REAL> m_blend_factors;     // with m_blend_positions, 0 = first colour
  std::vector<REAL> m_blend_positions;
  std::vector<ARGB> m_preset_colours;    // with m_preset_positions; replaces the blend
  std::vector<REAL> m_preset_positions;
};

}  // namespace gdip
