#include "app/program/auto_hide.h"

#include "platform/win/user.h"
#include "toolkit/window/window_commands.h"

namespace app {

std::optional<AutoHideMove> auto_hide_move(win::POINT cursor, win::RECT window, std::int32_t screen_width) {
  const std::int32_t left = window.left;
  const std::int32_t top = window.top;
  const std::int32_t width = window.right - window.left;
  const std::int32_t height = window.bottom - window.top;
  // Both edges count as over the window.
  const bool over = left <= cursor.x && cursor.x <= left + width && top <= cursor.y && cursor.y <= top + height;
  if (!over) {
    if (left <= 0) return AutoHideMove{.x = AUTO_HIDE_STRIP - width};
    if (left + width >= screen_width) return AutoHideMove{.x = screen_width - AUTO_HIDE_STRIP};
    if (top <= 1) return AutoHideMove{.y = AUTO_HIDE_STRIP - height};
    return std::nullopt;
  }
  if (left <= 0) return AutoHideMove{.x = 0};
  if (left == screen_width - AUTO_HIDE_STRIP) return AutoHideMove{.x = screen_width - width};
  if (top <= 1) return AutoHideMove{.y = 0};
  return std::nullopt;
}

void auto_hide_tick(toolkit::SkinWindow& window) {
  const win::HWND hwnd = window.hwnd();
  if (win::IsWindow(hwnd) == 0) return;
  win::POINT cursor{};
  if (win::GetCursorPos(&cursor) == 0) cursor = {};
  win::RECT bounds{};
  win::GetWindowRect(hwnd, &bounds);
  const std::optional<AutoHideMove> move =
      auto_hide_move(cursor, bounds, win::GetSystemMetrics(win::SM_CXSCREEN));
  if (move) toolkit::set_bounds(window, {.left = move->x, .top = move->y});
}

}  // namespace app
