/*
 * Converts between bytes and hexadecimal text. The two text-to-bytes functions share
 * pairs_to_bytes, which cuts the text into pairs and leaves the reading of a pair to the function
 * passed in. That function decides what a character that is no hex digit does: hex_to_int64 skips
 * it, hex_value counts it into the number.
 */
#include "support/hex.h"

#include <cstring>

namespace support {

namespace {

constexpr char HEX_DIGITS[] = "0123456789ABCDEF";

// The value of one hex digit, -1 for any other character.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Each pair of characters from the first (and a last single one) through `value`.
template <class Value>
std::string pairs_to_bytes(std::string_view text, Value value) {
  std::string bytes;
  bytes.reserve(text.size() / 2 + 1);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    // The mask keeps the low byte of the 64-bit value; "ABC" gives the bytes AB and 0C.
    bytes.push_back(static_cast<char>(value(text.substr(i, 2)) & 0xFF));
  }
  return bytes;
}

}  // namespace

std::string bytes_to_hex_text(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() * 2);
  for (char b : bytes) {
    // A plain char may be negative, and shifting it would index before the table.
    unsigned char u = static_cast<unsigned char>(b);
    text.push_back(HEX_DIGITS[u >> 4]);
    text.push_back(HEX_DIGITS[u & 0x0F]);
  }
  return text;
}

std::string bytes_to_hex(std::string_view bytes) { return bytes_to_hex_text(bytes); }

// Pairs are cut before characters are skipped, so "4 1" gives 04 and 01, while hex_text_to_bytes
// gives 41.
std::string hex_to_bytes(std::string_view text) { return pairs_to_bytes(text, hex_to_int64); }

std::int64_t hex_to_int64(std::string_view text) {
  std::uint64_t value = 0;
  int places = 0;
  for (std::size_t i = text.size(); i > 0 && places < 16; --i) {
    int d = digit_value(text[i - 1]);
    // A skipped character uses up no place: "1-F" reads as 1F, which is 31.
    if (d < 0) continue;
    value |= static_cast<std::uint64_t>(d) << (4 * places);
    ++places;
  }
  return static_cast<std::int64_t>(value);
}

std::string hex_text_to_bytes(std::string_view text) {
  std::string compact;
  for (char c : text) {
    if (c != ' ') compact.push_back(c);
  }
  return pairs_to_bytes(compact, [](std::string_view pair) { return hex_value(pair); });
}

std::int64_t hex_value(std::string_view text, std::string* decimal) {
  // Unsigned arithmetic: a long text wraps instead of overflowing.
  std::uint64_t value = 0;
  for (char c : text) {
    int d = digit_value(c);
    // "1G" gives 1 * 16 - 2 = 14.
    value = value * 16 + static_cast<std::uint64_t>(static_cast<std::int64_t>(d < 0 ? -2 : d));
  }
  std::int64_t result = static_cast<std::int64_t>(value);
  if (decimal) *decimal = std::to_string(result);
  return result;
}

void copy_memory(void* destination, const void* source, std::size_t length) {
  // memmove must not get null pointers, even for zero bytes, so an empty copy stops here.
  if (length != 0) std::memmove(destination, source, length);
}

}  // namespace support
