// The host a ListTable gives its view (list_view_host.h): the control's parts by name, and the
// steps that stay the control's own passed on to it. Made for one call of the view and dropped
// after it; for the files of the control only.
#pragma once

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/listtable/list_table.h"
#include "toolkit/listtable/list_view_host.h"

namespace toolkit {

// Apart from its base the object holds just a reference to the table, so the overrides act on the
// live control and keep no state between calls. The table must outlive the host.
class ListTable::ViewHost final : public ListViewHost {
 public:
  // Both scroll bar pointers are dereferenced here, so the table must have its bars before it
  // makes a host.
  explicit ViewHost(ListTable& table)
      : ListViewHost(table, table.m_model, table.m_selection, table.m_style, table.m_colours, *table.m_vscroll,
                     *table.m_hscroll, table.m_paint_guards, table.m_column_drag),
        m_table(table) {}
  ViewHost(const ViewHost&) = delete;
  ViewHost& operator=(const ViewHost&) = delete;
  ~ViewHost() = default;

  // The overrides can be const and still change the control, because constness does not reach
  // through the reference m_table.
  void redraw_if_needed() const override { m_table.redraw_if_needed(); }
  void sync_row_tool(std::int32_t row, const win::RECT& area) const override { m_table.sync_row_tool(row, area); }
  void follow_item_buttons(std::int32_t x, std::int32_t y) const override { m_table.follow_item_buttons(x, y); }
  void show_cursor(win::HCURSOR cursor) const override { m_table.show_cursor(cursor); }
  void drag_divider(std::int32_t x) const override { m_table.drag_divider(x); }
  std::int32_t column_under_point(std::int32_t x, std::int32_t y) const override {
    return m_table.column_under_point(x, y);
  }
  void find_hit(std::int32_t x, std::int32_t y) const override { m_table.find_hit(x, y); }
  ListCellElement* element_of(const ListHotRecord& record) const override { return m_table.element_of(record); }
  bool image_click_enabled() const override { return m_table.m_events.image_click_enabled; }
  bool point_on_image(std::int32_t item, std::int32_t x, std::int32_t y) const override {
    return m_table.point_on_image(item, x, y);
  }
  void clear_hot_element(bool relayout_now) const override { m_table.clear_hot_element(relayout_now); }
  void set_element_tip(std::int32_t tool, const win::RECT& local, const std::string& text) const override {
    m_table.set_element_tip(tool, local, text);
  }
  void delete_element_tip(std::int32_t tool) const override { m_table.m_tooltip.delete_tool(tool); }
  void drop_element_tips() const override { m_table.drop_element_tips(); }
  // The table itself goes along as the sender, since the view has no events of its own to fire.
  void fire_header_click(std::int32_t column) const override {
    m_table.m_events.header_click_event.fire(m_table, column);
  }
  void fire_scroll_event(std::int32_t position) const override { m_table.fire_scroll_event(position); }

 private:
  ListTable& m_table;
};

// The host is built directly in the caller's place, which is why the deleted copy constructor is
// no obstacle; returning a named local instead would not compile.
inline ListTable::ViewHost ListTable::view_host() { return ViewHost(*this); }
// Const methods of the table get the same host, with the constness cast away. Changing the table
// through it is defined only if the table object was not itself declared const.
inline ListTable::ViewHost ListTable::view_host() const { return ViewHost(const_cast<ListTable&>(*this)); }

}  // namespace toolkit
