// Glow progress bars on a real window on the virtual clock: the filled width and the percentage
// text with their rounding as painted, the position's routine, and the glow's sweep, period and
// clip to the filled part.
#include "toolkit/controls/glow_progress_bar.h"

#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/core/window_record.h"

namespace toolkit::testing {
namespace {

constexpr int LEFT = 10;
constexpr int TOP = 20;
constexpr std::int32_t RED = 0x0000FF;
constexpr std::uint32_t OPAQUE_RED = 0xFFFF0000;

// The layer's pixels, row by row.
std::vector<std::uint32_t> pixels(ControlBase& control) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < control.height(); ++y) {
    for (int x = 0; x < control.width(); ++x) out.push_back(pixel_of(control.offscreen_dc(), x, y));
  }
  return out;
}

class GlowProgressBarTest : public ControlsTest {
 protected:
  void SetUp() override { open_window(640, 200, 0x00FFFFFF); }

  // A bar of w x 16 filled in opaque red as a plain rectangle.
  std::int32_t make(GlowProgressBar& bar, int w, GlowProgressBar::CreateOptions o = {}) {
    o.place = {.left = LEFT, .top = TOP, .width = w, .height = 16};
    o.bar.fill_colour = RED;
    o.bar.fill_alpha = 255;
    o.bar.shape = ProgressShape::Rectangle;
    return bar.create(m_hwnd, o);
  }
  std::size_t timers(const GlowProgressBar& bar) {
    return window_record_of(m_hwnd)->control(bar.get_index())->timers.size();
  }
};

TEST_F(GlowProgressBarTest, TheFilledPartEndsAtTheRoundedWidth) {
  struct Case {
    const char* name;
    std::int32_t maximum, position;
    int filled;
  };
  const Case cases[] = {
      {"a maximum equal to the width", 100, 37, 37},
      {"a half rounds up: 100 / 8", 8, 1, 13},
      {"a third rounds down", 3, 1, 33},
      {"two thirds round up", 3, 2, 67},
      {"to the right border", 100, 99, 99},
      {"no maximum fills nothing", 0, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlowProgressBar bar;
    ASSERT_GT(make(bar, 100, {.bar = {.maximum = c.maximum, .position = c.position}}), 0);
    if (c.filled > 0) {
      EXPECT_EQ(layer_pixel(bar, c.filled - 1, 8), OPAQUE_RED);
    }
    EXPECT_NE(layer_pixel(bar, c.filled, 8), OPAQUE_RED);
    bar.destroy();
  }
}

// With an unseen fill, bars that show the same text paint the same pixels.
TEST_F(GlowProgressBarTest, ThePercentageRoundsHalvesUp) {
  const auto text_of = [this](std::int32_t maximum, std::int32_t position, const std::string& format) {
    GlowProgressBar bar;
    bar.create(m_hwnd, {.place = {.left = LEFT, .top = TOP, .width = 120, .height = 20},
                        .bar = {.maximum = maximum,
                                .position = position,
                                .fill_alpha = 0,
                                .border_colour = 0xFFFFFF,
                                .show_text = true,
                                .shape = ProgressShape::Rectangle,
                                .text_format = format}});
    std::vector<std::uint32_t> out = pixels(bar);
    bar.destroy();
    return out;
  };
  struct Case {
    const char* name;
    std::int32_t maximum, position;
    std::int32_t percent;
  };
  const Case cases[] = {
      {"37 of 150 is 24.67: 25", 150, 37, 25},
      {"1 of 8 is 12.5: 13", 8, 1, 13},
      {"2 of 3 is 66.67: 67", 3, 2, 67},
      {"1 of 3 is 33.33: 33", 3, 1, 33},
      {"no maximum: 0", 0, 5, 0},
      {"beyond the maximum: 150", 100, 150, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(text_of(c.maximum, c.position, "$%"), text_of(100, c.percent, "$%"));
  }
  EXPECT_NE(text_of(8, 1, "$%"), text_of(100, 12, "$%"));
  // An empty format is the bare percentage with "%"; "$" stands for it anywhere in a format.
  EXPECT_EQ(text_of(8, 1, ""), text_of(100, 13, "$%"));
  EXPECT_EQ(text_of(8, 1, "$ $"), text_of(100, 13, "13 13"));
}

TEST_F(GlowProgressBarTest, OnlyANewPositionIsShownAndReported) {
  GlowProgressBar bar;
  ASSERT_GT(make(bar, 100, {.bar = {.position = 10}}), 0);
  bar.set_change_event(logger("position"));
  EXPECT_EQ(bar.set_position(10), 10);
  EXPECT_EQ(bar.set_position(40), 40);
  EXPECT_EQ(layer_pixel(bar, 39, 8), OPAQUE_RED);
  EXPECT_EQ(bar.set_position(140), 140);
  // A lower maximum pulls the position down without a report, and shows it.
  EXPECT_EQ(bar.set_maximum(200), 200);
  EXPECT_EQ(bar.set_maximum(50), 50);
  EXPECT_EQ(bar.position(), 50);
  EXPECT_EQ(layer_pixel(bar, 98, 8), OPAQUE_RED);
  std::vector<std::int32_t> typed;
  bar.when_position_changed([&typed](std::int32_t position) { typed.push_back(position); });
  bar.set_position(-5);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"position w 1 40", "position w 1 140"}));
  EXPECT_EQ(typed, (std::vector<std::int32_t>{-5}));
  bar.set_change_event({});
}

