/*
 * A glow starts as a small rounded square filled with a gradient that fades from the colour to
 * nothing. build_glow_bitmap stretches that square over a larger bitmap, leaving a hole in the
 * middle, and passes the result to encode_png. make_round_rect_path supplies both the shape of the
 * gradient and the area it fills. GDI+ objects are released by hand along the way.
 */
#include "toolkit/core/glow_bitmap.h"

#include <cmath>

#include "platform/win/stream.h"

namespace toolkit {

namespace {

std::int32_t trunc_int(double value) { return static_cast<std::int32_t>(std::trunc(value)); }

}  // namespace

Bytes encode_png(gdip::GpImage* image) {
  win::IStream* stream = win::SHCreateMemStream(nullptr, 0);
  if (stream == nullptr) return {};
  Bytes bytes;
  if (gdip::GdipSaveImageToStream(image, stream, &gdip::EncoderClsidPNG, nullptr) == gdip::Ok) {
    std::uint64_t size = 0;
    stream->Seek(0, win::STREAM_SEEK_END, &size);
    // Seeking to the end gave the size; Read starts at the current position, so it must go back
    // first.
    stream->Seek(0, win::STREAM_SEEK_SET, nullptr);
    bytes.resize(static_cast<std::size_t>(size));
    win::ULONG read = 0;
    stream->Read(bytes.data(), static_cast<win::ULONG>(size), &read);
    // Keeps just the bytes delivered, so a short read leaves no zero padding at the end.
    bytes.resize(read);
  }
  stream->Release();
  return bytes;
}

void make_round_rect_path(gdip::GpPath*& path, float x, float y, float width, float height, float d) {
  if (path == nullptr) gdip::GdipCreatePath(gdip::FillModeAlternate, &path);
  if (path == nullptr) return;
  // Whole-pixel position of the right-hand arcs: x 0, width 9.5 and d 10 give 0 + 9 - 10 = -1, so
  // their box ends at 9.
  const auto right = static_cast<float>(trunc_int(x) + trunc_int(width) - trunc_int(d));
  const auto lower = static_cast<float>(trunc_int(y) + trunc_int(height) - trunc_int(d));
  gdip::GdipAddPathArc(path, x, y, d, d, 180, 90);
  gdip::GdipAddPathArc(path, right, y, d, d, 270, 90);
  gdip::GdipAddPathArc(path, right, y + height - d, d, d, 0, 90);
  gdip::GdipAddPathArc(path, x, lower, d, d, 90, 90);
  gdip::GdipAddPathLine(path, x, static_cast<float>(trunc_int(y) + trunc_int(d / 2)), x,
                        static_cast<float>(trunc_int(y) + trunc_int(height) - trunc_int(d / 2)));
}

Bytes build_glow_bitmap(gdip::GpBitmap** image, bool keep, std::int32_t colour, std::int32_t size,
                        std::optional<float> corner, std::optional<float> focus) {
  // For size 10 this is 28: a band of 10, the hole of 8 and another band of 10.
  const std::int32_t n = (size + 4) * 2;
  gdip::GpBitmap* output = nullptr;
  gdip::GdipCreateBitmapFromScan0(n, n, 0, gdip::PixelFormat32bppARGB, nullptr, &output);
  // Here `image` stays unwritten even with `keep`, so a caller should set its pointer to null
  // beforehand.
  if (output == nullptr) return {};
  gdip::GpGraphics* out_canvas = nullptr;
  gdip::GdipGetImageGraphicsContext(output, &out_canvas);
  // A diameter equal to the size makes the rounded square a circle.
  const float d = corner.value_or(static_cast<float>(size));
  const float f = focus.value_or(0.1f);
  const auto s = static_cast<float>(size);

  gdip::GpBitmap* inner = nullptr;
  // With size 0 there is nothing to stretch, and the result is a blank 8 x 8 picture.
  if (size > 0) gdip::GdipCreateBitmapFromScan0(size, size, 0, gdip::PixelFormat32bppARGB, nullptr, &inner);
  if (inner != nullptr) {
    gdip::GpGraphics* inner_canvas = nullptr;
    gdip::GdipGetImageGraphicsContext(inner, &inner_canvas);
    gdip::GdipSetSmoothingMode(inner_canvas, gdip::SmoothingModeHighQuality);
    gdip::GpPath* outline = nullptr;
    make_round_rect_path(outline, 0, 0, s, s, d);
    gdip::GpPathGradient* brush = nullptr;
    gdip::GdipCreatePathGradientFromPath(outline, &brush);
    gdip::GdipDeletePath(outline);
    if (brush != nullptr) {
      gdip::GdipSetPathGradientCenterColor(brush, static_cast<gdip::ARGB>(colour));
      gdip::GdipSetPathGradientFocusScales(brush, f, f);
      // Zero is fully transparent, so the glow fades out towards its outline.
      const gdip::ARGB surround = 0;
      std::int32_t count = 1;
      gdip::GdipSetPathGradientSurroundColorsWithCount(brush, &surround, &count);
      gdip::GpPath* fill = nullptr;
      make_round_rect_path(fill, 0, 0, s - 0.5f, s - 0.5f, d);
      gdip::GdipFillPath(inner_canvas, brush, fill);
      gdip::GdipDeleteBrush(brush);
      gdip::GdipDeletePath(fill);
    }
    gdip::GdipDeleteGraphics(inner_canvas);
    // Enlarging the small picture, from 10 to 28 pixels for size 10, is what softens it.
    gdip::GdipSetInterpolationMode(out_canvas, gdip::InterpolationModeHighQualityBilinear);
    // The hole must be set before drawing. For n 28 it starts at 14 - 4 = 10 and spans 8 pixels
    // each way.
    gdip::GdipSetClipRect(out_canvas, static_cast<float>(n) / 2 - 4, static_cast<float>(n) / 2 - 4, 8, 8,
                          gdip::CombineModeExclude);
    gdip::GdipDrawImageRect(out_canvas, inner, 0, 0, static_cast<float>(n), static_cast<float>(n));
    gdip::GdipDisposeImage(inner);
  }
  gdip::GdipDeleteGraphics(out_canvas);
  Bytes png = encode_png(output);
  if (keep && image != nullptr) {
    *image = output;
  } else {
    gdip::GdipDisposeImage(output);
  }
  return png;
}

}  // namespace toolkit
