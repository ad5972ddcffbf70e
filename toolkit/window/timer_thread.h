// TimerThread: calls a routine again and again at a fixed interval, from a window-less timer on
// the thread that started it or from a worker thread of its own. Every toolkit object holds one
// (made through ObjectTimer's factory, which install() sets) to fire its EVENT_TIMER.
//
// The modes, by (thread_mode, wait_mode):
//   (0, 0) a thread timer whose timer procedure is the routine itself: the routine gets
//          (0, WM_TIMER, timer id, tick count);
//   (0, 1) a thread timer that calls the routine with (user value, tag); the timer is killed
//          before each call and set again after it, so calls never overlap;
//   (1, 1) a worker thread that starts the routine on a new thread at every tick (parameter 0)
//          and waits for it to end before the next pause;
//   (1, 0) the same without waiting.
//
// The worker is stopped with a request flag and an event that wakes its waits, then joined: it
// is never killed. The routine may stop its own runner from inside a call in any mode.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/core/object_timer.h"

namespace toolkit {

class TimerThread final : public ObjectTimer {
 public:
  TimerThread() = default;
  TimerThread(const TimerThread&) = delete;
  TimerThread& operator=(const TimerThread&) = delete;
  ~TimerThread() override;

  // Makes TimerThread the timer of every toolkit object.
  static void install();

  // Stops the runner for good: the worker is asked to end, no further routine is started.
  void release();

  // Starts the runner (an interval below 1 stops it and answers 0; a running runner is stopped
  // first). A tag of 0 stands for 1. Answers 1, or 0 with every field cleared on failure.
  std::int32_t start(support::Value user_value, std::int32_t interval, const support::Routine& routine,
                     std::int32_t wait_mode = 0, std::int32_t thread_mode = 0, std::int32_t tag = 0);
  // Stops the timer or the worker; answers the kill's result, or 0 when not running.
  std::int32_t stop_runner();
  std::int32_t interval() const { return m_interval; }

  // Sets the thread timer: id `tag`, the elapse, the procedure. 1 when SetTimer gave an id.
  std::int32_t set_timer(std::int32_t elapse, const win::TIMERPROC& procedure);
  // Kills the thread timer; 1 on success.
  std::int32_t kill_timer();
  // Starts the worker thread; 1 when it was created.
  std::int32_t start_thread();
  // Asks the worker to end, wakes it and waits for it; 1.
  std::int32_t stop_thread();

  std::int32_t running() const { return m_running.load(); }
  std::int32_t tag() const { return m_tag; }
  std::int32_t thread_mode() const { return m_thread_mode; }
  std::int32_t wait_mode() const { return m_wait_mode; }
  win::UINT_PTR timer_id() const { return m_timer_id; }

  // ObjectTimer.
  int start(win::HWND user_value, int interval, const support::Routine& routine, bool wait, bool thread,
            int count) override;
  void stop() override { stop_runner(); }

 private:
  // What the worker reads, shared so that it outlives neither side's fields.
  struct WorkerState {
    std::atomic<bool> stop_requested{false};
    win::HANDLE stop_event = 0;
    std::int32_t interval = 0;
    std::int32_t wait_mode = 0;
    support::Routine routine;
  };

  // The timer procedure of mode (0, 1).
  void on_timer();
  // The worker's loop.
  static void run_loop(const std::shared_ptr<WorkerState>& state);
  void clear_fields();

  win::UINT_PTR m_timer_id = 0;
  std::atomic<std::int32_t> m_running{0};  // read and cleared by the worker too
  std::int32_t m_thread_mode = 0;
  std::int32_t m_wait_mode = 0;
  support::Routine m_routine;
  std::int32_t m_interval = 0;
  // The procedure of mode (0, 1), bound to this object.
  win::TIMERPROC m_thunk;
  win::HANDLE m_worker = 0;
  std::shared_ptr<WorkerState> m_worker_state;
  std::int32_t m_tag = 0;
  support::Value m_user_value = 0;
  // Counts starts and stops, so that a call that outlived its runner sets no new timer.
  std::atomic<std::uint64_t> m_generation{0};
};

}  // namespace toolkit
