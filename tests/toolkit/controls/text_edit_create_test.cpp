// Creating text boxes on a window: the defaults, the values that creation corrects, the initial
// text split into paragraphs, and the font, which keeps the default face and lays the text out
// again.
#include "tests/toolkit/controls/text_edit_fixture.h"
#include "toolkit/core/fonts.h"

namespace toolkit::testing {
namespace {

TEST_F(TextEditTest, ABoxMadeWithNothingButItsWindowTakesTheDefaults) {
  EditProbe edit;
  const std::int32_t index = edit.create(m_hwnd);
  ASSERT_GT(index, 0);
  // Creating again on the same window answers the index already given instead of making a second
  // control.
  EXPECT_EQ(edit.create(m_hwnd), index);
  EXPECT_EQ(edit.width(), 100);
  EXPECT_EQ(edit.height(), 80);
  EXPECT_FALSE(edit.is_multiline());
  EXPECT_EQ(edit.back_colour(), 0xFFFFFF);
  EXPECT_EQ(edit.second_colour(), 200);
  EXPECT_EQ(edit.border_width(), 2);
  EXPECT_EQ(edit.border_colour(), 0);
  EXPECT_EQ(edit.selection_colour(), TEXT_EDIT_SELECTION_COLOUR);
  EXPECT_EQ(edit.caret_colour(), TEXT_EDIT_CARET_COLOUR);
  EXPECT_EQ(edit.caret_alpha(), TEXT_EDIT_CARET_ALPHA);
  EXPECT_EQ(edit.horizontal_margin(), 3);
  EXPECT_EQ(edit.selected_text_colour(), 0xFFFFFF);
  EXPECT_FALSE(edit.get_scroll_info().visible);
  // The size is compared with the resolved theme font, not with a literal, so the check holds
  // whatever size the theme gives.
  EXPECT_EQ(edit.font_size(), static_cast<float>(edit.resolve_theme_font().size));
  ASSERT_EQ(edit.paragraph_count(), 1);
  EXPECT_EQ(edit.paragraph(1).line_count(), 1);
  EXPECT_EQ(edit.paragraph(1).line(1).count, 0);
  EXPECT_EQ(edit.caret(), (TextPosition{1, 1, 0}));
  EXPECT_EQ(edit.text(), "");

  // With no window there is nothing to create on and the answer is 0, which is why the tests take
  // an index above 0 as success.
  EditProbe stray;
  EXPECT_EQ(stray.create(0), 0);
}

TEST_F(TextEditTest, CreationCorrectsModesSpacingAndZeroDefaults) {
  struct Case {
    const char* what;
    TextEdit::CreateOptions options;
    TextInputMode mode;
    std::int32_t line_spacing, paragraph_spacing, margin, caret_colour;
  };
  // One spacing gives two values: the paragraph spacing keeps it whole and the line spacing takes
  // its low byte, so 300 = 256 + 44 gives 300 and 44. A spacing of 0 still gives a line spacing of
  // 1, while the paragraph spacing stays 0. Input mode 2 stands in a single-line box and falls
  // back to Any in a multi-line one.
  const Case cases[] = {
      {"password mode is single-line only", {.input_mode = 2, .multi_line = true}, TextInputMode::Any, 1, 0, 3,
       TEXT_EDIT_CARET_COLOUR},
      {"single-line password mode", {.input_mode = 2}, TextInputMode::Password, 1, 0, 3, TEXT_EDIT_CARET_COLOUR},
      {"the spacing's low byte", {.spacing = 300}, TextInputMode::Any, 44, 300, 3, TEXT_EDIT_CARET_COLOUR},
      {"a spacing of 0", {.spacing = 0}, TextInputMode::Any, 1, 0, 3, TEXT_EDIT_CARET_COLOUR},
      {"zero margin and caret colour", {.settings = {.caret_colour = 0, .horizontal_margin = 0}},
       TextInputMode::Any, 1, 0, 3, TEXT_EDIT_CARET_COLOUR},
      {"given margin and caret colour", {.settings = {.caret_colour = 0x00FF00, .horizontal_margin = 7}},
       TextInputMode::Any, 1, 0, 7, 0x00FF00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditProbe edit;
    ASSERT_GT(make(edit, 100, 40, c.options), 0);
    EXPECT_EQ(edit.input_mode(), c.mode);
    EXPECT_EQ(edit.line_spacing(), c.line_spacing);
    EXPECT_EQ(edit.paragraph_spacing(), c.paragraph_spacing);
    EXPECT_EQ(edit.horizontal_margin(), c.margin);
    EXPECT_EQ(edit.caret_colour(), c.caret_colour);
    edit.destroy();
  }
}

TEST_F(TextEditTest, TheOptionsSettingsAreKeptAsGivenSaveTheZeroMarginAndCaret) {
  struct Case {
    const char* what;
    TextEdit::Settings given, kept;
  };
  // Every field 0.
  const TextEdit::Settings zeros{0, 0, 0, 0, 0, 0, 0, 0, 0};
  // Of the nine zeros, three are replaced. The other six stay 0, so a selection alpha or a top
  // margin of 0 is a value the caller can really ask for.
  TextEdit::Settings zeros_kept = zeros;
  zeros_kept.caret_colour = TEXT_EDIT_CARET_COLOUR;
  zeros_kept.caret_alpha = TEXT_EDIT_CARET_ALPHA;
  zeros_kept.horizontal_margin = 3;
  // The nine values all differ, so two fields mixed up on their way into the box would show in the
  // comparison.
  const TextEdit::Settings given{.selection_colour = 0x112233,
                                 .selection_alpha = 40,
                                 .caret_colour = 0x445566,
                                 .caret_alpha = 70,
                                 .max_length = 12,
                                 .horizontal_margin = 6,
                                 .top_margin = 5,
                                 .disabled_text_colour = 0x778899,
                                 .disabled_text_alpha = 99};
  TextEdit::Settings negative_limit = given;
  negative_limit.max_length = -5;
  TextEdit::Settings no_limit = given;
  no_limit.max_length = 0;
  const Case cases[] = {{"values given", given, given},
                        {"zeros", zeros, zeros_kept},
                        {"a negative limit is none, as the setter has it", negative_limit, no_limit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditProbe edit;
    ASSERT_GT(make(edit, 100, 40, {.settings = c.given}), 0);
    // A failure here tells the case through the trace but not which field differs.
    EXPECT_TRUE(edit.settings() == c.kept);
    edit.destroy();
  }
}

TEST_F(TextEditTest, TheWindowsEndClearsTheEditStateAndKeepsTheSettings) {
  EditProbe edit;
  // The box has to be single-line: in a multi-line one creation would already turn password mode
  // into Any, and the check of the mode after the destroy would pass without any reset.
  ASSERT_GT(make(edit, 200, 40,
                 {.input_mode = static_cast<std::int32_t>(TextInputMode::Password),
                  .alignment = static_cast<std::int32_t>(TextAlign::Right),
                  .password_char = "#",
                  .settings = {.caret_colour = 0x654321, .max_length = 30}}),
            0);
  edit.insert_text("secret");
  // The caret must have left its empty state first, or finding it empty after the destroy would
  // prove nothing.
  ASSERT_NE(edit.caret(), TextPosition{});
  // A box just created has one paragraph; after this it has none, so there is no paragraph 1 to
  // ask for.
  edit.fire_destroy();
  EXPECT_EQ(edit.paragraph_count(), 0);
  EXPECT_EQ(edit.caret(), TextPosition{});
  EXPECT_EQ(edit.text(), "");
  EXPECT_EQ(edit.input_mode(), TextInputMode::Any);
  EXPECT_EQ(edit.border_width(), 0);
  EXPECT_EQ(edit.font_size(), 0);
  // These four outlive the window, although the input mode given in the same creation does not.
  EXPECT_EQ(edit.alignment(), TextAlign::Right);
  EXPECT_EQ(edit.caret_colour(), 0x654321);
  EXPECT_EQ(edit.max_length(), 30);
  EXPECT_EQ(edit.password_char(), "#");
}

TEST_F(TextEditTest, TheInitialTextIsSplitIntoParagraphsAtLineBreaks) {
  struct Case {
    const char* what;
    bool multi_line;
    std::string text;
    std::vector<std::u16string> paragraphs;
  };
  // A break at the very end opens an empty last paragraph, so two breaks in the first text make
  // three paragraphs. In a single line the CR LF pair goes and its two sides join: the last text
  // becomes one paragraph of four characters, a, b, LF and c.
  const Case cases[] = {
      {"multi-line: a paragraph per CR LF", true, "ab\r\n中\r\n", {u"ab", u"中", u""}},
      {"multi-line: empty paragraphs between breaks", true, "a\r\n\r\nb", {u"a", u"", u"b"}},
      {"single-line: CR LF removed, a lone LF kept", false, "a\r\nb\nc", {u"ab\nc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EditProbe edit;
    make(edit, 100, 80, {.text = c.text, .multi_line = c.multi_line});
    // This must stop the test on a mismatch, because the loop runs to the box's own count and
    // would read past the end of the expected list if the box had more paragraphs.
    ASSERT_EQ(edit.paragraph_count(), static_cast<std::int32_t>(c.paragraphs.size()));
    for (std::int32_t p = 1; p <= edit.paragraph_count(); ++p) {
      EXPECT_EQ(edit.paragraph(p).text, c.paragraphs[static_cast<std::size_t>(p - 1)]);
      // One width is kept per UTF-16 unit, so the same index serves for the text and its widths.
      EXPECT_EQ(edit.paragraph(p).char_widths.size(), edit.paragraph(p).text.size());
    }
    edit.destroy();
  }
}

TEST_F(TextEditTest, ALongSingleLineCountsPastSixteenBits) {
  // 70,000 characters on one line: the count, the last index and the caret's column hold it.
  EditProbe edit;
  make(edit, 100, 30, {.text = std::string(70000, 'a')});
  ASSERT_EQ(edit.paragraph(1).line_count(), 1);
  // Held in 16 bits the count would wrap to 70,000 - 65,536 = 4,464.
  EXPECT_EQ(edit.paragraph(1).line(1).count, 70000);
  EXPECT_EQ(edit.paragraph(1).line(1).last, 70000);
  std::int32_t line = 0;
  std::int32_t column = 0;
  EXPECT_TRUE(edit.index_to_position(1, 70000, line, column));
  EXPECT_EQ(column, 70000);
  EXPECT_EQ(edit.position_to_index(1, 1, 70000), 70000);
  edit.put_caret({1, 1, 70000});
  edit.scroll_to_position(1, 1, 70000);
  // At 10 pixels a character the line is 700,000 pixels long, and bringing its end into view
  // leaves that end at the right edge of the text area.
  EXPECT_EQ(edit.scroll_x(), 70000 * 10 - edit.text_rect().width());
}

TEST_F(TextEditTest, TheFontKeepsTheDefaultFaceAndLaysTheTextOutAgain) {
  EditProbe edit;
  edit.create(m_hwnd, {.place = {.left = 10, .top = 10, .width = 100, .height = 80},
                       .text = "abcdefghij abcdefghij abcdefghij",
                       .multi_line = true});
  const std::int32_t lines = edit.paragraph(1).line_count();
  // The same size with another face: nothing is measured again, the text is wrapped again.
  edit.widths(1)[0] = 500;
  edit.set_font({.face = "Another Face"});
  EXPECT_EQ(edit.resolve_theme_font().face, default_face());
  EXPECT_EQ(edit.widths(1)[0], 500);
  EXPECT_EQ(edit.paragraph(1).line(1).count, 1);
  // A new size: every character is measured again and the lines follow.
  const std::int32_t size = edit.resolve_theme_font().size;
  // Measuring at the doubled size overwrites the planted 500, so the first width falls below 100
  // again. Wider characters fit fewer to a line, hence more lines than before.
  edit.set_font({.size = size * 2});
  EXPECT_EQ(edit.font_size(), static_cast<float>(size * 2));
  EXPECT_LT(edit.widths(1)[0], 100);
  EXPECT_GT(edit.paragraph(1).line_count(), lines);
  EXPECT_EQ(edit.paragraph(1).line(1).height, size * 2);
}

}  // namespace
}  // namespace toolkit::testing
