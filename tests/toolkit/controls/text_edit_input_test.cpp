// The text box under real injected input: caret keys, Shift and mouse selections, deleting keys,
// typed characters through the input-mode filters and the length limit, the shortcuts, and the
// input method's characters and results.
#include <gtest/gtest.h>

#include <functional>

#include "tests/toolkit/controls/text_edit_session.h"
#include "toolkit/core/events.h"
#include "toolkit/core/private_messages.h"

namespace toolkit::testing {
namespace {

using Texts = std::vector<std::string>;

class TextEditInputTest : public TextEditSession {};

TEST_F(TextEditInputTest, CaretKeysMoveByCharacterLineAndParagraph) {
  struct Case {
    const char* what;
    TextIndex from;
    win::UINT key;
    std::initializer_list<win::UINT> held;
    TextIndex to;
  };
  const Case cases[] = {
      {"Ctrl+Home goes to the start", {2, 2}, VK_HOME, {VK_CONTROL}, {1, 0}},
      {"Ctrl+End goes after the last character", {1, 1}, VK_END, {VK_CONTROL}, {3, 2}},
      {"Home keeps the line", {2, 2}, VK_HOME, {}, {2, 0}},
      {"End keeps the line", {2, 1}, VK_END, {}, {2, 3}},
      {"Left at a paragraph's start goes to the previous end", {2, 0}, VK_LEFT, {}, {1, 3}},
      {"Right at a paragraph's end goes to the next start", {1, 3}, VK_RIGHT, {}, {2, 0}},
      {"Left at the text's start stays", {1, 0}, VK_LEFT, {}, {1, 0}},
      {"Right at the text's end stays", {3, 2}, VK_RIGHT, {}, {3, 2}},
      {"Up keeps the column", {2, 2}, VK_UP, {}, {1, 2}},
      {"Down holds the column to the shorter line", {2, 3}, VK_DOWN, {}, {3, 2}},
      {"Up on the first line stays", {1, 1}, VK_UP, {}, {1, 1}},
      {"Right steps over a double-byte character whole", {3, 0}, VK_RIGHT, {}, {3, 1}},
  };
  open_multi_line({.text = "abc\r\ndef\r\n频谱"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(edit.set_caret_index(c.from.paragraph, c.from.index));
    tap(c.key, c.held);
    EXPECT_EQ(caret_at(), c.to);
    EXPECT_TRUE(edit.caret_shown());
  }
}

TEST_F(TextEditInputTest, ShiftSelectsFromTheAnchorAndAPlainKeyDropsTheSelection) {
  open_multi_line({.text = "abc\r\ndef"});
  edit.set_caret_index(1, 1);
  events();
  key(VK_SHIFT, true);  // the anchor is where Shift went down
  tap_times(VK_RIGHT, 3);
  EXPECT_EQ(edit.selected_text(), "bc\r\n");
  EXPECT_EQ(events(), (Texts{"select 1 2 1 2", "select 1 2 1 3", "select 1 2 2 0"}));
  tap(VK_LEFT);
  EXPECT_EQ(edit.selected_text(), "bc");
  tap_times(VK_LEFT, 2);
  EXPECT_FALSE(edit.has_selection());  // back at the anchor
  tap(VK_DOWN);
  EXPECT_EQ(edit.selected_text(), "bc\r\nd");
  key(VK_SHIFT, false);
  EXPECT_GT(highlighted(edit), 0);
  tap(VK_RIGHT);
  EXPECT_FALSE(edit.has_selection());
  EXPECT_EQ(highlighted(edit), 0);
}

TEST_F(TextEditInputTest, DeletingKeysJoinParagraphsAndNeverSplitACharacter) {
  struct Case {
    const char* what;
    TextIndex caret;
    win::UINT key;
    Texts after;  
    TextIndex caret_after;
  };
  const Case cases[] = {
      {"Backspace at a paragraph's start joins it to the one before", {2, 0}, VK_BACK, {"频谱ab"}, {1, 2}},
      {"Backspace takes a double-byte character whole", {1, 2}, VK_BACK, {"频", "ab"}, {1, 1}},
      {"Backspace at the start of the text does nothing", {1, 0}, VK_BACK, {"频谱", "ab"}, {1, 0}},
      {"Delete at a paragraph's end joins the next one", {1, 2}, VK_DELETE, {"频谱ab"}, {1, 2}},
      {"Delete takes a double-byte character whole", {1, 0}, VK_DELETE, {"谱", "ab"}, {1, 0}},
      {"Delete at the end of the text does nothing", {2, 2}, VK_DELETE, {"频谱", "ab"}, {2, 2}},
  };
  open_window(400, 300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextEdit& box = fresh_box({.text = "频谱\r\nab", .multi_line = true});
    box.set_caret_index(c.caret.paragraph, c.caret.index);
    events();
    tap(c.key);
    Texts after;
    for (const std::string& t : c.after) after.push_back(t);
    EXPECT_EQ(paragraphs(), after);
    EXPECT_EQ(caret_at(), c.caret_after);
    // Even a key that changes nothing reports a change.
    EXPECT_EQ(events(), (Texts{"change"}));
  }
}

TEST_F(TextEditInputTest, TypedCharactersGoThroughTheInputModeFilter) {
  struct Case {
    const char* what;
    std::int32_t mode;
    const char* typed;  
    const char* shown;
    const char* text;
  };
  const Case cases[] = {
      {"any character", 0, "a-1. b", "a-1. b", "a-1. b"},
      {"digits, the point and the minus", 3, "a-1.bZ2", "-1.2", "-1.2"},
      {"letters", 4, "a1B.c", "aBc", "aBc"},
      {"nothing in a read-only box", 1, "abc", "", ""},
      {"password mode shows the mask", 2, "abc", "***", "abc"},
  };
  open_window(400, 300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextEdit& box = fresh_box({.input_mode = c.mode});
    type(c.typed);
    EXPECT_EQ(paragraphs(), (Texts{c.shown}));
    EXPECT_EQ(box.text(), c.text);
  }
}

TEST_F(TextEditInputTest, EnterBreaksOnlyAMultiLineTextAndTabAndEscapeInsertNothing) {
  open_window(400, 300);
  TextEdit& single = fresh_box();
  type("ab");
  tap(VK_RETURN);
  tap(VK_RETURN, {VK_CONTROL});
  type("\t\x1b");
  EXPECT_EQ(single.text(), "ab");
  TextEdit& multi = fresh_box({.multi_line = true});
  type("ab");
  tap(VK_LEFT);
  tap(VK_RETURN);
  tap(VK_RETURN, {VK_CONTROL});
  EXPECT_EQ(multi.text(), "a\r\n\r\nb");
  EXPECT_EQ(caret_at(), (TextIndex{3, 0}));
}

TEST_F(TextEditInputTest, AtTheLengthLimitATypedCharacterOnlyReplacesASelection) {
  open({.settings = {.max_length = 3}});
  type("abcd");
  EXPECT_EQ(edit.text(), "abc");
  tap(VK_LEFT, {VK_SHIFT});
  type("x");
  EXPECT_EQ(edit.text(), "abx");
  type("频");
  wait(50);
  EXPECT_EQ(edit.text(), "abx");
}

// Every character counts one towards the limit, whatever its bytes: a letter, the euro sign (0x80,
// a character of its own and no lead byte), a double-byte character, a control character (U+0001)
// and a byte that begins no character (0xFF) alike, whether typed, pasted or pasted after text.
TEST_F(TextEditInputTest, EveryCharacterCountsOneTowardsTheLimit) {
  struct Case {
    const char* what;
    std::function<void()> input;
    const char* text;
  };
  const auto paste = [](const std::string& text) {
    display::headless::set_clipboard(text);
    tap('V', {VK_CONTROL});
  };
  const auto paste_four_then_type = [paste](const std::string& character) {
    return [paste, character] {
      paste(character + character + character + character);
      type("z");
    };
  };
  const Case cases[] = {
      {"typed", [] { type("aa\x80" "0"); }, "aa\x80"},
      {"typed after it", [] { type("\x80" "abc"); }, "\x80" "ab"},
      {"pasted", [paste] { paste("x\x80yz"); }, "x\x80y"},
      {"a letter", paste_four_then_type("a"), "aaa"},
      {"the euro sign", paste_four_then_type("\x80"), "\x80\x80\x80"},
      {"a double-byte character", paste_four_then_type("频"), "频频频"},
      {"a control character", paste_four_then_type("\x01"), "\x01\x01\x01"},
      {"a control character pasted after text", [paste] { type("ab"); paste("\x01\x01"); }, "ab\x01"},
      {"a byte that begins no character", paste_four_then_type("\xFF"), "???"},
  };
  open_window(400, 300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextEdit& box = fresh_box({.settings = {.max_length = 3}});
    c.input();
    EXPECT_EQ(box.text(), c.text);
  }
}

// A line break (CR LF) counts two towards the limit, as what goes in: Return, typed or with Ctrl,
// goes in only where both fit, and a paste cut to the room left keeps its line breaks whole, never
// ending between CR and LF nor leaving a lone CR that would go in as a whole line break. In a
// single-line box, where line breaks go nowhere, they take no room.
TEST_F(TextEditInputTest, ALineBreakGoesInWholeWithinTheLimit) {
  struct Case {
    const char* what;
    bool multi_line;
    std::int32_t limit;
    std::function<void()> input;
    const char* text;
  };
  const auto paste = [](const std::string& text) {
    return [text] {
      display::headless::set_clipboard(text);
      tap('V', {VK_CONTROL});
    };
  };
  const Case cases[] = {
      {"Return with one character of room", true, 1, [] { tap(VK_RETURN); }, ""},
      {"Return after text, one character of room", true, 3, [] { type("ab"); tap(VK_RETURN); }, "ab"},
      {"Ctrl+Return with one character of room", true, 3, [] { type("ab"); tap(VK_RETURN, {VK_CONTROL}); }, "ab"},
      {"Return with two characters of room", true, 3, [] { type("a"); tap(VK_RETURN); }, "a\r\n"},
      {"Return over a one-character selection at the limit", true, 3,
       [] { type("abc"); tap(VK_LEFT, {VK_SHIFT}); tap(VK_RETURN); }, "abc"},
      {"Return over a two-character selection at the limit", true, 3,
       [] {
         type("abc");
         key(VK_SHIFT, true);
         tap_times(VK_LEFT, 2);
         key(VK_SHIFT, false);
         tap(VK_RETURN);
       },
       "a\r\n"},
      {"a paste cut at a CR", true, 3, [paste] { type("x"); paste("\r\na")(); }, "x\r\n"},
      {"a paste cut at a CR, no room for its LF", true, 3, [paste] { type("xy"); paste("\r\na")(); }, "xy"},
      {"a paste cut at a lone CR", true, 2, [paste] { type("x"); paste("\rb")(); }, "x"},
      {"a paste whose line break fits", true, 4, [paste] { paste("a\r\nbc")(); }, "a\r\nb"},
      {"a single-line paste, its line break dropped", false, 3, [paste] { paste("a\r\nbc")(); }, "abc"},
  };
  open_window(400, 300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextEdit& box = fresh_box({.multi_line = c.multi_line, .settings = {.max_length = c.limit}});
    c.input();
    EXPECT_EQ(box.text(), c.text);
  }
}

TEST_F(TextEditInputTest, ABoxCreatedWithANegativeLimitHasNone) {
  open({.settings = {.max_length = -1}});
  type("abcd");
  EXPECT_EQ(edit.text(), "abcd");
}

TEST_F(TextEditInputTest, ACharacterRoutineMayRefuseACharacter) {
  open();
  std::vector<std::uint32_t> asked;
  edit.when_character([&](std::uint32_t code) {
    asked.push_back(code);
    return code != 'x';
  });
  type("axb");
  EXPECT_EQ(edit.text(), "ab");
  EXPECT_EQ(asked, (std::vector<std::uint32_t>{'a', 'x', 'b'}));
}

TEST_F(TextEditInputTest, TheInputMethodsCharactersGoInTogetherOnceItPauses) {
  open();
  events();
  type("频谱");
  EXPECT_EQ(edit.text(), "");
  EXPECT_EQ(edit.pending_input(), "频谱");
  wait(45);
  EXPECT_EQ(edit.text(), "频谱");
  EXPECT_EQ(caret_at(), (TextIndex{1, 2}));
  EXPECT_EQ(events(), (Texts{"change", "change"}));
}

// Whatever comes after collected input-method characters (a typed character, a key, a
// composition) finds them in the text already: the text keeps the order it was typed in.
TEST_F(TextEditInputTest, CollectedInputMethodCharactersGoInBeforeWhatCameAfterThem) {
  struct Case {
    const char* what;
    std::function<void()> then;
    const char* text;
  };
  const Case cases[] = {
      {"a typed character", [] { type("x"); }, "ab频谱x"},
      {"the Left arrow and a character", [] { tap(VK_LEFT); type("x"); }, "ab频x谱"},
      {"Backspace", [] { tap(VK_BACK); }, "ab频"},
      {"a composition", [] { compose("分"); }, "ab频谱分"},
  };
  open_window(400, 300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextEdit& box = fresh_box();
    type("ab频谱");
    c.then();
    EXPECT_EQ(box.text(), c.text);
    wait(45);
    EXPECT_EQ(box.text(), c.text);
  }
}

// Collected input-method characters go in within the limit, and a character typed after them goes
// in only where they left room.
TEST_F(TextEditInputTest, CollectedInputMethodCharactersGoInWithinTheLimit) {
  struct Case {
    const char* typed;
    const char* collected;
    const char* text_at_once;
    const char* text_after_the_pause;
  };
  const Case cases[] = {
      {"ab频谱分", "频谱分", "ab", "ab频"},
      {"a频谱x", "", "a频谱", "a频谱"},
  };
  open_window(400, 300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TextEdit& box = fresh_box({.settings = {.max_length = 3}});
    type(c.typed);
    EXPECT_EQ(box.pending_input(), c.collected);
    EXPECT_EQ(box.text(), c.text_at_once);
    wait(45);
    EXPECT_EQ(box.text(), c.text_after_the_pause);
  }
}

TEST_F(TextEditInputTest, AnInputMethodResultGoesInOnceWithItsSpaces) {
  open();
  edit.when_character([](std::uint32_t) { return true; });
  compose("频谱 分析 a");
  wait(50);
  EXPECT_EQ(edit.text(), "频谱 分析 a");
  EXPECT_EQ(caret_at(), (TextIndex{1, 7}));
  // The input method's window stands at the caret.
  const auto [caret_window, caret_rect] = display::headless::caret();
  EXPECT_EQ(caret_window, m_hwnd);
  EXPECT_EQ(caret_rect.left, edit.get_x() + static_cast<std::int32_t>(edit.caret_point().X));
}

TEST_F(TextEditInputTest, AnInputMethodResultObeysTheInputModeAndTheLimit) {
  struct Case {
    const char* what;
    std::int32_t mode;
    std::int32_t max_length;
    const char* result;  
    const char* text;    
  };
  const Case cases[] = {
      {"the limit takes the first characters", 0, 3, "频谱 分析", "频谱 "},
      {"full-width characters stay full-width", 0, 2, "，你好", "，你"},
      {"digits mode keeps digits", 3, 0, "12 频谱 3.5", "123.5"},
      {"letters mode keeps letters", 4, 0, "ab 1c", "abc"},
      {"a read-only box takes nothing", 1, 0, "ab", ""},
  };
  open_window(400, 300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextEdit& box = fresh_box({.input_mode = c.mode, .settings = {.max_length = c.max_length}});
    compose(c.result);
    wait(50);
    EXPECT_EQ(box.text(), c.text);
  }
}

// Text typed into the input method and not yet picked belongs to the box it was typed in: a click
// into another box ends the composition there, so that picking it afterwards gives the other box
// nothing and the digits typed there go in whole. An input method that commits its text as it
// ends (X's does on a reset) gives it to no box.
TEST_F(TextEditInputTest, TextNotYetPickedStaysWithItsBox) {
  open();
  other.create(m_hwnd, {.place = {.left = 20, .top = 170, .width = 200, .height = 30}});
  for (const bool commits_as_it_ends : {false, true}) {
    SCOPED_TRACE(commits_as_it_ends ? "committed as it ends" : "dropped as it ends");
    edit.set_text("");
    other.set_text("");
    click(100, 60);
    display::headless::begin_composition(win::ansi_to_utf8("你好"), commits_as_it_ends);
    click(60, 185);
    EXPECT_EQ(display::headless::composition_held(), "") << "the candidate window stays";
    display::headless::inject_pick();
    display::headless::pump_messages();
    type("123");
    wait(50);
    EXPECT_EQ(other.text(), "123");
    EXPECT_EQ(edit.text(), "");
  }
}

// The composition ends too when the box's window loses the focus to another window of the
// program, and when it closes.
TEST_F(TextEditInputTest, ACompositionEndsWhenTheBoxsWindowIsLeftOrCloses) {
  open();
  display::headless::begin_composition(win::ansi_to_utf8("你好"));
  make_window(200, 120, 0, 1, &m_other);
  EXPECT_EQ(win::GetActiveWindow(), m_other.hwnd());
  EXPECT_EQ(display::headless::composition_held(), "") << "another window activated";

  // Back to the box's window, and the window closed.
  win::SetActiveWindow(m_hwnd);
  focus();
  ASSERT_EQ(win::GetActiveWindow(), m_hwnd);
  display::headless::begin_composition(win::ansi_to_utf8("你好"));
  win::DestroyWindow(m_hwnd);
  display::headless::pump_messages();
  EXPECT_EQ(display::headless::composition_held(), "") << "the window closed";
}

TEST_F(TextEditInputTest, ADisabledBoxTakesNoKeysOrCharacters) {
  open({.text = "abc"});
  edit.set_disabled(1);
  display::headless::pump_messages();
  edit.press_key(VK_BACK);
  type("x");
  compose("y");
  wait(50);
  EXPECT_EQ(edit.text(), "abc");
}

TEST_F(TextEditInputTest, TheShortcutsCopyCutPasteAndSelectAll) {
  open({.text = "abc"});
  tap('A', {VK_CONTROL});
  EXPECT_EQ(edit.selected_text(), "abc");
  tap('C', {VK_CONTROL});
  EXPECT_EQ(display::headless::clipboard(), "abc");
  tap(VK_LEFT, {VK_SHIFT});
  tap('X', {VK_CONTROL});
  display::headless::set_clipboard("XY");
  tap('V', {VK_CONTROL});
  EXPECT_EQ(edit.text(), "abXY");
  // With a key routine set, the shortcuts are the program's.
  edit.set_key_event(logger("key"));
  tap('A', {VK_CONTROL});
  EXPECT_FALSE(edit.has_selection());
}

// Ctrl+A read late, after the keyboard was read anew with Ctrl up (the focus went to another
// client, where Ctrl was let go, before the loop read the keys): the A selects all, and its control
// character is read with Ctrl too, as a shortcut's, so nothing is typed over the selection.
TEST_F(TextEditInputTest, CtrlAReadAfterCtrlWentUpElsewhereSelectsAllAndTypesNothing) {
  open({.text = "hello"});
  display::input::key(VK_CONTROL, true);
  display::input::key('A', true, false, U'a');
  display::input::keyboard_now(display::input::KeyboardState{});
  display::headless::pump_messages();
  EXPECT_EQ(edit.text(), "hello");
  EXPECT_EQ(edit.selected_text(), "hello");
}

// A read-only box refuses every change the user asks for, by key or by edit command, as it refuses
// typing; selecting and copying still work, and so do the program's own changes.
TEST_F(TextEditInputTest, AReadOnlyBoxRefusesTheUsersChanges) {
  open({.text = "abc", .input_mode = 1});
  const auto command = [&](win::UINT message) { send_control_message(edit.get_index(), m_hwnd, message); };
  tap('A', {VK_CONTROL});
  tap('C', {VK_CONTROL});
  EXPECT_EQ(display::headless::clipboard(), "abc");
  display::headless::set_clipboard("XY");
  events();
  tap('V', {VK_CONTROL});
  tap('X', {VK_CONTROL});
  tap(VK_DELETE);
  tap(VK_BACK);
  command(MSG_EDIT_PASTE);
  command(MSG_EDIT_CUT);
  command(MSG_EDIT_DELETE);
  type("z");
  EXPECT_EQ(edit.text(), "abc");
  EXPECT_EQ(edit.selected_text(), "abc");
  EXPECT_EQ(display::headless::clipboard(), "XY");
  EXPECT_EQ(events(), Texts{});
  tap(VK_END);
  tap(VK_BACK);
  tap(VK_HOME);
  tap(VK_DELETE);
  EXPECT_EQ(edit.text(), "abc");
  EXPECT_TRUE(edit.insert_text("d"));
  EXPECT_EQ(edit.text(), "dabc");
}

TEST_F(TextEditInputTest, PressingAndDraggingSelectsWithTheMouse) {
  open({.text = "abcdef"});
  events();
  const win::POINT from = point_at(1, 1, 1, 1);  // after "a"
  const win::POINT to = point_at(1, 1, 4, 1);    // after "d"
  press(from.x, from.y);
  EXPECT_EQ(caret_at(), (TextIndex{1, 1}));
  mouse_to(to.x, to.y);
  release(to.x, to.y);
  EXPECT_EQ(edit.selected_text(), "bcd");
  EXPECT_EQ(caret_at(), (TextIndex{1, 4}));
  EXPECT_EQ(events(), (Texts{"select 1 2 1 4"}));
  // Dragging back past the press selects the other way.
  press(to.x, to.y);
  EXPECT_FALSE(edit.has_selection());
  mouse_to(from.x, from.y);
  release(from.x, from.y);
  EXPECT_EQ(edit.selected_text(), "bcd");
}

TEST_F(TextEditInputTest, APressOnTheFrameMovesTheCaretToTheStart) {
  open({.text = "abc"});
  press(edit.get_x() + edit.width() - 1, edit.get_y() + 1);
  release(edit.get_x() + edit.width() - 1, edit.get_y() + 1);
  EXPECT_EQ(caret_at(), (TextIndex{1, 0}));
}

}  // namespace
}  // namespace toolkit::testing
