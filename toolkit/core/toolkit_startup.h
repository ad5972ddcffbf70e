// Toolkit start-up: GDI+, the application icon, the shared cursors, the built-in images, the
// skin-shadow window class and the default font; and the registering of the toolkit's window
// classes.
//
// User-interface thread only.
#pragma once

#include <string>

#include "platform/win/types.h"
#include "toolkit/core/value_records.h"

namespace toolkit {

// Globals set by the start-up, kept for the life of the process.
win::ULONG_PTR& gdiplus_token();
win::HICON& app_icon();
win::HCURSOR& hand_cursor();
win::HCURSOR& size_cursor();
std::string& paint_done_text();

// Runs the start-up once; answers 0.
int ui_startup();
// Starts GDI+ unless it runs already; true when it runs.
bool start_gdiplus();
// Registers a window class of the module with the toolkit's class settings and the procedure.
// When the name is taken, the name followed by the procedure's number in decimal is tried once.
// `registered` receives the name the class was registered under (the given name on failure).
bool register_window_class(const std::string& name, const win::WNDPROC& procedure, std::string& registered);
bool unregister_window_class(const std::string& name);
// The procedure registered for the skin-shadow class: hands everything to the shadow procedure.
win::LRESULT shadow_wnd_proc_entry(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);

}  // namespace toolkit
