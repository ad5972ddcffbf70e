// ListTable: the toolkit's owner-drawn list and table control, windowless like every control.
//
// One class, two variants fixed by the creation that succeeds first:
//   create_list   CT_LIST (22)   items laid out left to right in lines, each a box with an image,
//                                a caption and optional item buttons; one vertical scroll bar
//   create_table  CT_TABLE (46)  an optional header, columns, one row per item with one cell per
//                                column; a vertical and a horizontal scroll bar
// Any later creation answers 0 and changes nothing.
//
// The parts under this façade: the content is a ListModel (list_model.h: items, columns, cells,
// elements and gauges, no window); which items are current, selected, hot or pressed is a
// ListSelection (list_selection.h, with the selection rules); where the variants differ the
// control asks its view (list_table_view.h), the list's or the table's, which the creation that
// succeeds chooses; the view sees the control only through a host record (list_view_host.h).
// What the operations take is in list_table_options.h, what the control keeps besides in
// list_table_state.h. In a table, column 1 is the item itself and column k >= 2 is the
// item's sub_items entry k - 1, and every item has exactly one cell per further column, whatever
// columns are inserted or deleted; a table always has at least one column, and column 1 stays
// first.
//
// Numbering: items, columns and elements are numbered from 1 at this interface, 0 meaning none.
// Every operation that takes a number checks it: a number outside the control gives the neutral
// answer (0, -1, an empty text or rectangle, as each operation says) and changes nothing. The
// numbers the control keeps (current, previous and hot item, the selection, the anchor, the hot
// and pressed element records) always name the same items: inserting an item shifts them.
//
// Tips: the control owns one tip window with one tool per row or item in view that has a tip,
// numbered by the item (row_tool_id), with the item's tip text over the item's box in host-window
// coordinates; the layouts give and take these tools. The tool of the control as a whole is
// number 0 and is never touched by the items' tools.
//
// Layout (the view's, list_table_view.h) places the items in view, fits the member scroll bars
// and writes every box in control coordinates with the scroll offset already subtracted. Sizes and gaps that the layout divides by (an item width or height, a row height)
// are never 0 or below: creation replaces such a value by its default.
//
// Setters store first and lay out or repaint afterwards when their flag asks; they answer true
// when accepted. User-interface thread only; a lock the program sets (ControlBase::set_lock) is
// only ever tried, never waited for.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/base/boxed.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/controls/press_behaviour.h"
#include "toolkit/controls/tool_tip.h"
#include "toolkit/core/font_record.h"
#include "toolkit/graphics/skin_state.h"
#include "toolkit/listtable/list_model.h"
#include "toolkit/listtable/list_selection.h"
#include "toolkit/listtable/list_table_options.h"
#include "toolkit/listtable/list_table_state.h"
#include "toolkit/listtable/list_table_records.h"
#include "toolkit/listtable/list_table_view.h"

namespace toolkit {

struct ScrollPartRects;
class HScrollBar;
class TextEdit;
class VScrollBar;

class ListTable : public CopiesFrom<ListTable, ControlBase> {
 public:
  ListTable();
  ListTable(const ListTable& other);
  ListTable& operator=(const ListTable& other);
  ~ListTable() override;

  void release_members() override;

  // ---- creation (list_table_create.cpp) ----

  // The new control index; 0 when the control already exists or the host is not managed.
  std::int32_t create_list(win::HWND host, const ListCreateOptions& options = {});
  std::int32_t create_table(win::HWND host, const TableCreateOptions& options = {});

  // ---- items (list_table_items.cpp) ----

  // The new item's number, or 0 when the index is refused (nothing changes then).
  std::int32_t add_item(const ListItemOptions& options = {});
  std::int32_t item_count() const { return m_model.item_count(); }
  // Item `index`, or null outside 1 .. item_count().
  const ListItem* item(std::int32_t index) const;
  // The cell of an item in a column (1: the item itself), or null when either does not exist.
  const ListCell* cell(std::int32_t item, std::int32_t column) const;

  // ---- columns (list_table_columns.cpp) ----

