// A table column's header cell: a translucent white underlay, the header colour (flat or a
// vertical gradient), the separator at its right edge, the header image and the title. Headers
// have one look only: no hover, press or sort state is drawn.
#include <cmath>

#include "platform/gdiplus/gdiplus.h"
#include "toolkit/controls/decoded_image.h"
#include "toolkit/core/fonts.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/listtable/list_model.h"
#include "toolkit/listtable/list_selection.h"
#include "toolkit/listtable/list_table_view.h"
#include "toolkit/listtable/list_table_arithmetic.h"
#include "toolkit/listtable/list_table_paint_helpers.h"
#include "toolkit/render/caption_title.h"

namespace toolkit {

namespace {

using list_table_detail::WHITE;
using list_table_detail::BLACK;
using list_table_detail::BAR_ROOM;
using list_table_detail::new_format;
using list_table_detail::TOLERANCE;
using list_table_detail::trunc_int;

constexpr std::int32_t UNDERLAY_ALPHA = 80;
// The separator's distance inside the column's right edge, and the gap beside the image.
constexpr std::int32_t GAP = 2;
constexpr double IMAGE_SHARE = 0.8;
constexpr std::int32_t DEFAULT_TITLE_SIZE = 12;
constexpr const char* COLUMN_ARG_NAME = "列索引";

}  // namespace

// Draws one header cell, either onto the caller's canvas or, when none is given, onto one it opens
// for this column alone and then shows itself. The layers go from back to front: underlay, colour,
// separator, image, title.
void TableView::paint_header_column(const ListViewHost& host, std::int32_t column, Canvas* given) {
  if (!host.model.valid_column(column)) return;
  const ListColumn& col = host.model.column_at(column);
  const ListGeometry& g = m_geometry;
  host.control.set_custom_draw_args(column, 0, 0, 0, COLUMN_ARG_NAME);
  std::int32_t left = trunc_int(col.bounds.x);
  const std::int32_t top = trunc_int(col.bounds.y);
  std::int32_t w = trunc_int(col.bounds.width);
  const std::int32_t h = trunc_int(col.bounds.height);
  // A column scrolled partly out to the left starts at the margin.
  if (left <= g.margin_left) {
    // With a margin of 10, a column at -20 that is 100 wide becomes 70 wide from 10, so its right
    // edge stays at 80.
    w -= g.margin_left - left;
    left = g.margin_left;
  }

  Canvas own;
  if (given == nullptr) {
    // A shorter title must leave no trace of a longer one.
    if (!open_area_canvas(host, own, {left, top, left + w + 1, top + h + 1}, false)) {
      // The arguments were set above, so this early way out has to clear them as well.
      host.control.set_custom_draw_args(0, 0, 0, 0, std::string());
      return;
    }
  }
  Canvas& canvas = given != nullptr ? *given : own;
  gdip::GpGraphics* graphics = canvas.graphics();

  // A canvas shared by several columns may still carry the clip of the column drawn before.
  gdip::GdipResetClip(graphics);
  // While the vertical scroll bar is shown, a column reaching into its room is clipped there. With
  // a room of 300, a column at 250 that is 80 wide draws only its first 50 pixels. The clip stays
  // in force for everything drawn below.
  const std::int32_t room = host.control.width() - BAR_ROOM - g.frame_inset;
  if (g.vscroll_shown && (left + w) - room > TOLERANCE) {
    gdip::GdipSetClipRectI(graphics, left, top, room - left, h, gdip::CombineModeReplace);
  }
  const auto fx = static_cast<float>(left);
  const auto fy = static_cast<float>(top);
  const auto fw = static_cast<float>(w);
  const auto fh = static_cast<float>(h);
  list_table_detail::fill(canvas, argb(WHITE, UNDERLAY_ALPHA), fx, fy, fw, fh);
  {
    // Masking keeps the alpha within one byte, 0 to 255.
    const std::int32_t alpha = host.colours.header_alpha & 0xFF;
    // The gradient runs from half the alpha at the top to the full one at the bottom, for example
    // from 100 to 200. Without a gradient both ends are equal, so the same brush draws a flat
    // colour.
    const std::int32_t top_alpha = host.style.header_gradient ? alpha / 2 : alpha;
    const auto brush = new_line_gradient(fx, fy, fx, fy + fh, argb(host.colours.header_colour, top_alpha),
                                         argb(host.colours.header_colour, alpha));
    canvas.fill_rectangle(brush.get(), fx, fy, fw, fh);
  }
  // A table with a single column has nothing to separate, so it gets no line whatever the column
  // asks for.
  if (host.model.column_count() > 1 && col.separator) {
    const auto x = static_cast<float>(left + w - GAP);
    // The line fades from translucent black at the top to nearly invisible white at the bottom.
    const auto brush = new_line_gradient(x, fy, x, fy + fh, argb(BLACK, UNDERLAY_ALPHA), argb(WHITE, 10));
    gdip::GpPen* raw_pen = nullptr;
    gdip::GdipCreatePen2(brush.get(), 1, gdip::UnitWorld, &raw_pen);
    const gdip::GdipPtr<gdip::GpPen> pen(raw_pen);
    const auto path = new_path();
    gdip::GdipAddPathLine(path.get(), x, fy, x, static_cast<float>(g.header_height));
    canvas.draw_path(pen.get(), path.get());
  }

  const FontSpec& font = host.style.header_font;
  // An empty face name and a size of 0 mean that the style sets none, so the defaults step in. The
  // same face and size are used for measuring and for drawing, or the image would not line up with
  // the title.
  const std::string face = font.face.empty() ? default_face() : font.face;
  const std::int32_t size = font.size == 0 ? DEFAULT_TITLE_SIZE : font.size;
  // The width is needed before the image is placed, because image and title are aligned as one
  // group. An empty title counts as 0, so the image is then aligned almost alone.
  const std::int32_t title_width = col.title.empty() ? 0 : measure_text_width(col.title, face, size, 0);
  const double bx = col.bounds.x;
  const double by = col.bounds.y;
  std::int32_t side = 0;
  std::int32_t image_left = 0;
  if (!col.header_image.empty()) {
    const DecodedImage image(col.header_image);
    // The image is drawn as a square of four fifths of the header's height: 24 pixels for a header
    // of 30.
    side = trunc_int(g.header_height * IMAGE_SHARE);
    // For a column at 0 that is 200 wide, with a title of 60 and an image of 24, centring puts the
    // image at (200 - 60 - 24 - 2) / 2 = 57 and the title at 83. Align 2 puts them at 114 and 140,
    // so that the title ends at 200.
    switch (col.header_align) {
      case 0: image_left = trunc_int(bx + GAP); break;
      case 1: image_left = trunc_int(bx + (w - title_width - side - GAP) / 2.0); break;
      case 2: image_left = trunc_int(bx + w - title_width - side - GAP); break;
      default: break;
    }
    const std::int32_t image_top = trunc_int(by + (g.header_height - side) / 2.0);
    // An image that cannot be decoded is not drawn, but its side still counts, so the title keeps
    // its place beside the empty square.
    if (image.handle() != nullptr) {
      canvas.draw_image_scaled(image.handle(), static_cast<float>(image_left), static_cast<float>(image_top),
                               static_cast<float>(side), static_cast<float>(side));
    }
  }
  if (!col.title.empty()) {
    // Beside an image the title starts after it, near-aligned whatever the column says.
    const bool beside = side > 0;
    const auto format = new_format(0, beside ? 0 : col.header_align, 1, false);
    const RectF layout = beside ? RectF{static_cast<float>(image_left + side + GAP), static_cast<float>(by),
                                        col.bounds.width - static_cast<float>(side),
                                        static_cast<float>(g.header_height)}
                                : RectF{static_cast<float>(bx), static_cast<float>(by), col.bounds.width,
                                        static_cast<float>(g.header_height)};
    const gdip::GdipPtr<gdip::GpFont> title_font(create_font(face, static_cast<float>(size), font.style, gdip::UnitPixel));
    const auto brush = new_solid_fill(argb(font.colour, list_table_detail::TEXT_ALPHA));
    // If the font cannot be created the title is left out and the rest of the header still stands.
    if (title_font != nullptr) canvas.draw_string(col.title, title_font.get(), brush.get(), &layout, format.get());
  }
  host.control.set_custom_draw_args(0, 0, 0, 0, std::string());
  // A canvas given by the caller is neither released nor shown here, so several columns can be
  // drawn onto it in turn.
  if (given == nullptr) {
    own.release();
    host.control.refresh();
  }
}

}  // namespace toolkit
