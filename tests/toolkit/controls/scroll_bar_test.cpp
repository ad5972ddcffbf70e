// The scroll bars on a real window, driven by injected mouse input on the virtual clock: where the
// thumb sits for a position and where a drag puts the position, in both orientations; the parts
// under a point; arrow and track presses with their repeat delay and interval; the wheel; the
// event guard; what a press leaves running when the pointer leaves the window, the bar is
// destroyed or copied; and the owner's notice that its bar appeared.
#include "toolkit/controls/scroll_bar.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/display/headless/headless.h"
#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/core/window_record.h"

namespace toolkit::testing {
namespace {

// Each bar's top-left corner in the window.
constexpr int LEFT = 40;
constexpr int TOP = 30;

class ScrollBarTest : public ControlsTest {
 protected:
  void SetUp() override { open_window(320, 200); }

  // A bar of either orientation at (LEFT, TOP), logging its position-changed routine.
  std::unique_ptr<ScrollBar> make(ScrollAxis axis, ScrollBar::CreateOptions o = {}) {
    o.place.left = LEFT;
    o.place.top = TOP;
    std::unique_ptr<ScrollBar> bar;
    std::int32_t index = 0;
    if (axis == ScrollAxis::Vertical) {
      auto v = std::make_unique<VScrollBar>();
      index = v->create(m_hwnd, o);
      bar = std::move(v);
    } else {
      auto h = std::make_unique<HScrollBar>();
      index = h->create(m_hwnd, o);
      bar = std::move(h);
    }
    EXPECT_GT(index, 0);
    bar->set_change_event(logger("moved"));
    return bar;
  }
  // A window point at a distance along the bar's axis from its start, across its middle.
  static win::POINT along(ScrollAxis axis, int distance) {
    return axis == ScrollAxis::Vertical ? win::POINT{LEFT + 7, TOP + distance} : win::POINT{LEFT + distance, TOP + 7};
  }
  static float thumb_start(const ScrollBar& bar) {
    return bar.axis() == ScrollAxis::Vertical ? bar.thumb_rect().y : bar.thumb_rect().x;
  }
  std::size_t timers_of(const ScrollBar& bar) { return window_record_of(m_hwnd)->control(bar.get_index())->timers.size(); }
  void set_position(ScrollBar& bar, std::int32_t value) {
    if (auto* v = dynamic_cast<VScrollBar*>(&bar)) {
      v->position(value);
    } else {
      dynamic_cast<HScrollBar&>(bar).position(value);
    }
  }
  static std::string moved(std::int32_t position) { return "moved w 1 " + std::to_string(position); }
};

constexpr ScrollAxis BOTH[] = {ScrollAxis::Vertical, ScrollAxis::Horizontal};

const char* name(ScrollAxis axis) { return axis == ScrollAxis::Vertical ? "vertical" : "horizontal"; }

TEST_F(ScrollBarTest, TheThumbSitsWhereThePositionPutsItAlongTheFreeLength) {
  struct Case {
    const char* name;
    ScrollAxis axis;
    ScrollBar::CreateOptions options;
    std::int32_t position;
    float thumb;
  };
  // The default bar: 100 long, arrows of 15, a thumb of 30: 40 pixels of travel from pixel 16.
  // The vertical bar places its thumb one pixel nearer the first arrow, never before a + 1.
  const Case cases[] = {
      {"vertical at the minimum", ScrollAxis::Vertical, {}, 1, 16},
      {"vertical in the middle: 15 + floor(49 x 40 / 99) - 1", ScrollAxis::Vertical, {}, 50, 33},
      {"vertical at the maximum", ScrollAxis::Vertical, {}, 100, 54},
      {"horizontal at the minimum", ScrollAxis::Horizontal, {}, 1, 16},
      {"horizontal in the middle", ScrollAxis::Horizontal, {}, 50, 34},
      {"horizontal at the maximum", ScrollAxis::Horizontal, {}, 100, 55},
      {"no arrows: the whole bar less the thumb", ScrollAxis::Vertical, {.look = {.arrow_size = 0}}, 100, 69},
      {"no arrows, at the minimum", ScrollAxis::Vertical, {.look = {.arrow_size = 0}}, 1, 1},
      {"a minimum of 11 shifts the thumb by ten steps", ScrollAxis::Vertical,
       {.settings = {.minimum = 11, .maximum = 110}}, 11, 18},
      {"a range of one position keeps the thumb at the start", ScrollAxis::Horizontal,
       {.settings = {.minimum = 5, .maximum = 5}}, 5, 16},
      {"a bar shorter than its arrows and thumb keeps it there", ScrollAxis::Vertical,
       {.place = {.height = 50}}, 20, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bar = make(c.axis, c.options);
    set_position(*bar, c.position);
    EXPECT_FLOAT_EQ(thumb_start(*bar), c.thumb);
    EXPECT_EQ(bar->thumb_length(), 30);
    EXPECT_TRUE(take_log().empty());
    bar->destroy();
  }
}

TEST_F(ScrollBarTest, PartRectsAndPartAtFollowTheLayout) {
  VScrollBar v;
  ASSERT_GT(v.create(m_hwnd, {.place = {.left = LEFT, .top = TOP}}), 0);
  const ScrollPartRects r = v.part_rects();
  EXPECT_EQ(r.bar, (win::RECT{0, 0, 14, 100}));
  EXPECT_EQ(r.first_arrow, (win::RECT{0, 0, 14, 15}));
  EXPECT_EQ(r.second_arrow, (win::RECT{0, 84, 14, 99}));
  EXPECT_EQ(r.thumb, (win::RECT{1, 16, 13, 46}));
  EXPECT_EQ(v.copy_part_rects().thumb, r.thumb);
  HScrollBar h;
  ASSERT_GT(h.create(m_hwnd, {.place = {.left = LEFT + 40, .top = TOP}}), 0);
  EXPECT_EQ(h.part_rects().second_arrow, (win::RECT{84, 0, 99, 14}));
  EXPECT_EQ(h.part_rects().thumb, (win::RECT{16, 1, 46, 13}));

  struct Case {
    float x, y;
    ScrollPart part;
  };
  // Edges count on both sides; the thumb is tested first, the bar last.
  const Case cases[] = {
      {7, 0, ScrollPart::FirstArrow},  {7, 15, ScrollPart::FirstArrow}, {7, 16, ScrollPart::Thumb},
      {1, 46, ScrollPart::Thumb},      {0, 30, ScrollPart::Track},      {7, 60, ScrollPart::Track},
      {7, 84, ScrollPart::SecondArrow}, {14, 100, ScrollPart::Track},   {15, 50, ScrollPart::None},
      {7, -1, ScrollPart::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(v.part_at(c.x, c.y), c.part);
    EXPECT_EQ(v.hit_test(LEFT + static_cast<int>(c.x), TOP + static_cast<int>(c.y)), c.part);
    EXPECT_EQ(h.part_at(c.y, c.x), c.part);
  }
}

TEST_F(ScrollBarTest, OnlyTheVerticalPositionClampsAndNeitherCallsTheRoutine) {
  VScrollBar v;
  HScrollBar h;
  ASSERT_GT(v.create(m_hwnd, {.place = {.left = LEFT, .top = TOP}}), 0);
  ASSERT_GT(h.create(m_hwnd, {.place = {.left = LEFT + 40, .top = TOP}}), 0);
  v.set_change_event(logger("moved"));
  h.set_change_event(logger("moved"));
  EXPECT_EQ(v.position(150), 100);
  EXPECT_EQ(v.position(-3), 1);
  EXPECT_EQ(h.position(150), 150);
  EXPECT_TRUE(take_log().empty());
  // set_range stores without placing: the thumb moves at the next position.
  v.position(50);
  v.set_range({.maximum = 200});
  EXPECT_FLOAT_EQ(v.thumb_rect().y, 33);
  v.position(50);
  EXPECT_FLOAT_EQ(v.thumb_rect().y, 23);
  // The ends of the range answer 0, the positions between them 1.
  EXPECT_EQ(v.scroll(ScrollMode::StepForward), 1);
  v.position(199);
  EXPECT_EQ(v.scroll(ScrollMode::StepForward), 0);
  EXPECT_EQ(v.scroll(ScrollMode::Page, 0), 1);
  EXPECT_EQ(v.position(), 190);
  EXPECT_EQ(take_log(), (std::vector<std::string>{moved(51), moved(200), moved(190)}));
}

TEST_F(ScrollBarTest, AHeldArrowStepsAtOnceAfter150MsAndThenEvery10Ms) {
  for (const ScrollAxis axis : BOTH) {
    SCOPED_TRACE(name(axis));
    auto bar = make(axis);
    set_position(*bar, 50);
    const win::POINT second = along(axis, 90);
    press(second.x, second.y);
    EXPECT_EQ(take_log(), (std::vector<std::string>{moved(51)}));
    EXPECT_TRUE(bar->repeating());
    wait(SCROLL_REPEAT_DELAY_MS - 5);
    EXPECT_TRUE(take_log().empty());
    wait(10);
    EXPECT_EQ(take_log(), (std::vector<std::string>{moved(52)}));
    wait(3 * SCROLL_REPEAT_INTERVAL_MS);
    EXPECT_EQ(take_log(), (std::vector<std::string>{moved(53), moved(54), moved(55)}));
    release(second.x, second.y);
    wait(5 * SCROLL_REPEAT_INTERVAL_MS);
    EXPECT_TRUE(take_log().empty());
    EXPECT_FALSE(bar->repeating());
    EXPECT_EQ(timers_of(*bar), 0u);
    EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, 0);
    bar->destroy();
    wait(600);
  }
}

TEST_F(ScrollBarTest, AnArrowAtItsEndOfTheRangeStillTellsTheOwnerOnEveryRepeat) {
  auto bar = make(ScrollAxis::Vertical);
  const win::POINT first = along(ScrollAxis::Vertical, 5);
  press(first.x, first.y);
  wait(SCROLL_REPEAT_DELAY_MS + SCROLL_REPEAT_INTERVAL_MS + 2);
  release(first.x, first.y);
  EXPECT_EQ(take_log(), (std::vector<std::string>{moved(1), moved(1), moved(1)}));
}

TEST_F(ScrollBarTest, AHeldTrackPagesTowardThePressUntilTheEndOfTheRange) {
  struct Case {
    const char* name;
    ScrollAxis axis;
    std::int32_t start;
    int distance;
    std::vector<std::string> log;
  };
  // The direction is fixed at the press: paging goes on once the thumb has passed the pointer.
  const Case cases[] = {
      {"vertical, after the thumb", ScrollAxis::Vertical, 1, 70, {moved(11), moved(21), moved(31), moved(41)}},
      {"horizontal, before the thumb", ScrollAxis::Horizontal, 60, 18, {moved(50), moved(40), moved(30), moved(20)}},
      {"to the maximum and no further", ScrollAxis::Vertical, 80, 80, {moved(90), moved(100), moved(100), moved(100)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bar = make(c.axis);
    set_position(*bar, c.start);
    const win::POINT at = along(c.axis, c.distance);
    press(at.x, at.y);
    wait(SCROLL_REPEAT_DELAY_MS + 2 * SCROLL_REPEAT_INTERVAL_MS + 2);
    release(at.x, at.y);
    EXPECT_EQ(take_log(), c.log);
    bar->destroy();
    wait(600);
  }
}

// A step asked for by a point makes the step a press there makes: on the track, a page toward the
// point, whichever side of the thumb it lies.
TEST_F(ScrollBarTest, ScrollAtAPointStepsTowardIt) {
  struct Case {
    const char* name;
    int distance;
    std::int32_t position;
  };
  // From position 50 the thumb spans about 33 to 63 along either bar; the arrows end at 15 and start at 84.
  const Case cases[] = {
      {"the track after the thumb pages toward the maximum", 75, 60},
      {"the track before the thumb pages toward the minimum", 20, 40},
      {"the first arrow steps toward the minimum", 5, 49},
      {"the second arrow steps toward the maximum", 90, 51},
  };
  for (const ScrollAxis axis : BOTH) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name(axis)) + ": " + c.name);
      auto bar = make(axis);
      set_position(*bar, 50);
      EXPECT_EQ(bar->scroll_at(along(axis, c.distance)), 1);
      EXPECT_EQ(bar->position(), c.position);
      EXPECT_EQ(take_log(), (std::vector<std::string>{moved(c.position)}));
      bar->destroy();
    }
  }
}

TEST_F(ScrollBarTest, DraggingTheThumbMapsItsPlaceToAPosition) {
  struct Step {
    int pointer;
    // The pointer moves one pixel across the bar, not along it.
    bool across;
    float thumb;
    std::int32_t position;
  };
  // Ratio (100 - 1 + 1) / 40 = 2.5 from the start of the track at a = 15, one pixel before the
  // thumb's first place. The pointer stays inside the window.
  const Step steps[] = {
      {39, false, 35, 50},    // 19 pixels on: (35 - 15) x 2.5
      {39, true, 35, 50},     // no travel, no new value: nobody is told
      {160, false, 55, 100},  // past the end: the thumb stops at its last place
      {140, false, 35, 50},   // the thumb follows the pointer from where it stopped
      {-25, false, 15, 1},    // past the start: 0, raised to the minimum
      {-25, true, 15, 1},     // 0 again, not the position: the minimum is told again
  };
  for (const ScrollAxis axis : BOTH) {
    SCOPED_TRACE(name(axis));
    auto bar = make(axis);
    const win::POINT grab = along(axis, 20);
    press(grab.x, grab.y);
    EXPECT_EQ(bar->pressed_part(), ScrollMode::Drag);
    EXPECT_FALSE(bar->repeating());
    for (const Step& s : steps) {
      SCOPED_TRACE(s.pointer);
      win::POINT to = along(axis, s.pointer);
      if (s.across) (axis == ScrollAxis::Vertical ? to.x : to.y) += 1;
      mouse_to(to.x, to.y);
      EXPECT_FLOAT_EQ(thumb_start(*bar), s.thumb);
      EXPECT_EQ(bar->position(), s.position);
    }
    release(grab.x, grab.y);
    EXPECT_EQ(take_log(),
              (std::vector<std::string>{moved(50), moved(100), moved(50), moved(1), moved(1)}));
    EXPECT_TRUE(bar->dragging());
    EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, 0);
    bar->destroy();
    wait(600);
  }
}

