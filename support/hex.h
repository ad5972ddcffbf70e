// Hexadecimal text: bytes to upper-case hex digits and back, and hex digits to numbers.
// Bytes are held in std::string (a counted run of bytes that may contain zeros).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace support {

// Every byte as two upper-case hex digits, high nibble first, without separators.
std::string bytes_to_hex_text(std::string_view bytes);
// The same, under the name the cipher routines use.
std::string bytes_to_hex(std::string_view bytes);

// Every two characters from the first become one byte through hex_to_int64 (a last single
// character makes a byte of its own); characters that are no hex digits are skipped.
std::string hex_to_bytes(std::string_view text);

// The value of the hex digits of the text: characters that are no hex digits are skipped and only
// the last 16 digits count.
std::int64_t hex_to_int64(std::string_view text);

// Removes all spaces, then turns each pair of characters from the start into one byte with
// hex_value (a last single character makes a byte of its own).
std::string hex_text_to_bytes(std::string_view text);

// The value of the hex digits of the text, upper or lower case, every character a digit place; a
// character that is no hex digit counts as -2 at its place (the value is then meaningless). When
// `decimal` is given, it receives the value as decimal text.
std::int64_t hex_value(std::string_view text, std::string* decimal = nullptr);

// Copies length bytes; the blocks may overlap.
void copy_memory(void* destination, const void* source, std::size_t length);

}  // namespace support
