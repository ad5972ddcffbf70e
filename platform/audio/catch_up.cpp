#include "platform/audio/catch_up.h"

#include <algorithm>
#include <utility>

namespace bass {

void AskPace::asked(Clock::time_point at) {
  if (m_last) {
    const Clock::duration interval = at - *m_last;
    if (interval < kShortest || interval > kLongest) {
      m_interval = {};
      m_steady = false;
    } else if (m_interval != Clock::duration{} &&
               (interval > m_interval ? interval - m_interval : m_interval - interval) <= m_interval / 8) {
      // Smoothed, so that one ask's jitter moves the next due time by a quarter of it.
      m_interval = (3 * m_interval + interval) / 4;
      m_steady = true;
    } else {
      m_interval = interval;
      m_steady = false;
    }
  }
  m_last = at;
}

std::optional<AskPace::Clock::time_point> AskPace::due_after(Clock::time_point t) const {
  if (!m_steady) return std::nullopt;
  for (Clock::time_point due = *m_last + m_interval; due <= *m_last + 2 * m_interval; due += m_interval) {
    if (due > t) return due;
  }
  return std::nullopt;
}

void CatchUp::start() {
  std::lock_guard lock(m_mutex);
  m_thread = std::this_thread::get_id();
  m_running = true;
}

void CatchUp::finish() {
  {
    std::lock_guard lock(m_mutex);
    m_running = false;
  }
  m_changed.notify_all();
}

bool CatchUp::wait(Clock::time_point until) {
  std::unique_lock lock(m_mutex);
  Clock::time_point wake = until;
  bool ahead = false;
  if (m_keep_pace) {
    // Once for each ask: the one a delivery was made ahead for, and not asked yet, is not due
    // after kLead has passed, and the pace may have moved it a little since.
    Clock::time_point after = Clock::now() + kLead;
    if (m_ahead) after = std::max(after, *m_ahead + kLead + m_pace.interval() / 2);
    if (const std::optional<Clock::time_point> due = m_pace.due_after(after)) {
      const Clock::time_point early = *due - kLead;
      if (early < until) {
        wake = early;
        ahead = true;
      }
    }
  }
  const bool woken = m_changed.wait_until(lock, wake, [this] { return m_asked || m_interrupted; });
  m_asked = false;
  m_delivering_ahead = ahead && !woken;
  return !m_interrupted;
}

void CatchUp::delivered() {
  {
    std::lock_guard lock(m_mutex);
    ++m_deliveries;
    if (m_delivering_ahead) m_ahead = Clock::now();
    m_delivering_ahead = false;
  }
  m_changed.notify_all();
}

void CatchUp::ask(std::chrono::milliseconds limit) {
  std::unique_lock lock(m_mutex);
  if (!m_running || m_interrupted || m_thread == std::this_thread::get_id()) return;
  if (m_keep_pace) {
    const Clock::time_point now = Clock::now();
    m_pace.asked(now);
    const std::optional<Clock::time_point> ahead = std::exchange(m_ahead, std::nullopt);
    if (ahead && now - *ahead <= kFresh) return;
  }
  const std::uint64_t before = m_deliveries;
  m_asked = true;
  m_changed.notify_all();
  m_changed.wait_for(lock, limit, [&] { return m_deliveries != before || !m_running || m_interrupted; });
}

void CatchUp::interrupt() {
  {
    std::lock_guard lock(m_mutex);
    m_interrupted = true;
  }
  m_changed.notify_all();
}

bool CatchUp::interrupted() const {
  std::lock_guard lock(m_mutex);
  return m_interrupted;
}

}  // namespace bass
