// What the control base's own files share: the toolkit-wide hooks, the rectangle buffers through
// which rectangles travel in messages, and the parent-origin rule.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win/types.h"
#include "support/invoke.h"

namespace toolkit {

class UiObject;

// Set on a host window while a control refresh of it runs; a refresh that finds it set is dropped.
inline constexpr const char* PROP_CONTROL_REFRESH = "Qv_Gxzy";

// Told of every control created and destroyed with (host, parent, index, type, destroyed, object
// number); empty unless the program sets it.
support::Routine& control_lifecycle_hook();
void notify_control_lifecycle(win::HWND host, std::int32_t parent, std::int32_t index, std::int32_t type,
                              bool destroyed, const UiObject& object);
// Sees every control message first with (window, message, wparam, lparam, control index); empty
// unless the program sets it.
support::Routine& control_message_hook();

// A plain window procedure that only calls DefWindowProcA: the host's "Qv_hProc" while a child
// window of the host holds the keyboard focus for a focused control.
const win::WNDPROC& control_def_window_proc();

// The one rectangle that MSG_GET_CLIENT_ORIGIN and MSG_GET_LOCAL_RECT answer the address of,
// valid until the next such request to any control.
win::RECT& answer_rect_buffer();
// The one rectangle that the position setters hand to WM_MOVE.
win::RECT& move_rect_buffer();
// The rectangle a message carries: only the two buffers above are read, anything else gives none.
std::optional<win::RECT> rect_from_message(win::LPARAM lparam);
// The window position of a point given relative to a parent control (0 = the window): the parent's
// answer to MSG_GET_CLIENT_ORIGIN, else its record's rectangle.
win::POINT parent_origin(win::HWND host, std::int32_t parent, std::int32_t left, std::int32_t top);

}  // namespace toolkit
