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

// The edges of the screen a window parks at.
enum class ScreenEdge { Left, Right, Top };

// The edge a tick parks a window at `window` (screen pixels) at, on a screen `screen_width` wide,
// when the mouse is not over it: the left one for a window at or beyond it, else the right one for
// a window at or beyond that, else the top one for a window at or above it (its top row at most
// 1); none for a window away from the three.
std::optional<ScreenEdge> auto_hide_edge(win::RECT window, std::int32_t screen_width);

// The edge at which a window at `window` stands parked, just its strip on a screen `screen_width`
// wide, as a tick left it; none when it stands otherwise.
std::optional<ScreenEdge> parked_edge(win::RECT window, std::int32_t screen_width);

// Where a window at `window`, at the `edge` of a screen that was `old_width` wide, goes on the
// screen as it is now, `screen_width` wide with the work area `work`: at the same edge, hidden there
// (its strip showing) when it was hidden and shown when it was shown, and along that edge where
// it lies within the work area, as near its place as it can (and, at the top edge, away from the
// left and right edges, where a tick would park it instead).
win::POINT reparked(win::RECT window, ScreenEdge edge, std::int32_t old_width, std::int32_t screen_width,
                    win::RECT work);

// The move one tick makes for a window at `window` (screen pixels) with the cursor at `cursor` on a
// screen `screen_width` wide; none when the window stays.
std::optional<AutoHideMove> auto_hide_move(win::POINT cursor, win::RECT window, std::int32_t screen_width);

// One poll: moves the window at most once; nothing when it is not a window. The main window's
// auto-hide timer (MainWindow::start_auto_hide) runs it on that window.
void auto_hide_tick(toolkit::SkinWindow& window);

}  // namespace app
