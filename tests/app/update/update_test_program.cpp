// A program of this machine's kind for the updater's tests, carrying the version they announce.
// With --confirm it confirms its start as the program does once its main window is up, then
// ends; otherwise it ends at once, as a program that cannot run here would.
#include <cstring>

#include "app/program/update_start.h"

[[gnu::used, gnu::section(".velmora.version")]] const char kVersion[] = "1.02";

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--confirm") == 0) {
    app::confirm_update_start();
    return 0;
  }
  return 3;
}
