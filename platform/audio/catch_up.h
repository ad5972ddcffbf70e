// CatchUp: where a capture stream's thread and the thread that reads the spectrum meet. The
// stream's thread sleeps between deliveries (never woken by each packet the input brings) until
// the reader asks for what has arrived, or its own period is up; it then delivers everything that
// came and says so. The reader waits for that at most a bounded time: a stream that does not
// answer in time leaves the spectrum on what was there. Any thread may ask; the stream's own
// thread (a recording's callback asking for the spectrum) gets its answer at once, as does anyone
// while the stream does not run.
//
// A stream whose input arrives as it happens can keep the reader's pace (`Pace::Kept`): while the
// asks come at a steady pace (the spectrum's tick), the stream's thread wakes kLead before the
// next ask is due and delivers, and that ask, finding the delivery at most kFresh old, goes on at
// once instead of waking the stream's thread and sleeping until it has caught up. The reader then
// sees what had arrived a moment before it asked. An ask out of step, or a delivery that came late
// or is stale, is answered the plain way. A stream whose input is due by a clock of its own (a file
// played at its rate) keeps no pace.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>  // std::chrono: <chrono> itself does not compile to code page 936

namespace bass {

// The pace of a reader's asks, learnt from their times: steady once two intervals in a row agree
// to within an eighth. Not thread-safe: its owner locks.
class AskPace {
 public:
  using Clock = std::chrono::steady_clock;

  // Intervals outside these bounds are no pace at all (asks in a burst, or a long pause).
  static constexpr std::chrono::milliseconds kShortest{5};
  static constexpr std::chrono::milliseconds kLongest{1000};

  // An ask at `at` (never earlier than the one before).
  void asked(Clock::time_point at);
  // While the asks keep a steady pace, when the first ask after `t` is due: the next one, or
  // the one after it when the next is due by `t`. Never further ahead: asks that stop are not
  // waited for beyond the one after the one missed.
  std::optional<Clock::time_point> due_after(Clock::time_point t) const;
  // The pace's interval; zero while there is none.
  Clock::duration interval() const { return m_steady ? m_interval : Clock::duration{}; }

 private:
  std::optional<Clock::time_point> m_last;
  Clock::duration m_interval{};  // the pace so far (smoothed), zero when there is none
  bool m_steady = false;
};

class CatchUp {
 public:
  using Clock = std::chrono::steady_clock;

  enum class Pace {
    Asked,  // delivers when asked or when its own period is up
    Kept,   // delivers also just before a reader's steady ask is due
  };
  // How long before a steady ask is due the stream's thread delivers, and how old that delivery
  // may be when the ask comes for the ask to go on without waiting. Both as short as the ticks'
  // jitter allows: what arrives between the delivery and the ask waits for the next tick, so
  // they add to the longest time from sound to screen.
  static constexpr std::chrono::microseconds kLead{1000};
  static constexpr std::chrono::microseconds kFresh{3000};

  explicit CatchUp(Pace pace = Pace::Asked) : m_keep_pace(pace == Pace::Kept) {}

  // The stream's thread, as its run starts and ends.
  void start();
  void finish();
  // The stream's thread: sleeps until asked, until `until`, until a steady ask is nearly due (when
  // keeping pace), or until interrupted; false once interrupted.
  bool wait(Clock::time_point until);
  // The stream's thread, once it has delivered what had arrived: the askers go on.
  void delivered();

  // Another thread: asks for a delivery and waits for it at most `limit`.
  void ask(std::chrono::milliseconds limit);
  // Any thread: the stream's thread stops waiting, now and from now on.
  void interrupt();
  bool interrupted() const;

 private:
  const bool m_keep_pace;
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::thread::id m_thread;
  bool m_running = false;
  bool m_asked = false;
  bool m_interrupted = false;
  std::uint64_t m_deliveries = 0;
  // Keeping pace: the asks' pace, whether the stream's thread woke for an ask due soon (its next
  // delivery is one made ahead), and when the last delivery made ahead that no ask has had since
  // came.
  AskPace m_pace;
  bool m_delivering_ahead = false;
  std::optional<Clock::time_point> m_ahead;
};

}  // namespace bass
