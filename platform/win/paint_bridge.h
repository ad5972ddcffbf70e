// What the window manager asks of GDI: the device context BeginPaint hands out, and the window
// regions it keeps. GDI owns device contexts and regions; this is the one place the window side
// calls into them.
#pragma once

#include "platform/win/types.h"

namespace win::detail {

// A DC on the window's paint image, clipped to `paint_rect` (client coordinates); 0 when GDI has
// none to give.
HDC paint_bridge_begin(HWND hwnd, const RECT& paint_rect);
void paint_bridge_end(HWND hwnd, HDC dc);
// Whether a window region holds a point (window coordinates).
bool paint_bridge_region_contains(HRGN region, POINT point);
// The window gives up a region it owned (SetWindowRgn replaced it, or the window went away).
void paint_bridge_release_region(HRGN region);

}  // namespace win::detail
