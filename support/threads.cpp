#include "support/threads.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "platform/win/kernel.h"
#include "platform/win/user.h"

namespace support {
namespace {

constexpr win::DWORD kDelayWakeMask = 0xFF;  // every input kind, posted and sent messages, timers, paint, hot keys

double milliseconds_per_count(std::int64_t unit) {
  switch (unit) {
    case 0: return 1;
    case 1: return 1000;
    case 2: return 60000;
    case 3: return 3600000;
    default: return static_cast<double>(unit);
  }
}

}  // namespace

win::HANDLE start_thread(win::THREADPROC routine, void* parameter, win::DWORD* thread_id) {
  return win::CreateThread(nullptr, 0, std::move(routine), parameter, 0, thread_id);
}

namespace {

// Processes the pending messages; true when a WM_QUIT waits at the front of the queue.
bool pump_until_quit() {
  win::MSG msg;
  while (win::PeekMessageA(&msg, 0, 0, 0, win::PM_NOREMOVE)) {
    if (msg.message == win::WM_QUIT) return true;
    if (!win::PeekMessageA(&msg, 0, 0, 0, win::PM_REMOVE)) break;
    win::TranslateMessage(&msg);
    win::DispatchMessageA(&msg);
  }
  return false;
}

// One wait on the handles (none: only the time-out). Once a WM_QUIT waits in the queue, messages
// no longer end the wait: nothing here may take the WM_QUIT, and waking for it again and again
// would be a busy loop.
win::DWORD wait_once(win::DWORD count, const win::HANDLE* handles, win::DWORD timeout_ms, win::DWORD wake_mask, bool quit_pending) {
  if (!quit_pending) return win::MsgWaitForMultipleObjects(count, handles, win::FALSE, timeout_ms, wake_mask);
  if (count == 0) {
    win::Sleep(timeout_ms);
    return win::WAIT_TIMEOUT;
  }
  return win::WaitForMultipleObjects(count, handles, win::FALSE, timeout_ms);
}

}  // namespace

void process_pending_messages() { pump_until_quit(); }

void process_pending_input() {
  // Filtered by QS_INPUT, any bit set (input now in the queue or newly arrived) means input waits.
  if (win::GetQueueStatus(win::QS_INPUT) != 0) process_pending_messages();
}

bool wait_thread_pumping(win::HANDLE handle, win::DWORD limit_ms) {
  const win::DWORD limit = limit_ms == 0 ? win::INFINITE : limit_ms;
  const win::DWORD start = win::GetTickCount();
  bool quit_pending = false;
  for (;;) {
    win::DWORD result = wait_once(1, &handle, limit, win::QS_ALLEVENTS, quit_pending);
    if (limit != win::INFINITE && static_cast<double>(win::GetTickCount() - start) - limit >= -0.0000001)
      result = win::WAIT_TIMEOUT;
    // A handle that cannot be waited on ends the wait instead of turning it into a busy loop.
    if (result == win::WAIT_FAILED) return false;
    quit_pending = pump_until_quit();
    if (result == win::WAIT_OBJECT_0) return true;
    if (result == win::WAIT_TIMEOUT) return false;
  }
}

void kill_thread(win::HANDLE handle) {
  win::DWORD code = 0;
  if (!win::GetExitCodeThread(handle, &code) || code != win::STILL_ACTIVE) return;
  win::TerminateThread(handle, code);
}

bool delay_pumping(double count, std::int64_t unit) {
  const double total_ms = count * milliseconds_per_count(unit);
  const std::int64_t due = static_cast<std::int64_t>(std::trunc(total_ms * -10000.0));
  const win::DWORD start = win::GetTickCount();
  win::HANDLE timer = win::CreateWaitableTimerA(nullptr, win::FALSE, nullptr);
  bool armed = timer != 0 && win::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, win::FALSE);
  bool quit_pending = false;
  for (;;) {
    win::DWORD result = 0;
    if (armed) {
      result = wait_once(1, &timer, win::INFINITE, kDelayWakeMask, quit_pending);
      if (result == win::WAIT_OBJECT_0) break;
      // A timer that cannot be waited on: the rest of the delay is measured on the tick count.
      if (result == win::WAIT_FAILED || result == win::WAIT_TIMEOUT) {
        armed = false;
        continue;
      }
    } else {
      const double left = total_ms - static_cast<double>(win::GetTickCount() - start);
      if (left <= 0) break;
      result = wait_once(0, nullptr, static_cast<win::DWORD>(std::min(left, 4294967294.0)), kDelayWakeMask, quit_pending);
      if (result == win::WAIT_FAILED) break;
    }
    quit_pending = pump_until_quit();
  }
  if (timer) win::CloseHandle(timer);
  return true;
}

bool terminate_process_by_id(std::optional<std::uint32_t> process_id) {
  const pid_t self = getpid();
  const pid_t pid = process_id ? static_cast<pid_t>(*process_id) : self;
  if (pid <= 0) return false;
  if (pid == self) _exit(0);
  return kill(pid, SIGKILL) == 0;
}

}  // namespace support
