// The program's command line, and its timed run on the virtual desktop and the virtual clock: the
// run counts its time from when the spectrum starts (main window shown, start-up picture gone),
// then saves the screen and ends the message loop; a spectrum that never starts still ends the run,
// as a failure.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/program/timed_run.h"
#include "tests/app/support/desktop_program_fixture.h"

namespace app {
namespace {

TEST(CommandLine, ReadsTheTimedRunAndRefusesWhatItCannotUse) {
  struct Case {
    std::vector<std::string> arguments;
    std::optional<std::uint32_t> run_for_ms;
    std::string screenshot;
    bool help;
    bool refused;
  };
  const std::vector<Case> cases = {
      {{}, std::nullopt, "", false, false},
      {{"--run-for", "1"}, 1000, "", false, false},
      {{"--run-for", "2.5", "--screenshot", "/tmp/a b.png"}, 2500, "/tmp/a b.png", false, false},
      {{"--screenshot", "s.png", "--run-for", "3"}, 3000, "s.png", false, false},
      {{"--run-for", "1", "--run-for", "4"}, 4000, "", false, false},  // the later one counts
      {{"--help"}, std::nullopt, "", true, false},
      {{"-h"}, std::nullopt, "", true, false},
      {{"--run-for"}, std::nullopt, "", false, true},
      {{"--run-for", "0"}, std::nullopt, "", false, true},
      {{"--run-for", "-1"}, std::nullopt, "", false, true},
      {{"--run-for", "3601"}, std::nullopt, "", false, true},
      {{"--run-for", "1s"}, std::nullopt, "", false, true},
      {{"--run-for", "nan"}, std::nullopt, "", false, true},
      {{"--screenshot", "s.png"}, std::nullopt, "s.png", false, true},
      {{"--screenshot", ""}, std::nullopt, "", false, true},
      {{"--loud"}, std::nullopt, "", false, true},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += a + " ";
    SCOPED_TRACE(shown);
    const CommandLine line = parse_command_line(c.arguments);
    EXPECT_EQ(!line.error.empty(), c.refused) << line.error;
    if (c.refused) continue;
    EXPECT_EQ(line.run_for_ms, c.run_for_ms);
    EXPECT_EQ(line.screenshot_path, c.screenshot);
    EXPECT_EQ(line.help, c.help);
  }
}

class TimedRunTest : public testing::DesktopProgramTest {
 protected:
  TimedRunTest() {
    m_path = (std::filesystem::temp_directory_path() / ("velmora-timed-run-" + std::to_string(::getpid()) + ".png"))
                 .string();
  }
  ~TimedRunTest() override { std::remove(m_path.c_str()); }

  // Makes the windows start-up shows, hidden, as start-up makes them.
  void make_windows() {
    program().main.window.create({.width = 650, .height = 320, .visible = 0, .background_colour = 0x222222});
    program().startup_window.create({.owner = program().main.window.hwnd(), .width = 324, .height = 150,
                                     .visible = 0, .background_colour = 0xFFFFFF});
  }
  // The message loop the program ends in; answers when it ended.
  win::DWORD run_loop() {
    win::MSG msg;
    while (win::GetMessageA(&msg, 0, 0, 0) > 0) {
      win::TranslateMessage(&msg);
      win::DispatchMessageA(&msg);
    }
    return now();
  }
  // The same loop, counting the window-less timer messages dispatched after `from_ms`.
  int run_loop_counting_timers(win::DWORD from_ms) {
    int timers = 0;
    win::MSG msg;
    while (win::GetMessageA(&msg, 0, 0, 0) > 0) {
      if (msg.message == win::WM_TIMER && msg.hwnd == 0 && now() > from_ms) ++timers;
      win::TranslateMessage(&msg);
      win::DispatchMessageA(&msg);
    }
    return timers;
  }
  bool screenshot_written() const { return std::filesystem::exists(m_path) && std::filesystem::file_size(m_path) > 0; }

  std::string m_path;
};

TEST_F(TimedRunTest, CountsFromTheStartOfTheSpectrumThenSavesTheScreenAndEndsTheLoop) {
  make_windows();
  ASSERT_TRUE(start_timed_run(parse_command_line({"--run-for", "1", "--screenshot", m_path})));
  EXPECT_EQ(timed_run_state(), TimedRunState::Waiting);
  // Start-up: the main window shows behind the start-up picture, which goes 4 s later.
  at(500, [] {
    program().main.window.set_visible(1);
    program().startup_window.set_visible(1);
  });
  at(4500, [] { program().startup_window.set_visible(0); });

  const win::DWORD ended = run_loop();

  EXPECT_GE(ended, 5500U);
  EXPECT_LT(ended, 5500U + 100U);
  EXPECT_EQ(timed_run_state(), TimedRunState::Done);
  EXPECT_TRUE(screenshot_written());
}

TEST_F(TimedRunTest, OnceTheSpectrumRunsTheRunWakesTheProgramOnlyToEndIt) {
  make_windows();
  ASSERT_TRUE(start_timed_run(parse_command_line({"--run-for", "2"})));
  at(100, [] {
    program().main.window.set_visible(1);
    program().startup_window.set_visible(1);
  });
  at(500, [] { program().startup_window.set_visible(0); });

  // The look that finds the spectrum started, then the end: no watch every 50 ms for 2 s.
  EXPECT_LE(run_loop_counting_timers(500), 2);
  EXPECT_GE(now(), 2500U);
  EXPECT_LT(now(), 2500U + 100U);
  EXPECT_EQ(timed_run_state(), TimedRunState::Done);
}

TEST_F(TimedRunTest, ASpectrumThatNeverStartsEndsTheRunAsAFailureWithItsScreenshot) {
  make_windows();
  ASSERT_TRUE(start_timed_run(parse_command_line({"--run-for", "1", "--screenshot", m_path})));
  at(500, [] {
    program().main.window.set_visible(1);
    program().startup_window.set_visible(1);  // and it stays
  });

  const win::DWORD ended = run_loop();

  EXPECT_GE(ended, TIMED_RUN_START_LIMIT_MS);
  EXPECT_EQ(timed_run_state(), TimedRunState::Failed);
  EXPECT_TRUE(screenshot_written());
}

TEST_F(TimedRunTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  make_windows();
  ASSERT_TRUE(start_timed_run(parse_command_line({"--run-for", "1", "--screenshot", "/nonexistent/folder/s.png"})));
  at(100, [] { program().main.window.set_visible(1); });

  run_loop();

  EXPECT_EQ(timed_run_state(), TimedRunState::Failed);
}

TEST_F(TimedRunTest, NoTimedRunArmsNothing) {
  EXPECT_TRUE(start_timed_run(parse_command_line({})));
  EXPECT_EQ(timed_run_state(), TimedRunState::Idle);
}

}  // namespace
}  // namespace app
