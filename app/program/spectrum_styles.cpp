#include "app/program/spectrum_styles.h"

#include <array>

namespace app {
namespace {

// Heights of the upper and lower bars: two-way styles split the display, one-way styles give it
// all to the upper bars.
constexpr std::int32_t TWO_WAY_HEIGHT = 70;
constexpr std::int32_t ONE_WAY_HEIGHT = 160;

constexpr std::array<SpectrumStyle, STYLE_COUNT> STYLES{{
    {TWO_WAY_HEIGHT, TWO_WAY_HEIGHT, false, true},  // 1 two-way gradient
    {ONE_WAY_HEIGHT, 0, false, true},               // 2 one-way gradient
    {TWO_WAY_HEIGHT, TWO_WAY_HEIGHT, false, false}, // 3 two-way solid
    {ONE_WAY_HEIGHT, 0, false, false},              // 4 one-way solid
    {TWO_WAY_HEIGHT, TWO_WAY_HEIGHT, true, true},   // 5 two-way grid
    {ONE_WAY_HEIGHT, 0, true, true},                // 6 one-way grid
}};

}  // namespace

bool is_grid_style(std::int32_t number) { return number >= 1 && number <= STYLE_COUNT && STYLES[number - 1].grid; }

SpectrumStyle spectrum_style(std::int32_t number) {
  const bool known = number >= 1 && number <= STYLE_COUNT;
  return STYLES[static_cast<std::size_t>((known ? number : DEFAULT_STYLE) - 1)];
}

}  // namespace app
