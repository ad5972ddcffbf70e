// The two views of ListTable behind one interface: ListView lays out and paints item boxes in
// lines, TableView a header and rows of cells. The creation that succeeds chooses the view (the
// window's end goes back to the list's); the control then asks its view wherever the variants
// differ (layout, the bars, painting an item or the body, showing a selection change, the arrow
// keys, the pointer over the header and the cells, scrolling) instead of testing its variant.
//
// A view owns the geometry (the sizes, gaps and margins, the laid range, the bars' needs and
// places) and the code that reads and writes it: the layouts, the fitting of the bars, the
// painters and the placing of cell elements and gauges. It keeps no reference to its control:
// every call gets a host over the control it works for (list_view_host.h), whose model,
// selection, style, colours and bars it reads (and whose item boxes, element rectangles and
// measured text boxes it writes); the cells' images and texts are drawn by one cell painter
// (list_cell_painter.h) in both views. A copy of a control holds a copy of its view, geometry
// included, as the control's geometry was copied before. User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "platform/win/types.h"
#include "toolkit/base/geometry_records.h"
#include "toolkit/listtable/list_table_options.h"
#include "toolkit/listtable/list_table_records.h"
#include "toolkit/listtable/list_table_state.h"
#include "toolkit/listtable/list_view_host.h"

namespace toolkit {

class Canvas;
class ListCellPainter;


class ListTableView {
 public:
  ListTableView() = default;
  explicit ListTableView(const ListGeometry& geometry) : m_geometry(geometry) {}
  virtual ~ListTableView() = default;

  // A view of the same kind with the same geometry.
  virtual std::unique_ptr<ListTableView> clone() const = 0;
  // The list's view that the window's end leaves: the geometry it keeps (ListGeometry's own
  // fields), the window's (ListWindowGeometry) back to zero.
  std::unique_ptr<ListTableView> at_window_end() const;

  const ListGeometry& geometry() const { return m_geometry; }
  ListGeometry& geometry() { return m_geometry; }

  // ---- what the variant shows ----

  // Columns with a header and cells: cell styles, elements, gauges and pictures, the cell editor,
  // the grid, the image click and the horizontal bar are a table's.
  virtual bool has_columns() const = 0;
  // Item buttons with their marks and tips are a list's.
  virtual bool has_item_buttons() const = 0;

  // ---- layout and the bars ----

  // The whole layout: the list's lines and items, the table's pass.
  virtual void lay_out(const ListViewHost& host) = 0;
  // The control, or a member bar, came into view.
  virtual void lay_out_in_view(const ListViewHost& host) = 0;
  // Before scrolling `item` into view: its box is made current.
  virtual void lay_out_around(const ListViewHost& host, std::int32_t item) = 0;
  // A new size (the bars' placed flags already reset): laid out, the bars shown at once.
  virtual void fit_size(const ListViewHost& host) = 0;
  // The member bars redrawn after a layout.
  virtual void redraw_bars(const ListViewHost& host) const = 0;
  // The rows' top edge: a table's header height while it is shown; 0 for a list.
  virtual std::int32_t header_extent() const = 0;
  // True when the columns are wider together than the control (never on a list).
  virtual bool needs_hscroll(const ListViewHost& host) const = 0;

  // The list's steps of its layout (a table has neither: nothing): the items per line, the lines,
  // the gaps and the vertical bar; the boxes of the items from `first` (unset or outside the
  // items: all of them) down to the first item below the view, and their tip tools.
  virtual void layout_list(const ListViewHost& host);
  virtual void layout_items(const ListViewHost& host, std::optional<std::int32_t> first);
  // The table's pass (a list has none: nothing): the bars, the header boxes and the rows in view
  // with their cells; with a row in 1 .. item_count() that row alone. keep_current keeps the
  // current row's box when it lies outside the range. A pass started during a pass returns at
  // once.
  virtual void table_relayout(const ListViewHost& host, std::int32_t row, bool keep_current);

