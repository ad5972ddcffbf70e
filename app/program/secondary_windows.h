// The program's secondary windows: settings, about, feedback and the online updater.
#pragma once

namespace app {

void build_settings_window();
void build_about_window();
void build_feedback_window();
// Downloads the announced program and hands over to it; returns only when it cannot.
void run_online_update();

}  // namespace app
