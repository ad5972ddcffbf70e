// The list's and the table's views: what each variant does where the two differ, the base's
// defaults for the steps one variant lacks, and the table's pointer handling (divider drag, hot
// cell, elements and their tips) whole. Their layouts and painters are in the files beside this
// one (list_table_layout.cpp, list_table_table_layout.cpp, list_table_geometry.cpp and the
// painters).
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/listtable/list_table_view.h"

#include "platform/win/user.h"
#include "toolkit/controls/control_lock.h"
#include "toolkit/listtable/list_table.h"
#include "toolkit/window/toolkit_startup.h"

namespace toolkit {

// ---- the base's defaults: steps one variant has and the other does not ----

void ListTableView::layout_list(ListTable&) {}
void ListTableView::layout_items(ListTable&, std::optional<std::int32_t>) {}
void ListTableView::table_relayout(ListTable&, std::int32_t, bool) {}
void ListTableView::paint_list_item(ListTable&, std::int32_t, Canvas*, bool) {}
void ListTableView::paint_table_row(ListTable&, std::int32_t, Canvas*, bool, bool) {}
void ListTableView::paint_header_column(ListTable&, std::int32_t, Canvas*) {}

// ---- the list ----

void ListView::lay_out(ListTable& control) {
  layout_list(control);
  layout_items(control, std::nullopt);
}
void ListView::lay_out_in_view(ListTable& control) { layout_items(control, std::nullopt); }
void ListView::lay_out_around(ListTable& control, std::int32_t item) { layout_items(control, item); }
void ListView::fit_size(ListTable& control) { lay_out(control); }
void ListView::redraw_bars(ListTable& control) const { control.m_vscroll->redraw(); }

void ListView::repaint_item(ListTable& control, std::int32_t item) { paint_list_item(control, item, nullptr, false); }
void ListView::repaint_hot(ListTable& control, std::int32_t item) { paint_list_item(control, item, nullptr, true); }
void ListView::show_items(ListTable& control, std::int32_t first, std::int32_t second) {
  paint_list_item(control, first, nullptr, false);
  if (second != first) paint_list_item(control, second, nullptr, false);
}
void ListView::show_selection(ListTable& control) { control.paint(PAINT_FULL); }

std::int32_t ListView::key_step(std::uint32_t key) const {
  // By items to the sides, by lines up and down.
  switch (key) {
    case win::VK_UP: return -m_geometry.per_line;
    case win::VK_DOWN: return m_geometry.per_line;
    case win::VK_LEFT: return -1;
    case win::VK_RIGHT: return 1;
    default: return 0;
  }
}
bool ListView::press_look(const ListTable& control) const { return control.m_style.list_option != 0; }
void ListView::follow_pointer(ListTable& control, std::int32_t x, std::int32_t y, bool) {
  control.follow_item_buttons(x, y);
}

// ---- the table ----

void TableView::lay_out(ListTable& control) { table_relayout(control, 0, false); }
void TableView::lay_out_in_view(ListTable& control) { table_relayout(control, 0, false); }
void TableView::lay_out_around(ListTable& control, std::int32_t item) { table_relayout(control, item, true); }
void TableView::fit_size(ListTable& control) {
  table_relayout(control, 0, false);
  control.m_hscroll->paint_now();
}
void TableView::redraw_bars(ListTable& control) const {
  control.m_vscroll->redraw();
  control.m_hscroll->redraw();
}
std::int32_t TableView::header_extent() const { return m_geometry.header_visible ? m_geometry.header_height : 0; }
bool TableView::needs_hscroll(ListTable& control) const {
  std::int32_t sum = 0;
  for (const ListColumn& c : control.m_model.columns()) sum += c.width;
  return sum > control.width();
}

void TableView::repaint_item(ListTable& control, std::int32_t item) {
  paint_table_row(control, item, nullptr, false, true);
}
void TableView::repaint_hot(ListTable& control, std::int32_t item) { repaint_item(control, item); }
void TableView::show_items(ListTable& control, std::int32_t, std::int32_t) { control.paint(PAINT_FULL); }
void TableView::show_selection(ListTable& control) { control.redraw_if_needed(); }

std::int32_t TableView::key_step(std::uint32_t key) const {
  // By rows, up and down only.
  switch (key) {
    case win::VK_UP: return -1;
    case win::VK_DOWN: return 1;
    default: return 0;
  }
}
bool TableView::rows_resize() const { return m_geometry.row_height != m_geometry.current_row_height; }

void TableView::follow_pointer(ListTable& control, std::int32_t x, std::int32_t y, bool on_bar) {
  ListSelection& s = control.m_selection;
  const ListColumnDrag& drag = control.m_column_drag;
  if ((s.hot_item == -2 && control.m_style.columns_resizable) || drag.resizing) {
    control.show_cursor(size_cursor());
    control.drag_divider(x);
    return;
  }
  s.hot_cell_column = control.column_under_point(x, y);
  control.find_hit(x, y);
  if (control.m_events.image_click_enabled && control.point_on_image(s.hot_item, x, y))
    control.show_cursor(control.m_style.hand_cursor);
  const ListCellElement* element = control.element_of(s.hit_record);
  if (element == nullptr) {
    control.drop_element_tips();
    control.clear_hot_element(true);
    return;
  }
  if (!element->disabled && !on_bar && element->face_mode == 0) control.show_cursor(control.m_style.hand_cursor);
  if (s.hit_record.part > 0) {
    control.m_tooltip.delete_tool(LIST_ELEMENT_TOOL_ID);
    control.set_element_tip(LIST_BADGE_TOOL_ID, element->badge_rect, element->badge.tip);
  } else if (s.hit_record.element != s.hot_record.element || s.hit_record.column != s.hot_record.column) {
    control.m_tooltip.delete_tool(LIST_BADGE_TOOL_ID);
    control.set_element_tip(LIST_ELEMENT_TOOL_ID, element->rect, element->tip);
  }
}

void TableView::after_pointer(ListTable& control) {
  const ListSelection& s = control.m_selection;
  if (!control.m_style.whole_row_highlight && s.hot_cell_column != 0) repaint_hot(control, s.hot_item);
}

void TableView::track_hot_element(ListTable& control) {
  ListSelection& s = control.m_selection;
  if (s.hot_item <= 0) return;
  const ListHotRecord& hit = s.hit_record;
  if (hit.element != s.hot_record.element || hit.element == 0 || hit.column != s.hot_record.column) {
    control.clear_hot_element(false);
    if (ListCellElement* element = control.element_of(hit)) {
      element->hot = true;
      element->badge_hot = hit.part > 0;
      repaint_hot(control, hit.item);
    }
    s.hot_record = hit;
  } else if (ListCellElement* element = control.element_of(hit)) {
    // Still over the same element: it is hot again after a release on its badge took that off,
    // so that the badge, shown while its element is hot, stays under the pointer.
    element->hot = true;
    element->badge_hot = hit.part > 0;
    repaint_hot(control, hit.item);
  }
}

bool TableView::press_header(ListTable& control, std::int32_t x, std::int32_t y) {
  ListSelection& s = control.m_selection;
  ListColumnDrag& drag = control.m_column_drag;
  if (s.hot_item == -2 && control.m_style.columns_resizable && control.m_model.valid_column(drag.divider_column)) {
    drag.resize_start_x = x;
    drag.resize_start_width = control.m_model.column_at(drag.divider_column).width;
    drag.resizing = true;
    control.show_cursor(size_cursor());
    return true;
  }
  if (s.hot_item == -1) {
    control.m_events.header_click_event.fire(control, control.column_under_point(x, y));
    return true;
  }
  s.hot_cell_column = control.column_under_point(x, y);
  return false;
}

void TableView::scrolled(ListTable& control, std::int32_t position) { control.fire_scroll_event(position); }

}  // namespace toolkit