  // True while the item's box lies at least partly in the view (false for no such item).
  bool item_in_view(const ListViewHost& host, std::int32_t item) const;
  // Fits the two bars to each other: the vertical bar's top and height, the horizontal bar's width.
  void sync_scroll_bars(const ListViewHost& host);
  // Places the elements of one cell (column 1: the item's own) from its bounds, flow, alignment
  // and spacing, and their badges: every element, or with one_only element `element` alone (at
  // the place the whole flow gives it). A cell or element that does not exist is left alone.
  void item_geometry(const ListViewHost& host, std::int32_t item, std::int32_t column, std::int32_t element,
                     bool one_only);
  // Places the badge of one element inside the element's rectangle, in the badge's corner.
  void element_geometry(const ListViewHost& host, std::int32_t item, std::int32_t column, std::int32_t element);
  // Places a cell's gauge inside the cell by its size and alignments (3-pixel margins).
  void element_metric(const ListViewHost& host, std::int32_t item, std::int32_t column);

  // ---- hit tests (points in control coordinates) ----

  // The item under a point: 1 .. count, 0 none, -1 the table's header, -2 a column divider;
  // *column is set for the header only.
  std::int32_t item_under_point(const ListViewHost& host, std::int32_t x, std::int32_t y,
                                std::int32_t* column) const;
  // The table's column under a point (in the hot row, else in the header); 0 none or on a list.
  virtual std::int32_t column_under_point(const ListViewHost& host, std::int32_t x, std::int32_t y) const;
  // The first element rectangle (badges: badge rectangle of an element with a badge) of an item's
  // cells, column by column, that holds the point; none on a list.
  virtual std::optional<ListHotRecord> first_element_at(const ListViewHost& host, std::int32_t item,
                                                        std::int32_t x, std::int32_t y, bool badges) const;

  // ---- painting ----

  // Fills `area` (left, top, right, bottom) with the control's background colour (black drawn as
  // 0x000001) at its second colour's alpha.
  void paint_background(const ListViewHost& host, Canvas& canvas, const win::RECT& area);
  // Everything inside the background: the border, the table's headers, the items or rows in view.
  virtual void paint_body(const ListViewHost& host, Canvas& canvas) = 0;
  // One item of a list (a table: nothing). defer: nothing while the host window has an update
  // pending.
  virtual void paint_list_item(const ListViewHost& host, std::int32_t item, Canvas* canvas, bool defer);
  // One row of a table (a list: nothing); refresh (on its own only) brings the window up to date
  // afterwards.
  virtual void paint_table_row(const ListViewHost& host, std::int32_t item, Canvas* canvas,
                               bool skip_when_update_pending, bool refresh);
  // The header cell of a table column (1 .. column_count()); a list draws nothing.
  virtual void paint_header_column(const ListViewHost& host, std::int32_t column, Canvas* canvas);
  // One item or row painted on its own and shown.
  virtual void repaint_item(const ListViewHost& host, std::int32_t item) = 0;
  // The item or row whose hot look changed.
  virtual void repaint_hot(const ListViewHost& host, std::int32_t item) = 0;
  // Items whose state changed outside a paint: a table paints the whole control, a list the items.
  virtual void show_items(const ListViewHost& host, std::int32_t first, std::int32_t second) = 0;
  // The selection cleared by the program.
  virtual void show_selection(const ListViewHost& host) = 0;

  // ---- input ----

  // How far an arrow key moves the current item (negative: back); 0 not at all.
  virtual std::int32_t key_step(std::uint32_t key) const = 0;
  // A click's selection change is shown by a layout: the current row has a height of its own.
  virtual bool rows_resize() const = 0;
  // A pressed item shows a pressed look.
  virtual bool press_look(const ListViewHost& host) const = 0;
  // The pointer moved (not over a divider drag's end): the list's item buttons, or the table's
  // divider drag, cursor, hot cell, elements and their tips.
  virtual void follow_pointer(const ListViewHost& host, std::int32_t x, std::int32_t y, bool on_bar) = 0;
  // After the hot item followed the pointer: a table that highlights one cell repaints its row.
  virtual void after_pointer(const ListViewHost& host) = 0;
  // A hot item that stayed hot: a table follows the element under the pointer.
  virtual void track_hot_element(const ListViewHost& host) = 0;
  // A left press on the table's header: a divider drag begins or the header click fires; true
  // when the press was the header's. Otherwise a table notes the cell column pressed.
  virtual bool press_header(const ListViewHost& host, std::int32_t x, std::int32_t y) = 0;
  // A bar moved to `position`: a table fires its scroll event.
  virtual void scrolled(const ListViewHost& host, std::int32_t position) = 0;

 protected:
  ListTableView(const ListTableView&) = default;
  ListTableView& operator=(const ListTableView&) = default;

