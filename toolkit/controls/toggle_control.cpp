/*
 * Creates, draws and drives a control that is either checked or not, with a plain, image or
 * state-image look. The creation methods store their look in m_state and then go through attach,
 * which sets the checked value before the control is first painted. A paint runs between
 * TogglePaint::begin and TogglePaint::end: hover changes may be drawn on a separate DC and queued
 * as an animation, and other paints use the ordinary cycle. Input handlers mostly repaint or pass
 * on to on_click and on_focus, while the window handlers keep the tooltip in step with the
 * control.
 */
#include "toolkit/controls/toggle_control.h"

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/user.h"
#include "toolkit/base/color.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/controls/decoded_image.h"
#include "toolkit/core/font_values.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/render/caption_title.h"
#include "toolkit/render/paint_cycle.h"

namespace toolkit {

namespace {
constexpr std::int32_t CAPTION_ALPHA = 254;
constexpr std::int32_t FOCUS_FRAME_ALPHA = 200;

// Builds the layout shared by the caption and its focus frame, so that the frame is measured the
// way the text is drawn. Zero flags mean a single line without wrapping; the text starts at the
// left and is centred vertically.
gdip::GdipPtr<gdip::GpStringFormat> caption_format(std::int32_t format_flags) {
  gdip::GpStringFormat* raw = nullptr;
  gdip::GdipCreateStringFormat(format_flags != 0 ? format_flags : gdip::StringFormatFlagsNoWrap, 0, &raw);
  gdip::GdipPtr<gdip::GpStringFormat> format(raw);
  gdip::GdipSetStringFormatAlign(format.get(), gdip::StringAlignmentNear);
  gdip::GdipSetStringFormatLineAlign(format.get(), gdip::StringAlignmentCenter);
  return format;
}

gdip::GdipPtr<gdip::GpFont> caption_font(const FontSpec& font) {
  return gdip::GdipPtr<gdip::GpFont>(create_font(font.face, static_cast<float>(font.size), font.style, gdip::UnitPixel));
}
}  // namespace

// Picks one of eight images: 0 to 3 for checked and 4 to 7 for unchecked, each in the order
// normal, hover, pressed, disabled. Disabled beats the others, and hover beats pressed. An
// unchecked control that is pressed without hover gives 4 + 2 = 6. The order must stay the same as
// in the list that set_style_images fills.
StyleImage style_image_for(bool checked, bool hover, bool pressed, bool disabled) {
  std::int32_t offset = 0;
  if (hover && !disabled) {
    offset = 1;
  } else if (pressed && !disabled) {
    offset = 2;
  } else if (disabled) {
    offset = 3;
  }
  return static_cast<StyleImage>((checked ? 0 : 4) + offset);
}

void draw_toggle_caption(Canvas& canvas, const std::string& text, const FontSpec& font, const RectF& glow_rect,
                         const RectF& plain_rect, std::int32_t colour, std::int32_t format_flags) {
  // Kept in a local because the options below carry only a bare pointer to it, which must stay
  // valid until the caption is drawn.
  const gdip::GdipPtr<gdip::GpStringFormat> format = caption_format(format_flags);
  draw_control_caption(canvas, text, font,
                       {.glow_rect = glow_rect,
                        .plain_rect = plain_rect,
                        .colour = colour,
                        .alpha = CAPTION_ALPHA,
                        .align = gdip::StringAlignmentNear,
                        .line_align = gdip::StringAlignmentCenter,
                        .font_unit = gdip::UnitPixel,
                        .format = format.get()});
}

// Draws a dotted frame around the measured caption rather than around the whole control. If the
// font cannot be made or the text cannot be measured, no frame is drawn.
void draw_caption_focus_frame(Canvas& canvas, const std::string& text, const FontSpec& font, const RectF& plain_rect,
                              std::int32_t format_flags) {
  const gdip::GdipPtr<gdip::GpStringFormat> format = caption_format(format_flags);
  const gdip::GdipPtr<gdip::GpFont> face = caption_font(font);
  if (face == nullptr) return;
  RectF layout = plain_rect;
  // The layout goes up one pixel here and the frame one more when it is drawn. plain_rect itself
  // is left alone, as this is a copy.
  layout.y -= 1;
  RectF box;
  if (!canvas.measure_string(text, face.get(), &layout, format.get(), &box)) return;
  // A caption with a glow takes more room than the measured text, so its frame is two pixels
  // wider.
  if (font.glow) box.width += 2;
  gdip::GpPen* raw = nullptr;
  gdip::GdipCreatePen1(color_to_argb(0, FOCUS_FRAME_ALPHA), 1, gdip::UnitPixel, &raw);
  const gdip::GdipPtr<gdip::GpPen> pen(raw);
  gdip::GdipSetPenDashStyle(pen.get(), gdip::DashStyleDot);
  canvas.draw_rectangle(pen.get(), box.x, box.y - 1, box.width, box.height);
}

// Scales the image about its own centre and centres it vertically in the given height. A 20 by 16
// image at x 0 and top 0, in a height of 30 with scale 0.5, is drawn at 5, 11 as 10 by 8. The
// answer is the unscaled 20 by 16, so it does not vary with the scale; an image that cannot be
// decoded gives an empty size.
DrawnSize draw_centred_image(Canvas& canvas, const Bytes& image, float x, float top, float height, float scale) {
  const DecodedImage decoded(image);
  if (decoded.handle() == nullptr) return {};
  const auto w = static_cast<float>(decoded.width);
  const auto h = static_cast<float>(decoded.height);
  canvas.draw_image_scaled(decoded.handle(), x + (w - w * scale) / 2.0f, top + (height - h * scale) / 2.0f, w * scale,
                           h * scale);
  return {w, h};
}

// Looks the control up by window and index. A missing window, a missing control or one of another
// class all answer false, the same as an unchecked toggle.
bool ToggleControl::checked_at(win::HWND window, std::int32_t index) {
  const WindowRecord* record = window_record_of(window);
  const ControlRecord* control = record != nullptr ? record->control(index) : nullptr;
  const auto* toggle = control != nullptr ? dynamic_cast<const ToggleControl*>(UiObject::from_id(control->control_object))
                                          : nullptr;
  return toggle != nullptr && toggle->checked();
}

// Chooses between two ways to paint and remembers the choice for end. Only hover and normal paints
// can fade; they draw on a DC made here, and the rest go to m_paint. False means that there is
// nothing to draw on.
bool TogglePaint::begin(PaintReason reason, bool fade) {
  m_fading = fade && (reason.is_hover() || reason.code() == PAINT_NORMAL);
  if (!m_fading) return m_paint.begin(reason);
  // The fading way does not go through m_paint.begin, so it checks for itself that the control and
  // its window are registered.
  if (m_control.get_index() < 1 || window_index_of(m_control.get_host_window()) < 1) return false;
  m_face.reset(m_control.new_control_dc());
  if (!m_face ||
      !m_canvas.create_from_hdc(m_face.get(), std::nullopt, m_control.get_index(), m_control.get_host_window())) {
    return false;
  }
  gdip::GdipSetTextRenderingHint(m_canvas.graphics(), gdip::TextRenderingHintAntiAliasGridFit);
  m_control.set_custom_draw_args(0, 0, 0, 0, std::string());
  return true;
}

void TogglePaint::end() {
  if (!m_fading) {
    m_paint.end();
    return;
  }
  // No graphics means that begin did not get as far as a canvas, so there is nothing to finish.
  if (m_canvas.graphics() == nullptr) return;
  if (m_control.capture_pending()) {
    // The capture takes the face: nothing is shown and no DC is left behind.
    m_canvas.release();
    m_control.store_capture(m_face.release());
    return;
  }
  // Finishing draws through the canvas, so it comes before the release. The canvas in turn is
  // released before the DC it was made on is handed over.
  finish_control_paint(m_control.get_host_window(), m_control.custom_draw_routine(),
                       m_control.custom_draw_enabled() ? 1 : 0, m_control.get_index(), m_canvas.graphics(),
                       m_face.get());
  m_canvas.release();
  // Gives up ownership of the DC: after release, m_face no longer frees it.
  m_control.queue_animation(m_face.release(), {.id = m_control.get_index()});
}

std::int32_t ToggleControl::create_plain_kind(win::HWND host, const Placement& place, const std::string& caption,
                                              std::int32_t checked, std::int32_t type) {
  SkinState skin;
  return attach(host, {.place = place, .caption = caption, .focusable = true, .skin = &skin, .type = type}, checked);
}

std::int32_t ToggleControl::create_image_kind(win::HWND host, const ImageOptions& o, std::int32_t type) {
  // A value here means that creation ends now with that answer, before m_state has been touched.
  if (const auto answer = begin_create(host)) return *answer;
  // The look is stored before attach because creating the control already paints it.
  m_state.image_kind = true;
  m_state.image_look = ButtonLook::Flat;
  m_state.image_face = o.face;
  m_state.checked_pressed = o.checked_pressed;
  return attach(host, focusable_control_options(o, type), o.checked);
}

// Creates the kind drawn from one image per state. A ready skin wins: the images are then not
// stored, and the caption is shown unless the options say otherwise. Without a skin the images are
// used if there is a normal one, and the caption is hidden by default. With neither, both settings
// stay as they were.
std::int32_t ToggleControl::create_states_kind(win::HWND host, const StatesOptions& o, std::int32_t type) {
  if (const auto answer = begin_create(host)) return *answer;
  m_state.image_kind = true;
  m_state.image_look = ButtonLook::StateImages;
  m_state.tip_text = o.tip;
  m_state.checked_pressed = o.checked_pressed;
  const bool skin_ready = o.skin != nullptr && o.skin->is_ready();
  if (skin_ready) {
    m_state.show_caption = o.show_caption.value_or(true);
  } else if (!o.images.normal.empty()) {
    m_state.state_images = o.images.with_fallbacks();
    m_state.show_caption = o.show_caption.value_or(false);
  }
  const std::int32_t index = attach(host, focusable_control_options(o, type), o.checked);
  if (index < 1) return index;
  // The tooltip waits for a successful creation, since the tool is registered under the control's
  // index and bounds.
  if (!m_state.tip_text.empty()) {
    m_tooltip.create(host);
    m_tooltip.add_tool(m_state.tip_text, index, get_bounds());
  }
  return index;
}

bool ToggleControl::set_image(const std::optional<Bytes>& image, std::optional<bool> icon_above) {
  store_given(m_state.image_face.image, image);
  store_given(m_state.image_face.icon_above, icon_above);
  return m_state.image_face.icon_above;
}

// Changes the stored images and answers the caption flag as it stands after the call. It does not
// paint, so a new image shows at the next paint.
bool ToggleControl::set_state_images(const std::optional<Bytes>& normal, const std::optional<Bytes>& hover,
                                     const std::optional<Bytes>& pressed, const std::optional<Bytes>& disabled,
                                     std::optional<bool> show_caption) {
  StateImageChanges{normal, hover, pressed, disabled}.apply_to(m_state.state_images);
  store_given(m_state.show_caption, show_caption);
  return m_state.show_caption;
}

bool ToggleControl::focus_frame(std::optional<bool> flag) {
  store_given(m_state.show_focus_frame, flag);
  return m_state.show_focus_frame;
}

void ToggleControl::set_style_images(const Bytes& checked_normal, const Bytes& unchecked_normal, bool repaint,
                                     const std::optional<Bytes>& checked_hover,
                                     const std::optional<Bytes>& checked_pressed,
                                     const std::optional<Bytes>& checked_disabled,
                                     const std::optional<Bytes>& unchecked_hover,
                                     const std::optional<Bytes>& unchecked_pressed,
                                     const std::optional<Bytes>& unchecked_disabled) {
  // Listed in StyleImage order. A missing image falls back to the normal one of the same checked
  // state, so an unchecked control never borrows a checked image.
  m_state.style_images = {checked_normal,
                    checked_hover.value_or(checked_normal),
                    checked_pressed.value_or(checked_normal),
                    checked_disabled.value_or(checked_normal),
                    unchecked_normal,
                    unchecked_hover.value_or(unchecked_normal),
                    unchecked_pressed.value_or(unchecked_normal),
                    unchecked_disabled.value_or(unchecked_normal)};
  m_state.style_images_set = true;
  // Called with the new images already stored and before the repaint, so that whatever it changes
  // is part of that paint.
  on_style_images_set();
  if (repaint) paint(PAINT_FULL);
}

void ToggleControl::draw_image_face(Canvas& canvas, bool hover, bool pressed, const FontSpec& font) {
  // Declared here because the face may hold a pointer to it, which has to stay valid until the
  // drawing is done.
  SkinState skin;
  draw_button_face(canvas, button_face(hover, pressed, font, skin));
}

std::int32_t ToggleControl::attach(win::HWND host, const ControlCreateOptions& options, std::int32_t checked) {
  // The first paint, made by the creation, already shows the state.
  const std::int32_t before = get_state_value();
  set_state_value(checked);
  const std::int32_t index = create_control(host, options);
  // A failed creation brings back the value from before the call, so the object does not keep a
  // state it never showed.
  set_state_value(index > 0 ? checked : before);
  return index;
}

// Gathers everything the button drawing needs. The checked state travels as hot, so a checked
// toggle is drawn with the hot look even when the mouse is elsewhere. The accent colour and icon
// position apply only to the image look, and the image caption only to state images. The caller
// owns skin and must keep it alive as long as the face.
ButtonFace ToggleControl::button_face(bool hover, bool pressed, const FontSpec& font, SkinState& skin) {
  // refresh_shadow is given the skin first and is_ready is asked second; if either fails, the face
  // gets no skin and is drawn without one.
  const bool use_skin = refresh_shadow(&skin) != 0 && skin.is_ready();
  const bool states = m_state.image_look == ButtonLook::StateImages;
  ButtonFace face{.width = width(),
                  .height = height(),
                  .text = get_caption_text(),
                  .icon = m_state.image_face.image,
                  .accent_colour = states ? 0 : m_state.image_face.accent_colour,
                  .text_colour = font.colour,
                  .disabled_text_colour = TOGGLE_DISABLED_TEXT_COLOUR,
                  .hot_frame = true,
                  .look = m_state.image_look,
                  .hover = hover,
                  .pressed = pressed,
                  .disabled = disabled() != 0,
                  .icon_above = !states && m_state.image_face.icon_above,
                  .skin = use_skin ? &skin : nullptr,
                  .image_caption = states && m_state.show_caption,
                  .hot = checked(),
                  .hot_pressed = m_state.checked_pressed};
  take_font(face, font);
  if (states) face.images = m_state.state_images;
  return face;
}

// Draws the image for the current state at the left edge, centred in the control's height, and
// passes on its unscaled size.
DrawnSize ToggleControl::draw_style_image(Canvas& canvas, bool hover, bool pressed) {
  const StyleImage which = style_image_for(checked(), hover, pressed, disabled() != 0);
  return draw_centred_image(canvas, m_state.style_images[static_cast<std::size_t>(which)], 0, 0,
                            static_cast<float>(height()));
}

// Returns all settings to their defaults, images and tip text included, so nothing carries over to
// a later creation on the same object.
void ToggleControl::on_window_end() {
  m_state = {};
  m_tooltip.destroy();
}

// A hidden control gets an empty rectangle, which leaves the tooltip no area for the mouse to rest
// on.
void ToggleControl::place_tool(bool shown) {
  m_tooltip.set_tool_rect(get_index(), shown ? get_bounds() : win::RECT{});
}

std::optional<win::LRESULT> ToggleControl::on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                                      win::LPARAM lparam) {
  switch (message) {
    case win::WM_MOVE:
      if (!m_state.tip_text.empty()) {
        // The move is handled first so that get_bounds gives the new place to the tool. Answering
        // the result, not an empty value, keeps the message from being handled a second time.
        const win::LRESULT result = call_handle_message(window, message, wparam, lparam);
        place_tool();
        return result;
      }
      break;
    case win::WM_SHOWWINDOW:
      // Only the tool is adjusted here; the message then goes on to its usual handling through the
      // empty answer.
      place_tool(wparam == 1);
      break;
    default:
      break;
  }
  return std::nullopt;
}

