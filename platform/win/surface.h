// Pixel buffers shared by the parts of the platform layer that draw and show pixels: GDI (device
// contexts, DIB sections, layered windows), the GDI+ layer that draws into device contexts, the
// window manager that keeps each window's pixels, and the display back ends that show them.
//
// Internal to the platform layer: the toolkit never includes this file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/win/types.h"

namespace win::detail {

// A 32-bit image of premultiplied BGRA pixels (0xAARRGGBB as a little-endian uint32_t).
// `bottom_up` images keep their bottom row first in memory, as DIB sections with a positive
// height do; row() hides the difference.
struct PixelBuffer {
  std::uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes from one memory row to the next
  bool bottom_up = false;

  explicit operator bool() const { return bits != nullptr && width > 0 && height > 0; }
  std::uint32_t* row(int y) const {
    int memory_row = bottom_up ? height - 1 - y : y;
    return reinterpret_cast<std::uint32_t*>(bits + static_cast<std::ptrdiff_t>(memory_row) * stride);
  }
  std::uint32_t& at(int x, int y) const { return row(y)[x]; }
};

// An image that owns its pixels: top-down, stride = 4 * width, zero (transparent black) when new.
struct OwnedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  OwnedImage() = default;
  // Defined with the pixel loops (owned_image.cpp), which are optimised in every build: the zero
  // fill of a screen-sized image is otherwise an unoptimised per-pixel loop in the debug build.
  OwnedImage(int w, int h);

  PixelBuffer buffer() {
    return PixelBuffer{reinterpret_cast<std::uint8_t*>(pixels.data()), width, height, width * 4, false};
  }
  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Copies `area` (cut to both images) from one image to another of the same place.
void copy_image_area(const OwnedImage& from, OwnedImage& to, const RECT& area);

// What a device context draws on, for the GDI+ layer: the DC's pixels, where the DC's logical
// (0, 0) lies in them, and the rectangles drawing is clipped to (in buffer coordinates; no clip
// means the whole buffer). `keep_alive` holds the pixels while the caller draws.
struct DcTarget {
  PixelBuffer buffer;
  POINT origin;
  bool clipped = false;
  std::vector<RECT> clip;
  std::shared_ptr<void> keep_alive;

  explicit operator bool() const { return static_cast<bool>(buffer); }
};

// Implemented by GDI (gdi.cpp): the target of a live DC, empty for a bad handle or a DC with
// nothing to draw on.
DcTarget dc_target(HDC dc);
// Whether the handle is a live DC, whether or not it has anything to draw on.
bool is_dc(HDC dc);

// Tells the owner of a DC's pixels that drawing through the GDI+ layer changed them (a window DC
// then presents the window again).
void dc_pixels_changed(HDC dc);

// Implemented by the window manager (window_manager.cpp).
// The image a window's own painting goes to (GetDC, GetWindowDC, BeginPaint): the size of the
// whole window, kept across paints and resized with the window. Null for a bad handle.
std::shared_ptr<OwnedImage> window_paint_image(HWND hwnd);
// Where the client area's (0, 0) lies in that image.
POINT window_client_origin(HWND hwnd);
// The paint image changed: the display shows the window anew.
void window_paint_image_changed(HWND hwnd);
// What UpdateLayeredWindow pushes: `size` pixels of `pixels` from the buffer pixel `from`,
// transparent where the buffer has none, every alpha made 255 when `opaque`.
struct LayeredPush {
  PixelBuffer pixels;
  POINT from;
  SIZE size;
  bool opaque = false;
  BYTE constant_alpha = 255;
  // The part that changed since the last push, in window coordinates; nullopt for all of it. Only
  // a push of the window image's own size can change part of it.
  std::optional<RECT> dirty;
  // With `dirty`, the rectangles inside it that changed (none: all of it). Valid during the push.
  std::span<const RECT> dirty_parts;
};
// Writes `area` (in the push's coordinates) of the pushed pixels into `image`, the push's size.
void copy_pushed_pixels(const LayeredPush& push, OwnedImage& image, const RECT& area);

// UpdateLayeredWindow: writes the pushed pixels into the layered window's image (all of it, or
// the dirty part when the size stays), sizes and moves the window to the push (to `position` when
// given), keeps the constant alpha for showing, and shows what changed. False when the window is
// not layered or the handle is bad.
bool window_set_layered_image(HWND hwnd, const POINT* position, const LayeredPush& push);
// The same for a whole image (top-down, the window's new size) and a constant alpha.
bool window_set_layered_image(HWND hwnd, const POINT* position, const OwnedImage& source,
                              BYTE constant_alpha);

}  // namespace win::detail
