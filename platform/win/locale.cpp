/*
 * Converts text between full-width and half-width forms by way of UTF-16, where the two ranges run
 * parallel and a single offset joins them, then turns it back into code-page bytes.
 */
#include "platform/win/locale.h"

#include <cstring>
#include <string>

#include "platform/win/codepage.h"

namespace win {

namespace {

constexpr char16_t FULLWIDTH_FIRST = 0xFF01;  // the full-width form of '!'
constexpr char16_t FULLWIDTH_LAST = 0xFF5E;   // the full-width form of '~'
// 0xFF01 - 0x21 = 0xFEE0, so 'A' (0x41) maps to U+FF21 and back.
constexpr char16_t FULLWIDTH_OFFSET = FULLWIDTH_FIRST - u'!';
constexpr char16_t IDEOGRAPHIC_SPACE = 0x3000;

char16_t to_fullwidth(char16_t c) {
  if (c == u' ') return IDEOGRAPHIC_SPACE;
  if (c >= u'!' && c <= u'~') return static_cast<char16_t>(c + FULLWIDTH_OFFSET);
  return c;
}

char16_t to_halfwidth(char16_t c) {
  if (c == IDEOGRAPHIC_SPACE) return u' ';
  if (c >= FULLWIDTH_FIRST && c <= FULLWIDTH_LAST) return static_cast<char16_t>(c - FULLWIDTH_OFFSET);
  return c;
}

}  // namespace

int LCMapStringA(LCID /*locale*/, DWORD flags, const char* source, int source_length, char* destination,
                 int destination_length) {
  const bool full = (flags & LCMAP_FULLWIDTH) != 0;
  const bool half = (flags & LCMAP_HALFWIDTH) != 0;
  if (full == half || !source || destination_length < 0) return 0;
  std::size_t n = source_length < 0 ? std::strlen(source) + 1 : static_cast<std::size_t>(source_length);
  std::u16string wide = to_utf16(std::string_view(source, n));
  for (char16_t& c : wide) c = full ? to_fullwidth(c) : to_halfwidth(c);
  std::string mapped = from_utf16(wide);
  // The size can differ from the source's: "abc" with a length of -1 is 4 bytes in and 7 out at
  // full width, two for each letter and one for the terminator.
  if (destination_length == 0) return static_cast<int>(mapped.size());
  // Checked before the copy, so a failed call leaves the destination untouched.
  if (!destination || mapped.size() > static_cast<std::size_t>(destination_length)) return 0;
  std::memcpy(destination, mapped.data(), mapped.size());
  return static_cast<int>(mapped.size());
}

}  // namespace win
