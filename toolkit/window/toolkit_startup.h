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

// A start-up step of a layer above this one, which this layer cannot name: the controls install
// the windows' caption bar through one (caption_buttons.h). The steps are added before main runs
// and must bear being run again.
using StartupStep = void (*)();
// Adds a step once (a step already added is not added again); answers true.
bool add_startup_step(StartupStep step);

// Runs the start-up, then every step added, in the order added; answers 0.
int ui_startup();
// The procedure registered for the skin-shadow class: hands everything to the shadow procedure.
win::LRESULT shadow_wnd_proc_entry(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);

}  // namespace toolkit
