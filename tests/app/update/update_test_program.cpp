// A program of this machine's kind for the updater's tests, carrying the version they announce.
// With --confirm [display kind [delay in ms [run on in ms]]] it confirms its start as the program
// does once its main window is up, on a display of that kind ("headless" by default), after the
// delay, then runs on for the time given and ends (with the program's status when it may not
// confirm). With --leave-child <file> it starts a program of its own that keeps the confirmation
// pipe open and sleeps (its standard files put on /dev/null, so that it holds nothing of the
// test's but the pipe), writes that program's id to the file and ends at once, unconfirmed.
// Otherwise it ends at once, as a program that cannot run here would.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "app/program/update_start.h"

[[gnu::used, gnu::section(".velmora.version")]] const char kVersion[] = "1.02";

namespace {

// Long past any wait of the tests, which end it sooner.
constexpr int kChildSleepSeconds = 300;

int leave_child(const char* pid_file) {
  const pid_t child = ::fork();
  if (child < 0) return 1;
  if (child == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) ::dup2(null, fd);
    ::sleep(kChildSleepSeconds);
    ::_exit(0);
  }
  std::ofstream(pid_file) << child << '\n';
  return 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--confirm") == 0) {
    const char* display_kind = argc > 2 ? argv[2] : "headless";
    if (argc > 3) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
    const bool confirmed = app::confirm_update_start(display_kind);
    if (argc > 4) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[4])));
    return confirmed ? 0 : app::UPDATE_NO_DISPLAY_EXIT;
  }
  if (argc > 2 && std::strcmp(argv[1], "--leave-child") == 0) return leave_child(argv[2]);
  return 3;
}
