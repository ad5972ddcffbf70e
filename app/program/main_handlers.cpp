#include "app/program/main_handlers.h"

namespace app {

bool add_tray_icon() { return false; }
void close_program() {}

}  // namespace app
