// Code pages: the system's multi-byte text is code page 936 (the ANSI and the OEM code page
// here); UTF-16 goes to GDI+ and wide calls, UTF-8 to Linux file names, libraries and HTTP bodies.
//
// Invalid input never fails a conversion: a byte sequence that is not valid in the source code
// page becomes U+FFFD (towards UTF-16) and a character the target code page lacks becomes '?'
// (one '?' for a character beyond U+FFFF, which takes two UTF-16 units).
//
// The conversions keep no state that the end of the process destroys: the code page 936 tables
// are made once and never freed, so they serve static destructors run in any order.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/types.h"

namespace win {

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_OEMCP = 1;
inline constexpr UINT CP_GBK = 936;
inline constexpr UINT CP_UTF8 = 65001;

// WideCharToMultiByte's flags (code page 936 only; UTF-8 takes none). WC_COMPOSITECHECK writes a
// letter followed by combining marks as the precomposed character where the code page has one;
// a mark that does not compose is written as a character of its own (WC_SEPCHARS, the default)
// or dropped (WC_DISCARDNS).
inline constexpr DWORD WC_COMPOSITECHECK = 0x0200;
inline constexpr DWORD WC_DISCARDNS = 0x0010;
inline constexpr DWORD WC_SEPCHARS = 0x0020;
inline constexpr DWORD WC_DEFAULTCHAR = 0x0040;
inline constexpr DWORD ERROR_INVALID_FLAGS = 1004;

// Windows' contract: a source length of -1 means "up to and including the terminator"; a
// destination size of 0 asks for the size needed; the result is the number of units written (or
// needed), 0 on failure (unknown code page, destination too small).
int MultiByteToWideChar(UINT code_page, DWORD flags, const char* source, int source_length,
                        WCHAR* destination, int destination_length);
int WideCharToMultiByte(UINT code_page, DWORD flags, const WCHAR* source, int source_length,
                        char* destination, int destination_length, const char* default_char,
                        BOOL* used_default_char);

// Whole-string forms used throughout the platform layer (`flags` as WideCharToMultiByte's).
std::u16string to_utf16(std::string_view text, UINT code_page = CP_ACP);
std::string from_utf16(std::u16string_view text, UINT code_page = CP_ACP, DWORD flags = 0);
std::string ansi_to_utf8(std::string_view ansi);
std::string utf8_to_ansi(std::string_view utf8);

// The bytes of the code-page-936 character that starts at `at` (below text.size()), as to_utf16
// reads it: 2 for a lead byte whose next byte makes a character of the code page with it, 1 for
// anything else (a single-byte character, and a byte that begins none: a lead byte alone or
// before a byte that makes no character with it, 0x80, 0xFF). Every rule of where a character of
// multi-byte text ends (a cut at a length, a separator in a path) counts with this one.
std::size_t ansi_char_size(std::string_view text, std::size_t at);

// An ANSI path as the file system takes it: UTF-8, with '/' between the pieces where the path
// has '\' (a 0x5C that is the second byte of a double-byte character stays part of it). Every
// path held in the code page goes through this before it reaches a file call.
std::string file_system_path(std::string_view ansi);
// The same for a zero-terminated path; a null address is the empty path.
std::string file_system_path(const char* ansi);

// CESU-8, the script engine's own text: UTF-16 units written one by one as UTF-8 would write
// them, so a character beyond U+FFFF is two 3-byte sequences (a 4-byte sequence reads too).
std::u16string cesu8_to_utf16(std::string_view text);
std::string utf16_to_cesu8(std::u16string_view text);

// Appends a code point as one UTF-16 unit or a surrogate pair.
void append_code_point(std::u16string& out, char32_t c);

}  // namespace win
