// Small window helpers that the window procedure, the compositor and the controls share: window
// longs by kind, frames and styles, rectangles relative to a parent, clipping out child windows,
// redrawing and activating embedded windows, mouse capture and cursors, and mouse positions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/win/types.h"

namespace toolkit {

// IsWindow as 0 or 1.
std::int32_t is_window(win::HWND window);
std::int32_t is_window_visible(win::HWND window);
// GetAncestor (window, flags) when flags is not 0, else GetParent.
win::HWND get_parent_or_ancestor(win::HWND window, win::UINT flags = 0);
// GetWindowLongA / SetWindowLongA with the index of kind 1 to 7: GWL_EXSTYLE, GWL_HINSTANCE,
// GWL_ID, GWL_STYLE, GWL_WNDPROC, GWL_HWNDPARENT, -26.
win::LONG get_window_long_by_kind(win::HWND window, std::int32_t kind);
void set_window_long_by_kind(win::HWND window, win::LONG value, std::int32_t kind);
std::int32_t is_click_through(win::HWND window);
std::int32_t has_dialog_frame(win::HWND window);
// The child's window rectangle in its parent's client coordinates.
win::RECT child_rect_in_parent(win::HWND child);
// The window rectangle as offsets from the parent's window rectangle (the screen rectangle for a
// window without parent).
win::RECT window_rect_in_parent(win::HWND window);
// The given DC (or GetDC of the window) with every visible direct child window clipped out.
win::HDC get_dc_excluding_children(win::HWND window, std::optional<win::HDC> dc = std::nullopt);
// MSG_WINDOW_REDRAW to every visible embedded child window, depth first.
void redraw_embedded_windows(win::HWND window);
// WM_NCACTIVATE and an invalidation for every visible child window (with the flag, embedded
// windows of the first level are skipped), depth first.
void activate_child_windows(win::HWND window, std::int32_t skip_embedded = 0);
// Mouse capture for a window (0 releases it), first setting the cursor of the number or, with a
// class window, that window's class cursor to the arrow.
void capture_mouse(win::HWND window = 0, std::optional<std::int32_t> cursor = std::nullopt, win::HWND class_window = 0);
// The standard cursor of a number: 1 cross ... 12 hand, any other the arrow.
win::HCURSOR load_system_cursor(std::int32_t number);
// The cursor position in the window's client coordinates (the screen position without a window).
win::POINT cursor_pos_in_window(win::HWND window = 0);
win::POINT client_origin_on_screen(win::HWND window = 0);
// A packed position less (dx, dy), or the cursor's screen position less (x0 + dx, y0 + dy).
win::POINT mouse_offset(std::int32_t x0 = 0, std::int32_t y0 = 0, std::int32_t dx = 0, std::int32_t dy = 0,
                        win::LPARAM packed = 0);
std::int32_t param_low_word(win::LPARAM value);
// The high half with its sign kept (the signed y of a mouse lparam).
std::int32_t param_high_word(win::LPARAM value);
// 1 when the value is exactly 1, else 0 (the test the toolkit's flags given as integers take).
constexpr std::int32_t is_one(std::int64_t value) { return value == 1 ? 1 : 0; }
// 1 when the key is down (GetAsyncKeyState, or GetKeyState with the flag).
std::int32_t is_key_down(std::int32_t virtual_key, std::int32_t use_key_state = 0);
// Replaces a standard dialog or frame style (or one with a minimise or maximise box) by
// WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_MINIMIZEBOX.
void strip_frame_style(win::HWND window);
// Makes the window layered (and, with click_through, transparent to the mouse); never removes a bit.
void set_layered_style(win::HWND window, std::int32_t click_through = 0);
// Takes WS_EX_LAYERED off the window's extended style, the other bits unchanged (the style is
// written back also when it did not have the bit).
void clear_layered_style(win::HWND window);
// The window's text, asking the window itself when GetWindowTextA finds none.
std::string get_window_text(win::HWND window);
// Makes a pop-up window a child of the parent.
void make_child_window(win::HWND window, win::HWND parent);
// Processes the pending messages of the thread, leaving a WM_QUIT in the queue.
void process_pending_messages();

}  // namespace toolkit
