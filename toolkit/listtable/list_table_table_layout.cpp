// The table's layout pass: whether each bar is needed, the bars' places, ranges and thumbs, the
// column header boxes, and the boxes and tip tools of the rows in view with their cells' contents.
#include <algorithm>
#include <cmath>

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/listtable/list_model.h"
#include "toolkit/listtable/list_selection.h"
#include "toolkit/listtable/list_table_view.h"
#include "toolkit/listtable/list_table_arithmetic.h"

namespace toolkit {

namespace {

using list_table_detail::box_to_rect;
using list_table_detail::TOLERANCE;
using list_table_detail::trunc_int;

}  // namespace

// Rows that no longer exist are skipped, so callers may pass numbers from an older range.
void TableView::forget_row_layout(const ListViewHost& host, std::int32_t row) {
  ListModel& model = host.model;
  if (!model.valid_item(row)) return;
  model.item_at(row).bounds = {};
  host.sync_row_tool(row, {});
}

// The order of the steps matters: fitting the bars settles the column total and the bar positions,
// the rows are placed from those, and the thumbs need the extra height that the placed rows
// report.
void TableView::table_relayout(const ListViewHost& host, std::int32_t single_row, bool keep_current) {
  ListGeometry& g = m_geometry;
  if (g.layout_busy) return;
  // A return added between here and the end of the pass has to clear this flag, or every later
  // layout would end at the check above.
  g.layout_busy = true;
  VScrollBar& vbar = host.vscroll;
  HScrollBar& hbar = host.hscroll;
  TablePass pass{.w = static_cast<double>(host.control.width()),
                 .h = static_cast<double>(host.control.height()),
                 .left_margin = static_cast<double>(g.margin_left),
                 .top_margin = static_cast<double>(g.margin_top),
                 .row_height = static_cast<double>(g.row_height),
                 .header = g.header_visible ? static_cast<double>(g.header_height) : 0,
                 .bar_width = static_cast<double>(vbar.width()),
                 .bar_height = static_cast<double>(hbar.height()),
                 .n = g.item_total,
                 .columns = host.model.column_count()};
  fit_table_bars(host, pass);
  // Read only after the bars are fitted, because fitting sets the ranges and puts a bar that is
  // not needed at position 1.
  pass.vertical_position = vbar.position();
  pass.horizontal_position = hbar.position();
  place_header_boxes(host, pass);
  const RowSpan span = rows_to_lay_out(host, pass, single_row);
  const std::int32_t extra = lay_out_rows(host, pass, span);

  // Selected rows outside the range are forgotten, the current one too unless it is kept.
  if (g.first_laid_item > 0 && g.last_laid_item > 0) {
    // Matters for rows placed singly. With rows 5 to 14 in range, a pass for the selected row 30
    // alone gives it a box, and this loop drops the box again unless row 30 is the current item
    // and keep_current is set.
    for (const std::int32_t i : host.selection.selected_indices) {
      if (i >= g.first_laid_item && i <= g.last_laid_item) continue;
      if (keep_current && i == host.selection.current_item) continue;
      if (i >= 1 && i <= pass.n) forget_row_layout(host, i);
    }
  }
  fit_table_thumbs(host, pass, extra);

  sync_scroll_bars(host);
  g.last_vpos = vbar.position();
  g.last_hpos = hbar.position();
  g.layout_busy = false;
}

void TableView::fit_table_bars(const ListViewHost& host, TablePass& pass) {
  VScrollBar& vbar = host.vscroll;
  HScrollBar& hbar = host.hscroll;
  ListModel& model = host.model;
  ListGeometry& g = m_geometry;
  const double w = pass.w;
  const double h = pass.h;

  // One column of width 0 takes the usable width.
  if (pass.columns == 1 && model.column_at(1).width == 0) {
    // The width is stored in the model, so later passes find it set and leave it. Whether the
    // vertical bar takes room is known here only from the previous pass. A width of 300, no margin
    // and a shown bar of 12 give 300 - 0 - 2 - 12 = 286.
    model.column_at(1).width = trunc_int(w - pass.left_margin - 2 - (g.vscroll_shown ? pass.bar_width : 0));
  }
  pass.sum = 0;
  for (const ListColumn& c : model.columns()) pass.sum += c.width;
  g.hscroll_shown = pass.sum > w;
  if (g.hscroll_shown && hbar.visible() == 0) hbar.set_visible(1);
  if (!g.hscroll_shown && hbar.visible() != 0) hbar.set_visible(0);

  g.per_line = pass.columns;
  const double fit_height = h - pass.top_margin - pass.bar_width;
  g.fitting_lines = trunc_int(std::floor(fit_height / pass.row_height));
  // A partly visible row counts as a line: a height of 205 with rows of 20 gives 10 whole rows
  // and, for the remaining 5, an eleventh.
  if (std::fabs(std::fmod(fit_height, pass.row_height)) > TOLERANCE) g.fitting_lines += 1;

  // The vertical bar.
  const bool horizontal_visible = hbar.visible() != 0;
  // The bar's visibility is read back after the calls above. Where it still differs from the need,
  // the placed flags are dropped so that bounds are set again.
  if (g.hscroll_shown && !horizontal_visible) g.vscroll_placed = g.hscroll_placed = false;
  if (!g.hscroll_shown && horizontal_visible) g.vscroll_placed = false;
  // Bounds are set only while the flag is off, so whoever changes the control's size has to reset
  // the placed flags before a layout.
  if (!g.vscroll_placed) {
    g.vscroll_placed = true;
    const double below = g.hscroll_shown && horizontal_visible ? pass.bar_height : 0;
    vbar.set_bounds(
        {.left = trunc_int(w - g.vscroll_inset - 2), .height = trunc_int(h - pass.top_margin - below - 2)});
  }
  const double beside = g.hscroll_shown ? pass.bar_width : 0;
  pass.view = h - pass.top_margin - pass.header - beside;
  pass.content = static_cast<double>(pass.n) * pass.row_height;
  // The second test catches what the row count misses, since fitting_lines leaves the header out.
  // With height 300, header 30, bars of 12 and 11 rows of 25, fitting_lines is 12, yet the content
  // of 275 exceeds the view of 270, so the bar is needed with a maximum of 5.
  if (pass.n > g.fitting_lines || pass.content + pass.top_margin + beside - (h - pass.header) > TOLERANCE) {
    g.vscroll_shown = true;
    vbar.set_range({.maximum = trunc_int(pass.content - pass.view),
                    .small_step = g.row_height,
                    .page_step = trunc_int(pass.view)},
                   g.row_height);
    if (vbar.visible() == 0) vbar.set_visible(1);
  } else {
    g.vscroll_shown = false;
    // Position 1 still makes row 1 the first row in rows_to_lay_out: 1 / 25 rounds down to 0, plus
    // 1.
    vbar.set_range({.position = 1});
    if (vbar.visible() != 0 && !g.keep_vscroll) vbar.set_visible(0);
  }

  // The horizontal bar.
  const bool vertical_visible = vbar.visible() != 0;
  // The vertical bar's placing step has already run, so clearing its flag here takes effect in the
  // next pass; the horizontal flag is used just below.
  if (g.vscroll_shown && !vertical_visible) g.hscroll_placed = g.vscroll_placed = false;
  if (!g.vscroll_shown && vertical_visible) g.hscroll_placed = false;
  if (g.hscroll_shown) {
    if (!g.hscroll_placed) {
      g.hscroll_placed = true;
      // With width 400, no margin and a bar of 12, the length is 398 beside no vertical bar, 388
      // beside a needed one, and 386 beside one that is merely kept visible by keep_vscroll.
      double bar_length = w - pass.left_margin - 2;
      if (g.vscroll_shown) {
        bar_length = w - pass.left_margin - pass.bar_width;
      } else if (vertical_visible) {
        bar_length = w - pass.left_margin - 2 - pass.bar_width;
      }
      hbar.set_bounds({.top = trunc_int(h - pass.bar_height), .width = trunc_int(bar_length)});
    }
    const double shown_width = g.vscroll_shown ? w - pass.left_margin - pass.bar_height : w - pass.left_margin;
    hbar.set_range({.maximum = trunc_int(pass.sum - shown_width)});
  } else {
    hbar.set_range({.position = 1});
  }
}

void TableView::place_header_boxes(const ListViewHost& host, const TablePass& pass) {
  // The header boxes, scrolled with the rows.
  const double horizontal_position = pass.horizontal_position;
  double column_x = 0;
  for (ListColumn& c : host.model.columns()) {
    // The added 1 cancels the resting position 1, so unscrolled columns start exactly at the left
    // margin. Boxes are written even while the header is hidden.
    c.bounds = {static_cast<float>(pass.left_margin + column_x - horizontal_position + 1),
                static_cast<float>(pass.top_margin), static_cast<float>(c.width),
                static_cast<float>(m_geometry.header_height)};
    column_x += c.width;
  }
}

TableView::RowSpan TableView::rows_to_lay_out(const ListViewHost& host, const TablePass& pass,
                                              std::int32_t single_row) {
  // One row, or those in view (the rows of the last range are forgotten first).
  ListGeometry& g = m_geometry;
  const std::int32_t n = pass.n;
  // A single row leaves the laid range as it was and forgets none of its rows.
  if (single_row >= 1 && single_row <= n) return {.first = single_row, .count = 1};
  for (std::int32_t r = g.first_laid_item; r <= g.last_laid_item; ++r) {
    // The check skips the 0 that stands for no range, and rows past the end when the table has
    // shrunk since the last pass.
    if (r >= 1 && r <= n) forget_row_layout(host, r);
  }
  const double vertical_position = pass.vertical_position;
  // Position 60 with rows of 25 gives floor(2.4) + 1 = 3. An empty table is handled apart because
  // the clamp needs an upper bound of at least 1.
  const std::int32_t first =
      n > 0 ? std::clamp(trunc_int(std::floor(vertical_position / pass.row_height) + 1), 1, n) : 0;
  g.first_laid_item = first;
  // The 2 spare rows cover one cut off at the top and one at the bottom: a height of 300 with rows
  // of 25 gives 14 rows.
  const std::int32_t count = std::min(trunc_int(std::floor(pass.h / pass.row_height) + 2), n);
  g.last_laid_item = std::min(first + count - 1, n);
  return {.first = first, .count = count};
}

std::int32_t TableView::lay_out_rows(const ListViewHost& host, const TablePass& pass, RowSpan span) {
  ListModel& model = host.model;
  ListGeometry& g = m_geometry;
  const std::int32_t n = pass.n;
  const double row_height = pass.row_height;
  const double vertical_position = pass.vertical_position;
  const double horizontal_position = pass.horizontal_position;
  // A selected current row has its own height.
  auto height_of = [&](std::int32_t r) {
    return model.item_at(r).selected && r == host.selection.current_item ? static_cast<double>(g.current_row_height)
                                                                         : row_height;
  };
  // Must agree with place_header_boxes, or cells would not line up under their titles: with a bar
  // the same + 1 applies, without one the position is left out altogether.
  const double row_x = g.hscroll_shown ? pass.left_margin - horizontal_position + 1 : pass.left_margin;
  std::int32_t grown = 0;
  std::int32_t plain = 0;
  for (std::int32_t k = 1; k <= span.count; ++k) {
    const std::int32_t r = span.first + k - 1;
    if (r < 1 || r > n || r > model.item_count()) break;
    const double row_h = height_of(r);
    double y = 0;
    if (k == 1) {
      // Rows above the first count at plain height. Row 3 with rows of 25, a header of 30 and
      // position 60 starts at 30 + 50 - 60 = 20, so its top 10 pixels lie behind the header.
      y = pass.top_margin + pass.header + (r - 1) * row_height - (g.vscroll_shown ? vertical_position : 0);
      grown = plain = trunc_int(y + row_height);
    } else {
      // Each further row hangs on the box just written for the row above, so rows have to be
      // placed in ascending order. A second row of 40 among rows of 25 adds 15 to the difference
      // returned at the end.
      const RectF& above = model.item_at(r - 1).bounds;
      y = static_cast<double>(above.y) + above.height;
      grown = trunc_int(grown + row_h);
      plain = trunc_int(plain + row_height);
    }
    lay_out_row(host, pass, r, {.x = row_x, .y = y, .height = row_h});
    // Tested after placing, so the first row that starts below the control still gets its box.
    if (y - pass.h > TOLERANCE) break;
    // A shorter row leaves room for one more.
    if (row_h - row_height < -TOLERANCE) {
      // span is this call's own copy, and the loop condition reads the raised count on its next
      // turn.
      span.count += 1;
      g.last_laid_item = std::min(g.last_laid_item + 1, n);
    }
  }
  // For an empty table rows_to_lay_out leaves -1 here (0 + 0 - 1); the clamp turns it into 0, the
  // value for no range.
  g.last_laid_item = std::clamp(g.last_laid_item, 0, n);
  // Rows taller than the others lengthen the content.
  return grown - plain;
}

void TableView::lay_out_row(const ListViewHost& host, const TablePass& pass, std::int32_t r, const RowPlace& place) {
  ListModel& model = host.model;
  ListItem& row = model.item_at(r);
  row.bounds = {static_cast<float>(place.x), static_cast<float>(place.y), static_cast<float>(pass.sum),
                static_cast<float>(place.height)};
  const std::int32_t tool_left = trunc_int(place.x);
  const std::int32_t tool_top = trunc_int(place.y);
  // The tool covers the first column only, while the row's box spans all columns.
  host.sync_row_tool(r, {tool_left, tool_top, tool_left + model.column_at(1).width, trunc_int(place.y + place.height)});
  if (row.gauge.enabled) element_metric(host, r, 1);
  double cell_x = 0;
  for (std::int32_t c = 1; c <= pass.columns; ++c) {
    // Each turn sets the box of the next column: c = 1 fills sub_items[0], which is column 2. A
    // cell's box is therefore ready one turn before its elements and gauge are placed from it, and
    // the row needs a sub item for every column after the first.
    if (c < pass.columns) {
      cell_x += model.column_at(c).width;
      row.sub_items[static_cast<std::size_t>(c - 1)].bounds = {
          static_cast<float>(place.x + cell_x), static_cast<float>(place.y),
          static_cast<float>(model.column_at(c + 1).width), static_cast<float>(place.height)};
    }
    item_geometry(host, r, c, 0, false);
    if (model.cell(r, c)->gauge.enabled) element_metric(host, r, c);
  }
}

void TableView::fit_table_thumbs(const ListViewHost& host, const TablePass& pass, std::int32_t extra) {
  VScrollBar& vbar = host.vscroll;
  HScrollBar& hbar = host.hscroll;
  const ListGeometry& g = m_geometry;
  // Replaces the maximum set in fit_table_bars, which assumed plain rows: content 500, view 270
  // and 15 extra give 245 instead of 230.
  if (g.vscroll_shown && extra != 0) vbar.set_range({.maximum = trunc_int(pass.content - pass.view + extra)});
  if (g.vscroll_shown) {
    const win::RECT whole = vbar.part_rects().bar;
    const double track = (whole.bottom - whole.top) - 2.0 * vbar.arrow_size();
    const double shown = pass.h - pass.top_margin - pass.header - (g.hscroll_shown ? pass.bar_height : 0);
    // An empty table has no content to measure the thumb by: it gets the shortest thumb.
    const double measured = pass.content + extra;
    // The thumb takes the share of the track that the view has of the content: a bar of 300 with
    // arrows of 10 leaves a track of 280, and a view of 270 over 540 gives 140.
    std::int32_t thumb = measured > 0 ? trunc_int(track * shown / measured) : 0;
    thumb = std::max(thumb, LIST_MIN_THUMB);
    // Has to follow the minimum, which would otherwise raise the 0 again. With rows of 25 and
    // arrows of 10, a thumb of 20 needs 20 + 18 = 38, so it becomes 0 in a bar of 38 or less.
    if (thumb + (pass.row_height - vbar.arrow_size() + 3) - vbar.height() >= -TOLERANCE) thumb = 0;
    vbar.set_thumb_length(static_cast<float>(thumb));
  }
  if (g.hscroll_shown) {
    const win::RECT whole = hbar.part_rects().bar;
    const double track = (whole.right - whole.left) - 2.0 * hbar.arrow_size();
    const double shown = pass.w - pass.left_margin - (g.vscroll_shown ? pass.bar_width : 0);
    // No check for empty content is needed as above, because this bar is shown only when the
    // columns are wider than the control.
    const std::int32_t thumb = trunc_int(track * shown / (pass.left_margin + pass.sum));
    hbar.set_thumb_length(static_cast<float>(std::max(thumb, LIST_MIN_THUMB)));
  }
}

}  // namespace toolkit
