/*
 * Converts a font's size to pixels at 96 per inch and describes the font to Pango.
 */
#include "platform/gdiplus/gp_font.h"

namespace gdip {

double GpFont::pixel_size() const {
  switch (m_unit) {
    // 12 points give 16 pixels.
    case UnitPoint: return m_size * 96.0 / 72.0;
    case UnitInch: return m_size * 96.0;
    case UnitDocument: return m_size * 96.0 / 300.0;
    case UnitMillimeter: return m_size * 96.0 / 25.4;
    // Any other unit counts as pixels already.
    default: return m_size;
  }
}

PangoFontDescription* GpFont::description() const {
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, m_resolved.c_str());
  // An absolute size keeps Pango from scaling by its own resolution again.
  pango_font_description_set_absolute_size(d, pixel_size() * PANGO_SCALE);
  pango_font_description_set_weight(d, (m_style & FontStyleBold) != 0 ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, (m_style & FontStyleItalic) != 0 ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return d;
}

}  // namespace gdip
