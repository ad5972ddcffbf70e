// The frames the bar control shows draw and push only what moved since the last one: what reaches
// the screen must be, pixel for pixel, what a whole repaint of every frame shows. Two windows side
// by side get the same levels; the control of the second has a custom-draw routine (which draws
// nothing), so that it is drawn and pushed whole every frame; their pushed images must not differ,
// through bars that rise and fall, caps that hold and drop, see-through caps, plain mode, a
// resize, a style change, a hidden control and a paint that was never shown, on windows of
// see-through backgrounds.
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/spectrum/spectrum_bars.h"
#include "support/invoke.h"
#include "tests/app/spectrum/spectrum_fixture.h"

namespace app::testing {
namespace {

constexpr gdip::ARGB SEE_THROUGH_GREEN = 0x8000FF00;
constexpr int W = 400;
constexpr int H = 120;

struct Case {
  const char* name;
  std::int32_t bar_width;
  std::int32_t bar_gap;
  gdip::ARGB peak;
  bool hanging;
  bool plain;
  std::int32_t opacity;  // the windows' background opacity
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case CASES[] = {
    {"UprightOpaqueCaps", 4, 2, GREEN, false, false, 255},
    {"HangingOpaqueCaps", 4, 2, GREEN, true, false, 255},
    {"SeeThroughCapsOverASeeThroughWindow", 3, 1, SEE_THROUGH_GREEN, false, false, 120},
    {"HangingSeeThroughCaps", 1, 1, SEE_THROUGH_GREEN, true, false, 200},
    {"PlainMode", 5, 3, GREEN, false, true, 255},
};

class SpectrumFramesTest : public SpectrumTest, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    const Case& c = GetParam();
    m_shown = make(m_window, 100, c.opacity);
    m_whole = make(m_other, 600, c.opacity);
    for (auto [bars, hwnd] : {std::pair{&m_parts_bars, m_shown}, std::pair{&m_whole_bars, m_whole}}) {
      ASSERT_GT(bars->create(hwnd, {.place = {.left = 10, .top = 20, .width = W - 20, .height = H - 40},
                                    .top_colour = RED,
                                    .bottom_colour = BLUE,
                                    .bar_width = c.bar_width,
                                    .bar_gap = c.bar_gap,
                                    .peak_colour = c.peak,
                                    .hanging = c.hanging,
                                    .plain_mode = c.plain}),
                0);
    }
    m_whole_bars.set_custom_draw(support::make_routine([](win::HWND, std::int32_t) { return 0; }));
  }

  win::HWND make(toolkit::SkinWindow& window, int x, std::int32_t opacity) {
    toolkit::SkinWindow::CreateOptions o;
    o.x = x;
    o.y = 100;
    o.width = W;
    o.height = H;
    o.background_colour = 0x302010;
    o.opacity = opacity;
    o.layered = 1;
    o.resizable = 0;
    o.caption = "";
    const win::HWND hwnd = window.create(o);
    display::headless::pump_messages();
    return hwnd;
  }

  // The same levels to both controls.
  void feed(const std::vector<float>& levels) {
    m_parts_bars.set_levels(levels);
    m_whole_bars.set_levels(levels);
  }
  // Levels that jump about, with stretches of silence so that bars fall and caps drop.
  std::vector<float> next_levels(int frame) {
    std::vector<float> levels(SPECTRUM_BINS, 0.0f);
    if (frame % 30 >= 20) return levels;
    std::uniform_real_distribution<float> level(0.0f, 1.3f);
    for (float& l : levels) l = level(m_random);
    return levels;
  }
  // Whether both windows show the same pixels; the first difference is told.
  ::testing::AssertionResult same_pictures() const {
    const win::detail::OwnedImage shown = display::headless::window_image(m_shown);
    const win::detail::OwnedImage whole = display::headless::window_image(m_whole);
    if (shown.width != whole.width || shown.height != whole.height) return ::testing::AssertionFailure() << "sizes";
    for (int y = 0; y < shown.height; ++y) {
      for (int x = 0; x < shown.width; ++x) {
        if (shown.at(x, y) != whole.at(x, y)) {
          return ::testing::AssertionFailure() << "at (" << x << ", " << y << ") " << std::hex << shown.at(x, y)
                                               << " shown in parts, " << whole.at(x, y) << " drawn whole";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
  // Frames of jumping levels, each compared.
  void play(int frames, int& frame) {
    for (int i = 0; i < frames; ++i, ++frame) {
      feed(next_levels(frame));
      ASSERT_TRUE(same_pictures()) << "frame " << frame;
    }
  }

  SpectrumBars m_parts_bars;
  SpectrumBars m_whole_bars;
  win::HWND m_shown = 0;
  win::HWND m_whole = 0;
  std::mt19937 m_random{12345};
};

TEST_P(SpectrumFramesTest, RisingFallingAndDroppingShowAsAWholeRepaintDoes) {
  int frame = 0;
  play(90, frame);
}

// A new size, a new look and a new bar pitch show whole, and the frames after them in parts.
TEST_P(SpectrumFramesTest, AResizeAndAStyleChangeLeaveNoOldPixels) {
  int frame = 0;
  play(25, frame);
  for (SpectrumBars* bars : {&m_parts_bars, &m_whole_bars}) {
    bars->set_width(W - 60, true);
    bars->set_height(H - 60, true);
  }
  play(25, frame);
  for (SpectrumBars* bars : {&m_parts_bars, &m_whole_bars}) {
    bars->set_style({.top_colour = BLUE, .bottom_colour = GREEN, .bar_width = 6, .bar_gap = 3});
  }
  play(25, frame);
  for (SpectrumBars* bars : {&m_parts_bars, &m_whole_bars}) bars->set_style({.hanging = !GetParam().hanging});
  play(25, frame);
}

// Frames drawn while hidden or without being shown leave the layer ahead of the screen: the next
// frame shows whole.
TEST_P(SpectrumFramesTest, FramesNotShownAreCaughtUpWith) {
  int frame = 0;
  play(10, frame);
  for (SpectrumBars* bars : {&m_parts_bars, &m_whole_bars}) bars->set_visible(0, true);
  for (int i = 0; i < 5; ++i, ++frame) feed(next_levels(frame));
  for (SpectrumBars* bars : {&m_parts_bars, &m_whole_bars}) bars->set_visible(1, true);
  ASSERT_TRUE(same_pictures());
  play(10, frame);
  for (SpectrumBars* bars : {&m_parts_bars, &m_whole_bars}) bars->paint(toolkit::PAINT_QUIET);
  play(10, frame);
}

INSTANTIATE_TEST_SUITE_P(Looks, SpectrumFramesTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace app::testing
