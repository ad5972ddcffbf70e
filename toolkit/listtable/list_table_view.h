// The two views of ListTable behind one interface: ListView lays out and paints item boxes in
// lines, TableView a header and rows of cells. The creation that succeeds chooses the view (the
// window's end goes back to the list's); the control then asks its view wherever the variants
// differ (layout, the bars, painting an item or the body, showing a selection change, the arrow
// keys, the pointer over the header and the cells, scrolling) instead of testing its variant.
//
// A view keeps no state of its own: both are single constant objects, and every call gets the
// control it works for, whose geometry, style and bars it reads and writes. So a copy of a control
// shares its view safely. User-interface thread only.
#pragma once

#include <cstdint>

namespace toolkit {

class Canvas;
class ListTable;

class ListTableView {
 public:
  virtual ~ListTableView() = default;

  // ---- what the variant shows ----

  // Columns with a header and cells: cell styles, elements, gauges and pictures, the cell editor,
  // the grid, the image click and the horizontal bar are a table's.
  virtual bool has_columns() const = 0;
  // Item buttons with their marks and tips are a list's.
  virtual bool has_item_buttons() const = 0;

  // ---- layout and the bars ----

  // The whole layout: the list's lines and items, the table's pass.
  virtual void lay_out(ListTable& control) const = 0;
  // The control, or a member bar, came into view.
  virtual void lay_out_in_view(ListTable& control) const = 0;
  // Before scrolling `item` into view: its box is made current.
  virtual void lay_out_around(ListTable& control, std::int32_t item) const = 0;
  // A new size (the bars' placed flags already reset): laid out, the bars shown at once.
  virtual void fit_size(ListTable& control) const = 0;
  // The member bars redrawn after a layout.
  virtual void redraw_bars(ListTable& control) const = 0;
  // The rows' top edge: a table's header height while it is shown; 0 for a list.
  virtual std::int32_t header_extent(const ListTable& control) const = 0;

  // ---- painting ----

  // Everything inside the background: the border, the table's headers, the items or rows in view.
  virtual void paint_body(ListTable& control, Canvas& canvas) const = 0;
  // One item or row painted on its own and shown.
  virtual void repaint_item(ListTable& control, std::int32_t item) const = 0;
  // The item or row whose hot look changed.
  virtual void repaint_hot(ListTable& control, std::int32_t item) const = 0;
  // Items whose state changed outside a paint: a table paints the whole control, a list the items.
  virtual void show_items(ListTable& control, std::int32_t first, std::int32_t second) const = 0;
  // The selection cleared by the program.
  virtual void show_selection(ListTable& control) const = 0;

  // ---- input ----

  // How far an arrow key moves the current item (negative: back); 0 not at all.
  virtual std::int32_t key_step(const ListTable& control, std::uint32_t key) const = 0;
  // A click's selection change is shown by a layout: the current row has a height of its own.
  virtual bool rows_resize(const ListTable& control) const = 0;
  // A pressed item shows a pressed look.
  virtual bool press_look(const ListTable& control) const = 0;
  // The pointer moved (not over a divider drag's end): the list's item buttons, or the table's
  // divider drag, cursor, hot cell, elements and their tips.
  virtual void follow_pointer(ListTable& control, std::int32_t x, std::int32_t y, bool on_bar) const = 0;
  // After the hot item followed the pointer: a table that highlights one cell repaints its row.
  virtual void after_pointer(ListTable& control) const = 0;
  // A hot item that stayed hot: a table follows the element under the pointer.
  virtual void track_hot_element(ListTable& control) const = 0;
  // A left press on the table's header: a divider drag begins or the header click fires; true
  // when the press was the header's. Otherwise a table notes the cell column pressed.
  virtual bool press_header(ListTable& control, std::int32_t x, std::int32_t y) const = 0;
  // A bar moved to `position`: a table fires its scroll event.
  virtual void scrolled(ListTable& control, std::int32_t position) const = 0;
};

// The two views, one each.
const ListTableView& list_view();
const ListTableView& table_view();

}  // namespace toolkit
