// The entries of secondary_windows.h, toast.h, settings_apply.h and spectrum_styles.h: each hands
// over to the running Program's window that owns what it does.
#include "app/program/secondary_windows.h"

#include "app/program/app_state.h"
#include "app/program/settings_apply.h"
#include "app/program/toast.h"
#include "app/program/spectrum_styles.h"

namespace app {

void build_settings_window() { program().settings.build(); }
void build_about_window() { program().about.build(); }
void build_feedback_window() { program().feedback.build(); }
void run_online_update() { program().update.run(); }
void show_toast(std::string_view text) { program().toast.show(text); }
void apply_settings_and_start_capture() {
  Program& p = program();
  apply_settings(p.main, p.settings_store, p.capture, p.startup_window, p.startup_fade);
}
void on_style_or_device_menu(win::HWND window, std::int32_t control_id, std::int32_t item) {
  program().settings.on_list_pick(window, control_id, item);
}
void on_style_or_device_menu_entry(win::HWND window, std::int32_t control_id, std::int32_t item) {
  on_style_or_device_menu(window, control_id, item);
}

}  // namespace app
