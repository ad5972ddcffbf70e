// Typed input on a real window with injected input: what a control's typed handlers receive
// (positions in its own coordinates, buttons, modifiers, keys, whole double-byte characters,
// focus and pointer), that the common handling still answers the messages, and the typed callbacks
// over the numbered event routines.
#include <string>
#include <vector>

#include "platform/win/user.h"
#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/core/events.h"
#include "toolkit/window/window_commands.h"

namespace toolkit::testing {
namespace {

// A control that writes each typed event into a log as one line.
class InputLog : public ControlBase {
 public:
  std::vector<std::string> lines;

  std::vector<std::string> take() { return std::exchange(lines, {}); }

 protected:
  static std::string mods(const Modifiers& m) {
    return std::string(m.ctrl ? "C" : "") + (m.shift ? "S" : "") + (m.alt ? "A" : "");
  }
  static const char* name(MouseButton b) {
    switch (b) {
      case MouseButton::Left: return "left";
      case MouseButton::Right: return "right";
      case MouseButton::Middle: return "middle";
      default: return "none";
    }
  }
  std::string mouse(const char* what, const MouseEvent& e) {
    return std::string(what) + " " + name(e.button) + " " + std::to_string(e.at.x) + "," + std::to_string(e.at.y) +
           " " + mods(e.modifiers);
  }
  InputResult on_mouse_down(const MouseEvent& e) override {
    lines.push_back(mouse("down", e));
    return INPUT_PASSED;
  }
  InputResult on_mouse_up(const MouseEvent& e) override {
    lines.push_back(mouse("up", e));
    return INPUT_PASSED;
  }
  InputResult on_double_click(const MouseEvent& e) override {
    lines.push_back(mouse("double", e));
    return INPUT_PASSED;
  }
  InputResult on_wheel(const WheelEvent& e) override {
    lines.push_back("wheel " + std::to_string(e.delta) + " " + mods(e.modifiers));
    return INPUT_PASSED;
  }
  InputResult on_key_down(const KeyEvent& e) override {
    lines.push_back("key down " + std::to_string(e.key) + " " + mods(e.modifiers) + (e.repeat ? " repeat" : ""));
    return INPUT_PASSED;
  }
  InputResult on_key_up(const KeyEvent& e) override {
    lines.push_back("key up " + std::to_string(e.key) + " " + mods(e.modifiers));
    return INPUT_PASSED;
  }
  InputResult on_character(const CharacterEvent& e) override {
    std::string hex;
    for (const char c : e.text) hex += " " + std::to_string(static_cast<unsigned char>(c));
    lines.push_back("char" + hex);
    return INPUT_PASSED;
  }
  InputResult on_focus_gained(const FocusEvent&) override {
    lines.push_back("focus");
    return INPUT_PASSED;
  }
  InputResult on_focus_lost(const FocusEvent&) override {
    lines.push_back("blur");
    return INPUT_PASSED;
  }
  InputResult on_pointer_entered(const PointerEvent&) override {
    lines.push_back("enter");
    return INPUT_PASSED;
  }
  InputResult on_pointer_left(const PointerEvent&) override {
    lines.push_back("leave");
    return INPUT_PASSED;
  }
};

class TypedInputTest : public ControlsTest {
 protected:
  void SetUp() override {
    open_window(320, 200);
    ASSERT_EQ(m_control.create_control(m_hwnd, {.place = {.left = 40, .top = 30, .width = 100, .height = 60}, .focusable = true}),
              1);
    ASSERT_EQ(m_other.create_control(m_hwnd, {.place = {.left = 200, .top = 30, .width = 60, .height = 60}, .focusable = true}),
              2);
  }
  void TearDown() override {
    for (ControlBase* c : {static_cast<ControlBase*>(&m_control), static_cast<ControlBase*>(&m_other)}) {
      c->set_click_handler({});
      c->set_key_down_handler({});
      c->set_key_up_handler({});
      c->set_focus_gained_handler({});
      c->set_focus_lost_handler({});
      c->set_mouse_enter_handler({});
      c->set_mouse_leave_handler({});
    }
  }
  win::LRESULT send(win::UINT message, win::WPARAM wparam = 0, win::LPARAM lparam = 0) {
    return send_control_message(m_control.get_index(), m_hwnd, message, wparam, lparam);
  }

