// The kernel calls: threads on std::thread, events, waitable timers and the waits on them, the
// tick count and Sleep, all on the one clock.
//
// A signal (SetEvent, a thread's end) notifies the clock's waiters (threads blocked in a wait)
// and writes every message queue's wake-up (a user-interface thread blocked in the back end).
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>
#include <thread>

#include "platform/win/clock.h"
#include "platform/win/handles.h"
#include "platform/win/kernel.h"
#include "platform/win/window_manager.h"

namespace win {

namespace {

thread_local DWORD t_last_error = 0;

struct ThreadObject {
  std::thread thread;
  std::atomic<bool> finished{false};
  std::atomic<bool> stop{false};
  std::atomic<DWORD> exit_code{STILL_ACTIVE};
  DWORD id = 0;
  ~ThreadObject() {
    if (!thread.joinable()) return;
    if (thread.get_id() == std::this_thread::get_id()) {
      thread.detach();
    } else {
      thread.join();
    }
  }
};

struct EventObject {
  bool manual = false;
  bool signalled = false;
};

struct TimerObject {
  bool manual = false;
  bool armed = false;
  bool signalled = false;
  std::uint64_t due = 0;
  LONG period = 0;
};

// Events and timers are only touched under this lock.
std::mutex& objects_mutex() {
  static std::mutex m;
  return m;
}

thread_local ThreadObject* t_current_thread = nullptr;

void signal_changed() {
  Clock::instance().notify();
  detail::WindowManager::instance().messages().wake_all();
}

// Whether a handle is signalled now; `consume` takes the signal of auto-reset objects. Handles
// that are no waitable object answer false through `bad`.
bool check_signalled(HANDLE h, std::uint64_t now, bool consume, bool* bad) {
  switch (handle_kind(h)) {
    case HandleKind::Thread: {
      auto t = handle_find<ThreadObject>(h, HandleKind::Thread);
      return t && t->finished.load();
    }
    case HandleKind::Event: {
      auto e = handle_find<EventObject>(h, HandleKind::Event);
      if (!e) break;
      bool s = e->signalled;
      if (s && consume && !e->manual) e->signalled = false;
      return s;
    }
    case HandleKind::WaitableTimer: {
      auto t = handle_find<TimerObject>(h, HandleKind::WaitableTimer);
      if (!t) break;
      if (t->armed && now >= t->due) {
        t->signalled = true;
        if (t->period > 0) {
          t->due += static_cast<std::uint64_t>(t->period);
          if (t->due <= now) t->due = now + static_cast<std::uint64_t>(t->period);
        } else {
          t->armed = false;
        }
      }
      bool s = t->signalled;
      if (s && consume && !t->manual) t->signalled = false;
      return s;
    }
    default: break;
  }
  *bad = true;
  return false;
}

// The earliest time one of the handles (a waitable timer) becomes signalled by itself.
std::optional<std::uint64_t> next_timer_due(DWORD count, const HANDLE* handles) {
  std::optional<std::uint64_t> next;
  for (DWORD i = 0; i < count; ++i) {
    auto t = handle_find<TimerObject>(handles[i], HandleKind::WaitableTimer);
    if (t && t->armed && (!next || t->due < *next)) next = t->due;
  }
  return next;
}

// One look at the handles: WAIT_OBJECT_0 + i, WAIT_FAILED, or WAIT_TIMEOUT for none signalled.
DWORD poll_handles(DWORD count, const HANDLE* handles, bool wait_all) {
  std::lock_guard lock(objects_mutex());
  std::uint64_t now = Clock::instance().now();
  bool bad = false;
  if (wait_all) {
    for (DWORD i = 0; i < count; ++i) {
      if (!check_signalled(handles[i], now, false, &bad)) return bad ? WAIT_FAILED : WAIT_TIMEOUT;
    }
    for (DWORD i = 0; i < count; ++i) check_signalled(handles[i], now, true, &bad);
    return WAIT_OBJECT_0;
  }
  for (DWORD i = 0; i < count; ++i) {
    if (check_signalled(handles[i], now, true, &bad)) return WAIT_OBJECT_0 + i;
    if (bad) return WAIT_FAILED;
  }
  return WAIT_TIMEOUT;
}

std::optional<std::uint64_t> earliest(std::optional<std::uint64_t> a, std::optional<std::uint64_t> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// A wait with the user-interface thread's rules (message_mask != 0: messages end it too).
DWORD wait(DWORD count, const HANDLE* handles, bool wait_all, DWORD timeout_ms, DWORD message_mask) {
  auto& wm = detail::WindowManager::instance();
  Clock& clock = Clock::instance();
  std::optional<std::uint64_t> deadline;
  if (timeout_ms != INFINITE) deadline = clock.now() + timeout_ms;
  bool ui = wm.is_ui_thread();
  for (;;) {
    // Read before the looks below: a signal after them ends the block on the clock at once.
    std::uint64_t seen = clock.changes();
    DWORD r = poll_handles(count, handles, wait_all);
    if (r != WAIT_TIMEOUT) return r;
    // Only input new since the thread last looked at its queue ends the wait: a loop that
    // peeks and then waits sleeps until something more comes.
    bool message = message_mask != 0 && (wm.messages().queue_status(0) & message_mask) != 0;
    if (message_mask != 0) {
      // The look at the queue read its wake-up empty: a signal that landed since the look at
      // the handles would be lost to the block below, so they are looked at once more. A signal
      // after this look writes the wake-up again.
      r = poll_handles(count, handles, wait_all);
      if (r != WAIT_TIMEOUT) return r;
    }
    if (message) {
      wm.messages().looked_at(message_mask);  // what ended the wait is no longer new
      return WAIT_OBJECT_0 + count;
    }
    if (t_current_thread && t_current_thread->stop.load()) return WAIT_FAILED;
    std::uint64_t now = clock.now();
    if (deadline && now >= *deadline) return WAIT_TIMEOUT;
    std::optional<std::uint64_t> next;
    {
      std::lock_guard lock(objects_mutex());
      next = earliest(deadline, next_timer_due(count, handles));
    }
    if (ui && message_mask != 0) {
      // Whatever becomes due for the thread by itself (a timer, a hover) ends the block too.
      auto due = wm.messages().next_deadline(detail::current_thread_id());
      // Nothing can ever happen: but a thread that ended since the look at the handles has
      // signalled its handle on the way out, so they are looked at once more.
      if (!wm.messages().wait_once(earliest(next, due))) return poll_handles(count, handles, wait_all);
    } else if (ui && clock.is_virtual()) {
      // Only the user-interface thread moves the virtual clock: give other threads a moment to
      // signal, then jump to the next deadline (none: nothing can end the wait).
      clock.wait_for_change(2);
      // This look consumes what it finds (an auto-reset event), so its answer is the wait's.
      if (DWORD again = poll_handles(count, handles, wait_all); again != WAIT_TIMEOUT) return again;
      if (next) {
        clock.advance_to(*next);
      } else if (!wm.messages().has_live_threads()) {
        // As above: the last thread may have ended, signalling its handle, since the look.
        return poll_handles(count, handles, wait_all);
      }
    } else {
      int slice = 50;
      if (next && !clock.is_virtual()) slice = static_cast<int>(std::min<std::uint64_t>(*next - std::min(*next, now), 50));
      clock.wait_for_change(std::max(slice, 1), seen);
    }
  }
}

}  // namespace

DWORD GetLastError() { return t_last_error; }
void SetLastError(DWORD error) { t_last_error = error; }

DWORD GetTickCount() { return static_cast<DWORD>(Clock::instance().now()); }

void Sleep(DWORD ms) {
  Clock& clock = Clock::instance();
  auto& wm = detail::WindowManager::instance();
  if (clock.is_virtual() && wm.is_ui_thread()) {
    clock.advance(ms);
    return;
  }
  std::uint64_t deadline = clock.now() + ms;
  auto real_start = std::chrono::steady_clock::now();
  for (;;) {
    std::uint64_t seen = clock.changes();  // before the looks, as in a wait
    if (clock.now() >= deadline) return;
    if (t_current_thread && t_current_thread->stop.load()) return;
    // On the virtual clock a thread also stops sleeping once the real time has passed, so that it
    // never waits for a clock that nobody moves.
    auto real_elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - real_start).count();
    if (clock.is_virtual() && real_elapsed >= static_cast<long long>(ms)) return;
    std::uint64_t left = deadline - std::min(deadline, clock.now());
    clock.wait_for_change(static_cast<int>(std::clamp<std::uint64_t>(left, 1, 50)), seen);
  }
}

// --- Threads ----------------------------------------------------------------------------------------

HANDLE CreateThread(void*, std::size_t, THREADPROC routine, void* parameter, DWORD, DWORD* thread_id) {
  if (!routine) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto object = std::make_shared<ThreadObject>();
  std::promise<DWORD> id_promise;
  auto id_future = id_promise.get_future();
  auto& wm = detail::WindowManager::instance();
  wm.messages().thread_started();
  // The thread holds its object too, so that closing the handle early leaves it valid.
  object->thread = std::thread([object_ref = object, raw = object.get(), routine, parameter, &id_promise]() mutable {
    t_current_thread = raw;
    id_promise.set_value(detail::current_thread_id());
    DWORD code = routine(parameter);
    // What the thread had of the message machinery goes with it: nobody pumps its queue or its
    // window-less timers any more, and a later thread may be given the same id.
    auto& manager = detail::WindowManager::instance();
    manager.messages().forget_thread(detail::current_thread_id());
    manager.timers().remove_thread(detail::current_thread_id());
    if (raw->exit_code.load() == STILL_ACTIVE) raw->exit_code.store(code);
    raw->finished.store(true);
    detail::WindowManager::instance().messages().thread_ended();
    signal_changed();
    object_ref.reset();
  });
  object->id = id_future.get();
  if (thread_id) *thread_id = object->id;
  return handle_insert(HandleKind::Thread, object);
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exit_code) {
  auto t = handle_find<ThreadObject>(thread, HandleKind::Thread);
  if (!t || !exit_code) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *exit_code = t->finished.load() ? t->exit_code.load() : STILL_ACTIVE;
  return TRUE;
}

BOOL TerminateThread(HANDLE thread, DWORD exit_code) {
  auto t = handle_find<ThreadObject>(thread, HandleKind::Thread);
  if (!t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!t->finished.load()) {
    t->exit_code.store(exit_code);
    t->stop.store(true);
    signal_changed();
  }
  if (t->thread.joinable() && t->thread.get_id() != std::this_thread::get_id()) t->thread.join();
  return TRUE;
}

DWORD GetCurrentThreadId() { return detail::current_thread_id(); }
DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

void release_free_heap_pages() { malloc_trim(0); }
bool thread_stop_requested() { return t_current_thread && t_current_thread->stop.load(); }

bool detail::started_by_create_thread() { return t_current_thread != nullptr; }

// --- Events and timers ---------------------------------------------------------------------------------

HANDLE CreateEventA(void*, BOOL manual_reset, BOOL initial_state, const char*) {
  auto e = std::make_shared<EventObject>();
  e->manual = manual_reset != FALSE;
  e->signalled = initial_state != FALSE;
  return handle_insert(HandleKind::Event, e);
}

BOOL SetEvent(HANDLE event) {
  {
    std::lock_guard lock(objects_mutex());
    auto e = handle_find<EventObject>(event, HandleKind::Event);
    if (!e) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    e->signalled = true;
  }
  signal_changed();
  return TRUE;
}

BOOL ResetEvent(HANDLE event) {
  std::lock_guard lock(objects_mutex());
  auto e = handle_find<EventObject>(event, HandleKind::Event);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  e->signalled = false;
  return TRUE;
}

HANDLE CreateWaitableTimerA(void*, BOOL manual_reset, const char*) {
  auto t = std::make_shared<TimerObject>();
  t->manual = manual_reset != FALSE;
  return handle_insert(HandleKind::WaitableTimer, t);
}

BOOL SetWaitableTimer(HANDLE timer, const std::int64_t* due_time, LONG period_ms, void*, void*, BOOL) {
  if (!due_time) return FALSE;
  {
    std::lock_guard lock(objects_mutex());
    auto t = handle_find<TimerObject>(timer, HandleKind::WaitableTimer);
    if (!t) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    std::uint64_t now = Clock::instance().now();
    // Negative: relative, in 100-ns units. Positive (an absolute system time) is not used by
    // the callers; it counts as due at once.
    // The magnitude is taken unsigned: the most negative value has no positive counterpart.
    std::uint64_t delay = *due_time < 0 ? (0 - static_cast<std::uint64_t>(*due_time)) / 10000 : 0;
    t->due = now + delay;
    t->period = period_ms > 0 ? period_ms : 0;
    t->armed = true;
    t->signalled = false;
  }
  signal_changed();
  return TRUE;
}

BOOL CancelWaitableTimer(HANDLE timer) {
  std::lock_guard lock(objects_mutex());
  auto t = handle_find<TimerObject>(timer, HandleKind::WaitableTimer);
  if (!t) return FALSE;
  t->armed = false;
  return TRUE;
}

BOOL CloseHandle(HANDLE handle) {
  HandleKind kind = handle_kind(handle);
  switch (kind) {
    case HandleKind::Thread:
    case HandleKind::Event:
    case HandleKind::WaitableTimer: break;
    default: SetLastError(ERROR_INVALID_HANDLE); return FALSE;
  }
  std::shared_ptr<void> keep;
  if (kind == HandleKind::Thread) {
    // A running thread runs on without its handle.
    auto t = handle_find<ThreadObject>(handle, HandleKind::Thread);
    if (t && !t->finished.load() && t->thread.joinable()) t->thread.detach();
  }
  return handle_erase(handle, kind) ? TRUE : FALSE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeout_ms) { return wait(1, &handle, false, timeout_ms, 0); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD timeout_ms) {
  if (count == 0 || !handles) return WAIT_FAILED;
  return wait(count, handles, wait_all != FALSE, timeout_ms, 0);
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD timeout_ms,
                                DWORD wake_mask) {
  if (count > 0 && !handles) return WAIT_FAILED;
  if (wake_mask == 0) wake_mask = QS_ALLINPUT;
  return wait(count, handles, wait_all != FALSE, timeout_ms, wake_mask);
}

}  // namespace win
