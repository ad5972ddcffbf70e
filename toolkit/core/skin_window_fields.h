// SkinWindowFields: the state a skinned top-level window keeps beside its UiObject members: its
// handles, frame and background settings, the input and focus state of its window procedure, its
// modal bookkeeping and its anchored layout. The window behaviour and rendering layers read and
// write it through SkinWindow::fields().
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/core/method_thunk.h"
#include "toolkit/base/value_records.h"
#include "toolkit/graphics/skin_state.h"

namespace toolkit {

// Caption-button bits.
inline constexpr std::int32_t CAPTION_CLOSE = 1;
inline constexpr std::int32_t CAPTION_MAXIMIZE = 2;
inline constexpr std::int32_t CAPTION_MINIMIZE = 4;
inline constexpr std::int32_t CAPTION_MENU = 8;
inline constexpr std::int32_t CAPTION_SKIN = 16;

// A thunk the window made for one of its own slots.
struct CachedThunk {
  std::int32_t slot = 0;
  MethodThunk thunk;
};

struct SkinWindowFields {
  std::vector<CachedThunk> thunk_cache;
  std::vector<SkinState> part_skins;
  win::HWND owner_hwnd = 0;
  win::HWND hwnd = 0;
  std::int32_t is_maximized = 0;
  std::int32_t maximized_shown = 0;
  std::int32_t is_minimized = 0;
  // The window's own procedure; for an adopted window the procedure it had before (as the number
  // GetWindowLongA(GWL_WNDPROC) answered).
  MethodThunk wndproc_thunk;
  win::LONG_PTR previous_proc = 0;
  Bytes background_image;
  std::int32_t background_mode = 0;
  std::int32_t background_nine_slice = 0;
  SkinState background_skin;
  std::int32_t background_colour = -1;
  std::int32_t opacity = 255;
  std::int32_t last_hover_control = 0;
  std::int32_t hover_control = 0;
  std::int32_t focus_control = 0;
  std::int32_t hover_tracked = 0;
  std::int32_t corner_grip = 0;
  std::int32_t border_colour = 0;
  std::int32_t resizable = 1;
  std::int32_t border_width = 0;
  std::int32_t follow_owner = 0;
  std::int32_t owner_embed_index = 0;
  std::int32_t repaint_pending = 0;
  std::int32_t is_embedded = 0;
  std::int32_t was_popup = 0;
  std::int32_t modal = 0;
  support::Routine on_created;
  support::Routine on_close_query;
  support::Routine on_resizing;
  support::Routine on_moving;
  support::Routine on_skin_button;
  support::Routine on_menu_button;
  std::int32_t show_effect = 0;
  std::int32_t hide_effect = 0;
  std::int32_t layered = 1;
  std::int32_t rounded = 0;
  std::int32_t border_option = 0;
  std::int32_t frame_option = 0;
  std::int32_t size_limits_enabled = 0;
  std::int32_t min_width = 0;
  std::int32_t min_height = 0;
  std::int32_t max_width = 0;
  std::int32_t max_height = 0;
  std::int32_t window_width = 0;
  std::int32_t window_height = 0;
  std::int32_t size_grew = 0;
  win::UINT_PTR fade_timer_id = 768;
  std::int32_t fade_alpha = 0;
  std::int32_t clamp_negative_top = 0;
  std::int32_t is_created = 0;
  std::string class_name;
  std::int32_t show_title = 1;
  win::RECT title_rect;
  Bytes icon_image;
  win::HCURSOR window_cursor = 0;
  std::int32_t restored_from_minimize = 0;
  std::int32_t modal_released = 0;
  std::int32_t drag_armed = 0;
  // 1 from a WM_MOVING of the system move loop until the loop gives up the capture: the loop
  // moves the window after each WM_MOVING, so the last message is rarely WM_MOVING itself.
  std::int32_t loop_moved = 0;
  std::int32_t caption_button_style = 0;
  std::vector<win::HWND> disabled_windows;
  std::int32_t not_layered = 0;
  std::int32_t maximize_button_index = 0;
  std::int32_t maximize_zone_height = -1;
  support::Routine on_drop_files;
  std::int32_t border_alpha = 255;
  std::int32_t frame_colour_2 = 0;
  std::int32_t frame_alpha_2 = 0;
  std::int32_t corner_radius = 0;
  Int4Record caption_area;
  std::int32_t caption_locked = 0;
  support::Routine on_minimize_button;
  support::Routine on_maximize_button;
  support::Routine on_close_button;
  std::int32_t caption_buttons = 0;
  std::int32_t mouse_captured = 0;
  std::string window_text;
  std::int32_t key_down_seen = 0;
  std::int32_t frame_hit_margin = 3;
  std::int32_t last_pressed_control = 0;
  std::int32_t close_allowed = 0;
  win::UINT last_message = 0;
  std::int32_t double_clicked = 0;
  win::WPARAM last_mouse_keys = 0;
  std::int32_t close_posted = 0;
  win::RECT layout_origin;
  std::vector<std::int32_t> anchored_controls;
  support::Routine on_mouse_rest;
  win::UINT_PTR rest_timer_id = 0;
  std::int32_t rest_elapsed = 0;
  std::int32_t record_index = 0;
};

}  // namespace toolkit