  // A table's column operations; a list has no columns, and they refuse there (see each).
  bool insert_column(const ListColumnOptions& options = {});
  bool delete_column(std::int32_t index, bool relayout = true);
  std::int32_t column_count() const { return m_model.column_count(); }
  const ListColumn* column(std::int32_t index) const;
  // -1, an empty title or a zero box when refused.
  std::int32_t column_width(std::int32_t index) const;
  std::int32_t column_text_align(std::int32_t index) const;
  std::string column_title(std::int32_t index) const;
  std::int32_t column_header_align(std::int32_t index) const;
  RectF column_rect(std::int32_t index) const;
  // The separator left unset stays; any true relayout flag lays the table out again.
  bool set_column_width(std::int32_t index, std::int32_t width, std::optional<bool> separator = std::nullopt,
                        bool relayout = true);
  bool set_column_text_align(std::int32_t index, std::int32_t align, bool relayout = true);
  // Refused while the header is hidden.
  bool set_column_header_align(std::int32_t index, std::int32_t align, bool repaint = true);
  // The image left unset stays. A list accepts the call and stores nothing.
  bool set_column_header(std::int32_t index, const std::string& title, std::optional<Bytes> header_image = std::nullopt,
                         bool repaint = true);
  // Each colour given is stored; nothing is repainted.
  bool set_column_colours(std::int32_t index, std::optional<std::int32_t> text_colour,
                          std::optional<std::int32_t> back_colour);
  // Stored by a table only; always accepted.
  bool set_grid_mode(GridMode mode, bool repaint = true);
  // The grid colour; refused on a list and while the grid mode is None.
  bool set_row_style_value(std::int32_t colour, bool repaint = true);

  // ---- layout and painting: the view's (list_table_view.h), called on the view chosen ----
  //
  // The whole control is painted into its layer by paint: background, border, the table's
  // headers, then the rows or items in view. The painters of one header, row or item also work
  // on their own (canvas null): they draw on the layer as it is, wiping only their own area
  // first, and bring the window up to date. Every drawing step is offered to the control's
  // custom-draw routine with the numbers of what is drawn (set_custom_draw_args). A step that the
  // variant does not have (the list's layout on a table, a table row on a list) does nothing.

  // The layout of the variant, then the bars' and the control's repaint.
  void relayout();
  // The layout of the variant, then the control's bounds applied again (no repaint).
  void on_resize();
  // The list's lines and gaps with the vertical bar, and its item boxes from `first` on.
  void layout_list();
  void layout_items(std::optional<std::int32_t> first = std::nullopt);
  // The table's pass: every row in view, or with a row in 1 .. item_count() that row alone.
  void table_relayout(std::int32_t row = 0, bool keep_current = false);
  void sync_scroll_bars();
  bool item_in_view(std::int32_t item);
  // The left and top margins of the content; no layout follows.
  void set_spacing(std::int32_t left, std::int32_t top);
  bool needs_hscroll();
  // The places of a cell's elements, of an element's badge and of a cell's gauge.
  void item_geometry(std::int32_t item, std::int32_t column, std::int32_t element = 0, bool one_only = false);
  void element_geometry(std::int32_t item, std::int32_t column, std::int32_t element);
  void element_metric(std::int32_t item, std::int32_t column);

  void paint(PaintReason reason) override;
  void paint_header_column(std::int32_t column, Canvas* canvas = nullptr);
  void paint_list_item(std::int32_t item, Canvas* canvas = nullptr, bool defer = false);
  void paint_table_row(std::int32_t item, Canvas* canvas = nullptr, bool skip_when_update_pending = false,
                       bool refresh = false);
  // The whole control painted now, unless the host window has an update pending anyway.
  void redraw_if_needed();
  // Takes the hot look off an item (unset: the hot item) and repaints; false for no such item.
  bool clear_item_state(std::optional<std::int32_t> item = std::nullopt);

  // ---- selection, item properties and event routines (list_table_selection.cpp) ----
  //
  // Points are in host-window coordinates. An item or column number outside the control gives
  // the neutral answer and changes nothing.

