// The toolkit's two rectangle buffers, the only addresses through which a rectangle travels in a
// private message: a control answers MSG_GET_CLIENT_ORIGIN and MSG_GET_LOCAL_RECT with the answer
// buffer, and the position setters hand the move buffer to WM_MOVE. A reader takes a rectangle
// from a message only through rect_from_message, so no other value is ever read as an address.
//
// User-interface thread only.
#pragma once

#include <optional>

#include "platform/win/types.h"

namespace toolkit {

// The one rectangle that MSG_GET_CLIENT_ORIGIN and MSG_GET_LOCAL_RECT answer the address of,
// valid until the next such request to any control.
win::RECT& answer_rect_buffer();
// The one rectangle that the position setters hand to WM_MOVE.
win::RECT& move_rect_buffer();
// The rectangle a message carries or answers: only the two buffers above are read, anything else
// gives none.
std::optional<win::RECT> rect_from_message(win::LPARAM value);

}  // namespace toolkit
