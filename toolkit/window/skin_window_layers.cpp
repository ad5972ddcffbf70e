/*
 * Connects the window core's rendering and behaviour seams to the free functions that do the work,
 * so that code holding only a seam interface reaches the real painting, input and sizing
 * operations. A call arrives at one of two objects, goes on to a function of the toolkit
 * namespace, and an answer, where there is one, comes back unchanged. The two classes add no
 * fields of their own, so one object of each serves all windows and the window is passed in with
 * the call. install_window_layers() puts both in place and has to run before windows depend on
 * them; ui_startup() does so right after starting GDI+.
 */
#include "toolkit/window/skin_window_layers.h"

#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/render/caption_title.h"
#include "toolkit/render/hit_testing.h"
#include "toolkit/render/paint_cycle.h"
#include "toolkit/render/skin_shadow_window.h"
#include "toolkit/render/window_extras.h"
#include "toolkit/window/input_routing.h"
#include "toolkit/window/message_forwarding.h"
#include "toolkit/window/timer_thread.h"
#include "toolkit/window/window_background.h"
#include "toolkit/window/window_commands.h"
#include "toolkit/window/window_effects.h"
#include "toolkit/window/window_presentation.h"
#include "toolkit/window/window_refresh.h"
#include "toolkit/window/window_shape.h"
#include "toolkit/window/window_teardown.h"

