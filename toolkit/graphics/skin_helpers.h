// Small helpers of the skin painter that other parts of the toolkit share.
#pragma once

#include <cstdint>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/types.h"

namespace toolkit {

// Adds a rounded rectangle to the path: integer arcs of side `corner` (kept within 1..100) at the
// four corners and the top line, closed. A corner of 0 or -1 adds the plain rectangle. Answers
// the status of the last GDI+ call.
std::int32_t add_round_rect_path(gdip::GpPath* path, float left, float top, float width, float height,
                                 std::int32_t corner);

// 1 when the window has the layered extended style, else 0.
std::int32_t is_layered_window(win::HWND window);

constexpr std::int32_t add_ints(std::int32_t a, std::int32_t b) { return a + b; }
constexpr std::int32_t subtract_ints(std::int32_t a, std::int32_t b) { return a - b; }

}  // namespace toolkit
