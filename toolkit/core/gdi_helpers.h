// The 32-bit off-screen bitmaps on which windows and controls are composed, each held by its own
// memory device context, the release of such a context, and the push of a composed image to a
// layered window.
#pragma once

#include <optional>
#include <span>

#include "platform/win/types.h"

namespace toolkit {

// A new 32-bit bottom-up DIB section (one plane, no compression, premultiplied BGRA, zero-filled)
// of the given size; 0 when the size is not positive or the system refuses. `bits`, when given,
// receives its pixel memory (the bottom row first, width * 4 bytes a row), valid while it lives.
win::HBITMAP create_dib_section(int width, int height, void** bits = nullptr);

// A memory device context holding a new bitmap of the rectangle's size (right - left by
// bottom - top). The bitmap belongs to the context: releasing the context with delete_dc releases
// the bitmap, and no other handle to it exists. For an empty rectangle the context has no bitmap
// of its own, and nothing reports it. `bits` as for create_dib_section (null when there is no
// bitmap).
win::HDC create_memory_dc(const win::RECT& rect, void** bits = nullptr);

// 0 for a null handle; otherwise deletes the context and answers 1.
int delete_dc(win::HDC dc);

// Pushes the source context's image to a layered window with per-pixel alpha and a constant
// alpha (low 8 bits). Left-out values: alpha 255; the position and size the window has now; the
// source point (0, 0). With `dirty` (window coordinates) only that part of the window's image is
// taken from the source. A failure leaves the window's last image and is not reported.
void update_layered_window(win::HWND window, win::HDC source, std::optional<int> alpha = {},
                           std::optional<int> x = {}, std::optional<int> y = {}, std::optional<int> width = {},
                           std::optional<int> height = {}, std::optional<int> source_x = {},
                           std::optional<int> source_y = {}, const win::RECT* dirty = nullptr);
// The same push, with alpha 255 at the window's place and size from the source point (0, 0), of
// only `parts` (window coordinates, not overlapping) of the source's image.
void update_layered_window_parts(win::HWND window, win::HDC source, std::span<const win::RECT> parts);

}  // namespace toolkit
