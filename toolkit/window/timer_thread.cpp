/*
 * Runs a routine repeatedly, either from a Windows thread timer or from a worker thread that
 * sleeps on a waitable timer. start() stores the settings, marks the runner as running and picks
 * the mechanism; stop_runner() undoes it and clears the fields. The worker never touches the
 * runner's fields: it reads a shared WorkerState, whose flag and event tell it to end. In the
 * timer mode that re-arms itself, a generation number tells a returning call whether its runner
 * was stopped or restarted meanwhile.
 */
#include "toolkit/window/timer_thread.h"

#include <array>
#include <utility>

#include "platform/win/kernel.h"
#include "platform/win/user.h"

namespace toolkit {

namespace {

// Starts the routine on a thread of its own with the parameter 0; 0 when no thread was made.
win::HANDLE start_routine_thread(const support::Routine& routine) {
  // The lambda holds its own copy of the routine, so the thread can finish the call even after the
  // runner and its worker are gone.
  return win::CreateThread(
      nullptr, 0,
      win::THREADPROC([routine](void*) -> win::DWORD {
        support::invoke_with_args(routine, {0});
        return 0;
      }),
      nullptr, 0, nullptr);
}

// The worker's pause: a one-shot waitable timer of `ms`, cut short by the stop event. The worker
// owns no windows, so it has no messages to dispatch meanwhile.
void pause(std::int32_t ms, win::HANDLE stop_event) {
  win::HANDLE timer = win::CreateWaitableTimerA(nullptr, win::FALSE, nullptr);
  if (timer == 0) return;
  // A negative due time is relative, in units of 100 nanoseconds: 50 ms gives -500000. The
  // widening comes before the multiplication because a 32-bit product would overflow above 214748
  // ms.
  const std::int64_t due = -static_cast<std::int64_t>(ms) * 10000;
  win::SetWaitableTimer(timer, &due, 0, nullptr, nullptr, win::FALSE);
  const std::array<win::HANDLE, 2> handles{timer, stop_event};
  // Either handle ends the wait and the caller isn't told which, so run_loop checks stop_requested
  // right after the pause.
  win::WaitForMultipleObjects(2, handles.data(), win::FALSE, win::INFINITE);
  win::CloseHandle(timer);
}

}  // namespace

TimerThread::~TimerThread() { release(); }

void TimerThread::install() {
  ObjectTimer::set_factory([] { return std::make_unique<TimerThread>(); });
}

void TimerThread::release() {
  // Worker state exists only in the worker modes; with a thread timer, or when nothing runs,
  // stop_runner() does all there is to do.
  if (m_worker_state) {
    m_worker_state->stop_requested = true;
    m_routine = {};
  }
  stop_runner();
}

int TimerThread::start(win::HWND user_value, int interval_ms, const support::Routine& routine, bool wait,
                       bool thread, int count) {
  // The cast to support::Value selects the other overload, and count becomes the tag. For example
  // wait = true, thread = false, count = 0 gives wait_mode 1, thread_mode 0 and tag 1, the mode
  // served by on_timer().
  return start(static_cast<support::Value>(user_value), interval_ms, routine, wait ? 1 : 0, thread ? 1 : 0, count);
}

std::int32_t TimerThread::start(support::Value user_value, std::int32_t interval_ms, const support::Routine& routine,
                                std::int32_t wait_mode, std::int32_t thread_mode, std::int32_t tag) {
  if (interval_ms < 1) {
    stop_runner();
    return 0;
  }
  if (m_running == 1) stop_runner();
  ++m_generation;
  m_interval = interval_ms;
  m_routine = routine;
  m_thread_mode = thread_mode;
  m_wait_mode = wait_mode;
  m_user_value = user_value;
  m_tag = tag == 0 ? 1 : tag;

  // Running before the worker starts: its first routine may already stop this runner.
  m_running = 1;
  std::int32_t result = 0;
  if (thread_mode == 0 && wait_mode == 0) {
    // The procedure captures a copy of the routine instead of this, so clearing m_routine during a
    // call doesn't destroy what is being run.
    const support::Routine r = m_routine;
    result = set_timer(m_interval, win::TIMERPROC([r](win::HWND hwnd, win::UINT msg, win::UINT_PTR id, win::DWORD time) {
      support::invoke_with_args(r, {static_cast<support::Value>(hwnd), static_cast<support::Value>(msg),
                                    static_cast<support::Value>(id), static_cast<support::Value>(time)});
    }));
  } else if (thread_mode == 1 && (wait_mode == 0 || wait_mode == 1)) {
    result = start_thread();
  } else if (thread_mode == 0 && wait_mode == 1) {
    m_thunk = win::TIMERPROC([this](win::HWND, win::UINT, win::UINT_PTR, win::DWORD) { on_timer(); });
    result = set_timer(m_interval, m_thunk);
  }
  // A mode pair that no branch takes, such as thread_mode 2, leaves the result at 0 and is handled
  // like a failed start.
  if (result != 1) {
    m_running = 0;
    clear_fields();
  }
  return result;
}

std::int32_t TimerThread::stop_runner() {
  // One caller wins the stop, whichever thread it runs on.
  if (m_running.exchange(0) == 0) return 0;
  ++m_generation;
  // The mode decides how to stop, so it has to be read before clear_fields() sets it back to 0.
  const std::int32_t result = m_thread_mode == 1 ? stop_thread() : kill_timer();
  clear_fields();
  return result;
}

// Leaves m_running, m_generation and m_worker_state alone: start, stop and stop_thread() manage
// those in their own order.
void TimerThread::clear_fields() {
  m_timer_id = 0;
  m_interval = 0;
  m_routine = {};
  m_tag = 0;
  m_thunk = {};
  m_thread_mode = 0;
  m_wait_mode = 0;
  m_user_value = 0;
  m_worker = 0;
}

std::int32_t TimerThread::set_timer(std::int32_t elapse, const win::TIMERPROC& procedure) {
  // With no window, Windows picks the timer id itself, so the returned id and not the tag is what
  // kill_timer() has to use.
  m_timer_id = win::SetTimer(0, static_cast<win::UINT_PTR>(m_tag), static_cast<win::UINT>(elapse), procedure);
  return m_timer_id != 0 ? 1 : 0;
}

std::int32_t TimerThread::kill_timer() { return win::KillTimer(0, m_timer_id) ? 1 : 0; }

void TimerThread::on_timer() {
  kill_timer();
  // The routine may stop or restart this runner: it then owns the timer, and this call sets none.
  const std::uint64_t generation = m_generation;
  // A stop from inside the routine empties m_routine, so the call runs on a copy.
  const support::Routine routine = m_routine;
  const win::TIMERPROC thunk = m_thunk;
  support::invoke_with_args(routine, {m_user_value, m_tag});
  // If the generation was 5 at entry, a stop inside the routine makes it 6 and a stop with restart
  // makes it 7; either way the old call leaves the timer alone.
  if (m_running == 1 && m_generation == generation) set_timer(m_interval, thunk);
}

std::int32_t TimerThread::start_thread() {
  auto state = std::make_shared<WorkerState>();
  // Manual-reset, so once set it stays signalled and ends whichever wait the worker reaches next,
  // the pause or the wait for the routine.
  state->stop_event = win::CreateEventA(nullptr, win::TRUE, win::FALSE, nullptr);
  state->interval = m_interval;
  state->wait_mode = m_wait_mode;
  state->routine = m_routine;
  m_worker = win::CreateThread(
      nullptr, 0,
      win::THREADPROC([state](void*) -> win::DWORD {
        run_loop(state);
        return 0;
      }),
      nullptr, 0, nullptr);
  if (m_worker == 0) {
    win::CloseHandle(state->stop_event);
    return 0;
  }
  m_worker_state = std::move(state);
  return 1;
}

std::int32_t TimerThread::stop_thread() {
  const std::shared_ptr<WorkerState> state = std::move(m_worker_state);
  const win::HANDLE worker = m_worker;
  m_worker = 0;
  if (state) {
    // The flag goes up before the event, so a worker woken by the event already sees the request.
    state->stop_requested = true;
    win::SetEvent(state->stop_event);
  }
  if (worker != 0) {
    // A routine that stops its own runner may wait here, because it runs on a separate thread and
    // the worker drops its wait for it when the event is set.
    win::WaitForSingleObject(worker, win::INFINITE);
    win::CloseHandle(worker);
  }
  // Closed only after the join, since the worker's waits use this handle until it ends.
  if (state) win::CloseHandle(state->stop_event);
  return 1;
}

// Pauses before the first call, so the first tick comes one interval after the start. With an
// interval of 100 ms and a routine of 30 ms, calls start about 130 ms apart when waiting and about
// 100 ms apart when not.
void TimerThread::run_loop(const std::shared_ptr<WorkerState>& state) {
  for (;;) {
    pause(state->interval, state->stop_event);
    if (state->stop_requested) return;
    if (state->routine) {
      const win::HANDLE routine_thread = start_routine_thread(state->routine);
      if (state->wait_mode == 1) {
        if (routine_thread == 0) return;
        // The routine may itself stop this runner: the stop event ends the wait as well.
        const std::array<win::HANDLE, 2> handles{routine_thread, state->stop_event};
        const win::DWORD r = win::MsgWaitForMultipleObjects(2, handles.data(), win::FALSE, win::INFINITE, 0);
        win::CloseHandle(routine_thread);
        // Only the routine's own end keeps the loop going; the stop event or a failed wait ends
        // the worker, while the routine's thread runs on by itself.
        if (r != win::WAIT_OBJECT_0) return;
      } else if (routine_thread != 0) {
        // Closing the handle doesn't end the thread; it only gives up a reference nobody will wait
        // on.
        win::CloseHandle(routine_thread);
      }
    }
    if (state->stop_requested) return;
  }
}

}  // namespace toolkit
