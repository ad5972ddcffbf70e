// The six spectrum styles: the main window shows one (MainWindow::show_style, set_style), the
// settings window's style list picks one (pick_style, settings_window.h).
//
// A style is the heights of the two bar controls (two-way: upward bars over hanging ones; one-way:
// the hanging control 0 pixels high), whether the 45 grid stripes cut the bars into cells, and
// whether the bars are a two-colour gradient or one solid colour. The style is not held in memory:
// it is the stored setting and the state it leaves in the controls. User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/win/types.h"

namespace app {

// The number of styles; a stored style outside 1..STYLE_COUNT is the default one.
inline constexpr std::int32_t STYLE_COUNT = 6;
inline constexpr std::int32_t DEFAULT_STYLE = 2;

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

// What an applied style shows on the settings window: its grid-only controls (or the others) and
// the bar colours on the top and bottom swatches (0x00BBGGRR; a solid style shows the top colour
// on both).
struct StyleLook {
  bool grid;
  std::uint32_t top;
  std::uint32_t bottom;
};

// The entries of the settings window's style and device lists for code that knows a list only by
// its window and control number: item `item` (1-based) of that list was picked. One line each into
// the settings window (settings_window.h); nothing when it is not open or the control is neither
// list. Defined with the program's entries (secondary_windows.cpp).
void on_style_or_device_menu(win::HWND window, std::int32_t control_id, std::int32_t item);
void on_style_or_device_menu_entry(win::HWND window, std::int32_t control_id, std::int32_t item);

}  // namespace app
