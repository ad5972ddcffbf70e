// The rendering and behaviour that the program's skinned windows run: the implementations of the
// window core's seams (toolkit/core/window_seams.h) over the render and window layers' operations.
// install_window_layers() installs them, with the timer runner as every object's timer; the
// toolkit's start-up calls it once, and tests that want the real layers call it too. A test that
// replaces one operation derives from these classes and overrides it.
//
// User-interface thread only.
#pragma once

#include "toolkit/core/window_seams.h"

namespace toolkit {

class SkinWindowRendering : public WindowRendering {
 public:
  std::int32_t control_from_point(SkinWindow& window, std::int32_t x, std::int32_t y) override;
  void paint_window(SkinWindow& window, bool compose, bool repaint_controls) override;
  void redraw(SkinWindow& window, bool repaint_now) override;
  void present(SkinWindow& window, win::HWND hwnd) override;
  void repaint(SkinWindow& window, win::HWND hwnd) override;
  void draw_fade_step(SkinWindow& window, std::int32_t alpha) override;
  void end_background_fade(SkinWindow& window) override;
  void release_background_layer(SkinWindow& window) override;
  void layout_title_rect(SkinWindow& window) override;
  void draw_window_title(SkinWindow& window) override;
  void set_title_font(SkinWindow& window, const TitleFont& font) override;
  void cache_background_image(SkinWindow& window, const Bytes& picture) override;
  std::int32_t pixel_at(SkinWindow& window, std::int32_t x, std::int32_t y) override;
  void apply_region(SkinWindow& window) override;
  win::LRESULT skin_shadow_proc(win::HWND shadow, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) override;
  void paint_skin_shadow(win::HWND shadow) override;
};

class SkinWindowBehaviour : public WindowBehaviour {
 public:
  void route_mouse_move(SkinWindow& window, win::HWND hwnd, win::LPARAM lparam, win::WPARAM wparam) override;
  void route_mouse_wheel(SkinWindow& window, win::HWND hwnd, win::UINT message, win::WPARAM wparam,
                         win::LPARAM lparam) override;
  bool route_button(SkinWindow& window, MouseButtonAction action, win::HWND hwnd, win::UINT message, win::WPARAM wparam,
                    win::LPARAM lparam) override;
  void update_border_cursor(SkinWindow& window, win::HWND hwnd, win::LPARAM point) override;
  void drag_or_resize(SkinWindow& window, win::HWND hwnd, win::LPARAM point) override;
  void on_size(SkinWindow& window, win::HWND hwnd, win::WPARAM wparam, win::LPARAM lparam) override;
  void on_move(SkinWindow& window, win::HWND hwnd, win::WPARAM wparam, win::LPARAM lparam) override;
  bool focus_control(SkinWindow& window, std::int32_t index) override;
  void focus_next_control(SkinWindow& window) override;
  void run_command(SkinWindow& window, WindowCommand command) override;
  void apply_bounds(SkinWindow& window) override;
  void forward_listed_message(SkinWindow& window, win::HWND hwnd, win::UINT message, win::WPARAM wparam,
                              win::LPARAM lparam) override;
  bool hide_with_effect(SkinWindow& window, win::HWND hwnd) override;
  void release_on_destroy(SkinWindow& window) override;
};

// Installs the two (never destroyed, so that they outlive every static object) and TimerThread;
// the caption bar installed, if any, stays.
void install_window_layers();

}  // namespace toolkit
