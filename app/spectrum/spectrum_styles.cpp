#include "app/spectrum/spectrum_styles.h"

#include <array>
#include <optional>
#include <string>

#include "app/program/main_window.h"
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

constexpr std::int32_t OPAQUE = 255;

// A stored colour (0x00BBGGRR), or its default when none is stored or it is no colour.
std::uint32_t stored_colour(const NumberSetting& setting) {
  return static_cast<std::uint32_t>(read_setting_number(setting));
}

// The stored style, 1..STYLE_COUNT; an empty or unknown one is the default style.
std::int32_t stored_style() { return read_setting_number(STYLE_SETTING); }

}  // namespace

bool is_grid_style(std::int32_t number) { return number >= 1 && number <= STYLE_COUNT && STYLES[number - 1].grid; }

SpectrumStyle spectrum_style(std::int32_t number) {
  const bool known = number >= 1 && number <= STYLE_COUNT;
  return STYLES[static_cast<std::size_t>((known ? number : DEFAULT_STYLE) - 1)];
}

StyleLook apply_spectrum_style(MainWindow& main, const SpectrumStyle& style) {
  const bool grid = style.grid;
  main.spectrum_controls[0].set_height(style.upper_height);
  main.spectrum_controls[1].set_height(style.lower_height);

  if (grid) {
    toolkit::set_background_image(main.window, {.opacity = OPAQUE});
  } else if (!read_setting(SETTING_OPACITY).empty()) {
    // An opacity outside 0..255 in the file gives the default one.
    toolkit::set_background_image(main.window, {.opacity = read_setting_number(OPACITY_SETTING)});
  }

  // The stripes take the window's background, so they cut the bars into cells.
  const std::int32_t back = main.window.background_colour();
  const std::int32_t opacity = main.window.opacity();
  for (toolkit::PictureBox& stripe : main.grid_stripes) {
    stripe.set_visible(grid ? 1 : 0);
    stripe.set_back_colour(back, false);
    stripe.set_second_colour(opacity);
  }

  // A solid style draws the bars in the top colour from end to end.
  const std::uint32_t top = stored_colour(TOP_COLOUR_SETTING);
  const std::uint32_t bottom = style.gradient ? stored_colour(BOTTOM_COLOUR_SETTING) : top;
  const gdip::ARGB top_argb = toolkit::color_to_argb(top, OPAQUE);
  const gdip::ARGB bottom_argb = toolkit::color_to_argb(bottom, OPAQUE);
  main.spectrum_controls[0].set_style({.top_colour = top_argb, .bottom_colour = bottom_argb});
  // The hanging bars start in the bottom colour at their top edge, as the upright ones do at their
  // base.
  main.spectrum_controls[1].set_style({.top_colour = bottom_argb, .bottom_colour = top_argb});
  return {.grid = grid, .top = top, .bottom = bottom};
}

void apply_stored_style(MainWindow& main) { apply_spectrum_style(main, spectrum_style(stored_style())); }

StylePick pick_style(MainWindow& main, Toast& toast, std::int32_t item) {
  if (is_grid_style(item) && background_is_picture()) {
    toast.show(GRID_NEEDS_COLOUR_TEXT);
    return {.applied = std::nullopt, .shown_again = stored_style()};
  }
  // The list has only the six styles: any other item is neither applied nor stored.
  if (item < 1 || item > STYLE_COUNT) return {};
  const StyleLook look = apply_spectrum_style(main, spectrum_style(item));
  write_setting(SETTING_STYLE, std::to_string(item));
  return {.applied = look, .shown_again = std::nullopt};
}

}  // namespace app
