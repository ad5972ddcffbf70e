// Events: the numbers of the events whose handler routines the program stores in windows and
// controls, and the calls through which the toolkit reaches a control without Windows.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/win/types.h"
#include "support/invoke.h"

namespace toolkit {

class UiObject;

inline constexpr std::int32_t EVENT_LEFT_DOWN = 0;
inline constexpr std::int32_t EVENT_LEFT_UP = 1;
inline constexpr std::int32_t EVENT_RIGHT_DOWN = 2;
inline constexpr std::int32_t EVENT_RIGHT_UP = 3;
inline constexpr std::int32_t EVENT_CLICK = 4;
inline constexpr std::int32_t EVENT_DOUBLE_CLICK = 5;
inline constexpr std::int32_t EVENT_RIGHT_DOUBLE_CLICK = 6;
inline constexpr std::int32_t EVENT_MOUSE_ENTER = 8;
inline constexpr std::int32_t EVENT_MOUSE_LEAVE = 9;
inline constexpr std::int32_t EVENT_KEY_DOWN = 10;
inline constexpr std::int32_t EVENT_KEY_UP = 11;
inline constexpr std::int32_t EVENT_RESIZED = 12;
inline constexpr std::int32_t EVENT_MOVED = 13;
inline constexpr std::int32_t EVENT_FOCUS_GAINED = 14;
inline constexpr std::int32_t EVENT_FOCUS_LOST = 15;
inline constexpr std::int32_t EVENT_DESTROYED = 16;
inline constexpr std::int32_t EVENT_TIMER = 17;

// Hands a message to control `control_index` of a managed window by calling its window
// procedure directly, with `override_window` as first value when given (the window still selects
// the record). Answers the procedure's result, or -1 when the window is not managed or the index
// is not one of its controls. A control with a mouse-state effect is then asked to refresh its
// look after a left button down or up, a hover or a leave.
win::LRESULT send_control_message(std::int32_t control_index, win::HWND window, win::UINT message, win::WPARAM wparam = 0,
                                  win::LPARAM lparam = 0, std::optional<win::HWND> override_window = std::nullopt);

// A control's rectangle {left, top, right, bottom}: in window coordinates, or relative to its
// parent control with `local`; all zeros when the window or control is unknown or its answer is not
// one of the toolkit's rectangle buffers (rect_buffers.h), the only answers read.
win::RECT query_control_rect(win::HWND window, std::int32_t control_index, std::int32_t local = 0);

// 1 when the style of a control (or, for control index 0 or out of range, of the window) draws a
// mouse-state effect; 0 for a window index outside the table.
std::int32_t has_state_effect(std::int32_t window_index, std::int32_t control_index = 0);

// The key state of event arguments: 1 Ctrl, 2 Shift, 4 Alt, summed, from the keys' state now.
std::int32_t event_key_state();

// The values an event routine is called with, in order, for an event of a window (control index
// 0) or of one of its controls, from the message that caused it:
//   mouse buttons 0-3, 5, 6: window, control index (the window again for the window), x, y, key state
//   click: window, control index (the window again for the window)
//   enter, leave, focus gained, lost, destroyed: window [, control index]
//   key down, up: window [, control index], virtual-key code (wparam), key state
//   resized: window, client width, client height (the halves of lparam)
//   moved: window, x, y (the signed halves of lparam)
//   timer: window, control index
// x and y are the signed halves of lparam. An unknown event number gives no values.
std::vector<support::Value> event_arguments(std::int32_t event, win::HWND window, std::int32_t control_index,
                                            win::WPARAM wparam = 0, win::LPARAM lparam = 0, std::int32_t key_state = 0);

// Looks up the object's handler of the event (with its fallback to the parent controls) and calls
// it with the event's values; answers the routine's result, or nothing when there is no handler.
std::optional<support::Value> fire_event(UiObject& object, std::int32_t event, win::HWND window, win::WPARAM wparam = 0,
                                         win::LPARAM lparam = 0, std::int32_t key_state = 0);

}  // namespace toolkit
