// The toolkit's text rules: trimming, reading numbers from texts, and counting characters.
// Texts are code page 936: a character is one or two bytes as the decoder reads them
// (win::ansi_char_size); a byte that begins no character counts as one of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

// The text without ASCII spaces and full-width spaces (the double byte A1 A1) at its ends; tabs
// stay.
std::string trim_text(std::string_view text);

// Full-width letters, digits, punctuation and spaces turned into their plain forms.
std::string to_halfwidth(std::string_view text);

// The leading decimal number of the text after full-width characters are made plain: white space
// skipped, an optional sign, digits, an optional decimal point and an optional exponent; 0 when
// there is none.
double text_to_number(std::string_view text);
// The same, truncated toward zero (and held within the 32-bit range).
std::int32_t text_to_int32(std::string_view text);
// The leading decimal integer after full-width characters are made plain: white space skipped and
// an optional sign read; 0 when there is none.
std::int32_t text_to_integer(std::string_view text);

// The first n characters of the text, where every character counts one, whatever its bytes: a
// single-byte or double-byte character, a control character (CR, LF, tab, U+0001) and a byte that
// begins no character alike. A double-byte character is never split. Full-width letters, digits
// and punctuation of the text come back in their plain forms.
std::string left_text_chars(std::string_view text, int n);

// The first n characters of the text, counted as left_text_chars counts them, each kept as it is:
// full-width characters stay full-width.
std::string first_text_chars(std::string_view text, int n);

// The last n characters of the text, counted the same way and kept as they are. A double-byte
// character is never split.
std::string right_chars(std::string_view text, int n);

// The characters of the text, counted as left_text_chars counts them: one each, a double-byte
// character never taken for two. The minimum, when given, when the count is below it.
std::int32_t text_char_count(std::string_view text, std::optional<std::int32_t> minimum = std::nullopt);

// A copy of a zero-terminated byte string; a null address gives the empty text.
std::string copy_c_string(const char* text);

}  // namespace toolkit
