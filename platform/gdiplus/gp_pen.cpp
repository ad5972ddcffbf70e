#include "platform/gdiplus/gp_pen.h"

#include <cmath>

#include "platform/gdiplus/gp_solid_fill.h"

namespace gdip {

GpPen::GpPen(ARGB colour, REAL width, Unit unit)
    : m_brush(std::make_unique<GpSolidFill>(colour)), m_width(width), m_unit(unit) {}

GpPen::GpPen(const GpBrush& brush, REAL width, Unit unit) : m_brush(brush.clone()), m_width(width), m_unit(unit) {}

GpPen::GpPen(const GpPen& other)
    : m_brush(other.m_brush->clone()), m_width(other.m_width), m_unit(other.m_unit),
      m_dash_style(other.m_dash_style), m_dash_pattern(other.m_dash_pattern), m_dash_offset(other.m_dash_offset),
      m_join(other.m_join), m_start_cap(other.m_start_cap), m_end_cap(other.m_end_cap),
      m_miter_limit(other.m_miter_limit) {}

void GpPen::set_colour(ARGB colour) { m_brush = std::make_unique<GpSolidFill>(colour); }

void GpPen::set_stroke(cairo_t* cr) const {
  // The width follows the world transform; a pen never draws thinner than one pixel.
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  double scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
  double device_width = std::max(1.0, m_width * scale);
  cairo_identity_matrix(cr);
  cairo_set_line_width(cr, device_width);
  std::vector<double> dashes;
  switch (m_dash_style) {
    case DashStyleDash: dashes = {3, 1}; break;
    case DashStyleDot: dashes = {1, 1}; break;
    case DashStyleDashDot: dashes = {3, 1, 1, 1}; break;
    case DashStyleDashDotDot: dashes = {3, 1, 1, 1, 1, 1}; break;
    case DashStyleCustom: dashes.assign(m_dash_pattern.begin(), m_dash_pattern.end()); break;
    default: break;
  }
  for (double& d : dashes) d *= device_width;
  cairo_set_dash(cr, dashes.empty() ? nullptr : dashes.data(), static_cast<int>(dashes.size()), m_dash_offset * device_width);
  cairo_set_line_join(cr, m_join == LineJoinRound ? CAIRO_LINE_JOIN_ROUND
                          : m_join == LineJoinBevel ? CAIRO_LINE_JOIN_BEVEL
                                                    : CAIRO_LINE_JOIN_MITER);
  cairo_set_miter_limit(cr, m_miter_limit);
  cairo_set_line_cap(cr, m_start_cap == LineCapRound ? CAIRO_LINE_CAP_ROUND
                         : m_start_cap == LineCapSquare ? CAIRO_LINE_CAP_SQUARE
                                                        : CAIRO_LINE_CAP_BUTT);
  cairo_set_matrix(cr, &m);
}

}  // namespace gdip
