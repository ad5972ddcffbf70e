/*
 * Measures, places and draws a window's caption text and icon with GDI+, and copies a finished
 * layer into the window's composition surface. layout_title_rect turns the measured text into
 * title_rect, which draw_window_title uses both as the text's origin and as the area to wipe and
 * restore when only the title is refreshed. The icon should be drawn before the title, because
 * that step fills in icon_rect and sets icon_drawn, from which the title takes its left edge. A
 * glowing title is handed to draw_glow_text, which stacks a blurred halo, an outline of four
 * shifted copies and the text itself.
 */
#include "toolkit/render/caption_title.h"

#include <cmath>

#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "toolkit/base/color.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_seams.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/gdip_image.h"
#include "toolkit/render/compositor.h"
#include "toolkit/render/window_extras.h"

namespace toolkit {

namespace {

// Tolerance for comparing floating-point sizes, so that a rounding remainder does not count as a
// difference.
constexpr double EPSILON = 1e-7;

// GDI+ shares the generic format across the process, so flags and alignment are set on a clone and
// the generic one is not deleted. The caller owns the clone and must delete it.
gdip::GpStringFormat* typographic_copy() {
  gdip::GpStringFormat* generic = nullptr;
  gdip::GpStringFormat* copy = nullptr;
  gdip::GdipStringFormatGetGenericTypographic(&generic);
  gdip::GdipCloneStringFormat(generic, &copy);
  return copy;
}

// The rectangle starts zeroed, so a failed query gives width 0, and layout_title_rect then leaves
// the title uncapped.
std::int32_t window_width_of(win::HWND window) {
  win::RECT r{};
  win::GetWindowRect(window, &r);
  return r.right - r.left;
}

// A new 32-bit ARGB bitmap.
gdip::GpBitmap* new_bitmap(std::int32_t width, std::int32_t height) {
  // Stays null for a width or height below 1, so callers test the result before drawing on it. A
  // bitmap that is returned belongs to the caller.
  gdip::GpBitmap* bitmap = nullptr;
  if (width > 0 && height > 0) gdip::GdipCreateBitmapFromScan0(width, height, 0, gdip::PixelFormat32bppARGB, nullptr, &bitmap);
  return bitmap;
}

}  // namespace

std::int32_t measure_text_width(const std::string& text, const std::string& face, std::int32_t size,
                                std::int32_t style, gdip::GpStringFormat* format, std::int32_t* height,
                                RectF* bounds) {
  // A one-pixel layer: measuring needs a surface, not its size.
  const win::HDC dc = create_memory_dc(make_rect(0, 0, 1, 1));
  Canvas canvas;
  canvas.create_from_hdc(dc);
  // The hint changes the width of the glyphs, so it is the same one that the title refresh and the
  // default glow text draw with.
  gdip::GdipSetTextRenderingHint(canvas.graphics(), gdip::TextRenderingHintAntiAliasGridFit);
  gdip::GpFont* font = create_font(face, static_cast<float>(size), style, 0);
  // A layout of zero size sets no bounds, so the text is measured at its full length instead of
  // being wrapped or cut.
  const RectF layout{0, 0, 0, 0};
  RectF box;
  canvas.measure_string(text, font, &layout, format, &box);
  if (font != nullptr) gdip::GdipDeleteFont(font);
  // The canvas draws on dc, so it lets go before the device context is deleted.
  canvas.release();
  delete_dc(dc);
  // Rounded down plus one, which leaves room even for a whole number: 14.2 gives 15 and 14.0 gives
  // 15 too. The returned width follows the same rule, while bounds receives the unrounded box.
  if (height != nullptr) *height = static_cast<std::int32_t>(std::floor(box.height)) + 1;
  if (bounds != nullptr) *bounds = box;
  return static_cast<std::int32_t>(std::floor(box.width)) + 1;
}

void layout_title_rect(SkinWindow& window) {
  SkinWindowFields& f = window.fields();
  WindowExtras& x = WindowExtras::of(window);
  // Borders thinner than 3 count as 3. With a border of 1 the text starts at 6, or at 26 beside an
  // icon, and its top is 6; with a border of 5 these are 8, 28 and 8.
  const double m = f.border_width >= 3 ? f.border_width : 3;
  const double left = f.icon_image.empty() ? m + 3 : m + 23;
  const double top = m + 3;
  double right =
      left + measure_text_width(get_window_text(f.hwnd), x.title_font_face, x.title_size, x.title_style);
  const std::int32_t width = window_width_of(f.hwnd);
  // In a window 400 wide, a caption measuring more than 300 gets its right edge at 300. Windows of
  // 100 or less skip this, as the limit would be zero or negative.
  if ((right - left) - (width - 100) > EPSILON && width > 100) right = width - 100;
  const double bottom = top + x.title_size + 3;
  f.title_rect = win::RECT{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                           static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
}

// In a full paint the canvas arrives ready and is left open for the caller. Otherwise it is
// attached here to the background layer, and released and presented at the end.
void draw_window_title(SkinWindow& window, Canvas& canvas, bool full_paint) {
  SkinWindowFields& f = window.fields();
  if (!f.show_title) return;
  WindowExtras& x = WindowExtras::of(window);
  const std::string caption = window.get_caption_text();
  win::RECT client{};
  win::GetClientRect(f.hwnd, &client);
  gdip::GpStringFormat* format = typographic_copy();
  gdip::GdipSetStringFormatFlags(format, gdip::StringFormatFlagsNoWrap);
  // Together with the no-wrap flag this makes a caption wider than the layout end in an ellipsis
  // on its single line.
  gdip::GdipSetStringFormatTrimming(format, gdip::StringTrimmingEllipsisCharacter);
  gdip::GdipSetStringFormatLineAlign(format, gdip::StringAlignmentNear);
  gdip::GdipSetStringFormatAlign(format, gdip::StringAlignmentNear);

  RectF layout;
  layout.x = static_cast<float>(f.title_rect.left);
  layout.y = static_cast<float>(f.title_rect.top);
  layout.width = static_cast<float>(measure_text_width(caption, x.title_font_face, x.title_size, x.title_style));
  // Keeps 100 pixels of the client width free: a client 400 wide limits the text to 300. A client
  // of 100 or less is left alone, since the limit would not be positive.
  if (layout.width - static_cast<float>(client.right - 100) > EPSILON && client.right > 100) {
    layout.width = static_cast<float>(client.right - 100);
  }
  layout.height = static_cast<float>(x.title_size + 6);
  if (x.title_font_face == default_face()) layout.y -= 1;

  const std::int32_t tw = f.title_rect.right - f.title_rect.left;
  const std::int32_t th = f.title_rect.bottom - f.title_rect.top;
  if (!full_paint) {
    canvas.create_from_hdc(x.background_layer(), std::nullopt, 0, f.hwnd);
    gdip::GpGraphics* g = canvas.graphics();
    // Clearing fills the current clip, so without this line the whole layer would be wiped and not
    // just the title.
    gdip::GdipSetClipRectI(g, f.title_rect.left, f.title_rect.top, tw, th, gdip::CombineModeReplace);
    gdip::GdipGraphicsClear(g, 0x00000000);
    // The text's layout is taller than title_rect, so the clip is lifted before drawing to keep
    // the glyphs from being cut.
    gdip::GdipResetClip(g);
    // Puts the saved backdrop onto the cleared pixels. Without it the new caption would stand on a
    // transparent hole; without the clear, on top of the old caption.
    alpha_blend(x.background_layer(), f.title_rect.left, f.title_rect.top, tw, th, x.title_backdrop.get(), 0, 0, tw,
                th);
    gdip::GdipSetTextRenderingHint(g, gdip::TextRenderingHintAntiAliasGridFit);
  }
  // Takes the place of the left edge from title_rect. With a border of 3 the default icon is at 6
  // and 17 wide, so the text starts at 26, the same value that layout_title_rect gives.
  if (x.icon_drawn) layout.x = x.icon_rect.x + x.icon_rect.width + 3;
  if (x.title_glow) {
    GlowTextOptions o;
    o.glow_radius = x.title_glow_radius;
    o.face = x.title_font_face;
    o.style = x.title_style;
    o.size = static_cast<float>(x.title_size);
    o.align = 0;
    o.line_align = 0;
    o.trimming = 0;
    // Lent, not given: draw_glow_text draws the outline and the body with this format and leaves
    // its deletion to this function. The zero trimming above affects only the formats built inside
    // that call.
    o.format = format;
    o.clear_type = 0;
    draw_glow_text(canvas, caption, layout, x.title_colour, x.title_glow_colour, o);
  } else {
    gdip::GpFont* font = create_font(x.title_font_face, static_cast<float>(x.title_size), x.title_style, 0);
    gdip::GpSolidFill* brush = nullptr;
    gdip::GdipCreateSolidFill(color_to_argb(static_cast<std::uint32_t>(x.title_colour), 254), &brush);
    canvas.draw_string(caption, font, brush, &layout, format);
    gdip::GdipDeleteBrush(brush);
    if (font != nullptr) gdip::GdipDeleteFont(font);
  }
  gdip::GdipDeleteStringFormat(format);
  if (!full_paint) {
    // The canvas is detached from the layer before the layer is shown.
    canvas.release();
    window_rendering().present(window, f.hwnd);
  }
}

void draw_window_icon(SkinWindow& window, Canvas& canvas) {
  SkinWindowFields& f = window.fields();
  if (f.icon_image.empty()) return;
  WindowExtras& x = WindowExtras::of(window);
  // A zero field in icon_rect means not yet set and gets a default, while other values are kept.
  // The defaults are stored, so a later change of border_width does not move an icon already
  // placed. With a border of 3, both x and y become 6.
  auto is_zero = [](float v) { return std::fabs(v) <= EPSILON; };
  if (is_zero(x.icon_rect.x)) x.icon_rect.x = static_cast<float>(f.border_width + 3);
  if (is_zero(x.icon_rect.y)) x.icon_rect.y = static_cast<float>(f.border_width + 3);
  if (is_zero(x.icon_rect.width)) x.icon_rect.width = 17;
  if (is_zero(x.icon_rect.height)) x.icon_rect.height = 17;
  GdipImage image;
  image.load_from_stream(f.icon_image);
  if (image.handle() != nullptr) {
    canvas.draw_image_scaled(image.handle(), x.icon_rect.x, x.icon_rect.y, x.icon_rect.width, x.icon_rect.height);
  }
  // Set even when the image could not be loaded: the title keeps the icon's room, just as
  // layout_title_rect reserves it for any non-empty icon data.
  x.icon_drawn = true;
  image.dispose();
}

void blit_shape_layer(SkinWindow& window, win::HDC source) {
  SkinWindowFields& f = window.fields();
  win::RECT client{};
  win::GetClientRect(f.hwnd, &client);
  // A stored window size replaces the client size, but only when both of its dimensions are set.
  if (f.window_width != 0 && f.window_height != 0) {
    client.right = f.window_width;
    client.bottom = f.window_height;
  }
  const win::HDC composed = static_cast<win::HDC>(get_prop(f.hwnd, PROP_COMPOSITION_DC));
  // A plain copy that replaces what the surface held, with no blending. The device context is kept
  // in a window property and stays there, so it is neither created nor released here.
  win::BitBlt(composed, 0, 0, client.right, client.bottom, source, 0, 0, win::SRCCOPY);
}

void draw_glow_text(Canvas& canvas, const std::string& text, const RectF& layout, std::int32_t colour,
                    std::int32_t glow_colour, const GlowTextOptions& options) {
  const std::int32_t radius = options.glow_radius.value_or(4);
  const std::string face = options.face.value_or(default_face());
  const std::int32_t style = options.style.value_or(0);
  const float size = options.size.value_or(12.0F);
  const std::int32_t wrap = options.wrap.value_or(1);
  const auto hint = options.clear_type.value_or(0) != 0 ? gdip::TextRenderingHintClearTypeGridFit
                                                          : gdip::TextRenderingHintAntiAliasGridFit;
  // Fractions are dropped, and the later rectangles use these whole sizes: a layout 120.7 wide is
  // drawn as 120.
  const std::int32_t w = static_cast<std::int32_t>(layout.width);
  const std::int32_t h = static_cast<std::int32_t>(layout.height);

  // Each call builds a new format that the caller must delete. Alignment is settled in order of
  // strength: an explicit option, then the alignment of the format passed in, then near. Nothing
  // else is taken from that format.
  auto make_format = [&]() {
    gdip::GpStringFormat* f = typographic_copy();
    if (options.trimming.value_or(0) != 0) gdip::GdipSetStringFormatTrimming(f, gdip::StringTrimmingEllipsisCharacter);
    if (wrap == 0) gdip::GdipSetStringFormatFlags(f, gdip::StringFormatFlagsNoWrap);
    gdip::StringAlignment align = gdip::StringAlignmentNear;
    gdip::StringAlignment line = gdip::StringAlignmentNear;
    if (options.format != nullptr) {
      gdip::GdipGetStringFormatAlign(options.format, &align);
      gdip::GdipGetStringFormatLineAlign(options.format, &line);
    }
    if (options.align) align = static_cast<gdip::StringAlignment>(*options.align);
    if (options.line_align) line = static_cast<gdip::StringAlignment>(*options.line_align);
    gdip::GdipSetStringFormatAlign(f, align);
    gdip::GdipSetStringFormatLineAlign(f, line);
    return f;
  };

  // The halo: the text in the glow colour, reduced by the radius and enlarged again.
  gdip::GpBitmap* halo = nullptr;
  // A radius of 0 or less, or an empty layout, skips the halo only; the outline and the body are
  // still drawn.
  if (radius > 0 && w > 0 && h > 0) {
    const float sw = static_cast<float>(w) / static_cast<float>(radius);
    const float sh = static_cast<float>(h) / static_cast<float>(radius);
    gdip::GpBitmap* source = new_bitmap(w, h);
    if (source != nullptr) {
      Canvas src;
      src.create_from_image(source);
      gdip::GdipSetTextRenderingHint(src.graphics(), hint);
      gdip::GpStringFormat* f = make_format();
      gdip::GpFont* font = create_font(face, size, style, 2);
      gdip::GpSolidFill* brush = nullptr;
      gdip::GdipCreateSolidFill(color_to_argb(static_cast<std::uint32_t>(glow_colour), 254), &brush);
      const RectF box{0, 0, static_cast<float>(w), static_cast<float>(h)};
      src.draw_string(text, font, brush, &box, options.format != nullptr ? f : nullptr);
      gdip::GdipDeleteBrush(brush);
      if (font != nullptr) gdip::GdipDeleteFont(font);
      gdip::GdipDeleteStringFormat(f);
      src.release();
      // The bitmap's size is cut to whole pixels while the drawing keeps the fraction: 120 by 18
      // with radius 4 gives a 30 by 4 bitmap drawn at 30 by 4.5. A radius larger than the height
      // makes it 0 high, new_bitmap returns null and there is no halo.
      gdip::GpBitmap* reduced = new_bitmap(static_cast<std::int32_t>(sw), static_cast<std::int32_t>(sh));
      if (reduced != nullptr) {
        Canvas small;
        small.create_from_image(reduced);
        gdip::GpGraphics* g = small.graphics();
        gdip::GdipSetSmoothingMode(g, gdip::SmoothingModeAntiAlias);
        gdip::GdipSetInterpolationMode(g, gdip::InterpolationModeHighQualityBicubic);
        gdip::GdipSetCompositingQuality(g, gdip::CompositingQualityHighSpeed);
        gdip::GdipSetPixelOffsetMode(g, gdip::PixelOffsetModeNone);
        gdip::GdipDrawImageRect(g, source, 0, 0, sw, sh);
        small.release();
        // Outlives this block: it is drawn under the text further down and disposed of there.
        halo = new_bitmap(w, h);
        if (halo != nullptr) {
          Canvas big;
          big.create_from_image(halo);
          gdip::GdipSetInterpolationMode(big.graphics(), gdip::InterpolationModeHighQualityBicubic);
          gdip::GdipSetPixelOffsetMode(big.graphics(), gdip::PixelOffsetModeNone);
          // The shift of one pixel matches the body text, which is also drawn one pixel right of
          // and below the layout's origin, so the halo stays centred behind it.
          gdip::GdipDrawImageRect(big.graphics(), reduced, 1, 1, static_cast<float>(w), static_cast<float>(h));
          big.release();
        }
        gdip::GdipDisposeImage(reduced);
      }
      gdip::GdipDisposeImage(source);
    }
  }

  gdip::GdipSetTextRenderingHint(canvas.graphics(), hint);
  gdip::GpFont* font = create_font(face, size, style, 2);
  gdip::GpStringFormat* working = make_format();
  // The caller's format wins for the outline and the body. The working one is built in either case
  // and is the only one deleted at the end, because the other belongs to the caller.
  gdip::GpStringFormat* used = options.format != nullptr ? options.format : working;
  // The halo goes first because each later layer is painted over it.
  if (halo != nullptr) {
    canvas.draw_image_at(halo, layout.x, layout.y);
    gdip::GdipDisposeImage(halo);
  }
  gdip::GpSolidFill* outline = nullptr;
  gdip::GdipCreateSolidFill(color_to_argb(static_cast<std::uint32_t>(glow_colour), 100), &outline);
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  // One copy to the left, right, top and bottom of the body. For a layout at 10, 5 the body is at
  // 11, 6 and the copies are at 10, 6, then 12, 6, then 11, 5 and 11, 7.
  const RectF shifts[4] = {{layout.x, layout.y + 1, fw, fh},
                           {layout.x + 2, layout.y + 1, fw, fh},
                           {layout.x + 1, layout.y, fw, fh},
                           {layout.x + 1, layout.y + 2, fw, fh}};
  for (const RectF& r : shifts) canvas.draw_string(text, font, outline, &r, used);
  gdip::GpSolidFill* fill = nullptr;
  gdip::GdipCreateSolidFill(color_to_argb(static_cast<std::uint32_t>(colour), 254), &fill);
  const RectF body{layout.x + 1, layout.y + 1, fw, fh};
  // Drawn last, so that the text's own colour covers the middle, where the four copies overlap.
  canvas.draw_string(text, font, fill, &body, used);
  gdip::GdipDeleteBrush(outline);
  gdip::GdipDeleteBrush(fill);
  if (font != nullptr) gdip::GdipDeleteFont(font);
  gdip::GdipDeleteStringFormat(working);
}

}  // namespace toolkit