namespace toolkit {

// --- Rendering ---------------------------------------------------------------------------------------

std::int32_t SkinWindowRendering::control_from_point(SkinWindow& window, std::int32_t x, std::int32_t y) {
  // The toolkit:: prefix is needed wherever the member and the free function share a name:
  // unqualified, the name would find this member first, and since the arguments fit it too, the
  // call would recurse without end.
  return toolkit::control_from_point(window, x, y);
}

void SkinWindowRendering::paint_window(SkinWindow& window, bool compose, bool repaint_controls) {
  toolkit::paint_window(window, compose, repaint_controls);
}

void SkinWindowRendering::redraw(SkinWindow& window, bool repaint_now) { refresh(window, repaint_now); }

void SkinWindowRendering::present(SkinWindow& window, win::HWND hwnd) { toolkit::present(window, hwnd); }

void SkinWindowRendering::repaint(SkinWindow& window, win::HWND hwnd) { present_first(window, hwnd); }

void SkinWindowRendering::draw_fade_step(SkinWindow& window, std::int32_t alpha) {
  background_fade_step(window, alpha);
}

void SkinWindowRendering::end_background_fade(SkinWindow& window) { toolkit::end_background_fade(window); }

void SkinWindowRendering::release_background_layer(SkinWindow& window) {
  // An empty UniqueDc takes the layer's place, so the window holds no background DC until
  // set_background_layer is given a real one.
  WindowExtras::of(window).set_background_layer(window.hwnd(), win::UniqueDc());
}

void SkinWindowRendering::layout_title_rect(SkinWindow& window) { toolkit::layout_title_rect(window); }

void SkinWindowRendering::draw_window_title(SkinWindow& window) {
  // The canvas serves this one call and is released as soon as the title is drawn, so nothing of
  // it carries over to the next title draw.
  Canvas canvas;
  toolkit::draw_window_title(window, canvas, false);
  canvas.release();
}

void SkinWindowRendering::set_title_font(SkinWindow& window, const TitleFont& font) {
  toolkit::set_title_font(window, font);
}

// Renews the cached picture DC only: set_picture_layer decodes the bytes into it, or drops it when
// they are empty, and paints nothing on the window. A caller that wants the change to show has to
// ask for a paint as well.
void SkinWindowRendering::cache_background_image(SkinWindow& window, const Bytes& picture) {
  set_picture_layer(window, picture);
}

std::int32_t SkinWindowRendering::pixel_at(SkinWindow& window, std::int32_t x, std::int32_t y) {
  return toolkit::pixel_at(window, x, y);
}

void SkinWindowRendering::apply_region(SkinWindow& window) { update_window_region(window); }

// Takes the shadow's own handle instead of a SkinWindow, because the call comes from a window
// procedure: shadow_wnd_proc_entry forwards here through window_rendering(), so a rendering layer
// that replaces this one receives the shadow's messages too.
win::LRESULT SkinWindowRendering::skin_shadow_proc(win::HWND shadow, win::UINT message, win::WPARAM wparam,
                                                   win::LPARAM lparam) {
  return toolkit::skin_shadow_proc(shadow, message, wparam, lparam);
}

void SkinWindowRendering::paint_skin_shadow(win::HWND shadow) { toolkit::paint_skin_shadow(shadow); }

// --- Behaviour -----------------------------------------------------------------------------------------

void SkinWindowBehaviour::route_mouse_move(SkinWindow& window, win::HWND hwnd, win::LPARAM lparam,
                                           win::WPARAM wparam) {
  // lparam comes before wparam here, the reverse of route_mouse_wheel; keep the order in step with
  // the free function when changing either signature.
  toolkit::route_mouse_move(window, hwnd, lparam, wparam);
}

void SkinWindowBehaviour::route_mouse_wheel(SkinWindow& window, win::HWND hwnd, win::UINT message,
                                            win::WPARAM wparam, win::LPARAM lparam) {
  toolkit::route_mouse_wheel(window, hwnd, message, wparam, lparam);
}

bool SkinWindowBehaviour::route_button(SkinWindow& window, MouseButtonAction action, win::HWND hwnd,
                                       win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  return toolkit::route_button(window, action, hwnd, message, wparam, lparam);
}

void SkinWindowBehaviour::update_border_cursor(SkinWindow& window, win::HWND hwnd, win::LPARAM point) {
  update_edge_cursor(window, hwnd, point);
}

void SkinWindowBehaviour::drag_or_resize(SkinWindow& window, win::HWND hwnd, win::LPARAM point) {
  start_move_or_resize(window, hwnd, point);
}

void SkinWindowBehaviour::on_size(SkinWindow& window, win::HWND hwnd, win::WPARAM wparam, win::LPARAM lparam) {
  toolkit::on_size(window, hwnd, wparam, lparam);
}

void SkinWindowBehaviour::on_move(SkinWindow& window, win::HWND hwnd, win::WPARAM wparam, win::LPARAM lparam) {
  toolkit::on_move(window, hwnd, wparam, lparam);
}

bool SkinWindowBehaviour::focus_control(SkinWindow& window, std::int32_t index) {
  return set_focus_control(window, index);
}

void SkinWindowBehaviour::focus_next_control(SkinWindow& window) { toolkit::focus_next_control(window); }

// There is no default branch: a value outside the four commands does nothing.
void SkinWindowBehaviour::run_command(SkinWindow& window, WindowCommand command) {
  switch (command) {
    case WindowCommand::Close: post_close(window); break;
    case WindowCommand::Maximize: maximize(window); break;
    case WindowCommand::Minimize: minimize(window); break;
    case WindowCommand::Restore: restore(window); break;
  }
}

void SkinWindowBehaviour::apply_bounds(SkinWindow& window) {
  // The default-built argument means that this call brings no position or size of its own.
  set_bounds(window, {});
}

void SkinWindowBehaviour::forward_listed_message(SkinWindow& window, win::HWND hwnd, win::UINT message,
                                                 win::WPARAM wparam, win::LPARAM lparam) {
  forward_message(window, hwnd, message, wparam, lparam);
}

bool SkinWindowBehaviour::hide_with_effect(SkinWindow& window, win::HWND hwnd) {
  return toolkit::hide_with_effect(window, hwnd);
}

void SkinWindowBehaviour::release_on_destroy(SkinWindow& window) { on_nc_destroy(window); }

// May be called again: the statics are built on the first call only, so a later call puts the same
// two objects back in place of whatever a test had installed.
void install_window_layers() {
  // Set before the layers are exchanged, so that a window reached through them already finds the
  // timer factory in place.
  TimerThread::install();
  // Never destroyed: a window still alive at exit is torn down through them during static
  // destruction, in whatever order that runs.
  static SkinWindowRendering* const rendering = new SkinWindowRendering;
  static SkinWindowBehaviour* const behaviour = new SkinWindowBehaviour;
  // Starts from the set now installed and replaces two members, because exchange_window_layers is
  // handed a whole set: a freshly built one would lose the caption bar.
  WindowLayers layers = installed_window_layers();
  layers.rendering = rendering;
  layers.behaviour = behaviour;
  exchange_window_layers(layers);
}

}  // namespace toolkit
