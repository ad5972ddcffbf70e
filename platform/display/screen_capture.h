// A picture of the whole screen as the display shows it, saved as a PNG file: the virtual desktop
// of the headless back end, or the X screen's root window (every window on it as drawn) of the
// GTK back end. User-interface thread only.
#pragma once

#include <string>

namespace display {

// False when the screen cannot be read or the file cannot be written.
bool save_screen_png(const std::string& path);
// True when the screen is the headless back end's virtual desktop.
bool screen_is_virtual();

}  // namespace display
