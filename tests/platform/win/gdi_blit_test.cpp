#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "tests/platform/win/gdi_test_support.h"

namespace win {
namespace {

using test::MemoryDc;

// A distinct opaque pixel for every position.
std::uint32_t marker(int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>(y * 16 + x + 1); }

void paint_markers(const MemoryDc& m) {
  for (int y = 0; y < m.height(); ++y) {
    for (int x = 0; x < m.width(); ++x) m.at(x, y) = marker(x, y);
  }
}

TEST(BitBlt, CopiesWithinTheDestinationClipAndKeepsRowOrder) {
  MemoryDc src(4, -4);  // top-down into bottom-up: rows must not flip
  MemoryDc dst(4, 4);
  paint_markers(src);
  ExcludeClipRect(dst.dc(), 1, 1, 3, 2);
  ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 4, src.dc(), 0, 0, SRCCOPY));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool excluded = y == 1 && (x == 1 || x == 2);
      EXPECT_EQ(dst.at(x, y), excluded ? 0u : marker(x, y)) << x << "," << y;
    }
  }
}

TEST(BitBlt, LeavesPixelsWithoutASourceAlone) {
  MemoryDc src(4, 4);
  MemoryDc dst(4, 4);
  paint_markers(src);
  dst.fill(0x11111111u);
  // From (2, 2): only a 2 x 2 block of the source exists; the destination is also offset by 1.
  ASSERT_TRUE(BitBlt(dst.dc(), 1, 1, 4, 4, src.dc(), 2, 2, CAPTUREBLT | SRCCOPY));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const bool copied = x >= 1 && x <= 2 && y >= 1 && y <= 2;
      EXPECT_EQ(dst.at(x, y), copied ? marker(x + 1, y + 1) : 0x11111111u) << x << "," << y;
    }
  }
}

TEST(BitBlt, CopiesWithinOneBitmapAsIfFromACopy) {
  MemoryDc m(4, 1);
  paint_markers(m);
  ASSERT_TRUE(BitBlt(m.dc(), 1, 0, 3, 1, m.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(m.at(0, 0), marker(0, 0));
  EXPECT_EQ(m.at(1, 0), marker(0, 0));
  EXPECT_EQ(m.at(2, 0), marker(1, 0));
  EXPECT_EQ(m.at(3, 0), marker(2, 0));
}

TEST(BitBlt, RefusesOtherRasterOperations) {
  MemoryDc src(1, 1);
  MemoryDc dst(1, 1);
  src.fill(0xFFFFFFFFu);
  EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, 0x00EE0086));  // SRCPAINT
  EXPECT_EQ(dst.at(0, 0), 0u);
}

TEST(StretchBlt, ScalesByNearestPixelAndMirrors) {
  MemoryDc small(2, 2);
  MemoryDc big(4, 4);
  paint_markers(small);
  ASSERT_TRUE(StretchBlt(big.dc(), 0, 0, 4, 4, small.dc(), 0, 0, 2, 2, SRCCOPY | CAPTUREBLT));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(big.at(x, y), marker(x / 2, y / 2)) << x << "," << y;
  }

  paint_markers(big);
  ASSERT_TRUE(StretchBlt(small.dc(), 0, 0, 2, 2, big.dc(), 0, 0, 4, 4, SRCCOPY));
  // Each destination pixel takes the source pixel under its centre.
  EXPECT_EQ(small.at(0, 0), marker(1, 1));
  EXPECT_EQ(small.at(1, 1), marker(3, 3));

  // A negative destination width mirrors the row.
  MemoryDc row(3, 1);
  MemoryDc mirrored(3, 1);
  paint_markers(row);
  ASSERT_TRUE(StretchBlt(mirrored.dc(), 2, 0, -3, 1, row.dc(), 0, 0, 3, 1, SRCCOPY));
  EXPECT_EQ(mirrored.at(0, 0), marker(2, 0));
  EXPECT_EQ(mirrored.at(1, 0), marker(1, 0));
  EXPECT_EQ(mirrored.at(2, 0), marker(0, 0));
}

