// One row of the table: the cells' fills and pictures, the hot and selected highlights, every
// cell's image, text and subtitle (whose measured boxes the anchored elements follow), the
// elements and gauges, and the grid lines. All drawing is clipped to the row's visible area V, so
// that a row never paints over the header, the border or the scroll bars.
#include <algorithm>
#include <optional>

#include "platform/gdiplus/gdiplus.h"
#include "toolkit/controls/button_face.h"
#include "toolkit/controls/decoded_image.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/rounded_rect_path.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/listtable/list_model.h"
#include "toolkit/listtable/list_selection.h"
#include "toolkit/listtable/list_table_view.h"
#include "toolkit/listtable/list_cell_painter.h"
#include "toolkit/listtable/list_table_arithmetic.h"
#include "toolkit/listtable/list_table_paint_helpers.h"
#include "toolkit/render/caption_title.h"

namespace toolkit {

namespace {

using list_table_detail::WHITE;
using list_table_detail::BAR_ROOM;
using list_table_detail::TEXT_ALPHA;
using list_table_detail::ITEM_ARG_NAME;
using list_table_detail::box_to_rect;
using list_table_detail::clip_to;
using list_table_detail::new_format;
using list_table_detail::trunc_int;

// The room the border keeps at the right or bottom edge.
constexpr std::int32_t BORDER_ROOM = 2;
// Lets the highlights and fills show through the grid, which is drawn last over them.
constexpr std::int32_t GRID_ALPHA = 80;
// Strength of the white layer laid under a highlight's colour to lighten what lies beneath.
constexpr std::int32_t OVERLAY_ALPHA = 80;
// The highlight outline is this much more opaque than the fill, at most fully opaque.
constexpr std::int32_t OUTLINE_EXTRA_ALPHA = 20;
constexpr std::int32_t MAX_ALPHA = 255;
constexpr float HIGHLIGHT_CORNER = 5;
// The part of the highlight's alpha its gradient starts with at the top; it reaches the full alpha
// at the bottom.
constexpr double HOT_GLOSS_SHARE = 0.3;
constexpr double SELECTED_GLOSS_SHARE = 0.5;
// Stands in for a subtitle font whose size is 0.
constexpr std::int32_t SUBTITLE_MEASURE_SIZE = 12;
// Names the first two custom-draw values, parted by the bar: the item index, then the column
// index, which the cell code passes counted from 0.
constexpr const char* CELL_ARG_NAME = "表项索引|列索引";
constexpr const char* HOT_CELL_ARG_NAME = "表项索引|热点列索引";

// Adds all four fields of o, sizes included, so an offset can also widen or shrink a box. Sign -1
// takes the same offset off again: (10, 20, 100, 30) with o (2, 1, -4, 0) becomes (12, 21, 96,
// 30), and back.
RectF offset_by(const RectF& r, const RectF& o, float sign) {
  return {r.x + sign * o.x, r.y + sign * o.y, r.width + sign * o.width, r.height + sign * o.height};
}

// An image fitted into a cell of w x h: too high becomes h - 4 high, too wide (at `wide` or more)
// w - 4 wide; a square image keeps square through both cuts.
struct Fitted {
  float width = 0;
  float height = 0;
};
// The height is cut first and the width tested afterwards, on the already reduced value. A 64 x 64
// image in a 100 x 36 cell becomes 32 x 32 and then passes the width test. An image that is not
// square is cut in one direction alone: 200 x 20 in the same cell becomes 96 x 20, squeezed rather
// than scaled.
Fitted fit_image(const DecodedImage& image, std::int32_t w, std::int32_t h, std::int32_t wide) {
  Fitted f{static_cast<float>(image.width), static_cast<float>(image.height)};
  const bool square = image.width == image.height;
  if (f.height >= static_cast<float>(h - 4)) {
    f.height = static_cast<float>(h - 4);
    if (square) f.width = f.height;
  }
  // The limit and the new width differ when `wide` is w: at w = 100 a 98-pixel image keeps its
  // width, while a limit of 96 would cut it to 96.
  if (f.width >= static_cast<float>(wide)) {
    f.width = static_cast<float>(w - 4);
    if (square) f.height = f.width;
  }
  return f;
}

// The top of an image of height ih in a cell at y of height h, by the vertical alignment.
float image_top(std::int32_t valign, std::int32_t y, std::int32_t h, float ih) {
  // 1 centres, 0 keeps 2 pixels from the top, any other value 2 pixels from the bottom. For y =
  // 100, h = 30 and an image 20 high the tops are 105, 102 and 108.
  if (valign == 1) return static_cast<float>(y) + (static_cast<float>(h) - ih) / 2;
  if (valign != 0) return static_cast<float>(y + h) - ih - 2;
  return static_cast<float>(y + 2);
}

// A picture placed in (x, y, w, h) by its mode: 4 tiled (texture starting at the rectangle's corner
// with tile_from_corner), 3 stretched, 2 centred, 1 right; any other mode (0, stored when none was
// given) draws nothing. `top_pad` lowers the edge-bound ones.
void draw_picture(Canvas& canvas, const Bytes& bytes, std::int32_t mode, float x, float y, float w, float h,
                  const RectF& o, float top_pad, bool tile_from_corner) {
  // Tested before decoding, so a picture without a usable mode costs no decode.
  if (mode < 1 || mode > 4) return;
  const DecodedImage image(bytes);
  if (image.handle() == nullptr) return;
  const auto iw = static_cast<float>(image.width);
  const auto ih = static_cast<float>(image.height);
  switch (mode) {
    case 4: {
      gdip::GpTexture* raw = nullptr;
      gdip::GdipCreateTexture(image.handle(), gdip::WrapModeTile, &raw);
      const gdip::GdipPtr<gdip::GpTexture> brush(raw);
      // A texture brush lays its tiles from the canvas origin, not from the filled rectangle.
      // Without this shift the part of the tile seen at the corner would depend on where the cell
      // stands.
      if (tile_from_corner) {
        gdip::GdipTranslateTextureTransform(raw, x + o.x, y + o.y + top_pad, gdip::MatrixOrderPrepend);
      }
      canvas.fill_rectangle(brush.get(), x + o.x, y + o.y + top_pad, w + o.width, h + o.height);
      break;
    }
    case 3: canvas.draw_image_scaled(image.handle(), x + o.x, y + o.y + top_pad, w + o.width, h + o.height); break;
    // An image larger than the box gets a start left of or above it; the clip the caller has set
    // cuts off the overhang.
    case 2:
      canvas.draw_image_scaled(image.handle(), x + (w - iw) / 2 + o.x, y + (h - ih) / 2 + o.y, iw + o.width,
                               ih + o.height);
      break;
    case 1: canvas.draw_image_scaled(image.handle(), x + w - iw + o.x, y + o.y + top_pad, iw + o.width, ih + o.height); break;
    default: break;
  }
}

// A cell's fill: its own colour at its own alpha, else its column's at the control's fill alpha.
std::optional<gdip::ARGB> cell_fill(const ListCell& cell, const ListColumn& column, std::int32_t fill_alpha) {
  // Any negative colour counts as none, while 0 is a real black. With neither colour set nothing
  // is filled and the control's background stays visible.
  if (cell.back_colour >= 0) return argb(cell.back_colour, cell.back_alpha);
  if (column.back_colour >= 0) return argb(column.back_colour, fill_alpha);
  return std::nullopt;
}

}  // namespace

// Cuts the row's box to the part of the control where rows may paint. The near edges move inward
// past the border or header, the far edges stop before a scroll bar or the border. paint_table_row
// tests that the item is in view before it calls this; no test for an empty result is made here.
win::RECT TableView::row_clip(const ListViewHost& host, const ListItem& row) const {
  const ListGeometry& g = m_geometry;
  const ListStyle& s = host.style;
  win::RECT v = box_to_rect(row.bounds);
  const std::int32_t cw = host.control.width();
  const std::int32_t ch = host.control.height();
  if (s.show_border) {
    if (v.left <= g.margin_left) v.left = g.margin_left + 1;
  } else if (v.left < 0) {
    v.left = 0;
  }
  // Shared by the right and bottom edges. A shown bar's room replaces the border's rather than
  // adding to it: with a width of 400 and no frame inset the limit is 382 with a bar, 398 with
  // just a border, and 400 with neither.
  const auto clamp_far = [&](decltype(v.right)& edge, bool bar, std::int32_t size) {
    const std::int32_t reserve = bar ? BAR_ROOM : (s.show_border ? BORDER_ROOM : 0);
    if (reserve > 0) {
      const std::int32_t limit = size - reserve - g.frame_inset;
      if (edge >= limit) edge = limit;
    } else if (edge > size) {
      edge = size;
    }
  };
  clamp_far(v.right, g.vscroll_shown, cw);
  if (g.header_visible) {
    // A row scrolled partly under the header starts below it, so that its upper part is not
    // painted over the titles.
    if (v.top <= g.header_height) v.top = g.margin_top + g.header_height + 1;
  } else if (v.top <= g.margin_top) {
    v.top = s.show_border ? g.margin_top + 1 : 0;
  }
  clamp_far(v.bottom, g.hscroll_shown, ch);
  return v;
}

// Draws one row in layers: fills, highlights, cells, grid. With a canvas given it adds the row to
// the caller's full paint; without one it opens its own on the control's layer, limited to the
// row's clip, and can refresh the control afterwards. A call made while another row is being
// painted returns without drawing.
void TableView::paint_table_row(const ListViewHost& host, std::int32_t index, Canvas* given,
                                bool skip_when_update_pending, bool refresh_after) {
  ListModel& model = host.model;
  // Leaves the row to the update already pending instead of drawing it twice.
  if (skip_when_update_pending && host.control.has_update_region()) return;
  if (!model.valid_item(index)) return;
  ListItem& row = model.item_at(index);
  if (!item_in_view(host, index) || host.paint_guards.painting_row) return;
  // Cleared by hand, not by a scope object: each return added below this line must reset it, or no
  // row would be painted again.
  host.paint_guards.painting_row = true;
  host.control.set_custom_draw_args(index, 0, 0, 0, ITEM_ARG_NAME);

  // V: the row inside the border, the header and the bars' room.
  const win::RECT v = row_clip(host, row);
  Canvas own;
  if (given == nullptr) {
    // Clears the area and repaints the background first. The highlights, grid and texts are
    // translucent, so drawing them over the row's old pixels would make them denser with each
    // repaint.
    if (!open_area_canvas(host, own, v, true)) {
      host.paint_guards.painting_row = false;
      host.control.set_custom_draw_args(0, 0, 0, 0, std::string());
      return;
    }
  }
  Canvas& canvas = given != nullptr ? *given : own;
  // The box is brought to whole pixels once here, so that the fills, highlights and grid of the
  // row agree on its edges.
  const RowPaint paint{.row = row,
                       .index = index,
                       .box = {trunc_int(row.bounds.x), trunc_int(row.bounds.y), trunc_int(row.bounds.width),
                               trunc_int(row.bounds.height)},
                       .clip = v};

  // The line under the header, drawn by every row of a full paint.
  const ListStyle& s = host.style;
  const bool row_grid = s.grid_mode == GridMode::Rows || s.grid_mode == GridMode::Both;
  // Has to come before the clip is set to V: with the header visible V begins below this line and
  // would cut it off. A single row's repaint leaves the line alone, since it clears just its own
  // area.
  if (given != nullptr && m_geometry.header_height > 0 && row_grid) {
    const auto header_line = static_cast<float>(m_geometry.header_height);
    list_table_detail::line(canvas, argb(host.colours.grid_colour, GRID_ALPHA), 1, static_cast<float>(paint.box.x),
                            header_line, static_cast<float>(paint.box.x + paint.box.width - 2), header_line);
  }
  clip_to(canvas, v);

  // The order of the layers matters: the highlight tints the fills but must not cover the images
  // and texts, and the grid goes over them all.
  paint_row_fills(host, canvas, paint);
  paint_row_highlights(host, canvas, paint);
  // Every cell's image, texts, elements and gauge, the first column's first.
  const ListCellPainter painter(canvas);
  const std::int32_t columns = model.column_count();
  for (std::int32_t column = 1; column <= columns; ++column) {
    // A row may hold fewer cells than the table has columns; painting stops at the first one
    // absent. Column 1 needs no test, being the row itself.
    if (column > 1 && model.cell(index, column) == nullptr) break;
    paint_cell(host, painter, paint, column);
  }
  paint_row_grid(host, canvas, paint);

  host.paint_guards.painting_row = false;
  host.control.set_custom_draw_args(0, 0, 0, 0, std::string());
  if (given == nullptr) {
    // The canvas on the layer is given up before the refresh, so that drawing has ended when the
    // control is shown anew. With a given canvas neither step is taken: both are left to the
    // caller.
    own.release();
    if (refresh_after) host.control.refresh();
  }
}

// Lays the background and picture of each cell, first column apart from the others because its box
// is the row's, which is wider than the column. For that reason the width comes from the column
// and not from W.
void TableView::paint_row_fills(const ListViewHost& host, Canvas& canvas, const RowPaint& paint) {
  const ListModel& model = host.model;
  const ListColours& colours = host.colours;
  const RectF& po = m_geometry.image_offsets;
  const ListItem& row = paint.row;
  const auto [X, Y, W, H] = paint.box;
  const std::int32_t c1 = model.column_at(1).width;
  if (const auto fill = cell_fill(row, model.column_at(1), colours.fill_alpha)) {
    // Both forms end 2 pixels before the column's edge; the border just moves the start. With X =
    // 0 and a column of 120 the fill runs from 2 to 118 with a border, from 0 to 118 without.
    if (host.style.show_border) {
      list_table_detail::fill(canvas, *fill, static_cast<float>(X + 2), static_cast<float>(Y),
                              static_cast<float>(c1 - 4), static_cast<float>(H));
    } else {
      list_table_detail::fill(canvas, *fill, static_cast<float>(X), static_cast<float>(Y), static_cast<float>(c1 - 2),
                              static_cast<float>(H));
    }
  }
  if (!row.picture.empty()) {
    // Intersected with V, not replacing it, so the picture stays inside both the cell and the
    // row's visible part. The image offsets are applied here too; otherwise a shifted picture
    // would be cut at the unshifted box.
    gdip::GdipSetClipRect(canvas.graphics(), static_cast<float>(X) + po.x, static_cast<float>(Y) + po.y,
                          static_cast<float>(c1 - 2) + po.width, static_cast<float>(H) + po.height,
                          gdip::CombineModeIntersect);
    draw_picture(canvas, row.picture, row.picture_mode, static_cast<float>(X), static_cast<float>(Y),
                 static_cast<float>(c1 - 2), static_cast<float>(H), po, 1, true);
    // An intersected clip can only shrink, so V must be set afresh before the next cell is drawn.
    clip_to(canvas, paint.clip);
  }
  const std::int32_t columns = model.column_count();
  // Here i counts columns from 0, with the first already done: i = 1 is model column 2 and is
  // reported to the custom-draw routine as 1.
  for (std::int32_t i = 1; i < columns; ++i) {
    const ListCell* sub = model.cell(paint.index, i + 1);
    if (sub == nullptr) break;
    host.control.set_custom_draw_args(paint.index, i, 0, 0, CELL_ARG_NAME);
    // The fill is moved 2 pixels left with its width unchanged: a cell at 120, 80 wide, is filled
    // from 118 to 198. It thus ends where paint_row_grid puts a column's line, 2 pixels inside the
    // right edge.
    const std::int32_t x = trunc_int(sub->bounds.x) - 2;
    const std::int32_t y = trunc_int(sub->bounds.y);
    const std::int32_t w = trunc_int(sub->bounds.width);
    const std::int32_t h = trunc_int(sub->bounds.height);
    if (const auto fill = cell_fill(*sub, model.column_at(i + 1), colours.fill_alpha)) {
      list_table_detail::fill(canvas, *fill, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                              static_cast<float>(h));
    }
    if (!sub->picture.empty()) {
      gdip::GdipSetClipRect(canvas.graphics(), static_cast<float>(x) + po.x, static_cast<float>(y) + po.y,
                            static_cast<float>(w) + po.width, static_cast<float>(h) + po.height,
                            gdip::CombineModeIntersect);
      // No corner shift here, so tiles follow the canvas origin and run on unbroken between
      // neighbouring cells with the same picture.
      draw_picture(canvas, sub->picture, sub->picture_mode, static_cast<float>(x), static_cast<float>(y),
                   static_cast<float>(w), static_cast<float>(h), po, 0, false);
      // The row's clip comes back, so that the rest of the row stays off the header and the bars.
      clip_to(canvas, paint.clip);
    }
  }
}

// Draws at most one highlight, the hot or the selected one, from one shared routine that differs
// in colour, alpha, white underlay and gloss.
void TableView::paint_row_highlights(const ListViewHost& host, Canvas& canvas, const RowPaint& paint) {
  const ListModel& model = host.model;
  const ListStyle& s = host.style;
  const ListColours& colours = host.colours;
  const auto [X, Y, W, H] = paint.box;
  const bool row_grid = s.grid_mode == GridMode::Rows || s.grid_mode == GridMode::Both;
  const std::int32_t hot_column = host.selection.hot_cell_column;
  host.control.set_custom_draw_args(paint.index, hot_column, 0, 0, HOT_CELL_ARG_NAME);
  const auto highlight = [&](std::int32_t colour, std::int32_t alpha, bool glossy_overlay, double gloss_share) {
    float hx = static_cast<float>(X + 1);
    float hw = static_cast<float>(W - 3);
    // Narrows the highlight to the hot column's cell, taking place and width from the column's
    // header box. This holds for a selected row as well; while no valid column is hot, the
    // highlight spans the whole row.
    if (!s.whole_row_highlight && model.valid_column(hot_column)) {
      const RectF& b = model.column_at(hot_column).bounds;
      hx = b.x + 1;
      hw = b.width - 3;
    }
    // With row lines the shape starts a pixel higher but ends at the same place: for Y = 50 and H
    // = 30 it covers 49 to 79, otherwise 50 to 79.
    const float hy = static_cast<float>(row_grid ? Y - 1 : Y);
    const float hh = static_cast<float>(row_grid ? H : H - 1);
    const auto path = new_path();
    if (s.square_highlight) {
      gdip::GdipAddPathRectangle(path.get(), hx, hy, hw, hh);
    } else {
      add_rounded_rect_path(path.get(), hx, hy, hw, hh, HIGHLIGHT_CORNER);
    }
    if (glossy_overlay) {
      const auto brush = new_solid_fill(argb(WHITE, OVERLAY_ALPHA));
      canvas.fill_path(brush.get(), path.get());
    }
    // Gloss applies to rounded highlights alone. A selected alpha of 200 then runs from 100 at the
    // top to 200 at the bottom; without gloss both ends are equal and the gradient is a flat fill.
    const std::int32_t start_alpha =
        !s.square_highlight && s.highlight_gloss ? trunc_int((alpha & 0xFF) * gloss_share) : alpha;
    const auto gradient = new_line_gradient(hx, static_cast<float>(Y - 1), hx, static_cast<float>(Y + H - 2),
                                            argb(colour, start_alpha), argb(colour, alpha));
    canvas.fill_path(gradient.get(), path.get());
    if (!s.square_highlight) {
      // An alpha of 200 gives an outline of 220, and 250 is capped at 255; without the cap the sum
      // would leave the range of an alpha byte.
      const auto pen = new_pen(argb(colour, std::min((alpha & 0xFF) + OUTLINE_EXTRA_ALPHA, MAX_ALPHA)), 1);
      canvas.draw_path(pen.get(), path.get());
    }
  };
  const ListItem& row = paint.row;
  // Selection wins: a row both hot and selected gets the selected look alone, not two translucent
  // layers.
  if (row.hot && !row.selected && s.hot_highlight) {
    highlight(colours.hot_colour, colours.hot_alpha, colours.hot_alpha != 0 && s.highlight_gloss, HOT_GLOSS_SHARE);
  }
  if (row.selected) {
    highlight(colours.selected_colour, colours.selected_alpha, colours.selected_alpha != 0, SELECTED_GLOSS_SHARE);
  }
}

// Paints one cell in a fixed order: the image first, since its width moves the texts, then the
// texts, since their measured boxes place the anchored elements. The cell must exist;
// paint_table_row checks that before calling.
void TableView::paint_cell(const ListViewHost& host, const ListCellPainter& painter, const RowPaint& paint,
                           std::int32_t column) {
  const bool first = column == 1;
  ListCell& cell = host.model.cell_at(paint.index, column);
  // Cleared first, so that a row whose image is gone or does not decode keeps no rectangle from an
  // earlier paint.
  if (first) paint.row.image_rect = {};
  host.control.set_custom_draw_args(paint.index, column - 1, 0, 0, first ? ITEM_ARG_NAME : CELL_ARG_NAME);
  // The first column's cell is the row's own box, as wide as its column; a further cell has its
  // own box.
  const CellBox box = first ? CellBox{paint.box.x, paint.box.y, host.model.column_at(1).width, paint.box.height}
                            : CellBox{trunc_int(cell.bounds.x), trunc_int(cell.bounds.y),
                                      trunc_int(cell.bounds.width), trunc_int(cell.bounds.height)};
  const float image_width = paint_cell_image(host, painter, cell, box, first ? &paint.row.image_rect : nullptr);
  // The subtitle hangs on the main text: a cell with an empty text draws neither, and its measured
  // boxes stay as they were.
  if (!cell.text.empty()) {
    draw_cell_texts(host, painter,
                    {.cell = cell,
                     .column = column,
                     .area = {static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.width),
                              static_cast<float>(box.height)},
                     .image_width = image_width,
                     .row_height = paint.box.height,
                     .selected = paint.row.selected});
  }
  // The first column's gauge lies under its elements, a further cell's over them.
  Canvas& canvas = painter.canvas();
  if (first) {
    paint_cell_gauge(host, paint.index, column, canvas);
    // V is set again after each gauge and element, so that no clip left by one painter limits or
    // frees the next.
    clip_to(canvas, paint.clip);
  }
  // Elements are numbered from 1, as 0 means no element in the records.
  for (std::int32_t e = 1; e <= static_cast<std::int32_t>(cell.elements.size()); ++e) {
    paint_cell_element(host, paint.index, column, e, canvas, paint.clip);
    clip_to(canvas, paint.clip);
  }
  if (!first) {
    paint_cell_gauge(host, paint.index, column, canvas);
    clip_to(canvas, paint.clip);
  }
}

