// Placing what a table cell holds: its elements in a row or a column, each element's badge in one
// of its corners, and the cell's gauge. Positions are truncated toward zero from double precision;
// halves divide by 2.0 first, so that -3.5 becomes -3.
#include "toolkit/controls/control_base.h"
#include "toolkit/listtable/list_model.h"
#include "toolkit/listtable/list_selection.h"
#include "toolkit/listtable/list_table_view.h"
#include "toolkit/listtable/list_table_arithmetic.h"

namespace toolkit {

namespace {

using list_table_detail::trunc_int;

// Anchored elements sit next to the cell's measured text or subtitle and take no room in the flow.
bool anchored(const ListCellElement& e) { return e.align >= 3 && e.align <= 6; }

// The cell's box as integers (left, top, width, height truncated).
struct CellArea {
  // The far edges are sums of truncated numbers: a left of 10.6 and a width of 20.6 give a right
  // edge of 10 + 20 = 30, although the real edge lies at 31.2.
  std::int32_t left, top, width, height;
  std::int32_t right() const { return left + width; }
  std::int32_t bottom() const { return top + height; }
};

CellArea area_of(const RectF& b) {
  return {trunc_int(b.x), trunc_int(b.y), trunc_int(b.width), trunc_int(b.height)};
}

// The rectangles the flow gives every element of the cell, in order. Fixed offsets apply only in
// columns 2 and up.
std::vector<win::RECT> flow_rects(const ListCell& cell, bool offsets_apply) {
  const CellArea a = area_of(cell.bounds);
  // Flow 1 lays the elements out in a row, any other value in a column. Below, along is the
  // direction of the flow and across the other one, so both cases share one computation.
  const bool row = cell.element_flow == 1;
  const std::int32_t spacing = cell.element_spacing;
  std::int32_t sum = 0;
  std::int32_t flowing = 0;
  for (const ListCellElement& e : cell.elements) {
    // Anchored elements are left out of the sum but still get a rectangle in the loop below, so
    // the result has one entry per element and the indexes match.
    if (anchored(e)) continue;
    sum += row ? e.width : e.height;
    ++flowing;
  }
  // Spacing is counted after every element, the last included. Three elements of 20 with spacing 4
  // give 72, not 68, and centred in a span of 100 from 0 they start at 14.
  const std::int32_t extent = sum + flowing * spacing;
  const std::int32_t near = row ? a.left : a.top;
  const std::int32_t far = row ? a.right() : a.bottom();
  const std::int32_t span = row ? a.width : a.height;
  std::int32_t start = 0;
  if (cell.element_align == 1) {
    start = near + 1;
  } else if (cell.element_align == 2) {
    start = far - extent - 1;
  } else {
    start = trunc_int(near + (span - extent) / 2.0);
  }

  std::vector<win::RECT> rects;
  rects.reserve(cell.elements.size());
  std::int32_t previous_flow = start;
  for (std::size_t i = 0; i < cell.elements.size(); ++i) {
    const ListCellElement& e = cell.elements[i];
    const std::int32_t size_across = row ? e.height : e.width;
    const std::int32_t across_near = row ? a.top : a.left;
    const std::int32_t across_far = row ? a.bottom() : a.right();
    const std::int32_t across_span = row ? a.height : a.width;
    std::int32_t across = 0;
    if (e.align == 1) {
      across = across_near;
    } else if (e.align == 2) {
      // Elements aligned to the far side keep 2 pixels from the edge.
      across = across_far - size_across - 2;
    } else {
      // Centred elements sit 2 pixels before the true middle: in a span of 30 from 50, an element
      // of 20 starts at 50 + 5 - 2 = 53. Anchored elements pass here too, but attach_to_text
      // replaces their place when they are painted.
      across = trunc_int(across_near + (across_span - size_across) / 2.0 - 2);
    }
    std::int32_t along = start;
    if (i > 0) {
      const ListCellElement& before = cell.elements[i - 1];
      // The element after an anchored one takes over the anchored one's position. With a start of
      // 10, spacing 4 and a first element of 20, an anchored second element gets 34, and so does
      // the third.
      along = anchored(before) ? previous_flow : (row ? rects.back().right : rects.back().bottom) + spacing;
    }
    previous_flow = along;
    std::int32_t left = row ? along : across;
    std::int32_t top = row ? across : along;
    // A fixed offset applies only if both parts are nonzero. Because the next element is measured
    // from the rectangle stored here, the offset shifts the followers too.
    if (offsets_apply && e.offset.a != 0 && e.offset.b != 0) {
      left = a.left + e.offset.a;
      top = a.top + e.offset.b;
    }
    rects.push_back({left, top, left + e.width, top + e.height});
  }
  return rects;
}

}  // namespace

// Stores the flow's rectangles in the cell's elements, each followed by its badge. The cell's
// bounds must be set before.
void ListTableView::item_geometry(const ListViewHost& host, std::int32_t item_index, std::int32_t column,
                                  std::int32_t element, bool one_only) {
  if (host.model.cell(item_index, column) == nullptr) return;
  ListCell& c = host.model.cell_at(item_index, column);
  // The element number counts only when one_only is set; otherwise it is ignored and all elements
  // are placed.
  if (one_only && (element < 1 || element > static_cast<std::int32_t>(c.elements.size()))) return;
  // The whole flow is computed even for one element, since its place depends on the elements
  // before it and on the total extent.
  const std::vector<win::RECT> rects = flow_rects(c, column >= 2);
  for (std::int32_t e = 1; e <= static_cast<std::int32_t>(rects.size()); ++e) {
    if (one_only && e != element) continue;
    c.elements[static_cast<std::size_t>(e - 1)].rect = rects[static_cast<std::size_t>(e - 1)];
    element_geometry(host, item_index, column, e);
  }
}

// Places only the badge, starting from the element's rectangle. It must run again whenever that
// rectangle changes, as item_geometry and paint_cell_element see to.
void ListTableView::element_geometry(const ListViewHost& host, std::int32_t item_index, std::int32_t column,
                                     std::int32_t element) {
  if (host.model.cell(item_index, column) == nullptr) return;
  ListCell& c = host.model.cell_at(item_index, column);
  if (element < 1 || element > static_cast<std::int32_t>(c.elements.size())) return;
  ListCellElement& e = c.elements[static_cast<std::size_t>(element - 1)];
  if (!e.has_badge) return;
  const std::int32_t l = e.rect.left;
  const std::int32_t t = e.rect.top;
  const std::int32_t w = e.rect.right - e.rect.left;
  const std::int32_t h = e.rect.bottom - e.rect.top;
  const ListElementBadge& b = e.badge;
  // A bottom badge sits one pixel higher in columns 2 and up than in the first column.
  const std::int32_t bottom_lift = column >= 2 ? 1 : 0;
  // For an element at 100 that is 40 wide and a badge of 12 without offset, a right badge starts
  // at 127 and ends 1 pixel inside the element; a left one starts at 102.
  const std::int32_t right_left = l + w - b.width - 1 + b.x_offset;
  const std::int32_t left_left = l + b.x_offset + 2;
  const std::int32_t top_top = t + b.y_offset + 2;
  // With the top at 20, a height of 30 and a badge of 12, this gives 38 in the first column and 37
  // in the others.
  const std::int32_t bottom_top = t + h - b.height - bottom_lift + b.y_offset;
  std::int32_t left = 0;
  std::int32_t top = 0;
  // The corners are 0 top right, 1 bottom right, 2 top left and 3 bottom left.
  switch (b.corner) {
    case 0: left = right_left, top = top_top; break;
    case 1: left = right_left, top = bottom_top; break;
    case 2: left = left_left, top = top_top; break;
    case 3: left = left_left, top = bottom_top; break;
    default: break;
  }
  e.badge_rect = {left, top, left + b.width, top + b.height};
}

// Computes the gauge's rectangle from its size, its two align codes and the cell's bounds. It has
// to run again when any of them changes.
void ListTableView::element_metric(const ListViewHost& host, std::int32_t item_index, std::int32_t column) {
  if (host.model.cell(item_index, column) == nullptr) return;
  ListCell& c = host.model.cell_at(item_index, column);
  ListCellGauge& g = c.gauge;
  const RectF& b = c.bounds;
  // Code 1 keeps 3 pixels from the near edge, 2 keeps 3 from the far edge, and any other code
  // centres. For a start of 100, a span of 80 and a size of 50 that gives 103, 127 and 115.
  auto place = [](std::int32_t align, double start, double span, std::int32_t size) {
    if (align == 1) return trunc_int(start + 3);
    if (align == 2) return trunc_int(start + span - size - 3);
    return trunc_int(start + (span - size) / 2.0);
  };
  const std::int32_t left = place(g.h_align, b.x, b.width, g.width);
  const std::int32_t top = place(g.v_align, b.y, b.height, g.height);
  g.rect = {left, top, left + g.width, top + g.height};
  // This comes last because it corrects the rectangle just stored, for instance when the gauge has
  // no width of its own.
  settle_gauge_place(host, item_index, column);
}

}  // namespace toolkit
