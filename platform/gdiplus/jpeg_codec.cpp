// JPEG through libjpeg-turbo. Library errors end in a long jump out of the library call, so the
// functions keep no objects with destructors alive across it.
#include "platform/gdiplus/image_codec.h"  // before the library, which defines TRUE and FALSE

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

namespace gdip::detail {
namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  bool data_ended = false;  // the file ended before the picture did
};

void on_error(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1); }
void on_message(j_common_ptr) {}
// Warnings are counted; the one for a premature end of the data is remembered, so that the
// decoder stops instead of padding rows up to the height the header claims.
void on_warning(j_common_ptr info, int level) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  if (level >= 0) return;
  ++errors->base.num_warnings;
  if (errors->base.msg_code == JWRN_JPEG_EOF) errors->data_ended = true;
}

// Makes room for `size` bytes without letting an exception cross the library's frames.
bool grow(std::vector<std::uint8_t>& pixels, std::size_t size) noexcept {
  try {
    if (pixels.capacity() < size) pixels.reserve(std::max(size, pixels.capacity() * 2));
    pixels.resize(size);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Decodes into `pixels` (BGRA, 4 bytes each); false on failure.
bool read_jpeg(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& pixels, int& width, int& height) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = on_error;
  errors.base.output_message = on_message;
  errors.base.emit_message = on_warning;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (!image_fits_budget(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&info);
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  // The buffer grows with the rows decoded, not with the size the header claims.
  const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
  while (info.output_scanline < info.output_height) {
    if (errors.data_ended) {
      jpeg_destroy_decompress(&info);
      return false;
    }
    const std::size_t at = static_cast<std::size_t>(info.output_scanline) * row_bytes;
    if (!grow(pixels, at + row_bytes)) {
      jpeg_destroy_decompress(&info);
      return false;
    }
    JSAMPROW row = pixels.data() + at;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

bool write_jpeg(const std::uint8_t* pixels, int width, int height, int quality, unsigned char** buffer, unsigned long* size) {
  jpeg_compress_struct info;
  ErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = on_error;
  errors.base.output_message = on_message;
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, buffer, size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 4;
  info.in_color_space = JCS_EXT_BGRX;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<std::uint8_t*>(pixels) + static_cast<std::size_t>(info.next_scanline) * width * 4;
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

std::optional<DecodedImage> decode_jpeg(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> pixels;
  int w = 0, h = 0;
  if (!read_jpeg(data, size, pixels, w, h)) return std::nullopt;
  SurfacePtr surface = make_surface(w, h);
  if (!surface) return std::nullopt;
  for (int y = 0; y < h; ++y) {
    std::uint32_t* row = surface_row(surface.get(), y);
    const std::uint8_t* in = pixels.data() + static_cast<std::size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x, in += 4) row[x] = 0xFF000000u | (ARGB{in[2]} << 16) | (ARGB{in[1]} << 8) | in[0];
  }
  cairo_surface_mark_dirty(surface.get());
  DecodedImage out;
  out.frames.push_back(std::move(surface));
  out.format = ImageFormatJPEG;
  out.pixel_format = PixelFormat24bppRGB;
  return out;
}

bool encode_jpeg(cairo_surface_t* surface, int quality, Bytes& out) {
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  // JPEG has no alpha: what is transparent becomes black, as premultiplied pixels already are.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = surface_row(surface, y);
    std::uint8_t* o = pixels.data() + static_cast<std::size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x, o += 4) {
      o[0] = static_cast<std::uint8_t>(row[x]);
      o[1] = static_cast<std::uint8_t>(row[x] >> 8);
      o[2] = static_cast<std::uint8_t>(row[x] >> 16);
      o[3] = 0xFF;
    }
  }
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  bool ok = write_jpeg(pixels.data(), w, h, quality, &buffer, &size);
  if (ok) out.assign(buffer, buffer + size);
  std::free(buffer);
  return ok;
}

}  // namespace gdip::detail
