// What the painting tests of the list and table control share: the control's layer read back at
// chosen pixels, the channels of a pixel, and searches of an area for a colour.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <deque>

#include "tests/toolkit/listtable/list_table_fixture.h"

namespace toolkit::testing {

// Channels of a premultiplied layer pixel.
inline int alpha_of(std::uint32_t p) { return static_cast<int>(p >> 24); }
inline int red_of(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int green_of(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int blue_of(std::uint32_t p) { return static_cast<int>(p & 0xFF); }

// Near an opaque straight colour 0xAARRGGBB (within a small tolerance per channel).
inline bool near_colour(std::uint32_t p, std::uint32_t argb, int tolerance = 0x18) {
  const auto near = [tolerance](int a, int b) { return std::abs(a - b) < tolerance; };
  return near(alpha_of(p), alpha_of(argb)) && near(red_of(p), red_of(argb)) && near(green_of(p), green_of(argb)) &&
         near(blue_of(p), blue_of(argb));
}

// Opaque straight colours of the layer, and the toolkit colours (0x00BBGGRR) that give them.
inline constexpr std::uint32_t WHITE_PIXEL = 0xFFFFFFFF;
inline constexpr std::uint32_t RED_PIXEL = 0xFFFF0000;
inline constexpr std::uint32_t GREEN_PIXEL = 0xFF00FF00;
inline constexpr std::uint32_t BLUE_PIXEL = 0xFF0000FF;
inline constexpr std::int32_t WHITE_COLOUR = 0xFFFFFF;
inline constexpr std::int32_t RED_COLOUR = 0x0000FF;
inline constexpr std::int32_t GREEN_COLOUR = 0x00FF00;
inline constexpr std::int32_t BLUE_COLOUR = 0xFF0000;

class ListPaintTest : public ListTableTest {
 protected:
  // A new control to create, the one the other helpers then work on (a table of cases makes one
  // per case).
  ListTable& fresh() {
    m_target = &m_controls.emplace_back();
    return *m_target;
  }
  ListTable& t() { return *m_target; }
  // The pixel at (x, y) of the control's layer.
  std::uint32_t pixel(int x, int y) { return pixel_of(t().offscreen_dc(), x, y); }
  // True when some pixel of the area (left, top, right, bottom exclusive) satisfies `wanted`.
  template <class Wanted>
  bool any_pixel(int left, int top, int right, int bottom, Wanted wanted) {
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) {
        if (wanted(pixel(x, y))) return true;
      }
    }
    return false;
  }
  // Pixels clearly redder than they are green: text or fills drawn in red over white.
  static bool reddish(std::uint32_t p) { return red_of(p) - green_of(p) > 0x60; }
  static bool greenish(std::uint32_t p) { return green_of(p) - red_of(p) > 0x60; }

  std::deque<ListTable> m_controls;
  ListTable* m_target = &m_list;
};

}  // namespace toolkit::testing
