// Keyboard input as a real back end reports it: several keys and characters arriving before the
// message loop reads the first, and the keyboard read anew when the focus moves.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/headless/headless_keyboard.h"
#include "platform/win/message_queue.h"
#include "tests/platform/win/window_fixture.h"

namespace win::test {
namespace {

namespace input = display::input;

class KeyboardInput : public WindowTest {
 protected:
  void TearDown() override {
    // The next test in the process starts with no key held and no lock on.
    input::keyboard_now(input::KeyboardState{});
    WindowTest::TearDown();
  }

  // What the window read, in order: its characters' bytes (code page 936), and "<L>" for each
  // press of the Left arrow.
  std::string read_back() const {
    std::string text;
    for (const auto& l : log) {
      if (l.msg == WM_CHAR) text.push_back(static_cast<char>(l.wparam));
      if (l.msg == WM_KEYDOWN && l.wparam == static_cast<WPARAM>(VK_LEFT)) text += "<L>";
    }
    return text;
  }
  // A window that has the focus, with what it read so far forgotten.
  HWND focused_window() {
    HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    EXPECT_EQ(GetFocus(), h);
    pump();
    log.clear();
    return h;
  }
};

// One typed thing: a key pressed and released, or a character that comes without a key message
// of its own (a keyboard layout's letter outside ASCII).
struct Typed {
  UINT key = 0;
  char32_t character = 0;
};

void type(const std::vector<Typed>& typed) {
  for (const Typed& t : typed) {
    if (t.key) {
      input::key(t.key, true, false, display::headless::typed_on_virtual_keyboard(t.key));
      input::key(t.key, false);
    } else {
      input::character(t.character);
    }
  }
}

// A burst of input reported at once (as the X back end reports the events it read in one go)
// reaches the window in the order typed: a key's character comes before the next key or
// character, whichever way each comes.
TEST_F(KeyboardInput, CharactersOfABurstComeInTheOrderTyped) {
  constexpr UINT kSemicolon = 0xBA;
  struct Case {
    const char* name;
    std::vector<Typed> typed;
    const char* expected;  // in code page 936, as the program's literals are
  };
  const std::vector<Case> cases = {
      {"mixed Chinese, accented and ASCII",
       {{'C'}, {0, U'区'}, {kSemicolon}, {VK_SPACE}, {0, U'你'}, {0, U'好'}, {VK_SPACE}, {0, U'ü'}, {VK_SPACE}, {0, U'é'}},
       "c区; 你好 ü é"},
      {"arrows and Backspace between",
       {{'A'}, {VK_LEFT}, {0, U'区'}, {VK_BACK}, {'B'}, {VK_LEFT}, {0, U'é'}, {'D'}},
       "a<L>区\bb<L>éd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND h = focused_window();
    type(c.typed);
    pump();
    EXPECT_EQ(read_back(), std::string(c.expected));
    DestroyWindow(h);
  }
}

// TranslateMessage makes a key's character of what the display read for the key in its layout,
// whatever the virtual key and the keys held: Shift+7 on a German keyboard types '/', AltGr+Q '@',
// a French Shift+0 '0'. With Ctrl held a letter key types its control character and a digit key
// nothing; a character code page 936 lacks becomes '?', one it holds in two bytes WM_IME_CHAR.
TEST_F(KeyboardInput, TranslateMessageTypesWhatTheKeyRead) {
  struct Case {
    const char* name;
    UINT held;  // a modifier held through the press (0: none)
    UINT key;
    char32_t typed;
    const char* expected;  // the characters' bytes in code page 936
  };
  const std::vector<Case> cases = {
      {"German Shift+7", VK_SHIFT, '7', U'/', "/"},
      {"German Shift+2", VK_SHIFT, '2', U'"', "\""},
      {"German AltGr+Q", 0, 'Q', U'@', "@"},
      {"French Shift+0", VK_SHIFT, '0', U'0', "0"},
      {"French AltGr+0", 0, '0', U'@', "@"},
      {"British Shift+2", VK_SHIFT, '2', U'"', "\""},
      {"Russian Ctrl+C", VK_CONTROL, 'C', U'\u0441', "\x03"},
      {"Ctrl+2", VK_CONTROL, '2', U'2', ""},
      {"a key that types nothing", 0, VK_LEFT, 0, "<L>"},
      {"a letter code page 936 holds", 0, 'E', U'\u00EA', "\xA8\xBA"},
      {"a letter it lacks", 0, 'A', U'\u00E4', "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND h = focused_window();
    if (c.held) input::key(c.held, true);
    input::key(c.key, true, false, c.typed);
    input::key(c.key, false);
    if (c.held) input::key(c.held, false);
    pump();
    EXPECT_EQ(read_back(), std::string(c.expected));
    DestroyWindow(h);
  }
}

// A character an input message turns into joins the queue ahead of the input still waiting, and
// behind the posted messages before it; the rest keeps its order.
TEST_F(KeyboardInput, TranslatedCharactersGoAheadOfWaitingInputOnly) {
  detail::MessageQueue queue(GetCurrentThreadId());
  auto message = [](UINT number) { return MSG{0, number, 0, 0, 0, POINT{}}; };
  const detail::KeyTable keys{};
  queue.post(message(1));
  queue.post_input(message(2), keys);
  queue.post(message(3));
  queue.post_input(message(4), keys);
  queue.post_character(message(5), keys);
  queue.post_character(message(6), keys);
  std::vector<UINT> order;
  for (MSG m; queue.find(&m, nullptr, 0, 0, true);) order.push_back(m.message);
  EXPECT_EQ(order, (std::vector<UINT>{1, 5, 6, 2, 3, 4}));
}

// Keys released or pressed while another window or client had the keyboard are as the display
// reports them once the focus comes back, and no window hears of them.
TEST_F(KeyboardInput, TheKeyStateFollowsTheKeyboardWithoutAMessage) {
  struct Case {
    const char* name;
    input::KeyboardState now;
    UINT expected_key_message;
    UINT expected_char_message;
    WPARAM expected_char;
  };
  input::KeyboardState shift_held;
  shift_held.down.set(VK_SHIFT);
  input::KeyboardState alt_held;
  alt_held.down.set(VK_MENU);
  input::KeyboardState caps_on;
  caps_on.caps_lock = true;
  const std::vector<Case> cases = {
      {"Alt let go elsewhere", input::KeyboardState{}, WM_KEYDOWN, WM_CHAR, 'b'},
      {"Alt still held", alt_held, WM_SYSKEYDOWN, WM_SYSCHAR, 'b'},
      {"Shift pressed elsewhere", shift_held, WM_KEYDOWN, WM_CHAR, 'B'},
      {"Caps Lock turned on elsewhere", caps_on, WM_KEYDOWN, WM_CHAR, 'B'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
    HWND other = make(0, WS_POPUP | WS_VISIBLE, RECT{200, 0, 300, 100});
    SetForegroundWindow(h);
    ASSERT_EQ(GetFocus(), h);
    // Alt's press reaches the window; its release goes to another client's grab.
    input::key(VK_MENU, true);
    input::mouse_button(POINT{50, 50}, input::Button::Left, true);
    pump();
    ASSERT_LT(GetKeyState(VK_MENU), 0);
    SetForegroundWindow(other);
    pump();
    log.clear();
    input::keyboard_now(c.now);
    pump();
    EXPECT_EQ(GetKeyState(VK_MENU) < 0, c.now.down[VK_MENU]);
    EXPECT_EQ(GetKeyState(VK_SHIFT) < 0, c.now.down[VK_SHIFT]);
    EXPECT_EQ((GetKeyState(VK_CAPITAL) & 1) != 0, c.now.caps_lock);
    EXPECT_LT(GetKeyState(VK_LBUTTON), 0) << "the pointer's buttons are not the keyboard's";
    EXPECT_TRUE(log.empty()) << "first message: " << (log.empty() ? 0 : log.front().msg);
    SetForegroundWindow(h);
    pump();
    log.clear();
    input::key('B', true, false, display::headless::typed_on_virtual_keyboard('B'));
    input::key('B', false);
    pump();
    EXPECT_EQ(count(c.expected_key_message, h), 1);
    EXPECT_EQ(count(c.expected_char_message, h), 1);
    for (const auto& l : log) {
      if (l.msg == c.expected_char_message) {
        EXPECT_EQ(l.wparam, c.expected_char);
      }
    }
    input::mouse_button(POINT{50, 50}, input::Button::Left, false);
    input::keyboard_now(input::KeyboardState{});
    pump();
    DestroyWindow(other);
    DestroyWindow(h);
  }
}

// What a window read: a message and the modifiers the key state had while it handled it.
struct Read {
  UINT msg;
  WPARAM wparam;
  bool shift;
  bool ctrl;
  bool alt;
};

// U+0444, the letter of the Russian layout's A key, in code page 936.
constexpr WPARAM kCyrillicEf = 0xA7E6;

class KeyStateOfMessages : public KeyboardInput {
 protected:
  // Each key, character and click message the window handles, with the key state it read then.
  void record_reads() {
    for (UINT msg : {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_CHAR, WM_SYSCHAR, WM_IME_CHAR, WM_LBUTTONDOWN}) {
      handlers[msg] = [this, msg](HWND, WPARAM wparam, LPARAM) {
        reads.push_back({msg, wparam, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0});
        return LRESULT{0};
      };
    }
  }
  // The key state the thread reads after input made with the modifiers `held`: that input's Ctrl
  // until other input comes, the Ctrl the windows heard (`ctrl_heard`) from then on.
  void expect_ctrl_read_after(const input::Modifiers& held, bool ctrl_heard) {
    EXPECT_EQ(GetKeyState(VK_CONTROL) < 0, held.ctrl);
    input::mouse_move(POINT{60, 50});
    pump();
    EXPECT_EQ(GetKeyState(VK_CONTROL) < 0, ctrl_heard);
  }
  // The first read of `msg` (with `wparam`, unless 0); null when there is none.
  const Read* read_of(UINT msg, WPARAM wparam = 0) const {
    for (const Read& r : reads) {
      if (r.msg == msg && (wparam == 0 || r.wparam == wparam)) return &r;
    }
    return nullptr;
  }
  std::vector<Read> reads;
};

// A press goes down with the modifiers the display's own event had, whatever the windows heard
// before it (an input method hands the press of Ctrl+A back after Ctrl's release went to the
// windows), and its character is read with them. They go with that key only: its release, a
// layout's letter committed next, a click and the key state afterwards have the modifiers the
// windows heard.
TEST_F(KeyStateOfMessages, APressGoesDownWithItsOwnModifiersOnly) {
  struct Case {
    const char* name;
    UINT heard_before;  // a modifier whose press and release the windows heard before the press
    UINT heard_held;    // a modifier the windows heard held through it all
    input::Modifiers held;
    UINT key;
    char32_t typed;
    UINT key_message;
    UINT char_message;
    WPARAM character;
  };
  const std::vector<Case> cases = {
      {"Ctrl+A after Ctrl's release", VK_CONTROL, 0, {.ctrl = true}, 'A', U'a', WM_KEYDOWN, WM_CHAR, 0x01},
      {"Shift+A after Shift's release", VK_SHIFT, 0, {.shift = true}, 'A', U'A', WM_KEYDOWN, WM_CHAR, 'A'},
      {"Alt+F after Alt's release", VK_MENU, 0, {.alt = true}, 'F', U'f', WM_SYSKEYDOWN, WM_SYSCHAR, 'f'},
      {"A without Ctrl while the windows hold it", 0, VK_CONTROL, {}, 'A', U'a', WM_KEYDOWN, WM_CHAR, 'a'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND h = focused_window();
    reads.clear();
    record_reads();
    if (c.heard_before) {
      input::key(c.heard_before, true);
      input::key(c.heard_before, false);
    }
    if (c.heard_held) input::key(c.heard_held, true);
    input::key(c.key, true, false, c.typed, c.held);
    input::key(c.key, false);
    input::character(U'\u0444');
    input::mouse_button(POINT{50, 50}, input::Button::Left, true);
    input::mouse_button(POINT{50, 50}, input::Button::Left, false);
    pump();
    const Read* press = read_of(c.key_message, c.key);
    ASSERT_NE(press, nullptr);
    EXPECT_EQ(press->shift, c.held.shift);
    EXPECT_EQ(press->ctrl, c.held.ctrl);
    EXPECT_EQ(press->alt, c.held.alt);
    const Read* character = read_of(c.char_message);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->wparam, c.character);
    EXPECT_EQ(character->ctrl, c.held.ctrl) << "the character is read with its key's modifiers";
    const bool ctrl_heard = c.heard_held == VK_CONTROL;
    for (const Read* after : {read_of(WM_KEYUP, c.key), read_of(WM_IME_CHAR, kCyrillicEf), read_of(WM_LBUTTONDOWN)}) {
      ASSERT_NE(after, nullptr);
      EXPECT_FALSE(after->shift);
      EXPECT_EQ(after->ctrl, ctrl_heard);
      EXPECT_FALSE(after->alt);
    }
    const Read* click = read_of(WM_LBUTTONDOWN);
    EXPECT_EQ((click->wparam & MK_CONTROL) != 0, ctrl_heard);
    EXPECT_EQ(click->wparam & MK_SHIFT, 0u);
    EXPECT_EQ(GetKeyState(VK_CONTROL) < 0, ctrl_heard);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_MENU), 0);
    if (c.heard_held) input::key(c.heard_held, false);
    pump();
    handlers.clear();
    DestroyWindow(h);
  }
}

// A layout's letter, which comes as its key's own character (no key message types it), is read
// with the modifiers its key's press had where the back end gives them, whatever the windows
// heard: the keyboard read anew as a window gains the focus can be ahead of keys still on their
// way (a Ctrl pressed after the letter). The thread reads that key state until other input
// comes; from then on the windows' again.
TEST_F(KeyStateOfMessages, ALettersOwnCharacterGoesWithItsKeysModifiers) {
  struct Case {
    const char* name;
    UINT heard_held;  // a modifier the windows heard held (0: none)
    input::Modifiers held;
  };
  const std::vector<Case> cases = {
      {"Ctrl read down ahead of the letter, whose key went down without it", VK_CONTROL, {}},
      {"Shift held for the letter's key, not heard yet", 0, {.shift = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND h = focused_window();
    reads.clear();
    record_reads();
    input::KeyboardState keyboard;
    if (c.heard_held) keyboard.down.set(c.heard_held);
    input::keyboard_now(keyboard);
    input::character(U'\u0444', c.held);
    pump();
    const Read* letter = read_of(WM_IME_CHAR, kCyrillicEf);
    ASSERT_NE(letter, nullptr);
    EXPECT_EQ(letter->ctrl, c.held.ctrl);
    EXPECT_EQ(letter->shift, c.held.shift);
    expect_ctrl_read_after(c.held, c.heard_held == VK_CONTROL);
    input::keyboard_now(input::KeyboardState{});
    pump();
    handlers.clear();
    DestroyWindow(h);
  }
}

// A click and a wheel turn go with the modifiers their own events had where the windows heard
// otherwise (Ctrl's press still with an input method, or its release), in their MK_ flags and in
// the key state read while they are handled, which stays the thread's until other input comes:
// from then on the key state is the windows' again.
TEST_F(KeyStateOfMessages, AClickAndAWheelTurnGoWithTheModifiersTheyWereMadeWith) {
  record_reads();
  handlers[WM_MOUSEWHEEL] = [this](HWND, WPARAM wparam, LPARAM) {
    reads.push_back({WM_MOUSEWHEEL, wparam, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_MENU) < 0});
    return LRESULT{0};
  };
  struct Case {
    const char* name;
    UINT heard_held;  // a modifier the windows heard held (0: none)
    input::Modifiers held;
    WPARAM flags;  // MK_SHIFT and MK_CONTROL
  };
  const std::vector<Case> cases = {
      {"Ctrl and Shift held, not heard yet", 0, {.ctrl = true, .shift = true}, MK_SHIFT | MK_CONTROL},
      {"Ctrl let go, its release not heard yet", VK_CONTROL, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND h = focused_window();
    reads.clear();
    if (c.heard_held) input::key(c.heard_held, true);
    input::mouse_button(POINT{50, 50}, input::Button::Left, true, c.held);
    input::mouse_button(POINT{50, 50}, input::Button::Left, false, c.held);
    input::mouse_wheel(POINT{50, 50}, -WHEEL_DELTA, c.held);
    pump();
    for (UINT msg : {UINT{WM_LBUTTONDOWN}, UINT{WM_MOUSEWHEEL}}) {
      const Read* read = read_of(msg);
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->wparam & (MK_SHIFT | MK_CONTROL), c.flags);
      EXPECT_EQ(read->shift, c.held.shift);
      EXPECT_EQ(read->ctrl, c.held.ctrl);
    }
    expect_ctrl_read_after(c.held, c.heard_held == VK_CONTROL);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    if (c.heard_held) input::key(c.heard_held, false);
    pump();
    DestroyWindow(h);
  }
  handlers.clear();
}

// Input that came in a burst before the loop read any of it is read with the key state each
// message was made with, not the one the keyboard has by then: the A of Ctrl+A is Ctrl+A though
// Ctrl's release came in behind it. The keyboard read anew while the input waits (the focus came
// back) holds once that input is read.
TEST_F(KeyStateOfMessages, EachMessageIsReadWithTheKeyStateItWasMadeWith) {
  HWND h = focused_window();
  record_reads();
  input::key(VK_CONTROL, true);
  input::key('A', true, false, U'a');
  input::key('A', false);
  input::key(VK_CONTROL, false);
  input::KeyboardState shift_held;
  shift_held.down.set(VK_SHIFT);
  input::keyboard_now(shift_held);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "read before the input that came ahead of it";
  pump();
  const Read* press = read_of(WM_KEYDOWN, 'A');
  ASSERT_NE(press, nullptr);
  EXPECT_TRUE(press->ctrl);
  const Read* character = read_of(WM_CHAR);
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(character->wparam, 0x01u);
  EXPECT_TRUE(character->ctrl);
  const Read* ctrl_up = read_of(WM_KEYUP, VK_CONTROL);
  ASSERT_NE(ctrl_up, nullptr);
  EXPECT_FALSE(ctrl_up->ctrl);
  EXPECT_FALSE(ctrl_up->shift);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  handlers.clear();
  DestroyWindow(h);
}

// The characters a key or an input method's result makes are read with the key state of the input
// they were made from, whatever the keyboard did meanwhile with no message (read anew as the focus
// went to another client and came back): the A of Ctrl+A and its control character both with
// Ctrl, though Ctrl went up elsewhere before the loop read either. Once all of it is read, the
// key state is the keyboard's as it is.
TEST_F(KeyStateOfMessages, ACharacterIsReadWithTheKeyStateOfItsInput) {
  input::KeyboardState ctrl_held;
  ctrl_held.down.set(VK_CONTROL);
  input::KeyboardState alt_held;
  alt_held.down.set(VK_MENU);
  struct Case {
    const char* name;
    std::function<void()> input;
    input::KeyboardState then;  // the keyboard read anew before the loop reads the input
    UINT input_message;
    WPARAM input_wparam;
    UINT char_message;
    WPARAM character;
    input::Modifiers held;  // what the input and its character are read with
  };
  const std::vector<Case> cases = {
      {"Ctrl+A, then Ctrl let go elsewhere",
       [] {
         input::key(VK_CONTROL, true);
         input::key('A', true, false, U'a');
       },
       input::KeyboardState{}, WM_KEYDOWN, 'A', WM_CHAR, 0x01, {.ctrl = true}},
      {"A, then Ctrl pressed elsewhere", [] { input::key('A', true, false, U'a'); }, ctrl_held, WM_KEYDOWN, 'A',
       WM_CHAR, 'a', {}},
      {"an input method's result, then Alt pressed elsewhere", [] { input::composition_result("\xC3\xA9"); },
       alt_held, WM_IME_COMPOSITION, '?', WM_IME_CHAR, 0xA8A6, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND h = focused_window();
    reads.clear();
    record_reads();
    handlers[WM_IME_COMPOSITION] = [this](HWND hwnd, WPARAM wparam, LPARAM lparam) {
      reads.push_back({WM_IME_COMPOSITION, wparam, GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0,
                       GetKeyState(VK_MENU) < 0});
      return DefWindowProcA(hwnd, WM_IME_COMPOSITION, wparam, lparam);
    };
    c.input();
    input::keyboard_now(c.then);
    pump();
    for (const auto& [what, read] : {std::pair{"the input", read_of(c.input_message, c.input_wparam)},
                                     std::pair{"its character", read_of(c.char_message)}}) {
      SCOPED_TRACE(what);
      ASSERT_NE(read, nullptr);
      EXPECT_EQ(read->ctrl, c.held.ctrl);
      EXPECT_EQ(read->alt, c.held.alt);
    }
    EXPECT_EQ(read_of(c.char_message)->wparam, c.character);
    EXPECT_EQ(GetKeyState(VK_CONTROL) < 0, c.then.down[VK_CONTROL]) << "the keyboard as it is, once all is read";
    EXPECT_EQ(GetKeyState(VK_MENU) < 0, c.then.down[VK_MENU]);
    input::keyboard_now(input::KeyboardState{});
    pump();
    handlers.clear();
    DestroyWindow(h);
  }
}

// A loop that takes one window's input ahead of another's, older one (a filtered PeekMessage)
// reads each with its own key state, and once it has read them all no button reads down that is
// up: the left button's release over one window taken before a move over another with the button
// held.
TEST_F(KeyStateOfMessages, InputTakenOutOfOrderLeavesNoButtonDown) {
  HWND first = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  HWND second = make(0, WS_POPUP | WS_VISIBLE, RECT{200, 0, 300, 100});
  pump();
  bool held_in_move = false;
  handlers[WM_MOUSEMOVE] = [&held_in_move](HWND, WPARAM, LPARAM) {
    held_in_move = GetKeyState(VK_LBUTTON) < 0;
    return LRESULT{0};
  };
  input::mouse_button(POINT{50, 50}, input::Button::Left, true);
  pump();
  input::mouse_move(POINT{250, 50});
  input::mouse_button(POINT{50, 50}, input::Button::Left, false);
  MSG msg{};
  ASSERT_TRUE(PeekMessageA(&msg, first, WM_LBUTTONUP, WM_LBUTTONUP, PM_REMOVE));
  DispatchMessageA(&msg);
  EXPECT_GE(GetKeyState(VK_LBUTTON), 0) << "the release is read with the button up";
  pump();
  EXPECT_TRUE(held_in_move) << "the move is read with the button held";
  EXPECT_GE(GetKeyState(VK_LBUTTON), 0) << "the button reads up once all is read";
  handlers.clear();
  DestroyWindow(second);
  DestroyWindow(first);
}

}  // namespace
}  // namespace win::test
