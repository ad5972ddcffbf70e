// The text box's properties and events: the input mode and its mask, a paragraph's text, margins
// and spacing, a bound control, and the six events as the program receives them.
#include <gtest/gtest.h>

#include "tests/toolkit/controls/text_edit_session.h"

namespace toolkit::testing {
namespace {

using Texts = std::vector<std::string>;

// Adds nothing to the session; it only gives these tests a suite name of their own.
class TextEditPropertiesTest : public TextEditSession {};

TEST_F(TextEditPropertiesTest, PasswordModeMasksTheTextAndGivesItBack) {
  // With an empty mask given, the three characters still show as "***", while text() answers the
  // real ones.
  open({.text = "abc", .password_char = ""});
  EXPECT_EQ(edit.set_input_mode(2), TextInputMode::Password);
  EXPECT_EQ(paragraphs(), (Texts{"***"}));
  EXPECT_EQ(edit.text(), "abc");
  type("d");
  EXPECT_EQ(edit.text(), "abcd");
  // Editing must keep the mask and the real text in step: Backspace takes the "d" just typed, then
  // Home and Delete take the "a", which leaves "bc".
  tap(VK_BACK);
  tap(VK_HOME);
  tap(VK_DELETE);
  EXPECT_EQ(edit.text(), "bc");
  EXPECT_EQ(edit.set_input_mode(0), TextInputMode::Any);
  EXPECT_EQ(paragraphs(), (Texts{"bc"}));
  EXPECT_EQ(edit.text(), "bc");
}

TEST_F(TextEditPropertiesTest, TheInputModeRefusesWhatItCannotBe) {
  open_multi_line({.text = "ab"});
  // A multi-line box refuses the password mode, and 5 and -1 are no modes at all; each time the
  // answer is the mode still in force.
  EXPECT_EQ(edit.set_input_mode(2), TextInputMode::Any);
  EXPECT_EQ(edit.set_input_mode(5), TextInputMode::Any);
  EXPECT_EQ(edit.set_input_mode(-1), TextInputMode::Any);
  // Digits is accepted although "ab" holds none: the mode does not filter text already there.
  EXPECT_EQ(edit.set_input_mode(3), TextInputMode::Digits);
  EXPECT_EQ(edit.text(), "ab");
}

TEST_F(TextEditPropertiesTest, AnEmptyMaskIsNeverTaken) {
  open({.input_mode = 2, .password_char = ""});
  EXPECT_EQ(edit.password_char(), "*");
  EXPECT_EQ(edit.password_char("#"), "#");
  EXPECT_EQ(edit.password_char(""), "#");
  // The text already shown keeps its mask.
  type("ab");
  edit.password_char("+");
  EXPECT_EQ(paragraphs(), (Texts{"##"}));
}

TEST_F(TextEditPropertiesTest, AParagraphsNewTextIsMeasuredAndWrapped) {
  // The box is only 80 wide so that the first paragraph wraps; the shorter text must then bring it
  // back to one line.
  open_multi_line({.place = {.left = 20, .top = 20, .width = 80, .height = 120}, .text = "a long first paragraph\r\nsecond"});
  ASSERT_GT(edit.paragraph(1).line_count(), 1);
  // Taken before the change, because paragraph 2 has to move up once paragraph 1 loses lines.
  const std::int32_t second_top = edit.paragraph(2).top;
  edit.set_paragraph_text(1, "ab");
  EXPECT_EQ(edit.paragraph_text(1), "ab");
  EXPECT_EQ(edit.paragraph(1).char_widths.size(), 2u);
  EXPECT_GT(edit.paragraph(1).char_widths[1], 0.0f);
  EXPECT_EQ(edit.paragraph(1).line_count(), 1);
  EXPECT_EQ(edit.paragraph(1).line(1).count, 2);
  EXPECT_LT(edit.paragraph(2).top, second_top);
  // There is no paragraph 3, so the call changes nothing and adds none.
  edit.set_paragraph_text(3, "nothing");
  EXPECT_EQ(edit.paragraph_count(), 2);
}

TEST_F(TextEditPropertiesTest, MarginsSpacingAndColoursKeepWhatTheyAreGiven) {
  open();
  EXPECT_EQ(edit.horizontal_margin(0), 3);
  EXPECT_EQ(edit.horizontal_margin(5), 5);
  EXPECT_EQ(edit.top_margin(), 0);
  // The line spacing keeps only the low eight bits: 300 - 256 = 44. The 7 fits and comes back as
  // given.
  EXPECT_EQ(edit.set_spacing(300, 7), 7);
  EXPECT_EQ(edit.line_spacing(), 44);
  edit.set_selection_colours(0x0000FF, 128, std::nullopt, std::nullopt, false);
  EXPECT_EQ(edit.selected_text_colour(), 0x0000FF);
  EXPECT_EQ(edit.selected_text_alpha(), 128);
  // One call colours both the border and the caret; 90 goes to the selection's alpha and 80 to the
  // caret's.
  edit.set_accent_colour(0x00FF00, 90, 80);
  EXPECT_EQ(edit.border_colour(), 0x00FF00);
  EXPECT_EQ(edit.caret_colour(), 0x00FF00);
  EXPECT_EQ(edit.caret_alpha(), 80);
  EXPECT_EQ(edit.selection_alpha(), 90);
}

TEST_F(TextEditPropertiesTest, ABoundControlNarrowsTheTextOnce) {
  open();
  other.create(m_hwnd, {.place = {.left = 0, .top = 0, .width = 30, .height = 16}});
  const std::int32_t right = edit.text_rect().right;
  EXPECT_TRUE(edit.bind_control(other.get_index()));
  // The text gives up the bound control's width of 30 and a gap of 2. A second bind is refused, so
  // the space is not taken twice, and so is one on a box that was never created.
  EXPECT_EQ(edit.text_rect().right, right - 30 - 2);
  EXPECT_FALSE(edit.bind_control(other.get_index()));
  EXPECT_FALSE(TextEdit().bind_control(1));
}

// The six events, each as the program's routine receives it after the window and the index.
TEST_F(TextEditPropertiesTest, TheSixEvents) {
  open_multi_line({.place = {.left = 20, .top = 20, .width = 200, .height = 60},
                   .text = "abc\r\ndef\r\nghi\r\njkl\r\nmno\r\npqr\r\nstu\r\nvwx"});
  // The session already logs change, selection and number events; these three complete the six.
  edit.set_char_event(logger("char"));
  edit.set_wheel_event(logger("wheel"));
  edit.set_scroll_event(logger("scroll"));
  edit.set_caret_index(1, 0);
  // Empties the log, so that only what follows is compared.
  events();
  type("x");
  // The caret stands behind the "x", so Shift and Right select character 2 alone. Start and end
  // both name a selected character, hence "select 1 2 1 2".
  key(VK_SHIFT, true);
  tap(VK_RIGHT);
  key(VK_SHIFT, false);
  // The number event fires even though a multi-line box has no number mode.
  edit.step_number(m_hwnd, edit.get_index(), -1);
  wheel(edit.get_x() + 50, edit.get_y() + 30, -120);
  const std::int32_t maximum = edit.get_scroll_info().maximum;
  // One wheel notch scrolls by the font size: the wheel event reports position 1, from before the
  // turn, and the scroll event 1 + step. The closing 1 in both stands for downwards.
  const std::int32_t step = static_cast<std::int32_t>(edit.font_size());
  EXPECT_EQ(events(), (Texts{"char 120", "change", "select 1 2 1 2", "number -1",
                             "wheel 1 " + std::to_string(maximum) + " 1",
                             "scroll " + std::to_string(1 + step) + " " + std::to_string(maximum) + " 1"}));
}

TEST_F(TextEditPropertiesTest, TheEventsAsTypedCallbacks) {
  open_multi_line({.text = "ab"});
  std::vector<std::string> seen;
  edit.when_changed([&] { seen.push_back("changed"); });
  edit.when_selection_changed([&](TextIndex start, TextIndex end) {
    seen.push_back("selected " + std::to_string(start.index) + ".." + std::to_string(end.index));
  });
  edit.when_number_stepped([&](std::int32_t step) { seen.push_back("step " + std::to_string(step)); });
  edit.when_wheel([&](std::int32_t, std::int32_t, bool down) { seen.push_back(down ? "wheel down" : "wheel up"); });
  type("c");
  // Shift and Left from the end of "abc" select the "c", character 3, so both ends are 3.
  tap(VK_LEFT, {VK_SHIFT});
  edit.step_number(m_hwnd, edit.get_index(), 2);
  wheel(edit.get_x() + 10, edit.get_y() + 10, 120);
  EXPECT_EQ(seen, (Texts{"changed", "selected 3..3", "step 2", "wheel up"}));
}

TEST_F(TextEditPropertiesTest, NumberModeStepsTheValueWithinItsRange) {
  open({.place = {.left = 20, .top = 20, .width = 100, .height = 30}, .text = "fifty"});
  const std::int32_t right = edit.text_rect().right;
  EXPECT_TRUE(edit.set_number_mode(true));
  EXPECT_EQ(edit.text_rect().right, right - TEXT_EDIT_SPIN_WIDTH - 4);
  EXPECT_EQ(edit.text(), "fifty");  // the text stays until a step
  struct Step {
    std::int32_t step;
    const char* shown;
  };
  // The value lives in the box, not in its text: typing does not change where a step starts.
  const Step steps[] = {{-1, "1"}, {-6, "7"}, {1, "6"}, {7, "0"}, {1, "0"}, {-150, "100"}, {-1, "100"}};
  // A step is subtracted and the result held to 0..100: from 0, -1 gives 1, -6 gives 7, 1 gives 6,
  // and 7 would give -1 but stops at 0. Likewise -150 stops at 100.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.step);
    edit.step_number(m_hwnd, edit.get_index(), s.step);
    EXPECT_EQ(edit.text(), s.shown);
  }
  // The new text does not touch the value, which is still 100, so a step of 1 shows 99.
  edit.set_text("fifty");
  edit.step_number(m_hwnd, edit.get_index(), 1);
  EXPECT_EQ(edit.text(), "99");
  EXPECT_TRUE(edit.set_number_mode(true, -5, 5));
  edit.step_number(m_hwnd, edit.get_index(), 1);
  EXPECT_EQ(edit.text(), "5");  // 98 held to the new maximum
  // 5 - 20 = -15, held to the minimum of -5.
  edit.step_number(m_hwnd, edit.get_index(), 20);
  EXPECT_EQ(edit.text(), "-5");
  EXPECT_FALSE(edit.set_number_mode(false));
  EXPECT_EQ(edit.text_rect().right, right);
  // With the mode off a step leaves the text alone, but the event is still sent.
  edit.step_number(m_hwnd, edit.get_index(), 1);
  EXPECT_EQ(edit.text(), "-5");
  EXPECT_EQ(events().back(), "number 1");
}

TEST_F(TextEditPropertiesTest, AMultiLineBoxHasNoNumberMode) {
  open_multi_line();
  EXPECT_FALSE(edit.set_number_mode(true));
  // Without a value the call only answers the current mode.
  EXPECT_EQ(edit.set_number_mode(std::nullopt), false);
}

TEST_F(TextEditPropertiesTest, TheSpinButtonStepsANumberFieldWithinItsRange) {
  open({.place = {.left = 20, .top = 20, .width = 100, .height = 30}});
  EXPECT_TRUE(edit.set_number_mode(true, 0, 2));
  SpinButton& spin = edit.spin_button();
  ASSERT_EQ(spin.visible(), 1);
  // The spin button's place is relative to the box, so the box's own is added to get window
  // points. The two heights lie 2 pixels inside its upper and lower edges, one in each half.
  const int x = edit.get_x() + spin.left() + spin.width() / 2;
  const int upper = edit.get_y() + spin.top() + 2;
  const int lower = edit.get_y() + spin.top() + spin.height() - 2;
  events();
  Texts shown;
  // Three clicks up and one down within 0..2: the third is held at 2.
  for (const int y : {upper, upper, upper, lower}) {
    click(x, y);
    wait(600);  // no double click
    shown.push_back(edit.text());
  }
  EXPECT_EQ(shown, (Texts{"1", "2", "2", "1"}));
  // The upper half sends -1, as steps are subtracted. The third click leaves the text at "2" and
  // still fires both events, the change before the number.
  EXPECT_EQ(events(), (Texts{"change", "number -1", "change", "number -1", "change", "number -1", "change", "number 1"}));
}

}  // namespace
}  // namespace toolkit::testing
