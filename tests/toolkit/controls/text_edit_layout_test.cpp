// The text box's layout: how paragraphs wrap (double-byte characters whole), where lines and
// paragraphs lie, positions to indices and points and back, and the text rectangle with the scroll
// range around it.
#include "tests/toolkit/controls/text_edit_fixture.h"

namespace toolkit::testing {
namespace {

// A multi-line box without frame or scroll bar: the text area is 7 pixels narrower than the box
// (margins of 3 and one pixel either side).
TextEdit::CreateOptions plain_multi_line(const std::string& text) {
  return {.text = text, .border = false, .multi_line = true, .scroll_bar = false};
}

TEST_F(TextEditTest, ParagraphsBreakBeforeTheCharacterThatOverflows) {
  struct Case {
    const char* what;
    int area;
    std::string text;
    Lines lines;
  };
  const Case cases[] = {
      {"three 10-pixel characters fit 35 pixels", 35, "abcdefg", {{1, 3}, {4, 6}, {7, 7}}},
      {"a double-byte character moves whole", 35, "ab中cd", {{1, 2}, {3, 4}, {5, 5}}},
      {"a character wider than the area stands alone", 15, "中a", {{1, 1}, {2, 2}}},
      {"spaces have a width", 25, "     ", {{1, 2}, {3, 4}, {5, 5}}},
      {"an area of width 0 gives a line per character", 0, "ab", {{1, 1}, {2, 2}}},
      {"a negative area gives a line per character", -3, "a中", {{1, 1}, {2, 2}}},
      {"an empty paragraph has one empty line", 35, "", {{0, 0}}},
      {"exactly full", 40, "中中", {{1, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextEdit edit;
    ASSERT_GT(make(edit, c.area + 7, 60, plain_multi_line(c.text)), 0);
    ASSERT_EQ(edit.text_rect().width(), c.area);
    EXPECT_EQ(lines_of(edit, 1), c.lines);
    for (const TextLine& line : edit.paragraph(1).lines) {
      EXPECT_EQ(line.count, line.first == 0 ? 0 : line.last - line.first + 1);
      EXPECT_EQ(line.height, 20);
    }
    edit.destroy();
  }
}

TEST_F(TextEditTest, WidthsAreSummedTruncatingAfterEachCharacter) {
  // At 11 pixels an ASCII character is 5.5 wide: 5, 10, 15 (not 16.5) after three, so a 15-pixel
  // area holds three of them.
  TextEdit edit;
  make(edit, 15 + 7, 60, plain_multi_line("abcd"), 11);
  EXPECT_EQ(lines_of(edit, 1), (Lines{{1, 3}, {4, 4}}));
  EXPECT_EQ(edit.line_rect(1, 1).right - edit.line_rect(1, 1).left, 15);
}

TEST_F(TextEditTest, ParagraphsAndLinesStackWithTheirSpacing) {
  // Two paragraphs of two lines, font 12 (ASCII 6 wide), line spacing 1, paragraph spacing 0.
  TextEdit edit;
  make(edit, 12 + 7, 100, plain_multi_line("abcd\r\nefgh"), 12);
  const std::int32_t top = edit.text_rect().top;
  ASSERT_EQ(edit.paragraph_count(), 2);
  EXPECT_EQ(edit.paragraph(1).top, top);
  EXPECT_EQ(edit.paragraph(1).height, 25);
  EXPECT_EQ(edit.paragraph(2).top, top + 25);
  EXPECT_EQ(edit.paragraph(2).line(2).y, top + 25 + 13);

  TextEdit spaced;
  auto o = plain_multi_line("abcd\r\nefgh");
  o.spacing = 0x0503;  // line spacing 3, paragraph spacing 0x503
  make(spaced, 12 + 7, 100, o, 12);
  spaced.set_left(100);
  EXPECT_EQ(spaced.paragraph(1).height, 12 + 3 + 12);
  EXPECT_EQ(spaced.paragraph(2).top, spaced.text_rect().top + 27 + 0x503);
}

TEST_F(TextEditTest, TheSingleLineIsCentredVerticallyAndAlignedHorizontally) {
  struct Case {
    TextAlign align;
    std::string text;
    int left;
  };
  // A 100-pixel box without frame: text area 4..97 (93 wide); "abc" at 12 pixels is 18 wide.
  const Case cases[] = {
      {TextAlign::Left, "abc", 4},
      {TextAlign::Centre, "abc", 4 + (93 - 18) / 2},
      {TextAlign::Right, "abc", 97 - 18},
      {TextAlign::Right, "abcdefghijklmnopqrstuvwxyz", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " aligned " + std::to_string(static_cast<int>(c.align)));
    TextEdit edit;
    make(edit, 100, 32, {.text = c.text, .border = false, .alignment = static_cast<std::int32_t>(c.align)}, 12);
    ASSERT_EQ(edit.paragraph(1).line_count(), 1);
    EXPECT_EQ(edit.paragraph(1).line(1).count, static_cast<std::int32_t>(c.text.size()));
    // A 30-pixel text area and a 12-pixel font: the line's top 9 below the area's.
    EXPECT_EQ(edit.paragraph(1).top, edit.text_rect().top + 9);
    EXPECT_EQ(edit.line_rect(1, 1).left, c.left);
    edit.destroy();
  }
}

TEST_F(TextEditTest, PositionsIndicesAndPointsConvertBothWays) {
  // Lines "ab" and "中c" and "d" of one paragraph, 35 pixels wide, left edge at x 4.
  TextEdit edit;
  make(edit, 42, 100, plain_multi_line("ab中cd"));
  struct Case {
    int line, column, index, right_edge;
  };
  const Case cases[] = {{1, 0, 0, 4}, {1, 1, 1, 14}, {1, 2, 2, 24}, {2, 1, 3, 24}, {2, 2, 4, 34}, {3, 1, 5, 14}};
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " column " + std::to_string(c.column));
    EXPECT_EQ(edit.position_to_index(1, c.line, c.column), c.index);
    EXPECT_EQ(edit.char_x(1, c.line, c.column, 1), c.right_edge);
    std::int32_t line = 0;
    std::int32_t column = 0;
    EXPECT_EQ(edit.index_to_position(1, c.index, line, column), c.index != 0);
    if (c.index != 0) {
      EXPECT_EQ(line, c.line);
      EXPECT_EQ(column, c.column);
    }
    // A point just left of the character's right edge lands after it; on the edge itself too.
    const TextRect r = edit.line_rect(1, c.line);
    const auto hit = edit.hit_test(c.right_edge, r.top + 2);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(*hit, (TextPosition{1, c.line, c.column}));
  }
  // The index at the boundary of two lines is the end of the upper line.
  std::int32_t line = 0;
  std::int32_t column = 0;
  EXPECT_TRUE(edit.index_to_position(1, 2, line, column));
  EXPECT_EQ(std::pair(line, column), std::pair(1, 2));
  // Index 0 of a non-empty paragraph is on no line.
  EXPECT_FALSE(edit.index_to_position(1, 0, line, column));
  EXPECT_EQ(std::pair(line, column), std::pair(1, 0));
  // Lines that do not exist, and columns past the end.
  EXPECT_EQ(edit.position_to_index(1, 0, 0), -1);
  EXPECT_EQ(edit.position_to_index(1, 4, 0), -1);
  EXPECT_EQ(edit.position_to_index(1, 3, 9), 5);
  // Inside the double-byte character: its near half goes before it, its far half after it.
  const std::int32_t y = edit.line_rect(1, 2).top + 2;
  EXPECT_EQ(edit.hit_test(4 + 5, y), (TextPosition{1, 2, 0}));
  EXPECT_EQ(edit.hit_test(4 + 15, y), (TextPosition{1, 2, 1}));
  EXPECT_EQ(edit.hit_test(80, y), (TextPosition{1, 2, 2}));
  EXPECT_FALSE(edit.hit_test(10, 95).has_value());
}

TEST_F(TextEditTest, TheCaretPointStandsAtTheRightEdgeOfTheCharacterBeforeIt) {
  TextEdit edit;
  make(edit, 42, 100, plain_multi_line("ab中cd"));
  struct Case {
    int line, column;
    float x;
    int line_for_y;
  };
  const Case cases[] = {{1, 0, 4, 1}, {2, 1, 24, 2}, {2, 9, 34, 2}, {9, 0, 14, 3}, {0, 5, 4, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line) + " column " + std::to_string(c.column));
    EXPECT_EQ(edit.set_caret(1, c.line, c.column), 20);
    EXPECT_EQ(edit.caret_point().X, c.x);
    EXPECT_EQ(edit.caret_point().Y, static_cast<float>(edit.line_rect(1, c.line_for_y).bottom - 20));
  }
  EXPECT_EQ(edit.set_caret(2, 1, 0), 0);
}

TEST_F(TextEditTest, DeletingCharactersWrapsTheParagraphAgain) {
  TextEdit edit;
  make(edit, 42, 100, plain_multi_line("ab中cd"));
  edit.delete_chars(1, 2, 3);
  EXPECT_EQ(edit.paragraph(1).text, u"acd");
  EXPECT_EQ(edit.paragraph(1).char_widths, (std::vector<float>{10, 10, 10}));
  EXPECT_EQ(lines_of(edit, 1), (Lines{{1, 3}}));
  // Not inclusive: the first character stays, so first = last removes nothing; first past last
  // neither; a range past the end is refused.
  edit.delete_chars(1, 2, 2, true, false);
  edit.delete_chars(1, 3, 2);
  edit.delete_chars(1, 1, 9);
  EXPECT_EQ(edit.paragraph(1).text, u"acd");
  edit.delete_chars(1, 1, 3, true, false);
  EXPECT_EQ(edit.paragraph(1).text, u"a");
}

TEST_F(TextEditTest, TheTextRectangleLeavesRoomForFrameMarginsAndScrollBar) {
  TextEdit edit;
  make(edit, 100, 80, {.multi_line = true});
  EXPECT_EQ(edit.text_rect(), (TextRect{6, 3, 84, 77}));
  EXPECT_EQ(edit.get_scroll_info().bounds, (TextRect{86, 3, 98, 77}));
  // Content that fits: maximum and position 1, no offset, the bar disabled but shown.
  EXPECT_EQ(edit.get_scroll_info().maximum, 1);
  EXPECT_EQ(edit.get_scroll_info().position, 1);
  EXPECT_TRUE(edit.get_scroll_info().disabled);
  EXPECT_TRUE(edit.get_scroll_info().visible);
}

TEST_F(TextEditTest, ContentTallerThanTheAreaSetsTheScrollRange) {
  // 100 x 80 with a frame: text area 3..77 (74 high). Twelve one-line paragraphs of 20 pixels
  // without paragraph spacing: the content ends at 3 + 12 x 20.
  TextEdit edit;
  std::string text = "a";
  for (int i = 1; i < 12; ++i) text += "\r\na";
  make(edit, 100, 80, {.text = text, .multi_line = true});
  const TextParagraph& end = edit.paragraph(12);
  const std::int32_t bottom = end.top + end.height;
  ASSERT_EQ(bottom, 3 + 12 * 20);
  EXPECT_EQ(edit.get_scroll_info().maximum, bottom - 74);
  EXPECT_EQ(edit.get_scroll_info().small_step, 20);
  const std::int32_t track = 80 - 4 - 2 - 30;
  EXPECT_EQ(edit.get_scroll_info().thumb_length, std::max(10, track * track / bottom));
  EXPECT_FALSE(edit.get_scroll_info().disabled);
}

}  // namespace
}  // namespace toolkit::testing
