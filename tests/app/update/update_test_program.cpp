// A program of this machine's kind for the updater's tests, carrying the version they announce.
// With --confirm [display kind [delay in ms [run on in ms]]] it confirms its start as the program
// does once its main window is up, on a display of that kind ("headless" by default), after the
// delay, then runs on for the time given and ends (with the program's status when it may not
// confirm); otherwise it ends at once, as a program that cannot run here would.
#include <cstdlib>
#include <cstring>
#include <thread>

#include "app/program/update_start.h"

[[gnu::used, gnu::section(".velmora.version")]] const char kVersion[] = "1.02";

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--confirm") == 0) {
    const char* display_kind = argc > 2 ? argv[2] : "headless";
    if (argc > 3) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
    const bool confirmed = app::confirm_update_start(display_kind);
    if (argc > 4) std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[4])));
    return confirmed ? 0 : app::UPDATE_NO_DISPLAY_EXIT;
  }
  return 3;
}
