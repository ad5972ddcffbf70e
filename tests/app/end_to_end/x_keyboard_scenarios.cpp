// The keyboard as a user works it on an X display: text typed into the feedback window's message
// box after the window manager's own shortcuts took a key (Alt+Tab away and back, Alt+F4, the
// window menu of Alt+Space), Escape on the main menu after a switch away and back, mixed Chinese,
// accented and ASCII text typed quickly, and lines that reach the clipboard with the desktop's
// line ends. The box's text is read back through the clipboard (Ctrl+A, Ctrl+C). Each display the
// tests have instantiates these (x_keyboard.h).
#include "tests/app/end_to_end/x_keyboard.h"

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
    EXPECT_EQ(message_box_text("ab"), "ab") << program_says();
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
  EXPECT_EQ(message_box_text(typed), typed) << program_says();
}

// Lines typed into the message box and copied reach the desktop's clipboard with the desktop's
// line ends: LF, no CR.
TEST_P(Keyboard, LinesCopiedFromTheMessageBoxReachTheClipboardWithLineFeeds) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(open_message_box().has_value()) << "no feedback window with the keyboard\n" << program_says();
  ASSERT_TRUE(type("ab"));
  ASSERT_TRUE(keys("Return"));
  ASSERT_TRUE(type("cd"));
  EXPECT_EQ(message_box_text("ab\ncd"), "ab\ncd") << program_says();
}

}  // namespace

}  // namespace app::end_to_end
