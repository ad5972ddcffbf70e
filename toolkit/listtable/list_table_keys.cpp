// The list and table control's keys and click selection: the arrow keys move the current item,
// and a left press selects alone, toggles with Ctrl or selects a range from the anchor with Shift.
// The rules are ListSelection's; the control shows what they changed.
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/listtable/list_table.h"
#include "toolkit/listtable/list_table_host.h"

namespace toolkit {

void ListTable::on_keydown(std::uint32_t key) {
  const std::int32_t old = m_selection.current_item;
  const std::int32_t target = m_selection.step_current(m_model, m_view->key_step(key));
  if (target != 0) m_view->show_items(view_host(), old, target);
}

void ListTable::click_select(std::int32_t window_x, std::int32_t window_y, Modifiers modifiers) {
  const std::int32_t current = item_under_point(window_x, window_y, nullptr);
  const bool rows_resize = m_view->rows_resize();
  const bool press_look = m_view->press_look(view_host());
  ListClickKind kind = ListClickKind::Plain;
  if (modifiers.ctrl && !modifiers.shift) kind = ListClickKind::Toggle;
  if (modifiers.shift && !modifiers.ctrl) kind = ListClickKind::Range;
  const bool plain = !m_style.multi_select || kind == ListClickKind::Plain;
  if (plain && press_look && current > 0) m_model.item_at(current).pressed = true;

  const ListSelectionRepaint shown = m_selection.click(m_model, current, kind, m_style.multi_select, rows_resize);
  for (const std::int32_t item : shown.items) repaint_item(item);
  if (shown.relayout) {
    relayout();
  } else if (shown.redraw) {
    redraw_if_needed();
  }
  if (shown.clear_unless_on_bar) {
    const bool on_bar = m_view->geometry().vscroll_shown && m_vscroll->hit_test(window_x, window_y) != ScrollPart::None;
    if (!on_bar) clear_selection(true);
  }
  if (!plain || current <= 0) return;
  if (press_look && m_model.item_at(current).pressed) {
    paint_list_item(current);
    m_model.item_at(current).pressed = false;
  }
}

}  // namespace toolkit
