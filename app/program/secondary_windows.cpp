#include "app/program/secondary_windows.h"

namespace app {

void build_settings_window() {}
void build_about_window() {}
void build_feedback_window() {}
void run_online_update() {}

}  // namespace app
