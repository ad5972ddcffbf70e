// The program on an X display that goes away under it (the X server ends with the session): it
// says so on standard error, naming the display, and ends as its close button ends it, with the
// settings a normal close leaves and exit status 0.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/app/end_to_end/end_to_end_support.h"

namespace app::end_to_end {
namespace {

// Whether an X client can talk to `display` now (xdotool asks the X server for its screen).
bool display_answers(const std::string& display) {
  const std::string command = "DISPLAY=" + display + " xdotool getdisplaygeometry >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// An Xvfb of the test's own, that the test can end: it picks a free display number itself. A
// server is kept only once a client reaches it: on a machine where other test runs start and end
// their own servers, a number just given up by one of them can come with a socket that server
// still removes as it ends; then a new server is started.
class PrivateXvfb {
 public:
  PrivateXvfb() {
    constexpr int kTries = 3;
    for (int i = 0; i < kTries && m_display.empty(); ++i) {
      if (!start()) return;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!display_answers(m_display) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      if (!display_answers(m_display)) {
        end();
        m_display.clear();
      }
    }
  }
  ~PrivateXvfb() { end(); }
  PrivateXvfb(const PrivateXvfb&) = delete;
  PrivateXvfb& operator=(const PrivateXvfb&) = delete;

  // Empty when no server could be started or reached.
  const std::string& display() const { return m_display; }
  void end() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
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
    char* argv[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), const_cast<char*>("9"),
                    const_cast<char*>("-screen"), const_cast<char*>("0"), const_cast<char*>("1280x800x24"),
                    const_cast<char*>("-nolisten"), const_cast<char*>("tcp"), nullptr};
    const int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv, environ);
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
