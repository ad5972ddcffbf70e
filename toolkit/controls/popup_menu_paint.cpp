// PopupMenu: painting. The menu keeps its whole image in its layer DC, made anew each time the
// window is shown; a change of the hot item repaints the two items concerned over it. Every image
// is pushed to the layered window at once; nothing is drawn on WM_PAINT.
#include <algorithm>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/user.h"
#include "toolkit/base/color.h"
#include "toolkit/controls/decoded_image.h"
#include "toolkit/controls/popup_menu.h"
#include "toolkit/controls/popup_menu_state.h"
#include "toolkit/core/builtin_images.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/rounded_rect_path.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/render/caption_title.h"
#include "toolkit/render/paint_cycle.h"

namespace toolkit {
namespace {

// The dark underlays of a menu that is not flat, and the separator's first stroke.
constexpr std::int32_t UNDERLAY_ICON_ALPHA = 30;
constexpr std::int32_t UNDERLAY_HOT_ALPHA = 100;
constexpr std::int32_t SEPARATOR_SHADE_ALPHA = 150;
// Disabled text: grey whatever the item's colour.
constexpr std::int32_t DISABLED_TEXT_COLOUR = 0x606060;
constexpr std::int32_t DISABLED_TEXT_ALPHA = 240;
constexpr std::int32_t TEXT_ALPHA = 254;
// The size an icon is drawn at when none was set, and the glow factor of glowing texts.
constexpr std::int32_t DEFAULT_ICON_SIZE = 17;
constexpr std::int32_t GLOW_FACTOR = 4;
// From this corner radius on, hot and restored areas keep clear of the rounded corners.
constexpr std::int32_t ROUND_CORNER_INSET_FROM = 6;
// Taken off at both the top and the bottom of an item's row, so an inset area is 8 pixels shorter
// and starts 4 lower.
constexpr std::int32_t ROUND_CORNER_INSET = 4;
// Room beside the sub-menu arrow.
constexpr std::int32_t ARROW_MARGIN = 5;

// Each call makes its own brush. The smart pointer takes it over straight after creation, so it is
// freed on return.
void fill(Canvas& canvas, std::int32_t colour, std::int32_t alpha, float x, float y, float w, float h) {
  gdip::GpSolidFill* raw = nullptr;
  gdip::GdipCreateSolidFill(color_to_argb(static_cast<std::uint32_t>(colour), alpha), &raw);
  const gdip::GdipPtr<gdip::GpBrush> brush(raw);
  canvas.fill_rectangle(brush.get(), x, y, w, h);
}

void line(Canvas& canvas, std::int32_t colour, std::int32_t alpha, float x1, float y1, float x2, float y2) {
  gdip::GpPen* raw = nullptr;
  gdip::GdipCreatePen1(color_to_argb(static_cast<std::uint32_t>(colour), alpha), 1, gdip::UnitWorld, &raw);
  const gdip::GdipPtr<gdip::GpPen> pen(raw);
  canvas.draw_line(pen.get(), x1, y1, x2, y2);
}

// Passing false puts both modes back to the GDI+ defaults, not to whatever was set before the
// call.
void set_quality(gdip::GpGraphics* g, bool high) {
  gdip::GdipSetInterpolationMode(g, high ? gdip::InterpolationModeHighQuality : gdip::InterpolationModeDefault);
  gdip::GdipSetSmoothingMode(g, high ? gdip::SmoothingModeAntiAlias : gdip::SmoothingModeDefault);
}

// The item text's format: one line, vertically centred, "&" shown as an underline, ellipsis.
gdip::GdipPtr<gdip::GpStringFormat> item_text_format() {
  gdip::GpStringFormat* generic = nullptr;
  gdip::GpStringFormat* raw = nullptr;
  gdip::GdipStringFormatGetGenericDefault(&generic);
  // The generic default format is one shared GDI+ object. The settings below go to a clone, which
  // the caller then owns, so other users of the shared one are unaffected.
  gdip::GdipCloneStringFormat(generic, &raw);
  gdip::GdipPtr<gdip::GpStringFormat> format(raw);
  gdip::GdipSetStringFormatHotkeyPrefix(raw, gdip::HotkeyPrefixShow);
  gdip::GdipSetStringFormatFlags(raw, gdip::StringFormatFlagsNoWrap);
  gdip::GdipSetStringFormatLineAlign(raw, gdip::StringAlignmentCenter);
  gdip::GdipSetStringFormatTrimming(raw, gdip::StringTrimmingEllipsisCharacter);
  return format;
}

}  // namespace

namespace {

// A canvas on the menu's layer, offering its drawing to the menu's custom-draw routine.
bool open_canvas(Canvas& canvas, const PopupMenu::State& s) {
  // With a custom-draw routine set, the canvas also gets the routine's id and the menu window. The
  // layer DC must already exist, and both painters give up without pushing an image when this
  // returns false.
  if (s.m.custom_draw_routine) {
    return canvas.create_from_hdc(s.layer_dc.get(), std::nullopt, s.m.custom_draw_routine.id(), s.window,
                                  HOOK_MODE_ROUTINE_NUMBER);
  }
  return canvas.create_from_hdc(s.layer_dc.get());
}

// The menu's background shape: the window less the border, rounded by the corner radius.
gdip::GdipPtr<gdip::GpPath> background_shape(const PopupMenuModel& m, std::int32_t w, std::int32_t h) {
  gdip::GpPath* raw = nullptr;
  gdip::GdipCreatePath(gdip::FillModeAlternate, &raw);
  gdip::GdipPtr<gdip::GpPath> path(raw);
  const std::int32_t b = m.border_width;
  // The extra 1 keeps a one-pixel outline inside the window: with w = 200 and a border of 1 the
  // shape runs from x = 1 to 198, while the last pixel column is 199. A negative radius counts as
  // square corners.
  add_rounded_rect_path(raw, static_cast<float>(b), static_cast<float>(b), static_cast<float>(w - 2 * b - 1),
                        static_cast<float>(h - 2 * b - 1), static_cast<float>(std::max(0, m.corner_radius)));
  return path;
}

void paint_icon_column(Canvas& canvas, const PopupMenuModel& m, float x, float y, float w, float h) {
  // The dark underlay has to go down first, because the column colour is blended over it.
  if (!m.flat) fill(canvas, 0, UNDERLAY_ICON_ALPHA, x, y, w, h);
  fill(canvas, m.icon_column_colour, m.icon_column_alpha, x, y, w, h);
}

void paint_skin(PopupMenuModel& m, Canvas& canvas, std::int32_t w, std::int32_t h) {
  // The bounds are the whole window even when one item is repainted. The caller's clip limits what
  // changes, and the piece drawn lines up with the skin already around it.
  m.back_skin.set_bounds(0, 0, w, h);
  m.back_skin.paint_normal(canvas);
}

// Item i on the canvas: separator, hot background, mark or icon, sub-menu arrow and text.
void paint_item_on(PopupMenu::State& s, std::int32_t index, Canvas& canvas) {
  PopupMenuModel& m = s.m;
  const PopupMenuItem& item = s.item(index);
  const win::RECT& r = item.rect;
  const std::int32_t w = r.right - r.left;
  const std::int32_t h = r.bottom - r.top;
  const std::int32_t c = m.icon_column_width;
  if (item.separator) {
    // The middle of the row, one pixel up: a row from 40 to 46 gives y = 42. Both strokes share
    // this y, the shade first and the separator's colour blended over it, and they start to the
    // right of the icon column.
    const float y = static_cast<float>(r.top + h / 2 - 1);
    line(canvas, 0, SEPARATOR_SHADE_ALPHA, static_cast<float>(r.left + c + 1), y, static_cast<float>(r.right - 2), y);
    line(canvas, m.separator_colour, m.separator_alpha, static_cast<float>(r.left + c + 1), y,
         static_cast<float>(r.right - 2), y);
    // A separator ends here, so it gets no hot background, mark, arrow or text even while the
    // mouse is on it.
    return;
  }
  // The hot state is read from the shared hot_item, not passed in. Whoever moves the hot item must
  // update hot_item before repainting, as the mouse-move handler does; the previous item then
  // comes out plain and the new one highlighted.
  const bool hot = index == s.hot_item;
  if (hot) {
    const bool inset = m.corner_radius >= ROUND_CORNER_INSET_FROM;
    const float y = static_cast<float>(r.top + (inset ? ROUND_CORNER_INSET : 0));
    // For a row 24 high this is 25 without the inset and 17 with it, starting 4 below the row's
    // top.
    const float hh = static_cast<float>(h + 1 - (inset ? 2 * ROUND_CORNER_INSET : 0));
    if (!m.flat) fill(canvas, 0, UNDERLAY_HOT_ALPHA, static_cast<float>(r.left), y, static_cast<float>(w + 1), hh);
    fill(canvas, m.hot_back_colour, m.hot_back_alpha, static_cast<float>(r.left), y, static_cast<float>(w + 1), hh);
  }
  // A check or radio mark takes the icon's place: a checked item never shows its icon.
  if (item.checked) {
    const BuiltinImages& images = builtin_images();
    const DecodedImage mark(item.radio ? images.menu_radio_image : images.menu_check_image);
    if (mark.handle() != nullptr) {
      canvas.draw_image_at_i(mark.handle(), r.left + (c - mark.width) / 2, r.top + (m.item_height - mark.height) / 2);
    }
  } else if (item.icon_index > 0) {
    const DecodedImage icon(m.image_list.frame(item.icon_index));
    // A size of 0 means none was set. The default is written back to the model, so it holds for
    // later items and paints too.
    if (m.icon_width == 0) m.icon_width = DEFAULT_ICON_SIZE;
    if (m.icon_height == 0) m.icon_height = DEFAULT_ICON_SIZE;
    if (icon.handle() != nullptr) {
      canvas.draw_image_scaled_i(icon.handle(), r.left + (c - DEFAULT_ICON_SIZE) / 2 + 5,
                                 r.top + (m.item_height - DEFAULT_ICON_SIZE) / 2, m.icon_width, m.icon_height);
    }
  }
  // Stays 0 when the arrow picture cannot be loaded; the text then gives up only the fixed 10
  // pixels.
  std::int32_t arrow_width = 0;
  if (item.submenu_window != 0) {
    GdipImage arrow;
    arrow.load_from_stream(builtin_images().arrow_image);
    if (arrow.handle() != nullptr) {
      gdip::GdipImageRotateFlip(arrow.handle(), gdip::Rotate270FlipNone);
      // A second, unturned decoding of the same picture, used just for its size. A picture 8 wide
      // and 5 high gives an arrow 5 wide and 8 high.
      const DecodedImage probe(builtin_images().arrow_image);
      // Turned a quarter: the picture's height is the arrow's width.
      arrow_width = probe.height;
      const std::int32_t arrow_height = probe.width;
      canvas.draw_image_at_i(arrow.handle(), r.right - arrow_width - ARROW_MARGIN,
                             r.top + (m.item_height - arrow_height) / 2);
    }
  }
  // The icon column is kept free for every item, with or without an icon. With w = 200, a column
  // of 25 and an arrow 5 wide, the text box is 160 wide, or 175 without a sub-menu.
  const RectF box{static_cast<float>(r.left + c + m.text_gap), static_cast<float>(r.top + 1),
                  static_cast<float>(w - c - (item.submenu_window != 0 ? arrow_width + 10 : 0)),
                  static_cast<float>(h)};
  const auto format = item_text_format();
  // Hot is tested before disabled, here and for the alpha, so a disabled item that is hot is drawn
  // in the hot text colour at the normal alpha.
  const std::int32_t colour = hot ? m.hot_text_colour : item.disabled ? DISABLED_TEXT_COLOUR : item.text_colour;
  const std::int32_t alpha = item.disabled && !hot ? DISABLED_TEXT_ALPHA : TEXT_ALPHA;
  if (item.glow) {
    GlowTextOptions options;
    options.glow_radius = GLOW_FACTOR;
    options.face = item.font_face;
    options.style = item.font_style;
    options.size = static_cast<float>(item.font_size);
    // The options only borrow the format; the local owner above keeps it alive through the call.
    options.format = format.get();
    draw_glow_text(canvas, item.text, box, colour, item.glow_colour, options);
    return;
  }
  const gdip::GdipPtr<gdip::GpFont> font(create_font(item.font_face, static_cast<float>(item.font_size), item.font_style));
  gdip::GpSolidFill* raw_ink = nullptr;
  gdip::GdipCreateSolidFill(color_to_argb(static_cast<std::uint32_t>(colour), alpha), &raw_ink);
  const gdip::GdipPtr<gdip::GpBrush> ink(raw_ink);
  canvas.draw_string(item.text, font.get(), ink.get(), &box, format.get());
}

}  // namespace

// Builds the whole image from nothing: back colour, skin or border, icon column, items, then the
// custom-draw routine. Later layers blend over earlier ones, so the order matters. It runs when
// the window is shown, and paint_item_alone afterwards works on the image it leaves in layer_dc.
void PopupMenu::State::paint_background() {
  if (window == 0) return;
  win::RECT client{};
  win::GetClientRect(window, &client);
  const std::int32_t w = client.right;
  const std::int32_t h = client.bottom;
  // A new DC of the current client size replaces the old one. This must come before the canvas is
  // opened, since the canvas draws into it.
  layer_dc.reset(create_memory_dc(client));
  Canvas canvas;
  if (!open_canvas(canvas, *this)) return;
  gdip::GpGraphics* g = canvas.graphics();
  gdip::GdipSetTextRenderingHint(g, gdip::TextRenderingHintAntiAliasGridFit);
  const auto shape = background_shape(m, w, h);
  // Clear obeys the clip, so the back colour fills the rounded shape and leaves the corners
  // outside it alone.
  gdip::GdipSetClipPath(g, shape.get(), gdip::CombineModeReplace);
  gdip::GdipGraphicsClear(g, color_to_argb(static_cast<std::uint32_t>(m.back_colour), m.back_alpha));
  // The outline is centred on the shape's edge, so a clip to that same shape would cut off its
  // outer half.
  gdip::GdipResetClip(g);
  // A ready skin takes the place of the outline, so the border colour is not used with it.
  if (m.back_skin.is_ready()) {
    paint_skin(m, canvas, w, h);
  } else {
    set_quality(g, true);
    gdip::GpPen* raw_pen = nullptr;
    gdip::GdipCreatePen1(color_to_argb(static_cast<std::uint32_t>(m.border_colour), m.border_alpha), 1, gdip::UnitWorld,
                         &raw_pen);
    const gdip::GdipPtr<gdip::GpPen> pen(raw_pen);
    canvas.draw_path(pen.get(), shape.get());
    set_quality(g, false);
  }
  // Clipped again so that neither the icon column nor the items spill over the rounded corners.
  gdip::GdipSetClipPath(g, shape.get(), gdip::CombineModeReplace);
  const std::int32_t b = m.border_width;
  if (m.icon_column_shown) {
    paint_icon_column(canvas, m, static_cast<float>(b + 2), static_cast<float>(b + 2),
                      static_cast<float>(m.icon_column_width), static_cast<float>(h - 2 * b - 4));
  }
  set_quality(g, true);
  // Items count from 1, and the first index that is not valid ends the loop.
  for (std::int32_t i = 1; valid(i); ++i) {
    if (!item(i).hidden) paint_item_on(*this, i, canvas);
  }
  // This comes after the items and before the push, so what the routine adds lies on top and is
  // part of the image shown.
  if (m.custom_draw_routine) {
    finish_control_paint(window, m.custom_draw_routine, m.custom_draw_flag, static_cast<support::Value>(window), g,
                         layer_dc.get());
  }
  canvas.release();
  update_layered_window(window, layer_dc.get(), 255);
}

// Repaints one row over the kept image. It needs the DC left by paint_background; hiding the
// window drops that DC, so calls on a hidden menu do nothing.
void PopupMenu::State::paint_item_alone(std::int32_t index) {
  if (window == 0 || !layer_dc || !valid(index) || item(index).hidden) return;
  Canvas canvas;
  if (!open_canvas(canvas, *this)) return;
  gdip::GpGraphics* g = canvas.graphics();
  gdip::GdipSetTextRenderingHint(g, gdip::TextRenderingHintAntiAliasGridFit);
  set_quality(g, true);
  win::RECT client{};
  win::GetClientRect(window, &client);
  const win::RECT& r = item(index).rect;
  const bool inset = m.corner_radius >= ROUND_CORNER_INSET_FROM;
  const float top = static_cast<float>(r.top + (inset ? ROUND_CORNER_INSET : 0));
  // One pixel taller than the hot background, and the clip is one pixel wider too, so an old
  // highlight is fully erased. A row 24 high gives 26, or 18 with the inset, against 25 and 17 for
  // the highlight.
  const float height = static_cast<float>(r.bottom - r.top + 2 - (inset ? 2 * ROUND_CORNER_INSET : 0));
  gdip::GdipSetClipRect(g, static_cast<float>(r.left), top, static_cast<float>(r.right - r.left + 2), height,
                        gdip::CombineModeReplace);
  // Clear overwrites the pixels instead of blending. Without it, translucent colours would grow
  // denser with each repaint, and a highlight would remain under the plain item.
  gdip::GdipGraphicsClear(g, color_to_argb(static_cast<std::uint32_t>(m.back_colour), m.back_alpha));
  if (m.back_skin.is_ready()) paint_skin(m, canvas, client.right, client.bottom);
  const std::int32_t b = m.border_width;
  if (m.icon_column_shown) {
    const std::int32_t inset_top = inset ? ROUND_CORNER_INSET : 0;
    // Drawn at nearly the full height of the menu, but the clip lets only this item's part
    // through.
    paint_icon_column(canvas, m, static_cast<float>(b + 2), static_cast<float>(b + 2 + inset_top),
                      static_cast<float>(m.icon_column_width + 1),
                      static_cast<float>(client.bottom - 2 * b - 3 - 2 * inset_top));
  }
  // The clip served to restore the background; the item itself is drawn without it.
  gdip::GdipResetClip(g);
  paint_item_on(*this, index, canvas);
  canvas.release();
  update_layered_window(window, layer_dc.get(), 255);
}

void PopupMenu::paint_background() { m_state->paint_background(); }
// The index counts from 1. An index that is not valid, or that of a hidden item, is ignored.
void PopupMenu::paint_item(std::int32_t index) { m_state->paint_item_alone(index); }

}  // namespace toolkit
