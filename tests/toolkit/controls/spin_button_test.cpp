// Spin buttons on a real window, driven by injected mouse input on the virtual clock: the two part
// rectangles by orientation, gap and split, the steps a press and its 200 ms repeat give the step
// routine, and the parts' looks at chosen pixels.
#include "toolkit/controls/spin_button.h"

#include <optional>

#include "platform/gdiplus/gdip_handles.h"
#include "tests/toolkit/controls/control_fixture.h"
#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/core/window_record.h"

namespace toolkit::testing {
namespace {

// The button of the input tests: stacked, 16 x 25 at (40, 30), as a number field holds it. Its
// parts are {0, 0, 16, 10} and {0, 12, 16, 25}: rows 40 and 52 of the window are on them, row 41
// between them.
constexpr int LEFT = 40;
constexpr int TOP = 30;
constexpr int FIRST_Y = TOP + 5;
constexpr int GAP_Y = TOP + 11;
constexpr int SECOND_Y = TOP + 18;
constexpr int MIDDLE_X = LEFT + 8;
constexpr win::POINT AWAY{300, 190};

bool same_rect(const win::RECT& a, const win::RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string text(const win::RECT& r) {
  return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + "}";
}

int red(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }

class SpinButtonTest : public ControlsTest {
 protected:
  void SetUp() override { open_window(320, 200, 0x00FFFFFF); }
  void TearDown() override {
    m_spin.set_step_event({});
    ControlsTest::TearDown();
  }

  std::int32_t make_stacked() {
    const std::int32_t index = m_spin.create(m_hwnd, {.place = {.left = LEFT, .top = TOP, .width = 16, .height = 25},
                                                      .look = {.orientation = SpinOrientation::Stacked}});
    m_spin.set_step_event(logger("step"));
    return index;
  }
  std::size_t timers() { return window_record_of(m_hwnd)->control(m_spin.get_index())->timers.size(); }
  // The pointer away from the button, past the double-click time.
  void leave() {
    mouse_to(AWAY.x, AWAY.y);
    wait(600);
  }

  SpinButton m_spin;
};

TEST_F(SpinButtonTest, PartsFollowOrientationGapAndSplitFromTheNextSizeChange) {
  struct Case {
    const char* name;
    SpinOrientation orientation;
    int width, height, gap, split;
    win::RECT first, second;
  };
  const Case cases[] = {
      {"stacked, the default gap", SpinOrientation::Stacked, 16, 25, 2, 0, {0, 0, 16, 10}, {0, 12, 16, 25}},
      {"stacked with a split", SpinOrientation::Stacked, 16, 30, 2, 8, {0, 0, 16, 8}, {0, 22, 16, 30}},
      {"stacked, an odd gap", SpinOrientation::Stacked, 16, 25, 3, 0, {0, 0, 16, 10}, {0, 12, 16, 25}},
      {"stacked, an even height", SpinOrientation::Stacked, 16, 24, 2, 0, {0, 0, 16, 10}, {0, 12, 16, 24}},
      {"side by side, the default size", SpinOrientation::SideBySide, 60, 25, 2, 0, {0, 0, 28, 25}, {30, 0, 60, 25}},
      {"side by side, no gap", SpinOrientation::SideBySide, 61, 20, 0, 0, {0, 0, 29, 20}, {29, 0, 61, 20}},
      {"side by side ignores a split", SpinOrientation::SideBySide, 40, 20, 4, 5, {0, 0, 17, 20}, {21, 0, 40, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpinButton spin;
    ASSERT_GT(spin.create(m_hwnd, {.place = {.left = 10, .top = 10, .width = 20, .height = 20},
                                   .look = {.orientation = c.orientation}}),
              0);
    const win::RECT first_before = spin.part_rect(SpinPart::First);
    spin.set_gap(c.gap);
    spin.set_split(c.split);
    EXPECT_TRUE(same_rect(spin.part_rect(SpinPart::First), first_before));
    spin.set_bounds({.width = c.width, .height = c.height});
    EXPECT_EQ(text(spin.part_rect(SpinPart::First)), text(c.first));
    EXPECT_EQ(text(spin.part_rect(SpinPart::Second)), text(c.second));
    spin.destroy();
  }
}

TEST_F(SpinButtonTest, HitTestTakesWindowPixelsAndCountsTheEdges) {
  ASSERT_GT(make_stacked(), 0);
  struct Case {
    win::POINT at;
    SpinPart part;
  };
  const Case cases[] = {
      {{LEFT, TOP}, SpinPart::First},          {{LEFT + 16, TOP + 10}, SpinPart::First},
      {{LEFT + 8, TOP + 11}, SpinPart::None},  {{LEFT + 8, TOP + 12}, SpinPart::Second},
      {{LEFT + 15, TOP + 25}, SpinPart::Second}, {{LEFT - 1, TOP + 5}, SpinPart::None},
      {{LEFT + 8, TOP + 26}, SpinPart::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m_spin.hit_test(c.at), c.part) << c.at.x << "," << c.at.y;
  }
}

TEST_F(SpinButtonTest, AClickStepsByThePartUnderThePointer) {
  ASSERT_GT(make_stacked(), 0);
  struct Case {
    const char* name;
    int y;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"the first part steps down", FIRST_Y, {"step w 1 -1"}},
      {"the second part steps up", SECOND_Y, {"step w 1 1"}},
      {"between the parts: no step", GAP_Y, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    click(MIDDLE_X, c.y);
    EXPECT_EQ(take_log(), c.log);
    EXPECT_FALSE(m_spin.pressed());
    EXPECT_EQ(timers(), 0u);
    leave();
  }
  // Without a routine a click steps nothing; the typed callback gets the step alone.
  m_spin.set_step_event({});
  click(MIDDLE_X, FIRST_Y);
  leave();
  std::vector<std::int32_t> steps;
  m_spin.when_stepped([&steps](std::int32_t step) { steps.push_back(step); });
  click(MIDDLE_X, SECOND_Y);
  EXPECT_TRUE(take_log().empty());
  EXPECT_EQ(steps, (std::vector<std::int32_t>{1}));
  m_spin.set_step_event({});
}

TEST_F(SpinButtonTest, AQuickSecondClickStepsAgain) {
  ASSERT_GT(make_stacked(), 0);
  click(MIDDLE_X, SECOND_Y);
  wait(50);
  click(MIDDLE_X, SECOND_Y);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"step w 1 1", "step w 1 1"}));
  // The window does not pass on the release of a double click: the second click holds no press,
  // repeat or mouse, however long the pointer rests on the part.
  EXPECT_FALSE(m_spin.pressed());
  EXPECT_FALSE(m_spin.repeating());
  EXPECT_EQ(timers(), 0u);
  EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, 0);
  wait(3 * SPIN_REPEAT_MS);
  EXPECT_TRUE(take_log().empty());
}

// Clicks a user makes at an even pace, each its own press and release: a quick pair is a double
// click, and the click after it is a new first click. Each steps once.
TEST_F(SpinButtonTest, ThreeClicksAtAnEvenPaceStepThreeTimes) {
  ASSERT_GT(make_stacked(), 0);
  for (int i = 0; i < 3; ++i) {
    click(MIDDLE_X, SECOND_Y);
    wait(300);
  }
  EXPECT_EQ(take_log(), (std::vector<std::string>{"step w 1 1", "step w 1 1", "step w 1 1"}));
  EXPECT_FALSE(m_spin.pressed());
  EXPECT_EQ(timers(), 0u);
}

TEST_F(SpinButtonTest, HeldItStepsAgainEvery200MsUntilReleased) {
  ASSERT_GT(make_stacked(), 0);
  press(MIDDLE_X, FIRST_Y);
  EXPECT_EQ(take_log().size(), 1u);
  wait(SPIN_REPEAT_MS - 10);
  EXPECT_TRUE(take_log().empty());
  wait(20);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"step w 1 -1"}));
  wait(3 * SPIN_REPEAT_MS);
  EXPECT_EQ(take_log().size(), 3u);
  // The steps follow the part under the pointer, and pause between the parts.
  mouse_to(MIDDLE_X, SECOND_Y);
  wait(SPIN_REPEAT_MS);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"step w 1 1"}));
  mouse_to(MIDDLE_X, GAP_Y);
  wait(2 * SPIN_REPEAT_MS);
  EXPECT_TRUE(take_log().empty());
  release(MIDDLE_X, GAP_Y);
  EXPECT_FALSE(m_spin.repeating());
  mouse_to(MIDDLE_X, FIRST_Y);
  wait(3 * SPIN_REPEAT_MS);
  EXPECT_TRUE(take_log().empty());
  EXPECT_EQ(timers(), 0u);
}

