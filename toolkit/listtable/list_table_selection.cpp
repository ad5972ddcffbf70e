// The list and table control's selection operations, hit tests, item properties and event
// routines: what lies under a point, which items are selected and current (the rules are
// ListSelection's, list_selection.h; the control shows their outcome), the texts and data of items
// and cells, the control-wide colours and the routines the control fires.
#include <algorithm>
#include <cmath>

#include "toolkit/base/optional_fields.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/listtable/list_table.h"
#include "toolkit/listtable/list_table_host.h"
#include "toolkit/listtable/list_table_arithmetic.h"

namespace toolkit {

namespace {

using list_table_detail::box_holds;
using list_table_detail::box_to_rect;
using list_table_detail::TOLERANCE;

// The last pixels of a header cell that count as its divider.
constexpr double DIVIDER_GRIP = 3;

// All four edges count as inside, so a rectangle from 10 to 20 holds both 10 and 20. The hit tests
// for elements, badges and images share this rule.
bool rect_holds(const win::RECT& r, std::int32_t x, std::int32_t y) {
  return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

}  // namespace

// ---- selection list ----

bool ListTable::clear_selection(bool repaint) {
  m_selection.clear(m_model);
  // With repaint false only the model and the selection state change, and the caller has to bring
  // the display up to date.
  if (repaint) m_view->show_selection(view_host());
  return true;
}

std::int32_t ListTable::first_selected() const {
  return ListSelection::first_selected(m_model, m_style.multi_select);
}

// Numbers that name no item are dropped here, so callers such as select_item can pass on a list of
// items without checking each one.
void ListTable::repaint_item(std::int32_t item) {
  if (!m_model.valid_item(item)) return;
  m_view->repaint_item(view_host(), item);
}

// Without a given item the current one is meant. If that number is not valid, for instance because
// nothing is current, the call does nothing and the scroll position stays.
void ListTable::ensure_visible(std::optional<std::int32_t> which, bool whole) {
  const std::int32_t item = which.value_or(m_selection.current_item);
  if (!m_model.valid_item(item)) return;
  // This has to come before item_rect, which only reads the bounds stored in the item. Without it
  // the distances below would be worked out from an outdated box.
  m_view->lay_out_around(view_host(), item);
  const win::RECT r = item_rect(item);
  const std::int32_t h = height();
  const std::int32_t header = m_view->header_extent();
  const std::int32_t position = m_vscroll->position();
  // Any part in view is enough, unless the whole item is asked for.
  const bool below = whole ? r.bottom > h : r.bottom > 0 && r.top >= h;
  const bool above = whole ? r.top < header : r.bottom <= 0;
  std::int32_t target = position;
  // With a height of 300, a position of 100 and an item from 290 to 320, asking for the whole item
  // gives 100 + 20 = 120; otherwise its visible top is enough and nothing scrolls. This case is
  // tested first, so an item that sticks out at both ends is aligned by its bottom. For the other
  // case, a top at 10 under a header of 30 gives 100 - 20 = 80.
  if (below) {
    // Its bottom comes to the lower edge.
    target = position + (r.bottom - h);
  } else if (above) {
    // Its top comes to the upper edge, under a shown header.
    target = position - (header - r.top);
  } else {
    return;
  }
  m_vscroll->position(target);
  // The position is read back from the bar instead of passing target on, so the content follows
  // the value the bar really holds.
  on_scrolled(m_vscroll->position());
}

// ---- selection by the program ----

bool ListTable::select_item(std::int32_t item, bool select) {
  if (!m_model.valid_item(item)) return false;
  // The selection rules decide which items are touched, and each item they return is repainted
  // here. In single selection this is how an item other than the given one can change its look.
  for (const std::int32_t other : m_selection.set_by_program(m_model, item, select, m_style.multi_select)) {
    repaint_item(other);
  }
  // Kept in view, the current item is scrolled there first; either way the item shows its new
  // look at once (a scroll repaints the control, an item already in view only itself).
  if (m_selection.keep_visible) ensure_visible();
  repaint_item(item);
  return true;
}

bool ListTable::is_item_selected(std::int32_t item) const {
  const ListItem* it = this->item(item);
  return it != nullptr && it->selected;
}

// Appends the numbers in ascending order and does not empty the vector first. The result counts
// only what this call added, so it can be smaller than out.size().
std::int32_t ListTable::selected_items(std::vector<std::int32_t>& out) const {
  std::int32_t appended = 0;
  for (std::int32_t i = 1; i <= item_count(); ++i) {
    if (m_model.item_at(i).selected) {
      out.push_back(i);
      ++appended;
    }
  }
  return appended;
}

bool ListTable::clear_all_selection() { return clear_selection(true); }

bool ListTable::set_keep_visible(bool keep, bool scroll_now) {
  m_selection.keep_visible = keep;
  // This scrolls to the current item and needs both flags; switching the setting off never moves
  // the view.
  if (keep && scroll_now) ensure_visible();
  return true;
}

// True means that the item exists, not that anything moved: an item already in view also gives
// true.
bool ListTable::scroll_to_item(std::int32_t item) {
  if (!m_model.valid_item(item)) return false;
  ensure_visible(item);
  return true;
}

std::int32_t ListTable::hot_or_current_item(bool current) const {
  return current ? m_selection.current_item : m_selection.hot_item;
}

std::int32_t ListTable::hot_or_current_column(bool current) const {
  return current ? m_selection.current_column : m_selection.hot_column;
}

// ---- hit tests ----

std::int32_t ListTable::item_under_point(std::int32_t window_x, std::int32_t window_y, std::int32_t* column) const {
  // Callers give window coordinates, while the boxes kept by the view and the model are relative
  // to the control. The conversion happens once, here and in the two functions below, so the
  // view's own hit tests must be given local coordinates.
  return m_view->item_under_point(view_host(), to_local_x(window_x), to_local_y(window_y), column);
}

std::int32_t ListTable::column_under_point(std::int32_t window_x, std::int32_t window_y) const {
  return m_view->column_under_point(view_host(), to_local_x(window_x), to_local_y(window_y));
}

std::optional<ListHotRecord> ListTable::first_element_at(std::int32_t item, std::int32_t window_x,
                                                        std::int32_t window_y, bool badges) const {
  if (!m_model.valid_item(item)) return std::nullopt;
  return m_view->first_element_at(view_host(), item, to_local_x(window_x), to_local_y(window_y), badges);
}

// The result is an item number from 1, 0 for nothing, or a negative header code from
// header_under_point. The header is asked first, so it wins over an item whose box reaches beneath
// it. On an item hit *column is left as the caller had it; it is written for header hits and for a
// miss.
std::int32_t ListTableView::item_under_point(const ListViewHost& host, std::int32_t local_x, std::int32_t local_y,
                                             std::int32_t* column) const {
  const double x = local_x;
  const double y = local_y;
  if (const std::optional<std::int32_t> header = header_under_point(host, x, y, column)) return *header;
  const ListGeometry& g = m_geometry;
  if (g.first_laid_item >= 1) {
    // Only the laid out range is searched. The upper end is also held to the present item count,
    // because items may have been removed since the layout, and item_at must not be asked for a
    // number past the end.
    for (std::int32_t i = g.first_laid_item; i <= std::min(g.last_laid_item, host.model.item_count()); ++i) {
      if (box_holds(host.model.item_at(i).bounds, x, y)) return i;
    }
  }
  if (column != nullptr) *column = 0;
  return 0;
}

// The plain view has no header. An empty result tells item_under_point to go on to the items,
// whereas a number would end the search.
std::optional<std::int32_t> ListTableView::header_under_point(const ListViewHost&, double, double, std::int32_t*) const {
  return std::nullopt;
}

std::int32_t ListTableView::column_under_point(const ListViewHost&, std::int32_t, std::int32_t) const { return 0; }

std::optional<ListHotRecord> ListTableView::first_element_at(const ListViewHost&, std::int32_t, std::int32_t,
                                                             std::int32_t, bool) const {
  return std::nullopt;
}

// Gives -2 with the column number on a divider, -1 with column 0 elsewhere down to the header's
// lower edge, and nothing below it. For a column from 0 to 100, x from 97 to 100 is the divider
// and x = 50 is plain header. The -1 case does not look at x, so the space to the right of the
// last column counts as header too.
std::optional<std::int32_t> TableView::header_under_point(const ListViewHost& host, double x, double y,
                                                          std::int32_t* column) const {
  const ListGeometry& g = m_geometry;
  if (!g.header_visible) return std::nullopt;
  const double header_bottom = g.margin_top + g.header_height;
  for (std::int32_t c = 1; c <= host.model.column_count(); ++c) {
    const RectF& b = host.model.column_at(c).bounds;
    // The sum is made in double, since the grip test below compares it within a small tolerance.
    const double right = static_cast<double>(b.x) + b.width;
    if (x - (right - DIVIDER_GRIP) >= -TOLERANCE && x - right <= TOLERANCE && y > g.margin_top && y <= header_bottom) {
      if (column != nullptr) *column = c;
      return -2;
    }
  }
  if (y <= header_bottom) {
    if (column != nullptr) *column = 0;
    return -1;
  }
  return std::nullopt;
}

// The answer depends on the hot item, not on whichever item lies under the point. While an item is
// hot only its own cells are tried, and a point over another row gives 0. The hot item therefore
// has to be up to date before this is called.
std::int32_t TableView::column_under_point(const ListViewHost& host, std::int32_t local_x,
                                           std::int32_t local_y) const {
  const ListModel& model = host.model;
  const double x = local_x;
  const double y = local_y;
  const std::int32_t hot_item = host.selection.hot_item;
  const ListItem* hot = host.model.item(hot_item);
  if (hot != nullptr) {
    // An item's bounds cover more than its first cell, so a copy is narrowed to the width of
    // column 1. The other cells have boxes of their own in sub_items, where index 0 is column 2.
    RectF first = hot->bounds;
    first.width = static_cast<float>(model.column_at(1).width);
    if (box_holds(first, x, y)) return 1;
    for (std::size_t n = 0; n < hot->sub_items.size(); ++n) {
      if (box_holds(hot->sub_items[n].bounds, x, y)) return static_cast<std::int32_t>(n) + 2;
    }
    return 0;
  }
  // A hot number that no longer names an item gives 0. The columns' own boxes are tried only when
  // the hot number is below 1.
  if (hot_item >= 1) return 0;
  for (std::int32_t c = 1; c <= host.model.column_count(); ++c) {
    if (box_holds(model.column_at(c).bounds, x, y)) return c;
  }
  return 0;
}

// Columns are searched from 1 up and elements in stored order, and the first box that holds the
// point wins. Hidden and unused elements are not skipped here; element_under_point sorts them out
// afterwards. The second element of column 3 comes back as item, 3, 2, with a last field of 1 for
// a badge and 0 for the element itself.
std::optional<ListHotRecord> TableView::first_element_at(const ListViewHost& host, std::int32_t item,
                                                         std::int32_t x, std::int32_t y, bool badges) const {
  for (std::int32_t c = 1; c <= host.model.column_count(); ++c) {
    const ListCell* at = host.model.cell(item, c);
    if (at == nullptr) continue;
    for (std::size_t e = 0; e < at->elements.size(); ++e) {
      const ListCellElement& element = at->elements[e];
      const bool hit =
          badges ? element.has_badge && rect_holds(element.badge_rect, x, y) : rect_holds(element.rect, x, y);
      if (hit) return ListHotRecord{item, c, static_cast<std::int32_t>(e) + 1, badges ? 1 : 0};
    }
  }
  return std::nullopt;
}

// A hidden or unused element gives 0, though *column has by then been set to its column. The
// search is not resumed behind such an element, so it covers later ones at the same point.
std::int32_t ListTable::element_under_point(std::int32_t item, std::int32_t window_x, std::int32_t window_y,
                                            std::int32_t* column) const {
  const std::optional<ListHotRecord> hit = first_element_at(item, window_x, window_y, false);
  if (!hit) return 0;
  if (column != nullptr) *column = hit->column;
  // The cell needs no null check, because the hit was found in that very cell. Element numbers
  // start at 1 and the vector at 0.
  const ListCellElement& element = cell(item, hit->column)->elements[static_cast<std::size_t>(hit->element - 1)];
  return element.in_use && !element.hidden ? hit->element : 0;
}

// On a miss column and element keep the caller's values, so they mean something only after true.
bool ListTable::element_badge_under_point(std::int32_t item, std::int32_t& column, std::int32_t& element,
                                          std::int32_t window_x, std::int32_t window_y) const {
  const std::optional<ListHotRecord> hit = first_element_at(item, window_x, window_y, true);
  if (!hit) return false;
  column = hit->column;
  element = hit->element;
  return true;
}

bool ListTable::point_on_image(std::int32_t item, std::int32_t window_x, std::int32_t window_y) const {
  const ListItem* it = this->item(item);
  return it != nullptr && rect_holds(it->image_rect, to_local_x(window_x), to_local_y(window_y));
}

std::int32_t ListTable::item_at_point(std::int32_t x, std::int32_t y) const { return item_under_point(x, y, nullptr); }

std::int32_t ListTable::column_at_point(std::int32_t x, std::int32_t y) const { return column_under_point(x, y); }

// The box is in the control's local coordinates, as ensure_visible needs it, and all zero when
// there is no such item.
win::RECT ListTable::item_rect(std::int32_t item) const {
  const ListItem* it = this->item(item);
  if (it == nullptr) return {};
  return box_to_rect(it->bounds);
}

win::RECT ListTable::cell_rect(std::int32_t item, std::int32_t column) const {
  // Both numbers are checked before any access, since item_at and the index into sub_items below
  // rely on them.
  if (!m_model.valid_column(column) || !m_model.valid_item(item)) return {};
  const ListItem& it = m_model.item_at(item);
  if (column == 1) {
    RectF first = it.bounds;
    first.width = static_cast<float>(m_model.column_at(1).width);
    return box_to_rect(first);
  }
  // Column 1 was handled above, so column 2 is index 0 and column 3 is index 1.
  return box_to_rect(it.sub_items[static_cast<std::size_t>(column - 2)].bounds);
}

// ---- item and cell properties ----

std::string ListTable::item_text(std::int32_t item, std::int32_t column) const {
  // A missing cell and a cell without text both give an empty string; the caller cannot tell them
  // apart from the result.
  const ListCell* at = m_model.addressed_cell(item, column);
  return at != nullptr ? at->text : std::string();
}

std::string ListTable::item_second_text(std::int32_t item, std::int32_t column) const {
  const ListCell* at = m_model.addressed_cell(item, column);
  return at != nullptr ? at->second_text : std::string();
}

// Only the stored text changes. Nothing is repainted or laid out here, so a caller that wants it
// shown at once has to see to that.
bool ListTable::set_item_second_text(std::int32_t item, std::int32_t column, const std::string& text) {
  ListCell* at = m_model.addressed_cell(item, column);
  if (at == nullptr) return false;
  at->second_text = text;
  return true;
}

std::string ListTable::item_subtitle(std::int32_t item, std::int32_t column) const {
  // Subtitles are read only in a view with columns. The item is checked first because cell_at,
  // unlike addressed_cell, gives no null to test for.
  if (!m_view->has_columns() || !m_model.valid_item(item)) return {};
  return m_model.cell_at(item, m_model.text_column(column)).subtitle;
}

std::string ListTable::item_tip(std::int32_t item) const {
  const ListItem* it = this->item(item);
  return it != nullptr ? it->tip : std::string();
}

Bytes ListTable::item_image(std::int32_t item) const {
  const ListItem* it = this->item(item);
  return it != nullptr ? it->image : Bytes();
}

// A missing item gives -1, which is also a value that set_item_data can store. Where the
// difference matters, the item has to be checked separately.
std::int32_t ListTable::item_data(std::int32_t item) const {
  const ListItem* it = this->item(item);
  return it != nullptr ? it->data : -1;
}

bool ListTable::set_item_data(std::int32_t item, std::int32_t value) {
  if (!m_model.valid_item(item)) return false;
  m_model.item_at(item).data = value;
  return true;
}

// Reads and writes in one call: a given text is stored first, so the result is the new text, and
// without one the present text is returned unchanged.
std::string ListTable::item_extra_text(std::int32_t item, std::optional<std::string> text) {
  if (!m_model.valid_item(item)) return {};
  store_given(m_model.item_at(item).extra_text, text);
  return m_model.item_at(item).extra_text;
}

std::string ListTable::item_extra_text2(std::int32_t item, std::optional<std::string> text) {
  if (!m_model.valid_item(item)) return {};
  store_given(m_model.item_at(item).extra_text2, text);
  return m_model.item_at(item).extra_text2;
}

std::int32_t ListTable::find_item(const std::string& text, std::int32_t column, std::int32_t start, bool exact) const {
  return m_model.find_item(text, column, start, exact);
}

// ---- colours ----

bool ListTable::set_colours(const ListHighlightColours& c) {
  ListColours& k = m_colours;
  // Each value is optional by itself, so a caller can change one colour or alpha and leave the
  // others as they were. The call does not repaint.
  store_given(k.hot_colour, c.hot_colour);
  store_given(k.hot_alpha, c.hot_alpha);
  store_given(k.selected_colour, c.selected_colour);
  store_given(k.selected_alpha, c.selected_alpha);
  store_given(k.item_fill_colour, c.item_fill_colour);
  store_given(k.item_fill_alpha, c.item_fill_alpha);
  return true;
}

// Writes the same field as the second argument of set_text_colours, so the later of the two calls
// holds.
bool ListTable::set_colour_b(std::int32_t colour) {
  m_colours.selected_text_colour = colour;
  return true;
}

bool ListTable::set_text_colours(std::optional<std::int32_t> item_text_colour,
                                 std::optional<std::int32_t> selected_text_colour, bool relayout_now) {
  store_given(m_colours.item_text_colour, item_text_colour);
  store_given(m_colours.selected_text_colour, selected_text_colour);
  // Passing false lets a caller make several changes and pay for a single layout at the end.
  if (relayout_now) relayout();
  return true;
}

bool ListTable::set_border_colour(std::int32_t colour) {
  m_colours.border_colour = colour;
  // Unlike the other colour setters, this one lays the control out on every call, even if the
  // colour is the same.
  relayout();
  return true;
}

// ---- event routines ----

void ListTable::set_element_toggle_event(support::Routine r) { m_events.element_toggle_event.set(std::move(r)); }
void ListTable::set_element_press_event(support::Routine r) { m_events.element_press_event.set(std::move(r)); }
void ListTable::set_item_click_event(support::Routine r) { m_events.item_click_event.set(std::move(r)); }
void ListTable::set_header_click_event(support::Routine r) { m_events.header_click_event.set(std::move(r)); }
void ListTable::set_right_up_event(support::Routine r) { m_events.right_up_event.set(std::move(r)); }
void ListTable::set_right_down_event(support::Routine r) { m_events.right_down_event.set(std::move(r)); }
void ListTable::set_selection_event(support::Routine r) { m_events.selection_event.set(std::move(r)); }
void ListTable::set_double_click_event(support::Routine r) { m_events.double_click_event.set(std::move(r)); }

// An empty routine is refused and the one set before stays, while the setters above hand on
// whatever they are given. The test has to come before the move, which may leave r empty.
bool ListTable::set_hot_change_event(support::Routine r) {
  if (!r) return false;
  m_events.hot_change_event.set(std::move(r));
  return true;
}

bool ListTable::set_spare_event(support::Routine r) {
  if (!r) return false;
  m_events.spare_event.set(std::move(r));
  return true;
}

}  // namespace toolkit