  // The item under a point: 1 .. count, 0 none, -1 the table's header, -2 a column divider.
  std::int32_t item_at_point(std::int32_t x, std::int32_t y) const;
  // The table's column under a point (in the hot row, else in the header); 0 none or on a list.
  std::int32_t column_at_point(std::int32_t x, std::int32_t y) const;
  // An item's box and a cell's box, truncated; zeros when refused.
  win::RECT item_rect(std::int32_t item) const;
  win::RECT cell_rect(std::int32_t item, std::int32_t column) const;
  // Selects or deselects an item as the program asks; no event is fired. Single selection never
  // leaves another item selected.
  bool select_item(std::int32_t item, bool select = true);
  bool is_item_selected(std::int32_t item) const;
  // Appends the selected items in item order; answers how many.
  std::int32_t selected_items(std::vector<std::int32_t>& out) const;
  bool clear_all_selection();
  std::int32_t current_item() const { return m_selection.current_item; }
  bool set_keep_visible(bool keep = true, bool scroll_now = true);
  bool scroll_to_item(std::int32_t item);
  std::int32_t hot_or_current_item(bool current) const;
  std::int32_t hot_or_current_column(bool current) const;
  // Texts of an item (list) or of a cell (table, column 1 the row's own).
  std::string item_text(std::int32_t item, std::int32_t column = 1) const;
  std::string item_second_text(std::int32_t item, std::int32_t column = 1) const;
  bool set_item_second_text(std::int32_t item, std::int32_t column, const std::string& text);
  // Table only: the subtitle of a further column, else the row's own.
  std::string item_subtitle(std::int32_t item, std::int32_t column) const;
  std::string item_tip(std::int32_t item) const;
  Bytes item_image(std::int32_t item) const;
  // -1 for no such item.
  std::int32_t item_data(std::int32_t item) const;
  bool set_item_data(std::int32_t item, std::int32_t value);
  // With a text given, stores it; answers the value in force.
  std::string item_extra_text(std::int32_t item, std::optional<std::string> text = std::nullopt);
  std::string item_extra_text2(std::int32_t item, std::optional<std::string> text = std::nullopt);
  // The first item from `start` whose text (table: of `column`, else the row's) equals `text`
  // (exact) or begins with it, case-sensitive; -1 none or refused.
  std::int32_t find_item(const std::string& text, std::int32_t column = 0, std::int32_t start = 1,
                         bool exact = true) const;
  bool set_colours(const ListHighlightColours& colours);
  bool set_colour_b(std::int32_t colour);
  bool set_text_colours(std::optional<std::int32_t> item_text_colour = std::nullopt,
                        std::optional<std::int32_t> selected_text_colour = std::nullopt, bool relayout_now = true);
  bool set_border_colour(std::int32_t colour);
  // Routines; an empty one removes the routine, except for the hot-change and spare routines,
  // which refuse it and keep theirs.
  void set_element_toggle_event(support::Routine routine);
  void set_element_press_event(support::Routine routine);
  void set_item_click_event(support::Routine routine);
  void set_header_click_event(support::Routine routine);
  void set_right_up_event(support::Routine routine);
  void set_right_down_event(support::Routine routine);
  void set_selection_event(support::Routine routine);
  void set_double_click_event(support::Routine routine);
  bool set_hot_change_event(support::Routine routine);
  bool set_spare_event(support::Routine routine);
  // The routines above as typed callbacks, given what the event reports after the host window and
  // the control's index: the item that became current; the item and column clicked (a left click,
  // a double click); the column whose header was pressed; the item under a right release.
  void when_selected(std::function<void(std::int32_t item)> f) { m_events.selection_event.when(std::move(f)); }
  void when_item_clicked(std::function<void(std::int32_t item, std::int32_t column)> f) {
    m_events.item_click_event.when(std::move(f));
  }
  void when_double_clicked(std::function<void(std::int32_t item, std::int32_t column)> f) {
    m_events.double_click_event.when(std::move(f));
  }
  void when_header_clicked(std::function<void(std::int32_t column)> f) {
    m_events.header_click_event.when(std::move(f));
  }
  void when_right_clicked(std::function<void(std::int32_t item)> f) { m_events.right_up_event.when(std::move(f)); }

  // The hit tests behind the mouse handling. item_under_point sets *column for the header only.
  std::int32_t item_under_point(std::int32_t window_x, std::int32_t window_y, std::int32_t* column) const;
  std::int32_t column_under_point(std::int32_t window_x, std::int32_t window_y) const;
  // The element whose rectangle first holds the point, 0 when that element is not in use or
  // hidden; *column is its column.
  std::int32_t element_under_point(std::int32_t item, std::int32_t window_x, std::int32_t window_y,
                                   std::int32_t* column) const;
  // The first element badge that holds the point.
  bool element_badge_under_point(std::int32_t item, std::int32_t& column, std::int32_t& element,
                                 std::int32_t window_x, std::int32_t window_y) const;
  bool point_on_image(std::int32_t item, std::int32_t window_x, std::int32_t window_y) const;
  // A left press's selection: plain, Ctrl (toggle) or Shift (range from the anchor).
  void click_select(std::int32_t window_x, std::int32_t window_y, Modifiers modifiers);
  // Deselects every item; the current item stays. Always true.
  bool clear_selection(bool repaint);
  // With multi-selection, the first selected item; 0 none.
  std::int32_t first_selected() const;
  // Scrolls an item (unset: the current one) wholly outside the view back into it; with whole,
  // also an item partly outside, so that all of it is in view.
  void ensure_visible(std::optional<std::int32_t> item = std::nullopt, bool whole = false);

