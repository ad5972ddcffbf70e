// The six spectrum styles, and the selection routine of the settings window's style and
// recording-device lists.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace app {

// The settings window's two lists, as their control ids tell them apart.
inline constexpr std::int32_t STYLE_LIST = 1;
inline constexpr std::int32_t DEVICE_LIST = 2;

// Heights of the upper and lower bars, grid stripes shown, gradient bars.
void apply_spectrum_style(std::int32_t upper_height, std::int32_t lower_height, bool grid,
                          bool gradient);
// Applies the stored style number (1..6; anything else is style 2).
void apply_stored_style();
// Item `item` (1-based) of the style list or the device list was picked.
void on_style_or_device_menu(win::HWND window, std::int32_t control_id, std::int32_t item);

}  // namespace app