TEST_F(SpinButtonTest, LeavingTheButtonEndsTheRepeat) {
  ASSERT_GT(make_stacked(), 0);
  press(MIDDLE_X, SECOND_Y);
  wait(SPIN_REPEAT_MS + 10);
  EXPECT_EQ(take_log().size(), 2u);
  mouse_to(AWAY.x, AWAY.y);
  EXPECT_FALSE(m_spin.pressed());
  EXPECT_EQ(m_spin.hot_part(), SpinPart::None);
  wait(3 * SPIN_REPEAT_MS);
  release(AWAY.x, AWAY.y);
  EXPECT_TRUE(take_log().empty());
  EXPECT_EQ(timers(), 0u);
}

TEST_F(SpinButtonTest, APressBetweenThePartsRepeatsOnceThePointerReachesOne) {
  ASSERT_GT(make_stacked(), 0);
  press(MIDDLE_X, GAP_Y);
  EXPECT_TRUE(m_spin.repeating());
  wait(SPIN_REPEAT_MS + 10);
  EXPECT_TRUE(take_log().empty());
  mouse_to(MIDDLE_X, FIRST_Y);
  EXPECT_TRUE(take_log().empty());
  wait(SPIN_REPEAT_MS);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"step w 1 -1"}));
  release(MIDDLE_X, FIRST_Y);
}

