// Start-up's settings step: adds the notification-area icon, gives every stored setting its effect
// on the main window through the setting's row (settings_table.h), shows the window behind the
// fading start-up picture, chooses the recording device, starts capture and the timers. Every
// stored number is read with its checks (SettingsStore::read_number): a value out of its range, or
// none, takes the default, which is the look as built.
#pragma once

#include <cstdint>

namespace toolkit {
class SkinWindow;
}

namespace app {

class MainWindow;
class SettingsStore;
struct CaptureValues;

// How the start-up picture fades in: every one of its 255 opacity steps drawn (the program), or
// only the last one, with the same waits between the steps (tests that do not look at the fade,
// where each drawn step would cost a full composition of the picture for nobody to see).
enum class StartupFade { EveryStep, LastStepOnly };

// The start-up picture: it fades in one opacity step every this many milliseconds, then stays
// this long before it is hidden.
inline constexpr std::int32_t STARTUP_FADE_STEP_MS = 10;
inline constexpr std::int32_t STARTUP_HOLD_MS = 1500;

// The step over what it changes: the main window from the settings, the capture it starts, and the
// start-up picture's window with how it fades.
void apply_settings(MainWindow& main, const SettingsStore& settings, CaptureValues& capture,
                    toolkit::SkinWindow& startup_window, StartupFade fade);
// The step as start-up calls it, on the running program's windows (one line into apply_settings,
// with the program's entries in secondary_windows.cpp).
void apply_settings_and_start_capture();

}  // namespace app
