// The toast: a small window that shows a one-line message for about two seconds.
#pragma once

#include <string_view>

namespace app {

void show_toast(std::string_view text);

}  // namespace app
