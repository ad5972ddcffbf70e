// The list variant's layout (item boxes in lines, the vertical bar's range and thumb), the
// relayout and resize of both variants, the test of an item in view, and what the table layout
// shares with it: fitting the two bars to each other.
#include <algorithm>
#include <cmath>

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/listtable/list_table.h"
#include "toolkit/listtable/list_table_host.h"
#include "toolkit/listtable/list_table_arithmetic.h"

namespace toolkit {

namespace {

using list_table_detail::box_to_rect;
using list_table_detail::TOLERANCE;
using list_table_detail::trunc_int;

// The space a visible scroll bar takes from the view, for the test of an item in view.
constexpr std::int32_t BAR_SPACE = 18;

}  // namespace

// Hands the layout to whichever variant m_view holds. relayout(), on_resize() and on_scrolled()
// all go through here, so none of them needs to know the variant.
void ListTable::layout_variant() { m_view->lay_out(view_host()); }

// The order matters: the bars and the full paint use the geometry and item boxes that the layout
// has just stored.
void ListTable::relayout() {
  layout_variant();
  m_view->redraw_bars(view_host());
  paint(PAINT_FULL);
}

// Leaves vscroll_placed as it is. It is on_size() that clears the flag and so lets layout_list()
// place the vertical bar again.
void ListTable::on_resize() {
  layout_variant();
  apply_bounds({}, false, true);
}

// Works out the lines and gaps from the control's size, then the vertical bar's state from those.
// It writes only geometry and bar values; layout_items() turns them into item boxes.
void ListView::layout_list(const ListViewHost& host) {
  VScrollBar& vbar = host.vscroll;
  ListGeometry& g = m_geometry;
  const double w = host.control.width();
  const double h = host.control.height();
  const double bar = vbar.width();
  const double inset = g.frame_inset;
  const std::int32_t count = host.model.item_count();
  g.item_total = count;
  // Room for the bar is set aside whether or not it is shown, so the items per line don't change
  // when it appears. With w 351, bar 12, left margin 4, inset 1 and items 74 wide, 327 / 74 gives
  // 4. A very narrow control still gets 1, which keeps the divisions by per_line valid.
  g.per_line = std::max(1, trunc_int(std::floor((w - bar - 2 - 2.0 * g.margin_left - 2 * inset) / g.item_width)));
  const double line = g.item_height + 1;
  g.fitting_lines = trunc_int(std::floor((h - g.margin_top - inset) / line));
  // A partly visible line counts as fitting: height 200 with lines of 75 gives 2, then 3. The
  // height tests in needed below catch the line that is cut off.
  if (std::fabs(std::fmod(h, line)) > TOLERANCE) g.fitting_lines += 1;
  g.line_count = count / g.per_line + (count % g.per_line != 0 ? 1 : 0);
  if (g.per_line > 1) {
    // Spreads the leftover width between the items. Continuing the example, (351 - 1 - 12 - 8 - 4
    // - 296) / 3 is 10; an adjustment of 4 makes it 14 when widening, else 6. The result is never
    // under one pixel, and a single item per line leaves the old gap in place.
    const double gap = (w - inset - bar - 8 - g.margin_left - static_cast<double>(g.per_line) * g.item_width) /
                       (g.per_line - 1);
    const double adjusted = g.column_gap_widen ? gap + g.column_gap_adjust : gap - g.column_gap_adjust;
    g.column_gap = adjusted < 1 ? 1.0F : static_cast<float>(adjusted);
  }

  const double lines = g.line_count;
  const bool needed = g.line_count > g.fitting_lines || lines * line + g.margin_top > h ||
                      lines * (g.line_gap + g.item_height) > h;
  if (needed) {
    g.vscroll_shown = true;
    // The bar is placed once and then keeps its bounds until the flag is cleared.
    if (!g.vscroll_placed) {
      g.vscroll_placed = true;
      vbar.set_bounds({.left = trunc_int(w - inset - g.vscroll_inset - 2),
                       .top = trunc_int(inset + 2),
                       .height = trunc_int(h - inset - g.margin_top + 2)});
    }
    // The distance the content can scroll. As line already holds one extra pixel per item, the
    // final "- lines" takes those out again. Three lines of 74 with gap 1 in a height of 200,
    // without margin or inset: 225 - 200 + 2 + 3 - 3 = 27.
    const double content = lines * line - (h - g.margin_top - inset) + (lines - 1) * g.line_gap + 3 - lines;
    vbar.set_range({.maximum = trunc_int(content), .page_step = trunc_int(h - g.margin_top)}, g.item_height);
    if (vbar.visible() == 0) vbar.set_visible(1);
  } else {
    // Position 1 is the start of the bar, so content that now fits is not left scrolled. With
    // keep_vscroll the bar may stay visible while vscroll_shown is false.
    g.vscroll_shown = false;
    vbar.set_range({.position = 1});
    if (vbar.visible() != 0 && !g.keep_vscroll) vbar.set_visible(0);
  }
  if (g.vscroll_shown) {
    const win::RECT whole = vbar.part_rects().bar;
    const double track = (whole.bottom - whole.top) - 2.0 * vbar.arrow_size();
    // An empty list has no content to measure the thumb by: it gets the shortest thumb.
    const double content = lines * (g.item_height + g.line_gap);
    // The thumb takes the same share of the track as the view takes of the content: track 180,
    // view 200 and content 225 give 160.
    const std::int32_t thumb = content > 0 ? trunc_int(track * (h - g.margin_top - inset) / content) : 0;
    vbar.set_thumb_length(static_cast<float>(std::max(thumb, LIST_MIN_THUMB)));
  }
}

// Places items from first_item on, stopping at the first one below the view. A missing or
// out-of-range start becomes item 1. It relies on the per_line, gaps and item_total that
// layout_list() stored.
void ListView::layout_items(const ListViewHost& host, std::optional<std::int32_t> first_item) {
  VScrollBar& vbar = host.vscroll;
  ListModel& model = host.model;
  ListGeometry& g = m_geometry;
  const double w = host.control.width();
  const double h = host.control.height();
  const std::int32_t total = g.item_total;
  std::int32_t first = first_item.value_or(0);
  if (first < 1 || first > total) first = 1;
  const std::int32_t per_line = std::max(1, g.per_line);
  std::int32_t column = (first - 1) % per_line;
  std::int32_t line = (first - 1) / per_line;
  const double position = vbar.position();
  const std::int32_t previous_last = g.last_laid_item;
  // Stands when the loop runs out of items before passing the lower edge. The earlier value is
  // saved first, because the tool clean-up at the end needs it.
  g.last_laid_item = total;
  bool found = false;
  for (std::int32_t i = first; i <= total && i <= host.model.item_count(); ++i) {
    column += 1;
    if (trunc_int(g.margin_left + (column - 1) * (g.item_width + static_cast<double>(g.column_gap))) > w) {
      column = 1;
      line += 1;
    }
    const double x = g.margin_left + (column - 1) * (g.item_width + static_cast<double>(g.column_gap));
    const double y = g.margin_top + line * (g.item_height + static_cast<double>(g.line_gap)) - position;
    if (column == per_line) {
      column = 0;
      line += 1;
    }
    ListItem& it = model.item_at(i);
    // Stored before the tool is synced, so that the tool gets the new box. An item out of view
    // passes an empty rectangle, which makes sync_row_tool() delete its tool.
    it.bounds = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(g.item_width),
                 static_cast<float>(g.item_height)};
    host.sync_row_tool(i, item_in_view(host, i) ? box_to_rect(it.bounds) : win::RECT{});
    if (!found && y + g.item_height - g.margin_top >= -TOLERANCE) {
      g.first_laid_item = i;
      found = true;
    }
    // Item i is already outside the view but has had its box and tool updated, so the clean-up
    // below can start at last_laid_item + 2.
    if (y - h > TOLERANCE) {
      g.last_laid_item = i - 1;
      break;
    }
  }
  g.last_laid_item = std::clamp(g.last_laid_item, 0, total);
  // The items below the view that the last layout reached lose their tools.
  for (std::int32_t i = g.last_laid_item + 2; i <= previous_last; ++i) host.sync_row_tool(i, {});
}

