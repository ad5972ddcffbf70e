#include "app/program/program_constants.h"

namespace app {

void init_program_constants() {}
bool directory_exists(const std::string&) { return false; }
bool create_directory_path(std::string) { return false; }

}  // namespace app
