// The layout arithmetic of the list and table control: double precision, truncated toward zero
// where a value is stored as an integer, and real comparisons with a small tolerance.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/win/types.h"
#include "toolkit/base/value_records.h"

namespace toolkit::list_table_detail {

// A value counts as greater than another when it is greater by more than this.
inline constexpr double TOLERANCE = 1e-7;

inline std::int32_t trunc_int(double value) { return static_cast<std::int32_t>(std::trunc(value)); }

// A box (x, y, width, height) as the rectangle of its truncated edges.
inline win::RECT box_to_rect(const RectF& b) {
  return {trunc_int(b.x), trunc_int(b.y), trunc_int(static_cast<double>(b.x) + b.width),
          trunc_int(static_cast<double>(b.y) + b.height)};
}

// True when the point lies in the box, its edges included.
inline bool box_holds(const RectF& b, double x, double y) {
  return x - b.x >= -TOLERANCE && x - (b.x + b.width) <= TOLERANCE && y - b.y >= -TOLERANCE &&
         y - (b.y + b.height) <= TOLERANCE;
}

}  // namespace toolkit::list_table_detail
