// The list and table control's keys and click selection: the arrow keys move the current item,
// and a left press selects alone, toggles with Ctrl or selects a range from the anchor with Shift.
// The rules are ListSelection's; the control shows what they changed.
#include "toolkit/listtable/list_table.h"

namespace toolkit {

namespace {

constexpr std::uint32_t KEY_LEFT = 0x25;
constexpr std::uint32_t KEY_UP = 0x26;
constexpr std::uint32_t KEY_RIGHT = 0x27;
constexpr std::uint32_t KEY_DOWN = 0x28;

}  // namespace

void ListTable::on_keydown(std::uint32_t key) {
  // A table moves by rows, up and down only; a list by items and by lines.
  const std::int32_t line = is_table() ? 1 : m_geometry.per_line;
  std::int32_t step = 0;
  switch (key) {
    case KEY_UP: step = -line; break;
    case KEY_DOWN: step = line; break;
    case KEY_LEFT: step = is_table() ? 0 : -1; break;
    case KEY_RIGHT: step = is_table() ? 0 : 1; break;
    default: return;
  }
  const std::int32_t old = m_selection.current_item;
  const std::int32_t target = m_selection.step_current(m_model, step);
  if (target == 0) return;
  if (is_table()) {
    paint(PAINT_FULL);
  } else {
    paint_list_item(old);
    paint_list_item(target);
  }
}

void ListTable::click_select(std::int32_t window_x, std::int32_t window_y, Modifiers modifiers) {
  const std::int32_t current = item_under_point(window_x, window_y, nullptr);
  const bool rows_resize = is_table() && m_geometry.row_height != m_geometry.current_row_height;
  const bool press_look = !is_table() && m_style.list_option != 0;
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
    const bool on_bar = m_geometry.vscroll_shown && m_vscroll.hit_test(window_x, window_y) != ScrollPart::None;
    if (!on_bar) clear_selection(true);
  }
  if (!plain || current <= 0) return;
  if (press_look && m_model.item_at(current).pressed) {
    paint_list_item(current);
    m_model.item_at(current).pressed = false;
  }
}

}  // namespace toolkit
