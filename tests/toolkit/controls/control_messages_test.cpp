// The message handling every control shares, on a real window with injected input: key events
// and their results, focus and hover events, the host's cursor, the window-procedure frame and
// the private messages.
#include <string>

#include "tests/toolkit/controls/control_fixture.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/push_button.h"
#include "toolkit/controls/radio_button.h"
#include "toolkit/core/window_helpers.h"

namespace toolkit::testing {
namespace {

using support::make_routine;
using support::Value;

// Two focusable siblings, a and b, and c1 inside a give the tests a pair to move the focus between
// and a parent and child to pass messages and moves along.
class ControlMessagesTest : public ControlTest {
 protected:
  // The expected returns are control indices in order of creation. They are fixed here because c1
  // names its parent by a's index, 1, and the tests compare against 1, 2 and 3.
  void SetUp() override {
    m_hwnd = make_window(200, 120, 0x000000, 0);
    ASSERT_EQ(a.create_control(m_hwnd, {.place = {.left = 10, .top = 10, .width = 60, .height = 40},
                                        .focusable = true}), 1);
    ASSERT_EQ(b.create_control(m_hwnd, {.place = {.left = 100, .top = 10, .width = 60, .height = 40},
                                        .focusable = true}), 2);
    // The place counts from the parent: with a at (10, 10), c1 covers 15 to 35 both ways in the
    // window.
    ASSERT_EQ(c1.create_control(m_hwnd, {.place = {.parent = 1, .left = 5, .top = 5, .width = 20, .height = 20}}), 3);
    run_for(20);
  }
  // Hands the message straight to the control by its index, so neither focus nor mouse position
  // decides who receives it, and returns the control's own answer.
  win::LRESULT send(PlainControl& control, win::UINT message, win::WPARAM wparam = 0, win::LPARAM lparam = 0) {
    return send_control_message(control.get_index(), m_hwnd, message, wparam, lparam);
  }
  // Takes window coordinates; screen() turns them into the position that the injected move needs.
  void mouse_to(int x, int y) {
    display::headless::inject_mouse_move(screen(m_hwnd, x, y));
    run_for(20);
  }
  void key(win::UINT vk, bool down) {
    display::headless::inject_key(vk, down);
    display::headless::pump_messages();
  }
  // Handlers and PaintLogged controls append to this one string, so its text also gives the order
  // in which events and paints ran.
  std::string m_log;
};

TEST_F(ControlMessagesTest, KeysReachTheFocusedControlWithTheKeyState) {
  std::vector<Value> seen;
  // Each call overwrites seen, so it ends up holding the last key pressed, K, and not the Ctrl and
  // Alt presses before it.
  a.set_key_down_handler(make_routine([&seen](Value window, Value index, Value vk, Value state) -> Value {
    seen = {window, index, vk, state};
    return 0;
  }));
  ASSERT_TRUE(a.set_focus());
  EXPECT_TRUE(a.has_focus());
  EXPECT_FALSE(b.has_focus());
  // Both modifiers go down before K and come up after it, so that they are held when K's key state
  // is read.
  key(win::VK_CONTROL, true);
  key(win::VK_MENU, true);
  key('K', true);
  key('K', false);
  key(win::VK_MENU, false);
  key(win::VK_CONTROL, false);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], static_cast<Value>(m_hwnd));
  EXPECT_EQ(seen[1], 1);
  EXPECT_EQ(seen[2], 'K');
  EXPECT_EQ(seen[3], 5);  // Ctrl and Alt
  // The handler's answer is the message's result; without a handler it is 1.
  EXPECT_EQ(send(a, win::WM_KEYDOWN, 'Q'), 0);
  // Only a key-down handler is set on a, so its key-up gets the default 1, as does a key-down on
  // b, which has no handler.
  EXPECT_EQ(send(a, win::WM_KEYUP, 'Q'), 1);
  EXPECT_EQ(send(b, win::WM_KEYDOWN, 'Q'), 1);
}

