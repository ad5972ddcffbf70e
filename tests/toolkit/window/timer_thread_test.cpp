#include "toolkit/window/timer_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "toolkit/core/events.h"
#include "toolkit/core/ui_object.h"
#include "toolkit/window/wait_pumping.h"

namespace toolkit {
namespace {

using support::Value;

class TimerThreadTest : public ::testing::Test {
 protected:
  void SetUp() override { win::use_virtual_clock(); }
};

TEST_F(TimerThreadTest, BadIntervalStopsAndTagZeroIsOne) {
  TimerThread runner;
  const support::Routine routine = support::make_routine([] {});
  ASSERT_EQ(runner.start(0, 100, routine, 1, 0, 0), 1);
  EXPECT_EQ(runner.tag(), 1);
  EXPECT_EQ(runner.running(), 1);
  EXPECT_EQ(runner.start(0, 0, routine, 1, 0, 7), 0);
  EXPECT_EQ(runner.running(), 0);
  EXPECT_EQ(runner.interval(), 0);
  // An unknown mode pair fails and leaves the fields cleared.
  EXPECT_EQ(runner.start(0, 100, routine, 2, 0, 3), 0);
  EXPECT_EQ(runner.tag(), 0);
  EXPECT_EQ(runner.stop_runner(), 0);
}

TEST_F(TimerThreadTest, TimerProcedureModeCallsTheRoutineFromTheMessageLoop) {
  TimerThread runner;
  std::vector<Value> messages;
  ASSERT_EQ(runner.start(0, 100,
                         support::make_routine([&](Value hwnd, Value msg) {
                           EXPECT_EQ(hwnd, 0);
                           messages.push_back(msg);
                         }),
                         0, 0, 5),
            1);
  wait_milliseconds(350);
  EXPECT_EQ(messages, (std::vector<Value>{win::WM_TIMER, win::WM_TIMER, win::WM_TIMER}));
  // Starting again stops the first timer before the second one starts.
  int second = 0;
  ASSERT_EQ(runner.start(0, 200, support::make_routine([&] { ++second; }), 0, 0, 5), 1);
  wait_milliseconds(450);
  EXPECT_EQ(messages.size(), 3u);
  EXPECT_EQ(second, 2);
}

TEST_F(TimerThreadTest, CallingThroughTheObjectNeverOverlapsAndPausesAfterEachCall) {
  TimerThread runner;
  std::vector<win::DWORD> times;
  int depth = 0;
  int deepest = 0;
  const win::DWORD start = win::GetTickCount();
  ASSERT_EQ(runner.start(77, 100,
                         support::make_routine([&](Value user, Value tag) {
                           EXPECT_EQ(user, 77);
                           EXPECT_EQ(tag, 9);
                           deepest = std::max(deepest, ++depth);
                           times.push_back(win::GetTickCount() - start);
                           wait_milliseconds(300);  // a slow routine, with messages flowing
                           --depth;
                         }),
                         1, 0, 9),
            1);
  wait_milliseconds(1000);
  runner.stop_runner();
  EXPECT_EQ(deepest, 1);
  ASSERT_GE(times.size(), 2u);
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], 400u);
}

TEST_F(TimerThreadTest, RoutineThatStopsItsOwnTimerLeavesNoTimer) {
  TimerThread runner;
  int calls = 0;
  ASSERT_EQ(runner.start(0, 100, support::make_routine([&] {
                           ++calls;
                           runner.stop_runner();
                         }),
                         1, 0, 1),
            1);
  wait_milliseconds(500);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(runner.running(), 0);
  EXPECT_EQ(runner.timer_id(), 0u);
}

// Thread modes: the worker sleeps on the virtual clock, which the test moves one interval at a time.
class WorkerModeTest : public TimerThreadTest {
 protected:
  void SetUp() override {
    TimerThreadTest::SetUp();
    // Manual reset: the waits of the user-interface thread on the virtual clock may look at an
    // event twice before they return.
    m_tick = win::CreateEventA(nullptr, win::TRUE, win::FALSE, nullptr);
  }
  void TearDown() override { win::CloseHandle(m_tick); }
  // Moves the clock on in small steps, giving the threads a moment of real time after each, until
  // the routine has run once more.
  void next_tick() {
    for (int i = 0; i < 5000; ++i) {
      win::advance_clock(5);
      win::Clock::instance().wait_for_change(1);
      if (win::WaitForSingleObject(m_tick, 0) == win::WAIT_OBJECT_0) {
        win::ResetEvent(m_tick);
        return;
      }
    }
    FAIL() << "the routine did not run";
  }
  win::HANDLE m_tick = 0;
};

TEST_F(WorkerModeTest, WorkerRunsTheRoutineOnThreadsOfItsOwnUntilStopped) {
  for (std::int32_t wait_mode : {0, 1}) {
    TimerThread runner;
    std::atomic<int> calls{0};
    const win::DWORD ui_thread = win::GetCurrentThreadId();
    ASSERT_EQ(runner.start(0, 50, support::make_routine([&](Value parameter) {
                             EXPECT_EQ(parameter, 0);
                             EXPECT_NE(win::GetCurrentThreadId(), ui_thread);
                             ++calls;
                             win::SetEvent(m_tick);
                           }),
                           wait_mode, 1, 0),
              1);
    next_tick();
    next_tick();
    EXPECT_EQ(runner.stop_runner(), 1);  // joins the worker
    const int seen = calls.load();
    win::advance_clock(500);
    win::Sleep(0);
    EXPECT_EQ(calls.load(), seen) << "wait mode " << wait_mode;
    EXPECT_EQ(runner.running(), 0);
  }
}

TEST_F(WorkerModeTest, RoutineThatStopsItsOwnWorkerEndsCleanly) {
  TimerThread runner;
  std::atomic<int> calls{0};
  ASSERT_EQ(runner.start(0, 50, support::make_routine([&] {
                           ++calls;
                           runner.stop_runner();  // the worker waits for this very thread
                           win::SetEvent(m_tick);
                         }),
                         1, 1, 0),
            1);
  next_tick();
  EXPECT_EQ(runner.running(), 0);
  win::advance_clock(500);
  EXPECT_EQ(calls.load(), 1);
}

TEST_F(TimerThreadTest, WaitPumpingDispatchesMessagesUntilTheTimeHasPassed) {
  int ticks = 0;
  const win::UINT_PTR timer = win::SetTimer(0, 0, 400, win::TIMERPROC([&](win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {
                                              ++ticks;
                                            }));
  ASSERT_NE(timer, 0u);
  const win::DWORD start = win::GetTickCount();
  EXPECT_EQ(wait_pumping(2, 1), 1);
  EXPECT_EQ(win::GetTickCount() - start, 2000u);
  EXPECT_EQ(ticks, 4);
  win::KillTimer(0, timer);
}

TEST_F(TimerThreadTest, ObjectTimerFiresTheTimerEventThroughTheObject) {
  TimerThread::install();
  UiObject object;
  std::vector<std::vector<Value>> calls;
  EXPECT_EQ(object.set_timer_interval(100), -1);  // no handler: nothing starts
  object.set_timer_handler(support::make_routine([&](Value a, Value b) { calls.push_back({a, b}); }));
  object.set_timer_interval(100);
  wait_milliseconds(250);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], (std::vector<Value>{0, 1}));  // no host window yet; tag 0 reads as 1
  object.set_timer_interval(0);
  wait_milliseconds(300);
  EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
}  // namespace toolkit
