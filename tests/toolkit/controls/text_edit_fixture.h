// A fixture for the text box tests: one shown window, and boxes made on it in a face other than the
// toolkit's default, which the box does not measure but sizes itself (a double-byte character as
// wide as the font is high, any other half as wide), so that every width is known.
#pragma once

#include <string>
#include <vector>

#include "tests/toolkit/controls/controls_fixture.h"
#include "toolkit/controls/text_edit.h"

namespace toolkit::testing {

// A face no font answers to: measured by the rule above.
inline constexpr const char* SIZED_FACE = "Sized Test Face";

// The (first, last) characters of each line of a paragraph.
using Lines = std::vector<std::pair<int, int>>;

// A box whose caret, selection and kept widths a test can set up as the editing side would.
class EditProbe : public TextEdit {
 public:
  void put_caret(TextPosition at) { m_state.caret = at; }
  void select(TextPosition from, TextPosition to) {
    m_state.selection_start = from;
    m_state.selection_end = to;
  }
  void on_scroll(support::Routine routine) { m_scroll_event.set(std::move(routine)); }
  std::vector<float>& widths(int p) { return m_document.paragraph(p).char_widths; }
  TextInputMode input_mode() const { return m_state.input_mode; }
  std::int32_t line_spacing() const { return m_document.line_spacing(); }
  std::int32_t paragraph_spacing() const { return m_document.paragraph_spacing(); }
  std::int32_t border_width() const { return m_state.border_width; }
  std::int32_t border_colour() const { return m_state.border_colour; }
  const Settings& settings() const { return m_settings; }
  std::int32_t horizontal_margin() const { return m_settings.horizontal_margin; }
  std::int32_t selection_colour() const { return m_settings.selection_colour; }
  std::int32_t caret_colour() const { return m_settings.caret_colour; }
  std::int32_t caret_alpha() const { return m_settings.caret_alpha; }
  std::int32_t selected_text_colour() const { return m_selected_text_colour; }
};

class TextEditTest : public ControlsTest {
 protected:
  void SetUp() override { open_window(400, 300); }

  // A box at (10, 10) of w x h in the sized face at `size` pixels (ASCII size / 2 wide).
  std::int32_t make(TextEdit& edit, int w, int h, TextEdit::CreateOptions o = {}, std::int32_t size = 20) {
    edit.ControlBase::set_font({.face = SIZED_FACE, .size = size});
    o.place.left = 10;
    o.place.top = 10;
    o.place.width = w;
    o.place.height = h;
    return edit.create(m_hwnd, o);
  }

  // The (first, last) characters of each line of paragraph p.
  static Lines lines_of(const TextEdit& edit, int p) {
    Lines out;
    for (const TextLine& line : edit.paragraph(p).lines) out.emplace_back(line.first, line.last);
    return out;
  }
};

}  // namespace toolkit::testing
