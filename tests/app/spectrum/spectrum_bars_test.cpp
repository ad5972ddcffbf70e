// The bar control on a shown window, read back from its picture: where the bars stand and how many
// there are, how high a level stands in both directions, how bars fall and caps hold and sink,
// plain mode, and widths, gaps and level counts that must not stall or overrun the control.
#include "app/spectrum/spectrum_bars.h"

#include <array>
#include <vector>

#include "tests/app/spectrum/spectrum_fixture.h"

namespace app::testing {
namespace {

constexpr gdip::ARGB WHITE = 0xFFFFFFFF;
constexpr int H = 100;

std::uint32_t red_of(std::uint32_t p) { return (p >> 16) & 0xFF; }
std::uint32_t blue_of(std::uint32_t p) { return p & 0xFF; }

class SpectrumBarsTest : public SpectrumTest {
 protected:
  void SetUp() override { m_hwnd = make_window(650, 320, 0x000000); }

  std::int32_t make(SpectrumBars& bars, SpectrumBars::CreateOptions o) {
    if (o.place.width.value_or(0) == 0) o.place.width = 600;
    if (o.place.height.value_or(0) == 0) o.place.height = H;
    o.place.left = 20;
    o.place.top = 20;
    o.top_colour = RED;
    o.bottom_colour = BLUE;
    o.peak_colour = GREEN;
    return bars.create(m_hwnd, o);
  }
  static void feed(SpectrumBars& bars, float level, std::size_t count = SPECTRUM_BINS) {
    const std::vector<float> levels(count, level);
    bars.set_levels(levels);
  }

  win::HWND m_hwnd = 0;
};

TEST_F(SpectrumBarsTest, BarsStandOnePitchApartAfterTheirGapAndAreAtMost128) {
  struct Case {
    std::int32_t width, bar_width, gap;
    int bars;         // how many are drawn
    int drawn_width;  // and how wide each is drawn
    int drawn_gap;
  };
  const Case cases[] = {
      {600, 4, 2, 100, 4, 2},
      {600, 1, 1, 128, 1, 1},  // 300 would fit
      {600, 10, 1, 54, 10, 1},
      {5, 4, 2, 0, 4, 2},      // narrower than one pitch
      {600, 0, 0, 128, 1, 1},  // nothing to divide by: drawn as 1 and 1
      {600, -3, 5, 100, 1, 5},
      {600, 4, -1, 120, 4, 1},
      {600, 599, 1, 1, 599, 1},  // one bar fills the control
      // No room for a bar, and a sum of width and gap beyond the integers: nothing drawn.
      {600, 600, 1, 0, 1, 1},
      {600, 2147483647, 2147483647, 0, 1, 1},
      {600, 4, 2147483647, 0, 1, 1},
      {600, 2147483647, 2, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " wide, bars " << c.bar_width << ", gaps " << c.gap);
    SpectrumBars bars;
    ASSERT_GT(make(bars, {.place = {.width = c.width}, .bar_width = c.bar_width, .bar_gap = c.gap}), 0);
    feed(bars, 0.5f);
    const int pitch = c.drawn_width + c.drawn_gap;
    const int mid = H - 10;  // a row inside every bar
    for (int k = 0; k < c.bars; ++k) {
      const int x = c.drawn_gap + k * pitch;
      ASSERT_EQ(ink_at(bars, x - 1, mid, GREEN), Ink::None) << "gap before bar " << k;
      ASSERT_EQ(ink_at(bars, x, mid, GREEN), Ink::Bar) << "bar " << k;
      ASSERT_EQ(ink_at(bars, x + c.drawn_width - 1, mid, GREEN), Ink::Bar) << "bar " << k;
    }
    // Nothing after the last bar.
    for (int x = c.drawn_gap + c.bars * pitch - c.drawn_gap; x < c.width; ++x) {
      ASSERT_EQ(ink_at(bars, x, mid, GREEN), Ink::None) << "x " << x;
    }
    bars.destroy();
  }
}

// A level of 1.0 is the full height; above it the bar stands at half its share, and above twice
// the height 10 pixels below the top. On the first frame each cap marks the bar's height.
TEST_F(SpectrumBarsTest, LevelsStandAtTheirShareOfTheHeightUpwardsAndHanging) {
  struct Case {
    float level;
    int height;
  };
  const Case cases[] = {{0.0f, 0},    {0.5f, 50},  {0.99f, 99}, {1.0f, 100},   {1.25f, 62},
                        {2.0f, 100},  {2.25f, 90}, {2.5f, 90},  {250.0f, 90},  {-1.0f, 0}};
  for (const bool hanging : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << (hanging ? "hanging" : "upright") << ", level " << c.level);
      SpectrumBars bars;
      ASSERT_GT(make(bars, {.bar_width = 4, .bar_gap = 2, .hanging = hanging}), 0);
      feed(bars, c.level);
      EXPECT_EQ(column(bars, 2, GREEN), expected_column(H, c.height, c.height, hanging));
      EXPECT_EQ(column(bars, 5, GREEN), expected_column(H, c.height, c.height, hanging));
      bars.destroy();
    }
  }
}