  // ---- cell editing (list_table_edit.cpp), sorting (list_table_sort.cpp), display options and
  //      scroll-bar access (list_table_options.cpp) ----

  // Table only: opens the editor over a cell (by default the one under the mouse) holding its
  // text, with the keyboard focus. An edit already open is ended first, so that each text goes
  // back to its own cell. A cell that does not exist opens nothing.
  void begin_edit(const ListEditOptions& options = {});
  // Ends an open edit: a changed text is written to the edited cell (the row repainted), the
  // editor closes and the host window repaints. Nothing while no edit is open. Deleting items,
  // sorting and (for an edit opened to end on scrolling) scrolling call it first.
  void end_edit();
  // The bars' change handler calls this before it lays the table out: an edit opened to end on
  // scrolling ends.
  void end_edit_on_scroll();
  bool edit_open() const;
  const ListCellEdit& edit() const { return m_edit; }
  // Where an editor over a cell (0: the cell under the mouse) would sit: window coordinates, or
  // relative to the control. A row outside the laid-out range is placed below the nearest
  // earlier row that has a box. A list answers zeros.
  RectF editor_rect(std::int32_t column = 0, std::int32_t item = 0, bool relative = false) const;

  // Orders the rows by the texts of a column, byte by byte (code page 936 bytes unsigned, case
  // sensitive, shorter first), stably. Only the texts and second texts of the rows trade places:
  // every other property (images, data, colours, elements, the selection and the current row)
  // stays with its row number. An open edit ends first. A column the control does not have is
  // ignored (a list sorts by column 1). relayout_now: lay out and repaint afterwards.
  void sort_by_column(std::int32_t column, bool descending = false, bool relayout_now = false);

  // The member bars (horizontal: the horizontal one, else the vertical one).
  std::int32_t scroll_maximum(bool horizontal) const;
  std::int32_t scroll_position(bool horizontal) const;
  ScrollPartRects scroll_bar_parts(bool horizontal) const;
  // Independent copies of the bars.
  VScrollBar vscroll_bar() const;
  HScrollBar hscroll_bar() const;
  // The bars' positions as of the last table layout.
  std::int32_t last_horizontal_position() const { return m_view->geometry().last_hpos; }
  std::int32_t last_vertical_position() const { return m_view->geometry().last_vpos; }

  // Table only (a list answers false and stores nothing): the pointer over a row's first image
  // shows the hand cursor and a press there fires the image-click routine.
  bool set_image_click(bool enabled = true);
  // Table only, and an empty routine is refused.
  bool set_image_click_event(support::Routine routine);
  // An empty routine removes the routine.
  void set_scroll_event(support::Routine routine);
  void set_column_resize_event(support::Routine routine);
  void set_item_button_event(support::Routine routine);

  // Each stores for the next layout or paint; nothing is laid out or repainted.
  // The column titles' font: every value is stored as given (an empty face: the default face;
  // size 0: 12).
  void set_header_font(const std::string& face, std::int32_t colour = 0, std::int32_t size = 0,
                       std::int32_t style = 0);
  void set_image_offsets(const ListBoxOffsets& offsets);
  void set_text_offsets(const ListBoxOffsets& offsets);
  void set_subtitle_gap(std::int32_t pixels);
  // List: every item button is drawn (true), or only the marked ones, the pointer then marking
  // the buttons of the item under it. A table never reads it.
  void set_paint_value(bool always_show_buttons);
  // With a value given, stores it; answers the value in force.
  bool whole_row_highlight(std::optional<bool> whole = std::nullopt);
  // The list's frame of unselected filled items; answers the alpha in force.
  std::int32_t set_unselected_frame(std::optional<std::int32_t> colour = std::nullopt,
                                    std::optional<std::int32_t> alpha = std::nullopt);
  // The list's column gap adjustment, line gap (unset or 0: 1.0) and widen flag (unset stays).
  void set_list_gaps(std::int32_t adjustment, std::optional<float> line_gap = std::nullopt,
                     std::optional<bool> widen = std::nullopt);
  // With a colour given, stores it as the item's background; answers the value in force, 0 for
  // no such item.
  std::int32_t item_back_colour(std::int32_t item, std::optional<std::int32_t> colour = std::nullopt);
  // A copy of the image of a further column's cell (column 1 has none here: the row's image is
  // item_image); empty when refused.
  Bytes cell_image(std::int32_t item, std::int32_t column) const;
  // List only: replaces the item's buttons as given, resets their state and measures their sizes
  // from the normal images; false for a table or no such item.
  bool set_item_buttons(std::int32_t item, const ListItemButtonsUpdate& update);

