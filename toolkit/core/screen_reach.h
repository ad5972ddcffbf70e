// Windows kept within the user's reach when the screen changes: a window of which less lies on its
// monitor's work area than a person can grab comes back wholly onto that work area. A skinned
// window does this itself when it hears of the change (WM_DISPLAYCHANGE), unless the program
// placed it itself (SkinWindow::when_screen_changed).
//
// User-interface thread only.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace toolkit {

// How much of a window a person can grab: a piece this many pixels wide and high on a work area
// (two caption strips high), or the whole window where it is smaller than that. It is more than a
// window manager that keeps a tenth of every window on a smaller screen (openbox) leaves of any of
// the program's windows: such a remnant comes back whole too.
inline constexpr std::int32_t GRAB_SIZE = 100;

// Whether a person can grab a window at `window` on `area`: a piece of GRAB_SIZE each way (or the
// window's whole width or height, where smaller) lies on it.
bool within_reach(const win::RECT& window, const win::RECT& area);

// The window moved, its size kept, by as little as it takes to lie wholly on `area`: to the area's
// left and top edge where it is wider or higher than the area.
win::RECT moved_onto(const win::RECT& window, const win::RECT& area);

// The work area of the monitor that holds most of `window`, or of the nearest one where none holds
// any of it.
win::RECT work_area_for(const win::RECT& window);

// Brings a top-level window that a person cannot grab on its monitor's work area wholly onto it,
// its size, stacking and activation kept; true when it moved.
bool keep_within_reach(win::HWND window);

}  // namespace toolkit
