#include "app/spectrum/spectrum_styles.h"

#include <array>
#include <optional>
#include <string>

#include "app/program/app_state.h"
#include "app/program/capture.h"
#include "app/program/settings_store.h"
#include "app/program/toast.h"
#include "toolkit/base/color.h"
#include "toolkit/window/window_background.h"

namespace app {
namespace {

// Heights of the upper and lower bars: two-way styles split the display, one-way styles give it
// all to the upper bars.
constexpr std::int32_t TWO_WAY_HEIGHT = 70;
constexpr std::int32_t ONE_WAY_HEIGHT = 160;

constexpr std::array<SpectrumStyle, STYLE_COUNT> STYLES{{
    {TWO_WAY_HEIGHT, TWO_WAY_HEIGHT, false, true},  // 1 two-way gradient
    {ONE_WAY_HEIGHT, 0, false, true},               // 2 one-way gradient
    {TWO_WAY_HEIGHT, TWO_WAY_HEIGHT, false, false}, // 3 two-way solid
    {ONE_WAY_HEIGHT, 0, false, false},              // 4 one-way solid
    {TWO_WAY_HEIGHT, TWO_WAY_HEIGHT, true, true},   // 5 two-way grid
    {ONE_WAY_HEIGHT, 0, true, true},                // 6 one-way grid
}};

// The top bar colour when none is stored (0x00BBGGRR, yellow).
constexpr std::uint32_t DEFAULT_TOP_COLOUR = 0x00FFFF;
constexpr std::int32_t OPAQUE = 255;
constexpr const char* GRID_NEEDS_COLOUR_TEXT = "本频谱样式只支持纯色背景";

// A stored colour (0x00BBGGRR), or the fallback when none is stored or it is no colour.
std::uint32_t stored_colour(std::string_view section, std::uint32_t fallback) {
  return static_cast<std::uint32_t>(
      read_setting_number(section, static_cast<std::int32_t>(fallback), 0, 0xFFFFFF));
}

// The stored style, 1..STYLE_COUNT; an empty or unknown one is the default style.
std::int32_t stored_style() { return read_setting_number(STYLE_SETTING); }

void apply(const SpectrumStyle& s) { apply_spectrum_style(s.upper_height, s.lower_height, s.grid, s.gradient); }

void set_window_opacity(std::int32_t opacity) {
  toolkit::set_background_image(program().main.window, {.opacity = opacity});
}

}  // namespace

bool is_grid_style(std::int32_t number) { return number >= 1 && number <= STYLE_COUNT && STYLES[number - 1].grid; }

SpectrumStyle spectrum_style(std::int32_t number) {
  const bool known = number >= 1 && number <= STYLE_COUNT;
  return STYLES[static_cast<std::size_t>((known ? number : DEFAULT_STYLE) - 1)];
}

void apply_spectrum_style(std::int32_t upper_height, std::int32_t lower_height, bool grid, bool gradient) {
  Program& p = program();
  MainWindow& main = p.main;
  main.spectrum_controls[0].set_height(upper_height);
  main.spectrum_controls[1].set_height(lower_height);

  if (p.style_settings != nullptr) p.style_settings->show_grid_controls(grid);
  if (grid) {
    set_window_opacity(OPAQUE);
  } else if (!read_setting(SETTING_OPACITY).empty()) {
    // An opacity outside 0..255 in the file gives the default one.
    set_window_opacity(read_setting_number(OPACITY_SETTING));
  }

  // The stripes take the window's background, so they cut the bars into cells.
  const std::int32_t back = main.window.background_colour();
  const std::int32_t opacity = main.window.opacity();
  for (toolkit::PictureBox& stripe : main.grid_stripes) {
    stripe.set_visible(grid ? 1 : 0);
    stripe.set_back_colour(back, false);
    stripe.set_second_colour(opacity);
  }

  const std::uint32_t top = stored_colour(SETTING_TOP_COLOUR, DEFAULT_TOP_COLOUR);
  const std::uint32_t bottom = stored_colour(SETTING_BOTTOM_COLOUR, p.constants.theme_color);
  const gdip::ARGB top_argb = toolkit::color_to_argb(top, OPAQUE);
  const gdip::ARGB bottom_argb = toolkit::color_to_argb(bottom, OPAQUE);
  if (gradient) {
    main.spectrum_controls[0].set_style({.top_colour = top_argb, .bottom_colour = bottom_argb});
    // The hanging bars start in the bottom colour at their top edge, as the upright ones do at
    // their base.
    main.spectrum_controls[1].set_style({.top_colour = bottom_argb, .bottom_colour = top_argb});
  } else {
    for (SpectrumBars& bars : main.spectrum_controls) bars.set_style({.top_colour = top_argb, .bottom_colour = top_argb});
  }
  if (p.style_settings != nullptr) p.style_settings->show_colours(top, gradient ? bottom : top);
}

void apply_stored_style() { apply(spectrum_style(stored_style())); }

void on_style_or_device_menu(win::HWND window, std::int32_t control_id, std::int32_t item) {
  StyleSettingsView* view = program().style_settings;
  const SettingsList list = view != nullptr ? view->list_of(window, control_id) : SettingsList::None;
  if (list == SettingsList::Style) {
    if (is_grid_style(item) && background_is_picture()) {
      show_toast(GRID_NEEDS_COLOUR_TEXT);
      view->show_current_style(stored_style());
      return;
    }
    // The list has only the six styles: any other item is neither applied nor stored.
    if (item < 1 || item > STYLE_COUNT) return;
    apply(spectrum_style(item));
    write_setting(SETTING_STYLE, std::to_string(item));
  } else if (list == SettingsList::Device) {
    choose_device_from_list(item);
  }
}

void on_style_or_device_menu_entry(win::HWND window, std::int32_t control_id, std::int32_t item) {
  on_style_or_device_menu(window, control_id, item);
}

}  // namespace app
