// The message loop of a test on a real X display: messages dispatched and the back end's wait
// run, on the real clock, for a bounded time.
#pragma once
// Include after the headers of the platform layer: GTK defines macros our types name.

#include <functional>

#include <gdk/gdk.h>

#include "platform/display/backend.h"
#include "platform/win/user.h"

namespace velmora_test {

// Runs the message loop until `done` holds, for at most `timeout_ms`; the final value of `done`.
inline bool run_messages_until(const std::function<bool()>& done, int timeout_ms = 5000) {
  gint64 end = g_get_monotonic_time() + gint64{timeout_ms} * 1000;
  for (;;) {
    win::MSG msg;
    while (win::PeekMessageA(&msg, 0, 0, 0, win::PM_REMOVE)) {
      win::TranslateMessage(&msg);
      win::DispatchMessageA(&msg);
    }
    if (done()) return true;
    if (g_get_monotonic_time() > end) return false;
    display::backend().wait(10, -1);
  }
}

// Runs the message loop for `ms` once the X server has had every request.
inline void run_messages_for(int ms) {
  gdk_display_sync(gdk_display_get_default());
  run_messages_until([] { return false; }, ms);
}

}  // namespace velmora_test