  // ---- keys (list_table_keys.cpp) ----

  // The arrow keys move the current item (a table: up and down; a list: by one and by a line);
  // the old current item is deselected and the new one selected. No event is fired.
  void on_keydown(std::uint32_t key);

  // ---- mouse (list_table_input.cpp) ----

  // Takes the hot and press look off the element the hot record names; relayout_now lays out.
  void clear_hot_element(bool relayout_now);
  // Takes the press look off the pressed element and forgets it.
  void release_pressed_element();

  // ---- scrolling, resizing, the lock and the window's end (list_table_messages.cpp) ----
  //
  // A lock the program sets (ControlBase::set_lock, control_lock.h) is tried around a scroll's
  // layout and repaint and around the state handling of a mouse move and a left press: while
  // another thread holds it they are skipped, and the move only updates hot_column, the press
  // only the current column, the left-button flag, the item under the mouse and the held mouse.

  // ---- state, for the painters, the input handling and the tests ----

  ListVariant variant() const { return m_model.variant(); }
  // The content the control shows.
  const ListModel& model() const { return m_model; }
  const ListColours& colours() const { return m_colours; }
  const ListStyle& style() const { return m_style; }
  const ListGeometry& geometry() const { return m_view->geometry(); }
  const ListSelection& selection() const { return m_selection; }
  const ListEvents& events() const { return m_events; }
  const ListColumnDrag& column_drag() const { return m_column_drag; }
  const ToolTip& tooltip() const { return m_tooltip; }
  const VScrollBar& vscroll() const { return *m_vscroll; }
  const HScrollBar& hscroll() const { return *m_hscroll; }

  // ---- item changes and item buttons (list_table_item_changes.cpp, list_table_buttons.cpp) ----
  //
  // An item number outside the control is refused (false, 0 or an empty text) and changes nothing.
  // Removing items keeps every number the control holds naming the same items: those that named a
  // removed item become 0, larger ones move down; the selection moves along, and the rows' tools
  // go until the next layout gives the remaining items theirs.

  // Replaces the fields given (ListItemChanges). No layout, no repaint.
  bool set_item(std::int32_t index, const ListItemChanges& changes);
  // Replaces the fields given in the item or the table cell and, unless told not to, repaints the
  // item or the whole row. False also for a cell of a column beyond the table's.
  bool modify_item(std::int32_t index, const ListCellChanges& changes);
  // An open in-place edit ends first.
  bool delete_item(std::int32_t index, bool relayout = true);
  // No item remains; the columns, options and routines stay, the vertical bar goes back to 1.
  bool delete_all(bool relayout = true);
  // Item buttons. Button numbers count from 1; 0 in set_item_mark and clear_item_mark means every
  // button of the item. The size of a button is always that of its normal image.
  // The new button's number (the item's button count); 0 when refused.
  std::int32_t add_item_images(std::int32_t index, const ListNewButton& button);
  // New images and tip for one button; its offset and mark stay.
  bool set_item_images(std::int32_t index, std::int32_t button, const ListButtonImages& images,
                       const std::string& tip);
  // The item's buttons become these, all hidden.
  bool replace_item_images(std::int32_t index, const std::vector<ListNewButton>& buttons);
  // Shows or hides every button of every item; no repaint.
  void fill_item_marks(bool shown);
  // Shows the button (0: all) of one item and hides every other item's; clear_item_mark hides the
  // button (0: all) and leaves other items alone. Refused before anything changes.
  bool set_item_mark(std::int32_t index, std::int32_t button = 0, bool repaint = false);
  bool clear_item_mark(std::int32_t index, std::int32_t button = 0, bool repaint = false);
  std::string button_tip(std::int32_t index, std::int32_t button) const;
  bool set_button_tip(std::int32_t index, std::int32_t button, const std::string& tip);
  // The drawn button of an item under a window point, the last one first; 0 none. Buttons without
  // a size are never hit.
  std::int32_t item_button_under_point(std::int32_t item, std::int32_t window_x, std::int32_t window_y) const;