TEST(StretchBlt, HalftoneAveragesWhatEachPixelCovers) {
  MemoryDc wide(4, 1);
  MemoryDc narrow(2, 1);
  wide.at(0, 0) = 0xFF000010u;
  wide.at(1, 0) = 0xFF000030u;
  wide.at(2, 0) = 0x00000000u;
  wide.at(3, 0) = 0x80402010u;
  EXPECT_EQ(SetStretchBltMode(narrow.dc(), HALFTONE), BLACKONWHITE);
  ASSERT_TRUE(StretchBlt(narrow.dc(), 0, 0, 2, 1, wide.dc(), 0, 0, 4, 1, SRCCOPY));
  EXPECT_EQ(narrow.at(0, 0), 0xFF000020u);
  EXPECT_EQ(narrow.at(1, 0), 0x40201008u);
  // Mirrored, the averages change places.
  ASSERT_TRUE(StretchBlt(narrow.dc(), 1, 0, -2, 1, wide.dc(), 0, 0, 4, 1, SRCCOPY));
  EXPECT_EQ(narrow.at(0, 0), 0x40201008u);
  EXPECT_EQ(narrow.at(1, 0), 0xFF000020u);
}

struct BlendCase {
  const char* what;
  std::uint32_t dst;
  std::uint32_t src;
  BYTE constant_alpha;
  BYTE format;
  std::uint32_t expected;
};

// Worked by hand from dst = s + dst * (255 - s.alpha) / 255 with s = src * ca / 255 (per-pixel
// alpha), and dst = (src * ca + dst * (255 - ca)) / 255 (constant alpha), rounded to nearest.
const BlendCase kBlendCases[] = {
    {"opaque source replaces", 0xFF0000FFu, 0xFF102030u, 255, AC_SRC_ALPHA, 0xFF102030u},
    {"transparent source keeps", 0x80112233u, 0x00000000u, 255, AC_SRC_ALPHA, 0x80112233u},
    // 255 * 127 / 255 = 127; 64 + 127 = 191; alpha 128 + 127 = 255.
    {"half over white", 0xFFFFFFFFu, 0x80404040u, 255, AC_SRC_ALPHA, 0xFFBFBFBFu},
    // 100 * 191 / 255 = 74.9 -> 75; 32 + 75 = 107.
    {"rounds to nearest", 0xFF646464u, 0x40202020u, 255, AC_SRC_ALPHA, 0xFF6B6B6Bu},
    // s = 255 * 128 / 255 = 128 for alpha and red; blue 255 * 127 / 255 = 127.
    {"opaque red at 128 over blue", 0xFF0000FFu, 0xFFFF0000u, 128, AC_SRC_ALPHA, 0xFF80007Fu},
    // 200 * 100 / 255 = 78.4 -> 78 on every channel, over nothing.
    {"constant alpha scales the source", 0x00000000u, 0xC8C8C8C8u, 100, AC_SRC_ALPHA, 0x4E4E4E4Eu},
    {"constant alpha 0 keeps", 0xFF445566u, 0xFFFFFFFFu, 0, AC_SRC_ALPHA, 0xFF445566u},
    // Colour above its alpha saturates instead of wrapping: 255 + 239.
    {"saturates", 0xFFFFFFFFu, 0x10FFFFFFu, 255, AC_SRC_ALPHA, 0xFFFFFFFFu},
    // Without per-pixel alpha the source's alpha is a channel like the others.
    {"constant 255 copies all four", 0xFF000000u, 0x12345678u, 255, 0, 0x12345678u},
    {"constant 0 keeps", 0x12345678u, 0xFFFFFFFFu, 0, 0, 0x12345678u},
    // alpha (0 * 128 + 255 * 127) / 255 = 127; red 255 * 128 / 255 = 128; blue 127.
    {"constant 128 mixes", 0xFF0000FFu, 0x00FF0000u, 128, 0, 0x7F80007Fu},
    {"constant 51 of white over nothing", 0x00000000u, 0xFFFFFFFFu, 51, 0, 0x33333333u},
};

class AlphaBlendFormula : public ::testing::TestWithParam<BlendCase> {};

