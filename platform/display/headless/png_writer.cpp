#include "platform/display/headless/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace display {

namespace {

// libpng reports errors by a long jump back here; nothing in this frame changes after setjmp.
bool write_rows(png_structp png, png_infop info, std::FILE* file, const win::detail::OwnedImage& image,
                png_bytepp rows) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

}  // namespace

bool write_png(const std::string& path, const win::detail::OwnedImage& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    std::fclose(file);
    return false;
  }
  // Rows are converted before libpng is called, so its error jump skips no destructor.
  std::vector<png_byte> rows(static_cast<std::size_t>(image.width) * 4 * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t p = image.at(x, y);
      unsigned a = p >> 24;
      auto unpremultiply = [a](unsigned c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
      png_byte* out = &rows[(static_cast<std::size_t>(y) * image.width + x) * 4];
      out[0] = static_cast<png_byte>(unpremultiply((p >> 16) & 0xFF));
      out[1] = static_cast<png_byte>(unpremultiply((p >> 8) & 0xFF));
      out[2] = static_cast<png_byte>(unpremultiply(p & 0xFF));
      out[3] = static_cast<png_byte>(a);
    }
  }
  std::vector<png_bytep> row_pointers(static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) row_pointers[y] = &rows[static_cast<std::size_t>(y) * image.width * 4];
  const bool ok = write_rows(png, info, file, image, row_pointers.data());
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0 && ok;
}

}  // namespace display
