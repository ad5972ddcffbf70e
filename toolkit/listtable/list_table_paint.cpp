// The list and table control's paint into its layer: the background, the border of either
// variant, then the table's headers and rows or the list's items in view, each by its painter; and
// the two small repaint helpers.
#include "platform/gdiplus/gdiplus.h"
#include "toolkit/base/color.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/gdip_objects.h"
#include "toolkit/listtable/list_table.h"
#include "toolkit/listtable/list_table_host.h"
#include "toolkit/listtable/list_table_arithmetic.h"

namespace toolkit {

namespace {

using list_table_detail::TOLERANCE;

// The table border's inner line: white at alpha 80.
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::int32_t INNER_LINE_ALPHA = 80;

// The border: the outer line in `outer`, then the line one pixel inside it in `inner`.
void draw_border(Canvas& canvas, float w, float h, gdip::ARGB outer, gdip::ARGB inner) {
  const auto pen = new_pen(outer, 1.0F);
  canvas.draw_rectangle(pen.get(), 0, 0, w - 1, h - 1);
  gdip::GdipSetPenColor(pen.get(), inner);
  canvas.draw_rectangle(pen.get(), 1, 1, w - 3, h - 3);
}

}  // namespace

void ListTable::paint(PaintReason reason) {
  if (m_view->geometry().layout_busy || m_paint_guards.painting) return;
  m_paint_guards.painting = true;
  ControlPaint frame(*this);
  if (frame.begin(reason)) {
    Canvas& canvas = frame.canvas();
    m_view->paint_background(view_host(), canvas, {0, 0, width(), height()});
    m_view->paint_body(view_host(), canvas);
    frame.end();
  }
  m_paint_guards.painting = false;
}

void ListTableView::paint_background(const ListViewHost& host, Canvas& canvas, const win::RECT& area) {
  // Black is painted as 0x000001: a colour of 0 would read as none.
  host.colours.back_colour = host.control.back_colour() == 0 ? 1 : host.control.back_colour();
  host.colours.back_alpha = host.control.second_colour_value();
  const auto brush = new_solid_fill(
      color_to_argb(static_cast<std::uint32_t>(host.colours.back_colour), host.colours.back_alpha));
  canvas.fill_rectangle(brush.get(), static_cast<float>(area.left), static_cast<float>(area.top),
                        static_cast<float>(area.right - area.left), static_cast<float>(area.bottom - area.top));
}

void ListView::paint_body(const ListViewHost& host, Canvas& canvas) {
  if (host.style.show_border) {
    // The inner line is drawn invisible (alpha 0), for a custom-draw routine to see it.
    draw_border(canvas, static_cast<float>(host.control.width()), static_cast<float>(host.control.height()),
                color_to_argb(static_cast<std::uint32_t>(host.colours.border_colour), 255),
                color_to_argb(static_cast<std::uint32_t>(host.colours.back_colour), 0));
  }
  const ListGeometry& g = m_geometry;
  if (g.last_laid_item > 0) {
    for (std::int32_t i = g.first_laid_item; i <= g.last_laid_item; ++i) paint_list_item(host, i, &canvas, false);
  }
  gdip::GdipResetClip(canvas.graphics());
}

void TableView::paint_body(const ListViewHost& host, Canvas& canvas) {
  const std::int32_t w = host.control.width();
  const std::int32_t h = host.control.height();
  if (host.style.show_border) {
    draw_border(canvas, static_cast<float>(w), static_cast<float>(h),
                color_to_argb(static_cast<std::uint32_t>(host.colours.table_border_colour),
                              host.colours.table_border_alpha),
                color_to_argb(WHITE, INNER_LINE_ALPHA));
  }
  if (m_geometry.header_visible) {
    for (std::int32_t c = 1; c <= host.model.column_count(); ++c) paint_header_column(host, c, &canvas);
  }
  gdip::GdipResetClip(canvas.graphics());
  const ListGeometry& g = m_geometry;
  if (g.last_laid_item > 0 && g.first_laid_item <= g.last_laid_item) {
    // Only the rows in view are drawn, whatever the item count: a screen costs the same for ten
    // rows as for ten thousand.
    for (std::int32_t i = g.first_laid_item; i <= g.last_laid_item; ++i) {
      if (i < 1 || i > g.item_total || i > host.model.item_count()) break;
      if (item_in_view(host, i)) paint_table_row(host, i, &canvas, false, false);
      const RectF& b = host.model.item(i)->bounds;
      if (b.x - w > TOLERANCE || b.y - h > TOLERANCE) break;
    }
  }
  gdip::GdipResetClip(canvas.graphics());
}

bool ListTableView::open_area_canvas(const ListViewHost& host, Canvas& canvas, const win::RECT& area, bool background) {
  const win::HDC layer = host.control.offscreen_dc();
  if (layer == 0 || !canvas.create_from_hdc(layer, std::nullopt, host.control.get_index(), host.control.get_host_window()))
    return false;
  gdip::GdipSetTextRenderingHint(canvas.graphics(), gdip::TextRenderingHintAntiAliasGridFit);
  gdip::GdipSetClipRectI(canvas.graphics(), area.left, area.top, area.right - area.left, area.bottom - area.top,
                         gdip::CombineModeReplace);
  gdip::GdipGraphicsClear(canvas.graphics(), 0);
  gdip::GdipResetClip(canvas.graphics());
  if (background) paint_background(host, canvas, area);
  return true;
}

void ListTable::paint_header_column(std::int32_t column, Canvas* canvas) {
  m_view->paint_header_column(view_host(), column, canvas);
}

void ListTable::paint_list_item(std::int32_t item, Canvas* canvas, bool defer) {
  m_view->paint_list_item(view_host(), item, canvas, defer);
}

void ListTable::paint_table_row(std::int32_t item, Canvas* canvas, bool skip_when_update_pending, bool refresh) {
  m_view->paint_table_row(view_host(), item, canvas, skip_when_update_pending, refresh);
}

void ListTable::redraw_if_needed() {
  if (!has_update_region()) paint(PAINT_FULL);
}

bool ListTable::clear_item_state(std::optional<std::int32_t> index) {
  const std::int32_t target = index.value_or(m_selection.hot_item);
  if (!m_model.valid_item(target)) return false;
  m_model.item_at(target).hot = false;
  m_view->show_items(view_host(), target, target);
  m_selection.hot_item = 0;
  m_selection.hot_button = 0;
  return true;
}

}  // namespace toolkit
