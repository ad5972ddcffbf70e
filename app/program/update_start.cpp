#include "app/program/update_start.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace app {

void confirm_update_start() {
  const std::string variable(UPDATE_CONFIRM_VARIABLE);
  const char* value = std::getenv(variable.c_str());
  if (value == nullptr) return;
  const bool ours = std::string(value) == std::to_string(UPDATE_CONFIRM_FD);
  ::unsetenv(variable.c_str());
  // Only the pipe the updater handed over is written to; a variable left over from elsewhere
  // names no pipe, or not that one.
  struct stat file {};
  if (!ours || ::fstat(UPDATE_CONFIRM_FD, &file) != 0 || !S_ISFIFO(file.st_mode)) return;
  const char confirmed = '1';
  while (::write(UPDATE_CONFIRM_FD, &confirmed, 1) < 0 && errno == EINTR) {
  }
  ::close(UPDATE_CONFIRM_FD);
}

}  // namespace app