TEST_F(ScrollBarTest, TheWheelStepsTheVerticalBarOnly) {
  auto v = make(ScrollAxis::Vertical);
  auto& vertical = dynamic_cast<VScrollBar&>(*v);
  vertical.set_range({.position = 10}, 3);
  EXPECT_EQ(vertical.get_wheel_step(), 3);
  const auto wheel = [this](int x, int y, int delta) {
    display::headless::inject_mouse_wheel(screen(m_hwnd, x, y), delta);
    display::headless::pump_messages();
  };
  mouse_to(LEFT + 7, TOP + 70);
  // Away from the user: toward the minimum.
  wheel(LEFT + 7, TOP + 70, 120);
  EXPECT_EQ(vertical.position(), 7);
  wheel(LEFT + 7, TOP + 70, -240);
  EXPECT_EQ(vertical.position(), 10);
  vertical.wheel_step(20);
  wheel(LEFT + 7, TOP + 70, 120);
  EXPECT_EQ(vertical.position(), 1);
  EXPECT_EQ(take_log(), (std::vector<std::string>{moved(7), moved(10), moved(1)}));
  v->destroy();

  auto h = make(ScrollAxis::Horizontal);
  set_position(*h, 10);
  mouse_to(LEFT + 60, TOP + 7);
  wheel(LEFT + 60, TOP + 7, 120);
  EXPECT_EQ(h->position(), 10);
  EXPECT_TRUE(take_log().empty());
}

