// Start-up's settings step: adds the notification-area icon, applies every stored setting to the
// main window, its spectrum controls and grid stripes, shows the window behind the fading
// start-up picture, chooses the recording device, starts capture and the timers. Every stored
// number is read with its checks (read_setting_number): a value out of its range takes the look
// as built.
#pragma once

#include <cstdint>

namespace app {

// The start-up picture: it fades in one opacity step every this many milliseconds, then stays
// this long before it is hidden.
inline constexpr std::int32_t STARTUP_FADE_STEP_MS = 10;
inline constexpr std::int32_t STARTUP_HOLD_MS = 1500;

void apply_settings_and_start_capture();

}  // namespace app
