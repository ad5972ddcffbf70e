// PNG through libpng's simplified interface.
#include <png.h>

#include <memory>
#include <new>

#include "platform/gdiplus/image_codec.h"

namespace gdip::detail {

namespace {

// Frees the library's reading state on every way out (freeing twice is harmless).
struct PngImageFree {
  // Borrowed, not owned: the png_image must outlive this guard.
  png_image* image;
  ~PngImageFree() { png_image_free(image); }
};

}  // namespace

std::optional<DecodedImage> decode_png(const std::uint8_t* data, std::size_t size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // Declared after image, so it is destroyed before it and still sees a live object on each
  // return.
  PngImageFree release{&image};
  if (!png_image_begin_read_from_memory(&image, data, size)) return std::nullopt;
  // Only the header has been read so far, so an oversized picture is refused before memory for its
  // pixels is taken.
  if (!image_fits_budget(image.width, image.height)) return std::nullopt;
  bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0 || image.colormap_entries > 0;
  // Asks libpng to convert whatever the file holds to 8-bit BGRA, which also fixes the 4 bytes per
  // pixel used below.
  image.format = PNG_FORMAT_BGRA;
  SurfacePtr surface = make_surface(static_cast<int>(image.width), static_cast<int>(image.height));
  if (!surface) return std::nullopt;
  // The nothrow form gives null instead of an exception, so lack of memory ends in nullopt like a
  // damaged file.
  std::unique_ptr<std::uint8_t[]> pixels(new (std::nothrow) std::uint8_t[PNG_IMAGE_SIZE(image)]);
  // A row stride of 0 means tightly packed rows, top first, as the offset y * width * 4 below
  // expects.
  if (!pixels || !png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr)) return std::nullopt;
  for (png_uint_32 y = 0; y < image.height; ++y) {
    std::uint32_t* row = surface_row(surface.get(), static_cast<int>(y));
    const std::uint8_t* in = pixels.get() + static_cast<std::size_t>(y) * image.width * 4;
    for (png_uint_32 x = 0; x < image.width; ++x, in += 4)
      row[x] = premultiply((ARGB{in[3]} << 24) | (ARGB{in[2]} << 16) | (ARGB{in[1]} << 8) | in[0]);
  }
  // The pixels were written behind cairo's back, so it has to be told.
  cairo_surface_mark_dirty(surface.get());
  DecodedImage out;
  out.frames.push_back(std::move(surface));
  out.format = ImageFormatPNG;
  out.pixel_format = alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
  return out;
}

bool encode_png(cairo_surface_t* surface, Bytes& out) {
  // Finishes pending drawing before the pixels are read directly.
  cairo_surface_flush(surface);
  int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = surface_row(surface, y);
    std::uint8_t* o = pixels.data() + static_cast<std::size_t>(y) * w * 4;
    for (int x = 0; x < w; ++x, o += 4) {
      // The surface holds premultiplied colour and PNG stores straight colour. The shifts then lay
      // 0xAARRGGBB out as B, G, R, A whatever the machine's byte order.
      ARGB c = unpremultiply(row[x]);
      o[0] = static_cast<std::uint8_t>(c);
      o[1] = static_cast<std::uint8_t>(c >> 8);
      o[2] = static_cast<std::uint8_t>(c >> 16);
      o[3] = static_cast<std::uint8_t>(c >> 24);
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // With no buffer this call only reports the size needed; the second one writes. If that one
  // fails, out has already been resized, so its content counts only when true is returned.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return false;
  out.resize(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) return false;
  // The second call sets size to the bytes really written, so the vector is cut to that.
  out.resize(size);
  return true;
}

}  // namespace gdip::detail
