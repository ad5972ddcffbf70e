/*
 * Decodes picture bytes with GDI+ to examine a background picture or to build a faded copy of it.
 * The marker test reads pixels directly, the colour sample draws the picture into a single pixel,
 * and the edge fade draws it into a new ARGB bitmap, lays gradients over it and encodes the
 * result. Each loads its own image and disposes it before returning. A Canvas is released before
 * the bitmap under it is read or encoded.
 */
#include "toolkit/core/window_picture.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/win/codepage.h"
#include "support/text_encoding.h"
#include "toolkit/base/color.h"
#include "toolkit/base/last_gdip_status.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/gdip_image.h"
#include "toolkit/graphics/image_helpers.h"
#include "toolkit/graphics/image_size.h"
#include "toolkit/graphics/nine_slice.h"

namespace toolkit {

namespace {

// A file that cannot be opened gives empty bytes, the same answer as an empty file.
Bytes read_file(const std::string& ansi_name) {
  std::ifstream in(win::file_system_path(ansi_name), std::ios::binary);
  if (!in) return {};
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Probes the positions 1..size-1 of one axis from both ends toward the middle.
template <class Marker>
bool axis_has_marker(std::int32_t size, Marker marker) {
  // The larger half is the step count, so an odd size still reaches its middle: size 5 gives 3
  // steps, probing 1 and 5, 2 and 4, then 3 twice. Size 0 gives no step and no marker.
  const std::int32_t half = size / 2;
  const std::int32_t steps = std::max(size - half, half);
  for (std::int32_t i = 1; i <= steps; ++i)
    if (marker(i) || marker(size - i + 1)) return true;
  return false;
}

}  // namespace

std::int32_t has_nine_slice_markers(const Bytes& picture) {
  if (picture.size() > MARKER_PICTURE_LIMIT) return 0;
  GdipImage image;
  image.load_from_stream(picture);
  if (image_format_text(image.handle()) != IMAGE_FORMAT_PNG_TEXT) {
    image.dispose();
    return 0;
  }
  const ImageSize size = image_size_of(image.handle());
  const auto w = static_cast<std::int32_t>(size.width), h = static_cast<std::int32_t>(size.height);
  // Borrowed from the image, so the probes must finish before dispose; the second column is
  // searched only when the second row had no marker.
  gdip::GpBitmap* bitmap = image.handle();
  // The probe at w - i + 1 reaches one past the last column on its first step; is_skin_marker
  // never reads outside the image.
  const bool found =
      axis_has_marker(w, [&](std::int32_t x) { return is_skin_marker(bitmap, x, 1); }) ||
      axis_has_marker(h, [&](std::int32_t y) { return is_skin_marker(bitmap, 1, y); });
  image.dispose();
  return found ? 1 : 0;
}

std::string image_format_text(gdip::GpImage* image) {
  gdip::GUID format;
  last_gdip_status = gdip::GdipGetImageRawFormat(image, &format);
  return guid_to_text(format);
}

// Swaps red and blue: 0x80112233 gives 0x00332211 and alpha 0x80. A null pointer drops the alpha.
std::uint32_t argb_to_rgb(std::uint32_t argb, std::uint8_t* alpha) {
  if (alpha != nullptr) *alpha = static_cast<std::uint8_t>(argb >> 24);
  const std::uint32_t red = (argb >> 16) & 0xFF, green = (argb >> 8) & 0xFF, blue = argb & 0xFF;
  return red | green << 8 | blue << 16;
}

std::uint32_t picture_sample_colour(Bytes& picture, const std::string& file_name) {
  // Replaces the caller's bytes, and leaves them empty when the file cannot be opened.
  if (!file_name.empty()) picture = read_file(file_name);
  GdipImage image;
  image.load_from_stream(picture);
  gdip::GpBitmap* pixel = nullptr;
  gdip::GdipCreateBitmapFromScan0(1, 1, 0, gdip::PixelFormat32bppARGB, nullptr, &pixel);
  Canvas canvas;
  canvas.create_from_image(pixel);
  gdip::GdipSetInterpolationMode(canvas.graphics(), gdip::InterpolationModeNearestNeighbor);
  canvas.draw_image_scaled(image.handle(), 0, 0, 1.0f, 1.0f);
  canvas.release();
  image.dispose();
  // Stays 0, and so gives black, if the pixel cannot be read.
  gdip::ARGB colour = 0;
  gdip::GdipBitmapGetPixel(pixel, 0, 0, &colour);
  gdip::GdipDisposeImage(pixel);
  return argb_to_rgb(colour, nullptr);
}

Bytes fade_picture_edges(const Bytes& picture, std::optional<std::int32_t> band_width, std::uint32_t colour,
                         std::optional<std::int32_t> fade_right, const std::string& file_name) {
  GdipImage source;
  if (!file_name.empty()) {
    gdip::GpBitmap* bitmap = nullptr;
    const std::u16string wide = support::ansi_to_utf16(file_name);
    gdip::GdipCreateBitmapFromFile(reinterpret_cast<const gdip::WCHAR*>(wide.c_str()), &bitmap);
    source.set_handle(bitmap);
  } else if (!picture.empty()) {
    source.load_from_stream(picture);
  }
  const ImageSize size = image_size_of(source.handle());
  const gdip::UINT uw = size.width, uh = size.height;
  const auto w = static_cast<float>(uw), h = static_cast<float>(uh);
  // Rounded down to whole pixels: a width of 101 gives 30.3, so a band of 30. The bottom band uses
  // the same value, not a share of the height.
  const auto b = static_cast<float>(band_width.value_or(static_cast<std::int32_t>(std::floor(w * 0.3))));
  gdip::GpBitmap* bitmap = nullptr;
  gdip::GdipCreateBitmapFromScan0(static_cast<gdip::INT>(uw), static_cast<gdip::INT>(uh), 0,
                                  gdip::PixelFormat32bppARGB, nullptr, &bitmap);
  Canvas canvas;
  canvas.create_from_image(bitmap);
  gdip::GdipSetCompositingQuality(canvas.graphics(), gdip::CompositingQualityGammaCorrected);
  canvas.draw_image_scaled(source.handle(), 0, 0, w, h);
  const gdip::ARGB opaque = color_to_argb(colour, 255), clear = color_to_argb(colour, 0);
  constexpr gdip::ARGB TRANSPARENT_WHITE = 0x00FFFFFF;
  auto gradient_fill = [&](gdip::GpPointF from, gdip::GpPointF to, gdip::ARGB first, gdip::ARGB second,
                           const RectF& r) {
    gdip::GpLineGradient* brush = nullptr;
    gdip::GdipCreateLineBrush(&from, &to, first, second, gdip::WrapModeTile, &brush);
    canvas.fill_rectangle(brush, r.x, r.y, r.width, r.height);
    gdip::GdipDeleteBrush(brush);
  };
  if (fade_right.value_or(1) != 0) {
    // With w = 100 and b = 30 the gradient runs from 70 to 100. The tiled brush repeats at 70,
    // where one tile's opaque end meets the next one's clear start, so the fill begins at 71.
    gradient_fill({w - b, 0}, {w, 0}, TRANSPARENT_WHITE, opaque, {w - b + 1, 0, b, h});
  } else {
    gradient_fill({0, 0}, {b, 0}, opaque, TRANSPARENT_WHITE, {0, 0, b, h});
  }
  // Laid over the side band, so the corner where they meet is tinted by both.
  gradient_fill({0, h - b}, {0, h}, clear, opaque, {0, h - b + 1, w, b});
  canvas.release();
  Bytes result = save_image_to_bytes(bitmap);
  gdip::GdipDisposeImage(bitmap);
  source.dispose();
  return result;
}

}  // namespace toolkit
