// The text box's editing operations: inserting (line breaks, input-mode filters, password mode),
// deleting by range and by paragraph, and the change events they fire.
#include <gtest/gtest.h>

#include "tests/toolkit/controls/text_edit_session.h"

namespace toolkit::testing {
namespace {

using Paragraphs = std::vector<std::string>;

class TextEditEditingTest : public TextEditSession {};

// Text inserted at the caret, which stands at `caret` in the first paragraph.
struct InsertCase {
  const char* what;
  bool multi_line;
  std::int32_t mode;
  const char* initial;
  std::int32_t caret;
  const char* inserted;  
  // Both the answer expected from the insertion and the choice between one change event and none.
  bool inserted_any;
  Paragraphs expected;   
  // Paragraph and index, the index counting the characters before the caret: {2, 1} is after the
  // first character of paragraph 2.
  TextIndex caret_after;
};

TEST_F(TextEditEditingTest, InsertingAtTheCaretSplitsFiltersAndMovesTheCaret) {
  // In the first row "XY" is cut after X; "a" joins the head, "b" goes before the tail, and the
  // caret stops after "b", at {2, 1}. Digits mode is wider than its name: from "Ab1.c中" it drops
  // b, c and 中 but keeps the capital A and the point. The byte literals are split in two because a
  // hex escape takes in all the hex digits that follow it, and "A1" would become part of it.
  const InsertCase cases[] = {
      {"a line break splits the paragraph", true, 0, "XY", 1, "a\r\nb", true, {"Xa", "bY"}, {2, 1}},
      {"a final line break leaves the tail alone", true, 0, "XY", 1, "a\r\n", true, {"Xa", "Y"}, {2, 0}},
      {"a final line break at the end leaves an empty paragraph", true, 0, "XY", 2, "\r\n", true, {"XY", ""}, {2, 0}},
      {"empty pieces between breaks stay", true, 0, "", 0, "a\r\n\r\nb", true, {"a", "", "b"}, {3, 1}},
      {"a lone CR is Enter", true, 0, "XY", 1, "\r", true, {"X", "Y"}, {2, 0}},
      {"a single line drops CR LF pairs", false, 0, "", 0, "a\r\nb", true, {"ab"}, {1, 2}},
      {"a single line keeps a lone LF", false, 0, "", 0, "a\nb", true, {"a\nb"}, {1, 3}},
      {"Enter in a single line inserts nothing", false, 0, "XY", 1, "\r", false, {"XY"}, {1, 1}},
      {"digits mode drops double-byte characters and a-z", false, 3, "", 0, "Ab1.c中", true, {"A1."}, {1, 3}},
      {"letters mode drops double-byte characters and digits", false, 4, "", 0, "a1b2", true, {"ab"}, {1, 2}},
      // A byte that begins no character is one of its own: it goes, the byte after it stays.
      {"digits mode drops the euro sign alone", false, 3, "", 0, "\x80" "A1", true, {"A1"}, {1, 2}},
      {"letters mode drops 0xFF alone", false, 4, "", 0, "\xFF" "a1", true, {"a"}, {1, 1}},
      {"a lead byte before a byte that makes no character with it", false, 3, "", 0, "\x81" "1\x81", true, {"1"}, {1, 1}},
      {"double-byte characters are one character each", true, 0, "频谱", 1, "中\r\n文", true, {"频中", "文谱"}, {2, 1}},
  };
  open_window(400, 300);
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.what);
    TextEdit& box = fresh_box({.text = c.initial, .input_mode = c.mode, .multi_line = c.multi_line});
    ASSERT_TRUE(box.set_caret_index(1, c.caret));
    // Reading the events also empties the list, so what creation and the caret's move left there
    // is not counted as the insertion's.
    events();
    EXPECT_EQ(box.insert_text(c.inserted), c.inserted_any);
    Paragraphs expected;
    for (const std::string& p : c.expected) expected.push_back(p);
    EXPECT_EQ(paragraphs(), expected);
    EXPECT_EQ(caret_at(), c.caret_after);
    // One insertion fires one change, even when it makes several paragraphs.
    EXPECT_EQ(events(), c.inserted_any ? Paragraphs{"change"} : Paragraphs{});
    // The text is remembered as it was handed in, before any filter, and also when nothing of it
    // was inserted.
    EXPECT_EQ(box.last_inserted_text(), c.inserted);
  }
}

