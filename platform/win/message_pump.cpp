/*
 * Gives each thread a message queue and takes messages in a fixed order: posted ones, the quit
 * request, paints, then timers, with input from the back end joining the posted ones. Posting
 * stamps a MSG and hands it to the target thread's queue. pump() loops in look_once() and, when it
 * may block, sleeps in wait_once() until a wake-up, input or the next deadline. queue_status()
 * makes a similar look without taking a message, for the waits on handles. The map of queues is
 * shared between threads under a mutex; the queues are held by shared pointers, so one in use
 * outlives its removal from the map.
 */
#include "platform/win/message_pump.h"

#include <poll.h>

#include "platform/display/backend.h"
#include "platform/win/clock.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "platform/win/window_manager.h"

namespace win::detail {

namespace {
WindowManager& wm() { return WindowManager::instance(); }
// How this thread's last blocking wait on the back end, on the real clock, ended: one that ran to
// its time-out brought nothing, and the look that follows it does not ask the back end again.
thread_local display::WaitResult t_last_wait = display::WaitResult::Woken;
}  // namespace

// --- Queues --------------------------------------------------------------------------------------

std::shared_ptr<MessageQueue> MessagePump::queue_of(DWORD thread_id) {
  std::lock_guard lock(m_queues_mutex);
  auto& q = m_queues[thread_id];
  // Made on first request, even by a poster, so a message sent before the thread first looks at
  // its queue is kept.
  if (!q) q = std::make_shared<MessageQueue>(thread_id);
  return q;
}

std::shared_ptr<MessageQueue> MessagePump::current_queue() { return queue_of(current_thread_id()); }

void MessagePump::forget_thread(DWORD thread_id) {
  // Locals are destroyed in reverse order, so declaring this before the lock releases the mutex
  // first.
  std::shared_ptr<MessageQueue> dropped;  // closed outside the lock
  std::lock_guard lock(m_queues_mutex);
  if (auto it = m_queues.find(thread_id); it != m_queues.end()) {
    dropped = std::move(it->second);
    m_queues.erase(it);
  }
}

void MessagePump::wake_all() {
  std::lock_guard lock(m_queues_mutex);
  for (auto& [id, q] : m_queues) q->wake();
}

// Fills out and answers the queue of the thread that owns the window, so a post from another
// thread still reaches the right one. Null, with the last error set, when the window is not found.
// Only the user-interface thread reads the cursor; messages from other threads carry a zero
// position.
std::shared_ptr<MessageQueue> MessagePump::window_queue(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, MSG* out) {
  auto w = wm().find(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  *out = MSG{hwnd, msg, wparam, lparam, GetTickCount(), wm().is_ui_thread() ? wm().input().cursor_pos() : POINT{}};
  return queue_of(w->thread_id);
}

bool MessagePump::post(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (hwnd == 0) return post_thread(current_thread_id(), msg, wparam, lparam);
  MSG m;
  const std::shared_ptr<MessageQueue> queue = window_queue(hwnd, msg, wparam, lparam, &m);
  if (!queue) return false;
  queue->post(m);
  return true;
}

bool MessagePump::post_input(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, const KeyTable& keys, char32_t typed) {
  MSG m;
  const std::shared_ptr<MessageQueue> queue = window_queue(hwnd, msg, wparam, lparam, &m);
  if (!queue) return false;
  queue->post_input(m, keys, typed);
  return true;
}

bool MessagePump::post_character(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, const KeyTable& keys) {
  MSG m;
  const std::shared_ptr<MessageQueue> queue = window_queue(hwnd, msg, wparam, lparam, &m);
  if (!queue) return false;
  queue->post_character(m, keys);
  return true;
}

bool MessagePump::post_thread(DWORD thread_id, UINT msg, WPARAM wparam, LPARAM lparam) {
  MSG m{0, msg, wparam, lparam, GetTickCount(), wm().is_ui_thread() ? wm().input().cursor_pos() : POINT{}};
  queue_of(thread_id)->post(m);
  return true;
}

void MessagePump::post_quit(int exit_code) { current_queue()->post_quit(exit_code); }

// Turns a window filter into a test. For 0 it is a null function, which take_paint() reads as no
// restriction, so check it before calling; -1 keeps only messages without a window.
std::function<bool(HWND)> MessagePump::window_filter(HWND filter) const {
  if (filter == 0) return nullptr;
  if (filter == static_cast<HWND>(-1)) return [](HWND h) { return h == 0; };
  return [this, filter](HWND h) { return h != 0 && wm().is_descendant(filter, h); };
}

bool MessagePump::take_paint(DWORD thread_id, const std::function<bool(HWND)>& matches, MSG* out) {
  // Parents before children, top of the stacking first.
  std::vector<HWND> pending = wm().top_levels();
  // The list grows while it is walked, hence the index. Children join at the end, so one level is
  // finished before the next. A hidden or minimized window is skipped before its children are
  // added, which leaves out everything below it.
  for (std::size_t i = 0; i < pending.size(); ++i) {
    auto w = wm().find(pending[i]);
    if (!w || !w->visible() || w->show_state() == SW_SHOWMINIMIZED) continue;
    // The invalid mark is not cleared here, so the same window is reported again until other code
    // clears it.
    if (w->invalid && w->thread_id == thread_id && (!matches || matches(w->hwnd))) {
      *out = MSG{w->hwnd, WM_PAINT, 0, 0, GetTickCount(), wm().input().cursor_pos()};
      return true;
    }
    pending.insert(pending.end(), w->children.begin(), w->children.end());
  }
  return false;
}

std::optional<std::uint64_t> MessagePump::next_deadline(DWORD thread_id) {
  // A timer already due is no deadline: it waits in the queue, seen or not.
  auto next = wm().timers().next_due(thread_id, Clock::instance().now());
  // The hover deadline belongs to the user-interface thread's input, so it counts only when that
  // thread asks for itself.
  if (wm().is_ui_thread() && thread_id == current_thread_id()) {
    auto hover = wm().input().hover_deadline();
    if (hover && (!next || *hover < *next)) next = hover;
  }
  return next;
}

PumpResult MessagePump::pump(MSG* out, HWND filter, UINT min, UINT max, bool remove, bool block) {
  PumpResult result = look_once(out, filter, min, max, remove, block);
  // Marked after the look, even when nothing was taken, so that a later wait ends only for
  // something newer.
  looked_at(~DWORD{0});
  return result;
}

void MessagePump::looked_at(DWORD kinds) {
  std::shared_ptr<MessageQueue> queue = current_queue();
  queue->arrived_kinds(kinds);
  if (kinds & QS_TIMER) queue->set_timers_looked_at(Clock::instance().now());
}

PumpResult MessagePump::look_once(MSG* out, HWND filter, UINT min, UINT max, bool remove, bool block) {
  DWORD thread = current_thread_id();
  std::shared_ptr<MessageQueue> queue = queue_of(thread);
  MessageQueue& q = *queue;
  auto matches = window_filter(filter);
  display::Backend* backend = wm().backend();
  bool ui = backend != nullptr;
  // The blocking wait just ran the back end to its time-out: it has nothing to give yet.
  bool backend_quiet = false;
  for (;;) {
    // Must come before the search: a message posted after this writes the wake-up again and ends
    // the wait below. Drained after the search, the wake-up of a message posted in between would
    // be lost.
    q.drain_wake();
    // A posted WM_QUIT ends a loop as PostQuitMessage's does.
    if (q.find(out, matches, min, max, remove)) return out->message == WM_QUIT ? PumpResult::Quit : PumpResult::Message;
    int code = 0;
    // Reached only when no posted message matched, so the quit request lets those go first. It
    // stays hidden from a look with a window filter or a range without WM_QUIT.
    if (filter == 0 && message_in_range(WM_QUIT, min, max) && q.take_quit(&code, remove)) {
      *out = MSG{0, WM_QUIT, static_cast<WPARAM>(code), 0, GetTickCount(), wm().input().cursor_pos()};
      return PumpResult::Quit;
    }
    // A loop with nothing else to take looks at the back end in the wait below, which gives what
    // is there at once: a look first would be a second pass over the same sources each time.
    if (ui && block && !backend_quiet && !other_message_ready(thread, matches, min, max)) backend_quiet = true;
    // When a paint, a hover or a timer is ready, the back end is asked with a zero time-out first,
    // so that input goes ahead of them.
    if (ui && !backend_quiet) {
      // Input from the back end becomes posted messages; look again when some came.
      const display::WaitResult looked = backend->wait(0, q.wake_fd());
      if (looked == display::WaitResult::Input) continue;
      if (looked == display::WaitResult::Woken) q.note_woken();
    }
    if (ui && wm().input().check_hover(Clock::instance().now())) continue;
    backend_quiet = false;
    if (message_in_range(WM_PAINT, min, max) && take_paint(thread, matches, out)) return PumpResult::Message;
    if (message_in_range(WM_TIMER, min, max) &&
        wm().timers().take_due(thread, Clock::instance().now(), matches, out, remove)) {
      return PumpResult::Message;
    }
    if (!block) return PumpResult::Idle;
    // False means that nothing can ever arrive, so even a blocking call returns Idle instead of
    // hanging.
    if (!wait_once(next_deadline(thread))) return PumpResult::Idle;
    backend_quiet = ui && t_last_wait == display::WaitResult::Timeout;
  }
}

// Mirrors the later steps of look_once() without taking anything: take_paint() leaves its mark and
// take_due() is told not to remove. Keep the two in step, as a source left out here would be
// served before input already waiting.
bool MessagePump::other_message_ready(DWORD thread, const std::function<bool(HWND)>& matches, UINT min, UINT max) {
  const std::uint64_t now = Clock::instance().now();
  if (const auto hover = wm().input().hover_deadline(); hover && *hover <= now) return true;
  MSG scratch{};
  if (message_in_range(WM_PAINT, min, max) && take_paint(thread, matches, &scratch)) return true;
  return message_in_range(WM_TIMER, min, max) && wm().timers().take_due(thread, now, matches, &scratch, false);
}

// Blocks at most once. True means look again, not that a message is there, so callers loop. False
// comes only on the virtual clock, for the thread with the back end, when there is no deadline and
// no other live thread.
bool MessagePump::wait_once(std::optional<std::uint64_t> deadline) {
  Clock& clock = Clock::instance();
  std::shared_ptr<MessageQueue> queue = current_queue();
  MessageQueue& q = *queue;
  display::Backend* b = wm().backend();
  std::uint64_t now = clock.now();
  if (deadline && *deadline <= now) return true;
  auto poll_fd = [&](int timeout_ms) {
    pollfd p{q.wake_fd(), POLLIN, 0};
    const bool woken = ::poll(&p, 1, timeout_ms) > 0;
    if (woken) q.note_woken();
    return woken;
  };
  // On the virtual clock this stays Woken, so look_once() asks the back end again after the clock
  // has moved.
  t_last_wait = display::WaitResult::Woken;
  auto backend_wait = [&](int timeout_ms) {
    const display::WaitResult result = b->wait(timeout_ms, q.wake_fd());
    if (result == display::WaitResult::Woken) q.note_woken();
    return result;
  };
  if (clock.is_virtual()) {
    if (b) {
      // Input and wake-ups already there come before virtual time: the clock may jump only when
      // this look finds nothing.
      if (backend_wait(0) != display::WaitResult::Timeout) return true;
    } else if (poll_fd(0)) {
      return true;
    }
    if (!b) {
      // Only the user-interface thread moves the virtual clock; others look again shortly.
      poll_fd(5);
      return true;
    }
    if (deadline) {
      // No real time passes: at 200 with a deadline of 500 the clock goes straight to 500, and the
      // caller's next look finds what became due.
      clock.advance_to(*deadline);
      return true;
    }
    if (has_live_threads()) {
      // Another thread may still post or signal, so this blocks without limit.
      backend_wait(-1);
      return true;
    }
    return false;
  }
  int timeout = -1;
  // The time-out is an int and -1 means no limit, so a longer wait is cut to 0x7FFFFFFF ms, about
  // 24.8 days; the caller's loop waits for the rest.
  if (deadline) timeout = static_cast<int>(std::min<std::uint64_t>(*deadline - now, 0x7FFFFFFF));
  if (b) {
    t_last_wait = backend_wait(timeout);
  } else {
    poll_fd(timeout);
  }
  return true;
}

// The high word holds the kinds present now, the low word those that are also new. A kind with bit
// 0x08 gives 0x00080008 when new and 0x00080000 once looked at. The kinds in look are marked as
// seen after the answer is worked out; 0 leaves them new.
DWORD MessagePump::queue_status(DWORD look) {
  DWORD thread = current_thread_id();
  std::shared_ptr<MessageQueue> queue = queue_of(thread);
  MessageQueue& q = *queue;
  q.drain_wake();  // what woke a wait is looked at now
  if (display::Backend* backend = wm().backend()) {
    // Input is taken one event at a time, and only when nothing waits before it.
    if (!q.has_posted() && backend->wait(0, q.wake_fd()) == display::WaitResult::Woken) q.note_woken();
    wm().input().check_hover(Clock::instance().now());
  }
  const std::uint64_t now = Clock::instance().now();
  // Read after the back end was asked, so input it has just posted is counted.
  DWORD kinds = q.posted_kinds();
  MSG msg;
  if (take_paint(thread, nullptr, &msg)) kinds |= QS_PAINT;
  if (wm().timers().take_due(thread, now, nullptr, &msg, false)) kinds |= QS_TIMER;
  DWORD arrived = q.arrived_kinds(0);
  // A timer is new if it came due after the last look: due at 1010 and asked at 1020, it counts
  // after a look at 1000 but not after one at 1015.
  if (auto due = wm().timers().next_due(thread, q.timers_looked_at()); due && *due <= now) arrived |= QS_TIMER;
  looked_at(look);
  return (kinds << 16) | (kinds & arrived);
}

LRESULT MessagePump::dispatch(const MSG& msg) {
  m_last_message_time = msg.time;
  if (msg.message == WM_TIMER && msg.lParam != 0) {
    // lParam carries an id, not a pointer; one that yields no callback falls through to the
    // window.
    if (TIMERPROC proc = TIMERPROC::from_id(msg.lParam)) {
      proc(msg.hwnd, WM_TIMER, msg.wParam, GetTickCount());
      return 0;
    }
  }
  // Must follow the timer branch, since a timer with a callback may have no window.
  if (msg.hwnd == 0) return 0;
  // Carried out here, on the thread that dispatches; the message itself is not sent on to the
  // window.
  if (msg.message == kShowWindowAsyncMessage) {
    wm().show(msg.hwnd, static_cast<int>(msg.wParam));
    return 0;
  }
  return wm().send(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

}  // namespace win::detail
