#include "app/program/secondary_windows.h"

#include "app/program/app_state.h"

namespace app {

void build_settings_window() { program().settings.build(); }
void build_about_window() { program().about.build(); }
void build_feedback_window() { program().feedback.build(); }
void run_online_update() { program().update.run(); }

}  // namespace app