// Returns the width the texts must leave free, 0 when there is no image or it does not decode.
float TableView::paint_cell_image(const ListViewHost& host, const ListCellPainter& painter, const ListCell& cell,
                                  const CellBox& box, win::RECT* image_rect) const {
  if (cell.image.empty()) return 0;
  const DecodedImage image(cell.image);
  if (image.handle() == nullptr) return 0;
  // The first column (the one recording its image's place) fits its image to its whole width and
  // keeps it a pixel further in.
  const bool first = image_rect != nullptr;
  const Fitted f = fit_image(image, box.width, box.height, first ? box.width : box.width - 4);
  // Without text the image is centred: 32 pixels in a cell 100 wide start at 34. With text it
  // keeps to the left edge and the text follows it.
  const float left = cell.text.empty() ? static_cast<float>(box.x) + (static_cast<float>(box.width) - f.width) / 2
                                       : static_cast<float>(box.x + (first ? 3 : 2));
  const float top = image_top(host.style.cell_valign, box.y, box.height, f.height);
  // Recorded before the image offsets are added, so the rectangle is the layout's place for the
  // image, not the shifted one.
  if (first) *image_rect = {trunc_int(left), trunc_int(top), trunc_int(left + f.width), trunc_int(top + f.height)};
  const RectF& po = m_geometry.image_offsets;
  painter.draw_image(image, {left + po.x, top + po.y, f.width + po.width, f.height + po.height});
  // The fitted width without the offset's share, so image offsets do not move the text.
  return f.width;
}

