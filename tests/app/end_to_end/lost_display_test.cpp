// The program on an X display that goes away under it (the X server ends with the session): it
// says so on standard error, naming the display, and ends as its close button ends it, with the
// settings a normal close leaves and exit status 0.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "tests/app/end_to_end/end_to_end_support.h"

namespace app::end_to_end {
namespace {

// Whether an X client can talk to `display` now (xdotool asks the X server for its screen).
bool display_answers(const std::string& display) {
  const std::string command = "DISPLAY=" + display + " xdotool getdisplaygeometry >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// The arguments every private Xvfb of the tests starts with (scripts/lib/xvfb-arguments).
std::vector<std::string> xvfb_arguments() {
  std::vector<std::string> arguments;
  std::ifstream in(kXvfbArgumentsPath);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) arguments.push_back(line);
  }
  return arguments;
}

// An Xvfb of the test's own, started as scripts/with-test-servers starts its servers, that the
// test can end, stop and let go on: it picks a free display number itself.
class PrivateXvfb {
 public:
  PrivateXvfb() {
    if (!start()) return;
    // Bounded: it accepts connections once it has written its number, but a loaded machine is slow.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!display_answers(m_display) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!display_answers(m_display)) {
      end();
      m_display.clear();
    }
  }
  ~PrivateXvfb() { end(); }
  PrivateXvfb(const PrivateXvfb&) = delete;
  PrivateXvfb& operator=(const PrivateXvfb&) = delete;

  // Empty when no server could be started or reached.
  const std::string& display() const { return m_display; }
  // The server stopped (SIGSTOP), as a machine too busy to run it leaves it, and let go on.
  void stop() { kill(m_pid, SIGSTOP); }
  void resume() { kill(m_pid, SIGCONT); }
  void end() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    kill(m_pid, SIGCONT);
    waitpid(m_pid, nullptr, 0);
    m_pid = 0;
  }

 private:
  // Starts a server and reads its display number (written once it accepts connections); false
  // when it cannot be started.
  bool start() {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 9);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> arguments{"Xvfb", "-displayfd", "9"};
    for (std::string& argument : xvfb_arguments()) arguments.push_back(std::move(argument));
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[1]);
    if (spawned != 0) {
      m_pid = 0;
      close(pipe_fds[0]);
      return false;
    }
    std::string number;
    char c = 0;
    while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipe_fds[0]);
    if (number.empty()) {
      end();
      return false;
    }
    m_display = ":" + number;
    return true;
  }

  pid_t m_pid = 0;
  std::string m_display;
};

// A connection to the X server on `display` made by hand (its local socket), whose set-up is
// sent and answered later: so that it can be made while the server is stopped.
class RawXConnection {
 public:
  explicit RawXConnection(const std::string& display) {
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The server's abstract socket, "@/tmp/.X11-unix/X<number>", which only the server itself holds.
    const std::string name = "/tmp/.X11-unix/X" + display.substr(1);
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (connect(m_fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
      close(m_fd);
      m_fd = -1;
    }
  }
  ~RawXConnection() {
    if (m_fd >= 0) close(m_fd);
  }
  RawXConnection(const RawXConnection&) = delete;
  RawXConnection& operator=(const RawXConnection&) = delete;

  bool connected() const { return m_fd >= 0; }
  // Sends the connection set-up (little-endian, protocol 11.0, no authorisation) and reads the
  // first byte of the answer, within `limit`: true when the server accepted the client.
  bool set_up(std::chrono::seconds limit) {
    if (m_fd < 0) return false;
    const unsigned char request[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (write(m_fd, request, sizeof request) != static_cast<ssize_t>(sizeof request)) return false;
    pollfd answer{m_fd, POLLIN, 0};
    if (poll(&answer, 1, static_cast<int>(limit.count() * 1000)) != 1) return false;
    unsigned char status = 0;
    return read(m_fd, &status, 1) == 1 && status == 1;
  }

 private:
  int m_fd = -1;
};

// Whether a window of the program is shown on `display` (xdotool asks the X server).
bool program_window_shown(const std::string& display) {
  const std::string command = "DISPLAY=" + display + " xdotool search --onlyvisible --class velmora 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) return false;
  char line[64];
  const bool found = std::fgets(line, sizeof line, out) != nullptr;
  pclose(out);
  return found;
}

// A program that connects to a test X server just as the server's last client leaves, while the
// server is too busy to see either yet, keeps its connection: a server that resets when its last
// client leaves would close the new client with the old one (under load, the program's start in
// the test below would find no display a moment after a client had reached it).
TEST(TestXServer, AClientThatComesAsTheLastOneLeavesIsServed) {
  PrivateXvfb xvfb;
  ASSERT_FALSE(xvfb.display().empty()) << "cannot start Xvfb";
  auto leaving = std::make_unique<RawXConnection>(xvfb.display());
  ASSERT_TRUE(leaving->set_up(std::chrono::seconds(30)));
  xvfb.stop();
  leaving.reset();
  RawXConnection coming(xvfb.display());
  xvfb.resume();
  ASSERT_TRUE(coming.connected());
  EXPECT_TRUE(coming.set_up(std::chrono::seconds(30)));
}

TEST(ProgramLosesItsDisplay, SaysWhyAndEndsAsTheCloseButtonDoes) {
  TempDir dir;
  const std::string tone = dir / "tone.wav";
  ASSERT_TRUE(write_bin_tone(tone, kToneBin, kToneAmplitude, 2.0));
  const std::map<std::string, std::string> common{
      {"VELMORA_CLOCK", ""}, {"NO_AT_BRIDGE", "1"}, {"VELMORA_AUDIO", "file:" + tone}};

  // The settings a normal close leaves: a run that the timed run closes as the close button does.
  std::map<std::string, std::string> closed_normally = common;
  closed_normally.emplace("VELMORA_DISPLAY", "headless");
  closed_normally.emplace("XDG_CONFIG_HOME", dir / "normal");
  const ProgramRun normal = run_program({"--run-for", "1"}, closed_normally, dir);
  ASSERT_TRUE(normal.finished && normal.exit_code == 0) << normal.err;
  const std::string normal_settings = read_text(settings_file_under(dir / "normal"));
  ASSERT_FALSE(normal_settings.empty());

  PrivateXvfb xvfb;
  ASSERT_FALSE(xvfb.display().empty()) << "cannot start Xvfb";
  std::map<std::string, std::string> on_x = common;
  on_x.emplace("VELMORA_DISPLAY", "gtk");
  on_x.emplace("DISPLAY", xvfb.display());
  on_x.emplace("XDG_CONFIG_HOME", dir / "lost");
  ProgramRun run;
  std::thread program([&] { run = run_program({}, on_x, dir, std::chrono::seconds(120)); });
  // Bounded, short of the program's own time-out: the window shows within seconds, but a start
  // under the sanitizers on a loaded machine can take a minute.
  bool shown = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (!shown && std::chrono::steady_clock::now() < deadline) {
    shown = program_window_shown(xvfb.display());
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));  // the spectrum runs
  xvfb.end();
  program.join();
  ASSERT_TRUE(shown) << "the program's window never showed on " << xvfb.display() << "\n" << run.err;

  ASSERT_TRUE(run.finished) << run.err;
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("velmora: lost the X display " + xvfb.display() + " "), std::string::npos) << run.err;
  EXPECT_EQ(read_text(settings_file_under(dir / "lost")), normal_settings);
}

}  // namespace
}  // namespace app::end_to_end
