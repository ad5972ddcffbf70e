// The X screen's root window read back through GDK: what the screen shows, every mapped window as
// drawn on it. Only with the GTK back end running.
#pragma once

#include <string>

namespace display::gtk {

// Saves the root window as a PNG file; false when there is no display or the file cannot be
// written.
bool save_root_window_png(const std::string& path);

}  // namespace display::gtk
