// One item of the list: its hot, pressed or selected highlight (or the plain fill of an item in no
// state), its image capped to the image size, its caption under the image and its buttons.
#include <algorithm>
#include <cmath>

#include "platform/gdiplus/gdiplus.h"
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

using list_table_detail::BAR_ROOM;
using list_table_detail::BLACK;
using list_table_detail::WHITE;
using list_table_detail::ITEM_ARG_NAME;
using list_table_detail::box_to_rect;
using list_table_detail::clip_to;
using list_table_detail::new_format;
using list_table_detail::TOLERANCE;
using list_table_detail::trunc_int;

// The room kept at the right or bottom edge without a bar.
constexpr std::int32_t EDGE_ROOM = 2;
// The caption's height under an image, and the room above the image that the caption takes.
constexpr float CAPTION_HEIGHT = 30;
constexpr float CAPTION_ROOM = 28;

// An offset counts as set when it is not (nearly) zero.
bool is_set(float value) { return std::fabs(value) > TOLERANCE; }

// An image whose format cannot be read counts as no icon and is placed by the rules for other
// images.
bool is_icon(gdip::GpImage* image) {
  gdip::GUID format{};
  return gdip::GdipGetImageRawFormat(image, &format) == gdip::Ok && format == gdip::ImageFormatIcon;
}

// The highlight's path and its fills and outlines, all in one vertical extent.
struct Highlight {
  // The canvas and the path are borrowed, so both must outlive the highlight.
  Canvas& canvas;
  gdip::GpPath* path;
  float top;
  float bottom;
  float x;

  void fill(gdip::ARGB colour) const {
    const auto brush = new_solid_fill(colour);
    canvas.fill_path(brush.get(), path);
  }
  void gradient(gdip::ARGB from, gdip::ARGB to) const {
    // Both ends share the same x, so the gradient runs straight down from top to bottom.
    const auto brush = new_line_gradient(x, top, x, bottom, from, to);
    canvas.fill_path(brush.get(), path);
  }
  void outline(gdip::ARGB colour) const {
    const auto pen = new_pen(colour, 1.0F);
    canvas.draw_path(pen.get(), path);
  }
};

}  // namespace

// Paints into the given canvas as part of a larger paint, or opens its own for a single item and
// refreshes the control at the end. With defer set, nothing is drawn while an update region is
// pending.
void ListView::paint_list_item(const ListViewHost& host, std::int32_t index, Canvas* given, bool defer) {
  if (defer && host.control.has_update_region()) return;
  if (!host.model.valid_item(index)) return;
  const ListItem& it = host.model.item_at(index);
  if (!item_in_view(host, index)) return;

  win::RECT clip = item_clip(host, it);
  // The custom draw arguments name this item while it is painted. Each way out after this line
  // must reset them, including the one where no canvas could be opened.
  host.control.set_custom_draw_args(index, 0, 0, 0, ITEM_ARG_NAME);
  Canvas own;
  if (given == nullptr) {
    // When the item is painted alone and starts at or above the control's top, the top margin
    // replaces the clip top found by item_clip.
    if (box_to_rect(it.bounds).top <= 0) clip.top = m_geometry.margin_top;
    if (!open_area_canvas(host, own, clip, true)) {
      host.control.set_custom_draw_args(0, 0, 0, 0, std::string());
      return;
    }
  }
  Canvas& canvas = given != nullptr ? *given : own;
  clip_to(canvas, clip);
  // An item with neither image nor text gets no highlight and no buttons either.
  if (!it.image.empty() || !it.text.empty()) {
    paint_item_highlight(host, canvas, it, clip);
    const ListCellPainter painter(canvas);
    // The image comes before the caption because its height and top gap decide where the caption
    // goes.
    const ItemImagePlace image = paint_item_image(painter, it);
    if (!it.text.empty()) paint_item_caption(host, painter, index, image);
    // Layer 0 puts the buttons over the image and the caption; for layer 1 paint_item_caption
    // draws them before the text, so the text lies on top.
    if (it.button_layer == 0) draw_item_buttons(host, canvas, index, host.style.always_show_buttons);
  }
  host.control.set_custom_draw_args(0, 0, 0, 0, std::string());
  if (given == nullptr) {
    // The canvas is let go before the refresh, so the drawing is finished when the control is
    // shown again.
    own.release();
    host.control.refresh();
  }
}

