// The text edit's rules on code-page-936 text: the character filters of its input modes, the
// first characters of a text that fit a count, and the line breaks (CR LF) of a text it searches.
//
// A byte of 0x80 or above begins a double-byte character (it and the byte after it); every other
// byte is a character of its own. A double-byte character is kept, dropped or counted whole,
// never split. Plain functions of their arguments.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace toolkit {

// The double-byte characters of the text (keep_double_byte), or its single-byte characters of a
// value from 1 to 127 (otherwise).
std::string filter_by_char_width(std::string_view text, bool keep_double_byte);
// Only the bytes "a" to "z" (keep), or every byte but those.
std::string filter_lowercase_letters(std::string_view text, bool keep);
// Only the bytes "0" to "9" (keep), or every byte but those.
std::string filter_digits(std::string_view text, bool keep);

// True when the byte begins a double-byte character.
constexpr bool begins_double_byte(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }
// Bytes of the character that begins at `at`: 2 for a double-byte one with its second byte
// there, else 1.
std::size_t character_bytes(std::string_view text, std::size_t at);

// The CR LF pairs of a text.
std::int32_t count_crlf_lines(std::string_view text);
// The part of the text after its last CR LF (the whole text without one).
std::string_view last_crlf_line(std::string_view text);

}  // namespace toolkit