// Partial overlap is enough. A shown bar takes BAR_SPACE from its side: with width 200 and the
// vertical bar shown, a left edge at 181 is in view and one at 182 is not. An unknown item number
// gives false.
bool ListTableView::item_in_view(const ListViewHost& host, std::int32_t index) const {
  const ListItem* it = host.model.item(index);
  if (it == nullptr) return false;
  const ListGeometry& g = m_geometry;
  const std::int32_t w = host.control.width();
  const std::int32_t h = host.control.height();
  const win::RECT r = box_to_rect(it->bounds);
  const bool top_in = g.hscroll_shown ? r.top - (h - BAR_SPACE) <= TOLERANCE : r.top < h;
  const bool left_in = g.vscroll_shown ? r.left < w - BAR_SPACE : r.left < w;
  // Rows scrolled up under a visible header don't count as in view.
  const bool bottom_in = r.bottom > (g.header_visible ? g.header_height : g.margin_top);
  const bool right_in = r.right > g.margin_left;
  return top_in && left_in && bottom_in && right_in;
}

// Goes by whether the bars are really visible, not by the geometry flags, and updates only
// hscroll_shown from that.
void ListTableView::sync_scroll_bars(const ListViewHost& host) {
  VScrollBar& vbar = host.vscroll;
  HScrollBar& hbar = host.hscroll;
  ListGeometry& g = m_geometry;
  const std::int32_t w = host.control.width();
  const std::int32_t h = host.control.height();
  const bool vertical = vbar.visible() != 0;
  const bool horizontal = hbar.visible() != 0;
  if (vertical) {
    // The vertical bar reaches down to the horizontal bar's lower edge; the horizontal one gives
    // way in width instead, for example 200 - 12 - 3 = 185.
    const std::int32_t bar_height = horizontal ? hbar.top() + hbar.height() : h - 2;
    vbar.set_bounds({.top = 0, .height = bar_height}, true);
    if (static_cast<double>(host.model.item_count()) * g.row_height <= h) vbar.set_thumb_length(0);
  }
  if (horizontal) {
    g.hscroll_shown = true;
    hbar.set_bounds({.width = vertical ? w - vbar.width() - 3 : w - 3}, true);
  } else {
    g.hscroll_shown = false;
  }
}

