// The timers of SetTimer: per window (window, id) or window-less with an id the system picks.
// A due timer gives one WM_TIMER at a time, the lowest-priority message; missed periods do not
// pile up. Safe to use from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/win/types.h"

namespace win::detail {

class TimerList {
 public:
  // 0 when a window-less id cannot be given.
  UINT_PTR set(HWND hwnd, UINT_PTR id, UINT interval_ms, TIMERPROC proc, DWORD thread_id, std::uint64_t now);
  bool kill(HWND hwnd, UINT_PTR id);
  void remove_window(HWND hwnd);
  // Drops the window-less timers of a thread that has ended.
  void remove_thread(DWORD thread_id);

  // A WM_TIMER for the first timer of the thread that is due and passes the window filter. A
  // removed message starts the timer's next period.
  bool take_due(DWORD thread_id, std::uint64_t now, const std::function<bool(HWND)>& window_matches,
                MSG* out, bool remove);
  // The earliest due time of the thread's timers; with `after`, the earliest later than it.
  std::optional<std::uint64_t> next_due(DWORD thread_id, std::optional<std::uint64_t> after = std::nullopt) const;

 private:
  struct Timer {
    HWND hwnd = 0;
    UINT_PTR id = 0;
    UINT interval = 0;
    TIMERPROC proc;
    DWORD thread_id = 0;
    std::uint64_t due = 0;
  };
  Timer* find(HWND hwnd, UINT_PTR id);

  mutable std::mutex m_mutex;
  std::vector<Timer> m_timers;
  UINT_PTR m_next_system_id = 0x7FF0;
};

}  // namespace win::detail
