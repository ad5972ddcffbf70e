// The program's own version, and where a program file carries it: the ELF section
// PROGRAM_VERSION_SECTION of every build holds APP_VERSION with its terminating zero, so that the
// updater of an older program can read the version of a download before it puts it in place.
#pragma once

#include <string_view>

namespace app {

inline constexpr char APP_VERSION[] = "1.01";
inline constexpr std::string_view PROGRAM_VERSION_SECTION = ".velmora.version";

}  // namespace app
