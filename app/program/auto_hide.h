// Auto-hide at the screen edge: while the setting is on, the main window's timer parks the window
// at the left, right or top edge of its screen with two pixels showing whenever the mouse is not
// over it, and brings it back when the mouse touches that strip.
//
// The screen is the one screen the window system shows (GetSystemMetrics(SM_CXSCREEN) wide); a
// window beyond its right edge counts as touching it and is parked there. The bottom edge is never
// used. Whether the window is parked is read from its position on every tick: nothing is kept.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win/types.h"
#include "toolkit/core/skin_window.h"

namespace app {

// How many pixels of a parked window stay on the screen.
inline constexpr std::int32_t AUTO_HIDE_STRIP = 2;

// A move of the window: only one of the two is given.
struct AutoHideMove {
  std::optional<std::int32_t> x;
  std::optional<std::int32_t> y;
  bool operator==(const AutoHideMove&) const = default;
};

// The move one tick makes for a window at `window` (screen pixels) with the cursor at `cursor` on a
// screen `screen_width` wide; none when the window stays.
std::optional<AutoHideMove> auto_hide_move(win::POINT cursor, win::RECT window, std::int32_t screen_width);

// One poll: moves the window at most once; nothing when it is not a window. The main window's
// auto-hide timer (MainWindow::start_auto_hide) runs it on that window.
void auto_hide_tick(toolkit::SkinWindow& window);

}  // namespace app
