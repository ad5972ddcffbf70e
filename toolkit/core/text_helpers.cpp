/*
 * Reads and cuts byte strings whose characters are one or two bytes long. Counting, cutting and
 * trimming step forward one whole character at a time, because a second byte looked at alone can't
 * be told from a first one. Number reading first maps the text to half-width, then scans plain
 * ASCII, and the 32-bit results pass through one clamp. Positions are byte offsets throughout;
 * only the counts given by callers are in characters.
 */
#include "toolkit/core/text_helpers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/win/codepage.h"
#include "platform/win/locale.h"

namespace toolkit {

namespace {

// Bytes of the character that begins at `at`, as the decoder reads them: a byte that begins no
// character is one of its own, so a cut never ends inside the character after it.
std::size_t character_size(std::string_view text, std::size_t at) { return win::ansi_char_size(text, at); }

// The size has to come from character_size at the same offset. That way the pair A1 A1 matches
// only as one whole character, not as the second byte of one character and the first of the next.
bool is_space_at(std::string_view text, std::size_t at, std::size_t size) {
  return (size == 1 && text[at] == ' ') || (size == 2 && text.substr(at, 2) == "\xA1\xA1");
}

// The first call, with no buffer, only asks for the length. The source length is passed
// explicitly, so no terminating zero is counted. When the mapping gives no length, the text comes
// back unchanged.
std::string map_width(std::string_view text, win::DWORD flag) {
  if (text.empty()) return {};
  int length = static_cast<int>(text.size());
  int needed = win::LCMapStringA(win::LOCALE_CHINESE_PRC, flag, text.data(), length, nullptr, 0);
  if (needed <= 0) return std::string(text);
  std::string out(static_cast<std::size_t>(needed), '\0');
  win::LCMapStringA(win::LOCALE_CHINESE_PRC, flag, text.data(), length, out.data(), needed);
  return out;
}

// The characters of the text, each counting one whatever its bytes: a single-byte or double-byte
// character, a control character (CR, LF, tab, U+0001) and a byte that begins no character alike.
std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += character_size(text, at)) ++count;
  return count;
}

// Where the text's first n characters end.
std::size_t end_of_chars(std::string_view text, std::size_t n) {
  std::size_t at = 0;
  for (; at < text.size() && n > 0; --n) at += character_size(text, at);
  // Held to the text's size in case the last step goes past the end, so the result is always a
  // valid substr offset.
  return std::min(at, text.size());
}

bool is_white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::size_t skip_white(std::string_view s, std::size_t i) {
  while (i < s.size() && is_white(s[i])) ++i;
  return i;
}

// Returns i itself when no digit stands there; callers compare the two offsets to learn whether
// any digit was read.
std::size_t skip_digits(std::string_view s, std::size_t i) {
  while (i < s.size() && is_digit(s[i])) ++i;
  return i;
}

// Converting a double outside the 32-bit range is undefined, so both limits are tested before the
// cast. NaN fails every comparison and needs its own test first.
std::int32_t clamp_to_int32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);  // truncates toward zero
}

}  // namespace

std::string trim_text(std::string_view text) {
  // begin equal to the size means no visible character has been met yet, so a text of spaces alone
  // ends with begin not below end and gives the empty text. For " ab " begin becomes 1 and end 3.
  std::size_t begin = text.size(), end = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t size = character_size(text, i);
    if (!is_space_at(text, i, size)) {
      if (begin == text.size()) begin = i;
      end = i + size;
    }
    i += size;
  }
  return begin < end ? std::string(text.substr(begin, end - begin)) : std::string();
}

std::string to_halfwidth(std::string_view text) { return map_width(text, win::LCMAP_HALFWIDTH); }

double text_to_number(std::string_view text) {
  std::string plain = to_halfwidth(text);
  std::string_view s = plain;
  std::size_t start = skip_white(s, 0);
  std::size_t i = start;
  bool negative = false;
  // The sign is taken here and applied at the end, since from_chars rejects a leading plus.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::size_t mantissa = i;
  i = skip_digits(s, i);
  bool digits = i > mantissa;
  if (i < s.size() && s[i] == '.') {
    std::size_t fraction = i + 1;
    std::size_t after = skip_digits(s, fraction);
    // A point counts only with a digit on at least one side: "5." and ".5" are numbers, "." alone
    // is not.
    if (digits || after > fraction) {
      digits = true;
      i = after;
    }
  }
  if (!digits) return 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t e = i + 1;
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
    std::size_t after = skip_digits(s, e);
    // An exponent without digits is left out, so "1e+" reads as 1.
    if (after > e) i = after;
  }
  double value = 0;
  auto [end, error] = std::from_chars(s.data() + mantissa, s.data() + i, value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    // Too large or too small for a double: the sign of the exponent decides.
    std::size_t e = s.find_first_of("eE", mantissa);
    // The test against i ignores an e that lies beyond the scanned number. "1e-400" gives 0 and
    // "1e400" infinity, which text_to_int32 then turns into the largest value.
    value = e != std::string_view::npos && e + 1 < i && s[e + 1] == '-' ? 0.0 : HUGE_VAL;
  } else if (error != std::errc()) {
    return 0;
  }
  return negative ? -value : value;
}

std::int32_t text_to_int32(std::string_view text) { return clamp_to_int32(text_to_number(text)); }

std::int32_t text_to_integer(std::string_view text) {
  std::string plain = to_halfwidth(text);
  std::string_view s = plain;
  std::size_t i = skip_white(s, 0);
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  double value = 0;
  // The cap keeps long digit runs finite yet still outside the 32-bit range, so the clamp sees the
  // overflow: "99999999999" ends as 2147483647. Reading stops at a point or an e, so "1e3" gives 1
  // here but 1000 from text_to_int32.
  for (; i < s.size() && is_digit(s[i]); ++i) value = std::min(value * 10 + (s[i] - '0'), 1e10);
  return clamp_to_int32(negative ? -value : value);
}

// Cuts before mapping, so n counts the characters of the original text.
std::string left_text_chars(std::string_view text, int n) { return to_halfwidth(first_text_chars(text, n)); }

std::string first_text_chars(std::string_view text, int n) {
  if (n <= 0) return {};
  return std::string(text.substr(0, end_of_chars(text, static_cast<std::size_t>(n))));
}

std::string right_chars(std::string_view text, int n) {
  if (n <= 0) return {};
  const std::size_t count = char_count(text);
  const std::size_t wanted = static_cast<std::size_t>(n);
  // With 5 characters and n = 2, the first 3 are skipped. The comparison keeps the unsigned
  // subtraction from wrapping when the text is shorter than n.
  return std::string(text.substr(count > wanted ? end_of_chars(text, count - wanted) : 0));
}

std::int32_t text_char_count(std::string_view text, std::optional<std::int32_t> minimum) {
  const auto count = static_cast<std::int32_t>(std::min<std::size_t>(char_count(text), std::numeric_limits<std::int32_t>::max()));
  return minimum && count < *minimum ? *minimum : count;
}

// Building a std::string from a null pointer is undefined, hence the test.
std::string copy_c_string(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace toolkit
