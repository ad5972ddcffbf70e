/*
 * Paints hatches by filling an 8 x 8 surface with the two colours, as foreground_at decides, and
 * repeating it as the context's source. The cell is rebuilt on each call, so changed colours or
 * styles show at once.
 */
#include "platform/gdiplus/gp_hatch.h"

#include "platform/gdiplus/cairo_support.h"

namespace gdip {

bool GpHatch::foreground_at(int x, int y) const {
  switch (m_style) {
    case HatchStyleHorizontal: return y == 0;
    case HatchStyleVertical: return x == 0;
    case HatchStyleForwardDiagonal: return x == y;
    case HatchStyleBackwardDiagonal: return x == 7 - y;
    case HatchStyleCross: return x == 0 || y == 0;
    case HatchStyleDiagonalCross: return x == y || x == 7 - y;
    default: break;
  }
  // The percentage styles: an ordered dither of the given density; other styles show half.
  static const int kOrder[8][8] = {
      {0, 32, 8, 40, 2, 34, 10, 42},   {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
      {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},   {51, 19, 59, 27, 49, 17, 57, 25},
      {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};
  static const int kPercent[] = {5, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};
  int percent = 50;
  // Relies on the percentage styles having consecutive values in the order of the table.
  if (m_style >= HatchStyle05Percent && m_style <= HatchStyle90Percent) percent = kPercent[m_style - HatchStyle05Percent];
  // The order holds 0..63 once each, so 25 percent lights 16 cells and 5 percent lights 3.
  return kOrder[y][x] < percent * 64 / 100;
}

void GpHatch::set_source(cairo_t* cr, const cairo_matrix_t& world, double shift) const {
  detail::SurfacePtr cell = detail::make_surface(8, 8);
  for (int y = 0; y < 8; ++y) {
    std::uint32_t* row = detail::surface_row(cell.get(), y);
    for (int x = 0; x < 8; ++x) row[x] = detail::premultiply(foreground_at(x, y) ? m_fore : m_back);
  }
  cairo_surface_mark_dirty(cell.get());
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(cell.get());
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
  // A pattern matrix maps user space to the pattern, so using the world matrix cancels the
  // transform. With a shift of 0.484375, pixel 3 is sampled at 3.015625 and comes back to 3.5, the
  // middle of cell 3.
  cairo_matrix_t to_cells = world;
  to_cells.x0 += shift;
  to_cells.y0 += shift;
  cairo_pattern_set_matrix(pattern, &to_cells);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

}  // namespace gdip
