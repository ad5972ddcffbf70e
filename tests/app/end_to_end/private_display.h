// An X display of a test's own, started by scripts/lib/private-display as scripts/with-test-servers
// starts the displays the tests share: for a test that changes the display under it (its
// screen's size), which would disturb every test that shares one. Bare (an Xvfb alone) or a
// desktop (openbox, xcompmgr and trayer on one), with a screen of the test's choice. It goes when
// the object goes, or when the test's process ends however it ends (the script keeps it until its
// standard input, this object's pipe, closes).
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/end_to_end/end_to_end_support.h"

namespace app::end_to_end {

class PrivateDisplay {
 public:
  // How long the display may take to be ready: a desktop on a loaded machine starts slowly.
  static constexpr std::chrono::seconds kStartLimit{90};

  // `desktop`: with the window manager, compositing manager and notification area; `screen`
  // WIDTHxHEIGHTxDEPTH.
  PrivateDisplay(bool desktop, const std::string& screen) {
    int keep[2];
    int said[2];
    if (pipe2(keep, O_CLOEXEC) != 0) {
      m_error = "no pipe";
      return;
    }
    if (pipe2(said, O_CLOEXEC) != 0) {
      close(keep[0]);
      close(keep[1]);
      m_error = "no pipe";
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, keep[0], 0);
    posix_spawn_file_actions_adddup2(&actions, said[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> arguments{"bash", kPrivateDisplayPath, desktop ? "desktop" : "bare", screen};
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&m_pid, "bash", &actions, nullptr, argv.data(), environ) != 0) m_pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(keep[0]);
    close(said[1]);
    m_keep = keep[1];
    if (m_pid == 0) {
      close(said[0]);
      m_error = "cannot start bash";
      return;
    }
    const std::string line = read_line(said[0]);
    close(said[0]);
    if (line.starts_with(":")) {
      m_name = line;
    } else {
      m_error = line.empty() ? "no display after " + std::to_string(kStartLimit.count()) + " s" : line;
    }
  }
  ~PrivateDisplay() {
    if (m_keep >= 0) close(m_keep);
    if (m_pid <= 0) return;
    // Let go, the script stops its servers; bounded, then asked to end (which stops them too).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(m_pid, nullptr, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  // ":N"; empty when it could not start, and error() says why.
  const std::string& name() const { return m_name; }
  const std::string& error() const { return m_error; }

 private:
  // The script's first line, within kStartLimit.
  static std::string read_line(int fd) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    char c = 0;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd ready{fd, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      if (read(fd, &c, 1) != 1 || c == '\n') break;
      line += c;
    }
    return line;
  }

  pid_t m_pid = 0;
  int m_keep = -1;
  std::string m_name;
  std::string m_error;
};

}  // namespace app::end_to_end
