// The toolkit's window classes: registered with the toolkit's class settings (redraw on resize,
// double clicks, the application icon, the arrow cursor).
//
// User-interface thread only.
#pragma once

#include <string>

#include "platform/win/types.h"

namespace toolkit {

// The icon every class gets; set by the start-up, 0 while the program carries no icon resources.
win::HICON& app_icon();
// Registers a window class of the module with the toolkit's class settings and the procedure.
// When the name is taken, the name followed by the procedure's number in decimal is tried once.
// `registered` receives the name the class was registered under (the given name on failure).
bool register_window_class(const std::string& name, const win::WNDPROC& procedure, std::string& registered);
bool unregister_window_class(const std::string& name);

}  // namespace toolkit
