#include "app/program/settings_store.h"

namespace app {

std::string read_setting(std::string_view) { return {}; }
bool write_setting(std::string_view, std::string_view) { return false; }
bool read_setting_flag(std::string_view section) { return read_setting(section) == SETTING_TRUE; }
bool set_autostart(bool, std::string_view) { return false; }

}  // namespace app