TEST_P(AlphaBlendFormula, MatchesTheHandWorkedPixel) {
  const BlendCase& c = GetParam();
  MemoryDc src(1, 1);
  MemoryDc dst(1, 1);
  src.fill(c.src);
  dst.fill(c.dst);
  ASSERT_TRUE(AlphaBlend(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, 1, 1,
                         BLENDFUNCTION{AC_SRC_OVER, 0, c.constant_alpha, c.format}));
  EXPECT_EQ(dst.at(0, 0), c.expected) << std::hex << dst.at(0, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AlphaBlendFormula, ::testing::ValuesIn(kBlendCases),
                         [](const ::testing::TestParamInfo<BlendCase>& case_info) {
                           std::string name;
                           for (const char* p = case_info.param.what; *p; ++p) {
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           }
                           return name;
                         });

TEST(AlphaBlend, StretchesWithinTheClip) {
  MemoryDc src(1, 1);
  MemoryDc dst(3, 2);
  src.fill(0x80404040u);
  dst.fill(0xFFFFFFFFu);
  ExcludeClipRect(dst.dc(), 2, 0, 3, 1);
  ASSERT_TRUE(GdiAlphaBlend(dst.dc(), 0, 0, 3, 2, src.dc(), 0, 0, 1, 1,
                            BLENDFUNCTION{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(dst.at(x, y), (x == 2 && y == 0) ? 0xFFFFFFFFu : 0xFFBFBFBFu) << x << "," << y;
    }
  }
}

TEST(AlphaBlend, RefusesASourceOutsideItsSurfaceAndBadArguments) {
  MemoryDc src(2, 2);
  MemoryDc dst(2, 2);
  src.fill(0xFFFFFFFFu);
  const BLENDFUNCTION over{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // A source rectangle outside the source, or one that overlaps the destination in the same DC,
  // is refused with ERROR_INVALID_PARAMETER.
  MemoryDc both(4, 4);
  struct Refused {
    const char* name;
    HDC dst;
    int x, y;
    HDC src;
    int src_x, src_y;
  };
  const Refused refused[] = {
      {"past the right edge", dst.dc(), 0, 0, src.dc(), 1, 0},
      {"above the top", dst.dc(), 0, 0, src.dc(), 0, -1},
      {"overlapping in one DC", both.dc(), 1, 1, both.dc(), 0, 0},
      {"the same place in one DC", both.dc(), 2, 2, both.dc(), 2, 2},
  };
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.name);
    SetLastError(0);
    EXPECT_FALSE(AlphaBlend(c.dst, c.x, c.y, 2, 2, c.src, c.src_x, c.src_y, 2, 2, over));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  }
  // Side by side in one DC is fine.
  EXPECT_TRUE(AlphaBlend(both.dc(), 2, 0, 2, 2, both.dc(), 0, 0, 2, 2, over));
  EXPECT_FALSE(AlphaBlend(dst.dc(), 0, 0, -2, 2, src.dc(), 0, 0, 2, 2, over));
  EXPECT_FALSE(AlphaBlend(dst.dc(), 0, 0, 2, 2, src.dc(), 0, 0, 2, 2, BLENDFUNCTION{1, 0, 255, 1}));
  EXPECT_EQ(dst.at(0, 0), 0u);
  // The destination may reach past its surface: only its own pixels change.
  EXPECT_TRUE(AlphaBlend(dst.dc(), 1, 1, 2, 2, src.dc(), 0, 0, 2, 2, over));
  EXPECT_EQ(dst.at(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(dst.at(0, 0), 0u);
}

// Rectangles at the ends of int: every transfer must finish without overflow or a huge allocation,
// and change no pixel when its destination lies wholly off the surface.
// Many rectangles in one call leave the pixels one call per rectangle leaves: copies and blends,
// from a source offset, within a clip that cuts some rectangles (a round region, so that no one
// rectangle of it holds them all), with a rectangle reaching past the source.
TEST(TransfersOfRectangles, LeaveWhatOneCallPerRectangleLeaves) {
  const RECT rects[] = {{1, 1, 4, 3}, {5, 0, 6, 8}, {0, 6, 3, 8}, {7, 4, 8, 8}, {2, 4, 4, 4}};
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 200, AC_SRC_ALPHA};
  for (const bool blending : {false, true}) {
    SCOPED_TRACE(blending ? "blend" : "copy");
    MemoryDc src(8, 8);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) src.at(x, y) = (static_cast<std::uint32_t>(16 * x + y) << 24) | marker(x, y) >> 8;
    }
    MemoryDc one(8, 8);
    MemoryDc each(8, 8);
    for (const MemoryDc* m : {&one, &each}) {
      m->fill(0x80402010u);
      const HRGN round = CreateRoundRectRgn(0, 0, 9, 9, 6, 6);
      SelectClipRgn(m->dc(), round);
      DeleteObject(round);
    }
    // The source's pixels one column to the left: the first column has none.
    ASSERT_TRUE(blending ? AlphaBlendRects(one.dc(), rects, 5, src.dc(), -1, 0, blend)
                         : BitBltRects(one.dc(), rects, 5, src.dc(), -1, 0));
    for (const RECT& r : rects) {
      const int w = r.right - r.left;
      const int h = r.bottom - r.top;
      if (blending) {
        // AlphaBlend refuses a source outside the surface: cut the rectangle to it first.
        const int left = std::max<int>(r.left, 1);
        AlphaBlend(each.dc(), left, r.top, r.right - left, h, src.dc(), left - 1, r.top, r.right - left, h, blend);
      } else {
        BitBlt(each.dc(), r.left, r.top, w, h, src.dc(), r.left - 1, r.top, SRCCOPY);
      }
    }
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) EXPECT_EQ(one.at(x, y), each.at(x, y)) << x << "," << y;
    }
  }
  MemoryDc m(4, 4);
  EXPECT_FALSE(BitBltRects(m.dc(), rects, 1, m.dc(), 0, 0));
  EXPECT_FALSE(BitBltRects(m.dc(), nullptr, 1, m.dc(), 0, 0));
}

