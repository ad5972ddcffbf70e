// The button bar's input and drawing: hover with its tip, press, release and click, the fades
// between looks and the drawing of one button.
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "toolkit/controls/button_face.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/render/compositor.h"

namespace toolkit {

// Reacts to two messages but never supplies a result of its own.
std::optional<win::LRESULT> ToolBar::on_message(win::HWND, win::UINT message, win::WPARAM wparam, win::LPARAM) {
  switch (message) {
    case win::WM_MOVE: stop_animations(); break;
    case win::WM_SHOWWINDOW:
      // No tip while the bar is hidden.
      if (wparam != 1) m_tooltip.set_tool_rect(get_index(), win::RECT{});
      break;
    default: break;
  }
  return std::nullopt;
}

void ToolBar::on_hover(bool inside) {
  const win::SIZE parent = parent_size();
  if (inside) {
    m_state.parent_width = parent.cx;
    m_state.parent_height = parent.cy;
    return;
  }
  if (valid(m_state.hot_index)) {
    // A window resized meanwhile (by its maximise button, say) gets its button back at once.
    const bool resized = parent.cx != m_state.parent_width || parent.cy != m_state.parent_height;
    draw_resting(m_state.hot_index, !resized);
  }
  // With both indices at 0, coming back to the same button counts as a change in track_hot, so it
  // is drawn hot again.
  m_state.hit_index = 0;
  m_state.hot_index = 0;
}

// Without a check mode checked() answers 0, so the button rests in its normal look; with one,
// draw_button reads the same flag itself.
void ToolBar::draw_resting(std::int32_t index, bool animate) {
  const bool checked_look = checked(index) != 0;
  draw_button(index, {.refresh = true, .animate = animate, .hot = false, .pressed = checked_look});
}

void ToolBar::on_pointer_move(const MouseEvent& event) { track_hot(button_at(event.at)); }

void ToolBar::track_hot(std::int32_t hit) {
  m_state.hit_index = hit;
  // Moves within one button, or within the space between buttons, end here without any drawing.
  if (m_state.hit_index == m_state.hot_index) return;
  // A checked button goes back at once; an unchecked one fades.
  if (valid(m_state.hot_index)) draw_resting(m_state.hot_index, checked(m_state.hot_index) == 0);
  if (valid(m_state.hit_index)) {
    const win::RECT r = button_rect(m_state.hit_index);
    // to_local_x(0) is the host's left edge seen from the bar, so its negative is the bar's offset
    // in the host. For a bar at x = 50 and a button at 28 the tool starts at 78.
    const std::int32_t left = -to_local_x(0) + r.left;
    const std::int32_t top = -to_local_y(0) + r.top;
    const ToolBarButton& b = at(m_state.hit_index);
    m_tooltip.update_text(get_index(), b.tip);
    draw_button(m_state.hit_index, {.refresh = true, .animate = true, .hot = true});
    m_tooltip.set_tool_rect(get_index(), win::RECT{left, top, left + b.width, top + b.height});
  }
  // Stored last, so hot_index() still names the previous button while the two are being redrawn.
  m_state.hot_index = m_state.hit_index;
}

void ToolBar::on_press(std::int32_t hit) {
  if (!valid(hit)) return;
  // Fades are queued under the button's index, so this ends only the pressed button's fade, which
  // could otherwise go on over the look drawn below.
  stop_animations(hit);
  if (m_state.options.check_mode == TOOLBAR_CHECK_SINGLE) {
    // The value is always 1, so pressing a button that is already checked leaves it checked;
    // single-check mode has no toggle here.
    set_checked(hit, 1, true);
  } else {
    draw_button(hit, {.refresh = true, .pressed = true});
  }
}

void ToolBar::on_release(std::int32_t pressed, bool is_click) {
  // A click is a release over the button the press began on.
  const std::int32_t clicked = is_click ? pressed : 0;
  // This is looked up from the release point and may differ from `pressed`. After a press on
  // button 2 and a release over button 3, button 3 is drawn hot and the routine is told 0.
  const std::int32_t released = button_at(release_at());
  if (valid(released)) {
    stop_animations(released);
    if (m_state.options.check_mode == TOOLBAR_CHECK_SINGLE && clicked != 0) {
      set_checked(released, 1, true);
    } else {
      draw_button(released, {.refresh = true, .hot = true});
    }
  }
  // Fired last, when the new look is already drawn and nothing below depends on the buttons, which
  // the routine may change.
  m_state.click_routine.fire(*this, clicked);
}

void ToolBar::paint(PaintReason reason) {
  if (!reason.is_plain()) return;
  const win::HDC layer = rebuild_offscreen_dc(reason);
  if (layer == 0) return;
  if (capture_pending()) {
    // A capture holds the whole bar, every button in its resting look.
    const win::HDC capture = new_control_dc();
    for (std::int32_t i = 1; i <= count(); ++i) {
      const win::HDC face = render_button(i, false, checked(i) != 0);
      // A button with an empty rectangle has no picture and is left out of the capture.
      if (face == 0) continue;
      const win::RECT r = button_rect(i);
      win::BitBlt(capture, r.left, r.top, r.right - r.left, r.bottom - r.top, face, 0, 0, win::SRCCOPY);
      // BitBlt has copied the pixels, and the picture belongs to the caller of render_button, so
      // it is freed here for each button.
      delete_dc(face);
    }
    store_capture(capture);
    return;
  }
  // The buttons go onto the layer one by one without a window update; a single refresh follows,
  // and a quiet paint leaves even that out.
  for (std::int32_t i = 1; i <= count(); ++i) draw_button(i);
  if (!reason.is_quiet()) refresh();
}

win::HDC ToolBar::render_button(std::int32_t index, bool hot, bool pressed) {
  const win::RECT r = button_rect(index);
  const std::int32_t w = r.right - r.left;
  const std::int32_t h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return 0;
  const FontSpec font = resolve_theme_font();
  const ToolBarButton& b = at(index);
  // The arguments tell custom drawing which button is being drawn. Both branches below reset them,
  // so no index lingers after this button.
  set_custom_draw_args(index, 0, 0, 0, TOOLBAR_DRAW_ARG_NAMES);
  const win::HDC dc = create_image_dc(w, h);
  Canvas canvas;
  if (dc != 0 && canvas.create_from_hdc(dc, std::nullopt, get_index(), get_host_window())) {
    // Only TOOLBAR_BUTTON_DISABLED counts as disabled here: a button in state 2 ignores the mouse
    // but is drawn with its ordinary frames.
    draw_button_face(canvas, {.width = w,
                              .height = h,
                              .text = b.text,
                              .text_colour = font.colour,
                              .disabled_text_colour = TOOLBAR_DISABLED_TEXT_COLOUR,
                              .look = ButtonLook::StateImages,
                              .images = {m_images.frame(b.image_normal), m_images.frame(b.image_hot),
                                         m_images.frame(b.image_pressed), m_images.frame(b.image_disabled)},
                              .hover = hot,
                              .pressed = pressed,
                              .disabled = b.state == TOOLBAR_BUTTON_DISABLED,
                              .font_face = font.face,
                              .font_size = font.size,
                              .font_style = font.style,
                              .glow = font.glow,
                              .glow_colour = font.glow_colour,
                              .image_caption = !b.text.empty()});
    set_custom_draw_args(0, 0, 0, 0, std::string());
    finish_paint(dc, canvas);
    // The canvas lets go of the DC before it is handed back, because the caller will delete it or
    // pass it to the animation queue.
    canvas.release();
  } else {
    set_custom_draw_args(0, 0, 0, 0, std::string());
  }
  return dc;
}

void ToolBar::draw_button(std::int32_t index) { draw_button(index, DrawOptions{}); }

void ToolBar::draw_button(std::int32_t index, const DrawOptions& o) {
  if (!valid(index)) return;
  // With a check mode on, a request for the pressed look has no effect on an unchecked button, and
  // a checked one is drawn pressed without being asked.
  const bool pressed = m_state.options.check_mode != TOOLBAR_CHECK_NONE ? at(index).checked != 0 : o.pressed;
  const win::HDC face = render_button(index, o.hot, pressed);
  if (face == 0) return;
  const win::RECT r = button_rect(index);
  const std::int32_t w = r.right - r.left;
  const std::int32_t h = r.bottom - r.top;
  // When the host already waits for a repaint, the fade is dropped and the look is drawn directly
  // below.
  if (o.animate && !has_update_region()) {
    // The queue owns the picture from here on and fades it in over the old look.
    queue_animation(face, {.id = index, .x = r.left, .y = r.top, .width = w, .height = h});
    return;
  }
  // Without a layer nothing is copied, but the picture still has to be freed.
  if (const win::HDC layer = offscreen_dc(); layer != 0) win::BitBlt(layer, r.left, r.top, w, h, face, 0, 0, win::SRCCOPY);
  delete_dc(face);
  // A fade that was asked for but not possible is shown at once, so the caller's new look still
  // reaches the window. With neither option set, the caller does the refresh.
  if (o.animate || o.refresh) refresh();
}

}  // namespace toolkit
