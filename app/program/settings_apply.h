// Start-up's settings step: adds the notification-area icon, applies every stored setting to the
// main window, its spectrum controls and grid stripes, shows the window behind the fading
// start-up picture, chooses the recording device, starts capture and the timers. Every stored
// number passes the checks of checked_settings.h first.
#pragma once

#include <cstdint>

#include "app/program/checked_settings.h"

namespace app {

// The start-up picture: it fades in one opacity step every this many milliseconds, then stays
// this long before it is hidden.
inline constexpr std::int32_t STARTUP_FADE_STEP_MS = 10;
inline constexpr std::int32_t STARTUP_HOLD_MS = 1500;

// The settings read from the settings store.
void apply_settings_and_start_capture();
// The same with the settings read through `read`.
void apply_settings_and_start_capture(const SettingReader& read);

}  // namespace app
