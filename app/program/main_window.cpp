#include "app/program/main_window.h"

namespace app {

void create_main_window() {}

}  // namespace app
