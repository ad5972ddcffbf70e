// Start-up's settings step: applies every stored setting to the main window, shows the start-up
// picture, adds the notification-area icon, chooses the recording device, starts capture and the
// timers.
#pragma once

namespace app {

void apply_settings_and_start_capture();

}  // namespace app
