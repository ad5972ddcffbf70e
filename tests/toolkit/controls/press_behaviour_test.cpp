// The press behaviour on a real window with injected input and the virtual clock: a small arrow
// control that holds the mouse and repeats while held (as a scroll bar's arrow will), the keys
// that click, and the toggle, button-bar, link and picture callbacks that the controls build on it.
#include <string>
#include <vector>

#include "platform/win/user.h"
#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/link_label.h"
#include "toolkit/controls/picture_box.h"
#include "toolkit/controls/press_behaviour.h"
#include "toolkit/controls/tool_bar.h"

namespace toolkit::testing {
namespace {

constexpr std::int32_t FIRST_DELAY_MS = 300;
constexpr std::int32_t INTERVAL_MS = 50;

// An arrow: a click and a repeat while held, logged.
class Arrow : public ControlBase {
 public:
  PressBehaviour press{{.capture = true, .repeat_delay_ms = FIRST_DELAY_MS, .repeat_interval_ms = INTERVAL_MS}};
  std::vector<std::string> log;
  std::int32_t repeats = 0;

 protected:
  std::int32_t part(const MouseEvent& event) { return is_on_control(event) ? 1 : 0; }
  InputResult on_mouse_down(const MouseEvent& event) override {
    if (event.button == MouseButton::Left) press.press(part(event), this, [this](std::int32_t) { ++repeats; });
    return INPUT_PASSED;
  }
  InputResult on_mouse_move(const MouseEvent& event) override {
    press.move(part(event));
    return INPUT_PASSED;
  }
  InputResult on_mouse_up(const MouseEvent& event) override {
    if (event.button == MouseButton::Left) log.push_back(press.release(part(event)) != 0 ? "click" : "no click");
    return INPUT_PASSED;
  }
  InputResult on_key_up(const KeyEvent& event) override {
    if (press.is_click_key(event)) log.push_back("key click " + std::to_string(event.key));
    return INPUT_PASSED;
  }
  InputResult on_pointer_entered(const PointerEvent&) override {
    press.enter();
    return INPUT_PASSED;
  }
  InputResult on_pointer_left(const PointerEvent&) override {
    press.leave();
    return INPUT_PASSED;
  }
};

class PressBehaviourTest : public ControlsTest {
 protected:
  void SetUp() override {
    open_window(320, 200);
    ASSERT_EQ(m_arrow.create_control(m_hwnd, {.place = {.left = 20, .top = 20, .width = 40, .height = 40}, .focusable = true}), 1);
  }
  Arrow m_arrow;
};

TEST_F(PressBehaviourTest, AReleaseOnTheControlClicksAndOneElsewhereDoesNot) {
  click(30, 30);
  // Past the double-click time: the next press is a press of its own.
  wait(1000);
  // Held, the control keeps the mouse: the move away and the release reach it.
  press(30, 30);
  EXPECT_TRUE(m_arrow.press.pressed());
  EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, 1);
  mouse_to(150, 150);
  EXPECT_TRUE(m_arrow.press.pressed());
  release(150, 150);
  EXPECT_EQ(m_arrow.log, (std::vector<std::string>{"click", "no click"}));
  EXPECT_FALSE(m_arrow.press.pressed());
  EXPECT_EQ(window_record_of(m_hwnd)->cursor_claimed, 0);
}

TEST_F(PressBehaviourTest, ALeaveEndsAPressThatNoCaptureHolds) {
  PressBehaviour plain;
  plain.enter();
  plain.press(1);
  plain.leave();
  EXPECT_FALSE(plain.pressed());
  EXPECT_FALSE(plain.hovered());
  EXPECT_EQ(plain.release(1), 0);
  // Parts: a release on another part is no click.
  plain.press(2);
  EXPECT_EQ(plain.release(3), 0);
  plain.press(2);
  EXPECT_EQ(plain.release(2), 2);
  plain.press(0);
  EXPECT_EQ(plain.release(0), 0);
}

TEST_F(PressBehaviourTest, SpaceAndEnterReleasedOnTheFocusedControlClick) {
  ASSERT_TRUE(m_arrow.set_focus());
  key(win::VK_SPACE, true);
  EXPECT_TRUE(m_arrow.log.empty());
  key(win::VK_SPACE, false);
  key(win::VK_RETURN, true);
  key(win::VK_RETURN, false);
  key('A', true);
  key('A', false);
  EXPECT_EQ(m_arrow.log, (std::vector<std::string>{"key click 32", "key click 13"}));
  m_arrow.press = PressBehaviour({.enter_clicks = false});
  key(win::VK_RETURN, true);
  key(win::VK_RETURN, false);
  EXPECT_EQ(m_arrow.log.size(), 2u);
}

TEST_F(PressBehaviourTest, HeldItRepeatsAfterTheFirstDelayAtTheIntervalWhileOverThePressedPart) {
  press(30, 30);
  EXPECT_TRUE(m_arrow.press.repeating());
  wait(FIRST_DELAY_MS - 10);
  EXPECT_EQ(m_arrow.repeats, 0);
  wait(20);
  EXPECT_EQ(m_arrow.repeats, 1);
  wait(2 * INTERVAL_MS + 20);
  EXPECT_EQ(m_arrow.repeats, 3);
  // Away from the part the repeats pause, and go on once the pointer is back.
  mouse_to(150, 150);
  wait(2 * INTERVAL_MS);
  EXPECT_EQ(m_arrow.repeats, 3);
  mouse_to(30, 30);
  wait(INTERVAL_MS);
  EXPECT_EQ(m_arrow.repeats, 4);
  release(30, 30);
  EXPECT_FALSE(m_arrow.press.repeating());
  wait(4 * INTERVAL_MS);
  EXPECT_EQ(m_arrow.repeats, 4);
  EXPECT_TRUE(m_arrow.control_record()->timers.empty());
}

TEST_F(PressBehaviourTest, ACopyTakesTheStateButNoTimerOrHeldMouse) {
  press(30, 30);
  const PressBehaviour copy = m_arrow.press;
  EXPECT_TRUE(copy.pressed());
  EXPECT_FALSE(copy.repeating());
  EXPECT_TRUE(m_arrow.press.repeating());
  release(30, 30);
}

// The controls' typed callbacks over their own routines.
class ControlCallbacksTest : public ControlsTest {
 protected:
  void SetUp() override { open_window(320, 200); }
  std::vector<std::string> m_seen;
};

TEST_F(ControlCallbacksTest, TheToggleTellsTheStateEachClickLeft) {
  CheckBox box;
  ASSERT_GT(box.create(m_hwnd, {.place = {.left = 10, .top = 10, .width = 80, .height = 25}, .caption = "x"}), 0);
  box.when_toggled([this](bool checked) { m_seen.push_back(checked ? "on" : "off"); });
  click(20, 20);
  // Space on the focused box clicks it too.
  key(win::VK_SPACE, true);
  key(win::VK_SPACE, false);
  EXPECT_EQ(m_seen, (std::vector<std::string>{"on", "off"}));
  EXPECT_FALSE(box.checked());
  box.set_click_handler({});
}

TEST_F(ControlCallbacksTest, TheButtonBarTellsTheButtonClicked) {
  ToolBar bar;
  ImageList images;
  ASSERT_GT(bar.create(m_hwnd, images, {.place = {.left = 10, .top = 10, .width = 200, .height = 30}}), 0);
  bar.insert_button({.text = "a", .width = 40, .height = 24});
  bar.insert_button({.text = "b", .width = 40, .height = 24});
  bar.when_button_clicked([this](std::int32_t button) { m_seen.push_back("button " + std::to_string(button)); });
  const win::RECT second = bar.button_rect(2);
  const int x = 10 + (second.left + second.right) / 2;
  const int y = 10 + (second.top + second.bottom) / 2;
  click(x, y);
  // A press that ends elsewhere reports no click.
  press(x, y);
  mouse_to(300, 180);
  release(300, 180);
  EXPECT_EQ(m_seen, (std::vector<std::string>{"button 2"}));
  bar.set_click_handler({});
}

TEST_F(ControlCallbacksTest, TheLinkAsksBeforeOpeningAndThePictureTellsMoves) {
  LinkLabel link;
  ASSERT_GT(link.create(m_hwnd, {.place = {.left = 10, .top = 10, .width = 100, .height = 20}, .caption = "link"}), 0);
  link.when_opening([this] {
    m_seen.push_back("opening");
    return false;
  });
  click(20, 15);
  EXPECT_FALSE(link.visited());
  PictureBox picture;
  ASSERT_GT(picture.create(m_hwnd, {.place = {.left = 150, .top = 50, .width = 60, .height = 60}}), 0);
  picture.when_mouse_moved([this](win::POINT at) { m_seen.push_back(std::to_string(at.x) + "," + std::to_string(at.y)); });
  mouse_to(160, 70);
  EXPECT_EQ(m_seen, (std::vector<std::string>{"opening", "160,70"}));
  link.set_link_click_handler({});
  picture.set_mouse_move_handler({});
}

}  // namespace
}  // namespace toolkit::testing
