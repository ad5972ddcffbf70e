// SkinWindowFields: the state a skinned top-level window keeps beside its UiObject members: its
// handles, frame and background settings, the input and focus state of its window procedure, its
// modal bookkeeping and its anchored layout. The window (SkinWindow) owns it and answers for it
// through its operations; only the window's own behaviour and rendering layers (toolkit/render,
// toolkit/window) read and write the record directly, through SkinWindow::fields(). Flags are
// bool; numbers that the program or a window message sees keep their values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/core/method_thunk.h"
#include "toolkit/core/window_event.h"
#include "toolkit/base/value_records.h"
#include "toolkit/graphics/skin_state.h"

namespace toolkit {

// Caption-button bits.
inline constexpr std::int32_t CAPTION_CLOSE = 1;
inline constexpr std::int32_t CAPTION_MAXIMIZE = 2;
inline constexpr std::int32_t CAPTION_MINIMIZE = 4;
inline constexpr std::int32_t CAPTION_MENU = 8;
inline constexpr std::int32_t CAPTION_SKIN = 16;

// Picture placements (the background mode).
inline constexpr std::int32_t PICTURE_TOP_LEFT = 0;
inline constexpr std::int32_t PICTURE_TOP_RIGHT = 1;
inline constexpr std::int32_t PICTURE_CENTRED = 2;
inline constexpr std::int32_t PICTURE_STRETCHED = 3;
inline constexpr std::int32_t PICTURE_TILED = 4;

// Caption-button styles.
inline constexpr std::int32_t CAPTION_STYLE_STRIP = 0;
inline constexpr std::int32_t CAPTION_STYLE_FRAMED = 1;

// A callback the window made of one of its own numbered operations (SkinWindow::method_thunk).
struct CachedThunk {
  std::int32_t number = 0;  // as method_thunk was given it
  MethodThunk thunk;
};

struct SkinWindowFields {
  std::vector<CachedThunk> thunk_cache;
  std::vector<SkinState> part_skins;
  win::HWND owner_hwnd = 0;
  win::HWND hwnd = 0;
  bool is_maximized = false;
  bool maximized_shown = false;
  bool is_minimized = false;
  // The window's own procedure; for an adopted window the procedure it had before (as the number
  // GetWindowLongA(GWL_WNDPROC) answered).
  MethodThunk wndproc_thunk;
  win::LONG_PTR previous_proc = 0;
  Bytes background_image;
  // PICTURE_*; PICTURE_TOP_LEFT when there is no picture.
  std::int32_t background_mode = PICTURE_TOP_LEFT;
  bool background_nine_slice = false;
  SkinState background_skin;
  std::int32_t background_colour = -1;
  std::int32_t opacity = 255;
  std::int32_t last_hover_control = 0;
  std::int32_t hover_control = 0;
  std::int32_t focus_control = 0;
  bool hover_tracked = false;
  bool corner_grip = false;
  std::int32_t border_colour = 0;
  bool resizable = true;
  std::int32_t border_width = 0;
  bool follow_owner = false;
  std::int32_t owner_embed_index = 0;
  bool repaint_pending = false;
  bool is_embedded = false;
  bool was_popup = false;
  bool modal = false;
  // The window's events, each called with the window first.
  WindowEvent<> on_created;
  // Answers 1 to let the window close.
  WindowEvent<> on_close_query;
  // The new width and height, while the window is shown.
  WindowEvent<std::int32_t, std::int32_t> on_resizing;
  // The new left and top.
  WindowEvent<std::int32_t, std::int32_t> on_moving;
  // The screen changed (WM_DISPLAYCHANGE): answers 1 when it placed the window itself; otherwise
  // the window is brought within the user's reach (screen_reach.h).
  WindowEvent<> on_screen_changed;
  WindowEvent<> on_skin_button;
  WindowEvent<> on_menu_button;
  std::int32_t show_effect = 0;
  std::int32_t hide_effect = 0;
  bool layered = true;
  bool rounded = false;
  std::int32_t border_option = 0;
  std::int32_t frame_option = 0;
  bool size_limits_enabled = false;
  std::int32_t min_width = 0;
  std::int32_t min_height = 0;
  std::int32_t max_width = 0;
  std::int32_t max_height = 0;
  std::int32_t window_width = 0;
  std::int32_t window_height = 0;
  bool size_grew = false;
  win::UINT_PTR fade_timer_id = 768;
  std::int32_t fade_alpha = 0;
  bool clamp_negative_top = false;
  bool is_created = false;
  std::string class_name;
  bool show_title = true;
  win::RECT title_rect;
  Bytes icon_image;
  win::HCURSOR window_cursor = 0;
  bool restored_from_minimize = false;
  bool modal_released = false;
  bool drag_armed = false;
  // 1 from a WM_MOVING of the system move loop until the loop gives up the capture: the loop
  // moves the window after each WM_MOVING, so the last message is rarely WM_MOVING itself.
  bool loop_moved = false;
  std::int32_t caption_button_style = 0;
  std::vector<win::HWND> disabled_windows;
  bool not_layered = false;
  std::int32_t maximize_button_index = 0;
  std::int32_t maximize_zone_height = -1;
  // One call for each file dropped: the address of its name (alive during the call), the drop's
  // lparam and the control under the mouse.
  WindowEvent<support::Value, win::LPARAM, std::int32_t> on_drop_files;
  std::int32_t border_alpha = 255;
  std::int32_t frame_colour_2 = 0;
  std::int32_t frame_alpha_2 = 0;
  std::int32_t corner_radius = 0;
  Int4Record caption_area;
  bool caption_locked = false;
  // The caption buttons' events: a non-zero answer takes the button's action over. The maximise
  // button's value is 1 to maximise, 0 to restore.
  WindowEvent<> on_minimize_button;
  WindowEvent<std::int32_t> on_maximize_button;
  WindowEvent<> on_close_button;
  std::int32_t caption_buttons = 0;
  bool mouse_captured = false;
  std::string window_text;
  bool key_down_seen = false;
  std::int32_t frame_hit_margin = 3;
  std::int32_t last_pressed_control = 0;
  bool close_allowed = false;
  win::UINT last_message = 0;
  bool double_clicked = false;
  win::WPARAM last_mouse_keys = 0;
  bool close_posted = false;
  win::RECT layout_origin;
  std::vector<std::int32_t> anchored_controls;
  // While the mouse rests: the control under it, the point in that control (or the window) and
  // the time it has rested in milliseconds. Its routine's number is the rest timer's id.
  WindowEvent<std::int32_t, std::int32_t, std::int32_t, std::int32_t> on_mouse_rest;
  win::UINT_PTR rest_timer_id = 0;
  std::int32_t rest_elapsed = 0;
  std::int32_t record_index = 0;
};

}  // namespace toolkit