void TableView::paint_row_grid(const ListViewHost& host, Canvas& canvas, const RowPaint& paint) const {
  const ListStyle& s = host.style;
  const auto [X, Y, W, H] = paint.box;
  const gdip::ARGB grid = argb(host.colours.grid_colour, GRID_ALPHA);
  clip_to(canvas, paint.clip);
  if (s.grid_mode == GridMode::Rows || s.grid_mode == GridMode::Both) {
    // The configured pen width counts for row lines alone; combined with column lines they are 1
    // pixel wide.
    const float width_of_line = s.grid_mode == GridMode::Rows ? static_cast<float>(s.grid_pen_width) : 1.0F;
    list_table_detail::line(canvas, grid, width_of_line, static_cast<float>(X), static_cast<float>(Y + H - 1),
                            static_cast<float>(X + W - 2), static_cast<float>(Y + H - 1));
  }
  // A table of one column gets no column line. With more, the last column has its line too; a
  // column at 0, 120 wide, has it at 118.
  if ((s.grid_mode == GridMode::Columns || s.grid_mode == GridMode::Both) && host.model.column_count() > 1) {
    for (const ListColumn& c : host.model.columns()) {
      const float xc = c.bounds.x + c.bounds.width - 2;
      list_table_detail::line(canvas, grid, 1, xc, static_cast<float>(Y), xc, static_cast<float>(Y + H - 1));
    }
  }
}