TEST_F(SpinButtonTest, APressOnAButtonShownUnderAStillPointerSteps) {
  ASSERT_GT(make_stacked(), 0);
  m_spin.set_visible(0);
  mouse_to(MIDDLE_X, SECOND_Y);
  m_spin.set_visible(1);
  inject_left_button_at(m_hwnd, MIDDLE_X, SECOND_Y, true);
  release(MIDDLE_X, SECOND_Y);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"step w 1 1"}));
}

TEST_F(SpinButtonTest, HidingOrDestroyingItEndsTheRepeat) {
  enum class End { Hide, Destroy };
  for (const End end : {End::Hide, End::Destroy}) {
    SCOPED_TRACE(end == End::Hide ? "hidden" : "destroyed");
    SpinButton spin;
    ASSERT_GT(spin.create(m_hwnd, {.place = {.left = LEFT, .top = TOP, .width = 16, .height = 25},
                                   .look = {.orientation = SpinOrientation::Stacked}}),
              0);
    spin.set_step_event(logger("step"));
    press(MIDDLE_X, FIRST_Y);
    EXPECT_EQ(take_log().size(), 1u);
    if (end == End::Hide) {
      spin.set_visible(0);
    } else {
      spin.fire_destroy();
      // What a destroyed button keeps of its values.
      EXPECT_EQ(spin.colour(), 0);
      EXPECT_EQ(spin.orientation(), SpinOrientation::SideBySide);
    }
    EXPECT_FALSE(spin.repeating());
    EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, 0);
    wait(3 * SPIN_REPEAT_MS);
    EXPECT_TRUE(take_log().empty());
    release(MIDDLE_X, FIRST_Y);
    spin.set_step_event({});
    spin.destroy();
    leave();
  }
}

// A button destroyed while held (directly, not through its own message path) lets go of the window's
// mouse and its repeat: no step comes later, and the next control on its record is not held.
TEST_F(SpinButtonTest, DestroyingAHeldButtonEndsItsPress) {
  ASSERT_GT(make_stacked(), 0);
  press(MIDDLE_X, FIRST_Y);
  EXPECT_EQ(take_log().size(), 1u);
  ASSERT_EQ(window_record_of(m_hwnd)->cursor_claimed, m_spin.get_index());
  m_spin.destroy();
  EXPECT_FALSE(m_spin.pressed());
  EXPECT_FALSE(m_spin.repeating());
  EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, 0);
  wait(3 * SPIN_REPEAT_MS);
  EXPECT_TRUE(take_log().empty());
  release(MIDDLE_X, FIRST_Y);
  EXPECT_TRUE(take_log().empty());
}

