/*
 * Decides from plain rectangles where an edge-hugging window goes, and applies that decision on
 * each tick. auto_hide_tick() reads the cursor, the window and the screen width, and
 * auto_hide_move() turns them into at most one move, using auto_hide_edge() to choose where to
 * park. parked_edge() and reparked() serve a change of screen size: they recognise a parked
 * position and carry a window over to the new width.
 */
#include "app/program/auto_hide.h"

#include <algorithm>

#include "platform/win/user.h"
#include "toolkit/window/window_commands.h"

namespace app {

namespace {

std::int32_t width_of(const win::RECT& r) { return r.right - r.left; }
std::int32_t height_of(const win::RECT& r) { return r.bottom - r.top; }

// `value` within [low, high], or `low` where the range is empty.
std::int32_t within(std::int32_t value, std::int32_t low, std::int32_t high) {
  // The lower bound is applied last, so it wins in an empty range: within(5, 10, 3) goes to 3 and
  // then to 10.
  return std::max(std::min(value, high), low);
}

}  // namespace

std::optional<ScreenEdge> auto_hide_edge(win::RECT window, std::int32_t screen_width) {
  if (window.left <= 0) return ScreenEdge::Left;
  if (window.left + width_of(window) >= screen_width) return ScreenEdge::Right;
  if (window.top <= 1) return ScreenEdge::Top;
  return std::nullopt;
}

std::optional<ScreenEdge> parked_edge(win::RECT window, std::int32_t screen_width) {
  // The comparisons are exact and mirror the positions auto_hide_move() parks at: a window 300
  // wide on a 1920 screen is parked at left -298 or 1918.
  if (window.left == AUTO_HIDE_STRIP - width_of(window)) return ScreenEdge::Left;
  if (window.left == screen_width - AUTO_HIDE_STRIP) return ScreenEdge::Right;
  if (window.top == AUTO_HIDE_STRIP - height_of(window)) return ScreenEdge::Top;
  return std::nullopt;
}

win::POINT reparked(win::RECT window, ScreenEdge edge, std::int32_t old_width, std::int32_t screen_width,
                    win::RECT work) {
  const std::int32_t width = width_of(window);
  const std::int32_t height = height_of(window);
  const std::int32_t along_side = within(window.top, work.top, work.bottom - height);
  switch (edge) {
    case ScreenEdge::Left:
      // The left edge stays where it was: so does the window's left.
      return {window.left, along_side};
    case ScreenEdge::Right: {
      // Hidden means reaching past the old right edge. From 1920 to 1280 wide, a window of 300 at
      // 1918 goes to 1278, and one shown at 1620 ends exactly at the edge and goes to 980.
      const bool hidden = window.left + width > old_width;
      return {hidden ? screen_width - AUTO_HIDE_STRIP : screen_width - width, along_side};
    }
    case ScreenEdge::Top:
      // A left of 0, or a right side at the screen width, would make the next tick choose a side
      // edge, so one pixel is kept free at both ends.
      return {within(window.left, 1, screen_width - width - 1), window.top};
  }
  return {window.left, window.top};
}

std::optional<AutoHideMove> auto_hide_move(win::POINT cursor, win::RECT window, std::int32_t screen_width) {
  const std::int32_t left = window.left;
  const std::int32_t top = window.top;
  const std::int32_t width = width_of(window);
  const std::int32_t height = height_of(window);
  // Both edges count as over the window.
  const bool over = left <= cursor.x && cursor.x <= left + width && top <= cursor.y && cursor.y <= top + height;
  // Parking happens only with the mouse away. A window parked at the left spans x up to 2, so a
  // cursor at 0 to 2 within its height counts as over it.
  if (!over) {
    const std::optional<ScreenEdge> edge = auto_hide_edge(window, screen_width);
    if (!edge) return std::nullopt;
    switch (*edge) {
      case ScreenEdge::Left: return AutoHideMove{.x = AUTO_HIDE_STRIP - width};
      case ScreenEdge::Right: return AutoHideMove{.x = screen_width - AUTO_HIDE_STRIP};
      case ScreenEdge::Top: return AutoHideMove{.y = AUTO_HIDE_STRIP - height};
    }
    return std::nullopt;
  }
  // The mouse is over the window, so a parked one comes back, tested in the same order of edges as
  // parking. A window already at 0 gets a move to 0, which changes nothing.
  if (left <= 0) return AutoHideMove{.x = 0};
  if (left == screen_width - AUTO_HIDE_STRIP) return AutoHideMove{.x = screen_width - width};
  if (top <= 1) return AutoHideMove{.y = 0};
  return std::nullopt;
}

void auto_hide_tick(toolkit::SkinWindow& window) {
  const win::HWND hwnd = window.hwnd();
  if (win::IsWindow(hwnd) == 0) return;
  win::POINT cursor{};
  // A cursor that cannot be read counts as standing at the screen's origin.
  if (win::GetCursorPos(&cursor) == 0) cursor = {};
  win::RECT bounds{};
  win::GetWindowRect(hwnd, &bounds);
  const std::optional<AutoHideMove> move =
      auto_hide_move(cursor, bounds, win::GetSystemMetrics(win::SM_CXSCREEN));
  if (move) toolkit::set_bounds(window, {.left = move->x, .top = move->y});
}

}  // namespace app