// These are the two reasons that TogglePaint::begin accepts for a fade.
void ToggleControl::on_hover(bool inside) { paint(inside ? PAINT_HOVER : PAINT_NORMAL); }

void ToggleControl::on_press(std::int32_t) { show_pressed(); }

// A press that is let go without counting as a click changes nothing here.
void ToggleControl::on_release(std::int32_t, bool clicked) {
  if (clicked) on_click();
}

// The key way fires the click routine itself after the state has been handled, whereas on_release
// only calls on_click.
void ToggleControl::on_click_key() {
  on_click();
  fire_click_routine();
}

InputResult ToggleControl::on_focus_gained(const FocusEvent&) {
  on_focus(true);
  return INPUT_PASSED;
}

InputResult ToggleControl::on_focus_lost(const FocusEvent&) {
  // The press is dropped before the focus change is handled, so a control that loses the focus
  // while held down is not left pressed.
  cancel_press();
  on_focus(false);
  return INPUT_PASSED;
}

// Runs once the message has been handled and acts only on a lost focus. Radio buttons and check
// boxes are then repainted in full; other control types are left as they are. The record is looked
// up afresh and may be null.
void ToggleControl::after_input(const InputMessage& message) {
  if (message.message != win::WM_KILLFOCUS) return;
  const ControlRecord* record = control_record();
  if (record != nullptr && (record->control_type == CT_RADIO || record->control_type == CT_CHECKBOX)) {
    paint(PAINT_FULL);
  }
}

}  // namespace toolkit