  InputLog m_control;
  InputLog m_other;
};

TEST_F(TypedInputTest, MouseEventsComeInTheControlsCoordinatesWithButtonAndModifiers) {
  mouse_to(45, 38);
  EXPECT_EQ(m_control.take(), (std::vector<std::string>{"enter"}));
  key(win::VK_SHIFT, true);
  press(50, 40);
  release(139, 89);
  key(win::VK_SHIFT, false);
  // The press also gives the control the focus; the last pixel of the control is (99, 59).
  EXPECT_EQ(m_control.take(),
            (std::vector<std::string>{"focus", "down left 10,10 S", "up left 99,59 S", "key up 16 "}));
  display::headless::inject_mouse_button(screen(m_hwnd, 60, 50), display::input::Button::Right, true);
  display::headless::inject_mouse_button(screen(m_hwnd, 60, 50), display::input::Button::Right, false);
  display::headless::pump_messages();
  EXPECT_EQ(m_control.take(), (std::vector<std::string>{"down right 20,20 ", "up right 20,20 "}));
  // A point left of and above the control, as a held mouse may bring it.
  send(win::WM_LBUTTONDOWN, win::MK_CONTROL, static_cast<win::LPARAM>((0xFFFBu << 16) | 30u));
  EXPECT_EQ(m_control.take(), (std::vector<std::string>{"down left -10,-35 C"}));
  mouse_to(230, 50);
  EXPECT_EQ(m_control.take(), (std::vector<std::string>{"leave"}));
}

TEST_F(TypedInputTest, WheelAndKeysCarryTheirValuesAndModifiers) {
  ASSERT_TRUE(m_control.set_focus());
  m_control.take();
  key(win::VK_CONTROL, true);
  key('K', true);
  key('K', false);
  key(win::VK_CONTROL, false);
  // Ctrl+K also types its control character.
  EXPECT_EQ(m_control.take(), (std::vector<std::string>{"key down 17 C", "key down 75 C", "char 11", "key up 75 C",
                                                        "key up 17 "}));
  // A held key repeats with bit 30 set.
  send(win::WM_KEYDOWN, 'A', win::LPARAM{1} << 30);
  mouse_to(60, 50);
  m_control.take();
  display::headless::inject_mouse_wheel(screen(m_hwnd, 60, 50), -240);
  display::headless::pump_messages();
  EXPECT_EQ(m_control.take(), (std::vector<std::string>{"wheel -240 "}));
}

TEST_F(TypedInputTest, ADoubleByteCharacterArrivesWhole) {
  ASSERT_TRUE(m_control.set_focus());
  m_control.take();
  // Byte by byte: the lead byte waits for its trail byte; a single byte is a character of its own.
  send(win::WM_CHAR, 'a');
  send(win::WM_CHAR, 0xC4);
  EXPECT_EQ(m_control.take(), (std::vector<std::string>{"char 97"}));
  EXPECT_EQ(send(win::WM_CHAR, 0xE3), 1);
  EXPECT_EQ(m_control.take(), (std::vector<std::string>{"char 196 227"}));
  // A lead byte left waiting is forgotten with the focus.
  send(win::WM_CHAR, 0xC4);
  send(win::WM_KILLFOCUS);
  send(win::WM_CHAR, 'b');
  EXPECT_EQ(m_control.take(), (std::vector<std::string>{"blur", "char 98"}));
  // Through the window: a character outside ASCII ("你", C4 E3 in code page 936).
  ASSERT_TRUE(m_control.set_focus());
  m_control.take();
  display::headless::inject_character(U'\u4F60');
  display::headless::pump_messages();
  EXPECT_EQ(m_control.take(), (std::vector<std::string>{"char 196 227"}));
}

TEST_F(TypedInputTest, TheCommonHandlingStillFiresTheNumberedEvents) {
  m_control.set_key_down_handler(logger("key"));
  m_control.set_focus_gained_handler(logger("gained"));
  m_control.set_mouse_enter_handler(logger("enter"));
  ASSERT_TRUE(m_control.set_focus());
  key('Q', true);
  mouse_to(60, 50);
  EXPECT_EQ(take_log(), (std::vector<std::string>{"gained w 1", "key w 1 81 0", "enter w 1"}));
}

TEST_F(TypedInputTest, TypedCallbacksAreStoredAsTheNumberedRoutines) {
  std::vector<std::string> seen;
  m_control.when_clicked([&seen] { seen.push_back("click"); });
  m_control.when_key_down([&seen](std::uint32_t key, Modifiers m) {
    seen.push_back("key " + std::to_string(key) + (m.shift ? " shift" : ""));
    return key != 'X';
  });
  m_control.when_focus_changed([&seen](bool gained) { seen.push_back(gained ? "gained" : "lost"); });
  m_control.when_hover_changed([&seen](bool inside) { seen.push_back(inside ? "in" : "out"); });
  click(60, 50);
  key(win::VK_SHIFT, true);
  key('Y', true);
  key(win::VK_SHIFT, false);
  mouse_to(230, 50);
  // The window gives the focus to the pressed control again after the click.
  EXPECT_EQ(seen, (std::vector<std::string>{"in", "gained", "click", "gained", "key 16 shift", "key 89 shift",
                                            "out"}));
  // The callback's answer is the message's: false ends the key's handling.
  EXPECT_EQ(send(win::WM_KEYDOWN, 'X'), 0);
  EXPECT_EQ(send(win::WM_KEYDOWN, 'Z'), 1);
  // They are the routines the numbered events look up.
  EXPECT_TRUE(static_cast<bool>(m_control.get_event_handler(EVENT_CLICK)));
  ASSERT_TRUE(m_other.set_focus());
  EXPECT_EQ(seen.back(), "lost");
}

// The typed callbacks every window and control has reach the window's own events as a control's;
// an empty callback removes the routine.
TEST_F(TypedInputTest, AWindowTakesTheTypedCallbacksAsAControlDoes) {
  std::vector<std::string> seen;
  struct Bound {
    UiObject* object;
    std::string name;
  };
  for (const Bound& b : {Bound{&m_window, "window "}, Bound{&m_control, "control "}}) {
    const std::string name = b.name;
    b.object->when_left_down([&seen, name] { seen.push_back(name + "left"); });
    b.object->when_right_down([&seen, name] { seen.push_back(name + "right"); });
    b.object->when_focus_gained([&seen, name] { seen.push_back(name + "gained"); });
    b.object->when_hover_changed([&seen, name](bool inside) { seen.push_back(name + (inside ? "in" : "out")); });
  }
  m_window.when_message([&seen, this](win::HWND window, win::UINT message) {
    if (window == m_hwnd && message == win::WM_USER + 7) seen.push_back("window message");
  });
  // The window's enter event comes once the pointer rested on it.
  mouse_to(10, 150);
  run_for(1000);
  click(10, 150);
  display::headless::inject_mouse_button(screen(m_hwnd, 10, 150), display::input::Button::Right, true);
  display::headless::inject_mouse_button(screen(m_hwnd, 10, 150), display::input::Button::Right, false);
  display::headless::pump_messages();
  win::SendMessageA(m_hwnd, win::WM_USER + 7, 0, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"window in", "window left", "window right", "window message"}));
  seen.clear();
  mouse_to(60, 50);
  click(60, 50);
  display::headless::inject_mouse_button(screen(m_hwnd, 60, 50), display::input::Button::Right, true);
  display::headless::pump_messages();
  EXPECT_EQ(seen, (std::vector<std::string>{"control in", "control gained", "control left", "control right"}));

