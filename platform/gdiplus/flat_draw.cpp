// The Draw and Fill calls: each builds a path and strokes or fills it.
#include "platform/gdiplus/flat_support.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gp_region.h"
#include "platform/gdiplus/gp_solid_fill.h"

namespace gdip {

using detail::fill;
using detail::stroke;
using detail::to_float;

namespace {

GpPath lines_path(const GpPointF* points, INT count) {
  GpPath path;
  path.add_lines(points, count);
  return path;
}

GpPath rect_path(REAL x, REAL y, REAL w, REAL h) {
  GpPath path;
  path.add_rectangle(x, y, w, h);
  return path;
}

}  // namespace

Status GdipDrawLine(GpGraphics* g, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  return detail::guarded([&]() -> Status {
    GpPointF p[2] = {{x1, y1}, {x2, y2}};
    return stroke(g, pen, lines_path(p, 2));
  });
}
Status GdipDrawLineI(GpGraphics* g, GpPen* pen, INT x1, INT y1, INT x2, INT y2) {
  return detail::guarded([&]() -> Status {
    return GdipDrawLine(g, pen, static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2), static_cast<REAL>(y2));
  });
}
Status GdipDrawLines(GpGraphics* g, GpPen* pen, const GpPointF* points, INT count) {
  return detail::guarded([&]() -> Status {
    if (points == nullptr || count < 2) return InvalidParameter;
    return stroke(g, pen, lines_path(points, count));
  });
}
Status GdipDrawLinesI(GpGraphics* g, GpPen* pen, const GpPoint* points, INT count) {
  return detail::guarded([&]() -> Status {
    auto p = to_float(points, count);
    return GdipDrawLines(g, pen, p.data(), static_cast<INT>(p.size()));
  });
}

Status GdipDrawArc(GpGraphics* g, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep) {
  return detail::guarded([&]() -> Status {
    if (width <= 0 || height <= 0) return InvalidParameter;
    GpPath path;
    path.add_arc(x, y, width, height, start, sweep);
    return stroke(g, pen, path);
  });
}
Status GdipDrawArcI(GpGraphics* g, GpPen* pen, INT x, INT y, INT width, INT height, REAL start, REAL sweep) {
  return detail::guarded([&]() -> Status {
    return GdipDrawArc(g, pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height), start, sweep);
  });
}

Status GdipDrawBezier(GpGraphics* g, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) {
  return detail::guarded([&]() -> Status {
    GpPointF p[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    return GdipDrawBeziers(g, pen, p, 4);
  });
}
Status GdipDrawBezierI(GpGraphics* g, GpPen* pen, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4) {
  return detail::guarded([&]() -> Status {
    GpPoint p[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    return GdipDrawBeziersI(g, pen, p, 4);
  });
}
Status GdipDrawBeziers(GpGraphics* g, GpPen* pen, const GpPointF* points, INT count) {
  return detail::guarded([&]() -> Status {
    if (points == nullptr || count < 4 || (count - 1) % 3 != 0) return InvalidParameter;
    GpPath path;
    path.add_beziers(points, count);
    return stroke(g, pen, path);
  });
}
Status GdipDrawBeziersI(GpGraphics* g, GpPen* pen, const GpPoint* points, INT count) {
  return detail::guarded([&]() -> Status {
    auto p = to_float(points, count);
    return GdipDrawBeziers(g, pen, p.data(), static_cast<INT>(p.size()));
  });
}

Status GdipDrawRectangle(GpGraphics* g, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  return detail::guarded([&]() -> Status {
    return stroke(g, pen, rect_path(x, y, width, height));
  });
}
Status GdipDrawRectangleI(GpGraphics* g, GpPen* pen, INT x, INT y, INT width, INT height) {
  return detail::guarded([&]() -> Status {
    return GdipDrawRectangle(g, pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
  });
}
Status GdipDrawRectangles(GpGraphics* g, GpPen* pen, const GpRectF* rects, INT count) {
  return detail::guarded([&]() -> Status {
    if (rects == nullptr || count <= 0) return InvalidParameter;
    GpPath path;
    for (INT i = 0; i < count; ++i) path.add_rectangle(rects[i].X, rects[i].Y, rects[i].Width, rects[i].Height);
    return stroke(g, pen, path);
  });
}
Status GdipDrawRectanglesI(GpGraphics* g, GpPen* pen, const GpRect* rects, INT count) {
  return detail::guarded([&]() -> Status {
    if (rects == nullptr || count <= 0) return InvalidParameter;
    std::vector<GpRectF> r;
    for (INT i = 0; i < count; ++i) r.push_back(detail::to_float(rects[i]));
    return GdipDrawRectangles(g, pen, r.data(), count);
  });
}

Status GdipDrawEllipse(GpGraphics* g, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  return detail::guarded([&]() -> Status {
    GpPath path;
    path.add_ellipse(x, y, width, height);
    return stroke(g, pen, path);
  });
}
Status GdipDrawEllipseI(GpGraphics* g, GpPen* pen, INT x, INT y, INT width, INT height) {
  return detail::guarded([&]() -> Status {
    return GdipDrawEllipse(g, pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
  });
}

Status GdipDrawPie(GpGraphics* g, GpPen* pen, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep) {
  return detail::guarded([&]() -> Status {
    if (width <= 0 || height <= 0) return InvalidParameter;
    GpPath path;
    path.add_pie(x, y, width, height, start, sweep);
    return stroke(g, pen, path);
  });
}
Status GdipDrawPieI(GpGraphics* g, GpPen* pen, INT x, INT y, INT width, INT height, REAL start, REAL sweep) {
  return detail::guarded([&]() -> Status {
    return GdipDrawPie(g, pen, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height), start, sweep);
  });
}

Status GdipDrawPolygon(GpGraphics* g, GpPen* pen, const GpPointF* points, INT count) {
  return detail::guarded([&]() -> Status {
    if (points == nullptr || count < 2) return InvalidParameter;
    GpPath path;
    path.add_polygon(points, count);
    return stroke(g, pen, path);
  });
}
Status GdipDrawPolygonI(GpGraphics* g, GpPen* pen, const GpPoint* points, INT count) {
  return detail::guarded([&]() -> Status {
    auto p = to_float(points, count);
    return GdipDrawPolygon(g, pen, p.data(), static_cast<INT>(p.size()));
  });
}

Status GdipDrawPath(GpGraphics* g, GpPen* pen, GpPath* path) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr) return InvalidParameter;
    return stroke(g, pen, *path);
  });
}

