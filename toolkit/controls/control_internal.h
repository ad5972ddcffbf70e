// What the control base's own files share: the toolkit-wide hooks, the rectangle buffers through
// which rectangles travel in messages (owned by the core, rect_buffers.h), and the parent-origin
// rule.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/core/rect_buffers.h"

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

// The window position of a point given relative to a parent control (0 = the window): the parent's
// answer to MSG_GET_CLIENT_ORIGIN, else its record's rectangle.
win::POINT parent_origin(win::HWND host, std::int32_t parent, std::int32_t left, std::int32_t top);

}  // namespace toolkit
