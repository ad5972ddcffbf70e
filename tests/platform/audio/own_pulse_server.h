// A PulseAudio server of a test's own, beside the private one of scripts/with-test-servers: its own
// home, runtime folder, socket and log, no saved state, null sinks of the test's choosing. It can
// be killed as a crash or an update kills it and started again on the same socket. Every wait is
// bounded, with deadlines meant for a loaded machine.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/audio/audio_test_support.h"

namespace audio_test {

class OwnPulseServer {
 public:
  struct NullSink {
    std::string name;
    std::string description;
  };

  // `dir` holds the server's folders, socket and log.
  OwnPulseServer(std::filesystem::path dir, std::vector<NullSink> sinks)
      : m_dir(std::move(dir)), m_sinks(std::move(sinks)) {}
  ~OwnPulseServer() {
    kill(SIGTERM);
    if (!m_in_use) return;
    if (m_previous_address) {
      ::setenv("PULSE_SERVER", m_previous_address->c_str(), 1);
    } else {
      ::unsetenv("PULSE_SERVER");
    }
  }
  OwnPulseServer(const OwnPulseServer&) = delete;
  OwnPulseServer& operator=(const OwnPulseServer&) = delete;

  // What PULSE_SERVER names it by.
  std::string address() const { return "unix:" + (m_dir / "native").string(); }

  // PULSE_SERVER names this server from now on; once the server object ends, what it named before.
  void use() {
    if (!m_in_use) {
      if (const char* previous = std::getenv("PULSE_SERVER")) m_previous_address = previous;
      m_in_use = true;
    }
    ::setenv("PULSE_SERVER", address().c_str(), 1);
  }

  // Starts the server and waits until it answers; false, with the end of its log in why(), when
  // it does not within kStartDeadline.
  bool start() {
    std::filesystem::create_directories(m_dir / "home");
    std::filesystem::create_directories(m_dir / "runtime");
    std::filesystem::permissions(m_dir / "runtime", std::filesystem::perms::owner_all);
    std::vector<std::string> args = {"pulseaudio",          "--daemonize=no",    "--system=no",
                                     "-n",                  "--exit-idle-time=-1", "--use-pid-file=no",
                                     "--disable-shm=yes",   "--log-target=stderr"};
    for (const NullSink& sink : m_sinks) {
      args.push_back("--load=" + null_sink_arguments(sink));
    }
    args.push_back("--load=module-native-protocol-unix socket=" + (m_dir / "native").string() + " auth-anonymous=1");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const std::string home = (m_dir / "home").string();
    std::vector<std::string> env = {"HOME=" + home, "XDG_CONFIG_HOME=" + home, "XDG_STATE_HOME=" + home,
                                    "XDG_RUNTIME_DIR=" + (m_dir / "runtime").string(), "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, (m_dir / "log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    const int spawned = posix_spawnp(&m_pid, "pulseaudio", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      m_pid = 0;
      m_why = "pulseaudio could not start";
      return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
    while (std::chrono::steady_clock::now() < deadline) {
      if (answers()) return true;
      if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
        m_pid = 0;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::ifstream log(m_dir / "log");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    m_why = "the test's own sound server did not answer: " + text.substr(text.size() > 600 ? text.size() - 600 : 0);
    return false;
  }

  // Ends the server with `signal` (SIGKILL: as it goes in a crash) and waits for it.
  void kill(int signal = SIGKILL) {
    if (m_pid <= 0) return;
    ::kill(m_pid, signal);
    ::waitpid(m_pid, nullptr, 0);
    m_pid = 0;
  }

  // True when `pactl info` gets an answer from it.
  bool answers() const { return !pactl("info").empty(); }

  // Runs pactl against this server; its output, or empty when it fails.
  std::string pactl(const std::string& arguments) const {
    return output_of("PULSE_SERVER='" + address() + "' timeout 10 pactl " + arguments + " 2>/dev/null");
  }

  // Unloads the null sink `name` and loads it again, as a device unplugged and plugged in again
  // goes and comes back: its monitor comes back at the end of the server's list of sources. False
  // when the server does not do it.
  bool plug_again(const std::string& name) const {
    const auto sink = std::find_if(m_sinks.begin(), m_sinks.end(), [&](const NullSink& s) { return s.name == name; });
    if (sink == m_sinks.end()) return false;
    std::istringstream modules(pactl("list short modules"));
    std::string module;
    for (std::string line; module.empty() && std::getline(modules, line);) {
      if (line.find("sink_name=" + name + " ") != std::string::npos) module = line.substr(0, line.find('\t'));
    }
    return !module.empty() && !pactl("unload-module " + module + " && echo ok").empty() &&
           !pactl("load-module " + null_sink_arguments(*sink)).empty();
  }

  const std::string& why() const { return m_why; }

  static constexpr std::chrono::seconds kStartDeadline{30};

 private:
  static std::string null_sink_arguments(const NullSink& sink) {
    return "module-null-sink sink_name=" + sink.name + " sink_properties=device.description=" + sink.description;
  }

  std::filesystem::path m_dir;
  std::vector<NullSink> m_sinks;
  pid_t m_pid = 0;
  std::string m_why;
  bool m_in_use = false;
  std::optional<std::string> m_previous_address;  // PULSE_SERVER before use()
};

}  // namespace audio_test