 private:
  bool button_drawn(const ListItem& item, const ListItemButton& button) const;
  bool set_marks(std::int32_t index, std::int32_t button, bool shown, bool repaint);
  // The text of a row's tool: the hot button's tip while the pointer is over it, else the item's.
  std::string row_tip(std::int32_t row) const;
  // The row's tool takes row_tip now (a list item in view gets one over its box when it had none).
  void retext_row_tool(std::int32_t row);
  // The numbers that named a removed item become 0; the larger ones move down.
  void forget_item(std::int32_t index);
  // The mouse over the buttons: the hot item's marks, look and tip follow the pointer; a left press
  // on a button of the current item (after the selection) presses it and fires item_button_event,
  // answering whether it fired; the release shows the hot look again; leaving hides the marks.
  void follow_item_buttons(std::int32_t x, std::int32_t y);
  bool press_item_button(std::int32_t x, std::int32_t y);
  void release_item_button(std::int32_t x, std::int32_t y);
  void leave_item_buttons();

 public:
  // ---- cell styles, cell elements, gauges and pictures (list_table_cell_styles.cpp,
  //      list_table_elements.cpp, list_table_element_layout.cpp) ----
  //
  // Table only unless said; a refused call answers false (or the neutral value) and changes
  // nothing. A repaint flag false stores without repainting. Where a repaint is guarded, the
  // change is stored in any case and only the repaint waits on the program's lock (tried, never
  // waited for).

  // One cell's colours or, with the column unset, every cell's of the item (a column given as 0 is
  // refused). The repaint (the row; with the column unset the whole control) is guarded.
  bool set_cell_colours(std::int32_t item, std::optional<std::int32_t> column, const ListCellColours& colours,
                        bool repaint = true);
  // The same addressing for the font and text colour; the repaint is not guarded.
  bool set_cell_style(std::int32_t item, std::optional<std::int32_t> column, const ListCellStyle& style,
                      bool repaint = true);
  // Both variants: the fill alpha (which rows and cells made from now on take) and, when given,
  // the background colour; the control applies its bounds again and repaints. Always true.
  bool set_background(std::int32_t alpha, std::optional<std::int32_t> colour = std::nullopt);
  // The header fill; the repaint paints every header cell.
  bool set_header_style(std::int32_t colour, std::optional<std::int32_t> alpha = std::nullopt, bool repaint = true);
  // The layer the last paint drew into: 0 before the first paint, after a paint while hidden and
  // after destruction.
  win::HDC paint_dc();

  // A new element in a cell, the cell's spare element taken over first: its number in the cell,
  // -1 when refused (a list, no such cell, face mode 2 without a normal face).
  std::int32_t add_cell_element(std::int32_t item, std::int32_t column, const ListElementOptions& options = {});
  // The cells' element alignment, flow and spacing and the elements' align codes; the layout and
  // repaint that the flag asks for are guarded.
  bool set_cell_layout(const ListElementTarget& target, const ListCellLayout& layout);
  // One element (those behind it move down, and the cell's anchor records and the control's hot
  // and pressed records follow them) or, with element 0 or below, all of them. The repaint of the
  // whole control is guarded. False for no such cell or element.
  bool remove_cell_elements(std::int32_t column, std::int32_t item, std::int32_t element = 0, bool repaint = true);
  // Disabled unset: disables the elements and their badges; given: the badges take
  // badge_disabled (false unset). Guarded repaint: the column form lays out, the others the row.
  bool set_element_disabled(const ListElementTarget& target, std::optional<bool> disabled = std::nullopt,
                            std::optional<bool> badge_disabled = std::nullopt, bool repaint = true);
  // Guarded repaint: the column form the whole control, the others the row.
  bool set_element_hidden(const ListElementTarget& target, bool hidden = true, bool repaint = true);
  // Never repaints.
  bool set_element_show_image(const ListElementTarget& target, bool show = true);
  // Guarded repaint: the column form the whole control (column 1) or a layout, the others the row.
  bool set_element_content(const ListElementTarget& target, const ListElementContent& content, bool repaint = true);
  // Guarded repaint: the column form lays out, the others the row.
  bool set_cell_element_colours(const ListElementTarget& target, const ListElementColours& colours,
                                bool repaint = true);
  // Repaint as for the colours, not guarded.
  bool set_cell_element_images(const ListElementTarget& target, const ListElementFaces& faces, bool repaint = true);
  void set_element_rect(std::int32_t column, std::int32_t item, std::int32_t element, const win::RECT& rect);
  // Element getters, column first: -1, "-1" or a zero rectangle for no such element.
  std::int32_t element_disabled(std::int32_t column, std::int32_t item, std::int32_t element) const;
  // -1 also for an element without a badge.
  std::int32_t element_badge_disabled(std::int32_t column, std::int32_t item, std::int32_t element) const;
  // With `image`, the element's image is copied there.
  std::string element_text(std::int32_t column, std::int32_t item, std::int32_t element,
                           Bytes* image = nullptr) const;
  std::string element_tip(std::int32_t column, std::int32_t item, std::int32_t element) const;
  std::int32_t element_border_colour(std::int32_t column, std::int32_t item, std::int32_t element) const;
  std::int32_t element_text_colour(std::int32_t column, std::int32_t item, std::int32_t element) const;
  win::RECT element_rect(std::int32_t column, std::int32_t item, std::int32_t element) const;
  std::int32_t element_count(std::int32_t column, std::int32_t item) const;

