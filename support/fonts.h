// Whether a font face is installed: the user-interface face is chosen with it.
#pragma once

#include <string_view>

namespace support {

// True when an installed font has exactly the family name `family` (ANSI text). When `family` is
// empty, `face` (UTF-16, up to its first zero unit) is the name; when both are empty, true when
// any font is installed.
bool is_font_installed(std::string_view family, std::u16string_view face = {});

}  // namespace support
