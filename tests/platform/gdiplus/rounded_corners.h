// Where a filled rounded rectangle's pixels must be: the shape is a rectangle with whole-pixel
// edges whose corners are arcs of a given diameter, drawn with or without smoothing.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/gdiplus/gdiplus.h"

namespace gdip::testing {

struct RoundedBox {
  INT x = 0;
  INT y = 0;
  INT width = 0;
  INT height = 0;
  REAL diameter = 0;  // of the corner arcs; at least 8 for the corner pixel to lie outside them
};

// A pixel the fill covers whole, and one it leaves untouched.
inline constexpr ARGB FILLED_ALPHA = 0xF8;
inline constexpr ARGB EMPTY_ALPHA = 0x08;

// For each corner: the pixel just inside the arc, two pixels from it on the diagonal to the corner,
// is filled and the corner pixel outside the arc is empty; the middle of each edge is filled.
inline void expect_rounded_corners(GpBitmap* bitmap, const RoundedBox& box, const std::string& what) {
  const auto alpha = [&](INT px, INT py) {
    ARGB c = 0;
    EXPECT_EQ(GdipBitmapGetPixel(bitmap, px, py, &c), Ok) << what;
    return c >> 24;
  };
  const REAL r = box.diameter / 2;
  const REAL inward = (r - 2) / std::sqrt(2.0F);
  const INT right = box.x + box.width - 1;
  const INT bottom = box.y + box.height - 1;
  struct Corner {
    const char* name;
    INT x, y;      // the corner pixel
    REAL cx, cy;   // the centre of its arc
    int sx, sy;    // the way from the arc's centre to the corner
  };
  const Corner corners[] = {
      {"top left", box.x, box.y, box.x + r, box.y + r, -1, -1},
      {"top right", right, box.y, box.x + box.width - r, box.y + r, 1, -1},
      {"bottom right", right, bottom, box.x + box.width - r, box.y + box.height - r, 1, 1},
      {"bottom left", box.x, bottom, box.x + r, box.y + box.height - r, -1, 1},
  };
  for (const Corner& c : corners) {
    const auto inside_x = static_cast<INT>(std::floor(c.cx + static_cast<REAL>(c.sx) * inward));
    const auto inside_y = static_cast<INT>(std::floor(c.cy + static_cast<REAL>(c.sy) * inward));
    EXPECT_GE(alpha(inside_x, inside_y), FILLED_ALPHA)
        << what << ": inside the " << c.name << " arc at " << inside_x << "," << inside_y;
    EXPECT_LE(alpha(c.x, c.y), EMPTY_ALPHA) << what << ": the " << c.name << " corner at " << c.x << "," << c.y;
  }
  const INT middle_x = box.x + box.width / 2;
  const INT middle_y = box.y + box.height / 2;
  EXPECT_GE(alpha(middle_x, box.y), FILLED_ALPHA) << what << ": the top edge";
  EXPECT_GE(alpha(right, middle_y), FILLED_ALPHA) << what << ": the right edge";
  EXPECT_GE(alpha(middle_x, bottom), FILLED_ALPHA) << what << ": the bottom edge";
  EXPECT_GE(alpha(box.x, middle_y), FILLED_ALPHA) << what << ": the left edge";
}

}  // namespace gdip::testing