// After one loud frame and then silence a bar falls 2 pixels a frame to nothing; its cap stays 20
// frames, then sinks a pixel a frame and stops 3 pixels up.
TEST_F(SpectrumBarsTest, BarsFallTwoPixelsAFrameAndCapsHoldTwentyFramesThenSinkToThree) {
  for (const bool hanging : {false, true}) {
    SCOPED_TRACE(hanging ? "hanging" : "upright");
    SpectrumBars bars;
    ASSERT_GT(make(bars, {.bar_width = 4, .bar_gap = 2, .hanging = hanging}), 0);
    feed(bars, 0.8f);
    int shown = 80;
    int peak = 80;
    for (int frame = 1; frame <= 120; ++frame) {
      SCOPED_TRACE(::testing::Message() << "frame " << frame);
      feed(bars, 0.0f);
      shown -= 2;
      if (shown < 2) shown = 0;
      if (frame > 20) peak = std::max(peak - 1, 3);
      ASSERT_EQ(column(bars, 3, GREEN), expected_column(H, shown, peak, hanging));
    }
    // A level at the cap's height raises the bar and holds the cap again.
    feed(bars, 0.035f);
    EXPECT_EQ(column(bars, 3, GREEN), expected_column(H, 3, 3, hanging));
    bars.destroy();
  }
}

// A bar that falls towards a lower level steps 2 pixels at a time, one past it when the
// difference is odd, and stands at the level on the next frame.
TEST_F(SpectrumBarsTest, ARiseShowsAtOnceAndAFallStepsTwoPixelsAtATime) {
  SpectrumBars bars;
  ASSERT_GT(make(bars, {.bar_width = 4, .bar_gap = 2}), 0);
  feed(bars, 0.3f);
  feed(bars, 0.6f);
  EXPECT_EQ(column(bars, 2, GREEN), expected_column(H, 60, 60, false));
  for (const int shown : {58, 56, 54, 55, 55}) {
    feed(bars, 0.55f);
    EXPECT_EQ(column(bars, 2, GREEN), expected_column(H, shown, 60, false)) << shown;
  }
}

TEST_F(SpectrumBarsTest, PlainModeIsWhiteBehindTheBarsWithoutCaps) {
  SpectrumBars bars;
  ASSERT_GT(make(bars, {.bar_width = 4, .bar_gap = 2, .plain_mode = true}), 0);
  feed(bars, 0.0f);
  for (const auto& [x, y] : {std::pair{0, 0}, std::pair{2, H - 2}, std::pair{599, H - 1}, std::pair{300, 50}}) {
    EXPECT_EQ(toolkit::testing::pixel_of(bars.offscreen_dc(), x, y), WHITE) << x << ", " << y;
  }
  feed(bars, 0.5f);
  EXPECT_EQ(toolkit::testing::pixel_of(bars.offscreen_dc(), 2, 40), WHITE);
  EXPECT_NE(toolkit::testing::pixel_of(bars.offscreen_dc(), 2, 60), WHITE);
  EXPECT_EQ(ink_at(bars, 2, 60, GREEN), Ink::Bar);
  // The caps do not move while plain: back in the normal look the cap still sits at 0.
  bars.set_style({.plain_mode = false});
  feed(bars, 0.0f);
  EXPECT_EQ(column(bars, 2, GREEN), expected_column(H, 48, 0, false));
}

