// The small value records that the toolkit's records and drawing calls share.
#pragma once

#include <cstdint>
#include <vector>

namespace toolkit {

// Four 32-bit floats x, y, width, height: the drawing interface's rectangle.
struct RectF {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  friend bool operator==(const RectF&, const RectF&) = default;
};

// Four 32-bit integers {a, b, c, d}: a rectangle as x, y, width, height, margins as left, top,
// right, bottom, or four colours, as the record that holds it says.
struct Int4Record {
  std::int32_t a = 0;
  std::int32_t b = 0;
  std::int32_t c = 0;
  std::int32_t d = 0;
  friend bool operator==(const Int4Record&, const Int4Record&) = default;
};

// A byte block: encoded images and other binary data, owned by whoever holds it.
using Bytes = std::vector<std::uint8_t>;

}  // namespace toolkit