  // The table's header under a point: -2 on a column divider (*column its column), -1 elsewhere
  // on the header (*column 0); none below the header or on a list.
  virtual std::optional<std::int32_t> header_under_point(const ListViewHost& host, double x, double y,
                                                         std::int32_t* column) const;

  // A header, row or item painted on its own: a canvas on the layer as it is, with `area` wiped
  // to transparent and, with background, filled with the control's background; false when the
  // control has no layer.
  bool open_area_canvas(const ListViewHost& host, Canvas& canvas, const win::RECT& area, bool background);
  // A gauge whose place came out empty takes its left and right from item 1's gauge in the same
  // column, when that exists; in columns 2 and up a left-aligned gauge starts 3 pixels in.
  void settle_gauge_place(const ListViewHost& host, std::int32_t item, std::int32_t column);

  ListGeometry m_geometry;
};

// Item boxes in lines, with one vertical bar.
class ListView final : public ListTableView {
 public:
  using ListTableView::ListTableView;
  // The view a list's creation makes: the geometry kept from before, with the sizes, gaps,
  // margins and bar inset of the options.
  ListView(const ListGeometry& kept, const ListCreateOptions& options);
  std::unique_ptr<ListTableView> clone() const override { return std::make_unique<ListView>(*this); }

  bool has_columns() const override { return false; }
  bool has_item_buttons() const override { return true; }

  void lay_out(const ListViewHost& host) override;
  void lay_out_in_view(const ListViewHost& host) override;
  void lay_out_around(const ListViewHost& host, std::int32_t item) override;
  void fit_size(const ListViewHost& host) override;
  void redraw_bars(const ListViewHost& host) const override;
  std::int32_t header_extent() const override { return 0; }
  bool needs_hscroll(const ListViewHost&) const override { return false; }
  void layout_list(const ListViewHost& host) override;
  void layout_items(const ListViewHost& host, std::optional<std::int32_t> first) override;

  void paint_body(const ListViewHost& host, Canvas& canvas) override;
  void paint_list_item(const ListViewHost& host, std::int32_t item, Canvas* canvas, bool defer) override;
  void repaint_item(const ListViewHost& host, std::int32_t item) override;
  void repaint_hot(const ListViewHost& host, std::int32_t item) override;
  void show_items(const ListViewHost& host, std::int32_t first, std::int32_t second) override;
  void show_selection(const ListViewHost& host) override;

  std::int32_t key_step(std::uint32_t key) const override;
  bool rows_resize() const override { return false; }
  bool press_look(const ListViewHost& host) const override;
  void follow_pointer(const ListViewHost& host, std::int32_t x, std::int32_t y, bool on_bar) override;
  void after_pointer(const ListViewHost&) override {}
  void track_hot_element(const ListViewHost&) override {}
  bool press_header(const ListViewHost&, std::int32_t, std::int32_t) override { return false; }
  void scrolled(const ListViewHost&, std::int32_t) override {}

 private:
  // The steps of paint_list_item. The item's clip: its box inside the margins, the header and the
  // bars' room.
  win::RECT item_clip(const ListViewHost& host, const ListItem& it) const;
  // The hot, pressed or selected highlight, or the plain fill of an item in no state.
  void paint_item_highlight(const ListViewHost& host, Canvas& canvas, const ListItem& it,
                            const win::RECT& clip) const;
  // Where the image went: its height as capped and the gap above it.
  struct ItemImagePlace {
    float drawn_height = 0;
    float top_gap = 0;
  };
  // The image (hot or pressed when the item has one for that state) by the cell painter.
  ItemImagePlace paint_item_image(const ListCellPainter& painter, const ListItem& it) const;
  // The caption under the image (or through the box without one) by the cell painter, with the
  // buttons drawn under the caption when they are.
  void paint_item_caption(const ListViewHost& host, const ListCellPainter& painter, std::int32_t index,
                          const ItemImagePlace& image) const;
  // The item's buttons: every one, or only the marked ones; the hot button in its state's image.
  void draw_item_buttons(const ListViewHost& host, Canvas& canvas, std::int32_t index, bool every) const;
};

// A header and rows of cells, with a vertical and a horizontal bar.
class TableView final : public ListTableView {
 public:
  using ListTableView::ListTableView;
  // The view a table's creation makes: the geometry kept from before, with the row and header
  // sizes, margins, bar inset and kept vertical bar of the options.
  TableView(const ListGeometry& kept, const TableCreateOptions& options);
  std::unique_ptr<ListTableView> clone() const override { return std::make_unique<TableView>(*this); }

