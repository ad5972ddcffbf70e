// A GDI+ pen: a width in its unit, a colour or a brush, a dash style, joins and caps.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdiplus/gp_brush.h"

namespace gdip {

class GpPen {
 public:
  GpPen(ARGB colour, REAL width, Unit unit);
  GpPen(const GpBrush& brush, REAL width, Unit unit);
  GpPen(const GpPen& other);

  ARGB colour() const { return m_brush->main_colour(); }
  void set_colour(ARGB colour);
  // Sets the stroke of `cr` (its matrix maps world to device): width, dashes, joins and caps.
  void set_stroke(cairo_t* cr) const;

  std::unique_ptr<GpBrush> m_brush;
  REAL m_width;
  Unit m_unit;
  DashStyle m_dash_style = DashStyleSolid;
  std::vector<REAL> m_dash_pattern;  // custom dashes, in widths
  REAL m_dash_offset = 0;
  LineJoin m_join = LineJoinMiter;
  LineCap m_start_cap = LineCapFlat;
  LineCap m_end_cap = LineCapFlat;
  REAL m_miter_limit = 10;
};

}  // namespace gdip
