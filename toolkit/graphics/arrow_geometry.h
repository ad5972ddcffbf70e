// The geometry of arrow heads: the open triangle of Canvas::draw_arrow and fill_arrow, and the
// dart of Canvas::draw_dart_arrow.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/gdiplus/types.h"

namespace toolkit {

// arcsin and arccos through arctangents, with the ends of the range given exactly.
double arcsine_of(double v);
double arccosine_of(double v);

// The tip (x0 + dx, y0 + dy) and the two corners of a head of `length` (10 when not given), 30
// degrees either side of the line on the side of the start, each coordinate rounded to a whole
// pixel.
std::array<gdip::GpPointF, 3> arrow_head_points(std::int32_t x0, std::int32_t y0, std::int32_t dx, std::int32_t dy,
                                                std::optional<std::int32_t> length = std::nullopt);

// The dart head at `b` for a shaft from `a`: p1 and p3 lie `side` from the tip at `angle` degrees
// either side of the shaft, p2 (the notch) lies on the shaft `notch` from the tip.
struct DartHead {
  gdip::GpPointF p1;
  gdip::GpPointF p2;
  gdip::GpPointF p3;
};
DartHead dart_head_points(const gdip::GpPointF& a, const gdip::GpPointF& b, double angle, double side, double notch);

}  // namespace toolkit
