// Sketch: a transparent 32-bit ARGB picture drawn with smoothing, for the program's own built-in
// pictures (logo, caption frames, menu icons, the icon file, the start-up picture, the toast);
// paint on it, then take its PNG or its pixels as an icon image.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/types.h"
#include "toolkit/base/value_records.h"

namespace app {

// Appends a little-endian 16- or 32-bit value, as icon files hold them.
void append_u16(toolkit::Bytes& out, std::uint32_t v);
void append_u32(toolkit::Bytes& out, std::uint32_t v);

class Sketch {
 public:
  Sketch(int width, int height);

  // A rectangle of whole pixels (no smoothing at its edges).
  void fill(float x, float y, float w, float h, gdip::ARGB colour);
  // A rounded rectangle filled from `top` at its top edge to `bottom` at its bottom edge.
  void rounded(float x, float y, float w, float h, float corner, gdip::ARGB top, gdip::ARGB bottom);
  void rounded(float x, float y, float w, float h, float corner, gdip::ARGB colour) {
    rounded(x, y, w, h, corner, colour, colour);
  }
  void polygon(std::initializer_list<gdip::GpPointF> points, gdip::ARGB colour);
  void stroke(std::initializer_list<gdip::GpPointF> points, gdip::ARGB colour, float width);
  // A circle of diameter d with its box at (x, y), filled or drawn with a 1.5-pixel line.
  void circle(float x, float y, float d, gdip::ARGB colour, bool filled);

  // Every pixel's alpha scaled by alpha / 255: the whole picture drawn fainter.
  void fade(std::uint32_t alpha);

  toolkit::Bytes png() const;
  // The pixels as a 32-bit icon image: header of doubled height, rows bottom-up, an empty mask.
  toolkit::Bytes icon_image() const;

 private:
  int m_width;
  int m_height;
  gdip::GdipPtr<gdip::GpBitmap> m_bitmap;
  gdip::GdipPtr<gdip::GpGraphics> m_graphics;
};

}  // namespace app
