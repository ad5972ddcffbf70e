// Keys of the real keyboard as the message queue knows them: GDK key values to virtual-key codes,
// and an X event's modifier state to the modifiers it was made with.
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
// keypad, function, editing and punctuation keys by their codes); 0 for a key the system has no
// code for.
UINT virtual_key_from_keyval(unsigned keyval);

// The virtual-key code of the key with X key code `keycode` in the keyboard map's `group`, as a
// desktop of that layout names its keys: a keypad key by `keyval`, what Num Lock made of it; else
// the letter or digit of its unshifted symbol, or the digit its Shift gives (the French top row),
// or its unshifted symbol's code; else the Latin letter of the same key in another group (a
// Cyrillic layout beside a Latin one), or in the US layout of the system's keyboard files (a
// keymap without a Latin group: a Russian layout alone); else from `keyval`, the symbol it gave.
UINT virtual_key_of_keycode(unsigned keycode, int group, unsigned keyval);

// The X key codes of the keys down now (XQueryKeymap).
std::bitset<256> x_keycodes_down();
// Those keys by their virtual-key codes, each mapped as a key event maps it (in the keyboard's
// group and with the modifiers now), with the lock keys that are on as GDK reads them.
input::KeyboardState keyboard_state_of(const std::bitset<256>& keycodes_down);

// Shift, Ctrl and Alt (the first modifier, Mod1) as an event's GdkModifierType has them.
input::Modifiers modifiers_held(unsigned gdk_state);

}  // namespace display
