#include "toolkit/window/input_routing.h"

#include <string>
#include <vector>

#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/render/compositor.h"
#include "toolkit/window/window_refresh.h"

namespace toolkit::testing {
namespace {

using support::Value;

// A window with two push buttons (taking input) and a picture (not taking input), and a log of
// every event routine call as "event:args".
class InputRoutingTest : public RenderTest {
 protected:
  void SetUp() override {
    m_hwnd = make_window(200, 120);
    m_a.attach(m_window, {10, 10, 50, 40});
    m_b.attach(m_window, {60, 10, 100, 40});
    m_picture.attach(m_window, {110, 10, 150, 40}, 0);
    for (std::int32_t e : {EVENT_LEFT_DOWN, EVENT_LEFT_UP, EVENT_CLICK, EVENT_DOUBLE_CLICK}) watch(m_window, e, "w");
    watch(m_a, EVENT_CLICK, "a");
    watch(m_b, EVENT_CLICK, "b");
    watch(m_b, EVENT_DOUBLE_CLICK, "b");
    watch(m_picture, EVENT_LEFT_DOWN, "p");
  }
  // Stores a routine for the event that logs its values.
  void watch(UiObject& object, std::int32_t event, const std::string& who) {
    const support::Routine r([this, event, who](std::span<const Value> values) -> Value {
      std::string line = who + std::to_string(event);
      for (Value v : values) line += " " + std::to_string(v == static_cast<Value>(m_hwnd) ? -1 : v);
      m_log.push_back(line);
      return 1;
    });
    switch (event) {
      case EVENT_LEFT_DOWN: object.set_left_down_handler(r); break;
      case EVENT_LEFT_UP: object.set_left_up_handler(r); break;
      case EVENT_CLICK: object.set_click_handler(r); break;
      case EVENT_DOUBLE_CLICK: object.set_double_click_handler(r); break;
      default: break;
    }
  }
  void press(int x, int y, bool down) { inject_left_button_at(m_hwnd, x, y, down); }
  void move(int x, int y) { inject_mouse_move_at(m_hwnd, x, y); }
  void click(int x, int y) {
    press(x, y, true);
    press(x, y, false);
  }

