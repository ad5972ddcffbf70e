#include "app/program/settings_apply.h"

namespace app {

void apply_settings_and_start_capture() {}

}  // namespace app
