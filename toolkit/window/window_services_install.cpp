/*
 * Fills the window core's table of hooks with the rendering and window-behaviour functions, so
 * that the core can call them through the table. Functions whose signature fits are assigned as
 * they are; lambdas adapt the others by supplying defaults, dropping arguments or making a
 * temporary object. The table is shared, so an assignment here changes the hook for all windows,
 * and it has to be filled before the core uses it.
 */
#include "toolkit/window/window_services_install.h"

#include "platform/win/gdi.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_table.h"
#include "toolkit/core/window_services.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/render/caption_title.h"
#include "toolkit/render/hit_testing.h"
#include "toolkit/render/paint_cycle.h"
#include "toolkit/render/window_extras.h"
#include "toolkit/window/input_routing.h"
#include "toolkit/window/message_forwarding.h"
#include "toolkit/window/timer_thread.h"
#include "toolkit/window/window_background.h"
#include "toolkit/window/window_commands.h"
#include "toolkit/window/window_presentation.h"
#include "toolkit/window/window_refresh.h"
#include "toolkit/window/window_teardown.h"

namespace toolkit {

void install_window_services() {
  TimerThread::install();
  WindowServices& s = window_services();
  s.control_from_point = control_from_point;
  // (compose and present, repaint every control first). The window procedure passes 0 where it
  // only wants the background rebuilt (a WM_PAINT it posts presents the window); the binding of a
  // new or adopted window leaves the flags out to compose and show the window once.
  s.paint_window = [](SkinWindow& w, std::optional<std::int32_t> compose, std::optional<std::int32_t> controls) {
    // Defaults replace absent flags, not zeros: leaving both out presents without repainting every
    // control, while a given 0 for compose stays 0.
    paint_window(w, compose.value_or(1), controls.value_or(0));
  };
  s.layout_title_rect = layout_title_rect;
  s.draw_window_title = [](SkinWindow& w, std::int32_t flag) {
    // The hook carries no canvas, so a temporary one is made for each call and released once the
    // title is drawn.
    Canvas canvas;
    draw_window_title(w, canvas, flag != 0);
    canvas.release();
  };
  s.redraw = [](SkinWindow& w, std::optional<std::int32_t> now) { refresh(w, now); };
  s.update_border_cursor = update_edge_cursor;
  s.drag_or_resize = start_move_or_resize;
  s.release_on_destroy = on_nc_destroy;
  s.route_mouse_move = route_mouse_move;
  s.route_mouse_wheel = route_mouse_wheel;
  s.route_left_down = route_left_down;
  s.route_left_up = route_left_up;
  s.route_left_double_click = route_left_double_click;
  s.route_right_down = route_right_down;
  s.route_right_up = route_right_up;
  s.route_right_double_click = route_right_double_click;
  s.on_size = on_size;
  s.on_move = on_move;
  s.fire_mouse_enter = fire_mouse_enter;
  s.fire_mouse_leave = fire_mouse_leave;
  s.set_title_font = set_title_font;
  s.post_close = post_close;
  s.maximize = [](SkinWindow& w) { maximize(w); };
  s.minimize = [](SkinWindow& w) { minimize(w); };
  s.restore = [](SkinWindow& w) { restore(w); };
  s.focus_control = set_focus_control;
  s.focus_next_control = focus_next_control;
  // The step composes and shows one frame; raising the alpha and stopping the timer are left to
  // the hook's caller.
  s.draw_fade_step = background_fade_step;
  s.present = present;
  // The DC and the number are ignored, because the presentation fetches its own window DC with the
  // child windows cut out.
  s.repaint = [](SkinWindow& w, win::HWND hwnd, win::HDC, std::int32_t) { present_first(w, hwnd); };
  s.set_bounds = [](SkinWindow& w, std::optional<std::int32_t> x, std::optional<std::int32_t> y,
                    std::optional<std::int32_t> width, std::optional<std::int32_t> height) {
    set_bounds(w, x, y, width, height);
  };
  s.forward_listed_message = forward_message;
  s.cache_background_image = set_picture_layer;
  // Reads the composition the window keeps, without composing afresh as pixel_at in
  // window_shape.cpp does for layered windows. A point outside the DC also gives -1, since
  // GetPixel's CLR_INVALID is 0xFFFFFFFF.
  s.pixel_at = [](SkinWindow& w, std::int32_t x, std::int32_t y) -> std::int32_t {
    if (window_index_of(w.hwnd()) == 0) return -1;
    return static_cast<std::int32_t>(
        win::GetPixel(static_cast<win::HDC>(get_prop(w.hwnd(), PROP_COMPOSITION_DC)), x, y));
  };
}

}  // namespace toolkit
