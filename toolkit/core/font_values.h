// font_values: a FontSpec as the FontValues a font setter takes, for a control that hands the font
// it resolved on to a control it owns.
#pragma once

#include "toolkit/core/font_record.h"

namespace toolkit {

// The setter values that give a font every value of `spec`.
inline FontValues font_values(const FontSpec& spec) {
  return {.face = spec.face,
          .colour = spec.colour,
          .size = spec.size,
          .style = spec.style,
          .glow = spec.glow,
          .glow_colour = spec.glow_colour,
          .glow_radius = spec.glow_radius};
}

}  // namespace toolkit
