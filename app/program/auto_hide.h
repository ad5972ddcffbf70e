// Auto-hide at the screen edge: while the setting is on, the main window's timer parks the window
// at the left, right or top edge of its screen with two pixels showing whenever the mouse is not
// over it, and brings it back when the mouse touches that strip.
#pragma once

#include "platform/win/types.h"

namespace app {

// One poll: moves the main window at most once.
void auto_hide_tick();
// The timer routine of the main window's auto-hide timer.
void auto_hide_tick_entry(win::HWND, win::UINT, win::UINT_PTR, win::DWORD);

}  // namespace app
