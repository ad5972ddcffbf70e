// Keys of the real keyboard as the message queue knows them: GDK key values to virtual-key codes,
// and GDK modifier state to the MK_ flags of mouse messages.
#pragma once

#include <bitset>

#include "platform/display/backend.h"
#include "platform/win/types.h"

namespace display {

using win::BYTE;
using win::COLORREF;
using win::HWND;
using win::LPARAM;
using win::POINT;
using win::RECT;
using win::UINT;
using win::WPARAM;

// The virtual-key code of a GDK key value (letters and digits by their upper-case character,
// keypad, function and editing keys by their codes); 0 for a key the system has no code for.
UINT virtual_key_from_keyval(unsigned keyval);

// The virtual-key code of the key with X key code `keycode`: from its unshifted symbol in
// `group`, so that Shift+1 is still the key '1'; else from `keyval`, the symbol it gave.
UINT virtual_key_of_keycode(unsigned keycode, int group, unsigned keyval);

// The X key codes of the keys down now (XQueryKeymap).
std::bitset<256> x_keycodes_down();
// Those keys by their virtual-key codes, with the lock keys that are on as GDK reads them.
input::KeyboardState keyboard_state_of(const std::bitset<256>& keycodes_down);

// MK_LBUTTON, MK_RBUTTON, MK_SHIFT, MK_CONTROL, MK_MBUTTON from a GdkModifierType.
WPARAM mouse_key_flags(unsigned gdk_state);

}  // namespace display
