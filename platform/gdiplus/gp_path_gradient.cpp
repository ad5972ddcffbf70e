#include "platform/gdiplus/gp_path_gradient.h"

#include <algorithm>

#include "platform/gdiplus/cairo_support.h"

namespace gdip {

GpPathGradient::GpPathGradient(const GpPath& path) : m_path(path), m_point_count(path.m_points.size()) {
  auto polygons = path.polygons();
  if (!polygons.empty()) m_boundary = polygons.front();
  if (m_boundary.size() > 2 && m_boundary.front().X == m_boundary.back().X && m_boundary.front().Y == m_boundary.back().Y)
    m_boundary.pop_back();
  double sx = 0, sy = 0;
  for (const GpPointF& p : path.m_points) {
    sx += p.X;
    sy += p.Y;
  }
  if (!path.m_points.empty())
    m_centre = {static_cast<REAL>(sx / path.m_points.size()), static_cast<REAL>(sy / path.m_points.size())};
  // A flattened curve is centred better on its own points.
  if (m_boundary.size() > path.m_points.size()) {
    sx = sy = 0;
    for (const GpPointF& p : m_boundary) {
      sx += p.X;
      sy += p.Y;
    }
    m_centre = {static_cast<REAL>(sx / m_boundary.size()), static_cast<REAL>(sy / m_boundary.size())};
  }
}

ARGB GpPathGradient::main_colour() const {
  if (m_centre_colour != 0) return m_centre_colour;
  for (ARGB c : m_surround)
    if (c != 0) return c;
  return 0;
}

void GpPathGradient::set_source(cairo_t* cr, const cairo_matrix_t&, double) const {
  std::size_t n = m_boundary.size();
  cairo_pattern_t* mesh = cairo_pattern_create_mesh();
  auto surround = [&](std::size_t i) {
    if (m_surround.empty()) return ARGB{0};
    std::size_t k = m_point_count > 0 && n > m_point_count ? i * m_point_count / n : i;
    return m_surround[std::min(k, m_surround.size() - 1)];
  };
  auto inner = [&](std::size_t i) {
    const GpPointF& p = m_boundary[i % n];
    return GpPointF{m_centre.X + (p.X - m_centre.X) * m_focus_x, m_centre.Y + (p.Y - m_centre.Y) * m_focus_y};
  };
  auto ring_point = [&](std::size_t i, REAL t) {
    const GpPointF& p = m_boundary[i % n];
    GpPointF q = inner(i);
    return GpPointF{p.X + (q.X - p.X) * t, p.Y + (q.Y - p.Y) * t};
  };
  auto ring_colour = [&](std::size_t i, REAL factor) { return detail::mix_argb(surround(i % n), m_centre_colour, factor); };
  auto corner_colour = [&](int corner, ARGB c) {
    cairo_mesh_pattern_set_corner_color_rgba(mesh, static_cast<unsigned>(corner), ((c >> 16) & 0xFF) / 255.0,
                                             ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, (c >> 24) / 255.0);
  };
  if (n >= 2) {
    for (std::size_t k = 0; k + 1 < m_blend_positions.size(); ++k) {
      REAL ta = m_blend_positions[k], tb = m_blend_positions[k + 1];
      REAL fa = m_blend_factors[k], fb = m_blend_factors[k + 1];
      for (std::size_t i = 0; i < n; ++i) {
        GpPointF a0 = ring_point(i, ta), a1 = ring_point(i + 1, ta), b1 = ring_point(i + 1, tb), b0 = ring_point(i, tb);
        cairo_mesh_pattern_begin_patch(mesh);
        cairo_mesh_pattern_move_to(mesh, a0.X, a0.Y);
        cairo_mesh_pattern_line_to(mesh, a1.X, a1.Y);
        cairo_mesh_pattern_line_to(mesh, b1.X, b1.Y);
        cairo_mesh_pattern_line_to(mesh, b0.X, b0.Y);
        corner_colour(0, ring_colour(i, fa));
        corner_colour(1, ring_colour(i + 1, fa));
        corner_colour(2, ring_colour(i + 1, fb));
        corner_colour(3, ring_colour(i, fb));
        cairo_mesh_pattern_end_patch(mesh);
      }
    }
    if (m_focus_x != 0 || m_focus_y != 0) {
      ARGB c = m_centre_colour;
      for (std::size_t i = 0; i < n; ++i) {
        GpPointF a = inner(i), b = inner(i + 1);
        cairo_mesh_pattern_begin_patch(mesh);
        cairo_mesh_pattern_move_to(mesh, m_centre.X, m_centre.Y);
        cairo_mesh_pattern_line_to(mesh, a.X, a.Y);
        cairo_mesh_pattern_line_to(mesh, b.X, b.Y);
        for (int corner = 0; corner < 4; ++corner) corner_colour(corner, c);
        cairo_mesh_pattern_end_patch(mesh);
      }
    }
  }
  cairo_set_source(cr, mesh);
  cairo_pattern_destroy(mesh);
}

}  // namespace gdip
