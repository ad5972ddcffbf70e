/*
 * Paints one button face in layers, back to front, from a plain record of values. draw_button_face
 * narrows the clip, sets the drawing modes and then either hands the face to the state-image
 * painter or lays down a normal layer, at most one pressed or hover layer, and last the icon with
 * its caption or the caption alone. Those layers share one FacePainter, which makes paths, brushes
 * and pens on demand and leaves their release to smart pointers. A skin replaces the painted
 * background and is given the face's bounds before it paints. measure_text works on a small
 * surface of its own, apart from the target canvas.
 */
#include "toolkit/controls/button_face.h"

#include <algorithm>

#include "platform/gdiplus/gdip_handles.h"
#include "toolkit/controls/decoded_image.h"
#include "toolkit/base/color.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/rounded_rect_path.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/skin_state.h"
#include "toolkit/render/caption_title.h"

namespace toolkit {
namespace {

// Captions are drawn just short of opaque.
constexpr std::int32_t CAPTION_ALPHA = 254;
// A press tint of this colour draws no extra lines.
constexpr std::int32_t NO_PRESS_TINT = 0xFFFFFF;
// Computed sizes compare with this margin: a > b means a - b > EPSILON.
constexpr double EPSILON = 0.0000001;

// Keeps rounding noise in the icon layout from counting as a difference: 20.00000001 against 20
// differs by less than the margin, so an icon that just fits is not resized.
bool greater(double a, double b) { return a - b > EPSILON; }

// Fills and strokes of the face's paths, each through the canvas.
class FacePainter {
 public:
  FacePainter(Canvas& canvas, float corner) : m_canvas(canvas), m_corner(corner) {}

  gdip::GdipPtr<gdip::GpPath> rounded(double x, double y, double w, double h) const {
    return path(x, y, w, h, m_corner);
  }
  static gdip::GdipPtr<gdip::GpPath> square(double x, double y, double w, double h) { return path(x, y, w, h, 0); }

  void fill(gdip::GpPath* p, std::int32_t colour, std::int32_t alpha) {
    gdip::GpSolidFill* brush = nullptr;
    gdip::GdipCreateSolidFill(argb(colour, alpha), &brush);
    // The smart pointer takes the brush before anything is painted, so it is released on every way
    // out of the method. The gradient and the pen below follow the same pattern.
    const gdip::GdipPtr<gdip::GpBrush> owned(brush);
    m_canvas.fill_path(brush, p);
  }
  // A vertical gradient between two points at x, from `top` to `bottom`, wrap mode tile.
  void fill_gradient(gdip::GpPath* p, double x, double from_y, double to_y, gdip::ARGB top, gdip::ARGB bottom) {
    // Both points share one x, which makes the gradient run straight down. With tile wrapping the
    // colours start over beyond the two points, so callers choose a span that encloses the shape.
    const gdip::GpPointF from{static_cast<float>(x), static_cast<float>(from_y)};
    const gdip::GpPointF to{static_cast<float>(x), static_cast<float>(to_y)};
    gdip::GpLineGradient* brush = nullptr;
    gdip::GdipCreateLineBrush(&from, &to, top, bottom, gdip::WrapModeTile, &brush);
    const gdip::GdipPtr<gdip::GpBrush> owned(brush);
    m_canvas.fill_path(brush, p);
  }
  void stroke(gdip::GpPath* p, std::int32_t colour, std::int32_t alpha, std::int32_t width) {
    gdip::GpPen* pen = nullptr;
    gdip::GdipCreatePen1(argb(colour, alpha), static_cast<float>(width), gdip::UnitWorld, &pen);
    const gdip::GdipPtr<gdip::GpPen> owned(pen);
    m_canvas.draw_path(pen, p);
  }
  // The body of a state of the Style look: its fill, its tint and its gradient from `from_y` to
  // `to_y`.
  void fill_body(gdip::GpPath* p, const ButtonStateStyle& n, double x, double from_y, double to_y) {
    // The order matters because the parts are blended by alpha: the fill lies at the bottom, the
    // tint colours it and the gradient shades both.
    fill(p, n.fill_colour, n.fill_alpha);
    fill(p, n.tint_colour, n.tint_alpha);
    fill_gradient(p, x, from_y, to_y, argb(n.gradient_top_colour, n.gradient_top_alpha),
                  argb(n.gradient_bottom_colour, n.gradient_bottom_alpha));
  }
  void stroke_border(gdip::GpPath* p, const ButtonStateStyle& n) {
    stroke(p, n.border_colour, n.border_alpha, n.border_width);
  }
  void stroke_inner(gdip::GpPath* p, const ButtonStateStyle& n) {
    stroke(p, n.inner_colour, n.inner_alpha, n.inner_width);
  }

