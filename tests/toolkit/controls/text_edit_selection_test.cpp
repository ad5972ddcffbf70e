// The text box's text access, selection, finding and clipboard: the whole text and its parts, the
// selected text, a find that selects, and copy, cut and paste within the length limit.
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/toolkit/controls/text_edit_session.h"

namespace toolkit::testing {
namespace {

using Texts = std::vector<std::string>;

class TextEditSelectionTest : public TextEditSession {};

TEST_F(TextEditSelectionTest, TheTextReadsBackAsItWasSet) {
  open_multi_line();
  for (const char* text : {"", "one line", "two\r\nlines", "\r\n", "a\r\n\r\nb\r\n", "频谱\r\n中文"}) {
    SCOPED_TRACE(text);
    edit.set_text(text);
    EXPECT_EQ(edit.text(), text);
    EXPECT_EQ(edit.caption(), text);
  }
  edit.set_text("\r\n");
  EXPECT_EQ(paragraphs(), (Texts{"", ""}));
}

TEST_F(TextEditSelectionTest, PartsOfTheText) {
  open_multi_line({.text = "one\r\ntwo\r\nthree"});
  EXPECT_EQ(edit.paragraphs_text(2), "one\r\ntwo");
  EXPECT_EQ(edit.paragraphs_text(), "one\r\ntwo\r\nthree");
  EXPECT_EQ(edit.paragraph_text(0), "-1");
  EXPECT_EQ(edit.paragraph_text(4), "-1");
  EXPECT_EQ(edit.paragraph_text(3), "three");
  EXPECT_EQ(edit.line_text(2, 1), "two");
  EXPECT_EQ(edit.line_text(2, 0), "two");
  EXPECT_EQ(edit.line_text(2, 2), "");
  EXPECT_EQ(edit.line_count(3), 1);
  EXPECT_EQ(edit.line_count(4), -1);
  EXPECT_EQ(edit.line_char_count(3, 1), 5);
  EXPECT_EQ(edit.line_char_count(3, 2), 0xFFFF);
  EXPECT_EQ(edit.char_count(), 11);
  EXPECT_EQ(edit.char_count(2), 3);
  EXPECT_EQ(edit.char_count(9), 0);
}

// The count of a line answers in 16 bits: a longer line answers the most they hold.
TEST_F(TextEditSelectionTest, ALineLongerThanTheAnswerHoldsAnswersTheMost) {
  open();
  for (const std::int32_t length : {65534, 65535, 70000}) {
    SCOPED_TRACE(length);
    edit.set_text(std::string(static_cast<std::size_t>(length), 'a'), false);
    ASSERT_EQ(edit.line_count(1), 1);
    EXPECT_EQ(edit.line_char_count(1, 1), std::min(length, 0xFFFF));
  }
}

TEST_F(TextEditSelectionTest, HasTextLooksAtEveryParagraph) {
  open_multi_line();
  EXPECT_FALSE(edit.has_text());
  for (std::int32_t filled = 1; filled <= 5; ++filled) {
    SCOPED_TRACE(filled);
    std::string text;
    for (std::int32_t p = 1; p <= 5; ++p) text += (p > 1 ? "\r\n" : "") + std::string(p == filled ? "x" : "");
    edit.set_text(text);
    EXPECT_TRUE(edit.has_text());
  }
}

TEST_F(TextEditSelectionTest, TheSelectedTextNeverSplitsACharacter) {
  open_multi_line({.text = "abc\r\n频谱分析\r\nxyz"});
  struct Case {
    TextSelection selection;
    const char* text;  
  };
  const Case cases[] = {
      {{{1, 1, 2}, {1, 1, 3}}, "bc"},
      {{{1, 1, 0}, {1, 1, 1}}, "a"},
      {{{2, 1, 2}, {2, 1, 3}}, "谱分"},
      {{{1, 1, 3}, {3, 1, 1}}, "c\r\n频谱分析\r\nx"},
  };
  for (const Case& c : cases) {
    edit.set_selection(c.selection.start, c.selection.end);
    EXPECT_EQ(edit.selected_text(), c.text);
    EXPECT_EQ(edit.text_between(c.selection.start, c.selection.end), c.text);
  }
  edit.set_selection({2, 1, 2}, {2, 1, 3});
  const std::vector<bool> selected{edit.is_char_selected(2, 1), edit.is_char_selected(2, 2),
                                   edit.is_char_selected(2, 3), edit.is_char_selected(2, 4)};
  EXPECT_EQ(selected, (std::vector<bool>{false, true, true, false}));
  EXPECT_EQ(edit.text_between({3, 1, 0}, {1, 1, 1}), "");
}

TEST_F(TextEditSelectionTest, SelectAllTakesEverythingAndAnEmptyBoxNothing) {
  open_multi_line();
  EXPECT_FALSE(edit.select_all());
  EXPECT_FALSE(edit.has_selection());
  edit.set_text("ab\r\ncd");
  EXPECT_TRUE(edit.select_all());
  EXPECT_EQ(edit.selected_text(), "ab\r\ncd");
}

TEST_F(TextEditSelectionTest, FindSelectsTheMatchWhereverItStands) {
  open_multi_line({.text = "find me\r\n频谱 me too me\r\nme"});
  struct Case {
    const char* needle;  
    std::int32_t from;
    TextSelection selection;
  };
  const Case cases[] = {
      {"find", 1, {{1, 1, 0}, {1, 1, 4}}},           // at the very first character
      {"me", 1, {{1, 1, 6}, {1, 1, 7}}},             // inside the first line
      {"谱 me", 1, {{2, 1, 2}, {2, 1, 5}}},          // double-byte characters count one each
      {"me", 8, {{2, 1, 4}, {2, 1, 5}}},             // from a byte position on
      {"me\r\nme", 1, {{2, 1, 11}, {3, 1, 2}}},      // across a line break
      {"find me\r\n频", 1, {{1, 1, 0}, {2, 1, 1}}},  // across a break from the first character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.needle);
    const std::optional<TextSelection> found = edit.find_and_select(c.needle, c.from);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, c.selection);
    EXPECT_EQ(edit.selected_text(), c.needle);
  }
  edit.set_selection({1, 1, 0}, {1, 1, 1});
  EXPECT_FALSE(edit.find_and_select("absent"));
  EXPECT_EQ(edit.selected_text(), "f");
}

TEST_F(TextEditSelectionTest, ClipboardCopyAndCutTakeTheSelection) {
  open({.text = "频谱ab"});
  display::headless::set_clipboard("before");
  edit.copy();
  EXPECT_EQ(display::headless::clipboard(), "before");  // nothing selected, nothing copied
  edit.set_selection({1, 1, 2}, {1, 1, 3});
  edit.copy();
  EXPECT_EQ(display::headless::clipboard(), "谱a");
  events();
  edit.cut();
  EXPECT_EQ(paragraphs(), (Texts{"频b"}));
  EXPECT_FALSE(edit.has_selection());
  EXPECT_EQ(caret_at(), (TextIndex{1, 1}));
  EXPECT_EQ(events(), (Texts{"change", "change"}));
}

// Lines copied from a box reach the desktop's clipboard with the desktop's line ends (LF), and
// lines another program copied with LF come into a box as its own paragraphs; the box's own copy
// pasted back is what it copied.
TEST_F(TextEditSelectionTest, LinesCrossTheDesktopsClipboardWithItsLineEnds) {
  open_multi_line({.text = "one\r\n频谱\r\n\r\nend"});
  edit.set_selection({1, 1, 0}, {4, 1, 3});
  edit.copy();
  EXPECT_EQ(display::headless::clipboard(), "one\n频谱\n\nend");
  edit.set_text("");
  edit.paste();
  EXPECT_EQ(paragraphs(), (Texts{"one", "频谱", "", "end"}));

  edit.set_text("");
  display::headless::set_clipboard("x\ny\r\nz\n");
  edit.paste();
  EXPECT_EQ(paragraphs(), (Texts{"x", "y", "z", ""}));
  EXPECT_EQ(edit.text(), "x\r\ny\r\nz\r\n");
}

// Paste with a length limit: the clipboard's text, as much of it as fits once the selection is
// given up; nothing fits: the selection stays.
TEST_F(TextEditSelectionTest, PasteFitsTheLengthLimit) {
  struct Case {
    const char* what;
    const char* text;       
    std::int32_t selected;  // characters selected from the first on
    const char* clipboard;  
    const char* after;      
    bool selection_kept;
  };
  const Case cases[] = {
      {"below the limit, the part that fits", "abc", 0, "1234", "abc12", false},
      {"below the limit, all of it", "ab", 0, "12", "ab12", false},
      {"a double-byte character is never split", "abc", 0, "频谱分析", "abc频谱", false},
      {"full-width characters stay full-width", "abc", 0, "，你好", "abc，你", false},
      {"full-width letters and spaces too", "abc", 0, "Ａ\xA1\xA1" "１", "abcＡ\xA1\xA1", false},
      {"at the limit, nothing", "abcde", 0, "12", "abcde", false},
      {"at the limit, the selection makes room", "abcde", 2, "1234", "12cde", false},
      {"above the limit, nothing fits and the selection stays", "abcdefg", 1, "12", "abcdefg", true},
  };
  open_window(400, 300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextEdit& box = fresh_box({.text = c.text, .settings = {.max_length = 5}});
    box.set_caret_index(1, box.char_count());
    if (c.selected > 0) box.set_selection({1, 1, 0}, {1, 1, c.selected});
    display::headless::set_clipboard(c.clipboard);
    events();
    box.paste();
    EXPECT_EQ(paragraphs(), (Texts{c.after}));
    EXPECT_EQ(box.has_selection(), c.selection_kept);
    EXPECT_FALSE(events().empty());
  }
}

TEST_F(TextEditSelectionTest, APasteIsShownAtOnce) {
  // Without a frame, so that the only dark pixels are the text's.
  open({.text = "ab", .border = false});
  edit.set_caret_index(1, 2);
  // The right end of the text drawn in the text area.
  auto text_end = [&] {
    const TextRect& r = edit.text_rect();
    return dark_box([&](int x, int y) { return layer_pixel(edit, r.left + x, r.top + y); }, r.width(), r.height())
        .right;
  };
  const std::int32_t before = text_end();
  display::headless::set_clipboard("WWWW");
  edit.paste();
  EXPECT_GE(text_end(), edit.char_x(1, 1, 6, 1) - edit.text_rect().left - 2);
  EXPECT_GT(text_end(), before);
  EXPECT_EQ(caret_at(), (TextIndex{1, 6}));
}

TEST_F(TextEditSelectionTest, ClearLeavesOneEmptyParagraph) {
  open_multi_line({.text = "a\r\nb"});
  edit.set_selection({1, 1, 0}, {2, 1, 1});
  edit.clear();
  EXPECT_EQ(paragraphs(), (Texts{""}));
  EXPECT_FALSE(edit.has_selection());
  EXPECT_EQ(edit.caret(), (TextPosition{1, 1, 0}));
  EXPECT_EQ(edit.text(), "");
}

}  // namespace
}  // namespace toolkit::testing