TEST_F(ScrollBarTest, TheGuardSilencesTheNextStepOnly) {
  VScrollBar v;
  ASSERT_GT(v.create(m_hwnd, {.place = {.left = LEFT, .top = TOP}}), 0);
  v.set_change_event(logger("moved"));
  v.position(20, true, true);
  EXPECT_TRUE(v.event_guard());
  v.scroll(ScrollMode::StepForward);
  EXPECT_FALSE(v.event_guard());
  v.scroll(ScrollMode::StepForward);
  EXPECT_EQ(take_log(), (std::vector<std::string>{moved(22)}));
  // The typed callback takes the routine's place.
  std::vector<std::int32_t> seen;
  v.when_position_changed([&seen](std::int32_t position) { seen.push_back(position); });
  v.scroll(ScrollMode::Wheel, 1);
  EXPECT_EQ(seen, (std::vector<std::int32_t>{23}));
  v.when_position_changed({});
}

TEST_F(ScrollBarTest, ThePointerLeavingTheWindowEndsThePressAndANewPressRepeatsAgain) {
  auto bar = make(ScrollAxis::Vertical);
  set_position(*bar, 50);
  const win::POINT second = along(ScrollAxis::Vertical, 90);
  press(second.x, second.y);
  wait(SCROLL_REPEAT_DELAY_MS + 5);
  EXPECT_EQ(take_log(), (std::vector<std::string>{moved(51), moved(52)}));
  // Out of the window with the button held: no repeat, no timer, no held mouse is left behind.
  mouse_to(-50, -50);
  EXPECT_FALSE(bar->button_down());
  EXPECT_EQ(bar->pressed_part(), ScrollMode::None);
  EXPECT_EQ(bar->hover_part(), ScrollPart::None);
  EXPECT_FALSE(bar->repeating());
  EXPECT_EQ(timers_of(*bar), 0u);
  EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, 0);
  wait(10 * SCROLL_REPEAT_INTERVAL_MS);
  release(-50, -50);
  EXPECT_TRUE(take_log().empty());
  // Back in, a new press steps and repeats as the first one did.
  wait(600);
  press(second.x, second.y);
  wait(SCROLL_REPEAT_DELAY_MS + SCROLL_REPEAT_INTERVAL_MS + 5);
  EXPECT_EQ(take_log(), (std::vector<std::string>{moved(53), moved(54), moved(55)}));
  release(second.x, second.y);
  EXPECT_EQ(timers_of(*bar), 0u);
}

