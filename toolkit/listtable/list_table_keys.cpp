// The list and table control's keys and click selection: the arrow keys move the current item,
// and a left press selects alone, toggles with Ctrl or selects a range from the anchor with Shift.
// Both go through the one selection list (select_one / deselect_one).
#include <algorithm>

#include "platform/win/user.h"
#include "toolkit/listtable/list_table.h"

namespace toolkit {

void ListTable::on_keydown(std::uint32_t key) {
  ListSelection& s = m_selection;
  if (s.current_item < 1) return;
  const std::int32_t count = item_count();
  const std::int32_t line = is_table() ? 1 : m_geometry.per_line;
  std::int32_t target = s.current_item;
  switch (key) {
    case win::VK_UP: target = std::max(1, s.current_item - line); break;
    case win::VK_DOWN: target = std::min(count, s.current_item + line); break;
    case win::VK_LEFT:
      if (is_table()) return;
      target = std::max(1, s.current_item - 1);
      break;
    case win::VK_RIGHT:
      if (is_table()) return;
      target = std::min(count, s.current_item + 1);
      break;
    default: return;
  }
  const std::int32_t old = s.current_item;
  if (target == old || !valid_item(target)) return;
  deselect_one(old);
  select_one(target);
  s.current_item = s.previous_item = target;
  if (is_table()) {
    paint(PAINT_FULL);
  } else {
    paint_list_item(old);
    paint_list_item(target);
  }
}

void ListTable::click_select(std::int32_t window_x, std::int32_t window_y, Modifiers modifiers) {
  ListSelection& s = m_selection;
  s.current_item = item_under_point(window_x, window_y, nullptr);
  const std::int32_t current = s.current_item;
  const bool rows_resize = is_table() && m_geometry.row_height != m_geometry.current_row_height;
  auto show = [&](std::int32_t item) {
    if (rows_resize) {
      relayout();
    } else {
      repaint_item(item);
    }
  };
  const bool press_look = !is_table() && m_style.list_option != 0;
  if (m_style.multi_select && modifiers.ctrl && !modifiers.shift) {
    if (current > 0) {
      if (item_at(current).selected) {
        deselect_one(current);
        if (!s.selected_indices.empty()) s.current_item = s.selected_indices.back();
      } else {
        select_one(current);
      }
      show(s.current_item);
      // The item deselected shows it at once, also when the last selected one became current.
      if (s.current_item != current && !rows_resize) repaint_item(current);
    }
    s.selection_anchor = s.current_item;
    return;
  }
  if (m_style.multi_select && modifiers.shift && !modifiers.ctrl) {
    if (s.selection_anchor < 1) s.selection_anchor = 1;
    if (current > 0) {
      clear_selection(false);
      select_one(current);
      const std::int32_t step = s.selection_anchor <= current ? 1 : -1;
      for (std::int32_t i = s.selection_anchor; i != current; i += step) select_one(i);
      s.previous_item = current;
      relayout();
    }
    return;
  }
  if (press_look && current > 0) item_at(current).pressed = true;
  if (m_style.multi_select) {
    if (current > 0 && current != s.previous_item) {
      clear_selection(false);
      deselect_one(s.previous_item);
      select_one(current);
      if (rows_resize) {
        relayout();
      } else {
        redraw_if_needed();
      }
    }
    if (current <= 0) {
      const bool on_bar = m_geometry.vscroll_shown && m_vscroll.hit_test(window_x, window_y) != ScrollPart::None;
      if (!on_bar) clear_selection(true);
    }
  } else if (current != s.previous_item) {
    // Single selection: whatever was selected goes, so that one row at most stays selected.
    for (const std::int32_t other : std::vector<std::int32_t>(s.selected_indices)) {
      if (other == current) continue;
      deselect_one(other);
      if (!rows_resize) repaint_item(other);
    }
    if (current > 0) {
      select_one(current);
      show(current);
    }
  }
  s.selection_anchor = current;
  if (current <= 0) return;
  if (press_look && item_at(current).pressed) {
    paint_list_item(current);
    item_at(current).pressed = false;
  }
}

}  // namespace toolkit
