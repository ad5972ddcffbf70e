// The main window's timers: set and killed only while the main window is a window, so a timer
// never outlives it or lands on a handle that is not one.
#pragma once

#include "platform/win/types.h"

namespace app {

// Sets (or replaces) timer `id` of the main window; false when there is no main window or the
// timer could not be set.
bool start_main_timer(win::UINT_PTR id, win::UINT interval_ms, const win::TIMERPROC& routine);
void stop_main_timer(win::UINT_PTR id);

}  // namespace app
