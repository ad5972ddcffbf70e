// The six spectrum styles, and the selection routine of the settings window's style and
// recording-device lists.
//
// A style is the heights of the two bar controls (two-way: upward bars over hanging ones; one-way:
// the hanging control 0 pixels high), whether the 45 grid stripes cut the bars into cells, and
// whether the bars are a two-colour gradient or one solid colour. The style is not held in memory:
// it is the stored setting and the state it leaves in the controls. User-interface thread only.
#pragma once

#include <cstdint>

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

// Which of the settings window's lists a control is.
enum class SettingsList { None, Style, Device };

// What the styles show on the settings window: its controls that belong only to some styles, its
// colour swatches and its two lists. The settings window puts one into program().style_settings
// while it exists; without one, the styles change only the main window and its controls.
class StyleSettingsView {
 public:
  virtual ~StyleSettingsView() = default;
  // Which list the control `control_id` of `window` is.
  virtual SettingsList list_of(win::HWND window, std::int32_t control_id) const = 0;
  // Grid styles show the stripe-gap slider with its caption and value label and hide the
  // background-picture swatch, the opacity slider and its value label; the other styles the
  // other way round.
  virtual void show_grid_controls(bool grid) = 0;
  // The top and bottom colour swatches (0x00BBGGRR).
  virtual void show_colours(std::uint32_t top, std::uint32_t bottom) = 0;
  // Makes a style the style list's current item again.
  virtual void show_current_style(std::int32_t style) = 0;
};

// Heights of the upper and lower bars, grid stripes shown, gradient bars.
void apply_spectrum_style(std::int32_t upper_height, std::int32_t lower_height, bool grid,
                          bool gradient);
// Applies the stored style number (1..6; anything else is style 2).
void apply_stored_style();
// Item `item` (1-based) of the style list or the device list was picked. A grid style is refused
// with a toast while the background is a picture; any other style is applied and stored. A device
// is recorded from and stored. Other controls change nothing.
void on_style_or_device_menu(win::HWND window, std::int32_t control_id, std::int32_t item);
// The list's selection routine as the drop-down list calls it.
void on_style_or_device_menu_entry(win::HWND window, std::int32_t control_id, std::int32_t item);

}  // namespace app