// The same for a held button that is the child of another control: a child is not hidden as it
// goes, so its own ending of the press is all that lets go of the repeat and the window's mouse.
TEST_F(SpinButtonTest, DestroyingAHeldChildButtonEndsItsPress) {
  PlainControl panel(0xFFFFFFFF);
  ASSERT_GT(panel.create_control(m_hwnd, {.place = {.left = LEFT - 10, .top = TOP - 10, .width = 40, .height = 50}}), 0);
  SpinButton spin;
  ASSERT_GT(spin.create(m_hwnd, {.place = {.parent = panel.get_index(), .left = 10, .top = 10, .width = 16, .height = 25},
                                 .look = {.orientation = SpinOrientation::Stacked}}),
            0);
  spin.set_step_event(logger("step"));
  press(MIDDLE_X, FIRST_Y);
  EXPECT_EQ(take_log().size(), 1u);
  ASSERT_TRUE(spin.pressed());
  ASSERT_EQ(window_record_of(m_hwnd)->cursor_claimed, spin.get_index());
  spin.destroy();
  EXPECT_FALSE(spin.pressed());
  EXPECT_FALSE(spin.repeating());
  EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, 0);
  wait(3 * SPIN_REPEAT_MS);
  EXPECT_TRUE(take_log().empty());
  release(MIDDLE_X, FIRST_Y);
  EXPECT_TRUE(take_log().empty());
  spin.set_step_event({});
  panel.destroy();
}

// The plain look draws the small dark arrow, centred in each part and pointing away from the other.
TEST_F(SpinButtonTest, ThePlainLookPointsEachPartsArrowOutward) {
  struct Case {
    const char* name;
    SpinOrientation orientation;
    int width, height;
    win::RECT first_arrow, second_arrow;  // the boxes the arrows are drawn in
  };
  const Case cases[] = {
      {"stacked: up, then down", SpinOrientation::Stacked, 16, 25, {4, 2, 11, 7}, {4, 16, 11, 21}},
      {"side by side: left, then right", SpinOrientation::SideBySide, 60, 25, {12, 9, 17, 16}, {43, 9, 48, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpinButton spin;
    ASSERT_GT(spin.create(m_hwnd, {.place = {.left = 10, .top = 10, .width = c.width, .height = c.height},
                                   .look = {.orientation = c.orientation}}),
              0);
    for (const auto& [part, box] :
         {std::pair{SpinPart::First, c.first_arrow}, std::pair{SpinPart::Second, c.second_arrow}}) {
      SCOPED_TRACE(part == SpinPart::First ? "first part" : "second part");
      // The arrow's ink: the dark pixels of the box it is drawn in, which hold all of it.
      const auto dark_at = [&](int x, int y) {
        return x >= box.left && x < box.right && y >= box.top && y < box.bottom && is_dark(layer_pixel(spin, x, y));
      };
      const win::RECT own = dark_box([&](int x, int y) { return dark_at(x, y) ? layer_pixel(spin, x, y) : 0u; },
                                     spin.width(), spin.height());
      ASSERT_LT(own.left, own.right);
      const win::RECT r = spin.part_rect(part);
      int stray = 0;
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) stray += is_dark(layer_pixel(spin, x, y)) && !dark_at(x, y) ? 1 : 0;
      }
      EXPECT_EQ(stray, 0);
      // Pointing outward: the ink is wider on the side towards the other part than at the tip.
      const bool stacked = c.orientation == SpinOrientation::Stacked;
      const bool first = part == SpinPart::First;
      const auto dark_count = [&](int line) {
        int n = 0;
        for (int i = 0; i < std::max(spin.width(), spin.height()); ++i) {
          n += (stacked ? dark_at(i, line) : dark_at(line, i)) ? 1 : 0;
        }
        return n;
      };
      const int near_line = stacked ? (first ? own.bottom - 1 : own.top) : (first ? own.right - 1 : own.left);
      const int tip_line = stacked ? (first ? own.top : own.bottom - 1) : (first ? own.left : own.right - 1);
      EXPECT_GT(dark_count(near_line), dark_count(tip_line));
    }
    spin.destroy();
  }
}

