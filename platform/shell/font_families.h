// The font families installed on this machine, as fontconfig knows them. Stands in for
// enumerating the fonts of one face on the screen's device context.
#pragma once

#include <string_view>

namespace win {

// True when an installed font has exactly this family name (UTF-16, compared exactly with every
// family name the font carries, its localised names included; no alias or substitute counts).
// An empty name asks whether any font is installed at all.
bool font_family_installed(std::u16string_view family);

}  // namespace win
