// The start of a new program as the updater watches it, with the small test program that confirms
// its start the way the program does: really started, nothing of the program's window around it.
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/program/self_update.h"
#include "tests/app/update/left_child.h"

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

// Makes pidfd_open fail with `error` for the calling thread and the programs it starts, as a
// kernel without it does (ENOSYS) or a system call filter that refuses it (EPERM); false where no
// filter can be set here.
bool refuse_pidfd_open(int error) {
#if defined(__x86_64__)
  constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
  constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
  return false;
#endif
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_pidfd_open, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog program{.len = static_cast<unsigned short>(std::size(filter)), .filter = filter};
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0)
    return false;
  errno = 0;
  return ::syscall(SYS_pidfd_open, ::getpid(), 0) < 0 && errno == error;
}

// How a new program's start went, and how long the watch took, with a deadline of 60 s. No
// waiting routine cuts the wait in slices: only the watch of the program's end ends it early.
struct Watched {
  ProgramStart start = ProgramStart::NotStarted;
  std::chrono::steady_clock::duration took{};
};

Watched watched_start(const std::vector<std::string>& arguments) {
  const auto began = std::chrono::steady_clock::now();
  const ProgramStart start = start_and_watch(UPDATE_TEST_PROGRAM, arguments, 60000, "headless");
  return {start, std::chrono::steady_clock::now() - began};
}

// Far below the deadline, and far above what ending at once takes on a loaded machine.
constexpr auto kLongBeforeTheDeadline = std::chrono::seconds(20);

// A new program that starts a program of its own, which keeps the pipe open, and then ends at once
// without confirming has not started: its end is seen as it comes, long before the deadline. One
// that confirms, and ends at once after, has started.
TEST(UpdateStart, ANewProgramThatEndsUnconfirmedIsEndedWhileAProgramItStartedStillHoldsThePipe) {
  LeftChild child;
  const Watched ended = watched_start({"velmora", "--leave-child", child.id_file()});
  EXPECT_EQ(ended.start, ProgramStart::Ended);
  EXPECT_LT(ended.took, kLongBeforeTheDeadline);
  EXPECT_TRUE(child.running()) << "the pipe is still held when the program's end is seen";

  EXPECT_EQ(watched_start({"velmora", "--confirm"}).start, ProgramStart::Started);
}

// The same where the program's end cannot be watched through a pidfd: the kernel gives none, or a
// system call filter refuses it. Its end is looked for every 20 ms instead.
TEST(UpdateStart, WithoutAPidfdANewProgramThatEndsUnconfirmedIsStillEndedAtOnce) {
  for (const int error : {ENOSYS, EPERM}) {
    SCOPED_TRACE(error);
    bool filtered = false;
    // On a thread of its own, so that the filter binds nothing else of the test.
    std::thread([error, &filtered] {
      filtered = refuse_pidfd_open(error);
      if (!filtered) return;
      LeftChild child;
      const Watched ended = watched_start({"velmora", "--leave-child", child.id_file()});
      EXPECT_EQ(ended.start, ProgramStart::Ended);
      EXPECT_LT(ended.took, kLongBeforeTheDeadline);
      EXPECT_TRUE(child.running());

      EXPECT_EQ(watched_start({"velmora", "--confirm"}).start, ProgramStart::Started);
      // Confirmed a while after its start, and running on: the looks find no end meanwhile.
      EXPECT_EQ(watched_start({"velmora", "--confirm", "headless", "300", "300"}).start, ProgramStart::Started);
    }).join();
    if (!filtered) GTEST_SKIP() << "no system call filter can be set here";
  }
}

}  // namespace
}  // namespace app
