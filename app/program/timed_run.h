// The program's command line, and the timed run it can ask for: `--run-for SECONDS` ends the
// program SECONDS after its spectrum has started (the main window shown and the start-up picture
// gone), and `--screenshot PATH` saves a picture of the screen just before, saying where it went.
// This is how the program shows itself where nobody watches a screen: on the virtual desktop of a
// server, or in a test.
//
// The run is armed before the program starts (a window-less timer of the user-interface thread)
// and watches the program's state while start-up and the message loop process messages; once the
// spectrum has started, the same timer is set once for the time that is left, so the running
// program wakes for nothing of the run's. It ends the program as the close button does
// (close_program), so the program ends in its orderly way.
// User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct CommandLine {
  // The time to run once the spectrum has started; none: the program runs until the user ends it.
  std::optional<std::uint32_t> run_for_ms;
  // Where the screenshot goes; empty: none is taken.
  std::string screenshot_path;
  bool help = false;
  // Why the command line cannot be used; empty when it can.
  std::string error;
};

// Reads the arguments after the program's name; a later option replaces an earlier one.
CommandLine parse_command_line(const std::vector<std::string>& arguments);
std::string usage_text();

// How long the timed run waits at most for the spectrum to start before it takes its screenshot
// anyway and fails.
inline constexpr std::uint32_t TIMED_RUN_START_LIMIT_MS = 60000;

enum class TimedRunState {
  Idle,      // not armed
  Waiting,   // armed: waiting for the spectrum to start, then for the time to run
  Done,      // ended the program with its screenshot taken (when one was asked for)
  Failed,    // ended the program, but the spectrum did not start or the screenshot failed
};

// Arms the timed run of the command line in place of any armed before (none when it asks for
// none); false when its timer cannot be set.
bool start_timed_run(const CommandLine& command_line);
TimedRunState timed_run_state();

}  // namespace app
