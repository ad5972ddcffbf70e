// The glow pictures of mouse-state effects: a blurred rounded square, twice the band size plus
// 8 pixels wide, whose centre 8 x 8 pixels stay transparent, so that nine-sliced with margins of
// the band size + 1 it is drawn only around the control. And the PNG encoding of GDI+ images.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/gdiplus/gdiplus.h"
#include "toolkit/base/value_records.h"

namespace toolkit {

// The image as PNG bytes; empty when it cannot be encoded.
Bytes encode_png(gdip::GpImage* image);

// Adds a rounded-rectangle outline (corner diameter d) to the path, creating the path (fill mode
// alternate) when it is null. The figure is left open; fills close it.
void make_round_rect_path(gdip::GpPath*& path, float x, float y, float width, float height, float d);

// The PNG of one glow picture of an ARGB colour (used unconverted). corner defaults to the size
// and focus to 0.1. With `keep`, `image` receives the output bitmap, which the caller disposes.
Bytes build_glow_bitmap(gdip::GpBitmap** image, bool keep, std::int32_t colour, std::int32_t size,
                        std::optional<float> corner = std::nullopt, std::optional<float> focus = std::nullopt);

}  // namespace toolkit