TEST_F(GlowProgressBarTest, WithoutAGlowStyleNoTimerRuns) {
  GlowProgressBar bar;
  ASSERT_GT(make(bar, 150), 0);
  bar.set_visible(0);
  bar.set_visible(1);
  wait(GLOW_PERIOD_MS * 2);
  EXPECT_EQ(timers(bar), 0u);
  EXPECT_FALSE(bar.sweeping());
}

// A 150-pixel bar and the 90-pixel glow: a sweep of 49 steps, 20 ms apart, every 2 s.
TEST_F(GlowProgressBarTest, TheGlowSweepsAcrossEveryPeriod) {
  GlowProgressBar bar;
  ASSERT_GT(make(bar, 150, {.bar = {.position = 50, .glow = GlowStyle::Narrow}}), 0);
  EXPECT_EQ(bar.glow_width(), 90);
  EXPECT_EQ(bar.glow_x(), -90);
  wait(GLOW_PERIOD_MS - 10);
  EXPECT_FALSE(bar.sweeping());
  wait(15);
  EXPECT_TRUE(bar.sweeping());
  EXPECT_EQ(bar.glow_x(), -90);
  wait(48 * GLOW_SWEEP_MS);
  EXPECT_TRUE(bar.sweeping());
  EXPECT_EQ(bar.glow_x(), 150);
  wait(GLOW_SWEEP_MS);
  EXPECT_FALSE(bar.sweeping());
  EXPECT_EQ(bar.glow_x(), 155);
  EXPECT_EQ(timers(bar), 1u);
  wait(GLOW_PERIOD_MS - 49 * GLOW_SWEEP_MS);
  EXPECT_TRUE(bar.sweeping());
  EXPECT_EQ(bar.glow_x(), -90);
}

// A 600-pixel bar: a sweep of 139 steps outlasts the period, whose next tick changes nothing.
TEST_F(GlowProgressBarTest, APeriodTickDuringASweepIsIgnored) {
  GlowProgressBar bar;
  ASSERT_GT(make(bar, 600, {.bar = {.glow = GlowStyle::Narrow}}), 0);
  wait(GLOW_PERIOD_MS + 5);
  wait(100 * GLOW_SWEEP_MS);
  EXPECT_TRUE(bar.sweeping());
  EXPECT_EQ(bar.glow_x(), -90 + 100 * GLOW_STEP_PX);
  wait(39 * GLOW_SWEEP_MS);
  EXPECT_FALSE(bar.sweeping());
  // The next sweep starts at the next period tick after this one ended.
  wait(2 * GLOW_PERIOD_MS - 139 * GLOW_SWEEP_MS - 10);
  EXPECT_FALSE(bar.sweeping());
  wait(20);
  EXPECT_TRUE(bar.sweeping());
}

TEST_F(GlowProgressBarTest, HidingStopsTheGlowAndShowingStartsAFreshPeriod) {
  GlowProgressBar bar;
  ASSERT_GT(make(bar, 150, {.bar = {.glow = GlowStyle::Wide}}), 0);
  EXPECT_EQ(bar.glow_width(), 161);
  wait(GLOW_PERIOD_MS + 10 * GLOW_SWEEP_MS + 5);
  EXPECT_TRUE(bar.sweeping());
  bar.set_visible(0);
  EXPECT_FALSE(bar.sweeping());
  EXPECT_EQ(bar.glow_x(), -161);
  EXPECT_EQ(timers(bar), 0u);
  wait(3 * GLOW_PERIOD_MS);
  bar.set_visible(1);
  EXPECT_EQ(timers(bar), 1u);
  wait(GLOW_PERIOD_MS - 10);
  EXPECT_FALSE(bar.sweeping());
  wait(15);
  EXPECT_TRUE(bar.sweeping());
  EXPECT_EQ(bar.glow_x(), -161);
  // Destroyed, it stops everything.
  bar.fire_destroy();
  EXPECT_FALSE(bar.sweeping());
  EXPECT_FALSE(bar.glow_period_running());
  EXPECT_EQ(bar.glow_style(), GlowStyle::None);
}

TEST_F(GlowProgressBarTest, TheGlowShowsOnlyOverTheFilledPart) {
  GlowProgressBar bar;
  ASSERT_GT(make(bar, 150, {.bar = {.position = 50, .glow = GlowStyle::Narrow}}), 0);
  // Filled to 75; the glow's highlight band runs across the middle rows.
  const std::uint32_t plain_filled = layer_pixel(bar, 60, 8);
  const std::uint32_t plain_empty = layer_pixel(bar, 100, 8);
  ASSERT_EQ(plain_filled, OPAQUE_RED);
  // The 23rd step paints the glow from x 20 to 110.
  wait(GLOW_PERIOD_MS + 23 * GLOW_SWEEP_MS + 5);
  ASSERT_EQ(bar.glow_x(), 25);
  EXPECT_NE(layer_pixel(bar, 60, 8), plain_filled);
  EXPECT_EQ(layer_pixel(bar, 100, 8), plain_empty);
  EXPECT_EQ(layer_pixel(bar, 10, 8), plain_filled);
}

}  // namespace
}  // namespace toolkit::testing