// The bars' gradient runs from the top colour at the control's top edge to the bottom colour at
// its bottom edge, whatever the bar's height.
TEST_F(SpectrumBarsTest, TheGradientRunsOverTheWholeHeight) {
  SpectrumBars bars;
  ASSERT_GT(make(bars, {.bar_width = 4, .bar_gap = 2}), 0);
  feed(bars, 1.0f);
  const std::uint32_t top = toolkit::testing::pixel_of(bars.offscreen_dc(), 3, 1);
  const std::uint32_t middle = toolkit::testing::pixel_of(bars.offscreen_dc(), 3, H / 2);
  const std::uint32_t bottom = toolkit::testing::pixel_of(bars.offscreen_dc(), 3, H - 1);
  EXPECT_GT(red_of(top), 0xF0u);
  EXPECT_LT(blue_of(top), 0x10u);
  EXPECT_GT(blue_of(bottom), 0xF0u);
  EXPECT_LT(red_of(bottom), 0x10u);
  EXPECT_NEAR(red_of(middle), 0x80, 8);
  EXPECT_NEAR(blue_of(middle), 0x80, 8);
  // A short bar shows only the bottom part of the gradient.
  SpectrumBars low;
  ASSERT_GT(make(low, {.bar_width = 4, .bar_gap = 2}), 0);
  feed(low, 0.1f);
  EXPECT_GT(blue_of(toolkit::testing::pixel_of(low.offscreen_dc(), 3, H - 9)), 0xE0u);
}

// Fewer levels than bars: the bars without a level stand at 0; more than 128 are ignored.
TEST_F(SpectrumBarsTest, BarsWithoutALevelReadZero) {
  SpectrumBars bars;
  ASSERT_GT(make(bars, {.bar_width = 1, .bar_gap = 1}), 0);
  for (const std::size_t count : {std::size_t{0}, std::size_t{10}, std::size_t{127}, std::size_t{500}}) {
    SCOPED_TRACE(::testing::Message() << count << " levels");
    std::vector<float> levels(count, 1.0f);
    bars.set_levels(levels);
    EXPECT_EQ(bars.levels().size(), std::min(count, SPECTRUM_BINS));
    for (std::size_t k = 0; k < SPECTRUM_BINS; ++k) {
      const int x = 1 + static_cast<int>(k) * 2;
      ASSERT_EQ(ink_at(bars, x, H / 2, GREEN), k < count ? Ink::Bar : Ink::None) << "bar " << k;
    }
    // Let every bar fall to nothing before the next count.
    for (int i = 0; i < 60; ++i) feed(bars, 0.0f, 0);
  }
}

// set_style shows nothing by itself; the next levels show it.
TEST_F(SpectrumBarsTest, AStyleChangeShowsWithTheNextLevels) {
  SpectrumBars bars;
  ASSERT_GT(make(bars, {.bar_width = 4, .bar_gap = 2}), 0);
  feed(bars, 1.0f);
  bars.set_style({});
  bars.set_style({.top_colour = GREEN, .bottom_colour = GREEN, .bar_width = 8, .bar_gap = 4});
  EXPECT_EQ(ink_at(bars, 2, 50, GREEN), Ink::Bar);
  EXPECT_EQ(ink_at(bars, 7, 50, GREEN), Ink::None);
  feed(bars, 1.0f);
  EXPECT_EQ(toolkit::testing::pixel_of(bars.offscreen_dc(), 4, 50), GREEN);
  EXPECT_EQ(toolkit::testing::pixel_of(bars.offscreen_dc(), 11, 50), GREEN);
  EXPECT_EQ(ink_at(bars, 2, 50, GREEN), Ink::None);
}

// The animation counts paints, also while the control cannot be drawn.
TEST_F(SpectrumBarsTest, AHiddenControlKeepsAnimating) {
  SpectrumBars bars;
  ASSERT_GT(make(bars, {.bar_width = 4, .bar_gap = 2}), 0);
  feed(bars, 0.8f);
  bars.set_visible(0);
  for (int i = 0; i < 10; ++i) feed(bars, 0.0f);
  bars.set_visible(1);
  feed(bars, 0.0f);
  // Twelve frames: the ten while hidden, the paint that shows it again, and the last.
  EXPECT_EQ(column(bars, 2, GREEN), expected_column(H, 56, 80, false));
}

// The picture reaches the screen with each set_levels.
TEST_F(SpectrumBarsTest, NewLevelsArePushedToTheScreen) {
  SpectrumBars bars;
  ASSERT_GT(make(bars, {.bar_width = 4, .bar_gap = 2}), 0);
  feed(bars, 0.0f);
  const win::POINT p = screen(m_hwnd, 20 + 3, 20 + 50);
  const std::uint32_t before = display::headless::screenshot().at(p.x, p.y);
  feed(bars, 1.0f);
  EXPECT_NE(display::headless::screenshot().at(p.x, p.y), before);
}

}  // namespace
}  // namespace app::testing
