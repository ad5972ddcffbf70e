// ObjectTimer: the timer-or-worker-thread that every toolkit object holds and that fires its
// EVENT_TIMER. The window behaviour layer provides it (TimerThread) and installs the factory with
// which objects make theirs when they first start a timer; until one is installed, no timer starts.
#pragma once

#include <functional>
#include <memory>

#include "platform/win/types.h"
#include "support/invoke.h"

namespace toolkit {

class ObjectTimer {
 public:
  using Factory = std::function<std::unique_ptr<ObjectTimer>()>;

  virtual ~ObjectTimer() = default;

  // Starts the timer (an interval below 1 stops it instead; a running timer is stopped first).
  // With the thread flag a new worker thread runs the routine every interval, else a thread timer
  // calls it with (user value, count) on the calling thread. Answers 1 when it started.
  virtual int start(win::HWND user_value, int interval, const support::Routine& routine, bool wait, bool thread,
                    int count) = 0;
  // Stops a running timer or thread; harmless when idle.
  virtual void stop() = 0;

  static void set_factory(Factory factory);
  // A new idle timer from the installed factory, or null.
  static std::unique_ptr<ObjectTimer> make();
};

}  // namespace toolkit
