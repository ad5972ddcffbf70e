// WindowServices: the operations of the rendering, window-behaviour and control layers that the
// skinned window's core (creation, binding, window procedure, message loops, private messages)
// calls. The core is built below those layers, so it reaches them through these replaceable hooks:
// each layer installs its operations at start-up (window_services() is one process-wide set, and
// a layer assigns the members it provides), and tests install doubles the same way.
//
// Every hook has a default: doing nothing or answering a neutral value, or, where the operation
// only keeps records that the core owns, the plain behaviour (noted at the hook). Each hook is named
// after the operation it stands for.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/win/types.h"
#include "toolkit/base/value_records.h"

namespace toolkit {

class SkinWindow;
class SkinState;

// One caption button's look: image indices per state and its tip (ToolBar::set_button).
struct CaptionButtonLook {
  std::optional<std::int32_t> normal, hover, pressed, disabled;
  std::optional<std::string> tip;
  // Repaint the bar at once (not given: repaint).
  std::optional<std::int32_t> redraw;
};

// The caption font of a window (SkinWindow::set_title_font).
struct TitleFont {
  std::optional<std::string> face;
  std::optional<std::int32_t> colour, size, style, glow, glow_colour, extra, redraw;
};

struct WindowServices {
  using Message = std::function<win::LRESULT(SkinWindow&, win::HWND, win::UINT, win::WPARAM, win::LPARAM)>;
  using Router = std::function<std::int32_t(SkinWindow&, win::HWND, win::UINT, win::WPARAM, win::LPARAM)>;
  using Notify = std::function<void(SkinWindow&, win::HWND, win::UINT, win::WPARAM, win::LPARAM)>;

  WindowServices();

  // --- Rendering -------------------------------------------------------------------------------
  // The topmost visible control under a client point (top layer first, then the drawing order
  // from the top); 0 for the window itself. Default: 0.
  std::function<std::int32_t(SkinWindow&, std::int32_t x, std::int32_t y)> control_from_point;
  // Rebuilds the window's background layer; the first flag (left out: 1) then composes the whole
  // window, a running background cross-fade blended in, and puts it on screen (0: the background
  // only); the second first repaints every visible control. Default: nothing.
  std::function<void(SkinWindow&, std::optional<std::int32_t> blend_fade, std::optional<std::int32_t> repaint_controls)>
      paint_window;
  // Recomputes the caption text rectangle. Default: nothing.
  std::function<void(SkinWindow&)> layout_title_rect;
  // Draws the caption text on a new empty canvas (WM_SETTEXT). Default: nothing.
  std::function<void(SkinWindow&, std::int32_t flag)> draw_window_title;
  // Asks on_close_query and plays the hide effect; 0 refuses the close. Default: asks the
  // window's close-query routine (refused unless it answers 1) and answers 1 otherwise.
  Message hide_with_effect;
  // The window procedure of the skin-shadow windows. Default: DefWindowProcA.
  std::function<win::LRESULT(win::HWND, win::UINT, win::WPARAM, win::LPARAM)> skin_shadow_proc;
  // Repaints a skin-shadow window from its owner's painter. Default: nothing.
  std::function<void(win::HWND shadow)> paint_skin_shadow;

