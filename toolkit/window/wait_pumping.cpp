#include "toolkit/window/wait_pumping.h"

#include <array>

#include "platform/win/kernel.h"
#include "platform/win/user.h"

namespace toolkit {

namespace {
// Milliseconds per unit; unit 4 is milliseconds again.
constexpr std::array<std::int64_t, 5> UNIT_MS{1, 1000, 60000, 3600000, 1};
// Any posted, sent, input, timer, paint or hot-key message wakes the wait.
constexpr win::DWORD WAKE_MASK = 0xFF;
}  // namespace

void pump_pending_messages() {
  win::MSG msg{};
  while (win::PeekMessageA(&msg, 0, 0, 0, win::PM_REMOVE)) {
    if (msg.message == win::WM_QUIT) {
      // The quit belongs to the loop that runs the thread: leave it for that loop.
      win::PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    win::TranslateMessage(&msg);
    win::DispatchMessageA(&msg);
  }
}

std::int32_t wait_pumping(std::int64_t amount, std::int32_t unit, win::HANDLE stop_event) {
  const std::int64_t per_unit = unit >= 0 && unit < static_cast<std::int32_t>(UNIT_MS.size())
                                    ? UNIT_MS[static_cast<std::size_t>(unit)]
                                    : 1;
  const double milliseconds = static_cast<double>(amount) * static_cast<double>(per_unit);
  const std::int64_t due = static_cast<std::int64_t>(-(milliseconds * 10000.0));
  win::HANDLE timer = win::CreateWaitableTimerA(nullptr, win::FALSE, nullptr);
  if (timer == 0) return 1;
  win::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, win::FALSE);
  const std::array<win::HANDLE, 2> handles{timer, stop_event};
  const win::DWORD count = stop_event != 0 ? 2 : 1;
  for (;;) {
    const win::DWORD r = win::MsgWaitForMultipleObjects(count, handles.data(), win::FALSE, win::INFINITE, WAKE_MASK);
    if (r == win::WAIT_OBJECT_0 + count) {
      pump_pending_messages();
      continue;
    }
    break;
  }
  win::CloseHandle(timer);
  return 1;
}

std::int32_t wait_milliseconds(std::int64_t milliseconds, win::HANDLE stop_event) {
  return wait_pumping(milliseconds, 4, stop_event);
}

}  // namespace toolkit
