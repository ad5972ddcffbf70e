// Keys of the real keyboard as the message queue knows them: GDK key values to virtual-key codes,
// and GDK modifier state to the MK_ flags of mouse messages.
#pragma once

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

// MK_LBUTTON, MK_RBUTTON, MK_SHIFT, MK_CONTROL, MK_MBUTTON from a GdkModifierType.
WPARAM mouse_key_flags(unsigned gdk_state);

}  // namespace display