TEST_F(ControlMessagesTest, FocusMovesFireGainedAndLostEvents) {
  // The lambda keeps only the pointer in what, so callers must pass text that outlives the
  // handler, such as a literal. Control 1 with "+" logs "+1 ".
  const auto logger = [this](const char* what) {
    return make_routine([this, what](Value, Value index) -> Value {
      m_log += what + std::to_string(index) + " ";
      return 0;
    });
  };
  a.set_focus_gained_handler(logger("+"));
  a.set_focus_lost_handler(logger("-"));
  b.set_focus_gained_handler(logger("+"));
  ASSERT_TRUE(a.set_focus());
  ASSERT_TRUE(b.set_focus(true));
  // The control losing the focus is told before the one gaining it: "-1" stands ahead of "+2".
  EXPECT_EQ(m_log, "+1 -1 +2 ");
  EXPECT_EQ(send(b, MSG_SET_FOCUS, 0), 1);
}

// A control class whose paints are logged in a test's log.
template <class Control>
class PaintLogged : public Control {
 public:
  // Keeps a reference, so the log must outlive the control. The tests pass the fixture's m_log,
  // which outlasts controls local to a test body.
  explicit PaintLogged(std::string& log) : m_log(log) {}
  // Logs before the real paint runs, so the entry stands ahead of anything logged while painting.
  void paint(PaintReason reason) override {
    m_log += "paint" + std::to_string(reason.code()) + " ";
    Control::paint(reason);
  }

 private:
  std::string& m_log;
};

TEST_F(ControlMessagesTest, KillingTheFocusRepaintsOnlyCheckBoxesAndRadioButtons) {
  PaintLogged<CheckBox> check(m_log), image_check(m_log);
  PaintLogged<RadioButton> radio(m_log);
  PaintLogged<Button> button(m_log);
  PaintLogged<Label> label(m_log);
  check.create(m_hwnd, {.place = {.top = 60}});
  // The same class as check but created with an image, and expected not to repaint: the class
  // alone does not decide it.
  image_check.create_with_image(m_hwnd, {.place = {.left = 40, .top = 60}});
  radio.create(m_hwnd, {.place = {.left = 80, .top = 60}});
  button.create(m_hwnd, {.place = {.left = 120, .top = 60}});
  label.create(m_hwnd, {.place = {.left = 160, .top = 60}});
  struct Case {
    ControlBase* control;
    bool repaint;
  };
  for (const Case& c : {Case{&check, true}, Case{&radio, true}, Case{&image_check, false}, Case{&button, false},
                        Case{&label, false}}) {
    // Writes a marker that splits the log, so that paints before the event can be told from paints
    // after it.
    c.control->set_focus_lost_handler(make_routine([this](Value) -> Value {
      m_log += "lost ";
      return 0;
    }));
    // Drops what creation and the earlier cases logged.
    m_log.clear();
    send_control_message(c.control->get_index(), m_hwnd, win::WM_KILLFOCUS);
    // The plain kinds paint whole once the focus-lost event has run.
    const std::string after = m_log.substr(m_log.find("lost ") + 5);
    // For "lost paint9 " the text after the marker is "paint9 ", which counts as a repaint:
    // exactly one paint, with code 9, after the event.
    EXPECT_EQ(after == "paint9 ", c.repaint) << c.control->get_index() << ": " << m_log;
    // Without its handler, a later focus loss of this control cannot write a marker into another
    // case's log.
    c.control->set_focus_lost_handler({});
  }
}

