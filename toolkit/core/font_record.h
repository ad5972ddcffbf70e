// FontSpec, the font record of every text-drawing control: face, em size in pixels, style bits,
// colour and glow.
#pragma once

#include <cstdint>
#include <string>

namespace toolkit {

struct FontSpec {
  std::string face;
  std::int32_t size = 0;
  // 0 regular, 1 bold, 2 italic, 4 underline, 8 strikeout.
  std::int32_t style = 0;
  // Colour value 0x00BBGGRR.
  std::int32_t colour = 0;
  bool glow = false;
  std::int32_t glow_colour = 0;
  std::int32_t glow_radius = 0;

  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

}  // namespace toolkit