  bool has_columns() const override { return true; }
  bool has_item_buttons() const override { return false; }

  void lay_out(const ListViewHost& host) override;
  void lay_out_in_view(const ListViewHost& host) override;
  void lay_out_around(const ListViewHost& host, std::int32_t item) override;
  void fit_size(const ListViewHost& host) override;
  void redraw_bars(const ListViewHost& host) const override;
  std::int32_t header_extent() const override;
  bool needs_hscroll(const ListViewHost& host) const override;
  void table_relayout(const ListViewHost& host, std::int32_t row, bool keep_current) override;

  void paint_body(const ListViewHost& host, Canvas& canvas) override;
  void paint_table_row(const ListViewHost& host, std::int32_t item, Canvas* canvas, bool skip_when_update_pending,
                       bool refresh) override;
  void paint_header_column(const ListViewHost& host, std::int32_t column, Canvas* canvas) override;
  void repaint_item(const ListViewHost& host, std::int32_t item) override;
  void repaint_hot(const ListViewHost& host, std::int32_t item) override;
  void show_items(const ListViewHost& host, std::int32_t first, std::int32_t second) override;
  void show_selection(const ListViewHost& host) override;

  std::int32_t key_step(std::uint32_t key) const override;
  bool rows_resize() const override;
  bool press_look(const ListViewHost&) const override { return false; }
  void follow_pointer(const ListViewHost& host, std::int32_t x, std::int32_t y, bool on_bar) override;
  void after_pointer(const ListViewHost& host) override;
  void track_hot_element(const ListViewHost& host) override;
  bool press_header(const ListViewHost& host, std::int32_t x, std::int32_t y) override;
  void scrolled(const ListViewHost& host, std::int32_t position) override;

  std::int32_t column_under_point(const ListViewHost& host, std::int32_t x, std::int32_t y) const override;
  std::optional<ListHotRecord> first_element_at(const ListViewHost& host, std::int32_t item, std::int32_t x,
                                                std::int32_t y, bool badges) const override;

 private:
  std::optional<std::int32_t> header_under_point(const ListViewHost& host, double x, double y,
                                                 std::int32_t* column) const override;
  // What one layout pass of the table works with: the control's size, margins and row height,
  // the header's and the bars' extents, the items and columns, and what fitting the bars finds
  // (the columns' total width, the content's and the view's heights, the bars' positions).
  struct TablePass {
    double w = 0;
    double h = 0;
    double left_margin = 0;
    double top_margin = 0;
    double row_height = 0;
    double header = 0;
    double bar_width = 0;
    double bar_height = 0;
    std::int32_t n = 0;
    std::int32_t columns = 0;
    double sum = 0;
    double content = 0;
    double view = 0;
    double vertical_position = 0;
    double horizontal_position = 0;
  };
  // The rows a pass lays out: from `first`, `count` of them.
  struct RowSpan {
    std::int32_t first = 0;
    std::int32_t count = 0;
  };
  // Where a row goes: its left, top and height.
  struct RowPlace {
    double x = 0;
    double y = 0;
    double height = 0;
  };
  // The steps of table_relayout. Whether each bar is needed, their places and ranges.
  void fit_table_bars(const ListViewHost& host, TablePass& pass);
  // The column header boxes, scrolled with the rows.
  void place_header_boxes(const ListViewHost& host, const TablePass& pass);
  // One row, or those in view (the rows of the last range forgotten first).
  RowSpan rows_to_lay_out(const ListViewHost& host, const TablePass& pass, std::int32_t single_row);
  // The rows' boxes, tools and cells; answers how much taller than plain rows they came out.
  std::int32_t lay_out_rows(const ListViewHost& host, const TablePass& pass, RowSpan span);
  void lay_out_row(const ListViewHost& host, const TablePass& pass, std::int32_t r, const RowPlace& place);
  // The bars' thumbs, the vertical range lengthened by rows taller than the others.
  void fit_table_thumbs(const ListViewHost& host, const TablePass& pass, std::int32_t extra);
  // A row that leaves the laid-out range: no box and no tool.
  void forget_row_layout(const ListViewHost& host, std::int32_t row);
  // The gauge of a cell when it is enabled; nothing for a cell that does not exist.
  void paint_cell_gauge(const ListViewHost& host, std::int32_t item, std::int32_t column, Canvas& canvas);
  // One element of a cell (column 1: the item's own), clipped to `clip`; nothing for an element
  // that does not exist, is spare (columns 2 and up) or hidden.
  void paint_cell_element(const ListViewHost& host, std::int32_t item, std::int32_t column, std::int32_t element,
                          Canvas& canvas, const win::RECT& clip);
  // The width of the element a cell anchors left of its main text (subtitle false) or of its
  // subtitle; 0 without one.
  static std::int32_t anchored_width(const ListCell& cell, bool subtitle);
  // Moves an element anchored to its cell's text (3, 4) or subtitle (5, 6) next to that text's
  // measured box; answers the element's new bottom (0 for no such element).
  std::int32_t attach_to_text(const ListViewHost& host, std::int32_t item, std::int32_t column, std::int32_t element);
  // The colour of a cell's text in a row selected or not, plain or glowing: none when nothing
  // gives one (the text is then not drawn).
  std::optional<std::int32_t> cell_text_colour(const ListViewHost& host, const ListCell& cell, std::int32_t column,
                                               bool selected, bool glow) const;
  // Where a cell's texts go: the cell of `column` (its measured text boxes are written back), its
  // area, the width of the image left of the texts, the row's height and whether it is selected.
  struct CellTextPlace {
    ListCell& cell;
    std::int32_t column;
    RectF area;
    float image_width;
    std::int32_t row_height;
    bool selected;
  };
  // A cell's text and subtitle in its place, with their measured boxes recorded where they are
  // drawn.
  void draw_cell_texts(const ListViewHost& host, const ListCellPainter& painter, const CellTextPlace& place);

