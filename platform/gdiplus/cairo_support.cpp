#include "platform/gdiplus/cairo_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gdip::detail {

SurfacePtr make_surface(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  SurfacePtr s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
  return s;
}

bool surface_size_fits(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= 32767 && height <= 32767;
}

bool image_fits_budget(std::int64_t width, std::int64_t height, std::int64_t frames) {
  return surface_size_fits(width, height) && frames > 0 && frames <= kMaxImagePixels &&
         width * height <= kMaxImagePixels / frames;
}

SurfacePtr copy_surface_area(cairo_surface_t* source, int x, int y, int width, int height) {
  SurfacePtr copy = make_surface(width, height);
  if (!copy || source == nullptr) return nullptr;
  cairo_surface_flush(source);
  int sw = cairo_image_surface_get_width(source);
  int sh = cairo_image_surface_get_height(source);
  for (int row = 0; row < height; ++row) {
    int sy = y + row;
    if (sy < 0 || sy >= sh) continue;
    std::uint32_t* out = surface_row(copy.get(), row);
    const std::uint32_t* in = surface_row(source, sy);
    for (int col = 0; col < width; ++col) {
      int sx = x + col;
      if (sx >= 0 && sx < sw) out[col] = in[sx];
    }
  }
  cairo_surface_mark_dirty(copy.get());
  return copy;
}

SurfacePtr copy_surface(cairo_surface_t* source) {
  if (source == nullptr) return nullptr;
  return copy_surface_area(source, 0, 0, cairo_image_surface_get_width(source),
                           cairo_image_surface_get_height(source));
}

std::uint32_t premultiply(ARGB argb) {
  std::uint32_t a = argb >> 24;
  if (a == 255) return argb;
  if (a == 0) return 0;
  auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (scale((argb >> 16) & 0xFF) << 16) | (scale((argb >> 8) & 0xFF) << 8) | scale(argb & 0xFF);
}

ARGB unpremultiply(std::uint32_t pixel) {
  std::uint32_t a = pixel >> 24;
  if (a == 255) return pixel;
  if (a == 0) return 0;
  auto scale = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (scale((pixel >> 16) & 0xFF) << 16) | (scale((pixel >> 8) & 0xFF) << 8) | scale(pixel & 0xFF);
}

void set_source_argb(cairo_t* cr, ARGB argb) {
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                        (argb >> 24) / 255.0);
}

void add_stop_argb(cairo_pattern_t* pattern, double offset, ARGB argb) {
  cairo_pattern_add_color_stop_rgba(pattern, std::clamp(offset, 0.0, 1.0), ((argb >> 16) & 0xFF) / 255.0,
                                    ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

ARGB mix_argb(ARGB a, ARGB b, double t) {
  ARGB out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    double ca = (a >> shift) & 0xFF;
    double cb = (b >> shift) & 0xFF;
    auto c = static_cast<std::uint32_t>(std::lround(ca + (cb - ca) * t));
    out |= std::min<std::uint32_t>(c, 255) << shift;
  }
  return out;
}

cairo_matrix_t to_cairo(const REAL e[6]) {
  cairo_matrix_t m;
  cairo_matrix_init(&m, e[0], e[1], e[2], e[3], e[4], e[5]);
  return m;
}

cairo_matrix_t then(const cairo_matrix_t& first, const cairo_matrix_t& second) {
  cairo_matrix_t r;
  cairo_matrix_multiply(&r, &first, &second);
  return r;
}

void apply_order(cairo_matrix_t& matrix, const cairo_matrix_t& change, MatrixOrder order) {
  matrix = order == MatrixOrderAppend ? then(matrix, change) : then(change, matrix);
}

std::uint32_t* surface_row(cairo_surface_t* surface, int y) {
  return reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface) +
                                          static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface));
}

}  // namespace gdip::detail
