// The text box's view: scrolling a position into view vertically and horizontally, the scroll
// bar's moves with the scroll event, and the relayout after a change of size that keeps the caret
// on its character.
#include "tests/toolkit/controls/text_edit_fixture.h"

namespace toolkit::testing {
namespace {

// Twenty one-line paragraphs "p1".."p20" in a 100 x 80 framed box (text area 3..77, 20-pixel
// lines): four lines show at a time.
std::string twenty_paragraphs() {
  std::string text;
  for (int i = 1; i <= 20; ++i) text += (i > 1 ? "\r\n" : "") + ("p" + std::to_string(i));
  return text;
}

TEST_F(TextEditTest, ScrollingToAPositionBringsItsLineIntoView) {
  EditProbe edit;
  make(edit, 100, 80, {.text = twenty_paragraphs(), .multi_line = true});
  ASSERT_EQ(edit.first_visible(), (TextPosition{1, 1, 0}));
  const std::int32_t maximum = edit.get_scroll_info().maximum;
  ASSERT_EQ(maximum, 3 + 20 * 20 - 74);

  struct Case {
    const char* what;
    int paragraph;
    bool moves;
    int scroll_y;
    int first_visible;
  };
  const Case cases[] = {
      // Paragraph 10 spans content 183..203: its bottom meets the area's bottom (77).
      {"down to a line below the view", 10, true, 183 + 20 - 74 - 1, 7},
      {"a line already in view", 8, false, 183 + 20 - 74 - 1, 7},
      // Paragraph 3's top (view 43 - scroll - 1) comes to the area's top.
      {"up to a line above the view", 3, true, 43 - 3 - 1, 3},
      {"the last line", 20, true, maximum - 1, 17},
      {"the first line", 1, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(edit.scroll_to_position(c.paragraph, 1, 0), c.moves);
    EXPECT_EQ(edit.scroll_y(), c.scroll_y);
    EXPECT_EQ(edit.get_scroll_info().position, c.scroll_y + 1);
    EXPECT_EQ(edit.first_visible().paragraph, c.first_visible);
    const TextRect r = edit.line_rect(c.paragraph, 1);
    EXPECT_GE(r.top + 1, edit.text_rect().top);
    EXPECT_LE(r.bottom, edit.text_rect().bottom);
    // The last visible paragraph is the first whose line reaches below the area.
    const TextRect last = edit.line_rect(edit.last_visible().paragraph, 1);
    EXPECT_TRUE(last.bottom > edit.text_rect().bottom || edit.last_visible().paragraph == 20);
  }
}

TEST_F(TextEditTest, TheScrollBarMovesTheViewAndFiresTheScrollEvent) {
  EditProbe edit;
  make(edit, 100, 80, {.text = twenty_paragraphs(), .multi_line = true});
  const std::int32_t maximum = edit.get_scroll_info().maximum;
  edit.on_scroll(logger("scroll"));
  struct Case {
    int position;
    int scroll_y;
    std::string event;
  };
  const std::string index = std::to_string(edit.get_index());
  const std::string max = std::to_string(maximum);
  const Case cases[] = {
      {41, 40, "scroll w " + index + " 41 " + max + " 1"},
      {41, 40, "scroll w " + index + " 41 " + max + " 0"},
      {0, 0, "scroll w " + index + " 0 " + max + " 0"},
      {maximum + 50, maximum - 1, "scroll w " + index + " " + std::to_string(maximum + 50) + " " + max + " 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("position " + std::to_string(c.position));
    edit.fire_scroll_event(m_hwnd, edit.get_index(), c.position);
    EXPECT_EQ(edit.scroll_y(), c.scroll_y);
    EXPECT_EQ(take_log(), (std::vector<std::string>{c.event}));
  }
}

TEST_F(TextEditTest, AWheelStepScrollsByTheFontSize) {
  EditProbe edit;
  make(edit, 100, 80, {.text = twenty_paragraphs(), .multi_line = true});
  edit.on_scroll(logger("scroll"));
  edit.scroll_by_wheel(true);
  EXPECT_EQ(edit.scroll_y(), 20);
  edit.scroll_by_wheel(true);
  EXPECT_EQ(edit.scroll_y(), 40);
  EXPECT_EQ(edit.first_visible().paragraph, 3);
  edit.scroll_by_wheel(false);
  EXPECT_EQ(edit.scroll_y(), 20);
  const std::string head = "scroll w " + std::to_string(edit.get_index()) + " ";
  const std::string max = " " + std::to_string(edit.get_scroll_info().maximum);
  EXPECT_EQ(take_log(), (std::vector<std::string>{head + "21" + max + " 1", head + "41" + max + " 1",
                                                  head + "21" + max + " 0"}));
}

TEST_F(TextEditTest, ClickingTheScrollBarScrollsTheText) {
  // The box at (10, 10): its bar at 86..98 x 3..77 inside it, arrows 15 high.
  EditProbe edit;
  make(edit, 100, 80, {.text = twenty_paragraphs(), .multi_line = true});
  edit.on_scroll(logger("scroll"));
  const std::string head = "scroll w " + std::to_string(edit.get_index()) + " ";
  const std::string max = " " + std::to_string(edit.get_scroll_info().maximum);
  click(10 + 92, 10 + 3 + 74 - 8);
  EXPECT_EQ(edit.scroll_y(), 20);
  EXPECT_EQ(edit.first_visible().paragraph, 2);
  click(10 + 92, 10 + 3 + 8);
  EXPECT_EQ(edit.scroll_y(), 0);
  EXPECT_EQ(take_log(), (std::vector<std::string>{head + "21" + max + " 1", head + "1" + max + " 0"}));
}

TEST_F(TextEditTest, TheScrollInformationCarriesThePageStep) {
  EditProbe edit;
  make(edit, 100, 80, {.text = twenty_paragraphs(), .multi_line = true});
  const TextScrollBarState before = edit.get_scroll_info();
  EXPECT_EQ(before.page_step, 10);
  edit.set_scroll_info(std::nullopt, std::nullopt, std::nullopt, 30, std::nullopt);
  const TextScrollBarState after = edit.get_scroll_info();
  EXPECT_EQ(after.page_step, 30);
  EXPECT_EQ(after.maximum, before.maximum);
  EXPECT_EQ(after.position, before.position);
  EXPECT_EQ(after.small_step, before.small_step);
  EXPECT_EQ(after.wheel_step, before.wheel_step);
  // A press on the track below the thumb (the bar at 86..98 x 3..77 in the box at (10, 10)) pages
  // by the new step.
  click(10 + 92, 10 + 3 + 45);
  EXPECT_EQ(edit.scroll_y(), 30);
  edit.set_scroll_info(std::nullopt, std::nullopt, std::nullopt, std::nullopt, 7);
  EXPECT_EQ(edit.get_scroll_info().wheel_step, 7);
  EXPECT_EQ(edit.get_scroll_info().page_step, 30);
}

TEST_F(TextEditTest, NumberModeKeepsRoomForItsSpinButtonWhichStepsTheNumber) {
  // A 100-pixel single-line box with a 2-pixel frame and margins of 3, at (10, 10).
  EditProbe edit;
  make(edit, 100, 30, {});
  ASSERT_EQ(edit.text_rect().right, 100 - 2 - 3);
  edit.set_number_mode(true);
  EXPECT_EQ(edit.text_rect().right, 100 - 2 - 16 - 4 - 3);
  SpinButton& spin = edit.spin_button();
  EXPECT_EQ(spin.visible(), 1);
  EXPECT_EQ(std::vector<int>({spin.left(), spin.top(), spin.width(), spin.height()}),
            std::vector<int>({78, edit.text_rect().top, 16, edit.text_rect().height()}));
  // The upper button raises the number, the lower one lowers it, held within 0..100.
  const int x = 10 + 78 + 8;
  click(x, 10 + 3 + 4);
  click(x, 10 + 3 + 4);
  EXPECT_EQ(edit.text(), "2");
  for (int i = 0; i < 3; ++i) click(x, 10 + 27 - 4);
  EXPECT_EQ(edit.text(), "0");
  // Without number mode the buttons go and the text has its room back.
  edit.set_number_mode(false);
  EXPECT_EQ(spin.visible(), 0);
  EXPECT_EQ(edit.text_rect().right, 100 - 2 - 3);
}

TEST_F(TextEditTest, ADisabledBoxDoesNotScroll) {
  EditProbe edit;
  make(edit, 100, 80, {.text = twenty_paragraphs(), .multi_line = true});
  edit.set_disabled(1);
  EXPECT_FALSE(edit.scroll_to_position(20, 1, 0));
  EXPECT_EQ(edit.scroll_y(), 0);
}

TEST_F(TextEditTest, TheSingleLineScrollsSidewaysToKeepTheCaretInView) {
  // 26 characters of 10 pixels in a text area 4..97 (93 wide): the line is 260 wide.
  EditProbe edit;
  make(edit, 100, 32, {.text = "abcdefghijklmnopqrstuvwxyz", .border = false});
  ASSERT_EQ(edit.max_line_width(), 260);
  struct Case {
    const char* what;
    int column;
    int scroll_x;
  };
  const Case cases[] = {
      // Character 15 ends at 154: it ends one pixel inside the right edge.
      {"to the right", 15, 154 - 97 + 1},
      {"a column in view", 10, 154 - 97 + 1},
      // The line end: held at the widest line less the area.
      {"to the end", 26, 260 - 93},
      {"back to the start", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    edit.put_caret({1, 1, c.column});
    edit.set_caret(1, 1, c.column);
    edit.scroll_to_position(1, 1, c.column);
    EXPECT_EQ(edit.scroll_x(), c.scroll_x);
    EXPECT_LE(edit.char_x(1, 1, c.column, 1), edit.text_rect().right);
    EXPECT_GE(edit.char_x(1, 1, c.column, 0), edit.text_rect().left);
    // The caret point follows the offset.
    EXPECT_EQ(edit.caret_point().X, static_cast<float>(c.column == 0 ? 4 : edit.char_x(1, 1, c.column, 1)));
  }
}

TEST_F(TextEditTest, AfterAResizeTheCaretStaysOnItsCharacter) {
  // Ten 10-pixel characters: lines of three in a 35-pixel area, of five in a 55-pixel one.
  EditProbe edit;
  make(edit, 42, 100, {.text = "abcdefghij", .border = false, .multi_line = true, .scroll_bar = false});
  edit.put_caret({1, 3, 1});  // after g, index 7
  edit.set_width(62);
  EXPECT_EQ(lines_of(edit, 1), (Lines{{1, 5}, {6, 10}}));
  EXPECT_EQ(edit.caret(), (TextPosition{1, 2, 2}));
  EXPECT_EQ(edit.caret_point().X, 4.0F + 70 - 50);
}

TEST_F(TextEditTest, AResizeThatShortensTheContentLowersTheView) {
  EditProbe edit;
  make(edit, 100, 80, {.text = twenty_paragraphs(), .multi_line = true});
  edit.scroll_to_position(20, 1, 0);
  edit.set_height(420);
  EXPECT_EQ(edit.scroll_y(), 0);
  EXPECT_EQ(edit.first_visible(), (TextPosition{1, 1, 0}));
  EXPECT_TRUE(edit.get_scroll_info().disabled);
}

}  // namespace
}  // namespace toolkit::testing
