// The table's layout pass: whether each bar is needed, the bars' places, ranges and thumbs, the
// column header boxes, and the boxes and tip tools of the rows in view with their cells' contents.
#include <algorithm>
#include <cmath>

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/listtable/list_table.h"
#include "toolkit/listtable/list_table_arithmetic.h"

namespace toolkit {

namespace {

using list_table_detail::box_to_rect;
using list_table_detail::TOLERANCE;
using list_table_detail::trunc_int;

}  // namespace

void TableView::forget_row_layout(ListTable& control, std::int32_t row) {
  ListModel& model = control.m_model;
  if (!model.valid_item(row)) return;
  model.item_at(row).bounds = {};
  control.sync_row_tool(row, {});
}

void TableView::table_relayout(ListTable& control, std::int32_t single_row, bool keep_current) {
  VScrollBar& vbar = *control.m_vscroll;
  HScrollBar& hbar = *control.m_hscroll;
  ListModel& model = control.m_model;
  ListGeometry& g = m_geometry;
  if (g.layout_busy) return;
  g.layout_busy = true;
  const double w = control.width();
  const double h = control.height();
  const std::int32_t n = g.item_total;
  const std::int32_t columns = control.column_count();
  const double left_margin = g.margin_left;
  const double top_margin = g.margin_top;
  const double row_height = g.row_height;
  const double header = g.header_visible ? g.header_height : 0;
  const double bar_width = vbar.width();
  const double bar_height = hbar.height();

  // One column of width 0 takes the usable width.
  if (columns == 1 && model.column_at(1).width == 0) {
    model.column_at(1).width = trunc_int(w - left_margin - 2 - (g.vscroll_shown ? bar_width : 0));
  }
  double sum = 0;
  for (const ListColumn& c : model.columns()) sum += c.width;
  g.hscroll_shown = sum > w;
  if (g.hscroll_shown && hbar.visible() == 0) hbar.set_visible(1);
  if (!g.hscroll_shown && hbar.visible() != 0) hbar.set_visible(0);

  g.per_line = columns;
  const double fit_height = h - top_margin - bar_width;
  g.fitting_lines = trunc_int(std::floor(fit_height / row_height));
  if (std::fabs(std::fmod(fit_height, row_height)) > TOLERANCE) g.fitting_lines += 1;

  // The vertical bar.
  const bool horizontal_visible = hbar.visible() != 0;
  if (g.hscroll_shown && !horizontal_visible) g.vscroll_placed = g.hscroll_placed = false;
  if (!g.hscroll_shown && horizontal_visible) g.vscroll_placed = false;
  if (!g.vscroll_placed) {
    g.vscroll_placed = true;
    const double below = g.hscroll_shown && horizontal_visible ? bar_height : 0;
    vbar.set_bounds({.left = trunc_int(w - g.vscroll_inset - 2), .height = trunc_int(h - top_margin - below - 2)});
  }
  const double beside = g.hscroll_shown ? bar_width : 0;
  const double view = h - top_margin - header - beside;
  const double content = static_cast<double>(n) * row_height;
  if (n > g.fitting_lines || content + top_margin + beside - (h - header) > TOLERANCE) {
    g.vscroll_shown = true;
    vbar.set_range({.maximum = trunc_int(content - view), .small_step = g.row_height, .page_step = trunc_int(view)},
                   g.row_height);
    if (vbar.visible() == 0) vbar.set_visible(1);
  } else {
    g.vscroll_shown = false;
    vbar.set_range({.position = 1});
    if (vbar.visible() != 0 && !g.keep_vscroll) vbar.set_visible(0);
  }

  // The horizontal bar.
  const bool vertical_visible = vbar.visible() != 0;
  if (g.vscroll_shown && !vertical_visible) g.hscroll_placed = g.vscroll_placed = false;
  if (!g.vscroll_shown && vertical_visible) g.hscroll_placed = false;
  if (g.hscroll_shown) {
    if (!g.hscroll_placed) {
      g.hscroll_placed = true;
      double bar_length = w - left_margin - 2;
      if (g.vscroll_shown) {
        bar_length = w - left_margin - bar_width;
      } else if (vertical_visible) {
        bar_length = w - left_margin - 2 - bar_width;
      }
      hbar.set_bounds({.top = trunc_int(h - bar_height), .width = trunc_int(bar_length)});
    }
    const double shown_width = g.vscroll_shown ? w - left_margin - bar_height : w - left_margin;
    hbar.set_range({.maximum = trunc_int(sum - shown_width)});
  } else {
    hbar.set_range({.position = 1});
  }

  // The header boxes, scrolled with the rows.
  const double vertical_position = vbar.position();
  const double horizontal_position = hbar.position();
  double column_x = 0;
  for (ListColumn& c : model.columns()) {
    c.bounds = {static_cast<float>(left_margin + column_x - horizontal_position + 1), static_cast<float>(top_margin),
                static_cast<float>(c.width), static_cast<float>(g.header_height)};
    column_x += c.width;
  }

  // The rows to lay out: one, or those in view (the rows of the last range are forgotten first).
  std::int32_t first = 0;
  std::int32_t count = 0;
  if (single_row >= 1 && single_row <= n) {
    first = single_row;
    count = 1;
  } else {
    for (std::int32_t r = g.first_laid_item; r <= g.last_laid_item; ++r) {
      if (r >= 1 && r <= n) forget_row_layout(control, r);
    }
    first = n > 0 ? std::clamp(trunc_int(std::floor(vertical_position / row_height) + 1), 1, n) : 0;
    g.first_laid_item = first;
    count = std::min(trunc_int(std::floor(h / row_height) + 2), n);
    g.last_laid_item = std::min(first + count - 1, n);
  }

  // A selected current row has its own height.
  auto height_of = [&](std::int32_t r) {
    return model.item_at(r).selected && r == control.m_selection.current_item
               ? static_cast<double>(g.current_row_height)
               : row_height;
  };
  const double row_x = g.hscroll_shown ? left_margin - horizontal_position + 1 : left_margin;
  std::int32_t grown = 0;
  std::int32_t plain = 0;
  for (std::int32_t k = 1; k <= count; ++k) {
    const std::int32_t r = first + k - 1;
    if (r < 1 || r > n || r > control.item_count()) break;
    const double row_h = height_of(r);
    double y = 0;
    if (k == 1) {
      y = top_margin + header + (r - 1) * row_height - (g.vscroll_shown ? vertical_position : 0);
      grown = plain = trunc_int(y + row_height);
    } else {
      const RectF& above = model.item_at(r - 1).bounds;
      y = static_cast<double>(above.y) + above.height;
      grown = trunc_int(grown + row_h);
      plain = trunc_int(plain + row_height);
    }
    ListItem& row = model.item_at(r);
    row.bounds = {static_cast<float>(row_x), static_cast<float>(y), static_cast<float>(sum), static_cast<float>(row_h)};
    const std::int32_t tool_left = trunc_int(row_x);
    const std::int32_t tool_top = trunc_int(y);
    control.sync_row_tool(r, {tool_left, tool_top, tool_left + model.column_at(1).width, trunc_int(y + row_h)});
    if (row.gauge.enabled) element_metric(control, r, 1);
    double cell_x = 0;
    for (std::int32_t c = 1; c <= columns; ++c) {
      if (c < columns) {
        cell_x += model.column_at(c).width;
        row.sub_items[static_cast<std::size_t>(c - 1)].bounds = {
            static_cast<float>(row_x + cell_x), static_cast<float>(y), static_cast<float>(model.column_at(c + 1).width),
            static_cast<float>(row_h)};
      }
      item_geometry(control, r, c, 0, false);
      if (control.cell(r, c)->gauge.enabled) element_metric(control, r, c);
    }
    if (y - h > TOLERANCE) break;
    // A shorter row leaves room for one more.
    if (row_h - row_height < -TOLERANCE) {
      count += 1;
      g.last_laid_item = std::min(g.last_laid_item + 1, n);
    }
  }
  g.last_laid_item = std::clamp(g.last_laid_item, 0, n);

  // Selected rows outside the range are forgotten, the current one too unless it is kept.
  if (g.first_laid_item > 0 && g.last_laid_item > 0) {
    for (const std::int32_t i : control.m_selection.selected_indices) {
      if (i >= g.first_laid_item && i <= g.last_laid_item) continue;
      if (keep_current && i == control.m_selection.current_item) continue;
      if (i >= 1 && i <= n) forget_row_layout(control, i);
    }
  }

  // Rows taller than the others lengthen the content.
  const std::int32_t extra = grown - plain;
  if (g.vscroll_shown && extra != 0) vbar.set_range({.maximum = trunc_int(content - view + extra)});

  if (g.vscroll_shown) {
    const win::RECT whole = vbar.part_rects().bar;
    const double track = (whole.bottom - whole.top) - 2.0 * vbar.arrow_size();
    const double shown = h - top_margin - header - (g.hscroll_shown ? bar_height : 0);
    // An empty table has no content to measure the thumb by: it gets the shortest thumb.
    const double measured = content + extra;
    std::int32_t thumb = measured > 0 ? trunc_int(track * shown / measured) : 0;
    thumb = std::max(thumb, LIST_MIN_THUMB);
    if (thumb + (row_height - vbar.arrow_size() + 3) - vbar.height() >= -TOLERANCE) thumb = 0;
    vbar.set_thumb_length(static_cast<float>(thumb));
  }
  if (g.hscroll_shown) {
    const win::RECT whole = hbar.part_rects().bar;
    const double track = (whole.right - whole.left) - 2.0 * hbar.arrow_size();
    const double shown = w - left_margin - (g.vscroll_shown ? bar_width : 0);
    const std::int32_t thumb = trunc_int(track * shown / (left_margin + sum));
    hbar.set_thumb_length(static_cast<float>(std::max(thumb, LIST_MIN_THUMB)));
  }

  sync_scroll_bars(control);
  g.last_vpos = vbar.position();
  g.last_hpos = hbar.position();
  g.layout_busy = false;
}

}  // namespace toolkit