  // --- Window behaviour --------------------------------------------------------------------------
  // Repaints and presents the window (now given as 0: defer). Default: nothing.
  std::function<void(SkinWindow&, std::optional<std::int32_t> now)> redraw;
  // Size cursor over a resizable edge. Default: nothing.
  std::function<void(SkinWindow&, win::HWND, win::LPARAM)> update_border_cursor;
  // Starts moving or resizing the window while the left button is held. Default: nothing.
  std::function<void(SkinWindow&, win::HWND, win::LPARAM)> drag_or_resize;
  // Destroy clean-up on WM_NCDESTROY. Default: frees the window's entry in a skinned owner, puts
  // back the window procedure kept in "Qv_hProc" for an adopted window, and gives the window's
  // record back (every callback freed, controls and lists emptied, the record free).
  std::function<void(SkinWindow&)> release_on_destroy;
  // Mouse routing: moves (enter and leave of controls), wheel, and the button routers, which
  // answer 0 to stop the default processing. Defaults: nothing; routers answer 1.
  std::function<void(SkinWindow&, win::HWND, win::LPARAM, win::WPARAM)> route_mouse_move;
  Notify route_mouse_wheel;
  Router route_left_down;
  Router route_left_up;
  Router route_left_double_click;
  Router route_right_down;
  Router route_right_up;
  Router route_right_double_click;
  // WM_SIZE and WM_MOVE. Defaults: on_size sends MSG_APPLY_LAYOUT with the new client size to the
  // window when it has anchored controls, then fires EVENT_RESIZED; on_move fires EVENT_MOVED.
  Notify on_size;
  Notify on_move;
  // The window's mouse enter and leave events. Defaults: fire EVENT_MOUSE_ENTER / LEAVE with
  // (window handle).
  Notify fire_mouse_enter;
  Notify fire_mouse_leave;
  // Stores the caption font members. Default: nothing.
  std::function<void(SkinWindow&, const TitleFont&)> set_title_font;
  // Defaults: post_close sets close_allowed and posts SC_CLOSE; maximize, minimize and restore
  // send the system command (minimize also marks the window minimised).
  std::function<void(SkinWindow&)> post_close;
  std::function<void(SkinWindow&)> maximize;
  std::function<void(SkinWindow&)> minimize;
  std::function<void(SkinWindow&)> restore;
  // Keyboard focus among the controls. Defaults: focus_control refuses an index that is not a
  // control in use, cannot take the focus or whose parent is disabled; otherwise focuses the
  // window when needed, stores the index and sends WM_KILLFOCUS to the previous control and
  // WM_SETFOCUS to the new one, answering 1. focus_next_control moves it to the next control
  // (by index, wrapping) that is in use, visible, enabled and focusable.
  std::function<std::int32_t(SkinWindow&, std::int32_t index)> focus_control;
  std::function<void(SkinWindow&)> focus_next_control;
  // Background cross-fade frame, presentation and full repaint. Defaults: nothing.
  std::function<void(SkinWindow&, std::int32_t alpha)> draw_fade_step;
  std::function<void(SkinWindow&, win::HWND)> present;
  std::function<void(SkinWindow&, win::HWND, win::HDC paint_dc, std::int32_t flag)> repaint;
  // The first free entry (from 1) of a skinned owner's embedded windows; 0 when none is free or
  // the owner is not skinned. Default: exactly that.
  std::function<std::int32_t(SkinWindow&, win::HWND owner)> find_free_embedded_slot;
  // The rounded window region of a window that is not layered. Default: nothing.
  std::function<void(SkinWindow&)> apply_region;
  // Moves and sizes the window from the values given and the stored ones. Default: the width
  // never below min_width, a height of 30 or less becomes 30, MoveWindow and set_geometry.
  std::function<void(SkinWindow&, std::optional<std::int32_t> x, std::optional<std::int32_t> y,
                     std::optional<std::int32_t> width, std::optional<std::int32_t> height)>
      set_bounds;
  // Builds the caption buttons from the bit set. Default: nothing.
  std::function<void(SkinWindow&, std::int32_t record_index, std::int32_t buttons)> set_caption_buttons;
  // Hands listed messages to a control. Default: nothing (the list is empty).
  Notify forward_listed_message;
  // The colour of the window's composition at a point; -1 for an unmanaged window. Default: -1.
  std::function<std::int32_t(SkinWindow&, std::int32_t x, std::int32_t y)> pixel_at;
  // Caches (or, with empty bytes, releases) the background picture. Default: nothing.
  std::function<void(SkinWindow&, const Bytes&)> cache_background_image;

  // --- The caption bar (a button-bar control) -----------------------------------------------------
  // Whether the bar has been created on the window (its has_host_window). Default: false.
  std::function<bool(SkinWindow&)> caption_bar_has_host_window;
  // The bar's width and its move (left and top only). Defaults: 0, nothing.
  std::function<std::int32_t(SkinWindow&)> caption_bar_width;
  std::function<void(SkinWindow&, std::int32_t left, std::int32_t top)> caption_bar_set_bounds;
  // The tip of a caption button ("关闭", "最小化", "最大化", "还原", "换肤", "菜单"). Default: empty.
  std::function<std::string(SkinWindow&, std::int32_t button)> toolbar_button_tip;
  // Changes a caption button's images and tip. Default: nothing.
  std::function<void(SkinWindow&, std::int32_t button, const CaptionButtonLook&)> toolbar_set_button;
};

// Set to 1 by the pop-up menu's procedure when a menu closed on deactivation; a skinned window
// clears it on its next WM_MOUSEACTIVATE.
std::int32_t& menu_dismissed();

// The process-wide set of hooks.
WindowServices& window_services();

}  // namespace toolkit
