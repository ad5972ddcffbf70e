// What the main window does when the user acts on it: the caption buttons, the menu, the lock,
// the notification-area icon.
#pragma once

#include <string_view>

namespace app {

// Adds the notification-area icon (again); false when the notification area refused it.
bool add_tray_icon();
// Ends the program as the close button and the menu's exit item do: frees the recording, removes
// the icon and leaves the message loop.
void close_program();

}  // namespace app
