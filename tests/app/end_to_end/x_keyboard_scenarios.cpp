// The keyboard as a user works it on an X display: text typed into the feedback window's message
// box after the window manager's own shortcuts took a key (Alt+Tab away and back, Alt+F4, the
// window menu of Alt+Space), Escape on the main menu after a switch away and back, mixed
// Chinese, accented and ASCII text typed quickly, text typed on German, French, British and
// Russian keyboard layouts (set on the display for the scenario, and put back after it), a dead
// key left in a box that ends with the box's focus, and lines that reach the clipboard with the
// desktop's line ends. The box's text is read back
// through the clipboard (Ctrl+A, Ctrl+C). Each display the tests have instantiates these
// (x_keyboard.h).
#include "tests/app/end_to_end/x_keyboard.h"

#include <optional>

#include "tests/platform/display/gtk/x_keyboard_layout.h"

namespace app::end_to_end {

namespace {

// After the window manager takes a key combination with Alt (Alt's release goes to its grab), the
// keys typed next reach the box as what they are.
TEST_P(Keyboard, TypingGoesOnAfterTheWindowManagersShortcuts) {
  if (!GetParam().window_manager) GTEST_SKIP() << "no window manager, no shortcuts of its own";
  const std::pair<const char*, Shortcut> cases[] = {
      {"Alt+Tab away and back", Shortcut::SwitchAwayAndBack},
      {"Alt+F4, which the window refuses", Shortcut::Close},
      {"the window menu of Alt+Space, closed with Escape", Shortcut::WindowMenu},
  };
  OtherWindow other(*x, "another program");
  for (const auto& [name, shortcut] : cases) {
    SCOPED_TRACE(name);
    ASSERT_NO_FATAL_FAILURE(start());
    const std::optional<ProgramWindow> feedback = open_message_box();
    ASSERT_TRUE(feedback.has_value()) << "no feedback window with the keyboard\n" << program_says();
    ASSERT_TRUE(type("a"));
    ASSERT_NO_FATAL_FAILURE(use(shortcut, feedback->id));
    ASSERT_TRUE(type("b"));
    EXPECT_EQ(message_box_text("ab"), "ab") << reads_say();
    program.reset();
  }
}

// Alt+Tab away and back, then the menu: Escape closes it.
TEST_P(Keyboard, EscapeClosesTheMenuAfterASwitchAwayAndBack) {
  if (!GetParam().window_manager) GTEST_SKIP() << "no window manager, no switching";
  OtherWindow other(*x, "another program");
  ASSERT_NO_FATAL_FAILURE(start());
  const std::optional<ProgramWindow> main = main_window();
  ASSERT_TRUE(main.has_value());
  click_at(on_window(kMainLeftEdge));
  ASSERT_TRUE(eventually([&] { return active_window(*x) == main->id; })) << program_says();
  ASSERT_NO_FATAL_FAILURE(switch_away_and_back(main->id));
  const auto [mx, my] = on_window(kMainLeftEdge);
  x->click(mx, my, 3);
  ASSERT_TRUE(wait_for_menu().has_value()) << "no menu\n" << program_says();
  ASSERT_TRUE(keys("Escape"));
  EXPECT_TRUE(wait_until_menu_closed()) << "Escape left the menu open\n" << program_says();
}

// Text typed at a key every 60 ms, characters of keys and characters without keys of their own
// mixed, reads back as typed.
TEST_P(Keyboard, MixedTextTypedQuicklyReadsBackAsTyped) {
  const std::string typed = reinterpret_cast<const char*>(u8"C区: 你好 ü é, ab 中文 déjà vu");
  const BoundKeys bound(*x, typed);
  ASSERT_TRUE(bound.complete()) << "no spare key code for each character";
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(open_message_box().has_value()) << "no feedback window with the keyboard\n" << program_says();
  ASSERT_TRUE(type(typed));
  EXPECT_EQ(message_box_text(typed), typed) << reads_say();
}

// Text typed with the keys of a keyboard layout other than US, as a person of that country types
// it (Shift, AltGr and dead keys, a key every 60 ms), reads back as typed, a switch away and back
// between its halves where a window manager runs. The display's layout is put back after each.
TEST_P(Keyboard, TextTypedOnEachLayoutReadsBackAsTyped) {
  struct Case {
    const char* layouts;
    const char* first_half;  // the keys, as xdotool names them on that layout
    const char* second_half;
    const char8_t* expected;
  };
  const Case cases[] = {
      {"de", "a shift+7 b shift+2 c shift+8 d",
       "shift+9 shift+0 e shift+ssharp ISO_Level3_Shift+q dead_circumflex e", u8"a/b\"c(d)=e?@\u00EA"},
      {"fr", "shift+eacute shift+agrave shift+eacute shift+apostrophe space a",
       "ISO_Level3_Shift+agrave b shift+semicolon f r space dead_circumflex e", u8"2024 a@b.fr \u00EA"},
      {"gb", "shift+2 shift+apostrophe", "numbersign shift+numbersign", u8"\"@#~"},
  };
  std::optional<OtherWindow> other;
  if (GetParam().window_manager) other.emplace(*x, "another program");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layouts);
    velmora_test::KeyboardLayout layout(display_name, c.layouts);
    ASSERT_TRUE(layout.set()) << "setxkbmap cannot set " << c.layouts;
    ASSERT_NO_FATAL_FAILURE(start());
    const std::optional<ProgramWindow> feedback = open_message_box();
    ASSERT_TRUE(feedback.has_value()) << "no feedback window with the keyboard\n" << program_says();
    ASSERT_TRUE(keys(c.first_half));
    if (other) {
      ASSERT_NO_FATAL_FAILURE(switch_away_and_back(feedback->id));
    }
    ASSERT_TRUE(keys(c.second_half));
    const std::string expected = reinterpret_cast<const char*>(c.expected);
    EXPECT_EQ(message_box_text(expected), expected) << reads_say();
    program.reset();
  }
}

