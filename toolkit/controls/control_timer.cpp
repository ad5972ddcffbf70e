#include "toolkit/controls/control_timer.h"

#include <algorithm>
#include <utility>

#include "toolkit/controls/control_base.h"

namespace toolkit {

ControlTimer& ControlTimer::operator=(const ControlTimer& other) {
  if (this != &other) stop();
  return *this;
}

ControlTimer::~ControlTimer() { stop(); }

bool ControlTimer::start(ControlBase& owner, std::int32_t interval_ms, std::function<void()> on_tick) {
  stop();
  m_tick = std::make_shared<std::function<void()>>(std::move(on_tick));
  m_owner = &owner;
  if (!restart(interval_ms)) stop();
  return running();
}

bool ControlTimer::restart(std::int32_t interval_ms) {
  if (m_owner == nullptr || !m_tick) return false;
  kill();
  const std::weak_ptr<std::function<void()>> tick = m_tick;
  m_id = m_owner->start_timer(interval_ms, win::TIMERPROC([tick](win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {
    // The callback is held while it runs, so that it may stop or restart its own timer.
    if (const std::shared_ptr<std::function<void()>> held = tick.lock(); held && *held) (*held)();
  }));
  return m_id != 0;
}

void ControlTimer::stop() {
  kill();
  m_owner = nullptr;
  m_tick.reset();
}

void ControlTimer::kill() {
  // A timer the control no longer lists ended with it (its destruction): its id may be another's.
  if (const ControlRecord* record = m_owner != nullptr ? m_owner->control_record() : nullptr;
      record != nullptr && std::ranges::any_of(record->timers, [this](const TimerEntry& t) { return t.timer_id == m_id; })) {
    m_owner->stop_timer(m_id);
  }
  m_id = 0;
}

}  // namespace toolkit
