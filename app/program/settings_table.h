// The settings, each defined once, one row apiece: a number setting's section, its default (the
// look as built and what restore-defaults puts back), the range a stored value must lie in, the
// slider's range and unit where the settings window has a slider for it, the main window's verb
// through which its value takes effect, when start-up gives it and whether restore-defaults puts it
// back; a flag's section and its verb. Start-up's settings step and restore-defaults walk the
// number rows, and they, the settings window's live changes and the styles all take a value's
// effect through its row (take_effect); the store's checks, the sliders, value labels and loading
// read the rest of it.
//
// A value outside its range takes the default: a bar width or gap outside 1-64 (a bar and its gap
// then fit the narrowest window, and no sum of them overflows), a style outside 1-6, an opacity
// outside 0-255, a strength outside 1-100 (far above what fills every bar), a window width the
// layout has no room for, colours of more than 24 bits, a stripe gap below 1 (its default 0 leaves
// the stripes as built).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "app/program/main_window.h"
#include "app/program/program_values.h"
#include "app/program/settings_store.h"
#include "app/program/spectrum_styles.h"

namespace app {

inline constexpr std::int32_t BAR_SPAN_MAX = 64;
inline constexpr std::int32_t COLOUR_MAX = 0xFFFFFF;

// Every number setting, one row each, in the order start-up gives them their effect (within each
// turn) and restore-defaults puts them back.
inline constexpr auto NUMBER_SETTINGS = std::to_array<NumberSetting>({
    {SETTING_BACK_COLOUR, MAIN_BACKGROUND_COLOUR, 0, COLOUR_MAX, {}, &MainWindow::set_background_colour,
     StartUpTurn::WithBackground},
    {SETTING_OPACITY, MAIN_BACKGROUND_OPACITY, 0, 255, {1, 255, "%"}, &MainWindow::set_opacity,
     StartUpTurn::UnderPicture},
    {SETTING_WINDOW_WIDTH, MAIN_WINDOW_WIDTH, 200, 8192, {400, 900, "px"}, &MainWindow::fit_width,
     StartUpTurn::UnderPicture},
    {SETTING_PEAK_COLOUR, BAR_YELLOW, 0, COLOUR_MAX, {}, &MainWindow::set_peak_colour},
    {SETTING_BAR_WIDTH, BUILT_BAR_WIDTH, 1, BAR_SPAN_MAX, {1, 21, "px"}, &MainWindow::set_bar_width},
    {SETTING_BAR_GAP, BUILT_BAR_GAP, 1, BAR_SPAN_MAX, {1, 20, "px"}, &MainWindow::set_bar_gap},
    {SETTING_STYLE, DEFAULT_STYLE, 1, STYLE_COUNT, {}, &MainWindow::set_style},
    {SETTING_TOP_COLOUR, BAR_YELLOW, 0, COLOUR_MAX, {}, &MainWindow::set_top_colour, StartUpTurn::ThroughStyle},
    {SETTING_BOTTOM_COLOUR, THEME_COLOUR, 0, COLOUR_MAX, {}, &MainWindow::set_bottom_colour,
     StartUpTurn::ThroughStyle},
    // The stripe gap is no default to restore: its default leaves the stripes as built.
    {SETTING_STRIPE_GAP, 0, 1, 100, {2, 20, "px"}, &MainWindow::place_grid_stripes, StartUpTurn::AfterPicture,
     Restored::No},
    {SETTING_STRENGTH, 1, 1, 100, {1, 50, ""}, &MainWindow::set_strength},
});

// The row of `section`; a section without one does not compile.
consteval const NumberSetting& number_setting(std::string_view section) {
  for (const NumberSetting& setting : NUMBER_SETTINGS) {
    if (setting.section == section) return setting;
  }
  throw "no number setting of this section";
}
inline constexpr const NumberSetting& OPACITY_SETTING = number_setting(SETTING_OPACITY);
inline constexpr const NumberSetting& WINDOW_WIDTH_SETTING = number_setting(SETTING_WINDOW_WIDTH);
inline constexpr const NumberSetting& BAR_WIDTH_SETTING = number_setting(SETTING_BAR_WIDTH);
inline constexpr const NumberSetting& STRENGTH_SETTING = number_setting(SETTING_STRENGTH);
inline constexpr const NumberSetting& BAR_GAP_SETTING = number_setting(SETTING_BAR_GAP);
inline constexpr const NumberSetting& STRIPE_GAP_SETTING = number_setting(SETTING_STRIPE_GAP);
inline constexpr const NumberSetting& STYLE_SETTING = number_setting(SETTING_STYLE);
inline constexpr const NumberSetting& TOP_COLOUR_SETTING = number_setting(SETTING_TOP_COLOUR);
inline constexpr const NumberSetting& BOTTOM_COLOUR_SETTING = number_setting(SETTING_BOTTOM_COLOUR);
inline constexpr const NumberSetting& PEAK_COLOUR_SETTING = number_setting(SETTING_PEAK_COLOUR);
inline constexpr const NumberSetting& BACK_COLOUR_SETTING = number_setting(SETTING_BACK_COLOUR);

// The flags the main window takes, each "zhen" (on) or anything else (off).
struct FlagSetting {
  std::string_view section;
  void (MainWindow::*take_effect)(bool);
};
inline constexpr FlagSetting AUTO_HIDE_SETTING{SETTING_AUTO_HIDE, &MainWindow::set_auto_hide};
inline constexpr FlagSetting TOPMOST_SETTING{SETTING_TOPMOST, &MainWindow::set_topmost};

// The value given takes effect on the main window.
inline void take_effect(MainWindow& main, const NumberSetting& setting, std::int32_t value) {
  (main.*setting.take_effect.verb)(value);
}
inline void take_effect(MainWindow& main, const FlagSetting& setting, bool on) { (main.*setting.take_effect)(on); }
// The stored value (checked: a bad one is the default) takes effect on the main window.
inline void take_stored_effect(MainWindow& main, const SettingsStore& settings, const NumberSetting& setting) {
  take_effect(main, setting, settings.read_number(setting));
}

}  // namespace app