// Digits typed on a French keyboard (its top row gives them with Shift) go into the contact box,
// which takes digits only.
TEST_P(Keyboard, DigitsTypedOnAFrenchKeyboardGoIntoTheContactBox) {
  velmora_test::KeyboardLayout layout(display_name, "fr");
  ASSERT_TRUE(layout.set());
  ASSERT_NO_FATAL_FAILURE(start());
  const std::optional<ProgramWindow> feedback = open_message_box();
  ASSERT_TRUE(feedback.has_value()) << "no feedback window with the keyboard\n" << program_says();
  click_at(point_in(*feedback, kContactBox));
  ASSERT_TRUE(keys("shift+ampersand shift+eacute shift+quotedbl shift+apostrophe shift+parenleft shift+agrave"));
  EXPECT_EQ(message_box_text("123450"), "123450") << reads_say();
}

// On a Russian keyboard, alone or with a Latin group beside it as a desktop often sets it up,
// Cyrillic text types (Shift making a capital), and Ctrl with the keys of A, C and V (key codes 38, 54 and 55, whose
// Cyrillic letters are ф, с and м) selects, copies and pastes.
TEST_P(Keyboard, ShortcutsWorkOnARussianKeyboard) {
  for (const char* layouts : {"ru", "ru,us"}) {
    SCOPED_TRACE(layouts);
    velmora_test::KeyboardLayout layout(display_name, layouts);
    ASSERT_TRUE(layout.set());
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(open_message_box().has_value()) << "no feedback window with the keyboard\n" << program_says();
    const std::string typed = reinterpret_cast<const char*>(u8"Мир");
    ASSERT_TRUE(keys("shift+55 56 43"));  // the keys of м, и and р
    const std::string select_and_copy = "ctrl+38 ctrl+54";
    EXPECT_EQ(message_box_text(typed, select_and_copy), typed) << reads_say();
    ASSERT_TRUE(keys("End ctrl+55"));
    EXPECT_EQ(message_box_text(typed + typed, select_and_copy), typed + typed) << reads_say();
    program.reset();
  }
}

// A layout switched while the program runs types right at once: US, then German, then French.
TEST_P(Keyboard, ALayoutSwitchedWhileTheProgramRunsTypesAtOnce) {
  velmora_test::KeyboardLayout layout(display_name, "us");
  ASSERT_TRUE(layout.set());
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(open_message_box().has_value()) << "no feedback window with the keyboard\n" << program_says();
  ASSERT_TRUE(keys("a shift+2"));
  ASSERT_TRUE(layout.switch_to("de"));
  ASSERT_TRUE(keys("shift+7 shift+2"));
  ASSERT_TRUE(layout.switch_to("fr"));
  ASSERT_TRUE(keys("shift+eacute"));
  EXPECT_EQ(message_box_text("a@/\"2"), "a@/\"2") << reads_say();
}

// A dead key pressed in a box and left there ends with the box's focus: pressed in the message box
// before the feedback window closes, the first key typed after it is reopened types its own
// character; pressed before a click into the QQ box, the digit typed there is no accented
// character that the box refuses.
TEST_P(Keyboard, ADeadKeyEndsWithItsBox) {
  velmora_test::KeyboardLayout layout(display_name, "de");
  ASSERT_TRUE(layout.set());
  ASSERT_NO_FATAL_FAILURE(start());
  std::optional<ProgramWindow> feedback = open_message_box();
  ASSERT_TRUE(feedback.has_value()) << "no feedback window with the keyboard\n" << program_says();
  ASSERT_TRUE(keys("dead_circumflex"));
  click_at(point_in(*feedback, kFeedbackClose));
  ASSERT_TRUE(destroyed(*feedback)) << "the feedback window does not close\n" << program_says();
  feedback = open_message_box();
  ASSERT_TRUE(feedback.has_value()) << "no feedback window with the keyboard\n" << program_says();
  ASSERT_TRUE(keys("e"));
  EXPECT_EQ(message_box_text("e"), "e") << reads_say();

  ASSERT_TRUE(keys("dead_circumflex"));
  click_at(point_in(*feedback, kContactBox));
  ASSERT_TRUE(keys("1"));
  EXPECT_EQ(message_box_text("1"), "1") << reads_say();
}

// Lines typed into the message box and copied reach the desktop's clipboard with the desktop's
// line ends: LF, no CR.
TEST_P(Keyboard, LinesCopiedFromTheMessageBoxReachTheClipboardWithLineFeeds) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(open_message_box().has_value()) << "no feedback window with the keyboard\n" << program_says();
  ASSERT_TRUE(type("ab"));
  ASSERT_TRUE(keys("Return"));
  ASSERT_TRUE(type("cd"));
  EXPECT_EQ(message_box_text("ab\ncd"), "ab\ncd") << reads_say();
}

}  // namespace

}  // namespace app::end_to_end
