/*
 * Takes a font name from either argument as UTF-16 and asks the platform whether it is installed.
 */
#include "support/fonts.h"

#include <algorithm>

#include "platform/shell/font_families.h"
#include "support/text_encoding.h"

namespace support {

bool is_font_installed(std::string_view family, std::u16string_view face) {
  std::u16string name = family.empty() ? std::u16string(face) : ansi_to_utf16(family);
  // Without a zero unit find gives npos and the name stays whole.
  name.resize(std::min(name.size(), name.find(u'\0')));
  return win::font_family_installed(name);
}

}  // namespace support
