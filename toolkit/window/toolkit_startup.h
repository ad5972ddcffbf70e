// Toolkit start-up: GDI+, the application icon, the shared cursors, the built-in images, the
// skin-shadow window class and the default font; and the registering of the toolkit's window
// classes.
//
// User-interface thread only.
#pragma once

#include <string>

#include "platform/win/types.h"
#include "toolkit/base/value_records.h"
#include "toolkit/core/window_classes.h"
#include "toolkit/graphics/gdiplus_startup.h"

namespace toolkit {

// Globals set by the start-up, kept for the life of the process.
win::HCURSOR& hand_cursor();
win::HCURSOR& size_cursor();
std::string& paint_done_text();

// Runs the start-up once; answers 0.
int ui_startup();
// The procedure registered for the skin-shadow class: hands everything to the shadow procedure.
win::LRESULT shadow_wnd_proc_entry(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);

}  // namespace toolkit
