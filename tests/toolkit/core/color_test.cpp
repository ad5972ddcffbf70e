/*
 * Checks that a colour packed as blue, green, red and a separate alpha become one alpha, red,
 * green, blue value, that the geometry record makers keep order and fill gaps with zero, and that
 * a packed mouse position splits into its two words. The checks share no state, so their order
 * does not matter.
 */
#include "toolkit/base/color.h"

#include <gtest/gtest.h>

#include "toolkit/base/geometry_records.h"

namespace toolkit {
namespace {

TEST(ColorToArgb, SwapsRedAndBlueAndAddsAlpha) {
  struct Case {
    std::uint32_t color;
    std::int32_t alpha;
    std::uint32_t argb;
  };
  const Case cases[] = {
      {0x0000FF, 255, 0xFFFF0000},    // red
      {0x00FF00, 255, 0xFF00FF00},    // green
      {0xFF0000, 255, 0xFF0000FF},    // blue
      {0xFF00FF, 255, 0xFFFF00FF},    // magenta, the key colour
      {0x123456, 128, 0x80563412},
      {0x0000FF, 0, 0x00FF0000},
      {0x0000FF, 300, 0x2CFF0000},    // only the low 8 bits of alpha: 44
      {0x0000FF, -1, 0xFFFF0000},
      {0xAB123456, 255, 0xFF563412},  // bits above 23 are ignored
  };
  for (const Case& c : cases) EXPECT_EQ(color_to_argb(c.color, c.alpha), c.argb) << std::hex << c.color;
  EXPECT_EQ(color_to_argb(0x0000FF), 0xFFFF0000u);  // alpha left out: opaque
  // Also requires the conversion to stay usable in constant expressions, or the test no longer
  // builds.
  static_assert(color_to_argb(0xFF00FF) == 0xFFFF00FFu);
}

TEST(GeometryRecords, ValuesInOrderAndLeftOutValuesZero) {
  EXPECT_EQ(make_rectf(1.5f, 2, 3, 4), (RectF{1.5f, 2, 3, 4}));
  EXPECT_EQ(make_rectf(1, 2), (RectF{1, 2, 0, 0}));
  EXPECT_EQ(make_int4_record(1, -2, 3, 4), (Int4Record{1, -2, 3, 4}));
  EXPECT_EQ(make_int4_record(1, 2), (Int4Record{1, 2, 0, 0}));
  EXPECT_EQ(make_point_record(-3, 4), (PointRecord{-3, 4}));
  // The float overload stores bit patterns, not rounded numbers: 1.0f becomes 0x3F800000.
  EXPECT_EQ(make_point_record(1.0f, -2.0f), (PointRecord{0x3F800000, static_cast<std::int32_t>(0xC0000000)}));
}

TEST(GeometryRecords, WordsOfMouseCoordinates) {
  struct Case {
    std::int64_t value;
    std::int32_t low, high;
  };
  // The words are treated differently: the low one is unsigned (0xFFFF gives 65535), the high one
  // signed (0x8000 gives -32768).
  const Case cases[] = {
      {0xFFF60014, 20, -10},  // y = -10, x = 20
      {0x00320064, 100, 50},
      {0x0000FFFF, 65535, 0},
      {0x7FFF0000, 0, 32767},
      {0x80000000, 0, -32768},
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(low_word(c.value), c.low) << std::hex << c.value;
    EXPECT_EQ(high_word(c.value), c.high) << std::hex << c.value;
  }
}

}  // namespace
}  // namespace toolkit
