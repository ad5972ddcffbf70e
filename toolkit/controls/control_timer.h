// ControlTimer: a repeating thread timer of one control that calls a callback at every tick.
//
// A class that needs ticks holds one of these and says what a tick does; the tick never passes
// through the control's on_timer, so no class compares timer ids. The timer is one of the control's
// timers (ControlBase::start_timer): it ends with the control at the latest, and a tick after
// stop(), after restart() or after the timer object went calls nothing.
//
// A copy starts stopped (a running timer belongs to the object that started it); the end of the
// object stops it. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/win/types.h"

namespace toolkit {

class ControlBase;

class ControlTimer {
 public:
  ControlTimer() = default;
  ControlTimer(const ControlTimer&) {}
  ControlTimer& operator=(const ControlTimer& other);
  ~ControlTimer();

  // Starts ticking every interval_ms for `owner`, calling `on_tick` at each tick; a running timer is
  // stopped first. False (and stopped) when the owner is on no managed window.
  bool start(ControlBase& owner, std::int32_t interval_ms, std::function<void()> on_tick);
  // Ticks at a new interval with the same callback; false when the timer is not running.
  bool restart(std::int32_t interval_ms);
  // Stops ticking; harmless when stopped.
  void stop();
  bool running() const { return m_id != 0; }
  // The system's id of the running timer, 0 when stopped: for what observes the timer (a test, a
  // kill of a timer that must have ended), never for telling ticks apart.
  win::UINT_PTR id() const { return m_id; }

 private:
  // Kills the running timer when the control still lists it, and forgets its id.
  void kill();

  // The callback, shared with the system's timer routine, which holds it weakly.
  std::shared_ptr<std::function<void()>> m_tick;
  ControlBase* m_owner = nullptr;
  win::UINT_PTR m_id = 0;
};

}  // namespace toolkit