TEST_F(ControlMessagesTest, HoveringFiresEnterAndLeaveAndSwitchesTheCursor) {
  const auto logger = [this](const char* what) {
    return make_routine([this, what](Value, Value index) -> Value {
      m_log += what + std::to_string(index) + " ";
      return 0;
    });
  };
  b.set_mouse_enter_handler(logger("in"));
  b.set_mouse_leave_handler(logger("out"));
  // Read before any control switches it, as the value that must be back once the mouse has left b.
  const win::HCURSOR normal = static_cast<win::HCURSOR>(win::GetClassLongA(m_hwnd, win::GCL_HCURSOR));
  EXPECT_TRUE(b.set_cursor(12));
  mouse_to(120, 30);
  EXPECT_TRUE(b.is_hot());
  // The switch is made on the host's window class, so that is where the test looks for the
  // control's cursor.
  EXPECT_EQ(win::GetClassLongA(m_hwnd, win::GCL_HCURSOR), load_system_cursor(12));
  // (190, 110) is outside every control: b ends at (160, 50).
  mouse_to(190, 110);
  EXPECT_FALSE(b.is_hot());
  EXPECT_EQ(m_log, "in2 out2 ");
  EXPECT_EQ(static_cast<win::HCURSOR>(win::GetClassLongA(m_hwnd, win::GCL_HCURSOR)), normal);
  // A control without a cursor leaves the class cursor alone.
  mouse_to(30, 45);
  // (30, 45) hits a, which spans 10 to 70 across and 10 to 50 down, and not c1, which ends at 35.
  EXPECT_EQ(static_cast<win::HCURSOR>(win::GetClassLongA(m_hwnd, win::GCL_HCURSOR)), normal);
  // Set while the mouse is over the control, the cursor shows at once.
  mouse_to(120, 30);
  EXPECT_TRUE(b.set_cursor(99));
  // Number 99 is accepted, but the cursor shown is the one load_system_cursor gives for 1000.
  EXPECT_EQ(win::GetClassLongA(m_hwnd, win::GCL_HCURSOR), load_system_cursor(1000));
}

TEST_F(ControlMessagesTest, WheelMessagesGoToTheParentOnlyWhenAsked) {
  // The high word of a wheel message's wparam holds the rotation; 120 is one notch.
  send(c1, win::WM_MOUSEWHEEL, 120 << 16);
  EXPECT_FALSE(a.got(win::WM_MOUSEWHEEL));
  // Passing on is off until this message turns it on for the one control it is sent to.
  send(c1, MSG_SET_WHEEL_TO_PARENT, 1);
  send(c1, win::WM_MOUSEWHEEL, 120 << 16);
  ASSERT_EQ(a.received(win::WM_MOUSEWHEEL).size(), 1u);
  // The parent gets the wparam unchanged, rotation included.
  EXPECT_EQ(a.received(win::WM_MOUSEWHEEL)[0].wparam, static_cast<win::WPARAM>(120 << 16));
  // A control on the window has no parent to pass it to.
  send(a, MSG_SET_WHEEL_TO_PARENT, 1);
  send(a, win::WM_MOUSEWHEEL, 120 << 16);
  EXPECT_FALSE(b.got(win::WM_MOUSEWHEEL));
}

TEST_F(ControlMessagesTest, AFilteredMessageEndsTheFrameWithZero) {
  std::string hooks;
  // The hook sees other messages too, so it logs key-downs alone to keep the expected text exact.
  a.set_message_hook(make_routine([&hooks](Value, Value, Value message, Value, Value) -> Value {
    if (message == static_cast<Value>(win::WM_KEYDOWN)) hooks += "hook ";
    return 0;
  }));
  a.filter(win::WM_KEYDOWN);
  // Clears what a has recorded so far, so that got() speaks only of the message sent next.
  a.forget();
  // Zero marks the filtered message: the same key without a handler answers 1, as it does below
  // once the filter is lifted. The hook has still run once.
  EXPECT_EQ(send(a, win::WM_KEYDOWN, 'Q'), 0);
  EXPECT_FALSE(a.got(win::WM_KEYDOWN));
  EXPECT_EQ(hooks, "hook ");
  a.filter(0);
  EXPECT_EQ(send(a, win::WM_KEYDOWN, 'Q'), 1);
  EXPECT_TRUE(a.got(win::WM_KEYDOWN));
  // The hook refers to the local string hooks, which ends with this body while a lives on in the
  // fixture, so it must be removed here.
  a.set_message_hook({});
}

