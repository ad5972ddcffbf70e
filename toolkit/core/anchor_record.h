// AnchorRecord: the anchored layout of a control: its geometry as fractions and which of the four
// values follow the window's size.
#pragma once

#include <cstdint>

#include "toolkit/base/value_records.h"

namespace toolkit {

struct AnchorRecord {
  RectF anchor_geometry;
  std::int32_t anchor_x = 0;
  std::int32_t anchor_y = 0;
  std::int32_t anchor_width = 0;
  std::int32_t anchor_height = 0;

  friend bool operator==(const AnchorRecord&, const AnchorRecord&) = default;
};

}  // namespace toolkit
