/*
 * Converts text between code page 936, UTF-8 and UTF-16, with UTF-16 as the middle form for every
 * route. The Windows-style calls check their arguments, convert into a temporary string and copy
 * it out only when it fits; the string helpers return the result directly. Both go through
 * decode() and encode(), which pick the converter by code page. The code page 936 side reads
 * tables built on first use, while UTF-8 is worked out bit by bit. Input that cannot be converted
 * does not stop a conversion: a replacement or default character stands in for it.
 */
#include "platform/win/codepage.h"

#include <glib.h>
#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win/kernel.h"

namespace win {

namespace {

// Doubles as the "no mapping" mark in both decoding tables, so callers compare against it to see
// whether a byte or pair is valid.
constexpr char16_t kReplacement = u'\uFFFD';

bool is_high_surrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool is_low_surrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Code page 936 as two constant tables, read once from the C library's converter and never
// destroyed: conversions made while the process ends (a window destroyed by a static's
// destructor) find them intact, whatever order the statics and thread-local objects go in.
class Gbk {
 public:
  // The first call builds the tables; C++ makes other threads that arrive meanwhile wait for them.
  static const Gbk& get() {
    static const Gbk* const tables = new Gbk();  // deliberately never freed
    return *tables;
  }

  // UTF-16 of a byte below 0x80 or a single-byte code, or of a lead and a trail byte;
  // kReplacement when there is none.
  char16_t single(std::uint8_t byte) const { return m_single[byte]; }
  bool is_lead(std::uint8_t byte) const { return byte >= kFirstLead && byte <= kLastLead; }
  char16_t pair(std::uint8_t lead, std::uint8_t trail) const {
    if (!is_lead(lead) || trail < kFirstTrail || trail > kLastTrail) return kReplacement;
    // Each lead byte has a row of 191 trails. For 0xB0 0xA1 the index is 47 * 191 + 97 = 9074.
    return m_double[(lead - kFirstLead) * kTrails + (trail - kFirstTrail)];
  }
  // The code of a character (one byte below 0x100, else lead << 8 | trail); 0 when the code
  // page lacks it (U+0000 is handled by the caller).
  std::uint16_t code(char16_t unit) const { return m_codes[unit]; }

 private:
  static constexpr int kFirstLead = 0x81, kLastLead = 0xFE, kFirstTrail = 0x40, kLastTrail = 0xFE;
  static constexpr int kTrails = kLastTrail - kFirstTrail + 1;

  // The tables are filled with "no mapping" first. If a converter cannot be opened, its direction
  // stays that way and conversions still run, giving replacement or default characters.
  Gbk() {
    m_single.fill(kReplacement);
    m_double.assign(static_cast<std::size_t>(kLastLead - kFirstLead + 1) * kTrails, kReplacement);
    m_codes.fill(0);
    iconv_t to_wide = iconv_open("UTF-16LE", "CP936");
    iconv_t to_narrow = iconv_open("CP936", "UTF-16LE");
    if (to_wide != reinterpret_cast<iconv_t>(-1)) {
      for (int b = 0; b < 0x100; ++b) {
        const char in[1] = {static_cast<char>(b)};
        // Lead bytes keep kReplacement here, as they mean nothing without a trail byte.
        if (!is_lead(static_cast<std::uint8_t>(b))) m_single[static_cast<std::size_t>(b)] = convert_one(to_wide, in, 1);
      }
      for (int lead = kFirstLead; lead <= kLastLead; ++lead)
        for (int trail = kFirstTrail; trail <= kLastTrail; ++trail) {
          const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
          m_double[static_cast<std::size_t>(lead - kFirstLead) * kTrails + (trail - kFirstTrail)] =
              convert_one(to_wide, in, 2);
        }
      iconv_close(to_wide);
    }
    if (to_narrow != reinterpret_cast<iconv_t>(-1)) {
      for (char32_t u = 1; u < 0x10000; ++u) {
        if (is_high_surrogate(u) || is_low_surrogate(u)) continue;
        const char16_t unit = static_cast<char16_t>(u);
        char in[2];
        // Copies the unit in the host's byte order, which has to be little-endian to match the
        // UTF-16LE converter.
        std::memcpy(in, &unit, 2);
        char out[4];
        char* src = in;
        size_t src_left = 2;
        char* dst = out;
        size_t dst_left = sizeof out;
        // Resets the converter, so that a character that failed before leaves no state behind for
        // this one.
        iconv(to_narrow, nullptr, nullptr, nullptr, nullptr);
        if (iconv(to_narrow, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1)) continue;
        const size_t n = sizeof out - dst_left;
        const auto b0 = static_cast<std::uint8_t>(out[0]);
        // Results of another length are not stored, so the entry stays 0 and counts as missing.
        if (n == 1) m_codes[u] = b0;
        if (n == 2) m_codes[u] = static_cast<std::uint16_t>(b0 << 8 | static_cast<std::uint8_t>(out[1]));
      }
      iconv_close(to_narrow);
    }
  }