Status GdipDrawCurve(GpGraphics* g, GpPen* pen, const GpPointF* points, INT count) {
  return detail::guarded([&]() -> Status {
    return GdipDrawCurve2(g, pen, points, count, 0.5f);
  });
}
Status GdipDrawCurveI(GpGraphics* g, GpPen* pen, const GpPoint* points, INT count) {
  return detail::guarded([&]() -> Status {
    return GdipDrawCurve2I(g, pen, points, count, 0.5f);
  });
}
Status GdipDrawCurve2(GpGraphics* g, GpPen* pen, const GpPointF* points, INT count, REAL tension) {
  return detail::guarded([&]() -> Status {
    return GdipDrawCurve3(g, pen, points, count, 0, count - 1, tension);
  });
}
Status GdipDrawCurve2I(GpGraphics* g, GpPen* pen, const GpPoint* points, INT count, REAL tension) {
  return detail::guarded([&]() -> Status {
    return GdipDrawCurve3I(g, pen, points, count, 0, count - 1, tension);
  });
}
Status GdipDrawCurve3(GpGraphics* g, GpPen* pen, const GpPointF* points, INT count, INT offset, INT segments, REAL tension) {
  return detail::guarded([&]() -> Status {
    if (points == nullptr || count < 2 || offset < 0 || segments < 1 || offset + segments > count - 1) return InvalidParameter;
    GpPath path;
    path.add_curve(points, count, tension, offset, segments);
    return stroke(g, pen, path);
  });
}
Status GdipDrawCurve3I(GpGraphics* g, GpPen* pen, const GpPoint* points, INT count, INT offset, INT segments, REAL tension) {
  return detail::guarded([&]() -> Status {
    auto p = to_float(points, count);
    return GdipDrawCurve3(g, pen, p.data(), static_cast<INT>(p.size()), offset, segments, tension);
  });
}
Status GdipDrawClosedCurve(GpGraphics* g, GpPen* pen, const GpPointF* points, INT count) {
  return detail::guarded([&]() -> Status {
    return GdipDrawClosedCurve2(g, pen, points, count, 0.5f);
  });
}
Status GdipDrawClosedCurveI(GpGraphics* g, GpPen* pen, const GpPoint* points, INT count) {
  return detail::guarded([&]() -> Status {
    return GdipDrawClosedCurve2I(g, pen, points, count, 0.5f);
  });
}
Status GdipDrawClosedCurve2(GpGraphics* g, GpPen* pen, const GpPointF* points, INT count, REAL tension) {
  return detail::guarded([&]() -> Status {
    if (points == nullptr || count < 3) return InvalidParameter;
    GpPath path;
    path.add_closed_curve(points, count, tension);
    return stroke(g, pen, path);
  });
}
Status GdipDrawClosedCurve2I(GpGraphics* g, GpPen* pen, const GpPoint* points, INT count, REAL tension) {
  return detail::guarded([&]() -> Status {
    auto p = to_float(points, count);
    return GdipDrawClosedCurve2(g, pen, p.data(), static_cast<INT>(p.size()), tension);
  });
}

