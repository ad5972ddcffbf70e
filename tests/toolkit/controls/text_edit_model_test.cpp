// The text box's model and lifetime: what a reset clears and what it keeps, and what a copy takes.
#include "toolkit/controls/text_edit.h"

#include <gtest/gtest.h>

namespace toolkit::testing {
namespace {

// Sets the state a reset must clear or keep, as the box's own operations would have left it.
class ModelProbe : public TextEdit {
 public:
  // Stands in for the box's own editing. The scroll offsets, font size, number mode and texts set
  // here differ from what the reset test expects afterwards, so a field that was skipped shows up.
  void fill() {
    TextParagraph p;
    // Three characters, three widths and a line running from character 1 to 3: text, widths and
    // line must agree, since characters are counted from 1.
    p.text = u"ab中";
    p.char_widths = {5, 5, 10};
    p.lines = {{.y = 3, .height = 12, .first = 1, .last = 3, .count = 3}};
    // Two paragraphs, because the caret and the selection's end below stand in paragraph 2.
    m_document.set_paragraphs({p, p});
    // A position is paragraph, line, character: {2, 1, 3} is behind the third character of
    // paragraph 2.
    m_state.caret = {2, 1, 3};
    m_state.selection_start = {1, 1, 1};
    m_state.selection_end = {2, 1, 3};
    m_state.anchor = {1, 1, 0};
    m_state.scroll_y = 40;
    m_state.scroll_x = 7;
    m_document.set_font_size(12);
    m_state.number_mode = true;
    m_state.spin_width = TEXT_EDIT_SPIN_WIDTH;
    m_state.hidden_text = u"secret";
    m_state.pending_input = "输入";
    m_state.input_mode = TextInputMode::Password;
    m_alignment = TextAlign::Right;
    m_settings.selection_colour = 0x123456;
    m_settings.caret_colour = 0x654321;
    m_settings.horizontal_margin = 9;
    m_settings.top_margin = 4;
    m_settings.max_length = 30;
    m_password_char = "#";
    m_document.set_multi_line(true);
  }
  TextInputMode input_mode() const { return m_state.input_mode; }
  TextAlign alignment() const { return m_alignment; }
  TextPosition selection_start() const { return m_state.selection_start; }
  TextPosition anchor() const { return m_state.anchor; }
  bool number_mode() const { return m_state.number_mode; }
  std::int32_t spin_width() const { return m_state.spin_width; }
  const std::u16string& hidden_text() const { return m_state.hidden_text; }
  const std::string& pending_input() const { return m_state.pending_input; }
  // This and the other settings readers hide the box's own functions of the same names, so the
  // tests compare the stored fields directly.
  std::int32_t selection_colour() const { return m_settings.selection_colour; }
  std::int32_t caret_colour() const { return m_settings.caret_colour; }
  std::int32_t horizontal_margin() const { return m_settings.horizontal_margin; }
  std::int32_t top_margin() const { return m_settings.top_margin; }
  std::int32_t max_length() const { return m_settings.max_length; }
  const std::string& password_char() const { return m_password_char; }
  // Writable on purpose: the copy test changes the original through it.
  TextParagraph& first_paragraph() { return m_document.paragraph(1); }
};

TEST(TextEditModel, AResetClearsTheEditStateAndKeepsTheSettings) {
  ModelProbe edit;
  edit.fill();
  edit.reset_members();

  EXPECT_TRUE(edit.paragraphs().empty());
  EXPECT_EQ(edit.caret(), TextPosition{});
  EXPECT_EQ(edit.selection_start(), TextPosition{});
  EXPECT_EQ(edit.anchor(), TextPosition{});
  EXPECT_EQ(edit.scroll_x(), 0);
  EXPECT_EQ(edit.scroll_y(), 0);
  EXPECT_EQ(edit.font_size(), 0);
  EXPECT_FALSE(edit.number_mode());
  EXPECT_EQ(edit.spin_width(), 0);
  EXPECT_TRUE(edit.hidden_text().empty());
  EXPECT_TRUE(edit.pending_input().empty());
  EXPECT_EQ(edit.input_mode(), TextInputMode::Any);

  // The settings survive. Multi-line is the odd one: it lives in m_document beside the paragraphs
  // and the font size, which are cleared, so replacing the whole document in a reset would lose
  // it.
  EXPECT_EQ(edit.alignment(), TextAlign::Right);
  EXPECT_EQ(edit.selection_colour(), 0x123456);
  EXPECT_EQ(edit.caret_colour(), 0x654321);
  EXPECT_EQ(edit.horizontal_margin(), 9);
  EXPECT_EQ(edit.top_margin(), 4);
  EXPECT_EQ(edit.max_length(), 30);
  EXPECT_EQ(edit.password_char(), "#");
  EXPECT_TRUE(edit.is_multiline());
}

TEST(TextEditModel, ACopyTakesTheTextAndLayoutAsItsOwn) {
  ModelProbe edit;
  edit.fill();
  ModelProbe copy(edit);

  // Stops the test here if the count is wrong, as the checks below read paragraph 2.
  ASSERT_EQ(copy.paragraph_count(), 2);
  EXPECT_EQ(copy.paragraph(2).text, u"ab中");
  EXPECT_EQ(copy.paragraph(2).char_widths, (std::vector<float>{5, 5, 10}));
  EXPECT_EQ(copy.paragraph(2).line(1), (TextLine{.y = 3, .height = 12, .first = 1, .last = 3, .count = 3}));
  EXPECT_EQ(copy.caret(), (TextPosition{2, 1, 3}));
  EXPECT_EQ(copy.hidden_text(), u"secret");

  // Changed only after the copy was made: if the two shared their paragraphs, the copy would now
  // read "x".
  edit.first_paragraph().text = u"x";
  EXPECT_EQ(copy.paragraph(1).text, u"ab中");
}

}  // namespace
}  // namespace toolkit::testing