  // One character from `length` bytes, or kReplacement when they are not exactly one.
  static char16_t convert_one(iconv_t cd, const char* bytes, size_t length) {
    char in[2];
    std::memcpy(in, bytes, length);
    char16_t out[2];
    char* src = in;
    size_t src_left = length;
    char* dst = reinterpret_cast<char*>(out);
    size_t dst_left = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<size_t>(-1) || src_left != 0 ||
        sizeof out - dst_left != sizeof(char16_t))
      return kReplacement;
    return out[0];
  }

  std::array<char16_t, 0x100> m_single{};
  std::vector<char16_t> m_double;
  std::array<std::uint16_t, 0x10000> m_codes{};
};

bool is_gbk(UINT code_page) { return code_page == CP_ACP || code_page == CP_OEMCP || code_page == CP_GBK; }
bool served(UINT code_page) { return is_gbk(code_page) || code_page == CP_UTF8; }

// The character at `at` and its bytes (ansi_char_size): a lead byte without a valid trail is one
// replacement character for the lead byte alone.
char16_t gbk_character_at(std::string_view in, std::size_t at, std::size_t& size) {
  const Gbk& gbk = Gbk::get();
  const auto b = static_cast<std::uint8_t>(in[at]);
  size = 1;
  if (!gbk.is_lead(b)) return gbk.single(b);
  if (at + 1 >= in.size()) return kReplacement;
  const char16_t c = gbk.pair(b, static_cast<std::uint8_t>(in[at + 1]));
  // The size stays 1 for an unmapped pair, so the second byte is read again on its own: 0xB0 0x0A
  // gives a replacement character and then the line feed, which is not swallowed.
  if (c != kReplacement) size = 2;
  return c;
}

void decode_gbk(std::string_view in, std::u16string& out) {
  std::size_t i = 0;
  while (i < in.size()) {
    std::size_t size = 1;
    out.push_back(gbk_character_at(in, i, size));
    i += size;
  }
}

// `units`: surrogates written as 3-byte sequences are UTF-16 units of their own (CESU-8).
void decode_utf8(std::string_view in, std::u16string& out, bool units = false) {
  std::size_t i = 0;
  while (i < in.size()) {
    const auto b = static_cast<std::uint8_t>(in[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int extra = 0;
    char32_t c = 0, minimum = 0;
    // Bytes outside these three ranges leave `extra` at 0 and are refused below: stray
    // continuation bytes, 0xC0 and 0xC1, which could only start overlong forms, and those from
    // 0xF5 up, which would pass U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF) {
      extra = 1, c = b & 0x1F, minimum = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      extra = 2, c = b & 0x0F, minimum = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      extra = 3, c = b & 0x07, minimum = 0x10000;
    }
    // The last byte of the sequence must lie inside the input; this check comes first because the
    // loop reads those bytes.
    bool ok = extra > 0 && i + static_cast<std::size_t>(extra) < in.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto t = static_cast<std::uint8_t>(in[i + static_cast<std::size_t>(k)]);
      if ((t & 0xC0) != 0x80) ok = false;
      // Each continuation byte adds six bits. E4 BD A0 starts with 0x4, becomes 0x13D and ends as
      // U+4F60.
      c = c << 6 | (t & 0x3F);
    }
    // `minimum` refuses overlong forms: E0 80 AF would give 0x2F, below 0x800. Its three bytes
    // then become three replacement characters, as decoding resumes one byte further on each time.
    ok = ok && c >= minimum && c <= 0x10FFFF && (units || (!is_high_surrogate(c) && !is_low_surrogate(c)));
    if (!ok) {
      // An invalid or cut-off sequence: one replacement character for its first byte.
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // With `units`, ED A0 BD and ED B8 80 are appended as D83D and DE00, which together form the
    // pair for U+1F600.
    append_code_point(out, c);
    i += static_cast<std::size_t>(extra) + 1;
  }
}

// `out` is cleared even when the code page is not served, so after a false result it is empty.
bool decode(UINT code_page, std::string_view in, std::u16string& out) {
  out.clear();
  if (!served(code_page)) return false;
  out.reserve(in.size());
  if (is_gbk(code_page)) {
    decode_gbk(in, out);
  } else {
    decode_utf8(in, out);
  }
  return true;
}

// The character at `i` (a surrogate pair counts as one) and how many units it takes.
char32_t character_at(std::u16string_view in, std::size_t i, std::size_t& units) {
  const char32_t u = in[i];
  units = 1;
  if (is_high_surrogate(u) && i + 1 < in.size() && is_low_surrogate(in[i + 1])) {
    units = 2;
    // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. An unpaired
    // surrogate is returned as it is below, and the encoders deal with it.
    return 0x10000 + ((u - 0xD800) << 10) + (in[i + 1] - 0xDC00);
  }
  return u;
}

// `used_default` may be null. The encoders only ever set it to true, so the caller must start it
// at false.
struct EncodeOptions {
  bool compose = false;         // a letter and the marks after it as one precomposed character
  bool discard_marks = false;   // a mark that does not compose is dropped, not written
  char default_char = '?';
  bool* used_default = nullptr;
};

void encode_gbk(std::u16string_view in, std::string& out, const EncodeOptions& options) {
  const Gbk& gbk = Gbk::get();
  auto put_default = [&] {
    out.push_back(options.default_char);
    if (options.used_default) *options.used_default = true;
  };
  std::size_t i = 0;
  while (i < in.size()) {
    std::size_t units = 1;
    char32_t c = character_at(in, i, units);
    i += units;
    // Precomposed forms the code page has replace the letter and its marks, one mark at a time.
    while (options.compose && c < 0x10000 && i < in.size()) {
      gunichar composed = 0;
      // Each step must itself be in the code page, or composing stops and the mark is handled as
      // the next character. The letter u with U+0308 becomes U+00FC, and a following U+030C makes
      // it U+01DA; both exist in code page 936, so one two-byte code is written.
      if (!g_unichar_compose(c, in[i], &composed) || composed >= 0x10000 || gbk.code(static_cast<char16_t>(composed)) == 0)
        break;
      c = composed;
      ++i;
    }
    // Must come before the table look-up, where 0 means "missing" and a NUL would turn into the
    // default character.
    if (c == 0) {
      out.push_back('\0');
      continue;
    }
    // The table covers 16-bit units only. A surrogate pair was joined by character_at(), so it
    // gives one default character, not two.
    const std::uint16_t code = c < 0x10000 ? gbk.code(static_cast<char16_t>(c)) : 0;
    if (code == 0) {
      const bool mark = c < 0x10000 && g_unichar_ismark(c);
      // A leftover mark is dropped only when both options are set; with discard_marks alone it
      // still becomes the default character.
      if (!(options.compose && options.discard_marks && mark)) put_default();
    } else if (code < 0x100) {
      out.push_back(static_cast<char>(code));
    } else {
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
    }
  }
}

// `units`: every UTF-16 unit on its own, surrogates included (CESU-8).
void encode_utf8(std::u16string_view in, std::string& out, const EncodeOptions& options, bool units = false) {
  std::size_t i = 0;
  while (i < in.size()) {
    std::size_t taken = 1;
    // With `units`, pairs are not joined and `taken` stays 1, so a surrogate reaches the
    // three-byte branch below.
    const char32_t c = units ? char32_t{in[i]} : character_at(in, i, taken);
    i += taken;
    if (!units && (is_high_surrogate(c) || is_low_surrogate(c))) {
      // A lone surrogate has no UTF-8 form.
      out.push_back(options.default_char);
      if (options.used_default) *options.used_default = true;
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      // The lead byte holds the high bits and each following byte six more: U+00E9 gives 0xC0 | 3
      // = C3, then 0x80 | 0x29 = A9.
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | c >> 18));
      out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
}

bool encode(UINT code_page, std::u16string_view in, std::string& out, const EncodeOptions& options) {
  out.clear();
  if (!served(code_page)) return false;
  // Enough for code page 936, with at most two bytes a unit; UTF-8 can need three, and the string
  // then grows.
  out.reserve(in.size() * 2);
  if (is_gbk(code_page)) {
    encode_gbk(in, out, options);
  } else {
    encode_utf8(in, out, options);
  }
  return true;
}

}  // namespace

// `c` must not exceed U+10FFFF, or the high half would leave the surrogate range. A value in that
// range itself is appended unchanged, which the CESU-8 decoding relies on.
void append_code_point(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

int MultiByteToWideChar(UINT code_page, DWORD /*flags*/, const char* source, int source_length,
                        WCHAR* destination, int destination_length) {
  if (!source || destination_length < 0) return 0;
  // A negative length takes in the terminator, so "ab" counts 3 and the result ends in NUL. With
  // an explicit length no terminator is added.
  size_t n = source_length < 0 ? std::strlen(source) + 1 : static_cast<size_t>(source_length);
  std::u16string wide;
  if (!decode(code_page, std::string_view(source, n), wide)) return 0;
  // A destination length of 0 asks for the size needed, in units, and writes nothing.
  if (destination_length == 0) return static_cast<int>(wide.size());
  // A buffer that is too small is left untouched: there is no partial result.
  if (!destination || wide.size() > static_cast<size_t>(destination_length)) return 0;
  std::memcpy(destination, wide.data(), wide.size() * sizeof(WCHAR));
  return static_cast<int>(wide.size());
}

// WC_SEPCHARS and WC_DEFAULTCHAR are accepted but change nothing here; only composing and
// discarding marks reach the encoder.
int WideCharToMultiByte(UINT code_page, DWORD flags, const WCHAR* source, int source_length,
                        char* destination, int destination_length, const char* default_char,
                        BOOL* used_default_char) {
  if (!source || destination_length < 0) return 0;
  constexpr DWORD kKnownFlags = WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR;
  // UTF-8 takes no flags and no default character; the others take only the flags above.
  if ((code_page == CP_UTF8 && (flags != 0 || default_char != nullptr || used_default_char != nullptr)) ||
      (flags & ~kKnownFlags) != 0) {
    // For UTF-8 with no flags the cause can only be one of the default-character arguments; every
    // other case that gets here has a flag that is not allowed.
    SetLastError(code_page == CP_UTF8 && flags == 0 ? ERROR_INVALID_PARAMETER : ERROR_INVALID_FLAGS);
    return 0;
  }
  size_t n = 0;
  if (source_length < 0) {
    while (source[n]) ++n;
    ++n;  // the terminator is converted too
  } else {
    n = static_cast<size_t>(source_length);
  }
  bool used = false;
  EncodeOptions options;
  options.compose = (flags & WC_COMPOSITECHECK) != 0;
  options.discard_marks = (flags & WC_DISCARDNS) != 0;
  // Only the first byte is used, so a double-byte default character cannot be given.
  if (default_char != nullptr) options.default_char = *default_char;
  options.used_default = &used;
  std::string narrow;
  if (!encode(code_page, std::u16string_view(source, n), narrow, options)) return 0;
  // Set before the size checks, so the caller also learns it from a size query or when the buffer
  // turns out too small.
  if (used_default_char) *used_default_char = used ? TRUE : FALSE;
  if (destination_length == 0) return static_cast<int>(narrow.size());
  if (!destination || narrow.size() > static_cast<size_t>(destination_length)) return 0;
  std::memcpy(destination, narrow.data(), narrow.size());
  return static_cast<int>(narrow.size());
}

// A code page that is not served gives an empty string, which looks the same as empty input.
std::u16string to_utf16(std::string_view text, UINT code_page) {
  std::u16string out;
  decode(code_page, text, out);
  return out;
}

// Unlike WideCharToMultiByte, this refuses no flags: composing is switched off for UTF-8 and
// unknown bits are ignored. Characters that cannot be written become '?' without the caller being
// told.
std::string from_utf16(std::u16string_view text, UINT code_page, DWORD flags) {
  std::string out;
  EncodeOptions options;
  options.compose = (flags & WC_COMPOSITECHECK) != 0 && is_gbk(code_page);
  options.discard_marks = (flags & WC_DISCARDNS) != 0;
  encode(code_page, text, out, options);
  return out;
}

std::u16string cesu8_to_utf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  decode_utf8(text, out, true);
  return out;
}

std::string utf16_to_cesu8(std::u16string_view text) {
  std::string out;
  // A unit takes at most three bytes here, surrogates included, so the string does not have to
  // grow.
  out.reserve(text.size() * 3);
  encode_utf8(text, out, EncodeOptions{}, true);
  return out;
}

std::string ansi_to_utf8(std::string_view ansi) { return from_utf16(to_utf16(ansi, CP_ACP), CP_UTF8); }

// The round trip can lose text: a character that code page 936 lacks comes back as '?'.
std::string utf8_to_ansi(std::string_view utf8) { return from_utf16(to_utf16(utf8, CP_UTF8), CP_ACP); }

// `at` must be the start of a character, since a trail byte read alone can pass for a lead byte.
// The answer is at least 1 even at the end of the text, so loops that step by it always move on.
std::size_t ansi_char_size(std::string_view text, std::size_t at) {
  std::size_t size = 1;
  if (at < text.size()) gbk_character_at(text, at, size);
  return size;
}

std::string file_system_path(std::string_view ansi) {
  std::string path(ansi);
  std::size_t i = 0;
  while (i < path.size()) {
    const std::size_t size = ansi_char_size(path, i);
    // 0x5C is also a valid trail byte, so only a backslash that is a character by itself becomes a
    // slash. In 0x81 0x5C it belongs to the character, and replacing it would change the file
    // name.
    if (size == 1 && path[i] == '\\') path[i] = '/';
    i += size;
  }
  return ansi_to_utf8(path);
}

// A null pointer gives an empty path.
std::string file_system_path(const char* ansi) { return ansi ? file_system_path(std::string_view(ansi)) : std::string(); }

}  // namespace win
