#include "toolkit/controls/push_button.h"

#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/controls/decoded_image.h"
#include "toolkit/core/events.h"
#include "toolkit/core/font_values.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/render/paint_cycle.h"
#include "toolkit/window/input_routing.h"

namespace toolkit {

using support::Value;

std::int32_t Button::create(win::HWND host, const CreateOptions& o) {
  if (const auto answer = creation_answer(host)) return *answer;
  m_state.look = ButtonLook::Style;
  m_state.icon_look.frame_always = true;
  m_state.tip_text = o.tip;
  if (o.style && (o.style->normal.fill_colour != 0 || o.style->normal.fill_alpha != 0 ||
                  o.style->normal.tint_colour != 0)) {
    m_style = *o.style;
    if (m_style.corner_radius == 0) m_style.corner_radius = o.corner_radius;
  } else {
    m_style = default_button_style();
    if (o.corner_radius != 0) m_style.corner_radius = o.corner_radius;
  }
  ControlCreateOptions control = focusable_control_options(o, CT_BUTTON);
  control.back_colour = 0xFFFFFF;
  control.second_colour = 0xECECEC;
  return finish_create(create_control(host, control));
}

std::int32_t Button::create_image(win::HWND host, const ImageOptions& o) {
  if (const auto answer = begin_create(host)) return *answer;
  m_state.look = ButtonLook::Flat;
  m_state.icon_look = o.icon_look;
  if (m_state.icon_look.frame_always) m_state.icon_look.hot_frame = true;
  m_state.tip_text = o.tip;
  ControlCreateOptions control = focusable_control_options(o, CT_BUTTON_IMAGE);
  control.back_colour = m_state.icon_look.accent_colour;
  return finish_create(create_control(host, control));
}

std::int32_t Button::create_states(win::HWND host, const StatesOptions& o) {
  if (const auto answer = begin_create(host)) return *answer;
  m_state.images = o.images.with_fallbacks();
  Placement place = o.place.sized({0, 0});
  if (!m_state.images.normal.empty() && (!o.place.width || !o.place.height)) {
    const DecodedImage normal(m_state.images.normal);
    place = o.place.sized({normal.width, normal.height});
  }
  m_state.tip_text = o.tip;
  m_image_caption = !o.caption.empty();
  m_state.look = ButtonLook::StateImages;
  return finish_create(create_control(host, {.place = place,
                                             .caption = o.caption,
                                             .focusable = true,
                                             .type = CT_BUTTON_STATES}));
}

std::int32_t Button::finish_create(std::int32_t index) {
  if (index > 0 && !m_state.tip_text.empty()) set_tip(m_state.tip_text);
  return index;
}

void Button::set_icon(const Bytes& icon, std::optional<bool> icon_above, std::optional<bool> hot_frame,
                      std::optional<bool> frame_always, bool redraw_now) {
  m_state.icon_look.icon = icon;
  store_given(m_state.icon_look.icon_above, icon_above);
  store_given(m_state.icon_look.hot_frame, hot_frame);
  store_given(m_state.icon_look.frame_always, frame_always);
  if (redraw_now) redraw();
}

bool Button::set_state_images(const std::optional<Bytes>& normal, const std::optional<Bytes>& hover,
                              const std::optional<Bytes>& pressed, const std::optional<Bytes>& disabled,
                              bool redraw_now) {
  if (m_state.look != ButtonLook::StateImages) return false;
  StateImageChanges{normal, hover, pressed, disabled}.apply_to(m_state.images);
  if (redraw_now) {
    redraw();
    send_control_message(get_index(), get_host_window(), win::WM_MOUSELEAVE, 0, 0);
  }
  return true;
}

StateImages Button::state_images() const { return m_state.images; }

void Button::set_colour(std::int32_t accent, std::optional<std::int32_t> press_tint) {
  m_state.icon_look.accent_colour = accent;
  m_state.press_tint = press_tint.value_or(accent);
  redraw();
}

void Button::on_window_end() {
  m_state = {};
  m_tooltip.destroy();
}

void Button::set_tip(const std::string& text) {
  m_state.tip_text = text;
  const std::int32_t index = get_index();
  if (index < 1) return;
  if (!text.empty() && m_tooltip.window() == 0) m_tooltip.create(get_host_window());
  // A new tool starts with an empty rectangle: the next hover or move places it.
  m_tooltip.set_tip(index, text);
}

void Button::place_tool(bool shown) {
  m_tooltip.set_tool_rect(get_index(), shown ? get_bounds() : win::RECT{});
}

ButtonFace Button::face(bool hover, bool pressed, const FontSpec& font, SkinState& skin) {
  const bool use_skin = refresh_shadow(&skin) != 0 && skin.is_ready();
  ButtonFace face{.width = width(),
                  .height = height(),
                  .text = text(),
                  .icon = m_state.icon_look.icon,
                  .disabled_icon = m_state.icon_look.icon,
                  .accent_colour = m_state.icon_look.accent_colour,
                  .text_colour = font.colour,
                  .disabled_text_colour = BUTTON_DISABLED_TEXT_COLOUR,
                  .flat_align = 0,
                  .hot_frame = m_state.icon_look.hot_frame,
                  .look = m_state.look,
                  .images = m_state.images,
                  .hover = hover,
                  .pressed = pressed,
                  .disabled = disabled() != 0,
                  .icon_above = m_state.icon_look.icon_above,
                  .skin = use_skin ? &skin : nullptr,
                  .image_caption = m_image_caption,
                  .frame_always = !hover && !pressed && m_state.icon_look.frame_always,
                  .press_tint = m_state.press_tint,
                  .style = m_style};
  take_font(face, font);
  return face;
}

void Button::paint(PaintReason reason) {
  if (is_window(get_host_window()) == 0) return;
  const FontSpec font = resolve_theme_font();
  ControlPaint paint(*this);
  if (!paint.begin(reason)) return;
  SkinState skin;
  draw_button_face(paint.canvas(), face(reason.is_hover(), reason.is_pressed(), font, skin));
  paint.end();
}

win::UniqueDc Button::render_face(bool hover) {
  if (disabled() != 0) return {};
  const win::HWND host = get_host_window();
  win::UniqueDc dc(new_control_dc());
  if (!dc) return {};
  const FontSpec font = resolve_theme_font();
  Canvas canvas;
  if (!canvas.create_from_hdc(dc.get(), std::nullopt, get_index(), host)) return {};
  SkinState skin;
  draw_button_face(canvas, face(hover, false, font, skin));
  // The paint event sees the face; a picture that is not the control's layer stays ours, unframed
  // (the fade puts it where the control's picture sits in a framed layer).
  finish_control_paint(host, custom_draw_routine(), custom_draw_enabled() ? 1 : 0, get_index(), canvas.graphics(),
                       dc.get());
  canvas.release();
  return dc;
}

void Button::fade_to(bool hover) {
  win::UniqueDc face_dc = render_face(hover);
  if (!face_dc) return;
  AnimationOptions fade;
  if (m_state.look == ButtonLook::Style) fade.corner_radius = BUTTON_FADE_CORNER;
  queue_animation(face_dc.release(), fade);
}

std::optional<win::LRESULT> Button::on_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                               win::LPARAM lparam) {
  switch (message) {
    case MSG_CONTROL_CLICK:
      fade_to(true);
      break;
    case win::WM_SHOWWINDOW:
      place_tool(wparam == 1);
      break;
    case win::WM_MOVE:
      if (!m_state.tip_text.empty()) {
        const win::LRESULT result = call_handle_message(window, message, wparam, lparam);
        place_tool();
        m_tooltip.update_text(get_index(), m_state.tip_text);
        return result;
      }
      break;
    default:
      break;
  }
  return std::nullopt;
}

void Button::on_hover(bool inside) {
  if (inside && !m_state.tip_text.empty()) {
    place_tool();
    m_tooltip.update_text(get_index(), m_state.tip_text);
  }
  fade_to(inside);
}

void Button::on_press(std::int32_t) {
  stop_animations();
  paint(PAINT_PRESSED);
}

std::int32_t Button::create(win::HWND host) { return create(host, CreateOptions{}); }

}  // namespace toolkit
