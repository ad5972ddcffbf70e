/*
 * Measures how much of a window overlaps its monitor's work area and, when too little does, moves
 * it back on. keep_within_reach runs the chain: window rectangle, work area, test, then the move.
 */
#include "toolkit/core/screen_reach.h"

#include <algorithm>

#include "platform/win/user.h"

namespace toolkit {

bool within_reach(const win::RECT& window, const win::RECT& area) {
  // Negative when the two do not overlap. A window from 1850 to 2250 on an area ending at 1920
  // overlaps by 70, less than 100, so it is out of reach.
  const std::int32_t width = std::min(window.right, area.right) - std::max(window.left, area.left);
  const std::int32_t height = std::min(window.bottom, area.bottom) - std::max(window.top, area.top);
  return width >= std::min(GRAB_SIZE, window.right - window.left) &&
         height >= std::min(GRAB_SIZE, window.bottom - window.top) && width > 0 && height > 0;
}

win::RECT moved_onto(const win::RECT& window, const win::RECT& area) {
  const std::int32_t width = window.right - window.left;
  const std::int32_t height = window.bottom - window.top;
  // The far edge first, then the near one: a window larger than the area keeps to its left and top.
  const std::int32_t left = std::max(std::min(window.left, area.right - width), area.left);
  const std::int32_t top = std::max(std::min(window.top, area.bottom - height), area.top);
  return win::RECT{left, top, left + width, top + height};
}

win::RECT work_area_for(const win::RECT& window) {
  win::MONITORINFO info;
  // When the monitor query fails, the system's primary work area stands in.
  if (win::GetMonitorInfoA(win::MonitorFromRect(&window, win::MONITOR_DEFAULTTONEAREST), &info) == 0) {
    win::RECT work{};
    win::SystemParametersInfoA(win::SPI_GETWORKAREA, 0, &work, 0);
    return work;
  }
  return info.rcWork;
}

bool keep_within_reach(win::HWND window) {
  win::RECT rect{};
  if (win::GetWindowRect(window, &rect) == 0) return false;
  const win::RECT work = work_area_for(rect);
  if (within_reach(rect, work)) return false;
  const win::RECT onto = moved_onto(rect, work);
  // SWP_NOSIZE makes the zero width and height be ignored.
  return win::SetWindowPos(window, 0, onto.left, onto.top, 0, 0,
                           win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE) != 0;
}

}  // namespace toolkit