  // Gauges, item first. Enabling is for a table only and refused while enabled (disable first for
  // new defaults); the other operations work on any cell that exists, a list item's own too.
  bool enable_cell_gauge(std::int32_t item, const ListGaugeOptions& options = {});
  // The repaint of the whole control is guarded.
  bool disable_cell_gauge(std::int32_t item, std::int32_t column = 1, bool repaint = true);
  // Clamped to the maximum from above only; the repaint of the whole control is guarded.
  bool set_cell_gauge_value(std::int32_t item, std::int32_t column, std::int32_t value, bool repaint = true);
  // 0 for no such cell.
  std::int32_t cell_gauge_value(std::int32_t item, std::int32_t column = 1) const;
  std::int32_t cell_gauge_maximum(std::int32_t item, std::int32_t column = 1) const;
  // The value is not clamped again; no repaint.
  bool set_cell_gauge_maximum(std::int32_t item, std::int32_t column, std::int32_t maximum);
  // New alignments take effect at the next layout of the row.
  bool set_cell_gauge_style(std::int32_t item, std::int32_t column, const ListGaugeStyle& style, bool repaint = true);
  // A cell's picture; with the mode unset 0 is stored, which draws nothing.
  bool set_cell_picture(std::int32_t item, std::int32_t column, const Bytes& picture,
                        std::optional<std::int32_t> mode = std::nullopt, bool repaint = true);

 private:
  // What the column form of an element setter repaints.
  enum class WholeRepaint { Paint, Layout };
  // The repaint after an element setter: nothing for an empty scope, `whole` for the column form,
  // the item's row for the others; guarded when asked.
  void repaint_elements(ElementScope scope, std::int32_t item, WholeRepaint whole, bool guarded);
  // Runs a repaint when the program's lock, if any, can be taken without waiting.
  void when_unlocked(const std::function<void()>& repaint);
  // The hot, hit and pressed records of a cell follow the removal of its element `element` (0: of
  // all its elements).
  void forget_element(std::int32_t item, std::int32_t column, std::int32_t element);

 private:

