// The headless desktop's keyboard, a US one: what a press of a virtual key types there, as a real
// back end's display reads a key in its own layout (display::input::key carries it).
#pragma once

#include "platform/win/types.h"

namespace display::headless {

// What a press of `virtual_key` types with Shift and Caps Lock as the key state has them now
// (letters, digits and their shifted symbols, punctuation, the keypad, Space, Return, Backspace,
// Tab and Escape); 0 for a key that types nothing.
char32_t typed_on_virtual_keyboard(win::UINT virtual_key);

}  // namespace display::headless
