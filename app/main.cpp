// The visualizer's process entry: the command line, then the program.
#include <cstdio>
#include <string>
#include <vector>

#include "app/program/start_up.h"
#include "app/program/timed_run.h"

int main(int argc, char** argv) {
  const app::CommandLine command_line = app::parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
  if (!command_line.error.empty()) {
    std::fprintf(stderr, "velmora: %s\n%s", command_line.error.c_str(), app::usage_text().c_str());
    return 2;
  }
  if (command_line.help) {
    std::fputs(app::usage_text().c_str(), stdout);
    return 0;
  }
  if (!app::start_timed_run(command_line)) {
    std::fprintf(stderr, "velmora: cannot set the timer of the timed run\n");
    return 1;
  }
  const int code = app::program_main();
  switch (app::timed_run_state()) {
    case app::TimedRunState::Idle:
    case app::TimedRunState::Done: return code;
    case app::TimedRunState::Failed: return 1;
    case app::TimedRunState::Waiting:
      std::fprintf(stderr, "velmora: the program ended before its timed run was over\n");
      return 1;
  }
  return code;
}
