// Input routing of a skinned window: which windowless control a mouse message goes to, the
// window's hover, focus, pressed and mouse-owner bookkeeping, the controls' mouse states, and the
// program's mouse events of a control or of the window body.
//
// The routers of button messages answer false when the message is finished (the window procedure
// then returns 0) and true to let the window procedure go on with its default handling.
#pragma once

#include <cstdint>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/core/window_seams.h"

namespace toolkit {

class SkinWindow;

void route_mouse_move(SkinWindow& window, win::HWND hwnd, win::LPARAM lparam, win::WPARAM wparam);
void route_mouse_wheel(SkinWindow& window, win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
// A button message for the control under the mouse or the window's body. A left release is a
// click only for the control the press began on; the end of a system move or size loop
// (WM_CAPTURECHANGED as a left release) is routed as a release at the cursor's position.
bool route_button(SkinWindow& window, MouseButtonAction action, win::HWND hwnd, win::UINT message, win::WPARAM wparam,
                  win::LPARAM lparam);
// Gives the focus back to the pressed control and forgets it.
void release_pressed_control(SkinWindow& window);
// The routine of an event of control `index` (its container's when it has none); none when invalid.
support::Routine control_event_handler(SkinWindow& window, std::int32_t index, std::int32_t event);
// A copy of the control's rectangle; all zero when invalid.
win::RECT control_rect(SkinWindow& window, std::int32_t index);
// WM_SIZE: the anchored layout (or the size broadcast to an adopted window's controls), then the
// resized event with the new client size as signed values. WM_MOVE: the move broadcast, then the
// moved event.
void on_size(SkinWindow& window, win::HWND hwnd, win::WPARAM wparam, win::LPARAM lparam);
void on_move(SkinWindow& window, win::HWND hwnd, win::WPARAM wparam, win::LPARAM lparam);

}  // namespace toolkit
