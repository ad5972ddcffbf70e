#include "app/program/main_timers.h"

#include "app/program/app_state.h"
#include "platform/win/user.h"

namespace app {

bool start_main_timer(win::UINT_PTR id, win::UINT interval_ms, const win::TIMERPROC& routine) {
  const win::HWND window = program().main.window.hwnd();
  if (win::IsWindow(window) != 1) return false;
  return win::SetTimer(window, id, interval_ms, routine) != 0;
}

void stop_main_timer(win::UINT_PTR id) {
  const win::HWND window = program().main.window.hwnd();
  if (win::IsWindow(window) == 1) win::KillTimer(window, id);
}

}  // namespace app
