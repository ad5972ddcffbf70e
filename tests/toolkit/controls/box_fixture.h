// The fixture of the picture-like box tests: a 400 x 300 window, boxes made at (20, 20) unless
// placed elsewhere, and the channels of a premultiplied layer pixel.
#pragma once

#include <cstdint>

#include "tests/toolkit/controls/controls_fixture.h"

namespace toolkit::testing {

inline std::uint32_t alpha_of(std::uint32_t p) { return p >> 24; }
inline std::uint32_t red_of(std::uint32_t p) { return (p >> 16) & 0xFF; }
inline std::uint32_t green_of(std::uint32_t p) { return (p >> 8) & 0xFF; }
inline std::uint32_t blue_of(std::uint32_t p) { return p & 0xFF; }

template <class Box>
class BoxTest : public ControlsTest {
 protected:
  void SetUp() override { open_window(400, 300); }

  // A left or top of 0 means the default 20.
  std::int32_t make(Box& box, typename Box::CreateOptions o) {
    if (o.place.left == 0) o.place.left = 20;
    if (o.place.top == 0) o.place.top = 20;
    return box.create(m_hwnd, o);
  }
};

}  // namespace toolkit::testing