 private:
  static gdip::GdipPtr<gdip::GpPath> path(double x, double y, double w, double h, float corner) {
    gdip::GpPath* p = nullptr;
    gdip::GdipCreatePath(gdip::FillModeAlternate, &p);
    // A corner of 0 gives the plain rectangle that square() asks for, so both kinds of path come
    // from this one place.
    add_rounded_rect_path(p, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                          static_cast<float>(h), corner);
    return gdip::GdipPtr<gdip::GpPath>(p);
  }

  // Held by reference: the painter must not outlive the canvas it was made for.
  Canvas& m_canvas;
  // One radius serves all rounded paths of a face; nested outlines differ only in their
  // rectangles.
  float m_corner;
};

// A string format with the flags, alignments, ellipsis trimming when asked and hot-key prefixes
// shown.
gdip::GdipPtr<gdip::GpStringFormat> caption_format(std::int32_t flags, gdip::StringAlignment align,
                                                   gdip::StringAlignment line_align, bool trim) {
  gdip::GpStringFormat* format = nullptr;
  gdip::GdipCreateStringFormat(flags, 0, &format);
  gdip::GdipSetStringFormatAlign(format, align);
  gdip::GdipSetStringFormatLineAlign(format, line_align);
  if (trim) gdip::GdipSetStringFormatTrimming(format, gdip::StringTrimmingEllipsisCharacter);
  gdip::GdipSetStringFormatHotkeyPrefix(format, gdip::HotkeyPrefixShow);
  return gdip::GdipPtr<gdip::GpStringFormat>(format);
}

// 1 centre, 2 far, anything else near.
gdip::StringAlignment alignment_of(std::int32_t align) {
  if (align == 1) return gdip::StringAlignmentCenter;
  if (align == 2) return gdip::StringAlignmentFar;
  return gdip::StringAlignmentNear;
}

// Draws the caption plainly or with its glow.
void draw_caption(Canvas& canvas, const ButtonFace& face, const std::string& font_face, std::int32_t style,
                  std::int32_t colour, const RectF& layout, gdip::GpStringFormat* format,
                  gdip::StringAlignment align, gdip::StringAlignment line_align) {
  // The same rectangle serves the glowing and the plain caption. The alignments travel twice,
  // inside the format and as numbers, so a caller passes the values it built the format with.
  draw_control_caption(canvas, face.text,
                       {.face = font_face,
                        .size = face.font_size,
                        .style = style,
                        .glow = face.glow,
                        .glow_colour = face.glow_colour,
                        .glow_radius = face.glow_radius},
                       {.glow_rect = layout,
                        .plain_rect = layout,
                        .colour = colour,
                        .alpha = CAPTION_ALPHA,
                        .align = static_cast<std::int32_t>(align),
                        .line_align = static_cast<std::int32_t>(line_align),
                        .format = format});
}

// The values index the picture array in draw_state_image_face, so a change of order here needs the
// same change there.
enum class FaceState { Normal, Hover, Pressed, Disabled };

// Expects the skin's bounds to be set already; both callers do that just before, since the skin is
// not told the face's rectangle here.
void paint_skin_state(SkinState& skin, Canvas& canvas, FaceState state) {
  switch (state) {
    case FaceState::Normal: skin.paint_normal(canvas); break;
    case FaceState::Hover: skin.paint_hover(canvas); break;
    case FaceState::Pressed: skin.paint_pressed(canvas); break;
    case FaceState::Disabled: skin.paint_disabled(canvas); break;
  }
}

// The StateImages look: the state's image (or skin) from the face's top-left corner, shrunk to
// the face, and the caption over it when asked.
void draw_state_image_face(Canvas& canvas, const ButtonFace& f, const std::string& font_face) {
  FaceState state = FaceState::Normal;
  // The first match wins: a disabled face shows its disabled picture even while hot or pressed,
  // and pressed goes before hover.
  if (f.disabled) {
    state = FaceState::Disabled;
  } else if (f.pressed || (f.hot && f.hot_pressed)) {
    state = FaceState::Pressed;
  } else if (f.hover || f.hot) {
    state = FaceState::Hover;
  }
  if (f.skin != nullptr) {
    f.skin->set_bounds(f.x, f.y, f.width, f.height);
    paint_skin_state(*f.skin, canvas, state);
  } else {
    // Listed in the order of FaceState, as the state's number picks the entry. The pictures are
    // used as they stand: an empty one is not replaced here, so fallbacks have to be filled in
    // beforehand.
    const Bytes* bytes[] = {&f.images.normal, &f.images.hover, &f.images.pressed, &f.images.disabled};
    DecodedImage image(*bytes[static_cast<int>(state)]);
    double w = image.width;
    double h = image.height;
    // Pictures are only ever shrunk. A square one stays square: 64 by 64 in a face 40 wide and 30
    // high becomes 30 by 30. Otherwise each side is cut on its own, so 64 by 32 in that face
    // becomes 40 by 30 and changes its proportions.
    if (w == h) {
      if (f.height < h) w = h = f.height;
      if (f.width < w) w = h = f.width;
    } else {
      h = std::min<double>(h, f.height);
      w = std::min<double>(w, f.width);
    }
    if (image.handle() != nullptr) {
      canvas.draw_image_scaled(image.handle(), static_cast<float>(f.x), static_cast<float>(f.y),
                               static_cast<float>(w), static_cast<float>(h));
    }
  }
  if (!f.image_caption) return;
  // Leaves three pixels free on the left and on the right, hence 6 off the width.
  const RectF layout = make_rectf(static_cast<float>(f.x + 3), static_cast<float>(f.y), static_cast<float>(f.width - 6),
                                  static_cast<float>(f.height));
  const gdip::StringAlignment align = alignment_of(f.align);
  const auto format = caption_format(0, align, gdip::StringAlignmentCenter, true);
  draw_caption(canvas, f, font_face, f.font_style, f.text_colour, layout, format.get(), align,
               gdip::StringAlignmentCenter);
}

// The layer of the normal state.
void draw_normal_layer(Canvas& canvas, FacePainter& p, const ButtonFace& f, const ButtonStyle& s, bool has_icon) {
  const double x = f.x;
  const double y = f.y;
  const double w = f.width;
  const double h = f.height;
  if (f.look == ButtonLook::Style) {
    // The hover layer brings its own body, so none is laid under it. A pressed or hot face without
    // a skin does get the normal body, and its translucent state layer blends with it.
    if (f.hover) return;
    if (f.skin != nullptr) {
      f.skin->set_bounds(f.x, f.y, f.width, f.height);
      // A pressed face gets nothing from the skin here; draw_state_layer has it paint the pressed
      // state instead.
      if (f.disabled) {
        f.skin->paint_disabled(canvas);
      } else if (!f.pressed) {
        f.skin->paint_normal(canvas);
      }
      return;
    }
    const ButtonStateStyle& n = s.normal;
    // The shapes nest by one pixel. For a face at x 0 and 100 wide, the border lines run at 0 and
    // 99 and the inner lines at 1 and 98, with the body between the border lines. The gradient
    // spans from one pixel above the face to its bottom edge, so its wrap never shows inside the
    // body.
    const auto body = p.rounded(x + 1, y + 1, w - 2, h - 2);
    p.fill_body(body.get(), n, x, y - 1, y + h);
    const auto border = p.rounded(x, y, w - 1, h - 1);
    p.stroke_border(border.get(), n);
    // Laid over the style's own border, this marks a hot face in the accent colour before the
    // hover layer is added.
    if (f.hot) p.stroke(border.get(), f.accent_colour, 100, 1);
    const auto inner = p.rounded(x + 1, y + 1, w - 3, h - 3);
    p.stroke_inner(inner.get(), n);
    return;
  }
  // From here on the look is Flat, whose resting state has a frame only on request and with an
  // icon.
  if (!f.frame_always || !has_icon) return;
  if (f.skin != nullptr) {
    f.skin->set_bounds(f.x, f.y, f.width, f.height);
    if (f.disabled) {
      f.skin->paint_disabled(canvas);
    } else if (!f.hover && !f.pressed) {
      f.skin->paint_normal(canvas);
    }
    return;
  }
  // The resting Flat frame is square whatever the corner radius; the radius shapes only the hover
  // and pressed layers of that look.
  const auto outer = FacePainter::square(x, y, w - 1, h - 1);
  p.stroke(outer.get(), 0x000000, 80, 1);
  if (f.hover || f.hot) p.stroke(outer.get(), f.accent_colour, 100, 1);
  const auto inner = FacePainter::square(x + 1, y + 1, w - 3, h - 3);
  p.fill(inner.get(), 0xFFFFFF, 100);
  if (f.disabled) {
    p.fill_gradient(inner.get(), x, y - 1, y + h, argb(0x808080, 80), argb(0x606060, 60));
  } else {
    p.fill_gradient(inner.get(), x, y - 1, y + h, argb(f.accent_colour, 60), argb(f.accent_colour, 60));
  }
  p.stroke(inner.get(), 0xFFFFFF, 100, 1);
}

// The pressed or hover layer of a Flat face with a hot frame and an icon, or of a Style face, when
// the skin paints it or there is none; true when nothing is left to draw.
bool skin_or_no_layer(Canvas& canvas, const ButtonFace& f, bool has_icon, FaceState state) {
  // Tested before the skin, so a skin cannot paint hover or press on a Flat face that has no hot
  // frame or no icon.
  if (f.look == ButtonLook::Flat && (!f.hot_frame || !has_icon)) return true;
  if (f.skin == nullptr) return false;
  f.skin->set_bounds(f.x, f.y, f.width, f.height);
  paint_skin_state(*f.skin, canvas, state);
  return true;
}

// The hover or the pressed layer. The pressed body fills the border; the hover body lies inside
// the inner line, and the Style look adds an innermost line to it.
void draw_state_layer(Canvas& canvas, FacePainter& p, const ButtonFace& f, const ButtonStyle& s,
                      std::int32_t press_tint, bool has_icon, FaceState state) {
  if (skin_or_no_layer(canvas, f, has_icon, state)) return;
  const bool pressed = state == FaceState::Pressed;
  const bool tinted = press_tint != NO_PRESS_TINT;
  const double x = f.x;
  const double y = f.y;
  const double w = f.width;
  const double h = f.height;
  const auto border = p.rounded(x, y, w - 1, h - 1);
  const auto inner = p.rounded(x + 1, y + 1, w - 3, h - 3);
  if (f.look == ButtonLook::Style) {
    const ButtonStateStyle& n = pressed ? s.pressed : s.hover;
    // Made only for hover, since the pressed body reuses the border path. The picks below read it
    // only when it exists.
    const auto hover_body = pressed ? nullptr : p.rounded(x + 2, y + 2, w - 4, h - 4);
    p.fill_body(pressed ? border.get() : hover_body.get(), n, x, y, pressed ? y + h : y + h - 1);
    p.stroke_border(border.get(), n);
    // A second stroke strengthens the translucent border: the default hover alpha of 60, laid down
    // twice, covers about as much as a single alpha of 106.
    if (!pressed && tinted) p.stroke_border(border.get(), n);
    p.stroke_inner(inner.get(), n);
    if (pressed) {
      if (tinted) p.stroke(inner.get(), press_tint, 30, 1);
    } else {
      // One pixel inside the inner line: for a face 100 wide at x 0, the lines run at 2 and 97.
      const auto innermost = p.rounded(x + 2, y + 2, w - 5, h - 5);
      p.stroke_inner(innermost.get(), n);
    }
    return;
  }
  const auto hover_body = pressed ? nullptr : p.rounded(x + 1, y + 1, w - 2, h - 2);
  gdip::GpPath* body = pressed ? border.get() : hover_body.get();
  p.fill(body, 0xFFFFFF, 100);
  if (pressed) {
    p.fill_gradient(body, x, y, y + h, argb(0x000000, 50), argb(0xFFFFFF, 0));
  } else {
    p.fill_gradient(body, x, y, y + h, argb(f.accent_colour, 30), argb(f.accent_colour, 60));
  }
  // Both outlines come after the body, because the pressed body fills the border path and would
  // otherwise tint them.
  p.stroke(border.get(), 0x000000, pressed ? 60 : 80, 1);
  p.stroke(inner.get(), 0xFFFFFF, pressed ? 100 : 120, 1);
}

// The caption alone, in the face's rectangle.
void draw_plain_caption(Canvas& canvas, const ButtonFace& f, const std::string& font_face) {
  if (f.text.empty()) return;
  std::int32_t style = f.font_style;
  std::int32_t colour = f.text_colour;
  gdip::StringAlignment align = alignment_of(f.align);
  // Disabled is tested before the look, so a disabled Flat caption follows `align` rather than
  // `flat_align` and keeps its font style under the pointer.
  if (f.disabled) {
    colour = f.disabled_text_colour;
  } else if (f.look == ButtonLook::Flat) {
    align = f.flat_align == 1   ? gdip::StringAlignmentNear
            : f.flat_align == 2 ? gdip::StringAlignmentFar
                                : gdip::StringAlignmentCenter;
    // Replaces the font style instead of adding to it: a bold caption turns underlined and not
    // bold while hovered, or regular without a hot frame.
    if (f.hover || f.hot) style = f.hot_frame ? gdip::FontStyleUnderline : gdip::FontStyleRegular;
  }
  // Starting one pixel higher but being four taller puts the centre one pixel below the face's
  // middle: for a height of 30 it lies at 16 instead of 15.
  const RectF layout = make_rectf(static_cast<float>(f.x + 2), static_cast<float>(f.y - 1),
                                  static_cast<float>(f.width - 4), static_cast<float>(f.height + 4));
  const auto format = caption_format(gdip::StringFormatFlagsNoWrap, align, gdip::StringAlignmentCenter, true);
  draw_caption(canvas, f, font_face, style, colour, layout, format.get(), align, gdip::StringAlignmentCenter);
}

// The icon, with the caption beside or below it when there is one.
void draw_icon_and_caption(Canvas& canvas, const ButtonFace& f, const std::string& font_face) {
  DecodedImage icon(f.disabled ? f.disabled_icon : f.icon);
  double w = icon.width;
  double h = icon.height;
  const double fw = f.width;
  const double fh = f.height;
  double ix = 0;
  double iy = 0;
  if (f.text.empty()) {
    // An icon that reaches the face's edge is cut to leave two pixels on each side. A 32 by 32
    // icon in a face 40 wide and 30 high becomes 26 by 26 and starts at 7, 2.
    if (w == h) {
      if (h >= fh) w = h = fh - 4;
      if (w >= fw) w = h = fw - 4;
    } else {
      if (h >= fh) h = fh - 4;
      if (w >= fw) w = fw - 4;
    }
    ix = f.x + (fw - w) / 2;
    iy = f.y + (fh - h) / 2;
    // Drawn one pixel larger than its computed size each way.
    if (icon.handle() != nullptr) {
      canvas.draw_image_scaled(icon.handle(), static_cast<float>(static_cast<std::int32_t>(ix)),
                               static_cast<float>(static_cast<std::int32_t>(iy)), static_cast<float>(w + 1),
                               static_cast<float>(h + 1));
    }
    return;
  }
  RectF layout;
  gdip::GdipPtr<gdip::GpStringFormat> format;
  gdip::StringAlignment align = gdip::StringAlignmentNear;
  gdip::StringAlignment line_align = gdip::StringAlignmentCenter;
  if (f.icon_above) {
    // The caption's height is needed first, as the icon gets only what the text and 12 pixels of
    // spacing leave. With a face 60 high, text 15 high and a 48 pixel icon, the icon shrinks to 33
    // and starts at 4; the caption begins at 41 and has 19 pixels, down to the bottom edge.
    const PointRecord m = measure_text(f.text, font_face, f.font_size, f.font_style, f.width, f.height);
    if (greater(h, fh - 12 - m.b)) w = h = fh - 12 - m.b;
    if (w >= fw) w = h = fw - 8;
    ix = f.x + (fw - w) / 2;
    iy = f.y + (fh - h - m.b - 4) / 2;
    layout = make_rectf(static_cast<float>(f.x + 2), static_cast<float>(iy + h + 4), static_cast<float>(fw - 4),
                        static_cast<float>(fh - h - 8));
    align = gdip::StringAlignmentCenter;
    line_align = gdip::StringAlignmentNear;
    format = caption_format(0, align, line_align, true);
  } else {
    if (greater(h, fh - 8)) w = h = fh - 8;
    if (w >= fw) w = h = fw - 8;
    const double tw = measure_text_width(f.text, font_face, f.font_size, f.font_style);
    // Icon and caption are centred as one group when they fit, else they start at the left and the
    // caption is trimmed. In a face 100 wide with a 16 pixel icon, a 50 pixel text puts the icon
    // at 15.5 and the text at 33.5; a 90 pixel text puts them at 3 and 21.
    ix = greater(tw + w + 2, fw - 4) ? f.x + 3 : f.x + (fw - (tw + w + 3)) / 2;
    iy = f.y + (fh - h) / 2;
    layout = make_rectf(static_cast<float>(ix + w + 2), static_cast<float>(f.y), static_cast<float>(fw - w - 4),
                        static_cast<float>(fh + 4));
    // The layout is four pixels taller than the face, which centres text two pixels low. For the
    // default face this shift takes that back: in a height of 30 the centre moves from 17 to 15.
    if (font_face == default_face()) layout.y -= 2;
    format = caption_format(gdip::StringFormatFlagsNoWrap, align, line_align, true);
  }
  // The caption goes first, so the icon lies over any glow that reaches it. The icon's position is
  // cut to whole pixels, while the caption keeps its fractions.
  draw_caption(canvas, f, font_face, f.font_style, f.text_colour, layout, format.get(), align, line_align);
  if (icon.handle() != nullptr) {
    canvas.draw_image_scaled(icon.handle(), static_cast<float>(static_cast<std::int32_t>(ix)),
                             static_cast<float>(static_cast<std::int32_t>(iy)), static_cast<float>(w),
                             static_cast<float>(h));
  }
}

}  // namespace

ButtonStyle default_button_style() { return ButtonStyle{}; }

ButtonStyle filled_in_or_default(const ButtonStyle& style) {
  const ButtonStateStyle& n = style.normal;
  // These are the record's first three fields; one non-zero value among them is enough to keep the
  // whole style. draw_button_face does not make this check and uses the style it is given.
  if (n.fill_colour == 0 && n.fill_alpha == 0 && n.tint_colour == 0) return default_button_style();
  return style;
}

PointRecord measure_text(const std::string& text, const std::string& face, std::int32_t size, std::int32_t style,
                         std::int32_t width, std::int32_t height, gdip::GpStringFormat* format) {
  // A one-pixel layer: measuring needs a surface, not its size.
  const win::HDC dc = create_memory_dc(win::RECT{0, 0, 1, 1});
  Canvas canvas;
  canvas.create_from_hdc(dc);
  gdip::GpFont* font = create_font(face, static_cast<float>(size), style);
  const RectF layout = make_rectf(0, 0, static_cast<float>(width), static_cast<float>(height));
  RectF box;
  canvas.measure_string(text, font, &layout, format, &box);
  // The font belongs to this function. The canvas has to be released before the device context it
  // draws on is deleted.
  if (font != nullptr) gdip::GdipDeleteFont(font);
  canvas.release();
  delete_dc(dc);
  return make_point_record(static_cast<std::int32_t>(box.width), static_cast<std::int32_t>(box.height));
}

void draw_button_face(Canvas& canvas, const ButtonFace& f) {
  gdip::GpGraphics* g = canvas.graphics();
  if (!f.no_clip) {
    // The extra pixel leaves room for antialiased edges on the right and bottom. The clip is held
    // as edges, but GDI+ takes a width and a height, hence the subtractions. Intersecting means a
    // narrower clip set by the caller still holds while the face is painted.
    const win::RECT clip = f.clip_rect.value_or(win::RECT{f.x, f.y, f.x + f.width + 1, f.y + f.height + 1});
    gdip::GdipSetClipRectI(g, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top,
                           gdip::CombineModeIntersect);
  }
  gdip::GdipSetTextRenderingHint(g, gdip::TextRenderingHintAntiAliasGridFit);
  gdip::GdipSetSmoothingMode(g, gdip::SmoothingModeAntiAlias);
  // Resolved once here, so a face without a font name and one that names the default font get the
  // same caption placement.
  const std::string font_face = f.font_face.empty() ? default_face() : f.font_face;

  if (f.look == ButtonLook::StateImages) {
    draw_state_image_face(canvas, f, font_face);
  } else {
    const ButtonStyle& style = f.style;
    const std::int32_t press_tint = f.press_tint.value_or(style.normal.fill_colour);
    // Only `icon` decides, also for a disabled face: a disabled icon alone does not bring in the
    // icon layout.
    const bool has_icon = !f.icon.empty();
    if (f.skin != nullptr) {
      gdip::GdipSetSmoothingMode(g, gdip::SmoothingModeAntiAlias);
      gdip::GdipSetPixelOffsetMode(g, gdip::PixelOffsetModeHighQuality);
    }
    FacePainter painter(canvas, static_cast<float>(style.corner_radius));
    draw_normal_layer(canvas, painter, f, style, has_icon);
    // Pressed is tested before hover, so at most one state layer is drawn. `hot_pressed` counts
    // only together with `hot`.
    if ((f.pressed && !f.disabled) || (f.hot && f.hot_pressed)) {
      draw_state_layer(canvas, painter, f, style, press_tint, has_icon, FaceState::Pressed);
    } else if ((f.hover || f.hot) && !f.disabled) {
      draw_state_layer(canvas, painter, f, style, press_tint, has_icon, FaceState::Hover);
    }
    if (has_icon) {
      draw_icon_and_caption(canvas, f, font_face);
    } else {
      draw_plain_caption(canvas, f, font_face);
    }
    gdip::GdipSetSmoothingMode(g, gdip::SmoothingModeAntiAlias);
    // Undoes the pixel offset chosen for a skin, so that it does not shift what is drawn on the
    // canvas afterwards.
    gdip::GdipSetPixelOffsetMode(g, gdip::PixelOffsetModeDefault);
  }
  if (!f.no_clip) gdip::GdipResetClip(g);
}

}  // namespace toolkit
