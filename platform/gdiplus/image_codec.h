// Image decoding and encoding: PNG (libpng), JPEG (libjpeg-turbo), GIF (giflib, every frame),
// BMP and ICO, and the list of encoders GDI+ reports with their CLSIDs.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdiplus/cairo_support.h"
#include "platform/gdiplus/types.h"

namespace gdip::detail {

struct DecodedImage {
  std::vector<SurfacePtr> frames;  // premultiplied ARGB32
  GUID format;
  PixelFormat pixel_format = PixelFormat32bppARGB;
  bool animated = false;
  std::vector<std::uint32_t> delays;  // hundredths of a second per frame
  std::uint16_t loop_count = 0;
};

using Bytes = std::vector<std::uint8_t>;

// By the content's signature; none for an unknown or damaged image.
std::optional<DecodedImage> decode_image(const std::uint8_t* data, std::size_t size);
std::optional<DecodedImage> decode_png(const std::uint8_t* data, std::size_t size);
std::optional<DecodedImage> decode_jpeg(const std::uint8_t* data, std::size_t size);
std::optional<DecodedImage> decode_gif(const std::uint8_t* data, std::size_t size);
std::optional<DecodedImage> decode_bmp(const std::uint8_t* data, std::size_t size);
std::optional<DecodedImage> decode_ico(const std::uint8_t* data, std::size_t size);
// A device-independent bitmap (header, palette, pixels) as found in BMP files and icons; in an
// icon the height counts the AND mask too, which follows the pixels.
std::optional<DecodedImage> decode_dib(const std::uint8_t* data, std::size_t size, std::size_t pixel_offset, bool icon);

// Each false on failure.
bool encode_png(cairo_surface_t* surface, Bytes& out);
bool encode_jpeg(cairo_surface_t* surface, int quality, Bytes& out);
bool encode_bmp(cairo_surface_t* surface, Bytes& out);

struct EncoderEntry {
  CLSID clsid;
  GUID format;
  const char16_t* name;
  const char16_t* description;
  const char16_t* extensions;
  const char16_t* mime;
  std::vector<std::uint8_t> signature;
};
const std::vector<EncoderEntry>& encoders();

}  // namespace gdip::detail
