#include "platform/gdiplus/gp_path.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gdip {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Cardinal spline control points of the segment from p[i] to p[i + 1].
void cardinal_controls(const std::vector<GpPointF>& p, std::size_t i, bool closed, REAL tension, GpPointF& c1,
                       GpPointF& c2) {
  std::size_t n = p.size();
  auto at = [&](std::ptrdiff_t k) -> GpPointF {
    if (closed) return p[static_cast<std::size_t>((k % static_cast<std::ptrdiff_t>(n) + n) % n)];
    return p[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(k, 0, static_cast<std::ptrdiff_t>(n) - 1))];
  };
  auto si = static_cast<std::ptrdiff_t>(i);
  GpPointF prev = at(si - 1), a = at(si), b = at(si + 1), next = at(si + 2);
  REAL t = tension / 3.0f;
  c1 = {a.X + t * (b.X - prev.X), a.Y + t * (b.Y - prev.Y)};
  c2 = {b.X - t * (next.X - a.X), b.Y - t * (next.Y - a.Y)};
}

}  // namespace

void GpPath::add_point(GpPointF p, BYTE type) {
  m_points.push_back(p);
  m_types.push_back(type);
}

void GpPath::begin_open(GpPointF first) {
  if (m_new_figure || m_points.empty()) {
    add_point(first, PathPointTypeStart);
    m_new_figure = false;
    return;
  }
  const GpPointF& last = m_points.back();
  if (last.X != first.X || last.Y != first.Y) add_point(first, PathPointTypeLine);
}

void GpPath::add_lines(const GpPointF* points, int count) {
  if (points == nullptr || count <= 0) return;
  begin_open(points[0]);
  for (int i = 1; i < count; ++i) add_point(points[i], PathPointTypeLine);
}

void GpPath::add_beziers(const GpPointF* points, int count) {
  if (points == nullptr || count < 4) return;
  begin_open(points[0]);
  for (int i = 1; i + 2 < count; i += 3)
    for (int k = 0; k < 3; ++k) add_point(points[i + k], PathPointTypeBezier);
}

void GpPath::arc_beziers(REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep) {
  double rx = width / 2.0, ry = height / 2.0, cx = x + rx, cy = y + ry;
  // GDI+ angles are those of the ray from the centre; turn them into the ellipse's parameter. The
  // ray and the parameter lie in the same quadrant, less than a quarter turn apart, so the angle
  // plus their difference taken within half a turn keeps the angle's whole turns: 90 to 180 is a
  // quarter turn at every angle, 180 included, where atan2 may answer either side of the cut.
  auto parameter = [&](double degrees) {
    const double a = degrees * kPi / 180.0;
    const double t = std::atan2(rx * std::sin(a), ry * std::cos(a));
    return a + std::remainder(t - a, 2 * kPi);
  };
  sweep = std::clamp(sweep, -360.0f, 360.0f);
  double t0 = parameter(start);
  double t1 = parameter(static_cast<double>(start) + sweep);
  if (std::fabs(sweep) >= 360.0f) t1 = t0 + (sweep > 0 ? 2 * kPi : -2 * kPi);
  int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(t1 - t0) / (kPi / 2) - 1e-9)));
  double step = (t1 - t0) / pieces;
  auto point = [&](double t) { return GpPointF{static_cast<REAL>(cx + rx * std::cos(t)), static_cast<REAL>(cy + ry * std::sin(t))}; };
  begin_open(point(t0));
  double k = 4.0 / 3.0 * std::tan(step / 4);
  for (int i = 0; i < pieces; ++i) {
    double a = t0 + i * step, b = a + step;
    GpPointF pa = point(a), pb = point(b);
    GpPointF c1{static_cast<REAL>(pa.X - k * rx * std::sin(a)), static_cast<REAL>(pa.Y + k * ry * std::cos(a))};
    GpPointF c2{static_cast<REAL>(pb.X + k * rx * std::sin(b)), static_cast<REAL>(pb.Y - k * ry * std::cos(b))};
    add_point(c1, PathPointTypeBezier);
    add_point(c2, PathPointTypeBezier);
    add_point(pb, PathPointTypeBezier);
  }
}

void GpPath::add_arc(REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep) {
  if (width <= 0 || height <= 0) return;
  arc_beziers(x, y, width, height, start, sweep);
}

void GpPath::add_curve(const GpPointF* points, int count, REAL tension, int offset, int segments) {
  if (points == nullptr || count < 2) return;
  std::vector<GpPointF> p(points, points + count);
  offset = std::clamp(offset, 0, count - 2);
  segments = std::clamp(segments, 1, count - 1 - offset);
  begin_open(p[static_cast<std::size_t>(offset)]);
  for (int i = offset; i < offset + segments; ++i) {
    GpPointF c1, c2;
    cardinal_controls(p, static_cast<std::size_t>(i), false, tension, c1, c2);
    add_point(c1, PathPointTypeBezier);
    add_point(c2, PathPointTypeBezier);
    add_point(p[static_cast<std::size_t>(i) + 1], PathPointTypeBezier);
  }
}

