// Installs the rendering and window-behaviour operations into the window core's hooks, and the
// timer runner as every object's timer. Toolkit start-up calls it once; tests call it too.
#pragma once

namespace toolkit {

void install_window_services();

}  // namespace toolkit