// The window does not pass on the release of a double click: the quick second click on an arrow or
// the track steps once more and leaves no press, repeat or held mouse that nothing would end.
TEST_F(ScrollBarTest, AQuickSecondClickStepsOnceMoreAndHoldsNothing) {
  struct Case {
    const char* name;
    int distance;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {"the second arrow", 90, {moved(51), moved(52)}},
      {"the first arrow", 5, {moved(49), moved(48)}},
      {"the track after the thumb", 70, {moved(60), moved(70)}},
      {"the thumb: no step", 40, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bar = make(ScrollAxis::Vertical);
    set_position(*bar, 50);
    const win::POINT at = along(ScrollAxis::Vertical, c.distance);
    click(at.x, at.y);
    click(at.x, at.y);
    EXPECT_EQ(take_log(), c.log);
    EXPECT_FALSE(bar->repeating());
    EXPECT_EQ(timers_of(*bar), 0u);
    EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, 0);
    wait(SCROLL_REPEAT_DELAY_MS + 5 * SCROLL_REPEAT_INTERVAL_MS);
    EXPECT_TRUE(take_log().empty());
    bar->destroy();
    wait(600);
  }
}

// An owner control that keeps the visibility notices it receives.
class Owner : public ControlBase {
 public:
  std::vector<win::WPARAM> notices;
  std::optional<win::LRESULT> on_message(win::HWND, win::UINT message, win::WPARAM wparam, win::LPARAM) override {
    if (message == MSG_VISIBILITY_CHANGED) notices.push_back(wparam);
    return std::nullopt;
  }
};