// Only stores the margins; boxes and bars follow at the next layout.
void ListTable::set_spacing(std::int32_t left, std::int32_t top) {
  m_view->geometry().margin_left = left;
  m_view->geometry().margin_top = top;
}

// This and the forwarders below pass view_host(), through which the view reaches the model, the
// bars and the row tools. The geometry is the view's own.
bool ListTable::needs_hscroll() { return m_view->needs_hscroll(view_host()); }

void ListTable::layout_list() { m_view->layout_list(view_host()); }

// Leaving first unset lays out from item 1.
void ListTable::layout_items(std::optional<std::int32_t> first) { m_view->layout_items(view_host(), first); }

void ListTable::table_relayout(std::int32_t row, bool keep_current) {
  m_view->table_relayout(view_host(), row, keep_current);
}

void ListTable::sync_scroll_bars() { m_view->sync_scroll_bars(view_host()); }

bool ListTable::item_in_view(std::int32_t item) { return m_view->item_in_view(view_host(), item); }

void ListTable::item_geometry(std::int32_t item, std::int32_t column, std::int32_t element, bool one_only) {
  m_view->item_geometry(view_host(), item, column, element, one_only);
}

void ListTable::element_geometry(std::int32_t item, std::int32_t column, std::int32_t element) {
  m_view->element_geometry(view_host(), item, column, element);
}

void ListTable::element_metric(std::int32_t item, std::int32_t column) { m_view->element_metric(view_host(), item, column); }

}  // namespace toolkit
