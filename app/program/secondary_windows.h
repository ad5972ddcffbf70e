// The program's entries: the functions that code without the window object at hand calls to
// reach one of the running program's windows (the settings, about and feedback windows, the
// online updater, the toast, start-up's settings step and the style and device lists). Each is
// one line into the window that owns what it does. User-interface thread only.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace app {

// Builds and shows the settings window, or refreshes the open one (settings_window.h).
void build_settings_window();
// Builds and shows the about window (about_window.h).
void build_about_window();
// Builds and shows the feedback window (feedback_window.h).
void build_feedback_window();
// Downloads the program announced at the remote configuration's update_url and hands over to it,
// ending the process; returns only when it cannot (the update window then says why), and the
// caller goes on as without an update (update_window.h).
void run_online_update();

}  // namespace app
