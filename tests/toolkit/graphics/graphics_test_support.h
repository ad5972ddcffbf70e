// Test support for the graphics objects: a bitmap with a canvas on it, pixel checks with a
// tolerance, small encoded images made in the test, and a recorder of custom-draw calls.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "support/invoke.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/image_helpers.h"

namespace toolkit::testing {

inline bool near_colour(gdip::ARGB actual, gdip::ARGB expected, int tolerance = 8) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

inline gdip::ARGB pixel_of(gdip::GpBitmap* bitmap, int x, int y) {
  gdip::ARGB c = 0;
  EXPECT_EQ(gdip::GdipBitmapGetPixel(bitmap, x, y, &c), gdip::Ok) << x << "," << y;
  return c;
}

// A w x h 32-bit ARGB bitmap whose pixels come from `colour(x, y)`.
inline gdip::GpBitmap* make_bitmap(int w, int h, const std::function<gdip::ARGB(int, int)>& colour) {
  gdip::GpBitmap* bitmap = nullptr;
  EXPECT_EQ(gdip::GdipCreateBitmapFromScan0(w, h, 0, gdip::PixelFormat32bppARGB, nullptr, &bitmap), gdip::Ok);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) gdip::GdipBitmapSetPixel(bitmap, x, y, colour(x, y));
  return bitmap;
}

// The same bitmap encoded (PNG unless another format GUID text is given).
inline Bytes make_image(int w, int h, const std::function<gdip::ARGB(int, int)>& colour,
                        const std::string& format = "") {
  gdip::GpBitmap* bitmap = make_bitmap(w, h, colour);
  Bytes bytes = save_image_to_bytes(bitmap, format);
  gdip::GdipDisposeImage(bitmap);
  return bytes;
}

// A bitmap with a canvas made on it.
class BitmapCanvas {
 public:
  BitmapCanvas(int w, int h, gdip::ARGB background = 0) {
    m_bitmap = make_bitmap(w, h, [=](int, int) { return background; });
    EXPECT_TRUE(m_canvas.create_from_image(m_bitmap));
  }
  ~BitmapCanvas() {
    m_canvas.release();
    gdip::GdipDisposeImage(m_bitmap);
  }
  BitmapCanvas(const BitmapCanvas&) = delete;
  BitmapCanvas& operator=(const BitmapCanvas&) = delete;

  Canvas& canvas() { return m_canvas; }
  gdip::GpBitmap* bitmap() const { return m_bitmap; }
  gdip::ARGB pixel(int x, int y) {
    gdip::GdipFlush(m_canvas.graphics(), gdip::FlushIntentionFlush);
    return pixel_of(m_bitmap, x, y);
  }

 private:
  gdip::GpBitmap* m_bitmap = nullptr;
  Canvas m_canvas;
};

#define EXPECT_PIXEL_NEAR(actual, expected)                                                                   \
  EXPECT_PRED3(::toolkit::testing::near_colour, (actual), static_cast<::gdip::ARGB>(expected), 12) << std::hex \
      << "expected " << static_cast<::gdip::ARGB>(expected)

// What a custom-draw routine was given in one call: the values, and the first 16 bytes at the
// shape's address when the shape was read as a record.
struct Offered {
  std::vector<support::Value> values;
  std::array<std::uint8_t, 16> shape_bytes{};

  support::Value at(int place) const { return values.at(static_cast<std::size_t>(place - 1)); }
  std::int32_t op() const { return static_cast<std::int32_t>(at(15)); }
  RectF shape_f() const {
    RectF r;
    std::memcpy(&r, shape_bytes.data(), sizeof r);
    return r;
  }
  Int4Record shape_i() const {
    Int4Record r;
    std::memcpy(&r, shape_bytes.data(), sizeof r);
    return r;
  }
};

// A custom-draw routine that keeps every call and answers `answer`.
class DrawRecorder {
 public:
  DrawRecorder()
      : m_routine([this](std::span<const support::Value> values) -> support::Value {
          Offered o;
          o.values.assign(values.begin(), values.end());
          if (m_read_shape && values.size() > 14 && values[4] != 0) {
            // The arrows' shape is a point of two floats; every other record holds four values.
            const bool point = values[14] == OP_DRAW_ARROW || values[14] == OP_FILL_ARROW;
            std::memcpy(o.shape_bytes.data(), reinterpret_cast<const void*>(values[4]), point ? 8 : 16);
          }
          m_calls.push_back(o);
          return m_answer;
        }) {}

  const support::Routine& routine() const { return m_routine; }
  void answer(support::Value a) { m_answer = a; }
  // Whether the shape is an address whose first 16 bytes are to be kept.
  void read_shape(bool read) { m_read_shape = read; }
  const std::vector<Offered>& calls() const { return m_calls; }
  void forget() { m_calls.clear(); }

 private:
  support::Routine m_routine;
  std::vector<Offered> m_calls;
  support::Value m_answer = 0;
  bool m_read_shape = true;
};

}  // namespace toolkit::testing
