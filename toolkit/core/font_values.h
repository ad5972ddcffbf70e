// font_values: a FontSpec as the FontValues a font setter takes, for a control that hands the font
// it resolved on to a control it owns.
#pragma once

#include "toolkit/core/font_record.h"

namespace toolkit {

// The setter values that give a font every value of `font`.
inline FontValues font_values(const FontSpec& font) {
  return {.face = font.face,
          .colour = font.colour,
          .size = font.size,
          .style = font.style,
          .glow = font.glow,
          .glow_colour = font.glow_colour,
          .glow_radius = font.glow_radius};
}

}  // namespace toolkit
