// A cached bitmap: a premultiplied copy of an image made for fast drawing at whole pixels.
#pragma once

#include "platform/gdiplus/cairo_support.h"

namespace gdip {

class GpCachedBitmap {
 public:
  explicit GpCachedBitmap(detail::SurfacePtr pixels) : m_pixels(std::move(pixels)) {}
  detail::SurfacePtr m_pixels;
};

}  // namespace gdip
