// The locale calls the date routines use: the clock convention of the user's locale and the
// date and time pictures ("yyyy-MM-dd", "HH:mm:ss", quoted text kept as written).
#pragma once

#include "platform/win/locale.h"
#include "platform/win/types.h"

namespace win {

using LCTYPE = DWORD;

inline constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
inline constexpr LCTYPE LOCALE_ITIME = 0x00000023;
inline constexpr DWORD TIME_FORCE24HOURFORMAT = 0x00000008;

// LOCALE_ITIME: "1" for a 24-hour clock, "0" for a 12-hour one (from the environment's LC_TIME).
// Returns the characters written with the terminator, or with size 0 the size needed; 0 on failure.
int GetLocaleInfoA(LCID locale, LCTYPE type, char* data, int size);
// Pictures: d dd ddd dddd, M MM MMM MMMM, y yy yyyy; h hh H HH m mm s ss t tt. Same result
// convention as GetLocaleInfoA.
int GetDateFormatA(LCID locale, DWORD flags, const SYSTEMTIME* date, const char* format, char* buffer, int size);
int GetTimeFormatA(LCID locale, DWORD flags, const SYSTEMTIME* time, const char* format, char* buffer, int size);

}  // namespace win
