#include "platform/win/timer_list.h"

#include "platform/win/user.h"

namespace win::detail {

namespace {
constexpr UINT kMinimumInterval = 10;
}

TimerList::Timer* TimerList::find(HWND hwnd, UINT_PTR id) {
  for (auto& t : m_timers) {
    if (t.hwnd == hwnd && t.id == id) return &t;
  }
  return nullptr;
}

UINT_PTR TimerList::set(HWND hwnd, UINT_PTR id, UINT interval_ms, TIMERPROC proc, DWORD thread_id,
                        std::uint64_t now) {
  std::lock_guard lock(m_mutex);
  UINT interval = interval_ms < kMinimumInterval ? kMinimumInterval : interval_ms;
  if (hwnd == 0) {
    // Window-less: the id of one of the thread's own timers replaces it; otherwise the system
    // picks an id that no thread holds. Ids go round the whole range before one comes back, so an
    // id given up is not soon given again to someone who might still hold the old one.
    const Timer* own = id != 0 ? find(0, id) : nullptr;
    if (own == nullptr || own->thread_id != thread_id) {
      id = 0;
      for (int tries = 0; tries < 0x10000; ++tries) {
        UINT_PTR candidate = m_next_system_id;
        m_next_system_id = m_next_system_id >= 0xFFFF ? 0x7FF0 : m_next_system_id + 1;
        if (find(0, candidate) == nullptr) {
          id = candidate;
          break;
        }
      }
      if (id == 0) return 0;
    }
  }
  Timer* timer = find(hwnd, id);
  if (!timer) {
    m_timers.push_back(Timer{});
    timer = &m_timers.back();
  }
  timer->hwnd = hwnd;
  timer->id = id;
  timer->interval = interval;
  timer->proc = std::move(proc);
  timer->thread_id = thread_id;
  timer->due = now + interval;
  return hwnd == 0 ? id : (id == 0 ? 1 : id);
}

bool TimerList::kill(HWND hwnd, UINT_PTR id) {
  std::lock_guard lock(m_mutex);
  return std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

void TimerList::remove_window(HWND hwnd) {
  std::lock_guard lock(m_mutex);
  std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

void TimerList::remove_thread(DWORD thread_id) {
  std::lock_guard lock(m_mutex);
  std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == 0 && t.thread_id == thread_id; });
}

bool TimerList::take_due(DWORD thread_id, std::uint64_t now, const std::function<bool(HWND)>& window_matches,
                         MSG* out, bool remove) {
  std::lock_guard lock(m_mutex);
  Timer* best = nullptr;
  for (auto& t : m_timers) {
    if (t.thread_id != thread_id || t.due > now) continue;
    if (window_matches && !window_matches(t.hwnd)) continue;
    if (!best || t.due < best->due) best = &t;
  }
  if (!best) return false;
  out->hwnd = best->hwnd;
  out->message = WM_TIMER;
  out->wParam = best->id;
  out->lParam = static_cast<LPARAM>(best->proc.id());
  out->time = static_cast<DWORD>(now);
  if (remove) {
    best->due += best->interval;
    if (best->due <= now) best->due = now + best->interval;
  }
  return true;
}

std::optional<std::uint64_t> TimerList::next_due(DWORD thread_id, std::optional<std::uint64_t> after) const {
  std::lock_guard lock(m_mutex);
  std::optional<std::uint64_t> next;
  for (const auto& t : m_timers) {
    if (t.thread_id != thread_id || (after && t.due <= *after)) continue;
    if (!next || t.due < *next) next = t.due;
  }
  return next;
}

}  // namespace win::detail
