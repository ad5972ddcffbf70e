// The list's and the table's views: what each variant does where the two differ. The table's
// pointer handling (divider drag, hot cell, elements and their tips) lives here whole; the
// layouts and painters that the views call are the control's (list_table_layout.cpp,
// list_table_table_layout.cpp and the painters beside them).
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/listtable/list_table_view.h"

#include "platform/win/user.h"
#include "toolkit/controls/control_lock.h"
#include "toolkit/listtable/list_table.h"
#include "toolkit/window/toolkit_startup.h"

namespace toolkit {

class ListView final : public ListTableView {
 public:
  bool has_columns() const override { return false; }
  bool has_item_buttons() const override { return true; }

  void lay_out(ListTable& c) const override {
    c.layout_list();
    c.layout_items();
  }
  void lay_out_in_view(ListTable& c) const override { c.layout_items(); }
  void lay_out_around(ListTable& c, std::int32_t item) const override { c.layout_items(item); }
  void fit_size(ListTable& c) const override { lay_out(c); }
  void redraw_bars(ListTable& c) const override { c.m_vscroll->redraw(); }
  std::int32_t header_extent(const ListTable&) const override { return 0; }

  void paint_body(ListTable& c, Canvas& canvas) const override { c.paint_list_body(canvas); }
  void repaint_item(ListTable& c, std::int32_t item) const override { c.paint_list_item(item); }
  void repaint_hot(ListTable& c, std::int32_t item) const override { c.paint_list_item(item, nullptr, true); }
  void show_items(ListTable& c, std::int32_t first, std::int32_t second) const override {
    c.paint_list_item(first);
    if (second != first) c.paint_list_item(second);
  }
  void show_selection(ListTable& c) const override { c.paint(PAINT_FULL); }

  std::int32_t key_step(const ListTable& c, std::uint32_t key) const override {
    // By items to the sides, by lines up and down.
    switch (key) {
      case win::VK_UP: return -c.m_geometry.per_line;
      case win::VK_DOWN: return c.m_geometry.per_line;
      case win::VK_LEFT: return -1;
      case win::VK_RIGHT: return 1;
      default: return 0;
    }
  }
  bool rows_resize(const ListTable&) const override { return false; }
  bool press_look(const ListTable& c) const override { return c.m_style.list_option != 0; }
  void follow_pointer(ListTable& c, std::int32_t x, std::int32_t y, bool) const override {
    c.follow_item_buttons(x, y);
  }
  void after_pointer(ListTable&) const override {}
  void track_hot_element(ListTable&) const override {}
  bool press_header(ListTable&, std::int32_t, std::int32_t) const override { return false; }
  void scrolled(ListTable&, std::int32_t) const override {}
};

class TableView final : public ListTableView {
 public:
  bool has_columns() const override { return true; }
  bool has_item_buttons() const override { return false; }

  void lay_out(ListTable& c) const override { c.table_relayout(); }
  void lay_out_in_view(ListTable& c) const override { c.table_relayout(); }
  void lay_out_around(ListTable& c, std::int32_t item) const override { c.table_relayout(item, true); }
  void fit_size(ListTable& c) const override {
    c.table_relayout();
    c.m_hscroll->paint_now();
  }
  void redraw_bars(ListTable& c) const override {
    c.m_vscroll->redraw();
    c.m_hscroll->redraw();
  }
  std::int32_t header_extent(const ListTable& c) const override {
    return c.m_geometry.header_visible ? c.m_geometry.header_height : 0;
  }

  void paint_body(ListTable& c, Canvas& canvas) const override { c.paint_table_body(canvas); }
  void repaint_item(ListTable& c, std::int32_t item) const override { c.paint_table_row(item, nullptr, false, true); }
  void repaint_hot(ListTable& c, std::int32_t item) const override { repaint_item(c, item); }
  void show_items(ListTable& c, std::int32_t, std::int32_t) const override { c.paint(PAINT_FULL); }
  void show_selection(ListTable& c) const override { c.redraw_if_needed(); }