Status GdipFillRectangle(GpGraphics* g, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  return detail::guarded([&]() -> Status {
    return fill(g, brush, rect_path(x, y, width, height));
  });
}
Status GdipFillRectangleI(GpGraphics* g, GpBrush* brush, INT x, INT y, INT width, INT height) {
  return detail::guarded([&]() -> Status {
    return GdipFillRectangle(g, brush, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
  });
}
Status GdipFillRectangles(GpGraphics* g, GpBrush* brush, const GpRectF* rects, INT count) {
  return detail::guarded([&]() -> Status {
    if (rects == nullptr || count <= 0) return InvalidParameter;
    GpPath path(FillModeWinding);
    for (INT i = 0; i < count; ++i) path.add_rectangle(rects[i].X, rects[i].Y, rects[i].Width, rects[i].Height);
    return fill(g, brush, path);
  });
}
Status GdipFillRectanglesI(GpGraphics* g, GpBrush* brush, const GpRect* rects, INT count) {
  return detail::guarded([&]() -> Status {
    if (rects == nullptr || count <= 0) return InvalidParameter;
    std::vector<GpRectF> r;
    for (INT i = 0; i < count; ++i) r.push_back(detail::to_float(rects[i]));
    return GdipFillRectangles(g, brush, r.data(), count);
  });
}
Status GdipFillPolygon(GpGraphics* g, GpBrush* brush, const GpPointF* points, INT count, GpFillMode mode) {
  return detail::guarded([&]() -> Status {
    if (points == nullptr || count < 2) return InvalidParameter;
    GpPath path(mode);
    path.add_polygon(points, count);
    return fill(g, brush, path);
  });
}
Status GdipFillPolygonI(GpGraphics* g, GpBrush* brush, const GpPoint* points, INT count, GpFillMode mode) {
  return detail::guarded([&]() -> Status {
    auto p = to_float(points, count);
    return GdipFillPolygon(g, brush, p.data(), static_cast<INT>(p.size()), mode);
  });
}
Status GdipFillPolygon2(GpGraphics* g, GpBrush* brush, const GpPointF* points, INT count) {
  return detail::guarded([&]() -> Status {
    return GdipFillPolygon(g, brush, points, count, FillModeAlternate);
  });
}
Status GdipFillEllipse(GpGraphics* g, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  return detail::guarded([&]() -> Status {
    GpPath path;
    path.add_ellipse(x, y, width, height);
    return fill(g, brush, path);
  });
}
Status GdipFillEllipseI(GpGraphics* g, GpBrush* brush, INT x, INT y, INT width, INT height) {
  return detail::guarded([&]() -> Status {
    return GdipFillEllipse(g, brush, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
  });
}
Status GdipFillPie(GpGraphics* g, GpBrush* brush, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep) {
  return detail::guarded([&]() -> Status {
    if (width <= 0 || height <= 0) return InvalidParameter;
    GpPath path;
    path.add_pie(x, y, width, height, start, sweep);
    return fill(g, brush, path);
  });
}
Status GdipFillPieI(GpGraphics* g, GpBrush* brush, INT x, INT y, INT width, INT height, REAL start, REAL sweep) {
  return detail::guarded([&]() -> Status {
    return GdipFillPie(g, brush, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height), start, sweep);
  });
}
Status GdipFillPath(GpGraphics* g, GpBrush* brush, GpPath* path) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr) return InvalidParameter;
    return fill(g, brush, *path);
  });
}
Status GdipFillClosedCurve(GpGraphics* g, GpBrush* brush, const GpPointF* points, INT count) {
  return detail::guarded([&]() -> Status {
    return GdipFillClosedCurve2(g, brush, points, count, 0.5f, FillModeAlternate);
  });
}
Status GdipFillClosedCurveI(GpGraphics* g, GpBrush* brush, const GpPoint* points, INT count) {
  return detail::guarded([&]() -> Status {
    return GdipFillClosedCurve2I(g, brush, points, count, 0.5f, FillModeAlternate);
  });
}
Status GdipFillClosedCurve2(GpGraphics* g, GpBrush* brush, const GpPointF* points, INT count, REAL tension, GpFillMode mode) {
  return detail::guarded([&]() -> Status {
    // One point fills nothing and two a closed curve without area: both are drawn, to no effect.
    if (points == nullptr || count < 1) return InvalidParameter;
    GpPath path(mode);
    path.add_closed_curve(points, count, tension);
    return fill(g, brush, path);
  });
}
Status GdipFillClosedCurve2I(GpGraphics* g, GpBrush* brush, const GpPoint* points, INT count, REAL tension, GpFillMode mode) {
  return detail::guarded([&]() -> Status {
    auto p = to_float(points, count);
    return GdipFillClosedCurve2(g, brush, p.data(), static_cast<INT>(p.size()), tension, mode);
  });
}

Status GdipFillRegion(GpGraphics* g, GpBrush* brush, GpRegion* region) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr || brush == nullptr || region == nullptr) return InvalidParameter;
    g->draw(GpGraphics::Layer::Image, [&](cairo_t* cr) {
      cairo_matrix_t world_to_memory;
      cairo_get_matrix(cr, &world_to_memory);
      int w = g->device_width();
      int h = g->device_height();
      bool smooth = g->m_smoothing == SmoothingModeAntiAlias || g->m_smoothing == SmoothingModeAntiAlias8x8 ||
                    g->m_smoothing == SmoothingModeHighQuality;
      detail::SurfacePtr mask = region->rasterize(w, h, world_to_memory, smooth);
      brush->set_source(cr, g->m_world, 0.0);
      cairo_identity_matrix(cr);
      cairo_mask_surface(cr, mask.get(), 0, 0);
    });
    return Ok;
  });
}

}  // namespace gdip