// Picks the colour by rank: selection, the control's item colour, the cell's, the column's. An
// empty result means none of them is set. draw_cell_texts asks twice, for plain and for glowing
// text.
std::optional<std::int32_t> TableView::cell_text_colour(const ListViewHost& host, const ListCell& c,
                                                        std::int32_t column, bool selected, bool glow) const {
  // Glowing text skips the selected colour and keeps its usual one.
  if (selected && !glow) return host.colours.selected_text_colour;
  if (host.colours.item_text_colour != LIST_NO_COLOUR) return host.colours.item_text_colour;
  if (c.text_colour >= 0) return c.text_colour;
  if (host.model.valid_column(column) && host.model.column_at(column).text_colour >= 0) {
    return host.model.column_at(column).text_colour;
  }
  return std::nullopt;
}

// Places the main text, draws and measures it, then sets the subtitle under the measured box. The
// boxes stored in the cell are what the anchored elements are placed by, so this must run before
// them.
void TableView::draw_cell_texts(const ListViewHost& host, const ListCellPainter& painter, const CellTextPlace& place) {
  Canvas& canvas = painter.canvas();
  ListCell& c = place.cell;
  const std::int32_t column = place.column;
  const RectF& area = place.area;
  const float image_width = place.image_width;
  const std::int32_t row_height = place.row_height;
  const bool selected = place.selected;
  const bool first = column == 1;
  const ListGeometry& g = m_geometry;
  const std::int32_t valign = host.style.cell_valign;
  const bool has_subtitle = !c.subtitle.empty();
  const float fs = static_cast<float>(c.font.size);
  const std::string subtitle_face = c.subtitle_font.face.empty() ? default_face() : c.subtitle_font.face;
  const std::int32_t subtitle_size = c.subtitle_font.size == 0 ? SUBTITLE_MEASURE_SIZE : c.subtitle_font.size;
  // The first column's texts start 2 pixels further left than the further cells'.
  const float inset = first ? 0.0F : 2.0F;
  const auto lead = static_cast<float>(anchored_width(c, false));
  // Image and lead are added to the start and taken off the width. For a first cell at (0, 50),
  // 120 x 40, with a 32-pixel image, no lead and no subtitle, the box is (34, 53, 86, 36). With a
  // subtitle the height is one line, the font size plus 4.
  RectF t{area.x + inset + image_width + lead + 2, area.y + (first ? 3.0F : 2.0F), area.width - image_width - 2 - lead,
          has_subtitle ? fs + 4 : area.height - (first ? 4.0F : 2.0F)};
  // The subtitle's height has to be known before the main text is placed, so that the two lines
  // are centred or set at the bottom as one block.
  if (has_subtitle) {
    const PointRecord measured =
        first ? measure_text(c.subtitle, default_face(), SUBTITLE_MEASURE_SIZE, 0, static_cast<std::int32_t>(t.width),
                             static_cast<std::int32_t>(static_cast<float>(row_height) - fs - 4))
              : measure_text(c.subtitle, subtitle_face, subtitle_size, 0, static_cast<std::int32_t>(t.width),
                             static_cast<std::int32_t>(static_cast<float>(row_height) - fs - 4));
    const auto mh = static_cast<float>(measured.b);
    if (valign == 1) {
      // In a row 40 high with a subtitle of 14 and a font of 12, the text starts (40 - 14 - 12 -
      // 4) / 2 + 2 = 7 below the cell's top; aligned to the bottom it would be 10.
      t.y = area.y + (static_cast<float>(row_height) - mh - fs - 4) / 2 + 2;
    } else if (valign == 2) {
      t.y = area.y + static_cast<float>(row_height) - mh - fs - 4;
    }
  }
  t = offset_by(t, g.text_offsets, 1);
  // Above a subtitle the text sits at the bottom of its one-line box, close to the line below;
  // alone it follows the cell's vertical alignment.
  const std::int32_t line_align = has_subtitle ? 2 : (valign == 1 ? 1 : (valign != 0 ? 2 : 0));
  const std::int32_t align = host.model.valid_column(column) ? host.model.column_at(column).text_align : 0;
  const auto format = new_format(gdip::StringFormatFlagsNoWrap, align, line_align);
  const gdip::GdipPtr<gdip::GpFont> font =
      painter.draw_text(c.text, c.font, t,
                        {.plain = cell_text_colour(host, c, column, selected, false),
                         .glowing = cell_text_colour(host, c, column, selected, true)},
                        {.align = align, .line_align = line_align, .format = format.get()});
  // The first column measures its text where the layout put it, the further cells where it was drawn.
  const RectF measured_in = first ? offset_by(t, g.text_offsets, -1) : t;
  // Measured with the very font the painter used. If it returned none, the box of the last paint
  // stays.
  if (font != nullptr) canvas.measure_string(c.text, font.get(), &measured_in, format.get(), &c.text_box);
  const RectF b = c.text_box;

  if (!has_subtitle) return;
  const auto lead2 = static_cast<float>(anchored_width(c, true));
  const float gap = first ? 0.0F : static_cast<float>(g.subtitle_gap);
  const float text_height = first ? fs + 4 : t.height;
  // Starts below the text as measured, not below its layout box, so the subtitle follows the main
  // text's real height.
  const RectF t2{area.x + inset + image_width + lead2 + 2, b.y + b.height + gap + 2,
                 area.width - image_width - 2 - lead2, (first ? static_cast<float>(row_height) : area.height) -
                                                           text_height - 4};
  const gdip::GdipPtr<gdip::GpFont> second(create_font(subtitle_face, static_cast<float>(subtitle_size), 0, 0));
  gdip::GdipPtr<gdip::GpStringFormat> second_format;
  if (first) {
    // The generic format is shared and belongs to GDI+: it must be neither changed nor freed. The
    // clone takes the changes and is owned by second_format.
    gdip::GpStringFormat* generic = nullptr;
    gdip::GdipStringFormatGetGenericDefault(&generic);
    gdip::GpStringFormat* copy = nullptr;
    gdip::GdipCloneStringFormat(generic, &copy);
    second_format.reset(copy);
    gdip::GdipSetStringFormatLineAlign(copy, gdip::StringAlignmentNear);
    gdip::GdipSetStringFormatTrimming(copy, gdip::StringTrimmingEllipsisCharacter);
    gdip::GdipSetTextRenderingHint(canvas.graphics(), gdip::TextRenderingHintAntiAliasGridFit);
  } else {
    second_format = new_format(gdip::StringFormatFlagsLineLimit, 0, 0);
  }
  // A font colour of 0 means none here, unlike the cell's text colour, where a negative value
  // does; a black set in the subtitle font therefore gives way to subtitle_colour.
  const std::int32_t colour = c.subtitle_font.colour != 0 ? c.subtitle_font.colour : c.subtitle_colour;
  const auto brush = new_solid_fill(argb(colour, TEXT_ALPHA));
  // Without a font nothing is drawn and subtitle_box keeps its earlier value.
  if (second != nullptr) {
    canvas.draw_string(c.subtitle, second.get(), brush.get(), &t2, second_format.get());
    // Recorded where it was drawn, so that the elements beside it sit beside it.
    canvas.measure_string(c.subtitle, second.get(), &t2, second_format.get(), &c.subtitle_box);
  }
}

}  // namespace toolkit
