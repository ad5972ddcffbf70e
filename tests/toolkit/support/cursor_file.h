// The bytes of a small cursor file for the tests that make cursors from files or bytes.
#pragma once

#include <cstdint>

#include "toolkit/base/value_records.h"

namespace toolkit::testing {

// A .cur file of one 2 x 2 32-bit image with the hot spot (1, 0); `size_delta` misstates the
// image's size, `type` replaces the resource type.
inline Bytes cursor_file(int size_delta = 0, std::uint16_t type = 2) {
  Bytes b;
  auto u16 = [&](std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  const std::uint32_t image = 40 + 16 + 8;
  u16(0);
  u16(type);
  u16(1);
  b.insert(b.end(), {2, 2, 0, 0});
  u16(1);
  u16(0);
  u32(image + static_cast<std::uint32_t>(size_delta));
  u32(22);
  u32(40);
  u32(2);
  u32(4);
  u16(1);
  u16(32);
  for (int i = 0; i < 6; ++i) u32(0);
  for (int i = 0; i < 4; ++i) u32(0xFF00FF00);
  for (int i = 0; i < 2; ++i) u32(0);
  return b;
}

}  // namespace toolkit::testing
