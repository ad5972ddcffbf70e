// The settings store: every user setting is a section of the INI settings file holding the one
// key "zhi". Nothing is cached: each reader reads its section when it needs it, each writer writes
// it when the user changes it. Empty means the default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// The sections.
inline constexpr std::string_view SETTING_AUTOSTART = "kjqd";
inline constexpr std::string_view SETTING_AUTO_HIDE = "sfkbyc";
inline constexpr std::string_view SETTING_TOPMOST = "zzzq";
inline constexpr std::string_view SETTING_STRENGTH = "pinpuqaingruo";
inline constexpr std::string_view SETTING_STYLE = "fanys";
inline constexpr std::string_view SETTING_TOP_COLOUR = "pinpuyans1";
inline constexpr std::string_view SETTING_BOTTOM_COLOUR = "pinpuyans2";
inline constexpr std::string_view SETTING_PEAK_COLOUR = "pinpuyans3";
inline constexpr std::string_view SETTING_BACK_COLOUR = "pinpuyans4";
inline constexpr std::string_view SETTING_BACK_PICTURE = "pinpuyans5";
inline constexpr std::string_view SETTING_BACK_KIND = "bjbiaoshi";
inline constexpr std::string_view SETTING_BAR_WIDTH = "zhuxingkuandu";
inline constexpr std::string_view SETTING_BAR_GAP = "zhuxingjiange";
inline constexpr std::string_view SETTING_OPACITY = "cktmd";
inline constexpr std::string_view SETTING_WINDOW_WIDTH = "pinpukuandu";
inline constexpr std::string_view SETTING_STRIPE_GAP = "shangxiajiange";
inline constexpr std::string_view SETTING_DEVICE = "dqjthid";

// The stored truth words.
inline constexpr std::string_view SETTING_TRUE = "zhen";
inline constexpr std::string_view SETTING_FALSE = "jia";

// The text of the section's key, or empty text (no file, section or key).
std::string read_setting(std::string_view section);
// Writes the section's key, making the file and section when absent; false when it could not.
bool write_setting(std::string_view section, std::string_view text);
// Exactly "zhen" is true.
bool read_setting_flag(std::string_view section);

// Start with the session: an autostart entry named `name` that runs this program (on), or none
// (off). False when the entry could not be written or removed.
bool set_autostart(bool on, std::string_view name);

}  // namespace app
