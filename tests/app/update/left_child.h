// The program the updater's test program leaves behind when told to (--leave-child): it keeps the
// confirmation pipe open after the new program has ended. Its id is written to a file in a folder
// of its own; it is ended with the test that made it, so that it outlives no test.
#pragma once

#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace app {

class LeftChild {
 public:
  LeftChild() {
    char pattern[] = "/tmp/velmora-left-child-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) m_folder = pattern;
  }
  ~LeftChild() {
    if (const pid_t child = id(); child > 0) ::kill(child, SIGKILL);
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }
  LeftChild(const LeftChild&) = delete;
  LeftChild& operator=(const LeftChild&) = delete;

  // The file the test program writes the id to: its argument after --leave-child.
  std::string id_file() const { return m_folder + "/child"; }
  // Whether the program left behind still runs (and so holds the pipe still).
  bool running() const {
    const pid_t child = id();
    return child > 0 && ::kill(child, 0) == 0;
  }

 private:
  pid_t id() const {
    pid_t child = 0;
    std::ifstream(id_file()) >> child;
    return child;
  }

  std::string m_folder;
};

}  // namespace app
