// Toolkit colours: 0x00BBGGRR values (red in the low byte) with a separate alpha 0 to 255, and
// their GDI+ form 0xAARRGGBB.
#pragma once

#include <cstdint>

namespace toolkit {

// The ARGB colour of a toolkit colour; bits 24-31 of the colour are ignored and only the low 8
// bits of alpha are used. 0x123456 with alpha 128 gives 0x80563412.
constexpr std::uint32_t color_to_argb(std::uint32_t color, std::int32_t alpha = 255) {
  const std::uint32_t a = static_cast<std::uint32_t>(alpha) & 0xFF;
  const std::uint32_t red = color & 0xFF;
  const std::uint32_t green = (color >> 8) & 0xFF;
  const std::uint32_t blue = (color >> 16) & 0xFF;
  return (a << 24) | (red << 16) | (green << 8) | blue;
}

// The same for a colour held as a signed value, as the controls' colour properties are.
constexpr std::uint32_t argb(std::int32_t colour, std::int32_t alpha) {
  return color_to_argb(static_cast<std::uint32_t>(colour), alpha);
}

}  // namespace toolkit
