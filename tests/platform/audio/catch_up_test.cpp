#include "platform/audio/catch_up.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace bass {
namespace {

using Clock = AskPace::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

double in_ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The pace learnt from asks at given intervals (in ms), and when the ask after the last is due.
TEST(AskPace, LearnsASteadyPaceOnlyFromIntervalsThatAgree) {
  struct Case {
    const char* what;
    std::vector<double> intervals_ms;
    std::optional<double> next_due_ms;  // after the last ask; none: no pace
  };
  const std::vector<Case> cases{
      {"one ask", {}, std::nullopt},
      {"one interval", {50}, std::nullopt},
      {"two that agree", {50, 50}, 50},
      {"a little jitter, smoothed", {50, 52}, 50.5},
      {"within an eighth", {50, 56}, 51.5},
      {"beyond an eighth", {50, 57}, std::nullopt},
      {"a pause breaks the pace", {50, 50, 400}, std::nullopt},
      {"and two asks after it make it again", {50, 50, 400, 50, 50}, 50},
      {"a burst is no pace", {50, 50, 1}, std::nullopt},
      {"nor asks a long time apart", {2000, 2000}, std::nullopt},
      {"a slower pace", {100, 100, 100}, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AskPace pace;
    Clock::time_point at{};
    pace.asked(at);
    for (double interval : c.intervals_ms) {
      at += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>{interval});
      pace.asked(at);
    }
    const std::optional<Clock::time_point> due = pace.due_after(at);
    ASSERT_EQ(due.has_value(), c.next_due_ms.has_value());
    if (!due) continue;
    EXPECT_NEAR(in_ms(*due - at), *c.next_due_ms, 0.001);
    EXPECT_NEAR(in_ms(pace.interval()), *c.next_due_ms, 0.001);
  }
}

// The ask due is the next one, or the one after it once the next is due; never further.
TEST(AskPace, LooksAheadNoFurtherThanTheAskAfterTheNext) {
  AskPace pace;
  const Clock::time_point start{};
  for (int i = 0; i < 3; ++i) pace.asked(start + milliseconds(50 * i));
  const Clock::time_point last = start + milliseconds(100);
  EXPECT_EQ(pace.due_after(last), last + milliseconds(50));
  EXPECT_EQ(pace.due_after(last + milliseconds(49)), last + milliseconds(50));
  EXPECT_EQ(pace.due_after(last + milliseconds(50)), last + milliseconds(100));
  EXPECT_EQ(pace.due_after(last + milliseconds(99)), last + milliseconds(100));
  EXPECT_EQ(pace.due_after(last + milliseconds(100)), std::nullopt);
}

// A stream's thread as a capture stream runs one: waits, then delivers (counting), until interrupted.
class StreamThread {
 public:
  explicit StreamThread(CatchUp& catch_up) : m_catch_up(catch_up) {
    std::promise<void> started;
    m_thread = std::thread([this, &started] {
      m_catch_up.start();
      started.set_value();
      while (m_catch_up.wait(Clock::now() + std::chrono::seconds(30))) {
        ++m_deliveries;
        m_catch_up.delivered();
      }
      m_catch_up.finish();
    });
    started.get_future().wait();
  }
  ~StreamThread() {
    m_catch_up.interrupt();
    m_thread.join();
  }
  int deliveries() const { return m_deliveries.load(); }

 private:
  CatchUp& m_catch_up;
  std::atomic<int> m_deliveries{0};
  std::thread m_thread;
};

// Asks out of step are each answered by a delivery made for them, however the stream keeps pace.
// (A delivery made ahead needs asks in step, which a loaded machine cannot promise a test: the
// benchmark shows those.)
TEST(CatchUp, EachAskOutOfStepGetsADeliveryOfItsOwn) {
  for (CatchUp::Pace kept : {CatchUp::Pace::Asked, CatchUp::Pace::Kept}) {
    SCOPED_TRACE(kept == CatchUp::Pace::Kept ? "keeping pace" : "asked only");
    CatchUp catch_up(kept);
    StreamThread stream(catch_up);
    // Asks at once after the one before and 100 ms after it by turns: no two intervals in a row
    // agree, so no pace is ever steady.
    for (int gap_ms : {0, 100, 0, 100, 0, 100, 0}) {
      if (gap_ms > 0) std::this_thread::sleep_for(milliseconds(gap_ms));
      const int before = stream.deliveries();
      catch_up.ask(milliseconds(30000));
      EXPECT_GT(stream.deliveries(), before);
    }
  }
}

// The stream's own thread, and anyone while the stream does not run, are answered at once.
TEST(CatchUp, AnAskThatCannotBeAnsweredDoesNotWait) {
  CatchUp catch_up(CatchUp::Pace::Kept);
  const auto started = Clock::now();
  catch_up.ask(milliseconds(30000));  // not running
  catch_up.start();
  catch_up.ask(milliseconds(30000));  // from the stream's own thread
  catch_up.finish();
  EXPECT_LT(Clock::now() - started, std::chrono::seconds(10));
}

}  // namespace
}  // namespace bass
