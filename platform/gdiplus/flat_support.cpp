/*
 * Both painters refuse null pointers, then pass GpGraphics::draw a callback for the Shape layer
 * that replays the path into the cairo context, sets the brush as source and paints.
 */
#include "platform/gdiplus/flat_support.h"

namespace gdip::detail {

std::vector<GpPointF> to_float(const GpPoint* points, INT count) {
  std::vector<GpPointF> out;
  // Returning here also keeps a negative count from becoming a huge size in the reserve below.
  if (points == nullptr || count <= 0) return out;
  out.reserve(static_cast<std::size_t>(count));
  for (INT i = 0; i < count; ++i) out.push_back({static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y)});
  return out;
}

GpRectF to_float(const GpRect& r) {
  return {static_cast<REAL>(r.X), static_cast<REAL>(r.Y), static_cast<REAL>(r.Width), static_cast<REAL>(r.Height)};
}

Status stroke(GpGraphics* g, GpPen* pen, const GpPath& path) {
  if (g == nullptr || pen == nullptr) return InvalidParameter;
  g->draw(GpGraphics::Layer::Shape, [&](cairo_t* cr) {
    path.replay(cr);
    pen->m_brush->set_source(cr, g->m_world, g->pixel_shift());
    pen->set_stroke(cr);
    cairo_stroke(cr);
  });
  return Ok;
}

Status fill(GpGraphics* g, const GpBrush* brush, const GpPath& path) {
  if (g == nullptr || brush == nullptr) return InvalidParameter;
  g->draw(GpGraphics::Layer::Shape, [&](cairo_t* cr) {
    path.replay(cr);
    // Any mode but winding becomes even-odd: a square nested in another of the same direction is
    // then a hole, where winding would fill it.
    cairo_set_fill_rule(cr, path.m_fill_mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    brush->set_source(cr, g->m_world, g->pixel_shift());
    cairo_fill(cr);
  });
  return Ok;
}

}  // namespace gdip::detail