  win::HWND m_hwnd = 0;
  TestControl m_a, m_b, m_picture;
  std::vector<std::string> m_log;  // "who event values", the window handle as -1
};

TEST_F(InputRoutingTest, WindowIsPresentedWithItsControls) {
  refresh(m_window);
  const win::detail::OwnedImage shown = display::headless::window_image(m_hwnd);
  ASSERT_EQ(shown.width, 200);
  EXPECT_EQ(shown.at(20, 20), 0xFFFF0000u);
  EXPECT_EQ(shown.at(120, 20), 0xFFFF0000u);
  EXPECT_EQ(shown.at(100, 100), 0xFF000000u);
  // One control refreshed alone: the rest comes from the cached composition.
  m_b.set_colour(0xFF0000FF);
  const win::HDC composed = compose_window(m_hwnd, std::nullopt, std::nullopt, m_b.index()).image;
  update_layered_window(m_hwnd, composed);
  const win::detail::OwnedImage after = display::headless::window_image(m_hwnd);
  EXPECT_EQ(after.at(70, 20), 0xFF0000FFu);
  EXPECT_EQ(after.at(20, 20), 0xFFFF0000u);
}

TEST_F(InputRoutingTest, BodyPressAndReleaseIsTheWindowsClick) {
  m_window.set_left_up_handler({});
  press(170, 80, true);
  EXPECT_EQ(m_window.fields().drag_armed, 1);
  press(170, 80, false);
  EXPECT_EQ(m_log, (std::vector<std::string>{"w0 -1 -1 170 80 0", "w4 -1 -1"}));
}

TEST_F(InputRoutingTest, ButtonClickAndReleaseOverAnotherControl) {
  m_window.set_left_up_handler({});
  m_window.set_left_down_handler({});
  click(20, 20);
  EXPECT_EQ(m_log, (std::vector<std::string>{"a4 -1 1"}));
  EXPECT_TRUE(m_a.got(MSG_CONTROL_CLICK));
  EXPECT_TRUE(m_a.got(win::WM_SETFOCUS));
  // Pressing b and releasing over a clicks nothing, and a is not clicked either.
  m_log.clear();
  m_a.forget();
  press(70, 20, true);
  EXPECT_EQ(m_window.focused_control(), m_b.index());
  EXPECT_EQ(m_window.fields().drag_armed, 0);
  move(20, 20);
  press(20, 20, false);
  EXPECT_TRUE(m_log.empty()) << m_log.front();
  EXPECT_FALSE(m_a.got(MSG_CONTROL_CLICK));
  EXPECT_EQ(m_a.record()->mouse_state, MOUSE_STATE_RELEASED);
}

TEST_F(InputRoutingTest, ReleaseOverTheFocusedButtonClicksOnlyWhenThePressBeganThere) {
  m_window.set_left_up_handler({});
  m_window.set_left_down_handler({});
  click(20, 20);
  ASSERT_EQ(m_window.focused_control(), m_a.index());  // given back after the click
  m_log.clear();
  // A press on the picture leaves the focus with a; releasing over a is not a click of a.
  press(120, 20, true);
  m_log.clear();
  move(20, 20);
  press(20, 20, false);
  EXPECT_TRUE(m_log.empty()) << m_log.front();
}

TEST_F(InputRoutingTest, PressOnAPassiveControlArmsTheDragAndNeverClicks) {
  m_window.set_left_up_handler({});
  click(120, 20);
  EXPECT_EQ(m_log, (std::vector<std::string>{"p0 -1 3 120 20 0"}));
  EXPECT_EQ(m_window.focused_control(), 0);
}

TEST_F(InputRoutingTest, DoubleClickOrder) {
  m_window.set_left_up_handler({});
  click(70, 20);
  press(70, 20, true);  // the second press comes as a double click
  press(70, 20, false);
  EXPECT_EQ(m_log, (std::vector<std::string>{"b4 -1 2", "b5 -1 2 70 20 0"}));
}

TEST_F(InputRoutingTest, EndOfASystemLoopIsAReleaseWhereTheCursorIs) {
  const win::POINT at = screen(m_hwnd, 170, 90);
  win::SetCursorPos(at.x, at.y);
  m_window.fields().drag_armed = true;
  win::SendMessageA(m_hwnd, win::WM_MOVING, 0, 0);
  // Its lparam is a window handle, not a position.
  win::SendMessageA(m_hwnd, win::WM_CAPTURECHANGED, 0, static_cast<win::LPARAM>(0x00400030));
  EXPECT_EQ(m_log, (std::vector<std::string>{"w1 -1 -1 170 90 0"}));
}

TEST_F(InputRoutingTest, HoverEnterAndLeaveOfControls) {
  move(20, 20);
  EXPECT_EQ(m_window.hover_control(), m_a.index());
  EXPECT_EQ(m_a.record()->mouse_state, MOUSE_STATE_HOVER);
  EXPECT_TRUE(m_a.got(win::WM_MOUSEHOVER));
  move(70, 20);
  EXPECT_TRUE(m_a.got(win::WM_MOUSELEAVE));
  EXPECT_EQ(m_a.record()->mouse_state, MOUSE_STATE_NORMAL);
  EXPECT_EQ(m_b.record()->mouse_state, MOUSE_STATE_HOVER);
  // A wheel turn goes to the control under the mouse.
  display::headless::inject_mouse_wheel(screen(m_hwnd, 70, 20), 120);
  display::headless::pump_messages();
  EXPECT_TRUE(m_b.got(win::WM_MOUSEWHEEL));
}

}  // namespace
}  // namespace toolkit::testing
