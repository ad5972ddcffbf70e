// GDI's services to the rest of the platform layer: the window manager (BeginPaint and EndPaint,
// SetWindowRgn hit testing and shaping) and the GDI+ layer (regions handed over as handles).
//
// Internal to the platform layer: the toolkit never includes this file.
#pragma once

#include <vector>

#include "platform/win/surface.h"
#include "platform/win/types.h"

namespace win::detail {

// A DC drawing on the window's paint image: at the client area's origin, or at the window's
// top-left corner when `whole_window` is set. 0 for a bad window.
HDC create_window_dc(HWND hwnd, bool whole_window);
// Gives a window DC back: the window shows its paint image anew and the handle closes.
void release_window_dc(HDC dc);

// A bitmap's pixels by handle, for making other images from it: no origin, no clip; empty for a
// bad handle or the stock bitmap.
DcTarget bitmap_target(HBITMAP bitmap);

// Regions by handle. A bad handle reads as an empty region; copy_region of a bad handle gives 0.
bool region_contains(HRGN region, int x, int y);
HRGN copy_region(HRGN region);
std::vector<RECT> region_rects(HRGN region);
HRGN create_region(const std::vector<RECT>& rects);  // the union of the rectangles

}  // namespace win::detail
