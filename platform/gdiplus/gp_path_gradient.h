// A path-gradient brush: colours run from the boundary of a path (its surround colours) to a
// centre colour at the centre point, or over the whole inner figure given by the focus scales.
// Outside the path nothing is painted.
#pragma once

#include <vector>

#include "platform/gdiplus/gp_brush.h"
#include "platform/gdiplus/gp_path.h"

namespace gdip {

class GpPathGradient final : public GpBrush {
 public:
  explicit GpPathGradient(const GpPath& path);
  BrushType type() const override { return BrushTypePathGradient; }
  std::unique_ptr<GpBrush> clone() const override { return std::make_unique<GpPathGradient>(*this); }
  void set_source(cairo_t* cr, const cairo_matrix_t& world, double shift) const override;
  ARGB main_colour() const override;

  GpPath m_path;
  std::vector<GpPointF> m_boundary;  // the first figure, flattened
  std::size_t m_point_count = 0;     // points of the path as given
  GpPointF m_centre;
  ARGB m_centre_colour = 0xFFFFFFFF;
  std::vector<ARGB> m_surround{0xFFFFFFFF};
  REAL m_focus_x = 0;
  REAL m_focus_y = 0;
  std::vector<REAL> m_blend_factors{0, 1};  // 0 = surround colour, 1 = centre colour
  std::vector<REAL> m_blend_positions{0, 1};  // 0 = boundary, 1 = centre
  WrapMode m_wrap = WrapModeClamp;
};

}  // namespace gdip
