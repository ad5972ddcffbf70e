/*
 * Turns stored text into numbers the program can use. parse_setting_number() reads the digits,
 * check_setting() applies the range and its fallback, and the two readers differ only in where the
 * text comes from.
 */
#include "app/program/checked_settings.h"

#include <cctype>
#include <cstddef>

#include "app/program/settings_store.h"

namespace app {

std::optional<std::int32_t> parse_setting_number(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  const std::size_t digits_from = at;
  std::int64_t value = 0;
  for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0; ++at) {
    value = value * 10 + (text[at] - '0');
    // One more than the largest value is let through because -2147483648 is valid; the check after
    // the sign turns away +2147483648. Stopping here also keeps the 64-bit sum from overflowing on
    // long texts.
    if (value > static_cast<std::int64_t>(INT32_MAX) + 1) return std::nullopt;
  }
  if (at == digits_from) return std::nullopt;
  if (negative) value = -value;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> check_setting(std::string_view text, const SettingRange& range) {
  if (text.empty()) return std::nullopt;
  const std::optional<std::int32_t> value = parse_setting_number(text);
  if (value && *value >= range.low && *value <= range.high) return value;
  // An opacity of "300" gives 240, while a stripe gap of "0" gives nothing, as its range has no
  // fallback.
  return range.fallback;
}

std::optional<std::int32_t> read_checked_setting(std::string_view section, const SettingRange& range,
                                                 const SettingReader& read) {
  return check_setting(read(section), range);
}

std::optional<std::int32_t> read_checked_setting(std::string_view section, const SettingRange& range) {
  return check_setting(read_setting(section), range);
}

}  // namespace app