// Cuts the item's bounds down to the area inside the margins, header, bars and frame, so a
// half-scrolled item does not paint over them. For a control 400 wide without a vertical bar and a
// frame inset of 1, the right limit is 400 - 2 - 1 = 397.
win::RECT ListView::item_clip(const ListViewHost& host, const ListItem& it) const {
  const ListGeometry& g = m_geometry;
  win::RECT clip = box_to_rect(it.bounds);
  if (clip.left <= g.margin_left) clip.left = g.margin_left;
  const std::int32_t right_limit = host.control.width() - (g.vscroll_shown ? BAR_ROOM : EDGE_ROOM) - g.frame_inset;
  if (clip.right - right_limit >= -TOLERANCE) clip.right = right_limit;
  if (g.header_visible) {
    // The clip starts one pixel below the header: a header height of 24 gives a top of 25.
    if (clip.top <= g.header_height) clip.top = g.header_height + 1;
  } else if (clip.top <= g.margin_top) {
    clip.top = g.margin_top - 1;
  }
  const std::int32_t bottom_limit = host.control.height() - (g.hscroll_shown ? BAR_ROOM : EDGE_ROOM) - g.frame_inset;
  if (clip.bottom - bottom_limit >= -TOLERANCE) clip.bottom = bottom_limit;
  return clip;
}

// The hot look is laid first and does not exclude the others, so an item both hot and pressed gets
// both. After it just one of pressed, selected or plain fill applies, in that order.
void ListView::paint_item_highlight(const ListViewHost& host, Canvas& canvas, const ListItem& it,
                                    const win::RECT& clip) const {
  const ListColours& c = host.colours;
  const win::RECT area = box_to_rect(it.bounds);
  const std::int32_t left0 = area.left;
  const std::int32_t top0 = area.top;
  const std::int32_t item_w = trunc_int(it.bounds.width);
  const std::int32_t item_h = trunc_int(it.bounds.height);
  const auto path = new_path();
  // One pixel less each way keeps the outline inside the item: a width of 100 at left 10 gives a
  // path from 10 to 109.
  add_rounded_rect_path(path.get(), static_cast<float>(left0), static_cast<float>(top0), static_cast<float>(item_w - 1),
                        static_cast<float>(item_h - 1), static_cast<float>(host.style.corner_radius));
  const Highlight h{canvas, path.get(), static_cast<float>(top0), static_cast<float>(top0 + item_h),
                    static_cast<float>(left0)};
  if (it.hot && !it.selected) {
    const gdip::ARGB hot = argb(c.hot_colour, c.hot_alpha);
    h.fill(hot);
    // A gradient between equal colours is a second flat layer, so a translucent colour ends up
    // denser than its alpha alone; dropping it would lighten the look.
    h.gradient(hot, hot);
    h.outline(hot);
  }
  // With list_option 0 the pressed look is left out and the item is drawn as selected or plain.
  if (it.pressed && host.style.list_option != 0) {
    h.fill(argb(c.selected_colour, c.hot_alpha));
    h.fill(argb(c.selected_colour, c.hot_alpha));
    h.gradient(argb(BLACK, 50), argb(WHITE, 100));
    h.outline(argb(BLACK, 150));
    h.outline(argb(c.selected_colour, c.selected_alpha));
  } else if (it.selected) {
    const gdip::ARGB selected = argb(c.selected_colour, c.selected_alpha);
    h.fill(selected);
    h.gradient(selected, selected);
    h.outline(argb(c.selected_frame_colour, c.selected_frame_alpha));
    h.outline(selected);
  } else if (c.item_fill_alpha != 0) {
    const float w = static_cast<float>(clip.right - clip.left);
    const float hh = static_cast<float>(clip.bottom - clip.top);
    list_table_detail::fill(canvas, argb(c.item_fill_colour, c.item_fill_alpha), static_cast<float>(clip.left),
                            static_cast<float>(clip.top), w, hh);
    const auto pen = new_pen(argb(c.unselected_frame_colour, c.unselected_frame_alpha), 1.0F);
    canvas.draw_rectangle(pen.get(), static_cast<float>(clip.left), static_cast<float>(clip.top), w - 1, hh - 1);
  }
}

ListView::ItemImagePlace ListView::paint_item_image(const ListCellPainter& painter, const ListItem& it) const {
  // The image, each side capped on its own, centred in the item above the caption.
  if (it.image.empty()) return {};
  const ListGeometry& g = m_geometry;
  const RectF& io = g.image_offsets;
  const Bytes* source = &it.image;
  // The pressed image goes before the hot one, and a state without its own image falls back to the
  // normal one. A selected item does not switch to its hot image.
  if (it.pressed && !it.pressed_image.empty()) {
    source = &it.pressed_image;
  } else if (it.hot && !it.selected && !it.hot_image.empty()) {
    source = &it.hot_image;
  }
  const DecodedImage image(*source);
  const float h = static_cast<float>(std::min(image.height, g.image_height));
  const float w = static_cast<float>(std::min(image.width, g.image_width));
  // Half of the height left over goes above the image: an item height of 100, an image of 48 and a
  // caption give (100 - 48 - 28) / 2 = 12.
  const float dy = (static_cast<float>(g.item_height) - h - (it.text.empty() ? 0 : CAPTION_ROOM)) / 2;
  const float dx = (static_cast<float>(g.item_width) - w) / 2;
  if (image.handle() != nullptr) {
    // An icon stays centred and the offsets move it; any other image is placed at the offsets
    // set instead of being centred. A width or height set replaces the image's.
    const bool icon = is_icon(image.handle());
    // With a centring of 16 and an offset of 5, an icon lands at 21 and any other image at 5; an
    // offset of zero leaves both at 16.
    const auto place = [icon](float offset, float centring) {
      if (icon) return centring + offset;
      return is_set(offset) ? offset : centring;
    };
    const win::RECT area = box_to_rect(it.bounds);
    gdip::GdipSetSmoothingMode(painter.canvas().graphics(), gdip::SmoothingModeAntiAlias);
    painter.draw_image(image, {static_cast<float>(trunc_int(area.left + place(io.x, dx))),
                               static_cast<float>(trunc_int(area.top + place(io.y, dy))),
                               static_cast<float>(trunc_int(is_set(io.width) ? io.width : w)),
                               static_cast<float>(trunc_int(is_set(io.height) ? io.height : h))});
  }
  // These are the capped height and the centred gap, not the offsets set for the image, so moving
  // or resizing the image by offsets does not move the caption.
  return {.drawn_height = h, .top_gap = dy};
}

