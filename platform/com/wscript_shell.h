// The "WScript.Shell" automation object as a C++ class, for running a program: the program and
// its arguments are handed over as a list (posix_spawn), never through a shell command line, so
// no argument can change what is run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace com {

class WScriptShell {
 public:
  // Starts the program (found on PATH when it has no "/") with the arguments. With wait, returns
  // its exit code once it has ended; without, 0 once it has started. -1 when it cannot start.
  int run(const std::string& program, const std::vector<std::string>& args = {}, bool wait = false);

  std::int32_t last_error() const { return m_last_error; }

 private:
  std::int32_t m_last_error = 0;
};

}  // namespace com
