// Moving text between code pages. The system's texts are code page 936 (GBK, also the ANSI code
// page here); wide calls and GDI+ take UTF-16, the web services speak UTF-8.
//
// UTF-16 results keep the sizes the callers count on: where a conversion "includes the
// terminator", the zero unit is the last element of the returned string.
#pragma once

#include <string>
#include <string_view>

#include "platform/win/codepage.h"

namespace support {

// ANSI text to UTF-16, always with the terminator (an empty text gives just the terminator).
std::u16string ansi_to_utf16(std::string_view text);

// GBK text to UTF-16 with the terminator, or without it when `drop_terminator` is set; an empty
// text gives an empty result either way.
std::u16string gbk_to_utf16(std::string_view text, bool drop_terminator = false);

// UTF-16 to GBK text, up to the first zero unit; a letter followed by combining marks becomes the
// precomposed character where GBK has it ("u" U+0308 U+0301 gives "ǘ").
std::string utf16_to_gbk(std::u16string_view wide);

// Multi-byte text of the given code page to UTF-16, with the terminator.
std::u16string multibyte_to_utf16(std::string_view text, win::UINT code_page = win::CP_UTF8);

// UTF-16 to multi-byte text of the given code page, up to the first zero unit.
std::string utf16_to_multibyte(std::u16string_view wide, win::UINT code_page = win::CP_ACP);

std::string ansi_to_gbk(std::string_view text);
std::string gbk_to_utf8(std::string_view text);
// UTF-8 bytes to GBK text; empty bytes give the empty text.
std::string utf8_to_gbk(std::string_view utf8);

}  // namespace support