void GpPath::add_closed_curve(const GpPointF* points, int count, REAL tension) {
  if (points == nullptr || count < 2) return;
  std::vector<GpPointF> p(points, points + count);
  m_new_figure = true;
  begin_open(p[0]);
  for (std::size_t i = 0; i < p.size(); ++i) {
    GpPointF c1, c2;
    cardinal_controls(p, i, true, tension, c1, c2);
    add_point(c1, PathPointTypeBezier);
    add_point(c2, PathPointTypeBezier);
    add_point(p[(i + 1) % p.size()], PathPointTypeBezier);
  }
  close_figure();
}

void GpPath::add_rectangle(REAL x, REAL y, REAL width, REAL height) {
  if (width <= 0 || height <= 0) return;
  GpPointF corners[4] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
  add_polygon(corners, 4);
}

void GpPath::add_ellipse(REAL x, REAL y, REAL width, REAL height) {
  m_new_figure = true;
  arc_beziers(x, y, width, height, 0, 360);
  close_figure();
}

void GpPath::add_pie(REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep) {
  m_new_figure = true;
  GpPointF centre{x + width / 2, y + height / 2};
  add_point(centre, PathPointTypeStart);
  m_new_figure = false;
  arc_beziers(x, y, width, height, start, sweep);
  close_figure();
}

void GpPath::add_polygon(const GpPointF* points, int count) {
  if (points == nullptr || count < 2) return;
  m_new_figure = true;
  add_lines(points, count);
  close_figure();
}

void GpPath::add_path(const GpPath& other, bool connect) {
  for (std::size_t i = 0; i < other.m_points.size(); ++i) {
    BYTE type = other.m_types[i];
    if (i == 0 && connect && !m_new_figure && !m_points.empty()) type = PathPointTypeLine;
    add_point(other.m_points[i], type);
  }
  if (!other.m_points.empty()) m_new_figure = (other.m_types.back() & PathPointTypeCloseSubpath) != 0;
}

void GpPath::close_figure() {
  if (!m_types.empty()) m_types.back() |= PathPointTypeCloseSubpath;
  m_new_figure = true;
}

void GpPath::reset() {
  m_points.clear();
  m_types.clear();
  m_new_figure = true;
  m_fill_mode = FillModeAlternate;
}

void GpPath::transform(const cairo_matrix_t& m) {
  for (GpPointF& p : m_points) {
    double x = p.X, y = p.Y;
    cairo_matrix_transform_point(&m, &x, &y);
    p = {static_cast<REAL>(x), static_cast<REAL>(y)};
  }
}

void GpPath::replay(cairo_t* cr) const {
  for (std::size_t i = 0; i < m_points.size(); ++i) {
    BYTE type = m_types[i] & PathPointTypePathTypeMask;
    const GpPointF& p = m_points[i];
    if (type == PathPointTypeStart) {
      cairo_move_to(cr, p.X, p.Y);
    } else if (type == PathPointTypeBezier && i + 2 < m_points.size()) {
      const GpPointF& b = m_points[i + 1];
      const GpPointF& c = m_points[i + 2];
      cairo_curve_to(cr, p.X, p.Y, b.X, b.Y, c.X, c.Y);
      i += 2;
    } else {
      cairo_line_to(cr, p.X, p.Y);
    }
    if ((m_types[i] & PathPointTypeCloseSubpath) != 0) cairo_close_path(cr);
  }
}

std::vector<std::vector<GpPointF>> GpPath::polygons() const {
  std::vector<std::vector<GpPointF>> out;
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  replay(cr);
  cairo_path_t* flat = cairo_copy_path_flat(cr);
  for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
    const cairo_path_data_t& d = flat->data[i];
    if (d.header.type == CAIRO_PATH_MOVE_TO) {
      out.emplace_back();
      out.back().push_back({static_cast<REAL>(flat->data[i + 1].point.x), static_cast<REAL>(flat->data[i + 1].point.y)});
    } else if (d.header.type == CAIRO_PATH_LINE_TO && !out.empty()) {
      out.back().push_back({static_cast<REAL>(flat->data[i + 1].point.x), static_cast<REAL>(flat->data[i + 1].point.y)});
    }
  }
  cairo_path_destroy(flat);
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  std::erase_if(out, [](const std::vector<GpPointF>& poly) { return poly.size() < 2; });
  return out;
}

GpRectF GpPath::bounds() const {
  if (m_points.empty()) return {};
  REAL x0 = std::numeric_limits<REAL>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const auto& poly : polygons())
    for (const GpPointF& p : poly) {
      x0 = std::min(x0, p.X);
      y0 = std::min(y0, p.Y);
      x1 = std::max(x1, p.X);
      y1 = std::max(y1, p.Y);
    }
  if (x0 > x1) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace gdip
