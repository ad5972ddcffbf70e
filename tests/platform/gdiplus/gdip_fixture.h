// A bitmap with a graphics object on it, and pixel checks with a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gdiplus/gdiplus.h"

namespace gdip::testing {

inline bool near_colour(ARGB actual, ARGB expected, int tolerance = 8) {
  for (int shift = 0; shift < 32; shift += 8)
    if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

class Canvas : public ::testing::Test {
 protected:
  void SetUp() override { make(64, 64); }
  void TearDown() override { release(); }

  void make(INT w, INT h) {
    release();
    ASSERT_EQ(GdipCreateBitmapFromScan0(w, h, 0, PixelFormat32bppARGB, nullptr, &m_bitmap), Ok);
    ASSERT_EQ(GdipGetImageGraphicsContext(m_bitmap, &m_graphics), Ok);
  }
  void release() {
    if (m_graphics != nullptr) GdipDeleteGraphics(m_graphics);
    if (m_bitmap != nullptr) GdipDisposeImage(m_bitmap);
    m_graphics = nullptr;
    m_bitmap = nullptr;
  }
  ARGB pixel(INT x, INT y) {
    ARGB c = 0;
    GdipFlush(m_graphics, FlushIntentionFlush);
    EXPECT_EQ(GdipBitmapGetPixel(m_bitmap, x, y, &c), Ok);
    return c;
  }
  void fill_rect(ARGB colour, REAL x, REAL y, REAL w, REAL h) {
    GpSolidFill* brush = nullptr;
    ASSERT_EQ(GdipCreateSolidFill(colour, &brush), Ok);
    ASSERT_EQ(GdipFillRectangle(m_graphics, brush, x, y, w, h), Ok);
    GdipDeleteBrush(brush);
  }

  GpBitmap* m_bitmap = nullptr;
  GpGraphics* m_graphics = nullptr;
};

#define EXPECT_PIXEL(x, y, colour) \
  EXPECT_PRED3(::gdip::testing::near_colour, pixel(x, y), static_cast<::gdip::ARGB>(colour), 8) << "at " << (x) << "," << (y)

}  // namespace gdip::testing
