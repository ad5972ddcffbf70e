// A font: a family, an em size in a unit and the style bits (bold, italic, underline, strikeout).
#pragma once

// Before glib, whose TRUE and FALSE are macros.
#include "platform/win/types.h"

#include <pango/pango.h>

#include <string>

#include "platform/gdiplus/types.h"

namespace gdip {

class GpFont {
 public:
  GpFont(std::u16string family_name, std::string resolved, REAL size, INT style, Unit unit)
      : m_family_name(std::move(family_name)), m_resolved(std::move(resolved)), m_size(size), m_style(style), m_unit(unit) {}

  // The em size in world units (pixels).
  double pixel_size() const;
  // A new description for Pango (the caller frees it).
  PangoFontDescription* description() const;

  std::u16string m_family_name;
  std::string m_resolved;
  REAL m_size;
  INT m_style;
  Unit m_unit;
};

}  // namespace gdip