void ListView::paint_item_caption(const ListViewHost& host, const ListCellPainter& painter, std::int32_t index,
                                  const ItemImagePlace& image) const {
  const ListGeometry& g = m_geometry;
  const ListColours& c = host.colours;
  const ListItem& it = host.model.item_at(index);
  const win::RECT area = box_to_rect(it.bounds);
  const RectF& to = g.text_offsets;
  RectF r;
  r.x = static_cast<float>(area.left) + (is_set(to.x) ? to.x : 3);
  // A width set is added to the item's width, so a negative value narrows the caption: for an item
  // 80 wide, -10 gives 70, and without one it is 74.
  r.width = is_set(to.width) ? static_cast<float>(g.item_width) + to.width : static_cast<float>(g.item_width - 6);
  // The drawn height is checked too, so an image that yields no height leaves the whole item to
  // the caption.
  if (!it.image.empty() && image.drawn_height >= 1) {
    // A gap of 12 and a height of 48 put the caption at 61, one pixel under the image.
    r.y = static_cast<float>(area.top) + (is_set(to.y) ? to.y : image.top_gap + image.drawn_height + 1);
    r.height = is_set(to.height) ? to.height + CAPTION_HEIGHT : CAPTION_HEIGHT;
  } else {
    r.y = static_cast<float>(area.top) + (is_set(to.y) ? to.y : 1);
    r.height = is_set(to.height) ? static_cast<float>(g.item_height) + to.height : static_cast<float>(g.item_height - 2);
  }
  if (it.button_layer == 1 || host.style.always_show_buttons) draw_item_buttons(host, painter.canvas(), index, false);
  std::int32_t colour = BLACK;
  if (it.selected) {
    // The item's own colour wins over the selection's. A value of 0 counts as not set, here and in
    // the next branch.
    colour = it.text_colour > 0 ? it.text_colour : c.selected_text_colour;
  } else if (it.text_colour > 0) {
    colour = it.text_colour;
  } else if (c.item_text_colour != LIST_NO_COLOUR) {
    colour = c.item_text_colour;
  }
  const auto format = new_format(0, 1, 1);
  painter.draw_text(it.text, it.font, r, {.plain = colour, .glowing = it.text_colour},
                    {.align = 1, .line_align = 1, .format = format.get()});
}

// Draws the buttons marked as shown, or the whole set when every is true, each at its own size and
// offset from the item's top left corner.
void ListView::draw_item_buttons(const ListViewHost& host, Canvas& canvas, std::int32_t index, bool every) const {
  const ListItem& it = host.model.item_at(index);
  const win::RECT area = box_to_rect(it.bounds);
  for (std::size_t o = 0; o < it.buttons.size(); ++o) {
    const ListItemButton& b = it.buttons[o];
    if (!every && !b.shown) continue;
    const Bytes* bytes = &b.image;
    // hot_button counts from 1 while the loop counts from 0, hence the added 1. Just this one
    // button changes its image with button_state.
    if (index == host.selection.hot_item && static_cast<std::int32_t>(o) + 1 == host.selection.hot_button) {
      switch (it.button_state) {
        case 1:
        case 4: bytes = &b.hot_image; break;
        case 2: bytes = &b.pressed_image; break;
        default: bytes = nullptr; break;
      }
    }
    // A hot or pressed button without an image for that state is left out; the normal image does
    // not stand in for it.
    if (bytes == nullptr || bytes->empty()) continue;
    const DecodedImage image(*bytes);
    if (image.handle() != nullptr) {
      canvas.draw_image_at(image.handle(), static_cast<float>(area.left + b.offset.a),
                           static_cast<float>(area.top + b.offset.b));
    }
  }
}

}  // namespace toolkit
