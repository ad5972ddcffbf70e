// The toast: a small window without a frame, above the others and centred in the work area, that
// shows a one-line message with a warning sign for two seconds and then closes with its effect.
//
// show_toast returns after the two seconds; while it waits, window messages keep being processed,
// so the spectrum and the other handlers run on. A toast asked for while one is showing (by a
// handler that runs during that wait) takes over the window that is showing: its text replaces
// the one shown and the window stays for two seconds from then. The window closes when the last
// toast's time is up. User-interface thread only.
#pragma once

#include <string_view>

#include "platform/win/types.h"

namespace app {

inline constexpr win::DWORD TOAST_SHOW_MS = 2000;
inline constexpr int TOAST_WIDTH = 320;
inline constexpr int TOAST_HEIGHT = 120;

void show_toast(std::string_view text);

}  // namespace app
