#include "app/program/timed_run.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/program/app_state.h"
#include "platform/display/screen_capture.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

namespace app {

namespace {

// The longest run the command line takes: an hour.
constexpr double MAX_RUN_SECONDS = 3600.0;
// While the spectrum has not started the run looks every 50 ms; once it has, one timer for the
// time that is left ends the run, so that a timed run wakes the program no more than a plain one.
constexpr win::UINT WATCH_INTERVAL_MS = 50;

struct TimedRun {
  CommandLine command_line;
  TimedRunState state = TimedRunState::Idle;
  win::UINT_PTR timer = 0;
  win::DWORD armed_at = 0;
  std::optional<win::DWORD> started_at;
  win::TIMERPROC routine;
};

TimedRun& timed_run() {
  static TimedRun run;
  return run;
}

bool parse_seconds(const std::string& text, std::uint32_t& ms) {
  double seconds = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, seconds);
  if (error != std::errc() || stop != end || !(seconds > 0) || seconds > MAX_RUN_SECONDS) return false;
  ms = static_cast<std::uint32_t>(std::lround(seconds * 1000.0));
  return ms > 0;
}

bool is_shown(win::HWND window) { return window != 0 && win::IsWindowVisible(window) != 0; }

// The spectrum runs once the main window shows and the start-up picture has gone: start-up then
// only starts capture and the spectrum timer, without processing messages, before its loop.
bool spectrum_started() {
  const Program& p = program();
  return is_shown(p.main.window.hwnd()) && !is_shown(p.startup_window.hwnd());
}

void finish(bool spectrum_ran) {
  TimedRun& run = timed_run();
  win::KillTimer(0, run.timer);
  run.timer = 0;
  bool ok = spectrum_ran;
  if (!spectrum_ran) {
    std::fprintf(stderr, "velmora: the spectrum did not start within %u s\n",
                 static_cast<unsigned>(TIMED_RUN_START_LIMIT_MS / 1000));
  }
  const std::string& path = run.command_line.screenshot_path;
  if (!path.empty()) {
    if (display::save_screen_png(path)) {
      std::printf("Screenshot of the %s: %s\n", display::screen_is_virtual() ? "virtual desktop" : "screen",
                  path.c_str());
    } else {
      std::fprintf(stderr, "velmora: cannot write the screenshot %s\n", path.c_str());
      ok = false;
    }
  }
  std::fflush(stdout);
  run.state = ok ? TimedRunState::Done : TimedRunState::Failed;
  // As the close button ends it: the recording freed before the program's objects go.
  program().main.close_program();
}

void watch() {
  TimedRun& run = timed_run();
  if (run.state != TimedRunState::Waiting) return;
  const win::DWORD now = win::GetTickCount();
  if (!run.started_at) {
    if (!spectrum_started()) {
      if (now - run.armed_at >= TIMED_RUN_START_LIMIT_MS) finish(false);
      return;
    }
    run.started_at = now;
  }
  const win::DWORD ran = now - *run.started_at;
  const win::DWORD run_for = *run.command_line.run_for_ms;
  if (ran >= run_for) {
    finish(true);
    return;
  }
  // The same timer, set again for the rest of the time: it fires next when the run is over.
  if (const win::UINT_PTR timer = win::SetTimer(0, run.timer, run_for - ran, run.routine)) run.timer = timer;
}

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    if (option == "--help" || option == "-h") {
      line.help = true;
    } else if (option == "--run-for" || option == "--screenshot") {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        line.error = option + " needs a value";
        return line;
      }
      const std::string& value = arguments[++i];
      if (option == "--screenshot") {
        line.screenshot_path = value;
      } else {
        std::uint32_t ms = 0;
        if (!parse_seconds(value, ms)) {
          line.error = "--run-for takes a number of seconds above 0, at most 3600: " + value;
          return line;
        }
        line.run_for_ms = ms;
      }
    } else {
      line.error = "unknown argument: " + option;
      return line;
    }
  }
  if (!line.screenshot_path.empty() && !line.run_for_ms) line.error = "--screenshot needs --run-for";
  return line;
}

std::string usage_text() {
  return "Usage: velmora [--run-for SECONDS [--screenshot PATH]]\n"
         "  --run-for SECONDS   end SECONDS after the spectrum has started\n"
         "  --screenshot PATH   then save a picture of the screen as PNG to PATH\n"
         "Environment: VELMORA_DISPLAY=gtk|headless chooses the display (headless: a virtual\n"
         "desktop); VELMORA_AUDIO=file:PATH.wav records from a WAV file instead of the sound server.\n";
}

bool start_timed_run(const CommandLine& command_line) {
  TimedRun& run = timed_run();
  if (run.timer != 0) win::KillTimer(0, run.timer);
  run.timer = 0;
  run.state = TimedRunState::Idle;
  if (!command_line.run_for_ms) return true;
  run.command_line = command_line;
  run.started_at.reset();
  run.armed_at = win::GetTickCount();
  run.routine = win::TIMERPROC([](win::HWND, win::UINT, win::UINT_PTR, win::DWORD) { watch(); });
  run.timer = win::SetTimer(0, 0, WATCH_INTERVAL_MS, run.routine);
  run.state = run.timer != 0 ? TimedRunState::Waiting : TimedRunState::Idle;
  return run.timer != 0;
}

TimedRunState timed_run_state() { return timed_run().state; }

}  // namespace app
