// The main window: built once at start-up with its caption buttons, menu, title strip, both
// spectrum bar controls and the grid stripes.
#pragma once

namespace app {

void create_main_window();

}  // namespace app
