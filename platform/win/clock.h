// The one clock behind every time source of the platform layer (GetTickCount, timers, Sleep,
// waits, message times), in milliseconds.
//
// Real mode reads the monotonic clock. Virtual mode, for tests, only moves when a test advances
// it, when the user-interface thread sleeps, or when the message loop is idle and the next
// deadline (a timer, a wait's time-out) is due: the loop then jumps straight to it. A loop with no
// deadline at all and no other thread that could wake it hands control back to the test instead
// of blocking (GetMessageA answers as for WM_QUIT, waits time out). A wait with a time-out on the
// user-interface thread gives other threads only a moment of real time before the clock jumps to
// its end: tests that wait for a thread wait without a time-out.
#pragma once

#include <condition_variable>  // std::chrono without <chrono>, whose unit names do not fit code page 936
#include <cstdint>
#include <mutex>

namespace win {

class Clock {
 public:
  static Clock& instance();

  // Milliseconds since the clock started.
  std::uint64_t now() const;

  bool is_virtual() const;
  // Switches to the virtual clock (which goes on from the current time) or back.
  void set_virtual(bool on);
  // Moves the virtual clock on (no effect in real mode) and wakes threads waiting for it.
  void advance(std::uint64_t ms);
  // Moves the virtual clock to `time` when that is later than now.
  void advance_to(std::uint64_t time);

  // Blocks the calling thread until the clock moves, notify() is called or `max_real_ms` of real
  // time pass.
  void wait_for_change(int max_real_ms);
  // The same from an earlier moment: a count of moves and notifications read before the caller
  // looked at its conditions (changes()), so that a change after that look ends the block at once.
  std::uint64_t changes() const;
  void wait_for_change(int max_real_ms, std::uint64_t seen);
  // Wakes threads in wait_for_change so that they look at their conditions again.
  void notify();

 private:
  Clock();
  std::uint64_t real_now() const;

  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_virtual = false;
  std::uint64_t m_virtual_now = 0;
  std::uint64_t m_real_start = 0;
  std::uint64_t m_generation = 0;  // counts moves and notifications
};

// Test controls, named for reading in tests.
inline void use_virtual_clock() { Clock::instance().set_virtual(true); }
inline void advance_clock(std::uint64_t ms) { Clock::instance().advance(ms); }

}  // namespace win
