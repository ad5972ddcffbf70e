// The running program's settings store, styles, capture and remote configuration as the tests reach
// them: each of these is one line into what the running Program hands its windows (its settings
// store, main window, capture values and constants), so a test reads and writes the settings the
// program reads and writes. Only while a ProgramInstance lives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/program/app_state.h"
#include "app/program/capture.h"
#include "app/program/remote_config.h"
#include "app/program/settings_store.h"
#include "app/program/settings_table.h"
#include "app/program/settings_window.h"
#include "app/program/spectrum_styles.h"

namespace app {

inline const SettingsStore& program_settings() { return program().settings_store; }

inline std::string read_setting(std::string_view section) { return program_settings().read(section); }
inline bool write_setting(std::string_view section, std::string_view text) {
  return program_settings().write(section, text);
}
inline bool read_setting_flag(std::string_view section) { return program_settings().read_flag(section); }
inline bool background_is_picture() { return program_settings().background_is_picture(); }
inline std::int32_t read_setting_number(const NumberSetting& setting) { return program_settings().read_number(setting); }
inline std::int32_t read_setting_number(std::string_view section, std::int32_t fallback, std::int32_t min,
                                        std::int32_t max) {
  return program_settings().read_number(section, fallback, min, max);
}

// The styles as start-up and the style list apply them.
inline StyleLook apply_spectrum_style(MainWindow& main, const SpectrumStyle& style) { return main.show_style(style); }
inline void apply_stored_style(MainWindow& main) { take_stored_effect(main, program_settings(), STYLE_SETTING); }
inline StylePick pick_style(MainWindow& main, Toast& toast, std::int32_t item) {
  return pick_style(main, program_settings(), toast, item);
}

inline std::int32_t stored_device() { return stored_device(program_settings()); }

inline void fetch_app_config() { fetch_app_config(program().constants, program().remote); }
inline std::int32_t request_app_notice(std::string& message) {
  return request_app_notice(program().constants, message);
}

}  // namespace app
