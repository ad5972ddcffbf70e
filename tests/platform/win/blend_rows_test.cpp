// The row paths of the transfers against the per-pixel formulas: every result must be the same,
// for premultiplied and other pixels, fully transparent and fully opaque ones, every constant
// alpha, and rows of every length and alignment.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/win/blend_rows.h"
#include "platform/win/gdi.h"
#include "tests/platform/win/gdi_test_support.h"

namespace win::detail {
namespace {

// Pixels with the edge cases mixed in: fully transparent (zero or not), fully opaque, white,
// premultiplied and not.
std::vector<std::uint32_t> random_pixels(std::mt19937& random, std::size_t count) {
  std::vector<std::uint32_t> pixels(count);
  std::uniform_int_distribution<std::uint32_t> any(0, 0xFFFFFFFFu);
  std::uniform_int_distribution<int> kind(0, 7);
  for (std::uint32_t& p : pixels) {
    const std::uint32_t v = any(random);
    switch (kind(random)) {
      case 0: p = 0; break;
      case 1: p = v & 0x00FFFFFFu; break;                // alpha 0 with colour
      case 2: p = v | 0xFF000000u; break;                // opaque
      case 3: p = 0xFFFFFFFFu; break;
      case 4: {                                          // premultiplied
        const std::uint32_t a = v >> 24;
        p = (a << 24) | (((v >> 16) & 0xFF) * a / 255) << 16 | (((v >> 8) & 0xFF) * a / 255) << 8 | (v & 0xFF) * a / 255;
        break;
      }
      default: p = v; break;
    }
  }
  return pixels;
}

struct RowCase {
  const char* name;
  void (*row)(std::uint32_t*, const std::uint32_t*, std::size_t, std::uint32_t);
  std::uint32_t (*pixel)(std::uint32_t, std::uint32_t, std::uint32_t);
};

class BlendRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(BlendRows, GiveThePerPixelResultsForEveryConstantAlphaLengthAndOffset) {
  const RowCase& c = GetParam();
  std::mt19937 random(1234);
  for (std::uint32_t ca = 0; ca <= 255; ++ca) {
    // Lengths around the four-pixel blocks and offsets that leave the rows unaligned.
    for (std::size_t length : {0u, 1u, 3u, 4u, 5u, 7u, 8u, 9u, 31u, 67u}) {
      const std::size_t offset = (ca + length) % 4;
      const std::vector<std::uint32_t> src = random_pixels(random, length + offset);
      const std::vector<std::uint32_t> dst = random_pixels(random, length + offset);
      std::vector<std::uint32_t> fast = dst;
      c.row(fast.data() + offset, src.data() + offset, length, ca);
      for (std::size_t i = 0; i < offset; ++i) ASSERT_EQ(fast[i], dst[i]) << "outside the row";
      for (std::size_t i = offset; i < length + offset; ++i) {
        ASSERT_EQ(fast[i], c.pixel(dst[i], src[i], ca))
            << std::hex << "dst " << dst[i] << " src " << src[i] << std::dec << " ca " << ca << " at " << i;
      }
    }
  }
}

TEST_P(BlendRows, GiveThePerPixelResultsForEveryChannelAndAlphaPair) {
  // Every source alpha against every channel value, in the source and in the destination.
  const RowCase& c = GetParam();
  std::vector<std::uint32_t> src(256);
  std::vector<std::uint32_t> dst(256);
  for (std::uint32_t ca : {255u, 254u, 128u, 1u}) {
    for (std::uint32_t a = 0; a < 256; ++a) {
      for (std::uint32_t v = 0; v < 256; ++v) {
        src[v] = (a << 24) | (v << 16) | ((255 - v) << 8) | (v & a);
        dst[v] = ((255 - v) << 24) | (a << 16) | (v << 8) | 255;
      }
      std::vector<std::uint32_t> fast = dst;
      c.row(fast.data(), src.data(), fast.size(), ca);
      for (std::size_t i = 0; i < fast.size(); ++i) ASSERT_EQ(fast[i], c.pixel(dst[i], src[i], ca)) << a << " " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formulas, BlendRows,
                         ::testing::Values(RowCase{"Over", &blend_row_over, &blend_pixel_over},
                                           RowCase{"Constant", &blend_row_constant, &blend_pixel_constant}),
                         [](const auto& test) { return std::string(test.param.name); });

// Whole transfers: an unscaled AlphaBlend or BitBlt into a clipped, bottom-up destination gives
// what the per-pixel formulas give pixel by pixel.
TEST(UnscaledTransfers, MatchThePerPixelFormulasWithinTheClip) {
  std::mt19937 random(99);
  test::MemoryDc src(23, -17);
  test::MemoryDc dst(29, 19);
  const std::vector<std::uint32_t> s = random_pixels(random, 23 * 17);
  const std::vector<std::uint32_t> d = random_pixels(random, 29 * 19);
  struct Case {
    const char* name;
    BYTE format;  // AC_SRC_ALPHA or 0; 2 for BitBlt
    BYTE ca;
  };
  const Case cases[] = {{"per-pixel alpha", AC_SRC_ALPHA, 255}, {"per-pixel alpha, faded", AC_SRC_ALPHA, 77},
                        {"constant alpha", 0, 200},             {"copy", 2, 255}};
  for (const Case& c : cases) {
    for (int i = 0; i < 23 * 17; ++i) src.at(i % 23, i / 23) = s[static_cast<std::size_t>(i)];
    for (int i = 0; i < 29 * 19; ++i) dst.at(i % 29, i / 29) = d[static_cast<std::size_t>(i)];
    SelectClipRgn(dst.dc(), 0);
    ExcludeClipRect(dst.dc(), 6, 4, 11, 9);
    // Destination (3, 2) takes source (1, 0) over 21 x 17; the source runs out on the right.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, c.ca, c.format == 2 ? BYTE{0} : c.format};
    if (c.format == 2) {
      ASSERT_TRUE(BitBlt(dst.dc(), 3, 2, 25, 17, src.dc(), 1, 0, SRCCOPY)) << c.name;
    } else {
      ASSERT_TRUE(AlphaBlend(dst.dc(), 3, 2, 22, 17, src.dc(), 1, 0, 22, 17, blend)) << c.name;
    }
    for (int y = 0; y < 19; ++y) {
      for (int x = 0; x < 29; ++x) {
        const std::uint32_t before = d[static_cast<std::size_t>(y * 29 + x)];
        const bool clipped = x >= 6 && x < 11 && y >= 4 && y < 9;
        const int sx = x - 3 + 1;
        const int sy = y - 2;
        const bool reached = !clipped && x >= 3 && x < 25 && sx < 23 && y >= 2 && sy < 17;
        std::uint32_t want = before;
        if (reached) {
          const std::uint32_t from = s[static_cast<std::size_t>(sy * 23 + sx)];
          want = c.format == 2              ? from
                 : c.format == AC_SRC_ALPHA ? blend_pixel_over(before, from, c.ca)
                                            : blend_pixel_constant(before, from, c.ca);
        }
        ASSERT_EQ(dst.at(x, y), want) << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST(PatBlt, BlacknessClearsTheRectangleWithinTheClipOnly) {
  test::MemoryDc m(6, 5);
  m.fill(0xFF123456u);
  ExcludeClipRect(m.dc(), 2, 2, 3, 3);
  // A negative width runs leftwards: x 5 and width -4 cover columns 1 to 4.
  ASSERT_TRUE(PatBlt(m.dc(), 5, 1, -4, 3, BLACKNESS));
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool cleared = x >= 1 && x <= 4 && y >= 1 && y <= 3 && !(x == 2 && y == 2);
      EXPECT_EQ(m.at(x, y), cleared ? 0u : 0xFF123456u) << x << "," << y;
    }
  }
  EXPECT_FALSE(PatBlt(m.dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_FALSE(PatBlt(0, 0, 0, 2, 2, BLACKNESS));
}

}  // namespace
}  // namespace win::detail
