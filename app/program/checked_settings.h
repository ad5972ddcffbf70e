// Stored numbers read with their checks: every number the program takes from the settings file
// passes here, so that no value in the file can divide by zero, hide the window for good or name
// a style that does not exist. A section that is empty means "nothing stored"; a stored text that
// is no number in the setting's range gives the setting's fallback (or, for settings whose
// fallback is the look as built, nothing).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// The range a stored number must lie in, and what a value outside it (or no number at all) gives;
// no fallback: the value is ignored, as when nothing is stored.
struct SettingRange {
  std::int32_t low = 0;
  std::int32_t high = 0;
  std::optional<std::int32_t> fallback;
};

inline constexpr SettingRange BAR_WIDTH_RANGE{1, 64, 4};
inline constexpr SettingRange BAR_GAP_RANGE{1, 64, 2};
inline constexpr SettingRange STYLE_RANGE{1, 6, 2};
inline constexpr SettingRange OPACITY_RANGE{0, 255, 240};
inline constexpr SettingRange STRENGTH_RANGE{1, INT32_MAX, 1};
inline constexpr SettingRange WINDOW_WIDTH_RANGE{200, 8192, 650};
inline constexpr SettingRange STRIPE_GAP_RANGE{1, 100, std::nullopt};
inline constexpr SettingRange COLOUR_RANGE{0, 0xFFFFFF, std::nullopt};
// 1-based; anything else is the automatic choice.
inline constexpr SettingRange DEVICE_RANGE{1, INT32_MAX, std::nullopt};

// How a setting's text is read: read_setting of the settings store, or a stand-in.
using SettingReader = std::function<std::string(std::string_view section)>;

// The usual text-to-integer reading: blanks, an optional sign and the leading digits, whatever
// follows them. Nothing for a text without leading digits (rather than 0, which would be an
// opacity or a colour) and for a number beyond 32 bits.
std::optional<std::int32_t> parse_setting_number(std::string_view text);
// The stored text checked against the range: nothing for an empty text; the number when it lies
// in the range; the range's fallback otherwise.
std::optional<std::int32_t> check_setting(std::string_view text, const SettingRange& range);
// check_setting of the section's stored text.
std::optional<std::int32_t> read_checked_setting(std::string_view section, const SettingRange& range,
                                                 const SettingReader& read);
std::optional<std::int32_t> read_checked_setting(std::string_view section, const SettingRange& range);

}  // namespace app
