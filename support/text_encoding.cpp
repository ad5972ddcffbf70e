/*
 * Converts between code pages by way of UTF-16: the text-to-text functions widen with the source
 * page, then narrow with the target page. Widening appends a zero unit and narrowing stops at the
 * first one, so the terminator never reaches the narrowed text, and neither does anything behind
 * an embedded zero.
 */
#include "support/text_encoding.h"

namespace support {

namespace {

std::u16string until_zero(std::u16string_view wide) {
  std::size_t end = wide.find(u'\0');
  return std::u16string(wide.substr(0, end));
}

}  // namespace

std::u16string multibyte_to_utf16(std::string_view text, win::UINT code_page) {
  std::u16string wide = win::to_utf16(text, code_page);
  // A code page we cannot read gives nothing, not even the terminator.
  if (wide.empty() && !text.empty()) return {};
  wide.push_back(u'\0');
  return wide;
}

std::string utf16_to_multibyte(std::u16string_view wide, win::UINT code_page) {
  return win::from_utf16(until_zero(wide), code_page);
}

std::u16string ansi_to_utf16(std::string_view text) { return multibyte_to_utf16(text, win::CP_ACP); }

std::u16string gbk_to_utf16(std::string_view text, bool drop_terminator) {
  // Checked here because the general conversion would give a lone terminator for an empty text.
  if (text.empty()) return {};
  std::u16string wide = multibyte_to_utf16(text, win::CP_GBK);
  // The text is already empty, with no terminator to drop, when the code page cannot be read.
  if (drop_terminator && !wide.empty()) wide.pop_back();
  return wide;
}

std::string utf16_to_gbk(std::u16string_view wide) {
  return win::from_utf16(until_zero(wide), win::CP_GBK, win::WC_COMPOSITECHECK);
}

std::string ansi_to_gbk(std::string_view text) {
  return utf16_to_multibyte(multibyte_to_utf16(text, win::CP_ACP), win::CP_GBK);
}

std::string gbk_to_utf8(std::string_view text) {
  return utf16_to_multibyte(multibyte_to_utf16(text, win::CP_GBK), win::CP_UTF8);
}

std::string utf8_to_gbk(std::string_view utf8) {
  if (utf8.empty()) return {};
  return utf16_to_multibyte(multibyte_to_utf16(utf8, win::CP_UTF8), win::CP_GBK);
}

}  // namespace support
