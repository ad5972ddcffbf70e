#include "app/program/start_up.h"

namespace app {

int program_main() { return start_up(); }
int start_up() { return 0; }

}  // namespace app
