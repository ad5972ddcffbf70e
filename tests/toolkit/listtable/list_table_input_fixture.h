// A fixture for the list and table control's input: the control of ListTableTest with every event
// routine writing to one log, and real injected input at items, cells and header points.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/invoke.h"
#include "tests/toolkit/listtable/list_table_fixture.h"

namespace toolkit::testing {

class ListTableInputTest : public ListTableTest {
 protected:
  static constexpr win::UINT KEY_SHIFT = 0x10;
  static constexpr win::UINT KEY_CONTROL = 0x11;
  // Longer than the double-click time: the next press is a press of its own.
  static constexpr int SETTLE_MS = 600;

  // The height of the table make_rows makes unless told: room for eight rows under the header.
  static constexpr std::int32_t TABLE_HEIGHT = 230;
  // Below the rows of a table of at most six rows, inside the control.
  static constexpr int BELOW_ROWS_Y = CONTROL_TOP + 200;

  // A table of `rows` rows "r1" .. with the options given, laid out.
  void make_rows(std::int32_t rows, TableCreateOptions o = {}) {
    if (!o.place.height) o.place.height = TABLE_HEIGHT;
    make_table(o);
    for (std::int32_t i = 1; i <= rows; ++i) m_list.add_item({.text = "r" + std::to_string(i), .relayout = 0});
    m_list.relayout();
    log_events();
  }
  // Every event routine appends "name(values)" to m_log.
  void log_events() {
    auto entry = [this](const char* name) {
      return support::make_routine([this, name](std::intptr_t, std::int32_t, std::int32_t a, std::int32_t b,
                                                std::int32_t c) {
        m_log += std::string(m_log.empty() ? "" : " ") + name + "(" + std::to_string(a) + "," + std::to_string(b) +
                 "," + std::to_string(c) + ")";
        return 0;
      });
    };
    m_list.set_selection_event(entry("select"));
    m_list.set_item_click_event(entry("click"));
    m_list.set_double_click_event(entry("double"));
    m_list.set_right_down_event(entry("rdown"));
    m_list.set_right_up_event(entry("rup"));
    m_list.set_header_click_event(entry("header"));
    m_list.set_element_press_event(entry("badge"));
    m_list.set_element_toggle_event(entry("element"));
    m_list.set_hot_change_event(entry("hot"));
  }
  // The window point at the middle of an item's box (or of a cell's).
  win::POINT centre(std::int32_t item, std::int32_t column = 0) {
    const win::RECT r = column == 0 ? m_list.item_rect(item) : m_list.cell_rect(item, column);
    return {CONTROL_LEFT + (r.left + r.right) / 2, CONTROL_TOP + (r.top + r.bottom) / 2};
  }
  void move_to(win::POINT at) { inject_mouse_move_at(m_hwnd, at.x, at.y); }
  // A left click at a window point with the modifier keys held, then time past a double click.
  void click(win::POINT at, bool ctrl = false, bool shift = false) {
    if (ctrl) display::headless::inject_key(KEY_CONTROL, true);
    if (shift) display::headless::inject_key(KEY_SHIFT, true);
    move_to(at);
    inject_left_button_at(m_hwnd, at.x, at.y, true);
    inject_left_button_at(m_hwnd, at.x, at.y, false);
    if (shift) display::headless::inject_key(KEY_SHIFT, false);
    if (ctrl) display::headless::inject_key(KEY_CONTROL, false);
    display::headless::pump_messages();
    run_for(SETTLE_MS);
  }
  void key(win::UINT code) {
    display::headless::inject_key(code, true);
    display::headless::inject_key(code, false);
    display::headless::pump_messages();
  }
  // The selected items in the order they became selected, joined by commas.
  std::string selection_order() {
    std::string out;
    for (const std::int32_t i : selection().selected_indices) out += (out.empty() ? "" : ",") + std::to_string(i);
    return out;
  }
  // The items whose selected flag is set, in item order.
  std::string flagged() {
    std::vector<std::int32_t> items;
    m_list.selected_items(items);
    std::string out;
    for (const std::int32_t i : items) out += (out.empty() ? "" : ",") + std::to_string(i);
    return out;
  }
  // A fresh control in place of the one a case of a table used.
  void reset_control() {
    m_list.destroy();
    m_list = ListTable();
    run_for(SETTLE_MS);
    m_log.clear();
  }
  std::string take_log() { return std::exchange(m_log, std::string()); }

  std::string m_log;
};

}  // namespace toolkit::testing
