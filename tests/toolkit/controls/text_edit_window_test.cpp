// A window holding a multi-line text box and a number field, driven by one scripted session of
// real injected keys, characters, clicks, drags and wheel turns: the text the user sees, where the
// caret goes, what the view shows and what the number field counts.
#include "tests/toolkit/controls/text_edit_session.h"

namespace toolkit::testing {
namespace {

class TextEditWindowTest : public TextEditSession {
 protected:
  // The number field under the box: single-line, 0..10.
  void open_number_field() {
    other.create(m_hwnd, {.place = {.left = 20, .top = 170, .width = 100, .height = 30}});
    other.set_number_mode(true, 0, 10);
  }
  // Whether the caret's line lies inside the box's text area.
  bool caret_line_shown(TextEdit& box) {
    const TextRect r = box.line_rect(box.caret().paragraph, box.caret().line);
    return r.top + 1 >= box.text_rect().top && r.bottom <= box.text_rect().bottom;
  }
};

TEST_F(TextEditWindowTest, AScriptedSessionTypesScrollsSelectsAndCounts) {
  open_multi_line({.place = {.left = 20, .top = 20, .width = 300, .height = 120}});
  open_number_field();

  // Typing into the box: Chinese through the input method, plain characters as keys, Enter
  // between paragraphs.
  click(100, 60);
  compose("你好");
  type(" world");
  tap(VK_RETURN);
  compose("第二段");
  EXPECT_EQ(paragraphs(), (std::vector<std::string>{"你好 world", "第二段"}));
  EXPECT_EQ(caret_at(), (TextIndex{2, 3}));

  // A long paragraph wraps without splitting a double-byte character, and the view follows the
  // caret down as the lines pile up.
  tap(VK_RETURN);
  for (int i = 0; i < 12; ++i) {
    compose("文字");
    type("ab");
  }
  ASSERT_GT(edit.paragraph(3).line_count(), 1);
  for (const TextLine& line : edit.paragraph(3).lines) {
    EXPECT_EQ(line.count, line.last - line.first + 1);
  }
  for (int i = 0; i < 12; ++i) {
    tap(VK_RETURN);
    type("line " + std::to_string(i));
  }
  EXPECT_GT(edit.scroll_y(), 0);
  EXPECT_TRUE(caret_line_shown(edit));

  // Ctrl+Home goes back to the top, the view with it; Shift+End selects the first line.
  tap(VK_HOME, {VK_CONTROL});
  EXPECT_EQ(caret_at(), (TextIndex{1, 0}));
  EXPECT_EQ(edit.scroll_y(), 0);
  tap(VK_END, {VK_SHIFT});
  EXPECT_EQ(edit.selected_text(), "你好 world");
  // What the input method commits replaces the selection.
  compose("早");
  EXPECT_EQ(edit.paragraph_text(1), "早");

  // A click puts the caret between the characters it falls between; a drag selects.
  const win::POINT second = point_at(2, 1, 1, 1);
  click(second.x, second.y);
  EXPECT_EQ(caret_at(), (TextIndex{2, 1}));
  const win::POINT end = point_at(2, 1, 3, 1);
  wait(1000);  // not a double click
  press(second.x, second.y);
  mouse_to(end.x, end.y);
  release(end.x, end.y);
  EXPECT_EQ(edit.selected_text(), "二段");

  // The wheel scrolls the view by lines; the last line comes into view at the bottom.
  wheel(100, 60, -120);
  wheel(100, 60, -120);
  EXPECT_EQ(edit.scroll_y(), 2 * static_cast<std::int32_t>(edit.font_size()));
  wheel(100, 60, 120);
  EXPECT_EQ(edit.scroll_y(), static_cast<std::int32_t>(edit.font_size()));

  // The number field: its buttons count within 0..10, typed text does not change the count.
  SpinButton& spin = other.spin_button();
  const int spin_x = 20 + spin.left() + spin.width() / 2;
  const int upper = 170 + spin.top() + 2;
  const int lower = 170 + spin.top() + spin.height() - 2;
  for (int i = 0; i < 3; ++i) click(spin_x, upper);
  EXPECT_EQ(other.text(), "3");
  click(40, 185);
  tap(VK_END);
  type("9");
  EXPECT_EQ(other.text(), "39");
  click(spin_x, lower);
  EXPECT_EQ(other.text(), "2");
  for (int i = 0; i < 12; ++i) click(spin_x, upper);
  EXPECT_EQ(other.text(), "10");
}

}  // namespace
}  // namespace toolkit::testing