TEST(Transfers, SurviveRectanglesAtTheEndsOfInt) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  struct Case {
    int x, y, width, height, src_x, src_y, src_width, src_height;
    bool off_surface;
  };
  const Case cases[] = {
      {kMax - 1, 0, 4, 4, 0, 0, 4, 4, true},
      {0, kMax - 1, 4, 4, 0, 0, 4, 4, true},
      {kMin, 0, 4, 4, 0, 0, 4, 4, true},
      {0, 0, kMax, kMax, 0, 0, 4, 4, false},
      {-2, -2, kMax, kMax, 0, 0, 4, 4, false},
      {0, 0, 4, 4, kMax - 1, kMax - 1, 4, 4, false},
      {0, 0, 4, 4, kMin, kMin, kMax, kMax, false},
      {0, 0, 4, 4, 0, 0, kMin, kMin, false},
      {3, 3, kMin, kMin, 0, 0, 4, 4, false},
      {kMin, kMin, kMin, kMin, kMin, kMin, kMin, kMin, true},
      {kMax, kMax, kMax, kMax, kMax, kMax, kMax, kMax, true},
      {kMin, 0, kMax, 4, kMax, 0, kMin, 4, true},
  };
  MemoryDc src(4, 4);
  paint_markers(src);
  const BLENDFUNCTION over{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  for (const int mode : {COLORONCOLOR, HALFTONE}) {
    for (const Case& c : cases) {
      MemoryDc dst(4, 4);
      dst.fill(0x11111111u);
      SetStretchBltMode(dst.dc(), mode);
      const std::string where = std::to_string(c.x) + "," + std::to_string(c.y) + " " +
                                std::to_string(c.width) + "x" + std::to_string(c.height) + " from " +
                                std::to_string(c.src_x) + "," + std::to_string(c.src_y) + " " +
                                std::to_string(c.src_width) + "x" + std::to_string(c.src_height);
      BitBlt(dst.dc(), c.x, c.y, c.width, c.height, src.dc(), c.src_x, c.src_y, SRCCOPY);
      StretchBlt(dst.dc(), c.x, c.y, c.width, c.height, src.dc(), c.src_x, c.src_y, c.src_width,
                 c.src_height, SRCCOPY);
      AlphaBlend(dst.dc(), c.x, c.y, c.width, c.height, src.dc(), c.src_x, c.src_y, c.src_width,
                 c.src_height, over);
      if (!c.off_surface) continue;
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.at(x, y), 0x11111111u) << where;
      }
    }
  }
}

}  // namespace
}  // namespace win
