// The text edit's rules on code-page-936 text: the character filters of its input modes, the
// first characters of a text that fit a count, and the line breaks (CR LF) of a text it searches.
//
// Characters end where the decoder ends them (win::ansi_char_size): a lead byte with a trail byte
// that makes a character with it is a double-byte character; every other byte (0x80, 0xFF, a lead
// byte alone or before a byte that makes no character with it) is a character of its own. A
// double-byte character is kept, dropped or counted whole, never split. Plain functions of their
// arguments.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace toolkit {

// The double-byte characters of the text (keep_double_byte), or its single-byte characters of a
// value from 1 to 127 (otherwise); a byte of its own from 0x80 is neither.
std::string filter_by_char_width(std::string_view text, bool keep_double_byte);
// Only the bytes "a" to "z" (keep), or every byte but those.
std::string filter_lowercase_letters(std::string_view text, bool keep);
// Only the bytes "0" to "9" (keep), or every byte but those.
std::string filter_digits(std::string_view text, bool keep);

// Bytes of the character that begins at `at` (win::ansi_char_size): 2 for a double-byte one,
// else 1.
std::size_t character_bytes(std::string_view text, std::size_t at);

// The CR LF pairs of a text.
std::int32_t count_crlf_lines(std::string_view text);
// The part of the text after its last CR LF (the whole text without one).
std::string_view last_crlf_line(std::string_view text);

}  // namespace toolkit
