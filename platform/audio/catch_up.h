// CatchUp: where a capture stream's thread and the thread that reads the spectrum meet. The
// stream's thread sleeps between deliveries (never woken by each packet the input brings) until
// the reader asks for what has arrived, or its own period is up; it then delivers everything that
// came and says so. The reader waits for that at most a bounded time: a stream that does not
// answer in time leaves the spectrum on what was there. Any thread may ask; the stream's own
// thread (a recording's callback asking for the spectrum) gets its answer at once, as does anyone
// while the stream does not run.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>  // std::chrono: <chrono> itself does not compile to code page 936

namespace bass {

class CatchUp {
 public:
  using Clock = std::chrono::steady_clock;

  // The stream's thread, as its run starts and ends.
  void start();
  void finish();
  // The stream's thread: sleeps until asked, until `until`, or until interrupted; false once
  // interrupted.
  bool wait(Clock::time_point until);
  // The stream's thread, once it has delivered what had arrived: the askers go on.
  void delivered();

  // Another thread: asks for a delivery and waits for it at most `limit`.
  void ask(std::chrono::milliseconds limit);
  // Any thread: the stream's thread stops waiting, now and from now on.
  void interrupt();
  bool interrupted() const;

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::thread::id m_thread;
  bool m_running = false;
  bool m_asked = false;
  bool m_interrupted = false;
  std::uint64_t m_deliveries = 0;
};

}  // namespace bass
