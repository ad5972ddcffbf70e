#include "app/program/toast.h"

namespace app {

void show_toast(std::string_view) {}

}  // namespace app
