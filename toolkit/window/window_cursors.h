// A skinned window's own cursor: a standard cursor by number, a cursor file, or the bytes of a
// .cur file. It becomes the class cursor of the window's class (left alone while a control is
// under the mouse, which shows its own) and is kept in the window property "Ck_YGbzz".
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

}  // namespace toolkit
