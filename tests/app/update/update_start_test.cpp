// The start of a new program as the updater watches it, with the small test program that confirms
// its start the way the program does: really started, nothing of the program's window around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program/self_update.h"

namespace app {
namespace {

// The new program, really started, confirms only on the kind of display the updating program
// runs on: one that finds none where the updating program had one (it fell back to headless)
// ends unconfirmed, as a program that ends at start. The wait runs the caller's routine in slices
// all through.
TEST(UpdateStart, ANewProgramConfirmsOnlyOnTheUpdatingProgramsKindOfDisplay) {
  struct Case {
    const char* updater_display;
    const char* new_display;
    ProgramStart expected;
  };
  const Case cases[] = {
      {"gtk", "headless", ProgramStart::Ended},
      {"gtk", "gtk", ProgramStart::Started},
      {"headless", "headless", ProgramStart::Started},
      {"headless", "gtk", ProgramStart::Started},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.updater_display) + " to " + c.new_display);
    int waits = 0;
    // The new program takes 300 ms before it answers: the routine runs every slice meanwhile.
    const ProgramStart start =
        start_and_watch(UPDATE_TEST_PROGRAM, {"velmora", "--confirm", c.new_display, "300"}, 60000,
                        c.updater_display, [&waits] { ++waits; });
    EXPECT_EQ(start, c.expected);
    EXPECT_GE(waits, static_cast<int>(300 / UPDATE_START_WAIT_SLICE_MS));
  }
}

// A new program that closes the pipe unconfirmed and runs on: the wait is for its end, and the
// caller's routine still runs every slice, until it ends (Ended) or the wait's time is over while
// it runs (Started).
TEST(UpdateStart, AfterThePipeClosesUnconfirmedTheWaitStillRunsTheCallersRoutineEverySlice) {
  struct Case {
    const char* runs_on_ms;
    std::uint32_t timeout_ms;
    ProgramStart expected;
    std::uint32_t waited_ms;  // the least time the wait lasts after the pipe's close
  };
  const Case cases[] = {
      {"1000", 60000, ProgramStart::Ended, 1000},
      {"4000", 1000, ProgramStart::Started, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.runs_on_ms);
    int waits = 0;
    // It closes the pipe at once: it has no display where the updating program has one.
    const ProgramStart start = start_and_watch(UPDATE_TEST_PROGRAM, {"velmora", "--confirm", "headless", "0", c.runs_on_ms},
                                               c.timeout_ms, "gtk", [&waits] { ++waits; });
    EXPECT_EQ(start, c.expected);
    // About one a slice; a fourth of that leaves room for a loaded machine.
    EXPECT_GE(waits, static_cast<int>(c.waited_ms / UPDATE_START_WAIT_SLICE_MS / 4));
  }
}

}  // namespace
}  // namespace app
