// The six spectrum styles: what each does to the main window, and what a pick from the settings
// window's style list does.
//
// A style is the heights of the two bar controls (two-way: upward bars over hanging ones; one-way:
// the hanging control 0 pixels high), whether the 45 grid stripes cut the bars into cells, and
// whether the bars are a two-colour gradient or one solid colour. The style is not held in memory:
// it is the stored setting and the state it leaves in the controls. User-interface thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "app/program/settings_store.h"
#include "platform/win/types.h"

namespace app {

class MainWindow;
class Toast;

// The number of styles; a stored style outside 1..STYLE_COUNT is the default one.
inline constexpr std::int32_t STYLE_COUNT = STYLE_SETTING.max;
inline constexpr std::int32_t DEFAULT_STYLE = STYLE_SETTING.fallback;
// What the toast says when a grid style is refused over a background picture.
inline constexpr std::string_view GRID_NEEDS_COLOUR_TEXT = "本频谱样式只支持纯色背景";

// A style's values.
struct SpectrumStyle {
  std::int32_t upper_height;
  std::int32_t lower_height;
  bool grid;
  bool gradient;
};
// Style n (1..STYLE_COUNT); anything else is the default style.
SpectrumStyle spectrum_style(std::int32_t number);
// Whether style n (1..STYLE_COUNT) cuts the bars with the grid stripes; false for any other n.
bool is_grid_style(std::int32_t number);

// What a style shows on the settings window while it is open: its controls that belong only to
// some styles, its colour swatches and its style list. The settings window is the one; it hands
// itself to the styles it applies.
class StyleSettingsView {
 public:
  virtual ~StyleSettingsView() = default;
  // Grid styles show the stripe-gap slider with its caption and value label and hide the
  // background-picture swatch, the opacity slider and its value label; the other styles the
  // other way round.
  virtual void show_grid_controls(bool grid) = 0;
  // The top and bottom colour swatches (0x00BBGGRR).
  virtual void show_colours(std::uint32_t top, std::uint32_t bottom) = 0;
  // Makes a style the style list's current item again.
  virtual void show_current_style(std::int32_t style) = 0;
};

// Applies a style to the main window: the bars' heights, the grid stripes shown, gradient or solid
// bars in the stored colours; shown on `view` when one is given.
void apply_spectrum_style(MainWindow& main, StyleSettingsView* view, const SpectrumStyle& style);
// Applies the stored style (1..6; anything else is style 2) to the main window.
void apply_stored_style(MainWindow& main);
// Item `item` (1-based) of the style list was picked: a grid style is refused with a toast while
// the background is a picture (the list shows the stored style again); any other of the six is
// applied, shown on `view` and stored; other items change nothing.
void pick_style(MainWindow& main, Toast& toast, StyleSettingsView& view, std::int32_t item);

// The entries of the settings window's style and device lists for code that knows a list only by
// its window and control number: item `item` (1-based) of that list was picked. One line each into
// the settings window (settings_window.h); nothing when it is not open or the control is neither
// list. Defined with the program's entries (secondary_windows.cpp).
void on_style_or_device_menu(win::HWND window, std::int32_t control_id, std::int32_t item);
void on_style_or_device_menu_entry(win::HWND window, std::int32_t control_id, std::int32_t item);

}  // namespace app
