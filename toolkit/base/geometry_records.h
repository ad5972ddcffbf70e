// The small value records that drawing calls take, and the halves of a mouse message's
// coordinates.
#pragma once

#include <bit>
#include <cstdint>

#include "toolkit/base/value_records.h"

namespace toolkit {

// Two 32-bit values {a, b}: a point as x, y, or a size.
struct PointRecord {
  std::int32_t a = 0;
  std::int32_t b = 0;
  friend bool operator==(const PointRecord&, const PointRecord&) = default;
};

constexpr RectF make_rectf(float x, float y, float width = 0, float height = 0) { return RectF{x, y, width, height}; }

constexpr Int4Record make_int4_record(std::int32_t a, std::int32_t b, std::int32_t c = 0, std::int32_t d = 0) {
  return Int4Record{a, b, c, d};
}

constexpr PointRecord make_point_record(std::int32_t a, std::int32_t b) { return PointRecord{a, b}; }
// Floats are kept bit for bit, for the calls that read the record as two floats.
constexpr PointRecord make_point_record(float a, float b) {
  return PointRecord{std::bit_cast<std::int32_t>(a), std::bit_cast<std::int32_t>(b)};
}

// The low 16 bits, 0 to 65535.
constexpr std::int32_t low_word(std::int64_t value) { return static_cast<std::int32_t>(value & 0xFFFF); }
// The 32-bit value shifted right by 16 with its sign kept, so that a negative y coordinate of a
// mouse message comes out negative.
constexpr std::int32_t high_word(std::int64_t value) { return static_cast<std::int32_t>(value) >> 16; }

}  // namespace toolkit
