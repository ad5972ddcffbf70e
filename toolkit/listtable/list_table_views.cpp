// The list's and the table's views: what each variant does where the two differ, the base's
// defaults for the steps one variant lacks, and the table's pointer handling (divider drag, hot
// cell, elements and their tips) whole. Their layouts and painters are in the files beside this
// one (list_table_layout.cpp, list_table_table_layout.cpp, list_table_geometry.cpp and the
// painters).
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/listtable/list_table_view.h"

#include "platform/win/user.h"
#include "toolkit/controls/control_lock.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/listtable/list_model.h"
#include "toolkit/listtable/list_selection.h"
#include "toolkit/listtable/list_table_view.h"
#include "toolkit/window/toolkit_startup.h"

namespace toolkit {

// ---- the base's defaults: steps one variant has and the other does not ----

void ListTableView::layout_list(const ListViewHost&) {}
// The empty defaults let shared code call any step on any view: a step the variant does not
// override does nothing and gives no sign of it.
void ListTableView::layout_items(const ListViewHost&, std::optional<std::int32_t>) {}
void ListTableView::table_relayout(const ListViewHost&, std::int32_t, bool) {}
void ListTableView::paint_list_item(const ListViewHost&, std::int32_t, Canvas*, bool) {}
void ListTableView::paint_table_row(const ListViewHost&, std::int32_t, Canvas*, bool, bool) {}
void ListTableView::paint_header_column(const ListViewHost&, std::int32_t, Canvas*) {}

// ---- the list ----

void ListView::lay_out(const ListViewHost& host) {
  // The list-wide step runs before the items. lay_out_in_view and lay_out_around skip it, so a
  // change that needs layout_list has to come through lay_out or fit_size.
  layout_list(host);
  layout_items(host, std::nullopt);
}
void ListView::lay_out_in_view(const ListViewHost& host) { layout_items(host, std::nullopt); }
void ListView::lay_out_around(const ListViewHost& host, std::int32_t item) { layout_items(host, item); }
void ListView::fit_size(const ListViewHost& host) { lay_out(host); }
void ListView::redraw_bars(const ListViewHost& host) const { host.vscroll.redraw(); }

void ListView::repaint_item(const ListViewHost& host, std::int32_t item) { paint_list_item(host, item, nullptr, false); }
void ListView::repaint_hot(const ListViewHost& host, std::int32_t item) { paint_list_item(host, item, nullptr, true); }
void ListView::show_items(const ListViewHost& host, std::int32_t first, std::int32_t second) {
  paint_list_item(host, first, nullptr, false);
  // When both numbers name the same item it is painted once: show_items(host, 5, 5) paints item 5
  // a single time.
  if (second != first) paint_list_item(host, second, nullptr, false);
}
void ListView::show_selection(const ListViewHost& host) { host.control.paint(PAINT_FULL); }

// The result is a signed offset in items and is not checked against the ends of the list. With
// per_line at 4, down gives 4 and up gives -4; a key that is not an arrow gives 0.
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
bool ListView::press_look(const ListViewHost& host) const { return host.style.list_option != 0; }
void ListView::follow_pointer(const ListViewHost& host, std::int32_t x, std::int32_t y, bool) {
  host.follow_item_buttons(x, y);
}

// ---- the table ----

void TableView::lay_out(const ListViewHost& host) { table_relayout(host, 0, false); }
void TableView::lay_out_in_view(const ListViewHost& host) { table_relayout(host, 0, false); }
// The flag tells table_relayout that the item number counts; the other layouts pass 0 with false.
// Unlike the list, the table has no shorter pass for the items in view, so that call equals a full
// lay_out.
void TableView::lay_out_around(const ListViewHost& host, std::int32_t item) { table_relayout(host, item, true); }
void TableView::fit_size(const ListViewHost& host) {
  table_relayout(host, 0, false);
  // Painted only after the relayout, so that the bar shows the geometry just worked out.
  host.hscroll.paint_now();
}
void TableView::redraw_bars(const ListViewHost& host) const {
  host.vscroll.redraw();
  host.hscroll.redraw();
}
std::int32_t TableView::header_extent() const { return m_geometry.header_visible ? m_geometry.header_height : 0; }
// The comparison is strict: columns of 100 and 200 fit a control 300 wide without a bar, and one
// more pixel needs it. The control's full width is used, with nothing taken off for a vertical
// bar.
bool TableView::needs_hscroll(const ListViewHost& host) const {
  std::int32_t sum = 0;
  for (const ListColumn& c : host.model.columns()) sum += c.width;
  return sum > host.control.width();
}

void TableView::repaint_item(const ListViewHost& host, std::int32_t item) {
  paint_table_row(host, item, nullptr, false, true);
}
void TableView::repaint_hot(const ListViewHost& host, std::int32_t item) { repaint_item(host, item); }
// The two item numbers are ignored: where the list repaints just those items, the table paints the
// whole control.
void TableView::show_items(const ListViewHost& host, std::int32_t, std::int32_t) { host.control.paint(PAINT_FULL); }
void TableView::show_selection(const ListViewHost& host) { host.redraw_if_needed(); }

std::int32_t TableView::key_step(std::uint32_t key) const {
  // By rows, up and down only.
  switch (key) {
    case win::VK_UP: return -1;
    case win::VK_DOWN: return 1;
    default: return 0;
  }
}
// True while the height in use differs from the set one: 24 against 24 gives false, 24 against 40
// gives true.
bool TableView::rows_resize() const { return m_geometry.row_height != m_geometry.current_row_height; }

// A divider takes the move first and ends it. Otherwise the hit is looked up, then the cursor and
// the tips follow from it. The look of the hot element is not set here but in track_hot_element.
void TableView::follow_pointer(const ListViewHost& host, std::int32_t x, std::int32_t y, bool on_bar) {
  ListSelection& s = host.selection;
  const ListColumnDrag& drag = host.column_drag;
  // A hot item of -2 stands for a column divider. Testing resizing as well keeps the drag going
  // once the pointer has slid off the divider and the hot item has changed.
  if ((s.hot_item == -2 && host.style.columns_resizable) || drag.resizing) {
    host.show_cursor(size_cursor());
    host.drag_divider(x);
    return;
  }
  s.hot_cell_column = host.column_under_point(x, y);
  // Refreshes hit_record, which element_of and the tip choices below read, so it has to come
  // before them.
  host.find_hit(x, y);
  if (host.image_click_enabled() && host.point_on_image(s.hot_item, x, y))
    host.show_cursor(host.style.hand_cursor);
  const ListCellElement* element = host.element_of(s.hit_record);
  if (element == nullptr) {
    host.drop_element_tips();
    host.clear_hot_element(true);
    return;
  }
  if (!element->disabled && !on_bar && element->face_mode == 0) host.show_cursor(host.style.hand_cursor);
  if (s.hit_record.part > 0) {
    host.delete_element_tip(LIST_ELEMENT_TOOL_ID);
    // A part above 0 means the badge. Element and badge have separate tip tools, and the other one
    // is removed first so that the two tips do not compete.
    host.set_element_tip(LIST_BADGE_TOOL_ID, element->badge_rect, element->badge.tip);
  } else if (s.hit_record.element != s.hot_record.element || s.hit_record.column != s.hot_record.column) {
    host.delete_element_tip(LIST_BADGE_TOOL_ID);
    // Set only on a change of element or column, judged against hot_record. track_hot_element
    // copies the hit into that record, so it must run after this method; run first, it would make
    // the two equal and no tip would be set.
    host.set_element_tip(LIST_ELEMENT_TOOL_ID, element->rect, element->tip);
  }
}

void TableView::after_pointer(const ListViewHost& host) {
  const ListSelection& s = host.selection;
  // Without the whole-row highlight the look depends on the cell, so the row is repainted even
  // when the pointer has stayed in it. Column 0 means no cell is hot.
  if (!host.style.whole_row_highlight && s.hot_cell_column != 0) repaint_hot(host, s.hot_item);
}

void TableView::track_hot_element(const ListViewHost& host) {
  ListSelection& s = host.selection;
  // Rows have positive numbers; -1 is the header, -2 a divider and 0 no item, so none of these can
  // hold an element.
  if (s.hot_item <= 0) return;
  const ListHotRecord& hit = s.hit_record;
  if (hit.element != s.hot_record.element || hit.element == 0 || hit.column != s.hot_record.column) {
    // The old look comes off while hot_record still names the old element; the record is
    // overwritten only afterwards. Element 2 in column 1 and element 2 in column 3 count as
    // different, and a hit on no element also comes this way.
    host.clear_hot_element(false);
    if (ListCellElement* element = host.element_of(hit)) {
      element->hot = true;
      element->badge_hot = hit.part > 0;
      repaint_hot(host, hit.item);
    }
    s.hot_record = hit;
  } else if (ListCellElement* element = host.element_of(hit)) {
    // Still over the same element: it is hot again after a release on its badge took that off,
    // so that the badge, shown while its element is hot, stays under the pointer.
    element->hot = true;
    element->badge_hot = hit.part > 0;
    repaint_hot(host, hit.item);
  }
}

// True means the header has used up the press. False leaves it to the caller, with the hot cell
// column brought up to date for the row.
bool TableView::press_header(const ListViewHost& host, std::int32_t x, std::int32_t y) {
  ListSelection& s = host.selection;
  ListColumnDrag& drag = host.column_drag;
  if (s.hot_item == -2 && host.style.columns_resizable && host.model.valid_column(drag.divider_column)) {
    drag.resize_start_x = x;
    drag.resize_start_width = host.model.column_at(drag.divider_column).width;
    // Set after the start position and width, because follow_pointer treats moves as a drag once
    // this flag is on.
    drag.resizing = true;
    host.show_cursor(size_cursor());
    return true;
  }
  if (s.hot_item == -1) {
    host.fire_header_click(host.column_under_point(x, y));
    return true;
  }
  s.hot_cell_column = host.column_under_point(x, y);
  return false;
}

void TableView::scrolled(const ListViewHost& host, std::int32_t position) { host.fire_scroll_event(position); }

}  // namespace toolkit
