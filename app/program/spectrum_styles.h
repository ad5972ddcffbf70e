// The six spectrum styles, and what a pick from the settings window's style list does; the main
// window shows a style (MainWindow::show_style, set_style) and the settings window shows what the
// pick answers.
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

class MainWindow;
class SettingsStore;
class Toast;

// The number of styles; a stored style outside 1..STYLE_COUNT is the default one.
inline constexpr std::int32_t STYLE_COUNT = 6;
inline constexpr std::int32_t DEFAULT_STYLE = 2;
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

// What an applied style shows on the settings window: its grid-only controls (or the others) and
// the bar colours on the top and bottom swatches (0x00BBGGRR; a solid style shows the top colour
// on both).
struct StyleLook {
  bool grid;
  std::uint32_t top;
  std::uint32_t bottom;
};

// What a pick from the style list did: the look of the style applied, or, for a style refused, the
// stored style the list shows again; neither for an item that is no style.
struct StylePick {
  std::optional<StyleLook> applied;
  std::optional<std::int32_t> shown_again;
};

// Item `item` (1-based) of the style list was picked: a grid style is refused with a toast while
// the background is a picture; any other of the six is shown on the main window and stored; other
// items change nothing.
StylePick pick_style(MainWindow& main, const SettingsStore& settings, Toast& toast, std::int32_t item);

// The entries of the settings window's style and device lists for code that knows a list only by
// its window and control number: item `item` (1-based) of that list was picked. One line each into
// the settings window (settings_window.h); nothing when it is not open or the control is neither
// list. Defined with the program's entries (secondary_windows.cpp).
void on_style_or_device_menu(win::HWND window, std::int32_t control_id, std::int32_t item);
void on_style_or_device_menu_entry(win::HWND window, std::int32_t control_id, std::int32_t item);

}  // namespace app