TEST_F(ControlMessagesTest, PrivateQueriesAnswerTheControlsValues) {
  a.set_colours(0x112233, 44);
  a.set_aux_value(3);
  struct Case {
    win::UINT message;
    win::LRESULT answer;
  };
  // The geometry answers are a's place from SetUp. 12345 stands for a message without an answer of
  // its own, which gets the default 1.
  const Case cases[] = {
      {MSG_GET_BACK_COLOUR, 0x112233}, {MSG_READ_BACK_COLOUR, 0x112233}, {MSG_GET_SECOND_COLOUR, 44},
      {MSG_READ_SECOND_COLOUR, 44},    {MSG_GET_WIDTH, 60},              {MSG_GET_HEIGHT, 40},
      {MSG_GET_LEFT, 10},              {MSG_GET_TOP, 10},                {MSG_IS_VISIBLE, 1},
      {MSG_GET_VISIBLE, 1},            {MSG_HAS_HOST_WINDOW, 1},         {MSG_GET_SELF, a.id()},
      {MSG_GET_CLICK_THROUGH, 0},      {MSG_PIXEL_HIT_TEST, 1},          {12345, 1},
  };
  for (const Case& c : cases) {
    const win::LPARAM lparam = c.message == MSG_PIXEL_HIT_TEST ? 1 : 0;
    // With lparam 0 this message stores its wparam, and with lparam 1 it reads the value back, so
    // the 1 has to be stored before the query.
    if (c.message == MSG_PIXEL_HIT_TEST) send(a, MSG_PIXEL_HIT_TEST, 1, 0);
    EXPECT_EQ(send(a, c.message, 0, lparam), c.answer) << c.message;
  }
}

TEST_F(ControlMessagesTest, AddressAnswersStayValidUntilTheNextRequestOfTheirKind) {
  // The answer is an address carried in the result. Its fields are checked before the next
  // request, which writes over them.
  const auto* first = reinterpret_cast<const win::RECT*>(send(a, MSG_GET_CLIENT_ORIGIN));
  EXPECT_EQ(first->left, 10);
  // 70 is the left edge 10 plus the width 60.
  EXPECT_EQ(first->right, 70);
  const auto* second = reinterpret_cast<const win::RECT*>(send(c1, MSG_GET_LOCAL_RECT));
  // One buffer: the first answer now reads the second.
  EXPECT_EQ(first, second);
  // The local rectangle counts from the parent, so c1 answers its own 5, not 15, and its bottom is
  // 5 + 20 = 25.
  EXPECT_EQ(second->left, 5);
  EXPECT_EQ(second->bottom, 25);

  const std::string text = "gesetzt";
  send(a, MSG_SET_TEXT, reinterpret_cast<win::WPARAM>(text.c_str()));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(send(a, MSG_GET_TEXT))), text);
  send(a, MSG_SET_KEY_TEXT, reinterpret_cast<win::WPARAM>("k9"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(send(a, MSG_GET_KEY_TEXT))), "k9");
  // lparam 1 reads the type text and lparam 0 sets it from wparam; "0" is what a control holds
  // before any is set.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(send(a, MSG_TYPE_TEXT, 0, 1))), "0");
  EXPECT_EQ(send(a, MSG_TYPE_TEXT, reinterpret_cast<win::WPARAM>("27"), 0), 1);
  EXPECT_EQ(a.type_text(), "27");
  // The answer points at an array of control indices; a's first child is c1, index 3.
  const auto* children = reinterpret_cast<const std::int32_t*>(send(a, MSG_GET_CHILD_LIST));
  EXPECT_EQ(children[0], 3);
}

TEST_F(ControlMessagesTest, RecordMessagesReachTheControlsOwnRecord) {
  send(a, MSG_SET_RECORD_VALUE, 42);
  EXPECT_EQ(send(a, MSG_GET_RECORD_VALUE), 42);
  EXPECT_EQ(a.record()->user_value, 42);
  // The member pointer lets one loop check the field in the record as well as the answer of the
  // get message.
  struct Case {
    win::UINT set, get;
    std::string ControlRecord::*field;
  };
  for (const Case& c : {Case{MSG_SET_STORED_TEXT, MSG_GET_STORED_TEXT, &ControlRecord::text_1},
                        Case{MSG_SET_RECORD_TEXT2, MSG_GET_RECORD_TEXT2, &ControlRecord::text_2},
                        Case{MSG_SET_RECORD_TEXT3, MSG_GET_RECORD_TEXT3, &ControlRecord::text_3}}) {
    // The message number makes each text different, so a set message that wrote another case's
    // field would be noticed.
    const std::string value = "text " + std::to_string(c.set);
    send(a, c.set, reinterpret_cast<win::WPARAM>(value.c_str()));
    EXPECT_EQ(a.record()->*c.field, value);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(send(a, c.get))), value);
  }
}