  // A box in whole pixels (left, top, width, height).
  struct CellBox {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
  };
  // One row being painted: the row, its number, its box and the visible area every step clips to.
  struct RowPaint {
    ListItem& row;
    std::int32_t index;
    CellBox box;
    win::RECT clip;
  };
  // The steps of paint_table_row. The row's visible area: its box inside the border, the header
  // and the bars' room.
  win::RECT row_clip(const ListViewHost& host, const ListItem& row) const;
  // The cells' fills and pictures, the first column's first.
  void paint_row_fills(const ListViewHost& host, Canvas& canvas, const RowPaint& paint);
  // The hot and the selected highlight (the whole row, or the hot cell's column).
  void paint_row_highlights(const ListViewHost& host, Canvas& canvas, const RowPaint& paint);
  // One cell (column 1: the row's own) by the cell painter: its image and texts, then its gauge
  // and elements.
  void paint_cell(const ListViewHost& host, const ListCellPainter& painter, const RowPaint& paint,
                  std::int32_t column);
  // A cell's image fitted into its box; answers the image's width (0 without one). With
  // image_rect (the first column), the image is placed as the first column's and its place kept.
  float paint_cell_image(const ListViewHost& host, const ListCellPainter& painter, const ListCell& cell,
                         const CellBox& box, win::RECT* image_rect) const;
  // The row's grid lines.
  void paint_row_grid(const ListViewHost& host, Canvas& canvas, const RowPaint& paint) const;
};

// The view a control holds. A copy of the control holds a copy of its view (the same kind, the same
// geometry); an assignment replaces the view by a copy of the other's. The view replaced last
// stays alive until the next replacement: a routine a view fires (a header click, a custom draw)
// may end the control's window, which puts a list view in its place, while the view's call is
// still running.
class ListViewSlot {
 public:
  explicit ListViewSlot(std::unique_ptr<ListTableView> view) : m_view(std::move(view)) {}
  ListViewSlot(const ListViewSlot& other) : m_view(other.m_view->clone()) {}
  ListViewSlot& operator=(const ListViewSlot& other) {
    if (this != &other) replace(other.m_view->clone());
    return *this;
  }
  ~ListViewSlot() = default;

  void replace(std::unique_ptr<ListTableView> view) { m_retired = std::exchange(m_view, std::move(view)); }

  ListTableView& operator*() { return *m_view; }
  const ListTableView& operator*() const { return *m_view; }
  ListTableView* operator->() { return m_view.get(); }
  const ListTableView* operator->() const { return m_view.get(); }

 private:
  std::unique_ptr<ListTableView> m_view;
  std::unique_ptr<ListTableView> m_retired;
};

}  // namespace toolkit
