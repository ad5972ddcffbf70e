// BoundsChange: new bounds of a window or a control, as the bounds setters take them.
#pragma once

#include <cstdint>
#include <optional>

namespace toolkit {

// Position relative to the parent and size; a value left out keeps the one in force.
struct BoundsChange {
  std::optional<std::int32_t> left, top, width, height;
};

}  // namespace toolkit