  for (UiObject* object : {static_cast<UiObject*>(&m_window), static_cast<UiObject*>(&m_control)}) {
    object->when_left_down({});
    object->when_right_down({});
    object->when_focus_gained({});
    object->when_hover_changed({});
    for (const std::int32_t event : {EVENT_LEFT_DOWN, EVENT_RIGHT_DOWN, EVENT_FOCUS_GAINED, EVENT_MOUSE_ENTER, EVENT_MOUSE_LEAVE}) {
      EXPECT_FALSE(static_cast<bool>(object->handler(event))) << event;
    }
  }
  m_window.when_message({});
  EXPECT_FALSE(static_cast<bool>(m_window.message_hook()));
}

// The closed routine of a window runs when the window closes; a control's is its destroyed routine.
TEST_F(TypedInputTest, TheClosedCallbackRunsWhenTheObjectGoes) {
  std::vector<std::string> seen;
  m_control.when_closed([&seen] { seen.push_back("control"); });
  m_window.when_closed([&seen] { seen.push_back("window"); });
  m_control.fire_destroy();
  EXPECT_EQ(seen, (std::vector<std::string>{"control"}));
  close(m_window);
  display::headless::pump_messages();
  EXPECT_EQ(seen, (std::vector<std::string>{"control", "window"}));
}

}  // namespace
}  // namespace toolkit::testing
