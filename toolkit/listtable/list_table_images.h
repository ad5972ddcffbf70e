// Small image and window helpers of the list and table family: the size of an encoded image, its
// grey copy (the disabled look of element images and of the drop-down arrow), and the screen
// rectangle of a window as position and size.
#pragma once

#include <cstdint>

#include "platform/win/types.h"
#include "toolkit/base/value_records.h"

namespace toolkit {

// The width and height of the image the bytes encode; (0, 0) for empty bytes or no image.
struct ImageExtent {
  float width = 0;
  float height = 0;
};
ImageExtent encoded_image_size(const Bytes& bytes);

// A PNG of the image with every pixel the grey of its luma (0.299 red, 0.587 green, 0.114 blue)
// and its alpha kept; empty for bytes that hold no image.
Bytes grey_copy(const Bytes& bytes);

// The window's screen rectangle as left, top, width and height.
struct WindowBox {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};
WindowBox window_rect_box(win::HWND window);

}  // namespace toolkit
