// Control hit testing: which windowless control of a skinned window lies under a point. The
// controls are walked from the top (the top layer, then the drawing order backwards); a control
// may let the mouse pass everywhere (click-through) or where its own pixels are empty (pixel test).
//
// User-interface thread only.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace toolkit {

class SkinWindow;

// The control under the client point (x, y), 0 for the window itself.
std::int32_t control_from_point(SkinWindow& window, std::int32_t x, std::int32_t y);
// 1 when the mouse passes through the control at the cursor position.
std::int32_t control_is_click_through(SkinWindow& window, std::int32_t control_index);
// 1 when the control's own pixel under the cursor is empty: fully transparent (alpha 0). Opaque
// black is not empty. A cursor outside the control counts as not empty.
std::int32_t control_is_empty_at_cursor(win::HWND window, std::int32_t control_index);
// 1 when the cursor lies inside the control's rect and the rect of every container above it.
std::int32_t point_in_control_chain(win::HWND window, std::int32_t control_index);
// The cursor in client coordinates minus the control's left and top; (0, 0) when not valid.
win::POINT cursor_in_control(win::HWND window, std::int32_t control_index);
// A screen point in the window's client coordinates.
win::POINT screen_to_client_point(win::POINT screen, win::HWND window);
win::POINT make_point(std::int32_t x, std::int32_t y);

}  // namespace toolkit
