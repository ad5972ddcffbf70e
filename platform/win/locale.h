// Locale-dependent text mapping: the full-width and half-width forms of characters.
#pragma once

#include "platform/win/types.h"

namespace win {

using LCID = DWORD;

inline constexpr LCID LOCALE_CHINESE_PRC = 0x0804;
inline constexpr DWORD LCMAP_HALFWIDTH = 0x00400000;
inline constexpr DWORD LCMAP_FULLWIDTH = 0x00800000;

// Maps multi-byte text (the ANSI code page, 936) to its full-width (LCMAP_FULLWIDTH) or
// half-width (LCMAP_HALFWIDTH) forms: the printable ASCII characters 0x21-0x7E and the space
// change places with U+FF01-U+FF5E and the ideographic space U+3000; every other character stays
// as it is. Windows' contract: a source length of -1 means "up to and including the terminator"; a
// destination size of 0 asks for the size needed; the result is the number of bytes written (or
// needed), 0 on failure (no or both mapping flags, a null source, a destination too small).
// Only the mapping flags are served; the locale is accepted as given.
int LCMapStringA(LCID locale, DWORD flags, const char* source, int source_length, char* destination,
                 int destination_length);

}  // namespace win
