// A font family: the name it was asked for and the installed family that draws it.
#pragma once

#include <string>

namespace gdip {

class GpFontFamily {
 public:
  GpFontFamily(std::u16string name, std::string resolved) : m_name(std::move(name)), m_resolved(std::move(resolved)) {}

  std::u16string m_name;
  std::string m_resolved;  // UTF-8, for Pango
};

}  // namespace gdip
