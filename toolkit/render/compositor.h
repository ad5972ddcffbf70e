// The window compositor: stacks a skinned window's background layer and its controls' layers
// into a 32-bit image of the whole window, and the small geometry and blending helpers the
// rendering code shares.
//
// A layer is a memory DC with a 32-bit DIB section (premultiplied BGRA) that owns its bitmap.
// compose_window works in three modes: the whole window (neither a control nor a rectangle given),
// one control (its placement rectangle, frame included) or one rectangle. The partial modes
// recompose only their area; everything outside it stays as the window's last composition left it.
//
// The compositor keeps each window's images from frame to frame and owns them: the composition
// cache "Qvsx_gycj" (the window property holds its number for the code that reads it), into which
// a window's compositions are made in place, and for an embedded window whose layered parent
// writes that cache, a second image for compositions of the window on its own. Nothing is
// allocated per frame once a window keeps its size.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/win/types.h"
#include "toolkit/base/value_records.h"
#include "toolkit/core/control_record.h"

namespace toolkit {

// A new rectangle record with the four values unchanged.
win::RECT make_rect(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

// What a composition made: the window's composed image and the part of it that was composed anew.
// The image belongs to the compositor (callers never delete it) and holds this composition until
// the window's next one; 0 for a window that is not managed or has no size.
struct Composition {
  win::HDC image = 0;
  win::RECT changed{};  // window coordinates; the whole window in whole-window mode
  // The rectangles inside `changed` that were composed anew, when only they were; none: all of it.
  std::vector<win::RECT> parts;

  explicit operator bool() const { return image != 0; }
};

// Composes the window into its kept image. `under` is blended below the background,
// `background_alpha` (default 255) is the background layer's constant alpha.
Composition compose_window(win::HWND window, std::optional<win::HDC> under = std::nullopt,
                           std::optional<std::int32_t> background_alpha = std::nullopt,
                           std::optional<std::int32_t> control_index = std::nullopt,
                           std::optional<win::RECT> update_rect = std::nullopt);

// Composes only `parts` of one control's area (the control's layer coordinates, not overlapping),
// where only they changed in its layer since the window's last composition: the same pixels as
// control mode, at the cost of the parts. The result names them. A window whose composition cannot
// be redone in parts (embedded, with embedded windows, a background that does not cover them, no
// kept composition of its size) is composed in control mode.
Composition compose_control_parts(win::HWND window, std::int32_t control_index, std::span<const win::RECT> parts);

// Where a control's layer lies in its window: its rectangle grown right and down by twice its
// state-effect frame.
win::RECT control_placement_rect(const ControlRecord& control);

// Frees the images the compositor keeps for the window and clears "Qvsx_gycj" (the window's
// teardown).
void release_compositions(win::HWND window);

// Under an embedded window of a non-layered parent: the background layers of its ancestors.
void draw_parent_background(win::HWND embedded, win::HDC dc);

// Narrows the DC's clip region to the containers of control `control_index` (shrunk by their clip
// inset, round when their clip corner is 1 or more) and to the window's rounded border; with
// `clip_to_rect` the rectangle first.
void clip_rounded_corners(win::HWND window, std::int32_t control_index, win::HDC dc, const win::RECT& rect,
                          bool clip_to_rect = false);

// Per-pixel alpha blending (AC_SRC_ALPHA) multiplied by a constant alpha; non-zero on success.
std::int32_t alpha_blend(win::HDC dst, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                         win::HDC src, std::int32_t src_x, std::int32_t src_y, std::int32_t src_width,
                         std::int32_t src_height, std::int32_t alpha = 255);
// Constant-alpha blending only (the source's per-pixel alpha is not used); alpha 255 when not given.
std::int32_t alpha_blend_constant(win::HDC dst, std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height, win::HDC src, std::int32_t src_x, std::int32_t src_y,
                                  std::int32_t src_width, std::int32_t src_height,
                                  std::optional<std::int32_t> alpha = std::nullopt);

// 1 with the intersection written to `out` when a and b overlap; 0 otherwise, `out` untouched.
std::int32_t intersect_rects(const win::RECT& a, const win::RECT& b, win::RECT& out);
// a's window rectangle with b's top-left corner as origin.
win::RECT rect_relative_to(win::HWND a, win::HWND b);
// The part of the window inside its parent (GetParent when not given), in parent coordinates.
win::RECT rect_in_parent(win::HWND window, std::optional<win::HWND> parent = std::nullopt);
// A new layer: the decoded image (its own size) when bytes are given, else transparent width x height.
win::HDC create_image_dc(std::int32_t width, std::int32_t height, const Bytes* bytes = nullptr);
// A new 32-bit DIB holding the DC's pixels from (0, 0); the source DC is deleted unless told not to.
win::HBITMAP dc_to_bitmap(win::HDC dc, std::int32_t width, std::int32_t height, bool delete_source = true);

// The window's rectangle moved to the origin: (0, 0, width, height).
win::RECT window_extent(win::HWND window);

}  // namespace toolkit
