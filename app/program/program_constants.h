// The constants the program sets once at start-up, the program's own configuration file they are
// partly read from, and the settings folder.
//
// The program's configuration is the INI file "program.ini" in the settings folder, section
// "program", keys "service_base_url", "sign_key", "data_key", "home_page_host", "company_name",
// "contact_text", "second_contact_text" (code page 936 text) and "update_hosts" (the hosts besides
// the service's that updates may come from, separated by commas or blanks). A missing file or key
// leaves the constant empty; with no service address, start-up makes no request.
#pragma once

#include <string>
#include <string_view>

namespace app {

struct ProgramConstants;

inline constexpr std::string_view PROGRAM_CONFIG_FILE_NAME = "program.ini";
inline constexpr std::string_view PROGRAM_CONFIG_SECTION = "program";
inline constexpr std::string_view SETTINGS_FILE_NAME = "vlsp.dll";

// Sets every constant of `constants` that depends on the user's folders and the program's
// configuration (the settings folder and file; the service address, keys and maker's texts from
// the program's configuration file beside the settings file), and creates the settings folder. With no
// application-data folder (no home), the settings folder and file stay empty: settings then read
// as defaults and are not written.
void init_program_constants(ProgramConstants& constants);

// True for an existing directory (ANSI path).
bool directory_exists(const std::string& path);
// Makes every missing folder of `path` (a separator is added when it does not end in one).
bool create_directory_path(std::string path);

}  // namespace app