  // Creation steps both variants share: the base control, the theme font, the tip window with
  // the control's own tool; the index or 0.
  std::int32_t create_base(win::HWND host, const Placement& place, std::int32_t type, std::int32_t back_colour,
                           std::int32_t back_alpha);
  // Every kept item number at `from` or beyond moves by `delta`, so that it names the same item.
  void shift_item_numbers(std::int32_t from, std::int32_t delta);
  // The tool of row `row`: the item's tip over `local_area` (control coordinates; the tool takes
  // host-window coordinates). A row without an item, a tip or an area has no tool, so that only
  // the rows in view hold tools.
  void sync_row_tool(std::int32_t row, const win::RECT& local_area);
  // A fresh cell of a new column, or of a new row (with the row's font and colours).
  ListSubItem fresh_column_cell() const;
  // The member bars, hidden, on the host window with this control as their parent.
  void create_vscroll(const ListScrollBarOptions& o, bool hover_reveal, bool visible);
  void create_hscroll(const ListScrollBarOptions& o);
  // The list's line and item layout, or the table's pass.
  void layout_variant();
  InputResult on_mouse_down(const MouseEvent& event) override;
  InputResult on_mouse_up(const MouseEvent& event) override;
  InputResult on_mouse_move(const MouseEvent& event) override;
  InputResult on_double_click(const MouseEvent& event) override;
  InputResult on_wheel(const WheelEvent& event) override;
  InputResult on_key_down(const KeyEvent& event) override;
  InputResult on_pointer_left(const PointerEvent& event) override;
  // The element a record names, or null when the item, cell or element does not exist.
  ListCellElement* element_of(const ListHotRecord& record);
  // True when a shown member bar has a part under the window point.
  bool pointer_on_bar(std::int32_t x, std::int32_t y);
  // The element or badge of the hot item under the point into hit_record.
  void find_hit(std::int32_t x, std::int32_t y);
  void show_cursor(win::HCURSOR cursor);
  // The tip of an element or badge over `local` (control coordinates).
  void set_element_tip(std::int32_t tool, const win::RECT& local, const std::string& text);
  void drop_element_tips();
  // Repaints the row or item whose hot look changed.
  void repaint_hot(std::int32_t item);
  // A move during a divider drag: the column's new width, when positive and not vetoed.
  void drag_divider(std::int32_t x);
  // The hot item and element follow the pointer, with the hot-change event.
  void track_hot(std::int32_t x, std::int32_t y);
  // A left press: divider drag, header click, element press, image click or click selection.
  void left_press(std::int32_t x, std::int32_t y, Modifiers modifiers);
  // Paints one item or row on its own and shows it.
  void repaint_item(std::int32_t item);
  // The first element rectangle (badges: badge rectangle of an element with a badge) of an item's
  // cells, column by column, that holds the window point.
  std::optional<ListHotRecord> first_element_at(std::int32_t item, std::int32_t window_x, std::int32_t window_y,
                                                bool badges) const;
  // Scrolling, resizing and the window's end.
  std::optional<win::LRESULT> on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                         win::LPARAM lparam) override;
  // A new size: the bars placed again by the layout of the variant, then repainted.
  void on_size();
  // A bar moved to `position`: the table's edit ended when it ends on scrolling and its scroll
  // event fired, then the layout of the variant and a repaint.
  void on_scrolled(std::int32_t position);
  void fire_scroll_event(std::int32_t position);
  // The tip window goes, the items, columns, selection, pointer state and routines are dropped and
  // the state and geometry go back to zero; the look options not reset stay for a new creation.
  void on_window_end() override;
  // A mouse move under the lock: hot item, cursor, tips, divider drag and hot tracking.
  void follow_pointer(std::int32_t x, std::int32_t y);

  // What the view works through: a host over this control (list_table_host.h), made for each call.
  class ViewHost;
  ViewHost view_host();
  // For the const operations: the view's hit tests they ask for only read.
  ViewHost view_host() const;

 protected:
  // The control's state is its own; it is protected only so that a probe of the tests, deriving
  // from this class, reaches the selection, the items and the bars as the operations that write
  // them would. Nothing else derives from ListTable.

  // The items, columns and cells; its variant is the control's.
  ListModel m_model;
  // Where the variants differ: the view the creation chose (the list's before any and after the
  // window's end), with the geometry it lays out and paints by.
  ListViewSlot m_view{std::make_unique<ListView>()};
  ListColours m_colours;
  ListStyle m_style;
  ListSelection m_selection;
  // What is under the mouse, pressed or dragged belongs to the control on its window: a copy
  // starts without.
  Fresh<ListColumnDrag> m_column_drag;
  // A left press holds the mouse until the release.
  PressBehaviour m_press{{.capture = true}};
  ListCellEdit m_edit;
  ListEvents m_events;
  // A paint of the control, and one of a row, is running (a paint asked for meanwhile does nothing).
  Fresh<ListPaintGuards> m_paint_guards;
  // The tip window stays with its owner: a copy makes its own when it is created.
  Kept<ToolTip> m_tooltip;
  // The member bars, held apart so that this header needs only their declarations.
  Boxed<VScrollBar> m_vscroll;
  // Table only.
  Boxed<HScrollBar> m_hscroll;
};

}  // namespace toolkit
