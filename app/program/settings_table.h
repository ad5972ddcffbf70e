// The settings, each defined once, one row apiece: a number setting's section, its default (the
// look as built and what restore-defaults puts back), the range a stored value must lie in, the
// slider's range and unit where the settings window has a slider for it, and the main window's verb
// through which its value takes effect; a flag's section and its verb. Start-up's settings step,
// the settings window's live changes, the styles and restore-defaults all take a value's effect
// through its row (take_effect), and the store's checks, the sliders, value labels and loading read
// the rest of it.
//
// A value outside its range takes the default: a bar width or gap outside 1-64 (a bar and its gap
// then fit the narrowest window, and no sum of them overflows), a style outside 1-6, an opacity
// outside 0-255, a strength outside 1-100 (far above what fills every bar), a window width the
// layout has no room for, colours of more than 24 bits, a stripe gap below 1 (its default 0 leaves
// the stripes as built).
#pragma once

#include <cstdint>
#include <string_view>

#include "app/program/main_window.h"
#include "app/program/program_values.h"
#include "app/program/settings_store.h"
#include "app/program/spectrum_styles.h"

namespace app {

inline constexpr std::int32_t BAR_SPAN_MAX = 64;
inline constexpr std::int32_t COLOUR_MAX = 0xFFFFFF;

inline constexpr NumberSetting OPACITY_SETTING{
    SETTING_OPACITY, MAIN_BACKGROUND_OPACITY, 0, 255, {1, 255, "%"}, &MainWindow::set_opacity};
inline constexpr NumberSetting WINDOW_WIDTH_SETTING{
    SETTING_WINDOW_WIDTH, MAIN_WINDOW_WIDTH, 200, 8192, {400, 900, "px"}, &MainWindow::fit_width};
inline constexpr NumberSetting BAR_WIDTH_SETTING{
    SETTING_BAR_WIDTH, BUILT_BAR_WIDTH, 1, BAR_SPAN_MAX, {1, 21, "px"}, &MainWindow::set_bar_width};
inline constexpr NumberSetting STRENGTH_SETTING{SETTING_STRENGTH, 1, 1, 100, {1, 50, ""}, &MainWindow::set_strength};
inline constexpr NumberSetting BAR_GAP_SETTING{
    SETTING_BAR_GAP, BUILT_BAR_GAP, 1, BAR_SPAN_MAX, {1, 20, "px"}, &MainWindow::set_bar_gap};
inline constexpr NumberSetting STRIPE_GAP_SETTING{
    SETTING_STRIPE_GAP, 0, 1, 100, {2, 20, "px"}, &MainWindow::place_grid_stripes};
inline constexpr NumberSetting STYLE_SETTING{SETTING_STYLE, DEFAULT_STYLE, 1, STYLE_COUNT, {}, &MainWindow::set_style};
inline constexpr NumberSetting TOP_COLOUR_SETTING{
    SETTING_TOP_COLOUR, BAR_YELLOW, 0, COLOUR_MAX, {}, &MainWindow::set_top_colour};
inline constexpr NumberSetting BOTTOM_COLOUR_SETTING{
    SETTING_BOTTOM_COLOUR, THEME_COLOUR, 0, COLOUR_MAX, {}, &MainWindow::set_bottom_colour};
inline constexpr NumberSetting PEAK_COLOUR_SETTING{
    SETTING_PEAK_COLOUR, BAR_YELLOW, 0, COLOUR_MAX, {}, &MainWindow::set_peak_colour};
inline constexpr NumberSetting BACK_COLOUR_SETTING{
    SETTING_BACK_COLOUR, MAIN_BACKGROUND_COLOUR, 0, COLOUR_MAX, {}, &MainWindow::set_background_colour};

// The flags the main window takes, each "zhen" (on) or anything else (off).
struct FlagSetting {
  std::string_view section;
  void (MainWindow::*take_effect)(bool);
};
inline constexpr FlagSetting AUTO_HIDE_SETTING{SETTING_AUTO_HIDE, &MainWindow::set_auto_hide};
inline constexpr FlagSetting TOPMOST_SETTING{SETTING_TOPMOST, &MainWindow::set_topmost};

// The value given takes effect on the main window.
inline void take_effect(MainWindow& main, const NumberSetting& setting, std::int32_t value) {
  (main.*setting.take_effect)(value);
}
inline void take_effect(MainWindow& main, const FlagSetting& setting, bool on) { (main.*setting.take_effect)(on); }
// The stored value (checked: a bad one is the default) takes effect on the main window.
inline void take_stored_effect(MainWindow& main, const SettingsStore& settings, const NumberSetting& setting) {
  take_effect(main, setting, settings.read_number(setting));
}

}  // namespace app
