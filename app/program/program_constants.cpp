#include "app/program/program_constants.h"

#include "app/program/program_values.h"
#include "app/program/self_update.h"
#include "app/program/settings_store.h"
#include "platform/shell/special_folders.h"
#include "platform/win/kernel.h"
#include "support/fonts.h"

#include <cstdio>
#include <string>

namespace app {

namespace {

constexpr const char* kPreferredFont = "微软雅黑";
constexpr const char* kFallbackFont = "宋体";

// Why the application-data folder gave no settings folder, from the error it left.
std::string no_settings_folder_reason(win::DWORD error) {
  switch (error) {
    case win::ERROR_NO_UNICODE_TRANSLATION:
      return "the settings folder's name has characters the program's code page lacks";
    case win::ERROR_FILENAME_EXCED_RANGE:
      return "the settings folder's path is too long: its configuration folder's path is longer than " +
             std::to_string(win::MAX_PATH - 1) + " bytes";
    default:
      return "there is no settings folder";
  }
}

}  // namespace

void init_program_constants(ProgramConstants& c) {
  // The fixed constants (identity, version, title, colours) are the values ProgramConstants is
  // made with; this sets what depends on the user's folders and the program's configuration.

  char app_data[win::MAX_PATH] = {};
  if (win::SHGetSpecialFolderPathA(0, app_data, win::CSIDL_APPDATA, 0)) {
    c.settings_folder = std::string(app_data) + "/tarnwell/" + c.product_title + "/";
    if (!directory_exists(c.settings_folder)) create_directory_path(c.settings_folder);
    c.settings_file = c.settings_folder + std::string(SETTINGS_FILE_NAME);
  } else {
    // The settings are then kept nowhere, rather than in a folder the user did not name.
    const std::string why = no_settings_folder_reason(win::GetLastError());
    std::fprintf(stderr, "velmora: the settings are not kept: %s\n", why.c_str());
    c.settings_folder.clear();
    c.settings_file.clear();
  }

  const std::string config_file =
      c.settings_folder.empty() ? std::string() : c.settings_folder + std::string(PROGRAM_CONFIG_FILE_NAME);
  const auto configured = [&](std::string_view key) {
    // A value too long for any of them is none.
    return config_file.empty() ? std::string()
                               : read_profile_value(config_file, PROGRAM_CONFIG_SECTION, key).value_or(std::string());
  };
  c.service_base_url = configured("service_base_url");
  while (!c.service_base_url.empty() && c.service_base_url.back() == '/') c.service_base_url.pop_back();
  c.sign_key = configured("sign_key");
  c.data_key = configured("data_key");
  c.home_page_host = configured("home_page_host");
  c.company_name = configured("company_name");
  c.contact_text = configured("contact_text");
  c.second_contact_text = configured("second_contact_text");
  c.update_hosts = parse_update_hosts(configured("update_hosts"));

  c.ui_font_name = support::is_font_installed(kPreferredFont) ? kPreferredFont : kFallbackFont;
}

bool directory_exists(const std::string& path) {
  return win::PathIsDirectoryA(path.c_str()) == static_cast<win::BOOL>(win::FILE_ATTRIBUTE_DIRECTORY);
}

bool create_directory_path(std::string path) {
  if (path.empty()) return false;
  // A final '\\' may be the second byte of a double-byte character; a doubled separator is harmless.
  if (path.back() != '/') path += '/';
  return win::MakeSureDirectoryPathExists(path.c_str()) != 0;
}

}  // namespace app