TEST_F(ControlMessagesTest, StateAndVisibilityMessages) {
  a.forget();
  // wparam is the new state and a nonzero lparam asks for a repaint: 7 brings one full paint,
  // while 0 below brings none.
  EXPECT_EQ(send(a, MSG_STATE_VALUE, 1, 7), 1);
  EXPECT_EQ(a.get_state_value(), 1);
  EXPECT_EQ(a.reasons(), (std::vector<std::int32_t>{PAINT_FULL}));
  a.forget();
  EXPECT_EQ(send(a, MSG_STATE_VALUE, 0, 0), 1);
  EXPECT_TRUE(a.reasons().empty());
  // Applying the visibility a control already has does nothing.
  send(a, MSG_APPLY_VISIBLE, 1, 1);
  EXPECT_TRUE(a.reasons().empty());
  send(a, MSG_SET_VISIBLE, 0);
  EXPECT_EQ(a.visible(), 0);
  // Hiding a parent hides its child as well.
  EXPECT_EQ(c1.visible(), 0);
  send(a, MSG_APPLY_VISIBLE, 1, 1);
  EXPECT_EQ(a.visible(), 1);
  // Text changes stop the control's animations (none here) and change nothing else.
  EXPECT_EQ(send(a, MSG_TEXT_CHANGED), 1);
}

TEST_F(ControlMessagesTest, GeometryMessagesMoveAndResize) {
  // The two-value messages carry the first value in wparam and the second in lparam: here left,
  // then top.
  send(b, MSG_SET_POSITION, 110, 20);
  EXPECT_EQ(b.get_bounds().left, 110);
  EXPECT_EQ(b.get_bounds().top, 20);
  send(b, MSG_SET_SIZE, 30, 25);
  EXPECT_EQ(b.width(), 30);
  EXPECT_EQ(b.height(), 25);
  // Sets one axis at a time: left 120 and width 31 put the right edge at 151, and top 21 with
  // height 26 puts the bottom at 47.
  send(b, MSG_SET_LEFT_WIDTH, 120, 31);
  send(b, MSG_SET_TOP_HEIGHT, 21, 26);
  EXPECT_EQ(b.get_bounds().left, 120);
  EXPECT_EQ(b.get_bounds().right, 151);
  EXPECT_EQ(b.get_bounds().top, 21);
  EXPECT_EQ(b.get_bounds().bottom, 47);
  send(b, MSG_SET_BOUNDS_WIDTH, 32);
  send(b, MSG_SET_BOUNDS_HEIGHT, 27);
  EXPECT_EQ(b.width(), 32);
  EXPECT_EQ(b.height(), 27);
  b.forget();
  // The 1 in lparam asks for the repaint, and the move then paints twice: quietly first, then in
  // full.
  send(b, MSG_MOVE_LEFT, 125, 1);
  EXPECT_EQ(b.get_bounds().left, 125);
  EXPECT_EQ(b.reasons(), (std::vector<std::int32_t>{PAINT_QUIET, PAINT_FULL}));
  send(b, MSG_MOVE_TOP, 22);
  EXPECT_EQ(b.get_bounds().top, 22);
  // The one-value move-resize forms; children follow their parent.
  send(a, MSG_SET_LEFT, 15, 0);
  send(a, MSG_SET_TOP, 12, 1);
  // c1 keeps its offset of 5 within a: 15 + 5 = 20 across and 12 + 5 = 17 down.
  EXPECT_EQ(c1.get_x(), 20);
  EXPECT_EQ(c1.get_y(), 17);
  send(a, MSG_SET_WIDTH, 70, 0);
  send(a, MSG_SET_HEIGHT, 45, 0);
  // The edges follow from the moved corner: 15 + 70 = 85 and 12 + 45 = 57.
  EXPECT_EQ(a.get_bounds().right, 85);
  EXPECT_EQ(a.get_bounds().bottom, 57);
}

}  // namespace
}  // namespace toolkit::testing