  std::int32_t key_step(const ListTable&, std::uint32_t key) const override {
    // By rows, up and down only.
    switch (key) {
      case win::VK_UP: return -1;
      case win::VK_DOWN: return 1;
      default: return 0;
    }
  }
  bool rows_resize(const ListTable& c) const override {
    return c.m_geometry.row_height != c.m_geometry.current_row_height;
  }
  bool press_look(const ListTable&) const override { return false; }

  void follow_pointer(ListTable& c, std::int32_t x, std::int32_t y, bool on_bar) const override {
    ListSelection& s = c.m_selection;
    const ListColumnDrag& drag = c.m_column_drag;
    if ((s.hot_item == -2 && c.m_style.columns_resizable) || drag.resizing) {
      c.show_cursor(size_cursor());
      c.drag_divider(x);
      return;
    }
    s.hot_cell_column = c.column_under_point(x, y);
    c.find_hit(x, y);
    if (c.m_events.image_click_enabled && c.point_on_image(s.hot_item, x, y)) c.show_cursor(c.m_style.hand_cursor);
    const ListCellElement* element = c.element_of(s.hit_record);
    if (element == nullptr) {
      c.drop_element_tips();
      c.clear_hot_element(true);
      return;
    }
    if (!element->disabled && !on_bar && element->face_mode == 0) c.show_cursor(c.m_style.hand_cursor);
    if (s.hit_record.part > 0) {
      c.m_tooltip.delete_tool(LIST_ELEMENT_TOOL_ID);
      c.set_element_tip(LIST_BADGE_TOOL_ID, element->badge_rect, element->badge.tip);
    } else if (s.hit_record.element != s.hot_record.element || s.hit_record.column != s.hot_record.column) {
      c.m_tooltip.delete_tool(LIST_BADGE_TOOL_ID);
      c.set_element_tip(LIST_ELEMENT_TOOL_ID, element->rect, element->tip);
    }
  }

  void after_pointer(ListTable& c) const override {
    const ListSelection& s = c.m_selection;
    if (!c.m_style.whole_row_highlight && s.hot_cell_column != 0) c.repaint_hot(s.hot_item);
  }

  void track_hot_element(ListTable& c) const override {
    ListSelection& s = c.m_selection;
    if (s.hot_item <= 0) return;
    const ListHotRecord& hit = s.hit_record;
    if (hit.element != s.hot_record.element || hit.element == 0 || hit.column != s.hot_record.column) {
      c.clear_hot_element(false);
      if (ListCellElement* element = c.element_of(hit)) {
        element->hot = true;
        element->badge_hot = hit.part > 0;
        c.repaint_hot(hit.item);
      }
      s.hot_record = hit;
    } else if (ListCellElement* element = c.element_of(hit)) {
      // Still over the same element: it is hot again after a release on its badge took that off,
      // so that the badge, shown while its element is hot, stays under the pointer.
      element->hot = true;
      element->badge_hot = hit.part > 0;
      c.repaint_hot(hit.item);
    }
  }

  bool press_header(ListTable& c, std::int32_t x, std::int32_t y) const override {
    ListSelection& s = c.m_selection;
    ListColumnDrag& drag = c.m_column_drag;
    if (s.hot_item == -2 && c.m_style.columns_resizable && c.m_model.valid_column(drag.divider_column)) {
      drag.resize_start_x = x;
      drag.resize_start_width = c.m_model.column_at(drag.divider_column).width;
      drag.resizing = true;
      c.show_cursor(size_cursor());
      return true;
    }
    if (s.hot_item == -1) {
      c.fire(c.m_events.header_click_event, {c.column_under_point(x, y)});
      return true;
    }
    s.hot_cell_column = c.column_under_point(x, y);
    return false;
  }

  void scrolled(ListTable& c, std::int32_t position) const override { c.fire_scroll_event(position); }
};

const ListTableView& list_view() {
  static const ListView view;
  return view;
}

const ListTableView& table_view() {
  static const TableView view;
  return view;
}

}  // namespace toolkit
