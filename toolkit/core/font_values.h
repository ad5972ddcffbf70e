// A FontSpec handed on: as the FontValues a font setter takes, for a control that hands the font
// it resolved on to a control it owns, and spread into the text of a look a control paints.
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

// The font spread into the text fields of a look (a button face, a progress bar): face, size, the
// style where the look has one, and the glow; the colour stays the caller's.
template <class Look>
void take_font(Look& look, const FontSpec& font) {
  look.font_face = font.face;
  look.font_size = font.size;
  if constexpr (requires { look.font_style; }) look.font_style = font.style;
  look.glow = font.glow;
  look.glow_colour = font.glow_colour;
  look.glow_radius = font.glow_radius;
}

}  // namespace toolkit