TEST_F(SpinButtonTest, TheHotPartShowsItsStateInItsShade) {
  ASSERT_GT(make_stacked(), 0);
  // Red is what the blue-orange colour takes from the white wash: the stronger the colour at the
  // top of a part, the less red.
  const auto top_red = [this](SpinPart part) { return red(layer_pixel(m_spin, 8, m_spin.part_rect(part).top + 2)); };
  const int normal = top_red(SpinPart::First);
  const int second_normal = top_red(SpinPart::Second);
  mouse_to(MIDDLE_X, FIRST_Y);
  const int hovered = top_red(SpinPart::First);
  EXPECT_EQ(top_red(SpinPart::Second), second_normal);
  inject_left_button_at(m_hwnd, MIDDLE_X, FIRST_Y, true);
  const int pressed = top_red(SpinPart::First);
  release(MIDDLE_X, FIRST_Y);
  EXPECT_EQ(top_red(SpinPart::First), hovered);
  EXPECT_LT(pressed, normal);
  EXPECT_LT(normal, hovered);
  leave();
  EXPECT_EQ(top_red(SpinPart::First), normal);
}

TEST_F(SpinButtonTest, TheStyleFlagLookReddensTheArrowUnderThePointer) {
  ASSERT_GT(make_stacked(), 0);
  EXPECT_TRUE(m_spin.set_style_flag(true));
  // An opaque pixel of the larger arrow in the second part, which points down from (2, 13).
  const auto arrow_pixel = [this] { return layer_pixel(m_spin, 7, 16); };
  EXPECT_EQ(arrow_pixel(), 0xFF777777u);
  mouse_to(MIDDLE_X, SECOND_Y);
  EXPECT_EQ(arrow_pixel(), 0xFFFF7777u);
  mouse_to(MIDDLE_X, FIRST_Y);
  EXPECT_EQ(arrow_pixel(), 0xFF777777u);
  // The plain look washes the part white under its gradient; the flag look leaves it clear.
  leave();
  const std::uint32_t flag_shade = layer_pixel(m_spin, 1, 20);
  m_spin.set_style_flag(false);
  EXPECT_GT(layer_pixel(m_spin, 1, 20) >> 24, flag_shade >> 24);
}

// An image drawn centred in its box at its own size; highlighted, each tint adds the image's alpha
// to its own channels.
TEST(ColourMatrixImage, CentresTheImageAndTintsItWhenHighlighted) {
  struct Case {
    const char* what;
    bool highlight;
    std::optional<HighlightTint> tint;
    std::uint32_t colour;  // of the image's pixels, drawn over transparent black
  };
  const Case cases[] = {
      {"plain", false, HighlightTint::Red, 0xFF000000},
      {"red", true, HighlightTint::Red, 0xFFFF0000},
      {"green", true, HighlightTint::Green, 0xFF00FF00},
      {"blue", true, HighlightTint::Blue, 0xFF0000FF},
      {"every channel", true, HighlightTint::Mixed, 0xFFFF4C7F},
      {"no tint given", true, std::nullopt, 0xFFCC0000},
  };
  const auto bitmap = [](int w, int h, std::uint32_t argb) {
    gdip::GpBitmap* b = nullptr;
    gdip::GdipCreateBitmapFromScan0(w, h, 0, gdip::PixelFormat32bppARGB, nullptr, &b);
    gdip::GpGraphics* g = nullptr;
    gdip::GdipGetImageGraphicsContext(b, &g);
    gdip::GdipGraphicsClear(g, argb);
    gdip::GdipDeleteGraphics(g);
    return gdip::GdipPtr<gdip::GpBitmap>(b);
  };
  const auto image = bitmap(4, 4, 0xFF000000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto target = bitmap(12, 12, 0);
    Canvas canvas;
    ASSERT_TRUE(canvas.create_from_image(target.get()));
    // A 4 x 4 image in the box (2, 2, 10, 10) lands at 5..8 on both axes.
    colour_matrix_image(canvas, image.get(), 2, 2, 10, 10, c.highlight, c.tint);
    canvas.release();
    const auto pixel = [&](int x, int y) {
      gdip::ARGB p = 0;
      gdip::GdipBitmapGetPixel(target.get(), x, y, &p);
      return static_cast<std::uint32_t>(p);
    };
    for (const int at : {5, 8}) {
      const std::uint32_t p = pixel(at, at);
      EXPECT_EQ(p >> 24, 0xFFU);
      const auto channel = [](std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); };
      for (const int shift : {16, 8, 0}) EXPECT_NEAR(channel(p, shift), channel(c.colour, shift), 1);
    }
    EXPECT_EQ(pixel(4, 4) >> 24, 0U);
    EXPECT_EQ(pixel(9, 9) >> 24, 0U);
  }
}

}  // namespace
}  // namespace toolkit::testing
