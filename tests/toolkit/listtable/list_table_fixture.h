// A fixture for the list and table control: a real skinned window on the headless display and the
// virtual clock, with a list or a table created on it, and ListTableProbe, which lets a test put
// the control's selection state and item fields where the setters, the selection and the mouse
// handling would.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/headless/headless.h"
#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/listtable/list_table.h"

namespace toolkit {

// It derives from the control only to name its protected parts; it is never made. A member
// pointer formed through the derived class reaches those parts of any ListTable.
struct ListTableProbe : ListTable {
  static ListSelection& selection(ListTable& control) { return control.*(&ListTableProbe::m_selection); }
  static ListColours& colours(ListTable& control) { return control.*(&ListTableProbe::m_colours); }
  static ListEvents& events(ListTable& control) { return control.*(&ListTableProbe::m_events); }
  // The drawing options and geometry inputs, as the display setters would set them.
  static ListStyle& style(ListTable& control) { return control.*(&ListTableProbe::m_style); }
  static ListGeometry& geometry(ListTable& control) { return (control.*(&ListTableProbe::m_view))->geometry(); }
  // The member bars, to read their ranges and to place them as a scroll would.
  static VScrollBar& vscroll(ListTable& control) { return *(control.*(&ListTableProbe::m_vscroll)); }
  static HScrollBar& hscroll(ListTable& control) { return *(control.*(&ListTableProbe::m_hscroll)); }
  // Item `index` to change in place, as the item setters would.
  static ListItem& item(ListTable& control, std::int32_t index) {
    return (control.*(&ListTableProbe::m_model)).item_at(index);
  }
};

namespace testing {

class ListTableTest : public RenderTest {
 protected:
  // The control sits at (CONTROL_LEFT, CONTROL_TOP) of a 400 x 300 window.
  static constexpr int CONTROL_LEFT = 20;
  static constexpr int CONTROL_TOP = 30;

  ListTableTest() { m_hwnd = make_window(400, 300, 0x000000); }

  std::int32_t make_list(ListCreateOptions o = {}) {
    o.place.left = CONTROL_LEFT;
    o.place.top = CONTROL_TOP;
    return m_list.create_list(m_hwnd, o);
  }
  std::int32_t make_table(TableCreateOptions o = {}) {
    o.place.left = CONTROL_LEFT;
    o.place.top = CONTROL_TOP;
    return m_list.create_table(m_hwnd, o);
  }
  // Items with the texts given, appended without a layout each.
  void add_texts(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) m_list.add_item({.text = t, .relayout = 0});
  }
  // The item texts in order, joined by spaces.
  std::string texts() const {
    std::string out;
    for (std::int32_t i = 1; i <= m_list.item_count(); ++i) out += (i > 1 ? " " : "") + m_list.item(i)->text;
    return out;
  }
  ListSelection& selection() { return ListTableProbe::selection(m_list); }
  VScrollBar& vbar() { return ListTableProbe::vscroll(m_list); }
  HScrollBar& hbar() { return ListTableProbe::hscroll(m_list); }
  // Turns the wheel by `notches` (positive: toward the end, negative: back) over the vertical
  // bar, which scrolls and tells the control.
  void wheel_over_vbar(int notches) {
    const win::RECT bar = vbar().get_bounds();
    const win::POINT at = screen(m_hwnd, (bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2);
    display::headless::inject_mouse_move(at);
    for (int i = 0; i < std::abs(notches); ++i) {
      display::headless::inject_mouse_wheel(at, notches > 0 ? -120 : 120);
      display::headless::pump_messages();
    }
  }
  // "x,y w,h" of a box, each truncated.
  static std::string box(const RectF& b) {
    return std::to_string(static_cast<int>(b.x)) + "," + std::to_string(static_cast<int>(b.y)) + " " +
           std::to_string(static_cast<int>(b.width)) + "," + std::to_string(static_cast<int>(b.height));
  }

  win::HWND m_hwnd = 0;
  ListTable m_list;
};

}  // namespace testing
}  // namespace toolkit
