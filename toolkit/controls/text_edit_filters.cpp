/*
 * Filters code-page-936 bytes and finds the CR LF breaks in them. The width filter steps through
 * whole characters by the decoder's sizes, while the letter and digit filters test each byte
 * alone. Text that may hold double-byte characters therefore needs the width filter before the
 * letter filter, which could otherwise remove a trail byte.
 */
#include "toolkit/controls/text_edit_filters.h"

#include "platform/win/codepage.h"

namespace toolkit {

namespace {

constexpr std::string_view CRLF = "\r\n";

// The bytes for which `test` answers `wanted`, each byte on its own.
template <class Test>
std::string filter_bytes(std::string_view text, bool wanted, Test test) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (test(c) == wanted) out.push_back(c);
  }
  return out;
}

}  // namespace

std::size_t character_bytes(std::string_view text, std::size_t at) {
  return win::ansi_char_size(text, at);
}

std::string filter_by_char_width(std::string_view text, bool keep_double_byte) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t size = character_bytes(text, i);
    const bool double_byte = size == 2;
    const auto byte = static_cast<unsigned char>(text[i]);
    // A zero byte fails the range test too. A lead byte is above 0x7F, so its whole character is
    // skipped.
    if (keep_double_byte ? double_byte : (byte >= 0x01 && byte <= 0x7F)) out.append(text.substr(i, size));
    i += size;
  }
  return out;
}

std::string filter_lowercase_letters(std::string_view text, bool keep) {
  return filter_bytes(text, keep, [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string filter_digits(std::string_view text, bool keep) {
  return filter_bytes(text, keep, [](char c) { return c >= '0' && c <= '9'; });
}

std::int32_t count_crlf_lines(std::string_view text) {
  std::int32_t count = 0;
  // The search resumes behind each pair found: "a\r\n\r\nb" counts 2.
  for (std::size_t at = text.find(CRLF); at != std::string_view::npos; at = text.find(CRLF, at + CRLF.size())) {
    ++count;
  }
  return count;
}

std::string_view last_crlf_line(std::string_view text) {
  const std::size_t at = text.rfind(CRLF);
  return at == std::string_view::npos ? text : text.substr(at + CRLF.size());
}

}  // namespace toolkit
