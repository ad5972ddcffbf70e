// FontSpec, the font record of every text-drawing control: face, em size in pixels, style bits,
// colour and glow; FontValues, the same values each optional, as the font setters take them.
#pragma once

#include <cstdint>
#include <optional>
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

// The values of a font setter; a value left out keeps the one in force.
struct FontValues {
  std::optional<std::string> face;
  std::optional<std::int32_t> colour, size, style;
  std::optional<bool> glow;
  std::optional<std::int32_t> glow_colour, glow_radius;

  bool any() const { return face || colour || size || style || glow || glow_colour || glow_radius; }
};

}  // namespace toolkit