TEST_F(TextEditEditingTest, AnInsertionAtAGivenPlaceLeavesTheCaret) {
  open_multi_line({.text = "XY"});
  ASSERT_TRUE(edit.set_caret_index(1, 2));
  EXPECT_TRUE(edit.insert_text("a\r\nb", 1, 1));
  EXPECT_EQ(paragraphs(), (Paragraphs{"Xa", "bY"}));
  // The caret keeps its numbers, not its neighbours: index 2 was after Y and is now after the
  // inserted "a".
  EXPECT_EQ(edit.caret(), (TextPosition{1, 1, 2}));
  // Past the paragraph's end, or in no paragraph, nothing is inserted.
  EXPECT_FALSE(edit.insert_text("z", 1, 4));
  // The text now has two paragraphs, so 3 names none.
  EXPECT_FALSE(edit.insert_text("z", 3, 0));
  EXPECT_TRUE(edit.append_to_paragraph("!", 2));
  EXPECT_EQ(paragraphs(), (Paragraphs{"Xa", "bY!"}));
}

TEST_F(TextEditEditingTest, PasswordModeHidesTheRealText) {
  open({.text = "xy", .input_mode = 2, .password_char = "#"});
  EXPECT_TRUE(edit.insert_text("abc", 1, 0));
  EXPECT_EQ(paragraphs(), (Paragraphs{"#####"}));
  // The paragraphs hold one password character for each real one, while the text answers the real
  // characters. An insertion has to keep both in step: "abc" before "xy" gives five of each.
  EXPECT_EQ(edit.text(), "abcxy");
  // The start's column names the first character taken, so columns 2 to 3 are "bc" and "axy"
  // remains.
  edit.set_selection({1, 1, 2}, {1, 1, 3});
  edit.delete_selection();
  EXPECT_EQ(paragraphs(), (Paragraphs{"###"}));
  EXPECT_EQ(edit.text(), "axy");
}

TEST_F(TextEditEditingTest, DeletingARangeJoinsTheFirstHeadAndTheLastTail) {
  open_multi_line({.text = "abc\r\ndef\r\nghi"});
  events();
  // From the second character of paragraph 1 to after the first of paragraph 3.
  edit.delete_range({1, 1, 2}, {3, 1, 1});
  EXPECT_EQ(paragraphs(), (Paragraphs{"ahi"}));
  // The caret goes to where the two ends meet, after the "a" left of paragraph 1.
  EXPECT_EQ(caret_at(), (TextIndex{1, 1}));
  EXPECT_EQ(events(), (Paragraphs{"change"}));
  // A start at the line's start takes its first character too.
  edit.delete_range({1, 1, 0}, {1, 1, 1});
  EXPECT_EQ(paragraphs(), (Paragraphs{"hi"}));
  EXPECT_EQ(caret_at(), (TextIndex{1, 0}));
}

TEST_F(TextEditEditingTest, DeletingParagraphsAlwaysLeavesOne) {
  open_multi_line({.text = "a"});
  // Deleting the sole paragraph by its number alone leaves even its text in place.
  edit.delete_paragraphs(1);
  EXPECT_EQ(paragraphs(), (Paragraphs{"a"}));
  edit.insert_text("\r\nb\r\nc", 1, 1);
  // With both flags set, the text of paragraph 2 is not lost but joined to the end of paragraph 1.
  edit.delete_paragraphs(2, 2, true, true);
  EXPECT_EQ(paragraphs(), (Paragraphs{"ab", "c"}));
  // The range may run past the last paragraph: of 1 to 5 two exist, and one empty paragraph is
  // left in their place.
  edit.delete_paragraphs(1, 5);
  EXPECT_EQ(paragraphs(), (Paragraphs{""}));
  EXPECT_EQ(edit.paragraph(1).line_count(), 1);
}

TEST_F(TextEditEditingTest, ADisabledBoxDeletesNothing) {
  open({.text = "abc"});
  edit.set_disabled(1);
  // Events from opening and disabling the box are cleared first, so the empty list below speaks
  // for the deletion alone.
  events();
  edit.delete_range({1, 1, 0}, {1, 1, 3});
  EXPECT_EQ(paragraphs(), (Paragraphs{"abc"}));
  EXPECT_TRUE(events().empty());
}

}  // namespace
}  // namespace toolkit::testing
