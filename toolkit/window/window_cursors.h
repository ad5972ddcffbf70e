// A skinned window's own cursor: a standard cursor by number, a cursor file, or the bytes of a
// .cur file. It becomes the class cursor of the window's class (left alone while a control is
// under the mouse, which shows its own) and is kept in the window property "Ck_YGbzz".
//
// And the mouse of a windowless control: set_control_cursor makes a control the one that takes
// every mouse move and button message of its window while a button is held.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/win/types.h"
#include "toolkit/base/value_records.h"

namespace toolkit {

class SkinWindow;

// A standard cursor (1 to 12, any other number the arrow) or, with a path, a cursor file. 1 when a
// new cursor was installed, 0 when loading failed (the cursor in use stays).
std::int32_t set_cursor_file(SkinWindow& window, std::int32_t number, std::optional<std::string> path = std::nullopt);
// A cursor from .cur bytes, or from one byte holding a standard cursor's number. Empty bytes clear
// the window's cursor member only. 1 when a new cursor was installed.
std::int32_t set_cursor_bytes(SkinWindow& window, const Bytes& bytes);
// A cursor from the bytes of a .cur file; 0 when the bytes are refused (not a cursor file, no
// image, an image outside the bytes) or the image is.
win::HCURSOR cursor_from_bytes(const Bytes& bytes);

// The cursor argument of set_control_cursor that asks for the west-east sizing cursor loaded at
// start-up.
inline constexpr win::HCURSOR CONTROL_SIZING_CURSOR = ~win::HCURSOR{0};

// Makes the control (index from 1) the one that takes the mouse of a managed window: the window
// hands it every mouse move and button message instead of hit-testing, until
// release_claimed_control (window_table.h) gives the mouse back. A cursor other than 0 is set
// first (CONTROL_SIZING_CURSOR: the sizing cursor); 0 leaves the cursor as it is. A window the
// toolkit does not manage, or an index below 1, changes at most the cursor.
void set_control_cursor(win::HWND window, std::int32_t control_index, win::HCURSOR cursor = 0);

}  // namespace toolkit
