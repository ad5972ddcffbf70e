#include "app/program/update_start.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace app {

bool confirm_update_start(std::string_view display_kind) {
  const std::string variable(UPDATE_CONFIRM_VARIABLE);
  const std::string display_variable(UPDATE_DISPLAY_VARIABLE);
  const char* value = std::getenv(variable.c_str());
  const char* display = std::getenv(display_variable.c_str());
  const std::string updater_display = display ? display : "";
  ::unsetenv(display_variable.c_str());
  if (value == nullptr) return true;
  const bool ours = std::string(value) == std::to_string(UPDATE_CONFIRM_FD);
  ::unsetenv(variable.c_str());
  // Only the pipe the updater handed over is written to; a variable left over from elsewhere
  // names no pipe, or not that one.
  struct stat file {};
  if (!ours || ::fstat(UPDATE_CONFIRM_FD, &file) != 0 || !S_ISFIFO(file.st_mode)) return true;
  const bool lost_display =
      !updater_display.empty() && updater_display != UPDATE_HEADLESS_DISPLAY && display_kind == UPDATE_HEADLESS_DISPLAY;
  if (!lost_display) {
    const char confirmed = '1';
    while (::write(UPDATE_CONFIRM_FD, &confirmed, 1) < 0 && errno == EINTR) {
    }
  }
  ::close(UPDATE_CONFIRM_FD);
  return !lost_display;
}

}  // namespace app
