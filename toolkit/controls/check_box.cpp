/*
 * Creates, toggles and paints check boxes and switches. The create methods store their options and
 * then make the control; a click or a call to checked stores the new state first and then goes
 * through show_toggle, which picks the kind of repaint from it. Painting sends a switch to its own
 * routine and the other kinds to an image face, a strip face or a box drawn with GDI+, with the
 * drawing held between the begin and end of a TogglePaint. The strip frames come from one image
 * list shared by the check boxes, while the drawn box tints its mark through recolour_mark.
 */
#include "toolkit/controls/check_box.h"

#include <cmath>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "toolkit/base/color.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/controls/decoded_image.h"
#include "toolkit/core/builtin_images.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/glow_bitmap.h"
#include "toolkit/core/rounded_rect_path.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/gdip_objects.h"
#include "toolkit/render/caption_title.h"

namespace toolkit {

namespace {

using gdip::ARGB;

// Strip frames.
constexpr std::int32_t FRAME_UNCHECKING = 1;
// The three box frames (2, 5 and 6) are alternatives, one to a paint; the mark and the two
// transition frames are laid over a box.
constexpr std::int32_t FRAME_HOVER_BOX = 2;
constexpr std::int32_t FRAME_MARK = 3;
constexpr std::int32_t FRAME_CHECKING = 4;
constexpr std::int32_t FRAME_BOX = 5;
constexpr std::int32_t FRAME_DISABLED_BOX = 6;
// The checking transition's mark is drawn at this part of its size.
constexpr float CHECKING_SCALE = 0.6f;
// The place a missing transition mark takes.
constexpr float EMPTY_FRAME_SIZE = 21;
// The drawn look's box.
constexpr float BOX_SIZE = 12;
// The mark is stretched to this size whatever its bitmap measures, which makes it one pixel wider
// than the box.
constexpr float MARK_WIDTH = 13;
constexpr float MARK_HEIGHT = 12;
constexpr float GLOW_CORNER = 6;
// The standard hand cursor.
constexpr std::int32_t HAND_CURSOR = 12;

// Takes over a raw GDI+ object; the caller must not delete it as well.
template <class T>
gdip::GdipPtr<T> own(T* p) {
  return gdip::GdipPtr<T>(p);
}

gdip::GdipPtr<gdip::GpSolidFill> solid(std::int32_t colour, std::int32_t alpha) {
  return new_solid_fill(color_to_argb(static_cast<std::uint32_t>(colour), alpha));
}

gdip::GdipPtr<gdip::GpPen> pen(std::int32_t colour, std::int32_t alpha) {
  return new_pen(color_to_argb(static_cast<std::uint32_t>(colour), alpha));
}

// Recolours an existing pen, so that one pen can draw several outlines in turn.
void set_pen(gdip::GpPen* p, std::int32_t colour, std::int32_t alpha) {
  gdip::GdipSetPenColor(p, color_to_argb(static_cast<std::uint32_t>(colour), alpha));
}

gdip::GdipPtr<gdip::GpPathGradient> path_gradient(gdip::GpPath* path, ARGB centre, ARGB surround, float focus) {
  gdip::GpPathGradient* raw = nullptr;
  gdip::GdipCreatePathGradientFromPath(path, &raw);
  auto brush = own(raw);
  gdip::GdipSetPathGradientCenterColor(brush.get(), centre);
  // GDI+ reads the number of colours from here and writes back how many it used, hence a variable.
  // A single colour holds for the whole edge.
  std::int32_t count = 1;
  gdip::GdipSetPathGradientSurroundColorsWithCount(brush.get(), &surround, &count);
  // The centre colour fills the inner part of the shape evenly before the fade begins: a focus of
  // 0.4 keeps it over the middle 40 percent of the width and height.
  gdip::GdipSetPathGradientFocusScales(brush.get(), focus, focus);
  return brush;
}

}  // namespace

// Made on first use and shared: create loads the strip into it, and draw_strip_face reads the
// frames from it.
ImageList& check_mark_list() {
  static ImageList list;
  return list;
}

// Adds a lying capsule. The first arc runs clockwise down the right end, the second up the left
// end; GDI+ joins them along the bottom, and closing the figure adds the top edge. The diameter is
// cut to a whole number, so 17.5 becomes 17, and it sets how tall the shape is: a given diameter
// smaller than the height makes a lower capsule.
void add_arc_rect_path(gdip::GpPath* path, float x, float y, float width, float height, std::optional<float> diameter) {
  const float d = std::trunc(diameter.value_or(height));
  gdip::GdipAddPathArc(path, x + width - d, y, d, d, 270, 180);
  gdip::GdipAddPathArc(path, x, y, d, d, 90, 180);
  gdip::GdipClosePathFigure(path);
}

std::int32_t CheckBox::create(win::HWND host, const CreateOptions& o) {
  // An answer here ends the creation, before any option is stored or the shared strip is loaded.
  if (const auto answer = begin_create(host)) return *answer;
  // The options go in ahead of the creation call, so that they are in place for the first paint.
  m_check.caption_format = o.caption_format;
  m_check.animated = o.animated;
  m_state.show_focus_frame = false;
  check_mark_list().load(o.mark_strip.empty() ? builtin_images().check_box_strip : o.mark_strip,
                         IMAGE_LIST_KEY_COLOUR);
  return create_plain_kind(host, o.place.sized(CreateOptions::DEFAULT_SIZE), o.caption, o.checked, CT_CHECKBOX);
}

std::int32_t CheckBox::create_with_image(win::HWND host, const ImageOptions& options) {
  return create_image_kind(host, options, CT_CHECKBOX_IMAGE);
}

std::int32_t CheckBox::create_with_state_images(win::HWND host, const StatesOptions& options) {
  return create_states_kind(host, options, CT_CHECKBOX_STATES);
}

std::int32_t CheckBox::create_switch(win::HWND host, const SwitchOptions& o) {
  if (const auto answer = begin_create(host)) return *answer;
  // paint_switch takes the caption's colour from the font, so this makes the captions white.
  set_font({.colour = 0xFFFFFF});
  set_cursor(HAND_CURSOR);
  m_check.switch_mode = true;
  m_check.switch_look = o.look;
  const std::int32_t index =
      create_plain_kind(host, o.place.sized(SwitchOptions::DEFAULT_SIZE), std::string(), 0, CT_SWITCH);
  // The rectangles depend on the control's size, so they are worked out once it exists; an index
  // of 0 or less means there is no control to lay out.
  if (index > 0) layout_switch();
  return index;
}

std::int32_t CheckBox::checked(std::int32_t value, bool no_transition) {
  // The value is stored as given; it isn't cut down to 0 or 1 as in on_click.
  set_state_value(value);
  // Ends a running transition before show_toggle may begin the next one.
  stop_animations();
  show_toggle(PAINT_FULL, !no_transition);
  return value;
}

// Call this after the new state is stored, as both the knob's place and the transition frame
// follow checked(). The plain reason is used only when neither the switch nor a transition
// applies; a switch gets a full paint whatever the caller passed, since other paints don't show
// it.
void CheckBox::show_toggle(std::int32_t plain_reason, bool transition) {
  if (m_check.switch_mode) {
    layout_switch();
    paint(PAINT_FULL);
  } else if (m_check.animated && transition) {
    paint(PaintReason::transition_frame(PAINT_HOVER, checked() ? FRAME_CHECKING : FRAME_UNCHECKING));
  } else {
    paint(plain_reason);
  }
}

// Without a flag this only reads. Setting it repaints nothing, so another face appears with the
// next paint.
bool CheckBox::animated(std::optional<bool> flag) {
  store_given(m_check.animated, flag);
  return m_check.animated;
}

void CheckBox::on_click() {
  // Only the low bit counts, and the result is 0 or 1: 1 gives 0, 0 gives 1, and a stored 2 gives
  // 1.
  set_state_value((get_state_value() & 1) ^ 1);
  show_toggle(PAINT_HOVER, true);
}

void CheckBox::show_pressed() {
  if (m_state.image_kind) stop_animations();
  paint(PAINT_PRESSED);
}

void CheckBox::on_focus(bool) { paint(PAINT_FULL); }

// Fields that aren't given keep their values. Nothing is repainted here, so a new look shows with
// the next paint.
Bytes CheckBox::set_switch_style(const SwitchStyle& s) {
  SwitchLook& look = m_check.switch_look;
  store_given(look.on_caption, s.on_caption);
  store_given(look.off_caption, s.off_caption);
  store_given(look.on_colour, s.on_colour);
  store_given(look.off_colour, s.off_colour);
  store_given(look.knob_colour, s.knob_colour);
  store_given(look.on_image, s.on_image);
  store_given(look.off_image, s.off_image);
  return look.off_image;
}

// The knob is a square of the full height, at the left when on and at the right when off. A switch
// of 70 by 24 has its track at {5, 4, 65, 20} and its knob at {0, 0, 24, 24} when on, {46, 0, 70,
// 24} when off. Run it again after a change of size or state.
void CheckBox::layout_switch() {
  const std::int32_t w = width();
  const std::int32_t h = height();
  m_check.track_rect = {5, 4, w - 5, h - 4};
  m_check.knob_rect = checked() ? win::RECT{0, 0, h, h} : win::RECT{w - h, 0, w, h};
}

void CheckBox::paint(PaintReason reason) {
  if (m_check.switch_mode) {
    paint_switch(reason);
    return;
  }
  TogglePaint paint(*this);
  // When begin declines, nothing may be drawn and end is not called.
  if (!paint.begin(reason, m_state.image_kind || !m_check.animated || m_state.style_images_set)) return;
  m_state.offscreen_dc = paint.layer();
  Canvas& canvas = paint.canvas();
  const FontSpec font = resolve_theme_font();
  const bool hover = reason.is_hover();
  const bool pressed = reason.is_pressed();
  // The image kinds come first, so the animated flag has no say for them; the drawn box is what
  // remains for a plain check box that isn't animated.
  if (m_state.image_kind) {
    draw_image_face(canvas, hover, pressed, font);
  } else if (m_check.animated) {
    draw_strip_face(canvas, font, hover, reason.transition());
  } else {
    // draw_box gets the control's whole state through this face. The style images go in by pointer
    // and must stay alive for the call.
    draw_box(canvas, {.width = static_cast<float>(width()),
                      .height = static_cast<float>(height()),
                      .caption = text(),
                      .checked = checked(),
                      .disabled = disabled() != 0,
                      .hover = hover,
                      .pressed = pressed,
                      .style_images_set = m_state.style_images_set,
                      .style_images = &m_state.style_images,
                      .caption_format = m_check.caption_format,
                      .font = font});
  }
  paint.end();
}

void CheckBox::draw_strip_face(Canvas& canvas, const FontSpec& font, bool hover,
                               std::optional<std::int32_t> transition) {
  const ImageList& list = check_mark_list();
  const auto w = static_cast<float>(width());
  const auto h = static_cast<float>(height());
  gdip::GpGraphics* g = canvas.graphics();
  gdip::GdipSetClipRect(g, 0, 0, w + 1, h + 1, gdip::CombineModeReplace);
  const float x = -1;
  // The size of the last frame that was really drawn; the caption's left edge follows from it.
  DrawnSize last;
  const auto draw = [&](std::int32_t index, float scale = 1.0f) {
    const DrawnSize size = draw_centred_image(canvas, list.frame(index), x, 0, h, scale);
    // A frame without width leaves the earlier size alone, so a missing mark doesn't pull the
    // caption over the box.
    if (size.width > 0) last = size;
  };
  if (transition) {
    const std::int32_t frame = *transition;
    draw(FRAME_BOX);
    // Frame 0 is a step of the transition with no mark. The fixed size stands in for it and puts
    // the caption at -1 + 21 - 2 = 18.
    if (frame == 0) {
      last = {EMPTY_FRAME_SIZE, EMPTY_FRAME_SIZE};
    } else {
      draw(frame, checked() && frame == FRAME_CHECKING ? CHECKING_SCALE : 1.0f);
    }
  } else {
    // Disabled wins over hover, so a disabled box doesn't light up under the pointer.
    draw(disabled() != 0 ? FRAME_DISABLED_BOX : hover ? FRAME_HOVER_BOX : FRAME_BOX);
    if (checked()) draw(FRAME_MARK);
  }
  gdip::GdipSetClipRect(g, 0, 0, w + 1, h + 1, gdip::CombineModeReplace);
  const float left = x + last.width - 2;
  // Keeps the full control width although it starts further right; the clip cuts off what runs
  // past the edge.
  const RectF plain{left, 2, w, h + 1};
  draw_toggle_caption(canvas, text(), font, {left, 0, w, h + 1}, plain, font.colour, m_check.caption_format);
  if (m_state.show_focus_frame && has_focus()) {
    draw_caption_focus_frame(canvas, text(), font, plain, m_check.caption_format);
  }
}

void CheckBox::draw_box(Canvas& canvas, const BoxFace& f) {
  gdip::GpGraphics* g = canvas.graphics();
  const float x = f.x;
  const float y = f.y;
  // Centres the box in the height: 20 pixels and y = 0 give 4.
  const float cy = y + (f.height - BOX_SIZE) / 2.0f;
  gdip::GdipSetClipRect(g, x, y, f.width + 1, f.height + 1, gdip::CombineModeReplace);
  DrawnSize drawn;
  if (f.style_images_set && f.style_images != nullptr) {
    // The chosen image replaces the box and its mark together. The enumerator serves as the index,
    // so the images must be stored in the order of StyleImage.
    const StyleImage which = style_image_for(f.checked, f.hover, f.pressed, f.disabled);
    drawn = draw_centred_image(canvas, (*f.style_images)[static_cast<std::size_t>(which)], x, y, f.height);
  } else {
    // An almost opaque white base, so that the translucent shade over it looks much the same on
    // any background.
    auto white = solid(0xFFFFFF, 254);
    canvas.fill_rectangle(white.get(), x + 3, cy + 1, 11, 11);
    auto shade = new_line_gradient(x, cy, x, cy + BOX_SIZE, color_to_argb(0, 40), color_to_argb(0xFFFFFF, 254));
    canvas.fill_rectangle(shade.get(), x + 3, cy + 1, 11, 11);
    auto box = new_path();
    gdip::GdipAddPathRectangle(box.get(), x + 2, cy, BOX_SIZE, BOX_SIZE);
    // One more than the box, to take in its outline; the plain caption then starts at x + 15.
    drawn = {BOX_SIZE + 1, BOX_SIZE + 1};
    if (f.hover && !f.disabled) {
      // The glow ring: the rounded square around the box, less the box.
      gdip::GdipSetClipPath(g, box.get(), gdip::CombineModeIntersect);
      auto ring = new_path();
      add_rounded_rect_path(ring.get(), x - 1, cy - 3, 18, 18, GLOW_CORNER);
      // Xor leaves the ring without the box only because the box lies wholly inside it: x + 2 to x
      // + 14 within x - 1 to x + 17, and cy to cy + 12 within cy - 3 to cy + 15. Keep that so when
      // changing either size.
      gdip::GdipSetClipPath(g, ring.get(), gdip::CombineModeXor);
      auto glow = path_gradient(ring.get(), color_to_argb(0xFFFFFF, 254), color_to_argb(0xFFFFFF, 0), 0.4f);
      canvas.fill_path(glow.get(), ring.get());
      // The second pass lays the highlight colour over the white one with a smaller core. The edge
      // colour stays fully transparent, so the glow fades out.
      gdip::GdipSetPathGradientCenterColor(glow.get(), color_to_argb(CHECK_HIGHLIGHT_COLOUR, 255));
      gdip::GdipSetPathGradientFocusScales(glow.get(), 0.3f, 0.3f);
      canvas.fill_path(glow.get(), ring.get());
      // The tint below falls inside the box, which the ring's clip shuts out.
      gdip::GdipResetClip(g);
      const float top = y + (f.height - 11) / 2.0f;
      auto tint = new_line_gradient(x, top, x + 12, top + 12, color_to_argb(CHECK_HIGHLIGHT_COLOUR, 90),
                                    color_to_argb(0xFFFFFF, 30));
      canvas.fill_path(tint.get(), box.get());
    }
    auto outline = pen(0, 100);
    canvas.draw_path(outline.get(), box.get());
    set_pen(outline.get(), 0xFFFFFF, 254);
    canvas.draw_rectangle(outline.get(), x + 4, cy + 1, 9, 9);
    if (f.checked) {
      // Tinted, encoded and decoded again at each paint of a checked box; without a usable image
      // the box is left without its mark.
      const DecodedImage mark(recolour_mark());
      if (mark.handle() != nullptr) canvas.draw_image_scaled(mark.handle(), x + 2, cy, MARK_WIDTH, MARK_HEIGHT);
    }
  }
  // The hover branch dropped the clip, so it is set again before the caption, whose rectangle can
  // reach past the control.
  gdip::GdipSetClipRect(g, x, y, f.width + 1, f.height + 1, gdip::CombineModeReplace);
  draw_toggle_caption(canvas, f.caption, f.font, {x + drawn.width + 3, y - 1, f.width, f.height + 1},
                      {x + drawn.width + 2, y + 1, f.width - drawn.width + 2, f.height}, f.font.colour,
                      f.caption_format);
}

// Returns a tinted copy of the image as PNG bytes, or no bytes when it can't be decoded; an empty
// image means the built-in mark. The tint holds red in its low byte, while the pixels hold blue
// there.
Bytes CheckBox::recolour_mark(std::int32_t colour, const Bytes& image) {
  const DecodedImage decoded(image.empty() ? builtin_images().check_box_mark_image : image);
  if (decoded.handle() == nullptr) return {};
  const auto tint = static_cast<std::uint32_t>(colour);
  const std::uint32_t tr = tint & 0xFF;
  const std::uint32_t tg = (tint >> 8) & 0xFF;
  const std::uint32_t tb = (tint >> 16) & 0xFF;
  gdip::GpBitmap* bitmap = decoded.handle();
  for (int px = 0; px < decoded.width; ++px) {
    for (int py = 0; py < decoded.height; ++py) {
      // The formula below would harm both exceptions: white averages 255 and would get alpha 0,
      // while a clear 0x00000000 averages 0 and would turn opaque black.
      ARGB argb = 0;
      gdip::GdipBitmapGetPixel(bitmap, px, py, &argb);
      // Pure white stays, and so does what is wholly transparent: a clear background keeps clear.
      if ((argb & 0xFFFFFF) == 0xFFFFFF || (argb >> 24) == 0) continue;
      const std::uint32_t r = (argb >> 16) & 0xFF;
      const std::uint32_t g = (argb >> 8) & 0xFF;
      const std::uint32_t b = argb & 0xFF;
      // Darkness becomes opacity, and the pixel's old alpha is dropped. A grey of 64 in each
      // channel with the tint 0x0000FF averages 64 and gives alpha 191, red 64, green 0 and blue
      // 0. The average can't pass 255, so the subtraction doesn't wrap.
      const std::uint32_t average = (r + g + b) / 3;
      gdip::GdipBitmapSetPixel(bitmap, px, py,
                               (255 - average) << 24 | (r * tr / 255) << 16 | (g * tg / 255) << 8 | (b * tb / 255));
    }
  }
  return encode_png(bitmap);
}

void CheckBox::paint_switch(PaintReason reason) {
  // Laid out at each paint, so a changed size or state is taken up before the rectangles are read
  // below.
  layout_switch();
  // Only a full paint shows the switch; the others bring its layer up to date.
  TogglePaint paint(*this);
  if (!paint.begin(reason.code() == PAINT_FULL ? PAINT_FULL : PAINT_QUIET, false)) return;
  m_state.offscreen_dc = paint.layer();
  Canvas& canvas = paint.canvas();
  gdip::GpGraphics* g = canvas.graphics();
  gdip::GdipSetTextRenderingHint(g, gdip::TextRenderingHintSingleBitPerPixelGridFit);
  gdip::GdipSetInterpolationMode(g, gdip::InterpolationModeHighQuality);
  gdip::GdipSetSmoothingMode(g, gdip::SmoothingModeAntiAlias);
  const bool on = checked();
  // Both images are needed; with only one set, the switch is drawn. An image that can't be decoded
  // draws nothing, but end still runs.
  if (!m_check.switch_look.on_image.empty() && !m_check.switch_look.off_image.empty()) {
    const DecodedImage image(on ? m_check.switch_look.on_image : m_check.switch_look.off_image);
    if (image.handle() != nullptr) canvas.draw_image_scaled(image.handle(), 0, 0);
    paint.end();
    return;
  }
  const auto tl = static_cast<float>(m_check.track_rect.left);
  const auto tt = static_cast<float>(m_check.track_rect.top);
  const auto tw = static_cast<float>(m_check.track_rect.right - m_check.track_rect.left);
  const auto th = static_cast<float>(m_check.track_rect.bottom - m_check.track_rect.top);
  const auto kl = static_cast<float>(m_check.knob_rect.left);
  const auto kt = static_cast<float>(m_check.knob_rect.top);
  const auto kw = static_cast<float>(m_check.knob_rect.right - m_check.knob_rect.left);
  const auto kh = static_cast<float>(m_check.knob_rect.bottom - m_check.knob_rect.top);

  auto path = new_path();
  add_arc_rect_path(path.get(), tl, tt, tw, th);
  // White goes under the track colour, which is itself translucent, to weaken what shines through
  // from behind.
  auto fill = solid(0xFFFFFF, 200);
  canvas.fill_path(fill.get(), path.get());
  // Disabled overrides the on and off colours of the track; the knob keeps its own colour.
  const std::int32_t track = disabled() != 0 ? SWITCH_DISABLED_COLOUR
                             : on            ? m_check.switch_look.on_colour
                                             : m_check.switch_look.off_colour;
  gdip::GdipSetSolidFillColor(fill.get(), color_to_argb(static_cast<std::uint32_t>(track), 200));
  canvas.fill_path(fill.get(), path.get());
  auto shade = new_line_gradient(tl, tt, tl, tt + th, color_to_argb(0, 50), color_to_argb(0xFFFFFF, 50));
  canvas.fill_path(shade.get(), path.get());
  auto line = pen(0, 130);
  canvas.draw_path(line.get(), path.get());
  // Without the reset the inner outline would be added to the outer one, and both would be drawn
  // again.
  gdip::GdipResetPath(path.get());
  // One pixel further in on each side, a light line inside the dark one.
  add_arc_rect_path(path.get(), tl + 1, tt + 1, tw - 2, th - 2);
  set_pen(line.get(), 0xFFFFFF, 80);
  canvas.draw_path(line.get(), path.get());

  gdip::GdipResetPath(path.get());
  // Inset by 3, so a knob square of 24 holds a disc 18 across, which leaves room for the rings
  // around it.
  gdip::GdipAddPathEllipse(path.get(), kl + 3, kt + 3, kw - 6, kh - 6);
  gdip::GdipSetSolidFillColor(fill.get(), color_to_argb(0xFFFFFF, 254));
  canvas.fill_path(fill.get(), path.get());
  gdip::GdipSetSolidFillColor(fill.get(),
                              color_to_argb(static_cast<std::uint32_t>(m_check.switch_look.knob_colour), 200));
  canvas.fill_path(fill.get(), path.get());
  // On, the knob is light in the middle and dark at the rim; off, it is the other way round.
  auto knob = on ? path_gradient(path.get(), color_to_argb(0xFFFFFF, 220), color_to_argb(0, 80), 0.6f)
                 : path_gradient(path.get(), color_to_argb(0, 20), color_to_argb(0xFFFFFF, 220), 0.6f);
  gdip::GdipSetPathGradientLinearBlend(knob.get(), 1.0f, 1.0f);
  canvas.fill_path(knob.get(), path.get());
  constexpr std::int32_t RING_BLUE = 0xFF8800;
  struct Ring {
    float inset;
    std::int32_t colour;
    std::int32_t alpha;
  };
  // A larger inset gives a smaller ring: in a square of 24, inset 1 is 22 across and inset 4 is
  // 16.
  const auto ring = [&](const Ring& r) {
    set_pen(line.get(), r.colour, r.alpha);
    canvas.draw_ellipse(line.get(), kl + r.inset, kt + r.inset, kw - 2 * r.inset, kh - 2 * r.inset);
  };
  if (on) {
    ring({3, 0xFFFFFF, 50});
    ring({1, RING_BLUE, 80});
  }
  ring({2, RING_BLUE, 80});
  ring({3, 0, 180});
  ring({4, RING_BLUE, 80});

  const FontSpec font = resolve_theme_font();
  gdip::GpStringFormat* generic = nullptr;
  gdip::GdipStringFormatGetGenericTypographic(&generic);
  gdip::GpStringFormat* raw = nullptr;
  // The generic format is an object GDI+ shares, so the alignment is set on a clone, which this
  // method owns.
  gdip::GdipCloneStringFormat(generic, &raw);
  const auto format = own(raw);
  gdip::GdipSetStringFormatAlign(format.get(), gdip::StringAlignmentCenter);
  gdip::GdipSetStringFormatLineAlign(format.get(), gdip::StringAlignmentCenter);
  // The caption takes the side away from the knob. In the 70 by 24 switch, on puts it at 24, right
  // after the knob, with a width of 60 - 24 = 36.
  const RectF layout = on ? RectF{kl + kw, tt + 1, tw - kw, th}
                          : RectF{tl, tt + 1, static_cast<float>(width()) - kw, th};
  const std::string& caption = on ? m_check.switch_look.on_caption : m_check.switch_look.off_caption;
  draw_control_caption(canvas, caption, font,
                       {.glow_rect = layout,
                        .plain_rect = layout,
                        .colour = font.colour,
                        .alpha = 254,
                        .align = gdip::StringAlignmentCenter,
                        .line_align = gdip::StringAlignmentCenter,
                        .format = format.get()});
  paint.end();
}

}  // namespace toolkit
