#include "platform/audio/catch_up.h"

namespace bass {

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
  m_changed.wait_until(lock, until, [this] { return m_asked || m_interrupted; });
  m_asked = false;
  return !m_interrupted;
}

void CatchUp::delivered() {
  {
    std::lock_guard lock(m_mutex);
    ++m_deliveries;
  }
  m_changed.notify_all();
}

void CatchUp::ask(std::chrono::milliseconds limit) {
  std::unique_lock lock(m_mutex);
  if (!m_running || m_interrupted || m_thread == std::this_thread::get_id()) return;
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
