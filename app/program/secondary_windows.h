// The program's secondary windows: settings, about, feedback and the online updater.
//
// These are the entry points the menu and start-up call; each reaches the Program's object of its
// window.
// User-interface thread only.
#pragma once

namespace app {

// Builds and shows the settings window, or refreshes the open one (settings_window.h).
void build_settings_window();
// Builds and shows the about window (about_window.h).
void build_about_window();
// Builds and shows the feedback window (feedback_window.h).
void build_feedback_window();
// Downloads the program announced at program().remote.update_url and hands over to it, ending the
// process; returns only when it cannot (the update window then says why), and the caller goes on
// as without an update (update_window.h).
void run_online_update();

}  // namespace app