TEST_F(ScrollBarTest, AnOwnerControlLearnsWhenItsBarAppears) {
  Owner owner;
  const std::int32_t parent = owner.create_control(m_hwnd, {.place = {.left = 10, .top = 10, .width = 200, .height = 150}});
  ASSERT_GT(parent, 0);
  VScrollBar bar;
  ASSERT_GT(bar.create(m_hwnd, {.place = {.parent = parent, .left = 180, .top = 10}, .visible = false}), 0);
  owner.notices.clear();
  bar.set_visible(1);
  bar.set_visible(0);
  // The bar's own notice of being hidden is not passed on.
  EXPECT_EQ(owner.notices, (std::vector<win::WPARAM>{1}));
}

TEST_F(ScrollBarTest, DestroyingOrCopyingAHeldBarLeavesNoTimerOrHeldMouse) {
  auto bar = make(ScrollAxis::Vertical);
  const win::POINT second = along(ScrollAxis::Vertical, 90);
  press(second.x, second.y);
  ASSERT_TRUE(bar->repeating());
  const VScrollBar copy = dynamic_cast<VScrollBar&>(*bar);
  EXPECT_FALSE(copy.repeating());
  EXPECT_EQ(copy.position(), 2);
  bar->fire_destroy();
  EXPECT_FALSE(bar->repeating());
  EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, 0);
  take_log();
  wait(SCROLL_REPEAT_DELAY_MS + 5 * SCROLL_REPEAT_INTERVAL_MS);
  release(second.x, second.y);
  EXPECT_TRUE(take_log().empty());
  // What destruction keeps: the arrow size and style; the range is gone.
  EXPECT_EQ(bar->arrow_size(), SCROLL_DEFAULT_ARROW_SIZE);
  EXPECT_EQ(bar->maximum(), 0);
}

}  // namespace
}  // namespace toolkit::testing
