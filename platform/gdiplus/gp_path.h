// A GDI+ path: figures of points with their types (start, line, Bézier, closing flag) and a fill
// mode. Arcs, ellipses and cardinal splines are stored as Bézier points, as GDI+ does.
#pragma once

#include <cairo.h>

#include <vector>

#include "platform/gdiplus/types.h"

namespace gdip {

inline constexpr BYTE PathPointTypeStart = 0;
inline constexpr BYTE PathPointTypeLine = 1;
inline constexpr BYTE PathPointTypeBezier = 3;
inline constexpr BYTE PathPointTypePathTypeMask = 0x07;
inline constexpr BYTE PathPointTypeCloseSubpath = 0x80;

class GpPath {
 public:
  GpPath() = default;
  explicit GpPath(FillMode mode) : m_fill_mode(mode) {}

  // Open shapes continue the current figure (joined by a line); closed shapes are new figures.
  void add_lines(const GpPointF* points, int count);
  void add_beziers(const GpPointF* points, int count);  // 1 + 3n points
  void add_arc(REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep);
  void add_curve(const GpPointF* points, int count, REAL tension, int offset, int segments);
  void add_closed_curve(const GpPointF* points, int count, REAL tension);
  void add_rectangle(REAL x, REAL y, REAL width, REAL height);
  void add_ellipse(REAL x, REAL y, REAL width, REAL height);
  void add_pie(REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep);
  void add_polygon(const GpPointF* points, int count);
  void add_path(const GpPath& other, bool connect);
  void close_figure();
  void start_figure() { m_new_figure = true; }
  void reset();

  void transform(const cairo_matrix_t& m);
  // Appends the figures to the current path of `cr` (in its user space).
  void replay(cairo_t* cr) const;
  // The figures as polygons, curves flattened.
  std::vector<std::vector<GpPointF>> polygons() const;
  GpRectF bounds() const;
  bool empty() const { return m_points.empty(); }

  std::vector<GpPointF> m_points;
  std::vector<BYTE> m_types;
  FillMode m_fill_mode = FillModeAlternate;

 private:
  void add_point(GpPointF p, BYTE type);
  void begin_open(GpPointF first);
  void arc_beziers(REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep);
  bool m_new_figure = true;
};

}  // namespace gdip
