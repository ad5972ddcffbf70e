/*
 * Serves a millisecond count either from the steady clock or from a stored number that moves only
 * on request. One mutex guards the mode, both time bases and a generation count. Changes raise the
 * count under the lock and then wake the waiters, who compare it with the count they saw earlier.
 */
#include "platform/win/clock.h"

#include <condition_variable>  // std::chrono without <chrono>, whose unit names do not fit code page 936
#include <cstdlib>
#include <cstring>

namespace win {

Clock& Clock::instance() {
  static Clock c;
  return c;
}

Clock::Clock() {
  m_real_start = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());
  const char* mode = std::getenv("VELMORA_CLOCK");
  if (mode && std::strcmp(mode, "virtual") == 0) m_virtual = true;
}

// Takes no lock: callers hold m_mutex, which is not recursive.
std::uint64_t Clock::real_now() const {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  return static_cast<std::uint64_t>(ms) - m_real_start;
}

std::uint64_t Clock::now() const {
  std::lock_guard lock(m_mutex);
  return m_virtual ? m_virtual_now : real_now();
}

bool Clock::is_virtual() const {
  std::lock_guard lock(m_mutex);
  return m_virtual;
}

void Clock::set_virtual(bool on) {
  {
    std::lock_guard lock(m_mutex);
    if (on == m_virtual) return;
    if (on) {
      m_virtual_now = real_now();
    } else {
      // Real time goes on from where the virtual clock stood, so time never runs backwards.
      std::uint64_t real = real_now();
      // Moving the start back adds the lead to real time: start 1000, steady clock 1500 and
      // virtual time 800 give a new start of 700, so real_now() answers 800 too.
      if (m_virtual_now > real) m_real_start -= m_virtual_now - real;
    }
    m_virtual = on;
    ++m_generation;
  }
  m_changed.notify_all();
}

void Clock::advance(std::uint64_t ms) {
  {
    std::lock_guard lock(m_mutex);
    if (!m_virtual) return;
    m_virtual_now += ms;
    ++m_generation;
  }
  m_changed.notify_all();
}

void Clock::advance_to(std::uint64_t time) {
  {
    std::lock_guard lock(m_mutex);
    if (!m_virtual || time <= m_virtual_now) return;
    m_virtual_now = time;
    ++m_generation;
  }
  m_changed.notify_all();
}

void Clock::notify() {
  {
    std::lock_guard lock(m_mutex);
    ++m_generation;
  }
  m_changed.notify_all();
}

void Clock::wait_for_change(int max_real_ms) { wait_for_change(max_real_ms, changes()); }

std::uint64_t Clock::changes() const {
  std::lock_guard lock(m_mutex);
  return m_generation;
}

void Clock::wait_for_change(int max_real_ms, std::uint64_t seen) {
  std::unique_lock lock(m_mutex);
  // The test runs before blocking as well, so a change made since `seen` was read is not missed,
  // and a spurious wake-up goes back to waiting.
  m_changed.wait_for(lock, std::chrono::milliseconds(max_real_ms), [&] { return m_generation != seen; });
}

}  // namespace win
