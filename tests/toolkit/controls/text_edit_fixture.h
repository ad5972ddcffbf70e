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
  static std::vector<std::pair<int, int>> lines_of(const TextEdit& edit, int p) {
    std::vector<std::pair<int, int>> out;
    for (const TextLine& line : edit.paragraph(p).lines) out.emplace_back(line.first, line.last);
    return out;
  }
};

}  // namespace toolkit::testing
