// The visualizer's process entry.
#include "app/program/start_up.h"

int main() { return app::program_main(); }
