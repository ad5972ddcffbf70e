// The constants the program sets once at start-up, the program's own configuration file they are
// partly read from, and the settings folder.
#pragma once

#include <string>

namespace app {

// Sets every constant of program().constants (the service address, keys and maker's texts from the
// program's configuration file beside the settings file), and creates the settings folder.
void init_program_constants();

bool directory_exists(const std::string& path);
// Makes every missing folder of `path` (a separator is added when it does not end in one).
bool create_directory_path(std::string path);

}  // namespace app
