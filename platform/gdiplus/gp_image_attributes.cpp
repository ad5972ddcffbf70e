/*
 * Recolours a copy of a surface through a 5 x 5 matrix, leaving the source untouched; without a
 * matrix the plain copy is returned, and a failed copy comes back null.
 */
#include "platform/gdiplus/gp_image_attributes.h"

#include <algorithm>
#include <cmath>

namespace gdip {

detail::SurfacePtr GpImageAttributes::adjust(cairo_surface_t* source) const {
  detail::SurfacePtr out = detail::copy_surface(source);
  if (!out || !m_matrix) return out;
  const ColorMatrix& m = *m_matrix;
  int w = cairo_image_surface_get_width(out.get()), h = cairo_image_surface_get_height(out.get());
  for (int y = 0; y < h; ++y) {
    std::uint32_t* row = detail::surface_row(out.get(), y);
    for (int x = 0; x < w; ++x) {
      ARGB c = detail::unpremultiply(row[x]);
      // The constant fifth input makes the matrix's last row an offset: 0.2 in its first column
      // lifts red 0.9 to 1.1, clamped to 1.
      double in[5] = {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, (c >> 24) / 255.0, 1.0};
      // Equal red, green and blue keep their pixel, alpha included.
      if (m_matrix_flags == ColorMatrixFlagsSkipGrays && in[0] == in[1] && in[1] == in[2]) continue;
      std::uint32_t channel[4];
      for (int j = 0; j < 4; ++j) {
        double v = 0;
        for (int i = 0; i < 5; ++i) v += in[i] * m.m[i][j];
        channel[j] = static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
      }
      row[x] = detail::premultiply((channel[3] << 24) | (channel[0] << 16) | (channel[1] << 8) | channel[2]);
    }
  }
  cairo_surface_mark_dirty(out.get());
  return out;
}

}  // namespace gdip
