/*
 * Exercises events, waitable timers, sleeps and threads through the Win32-style calls, mostly from
 * the test's own thread. Each test starts on the virtual clock, so elapsed time can be compared
 * with exact tick counts instead of tolerances. Handles link the parts: a timer, a worker or a
 * SetEvent call signals one, and a wait on the test's thread returns it or times out. A wait on an
 * auto-reset object also uses up its signal, so the order of the waits matters in these tests.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>

#include "platform/win/clock.h"
#include "platform/win/win.h"

namespace win {
namespace {

class Kernel : public ::testing::Test {
 protected:
  void SetUp() override { use_virtual_clock(); }
};

TEST_F(Kernel, SleepOnTheUserInterfaceThreadMovesTheVirtualClock) {
  DWORD start = GetTickCount();
  Sleep(275);
  EXPECT_EQ(GetTickCount() - start, 275u);
  advance_clock(25);
  EXPECT_EQ(GetTickCount() - start, 300u);
}

TEST_F(Kernel, EventsAutoAndManualReset) {
  // The second argument selects manual reset and the third the initial state: this event starts
  // unsignalled, the automatic one signalled.
  HANDLE manual = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE automatic = CreateEventA(nullptr, FALSE, TRUE, nullptr);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT);  // the wait took the signal
  SetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  ResetEvent(manual);
  HANDLE both[] = {manual, automatic};
  SetEvent(automatic);
  // The result carries the index of the signalled handle: manual, at index 0, was just reset, so
  // automatic at index 1 gives WAIT_OBJECT_0 + 1.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  // A wait with a time-out on the virtual clock ends at its time, not later.
  DWORD start = GetTickCount();
  EXPECT_EQ(WaitForSingleObject(manual, 40), WAIT_TIMEOUT);
  EXPECT_EQ(GetTickCount() - start, 40u);
  // Stale and wrong-kind handles fail.
  EXPECT_TRUE(CloseHandle(manual));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_FAILED);
  EXPECT_FALSE(SetEvent(manual));
  EXPECT_FALSE(CloseHandle(0x7777));
  CloseHandle(automatic);
}

TEST_F(Kernel, WaitableTimerWithNegativeDueTimeAndPeriod) {
  HANDLE timer = CreateWaitableTimerA(nullptr, FALSE, nullptr);
  // Due times count units of 100 ns, so 10000 make a millisecond, and a negative value counts from
  // now.
  std::int64_t due = -100 * 10000;  // 100 ms, relative
  ASSERT_TRUE(SetWaitableTimer(timer, &due, 30, nullptr, nullptr, FALSE));
  DWORD start = GetTickCount();
  EXPECT_EQ(WaitForSingleObject(timer, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount() - start, 100u);
  // The first wait took the auto-reset timer's signal, so this one lasts until the next period:
  // 100 + 30 = 130 ms after the start.
  EXPECT_EQ(WaitForSingleObject(timer, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount() - start, 130u);
  CancelWaitableTimer(timer);
  EXPECT_EQ(WaitForSingleObject(timer, 0), WAIT_TIMEOUT);
  CloseHandle(timer);
}

// Only the user-interface thread moves the virtual clock, also before it has made its first
// window: a worker's sleep takes a moment of real time and leaves the clock alone.
TEST_F(Kernel, AWorkersSleepDoesNotMoveTheVirtualClock) {
  DWORD start = GetTickCount();
  HANDLE worker = CreateThread(nullptr, 0, THREADPROC([](void*) -> DWORD {
                                 Sleep(100);
                                 return 0;
                               }),
                               nullptr, 0, nullptr);
  ASSERT_NE(worker, 0u);
  EXPECT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount() - start, 0u);
  CloseHandle(worker);
}

TEST_F(Kernel, WaitableTimerDueTimesAtTheEndsOfTheRange) {
  HANDLE timer = CreateWaitableTimerA(nullptr, TRUE, nullptr);
  struct Case {
    std::int64_t due;
    DWORD wait_ms;
    DWORD expected;
  };
  // INT64_MIN has no positive counterpart in 64 bits, so a plain negation to get the delay would
  // overflow. A due time of -1 is 100 ns, and 0 is an absolute time long past.
  const Case cases[] = {
      {INT64_MIN, 1000, WAIT_TIMEOUT},        // the farthest relative time: not in this wait
      {-(INT64_MAX / 2), 1000, WAIT_TIMEOUT},  // far off too
      {-1, 0, WAIT_OBJECT_0},                  // less than a millisecond: due at once
      {0, 0, WAIT_OBJECT_0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SetWaitableTimer(timer, &c.due, 0, nullptr, nullptr, FALSE));
    EXPECT_EQ(WaitForSingleObject(timer, c.wait_ms), c.expected) << c.due;
  }
  CloseHandle(timer);
}

TEST_F(Kernel, ThreadsRunAndTerminateIsACooperativeStop) {
  std::atomic<bool> saw_stop{false};
  HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DWORD id = 0;
  // The worker uses saw_stop and event by reference, so both must outlive it.
  HANDLE worker = CreateThread(nullptr, 0, THREADPROC([&](void* param) -> DWORD {
                                 SetEvent(*static_cast<HANDLE*>(param));
                                 while (!thread_stop_requested()) Sleep(1000000);
                                 saw_stop = true;
                                 return 1;
                               }),
                               &event, 0, &id);
  ASSERT_NE(worker, 0u);
  EXPECT_NE(id, GetCurrentThreadId());
  // Waiting for the worker's signal makes sure it is running before its exit code is read and it
  // is told to stop.
  EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(worker, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  // STILL_ACTIVE is 259, so 260 can't be mistaken for a running thread, and it also differs from
  // the worker's own return value of 1.
  EXPECT_TRUE(TerminateThread(worker, 259 + 1));
  // Checked with no wait in between: TerminateThread must not return before the worker has left
  // its loop.
  EXPECT_TRUE(saw_stop);
  EXPECT_TRUE(GetExitCodeThread(worker, &code));
  // The code given to TerminateThread wins over the 1 the worker returned.
  EXPECT_EQ(code, 260u);
  EXPECT_EQ(WaitForSingleObject(worker, 0), WAIT_OBJECT_0);
  CloseHandle(worker);
  CloseHandle(event);
}

TEST_F(Kernel, UserInterfaceThreadWaitTakesAnAutoResetEventSignalledByAWorker) {
  // Whenever the worker's signal lands, the wait that sees it must return it, and only once.
  for (int round = 0; round < 20; ++round) {
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE worker = CreateThread(nullptr, 0, THREADPROC([](void* param) -> DWORD {
                                   Sleep(1);
                                   SetEvent(*static_cast<HANDLE*>(param));
                                   return 0;
                                 }),
                                 &event, 0, nullptr);
    ASSERT_NE(worker, 0u);
    EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0) << "round " << round;
    // A second look without blocking shows that the wait above consumed the signal.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT) << "round " << round;
    // The worker reads the handle through a pointer to this round's local variable, so it must end
    // before the round does.
    EXPECT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0);
    CloseHandle(worker);
    CloseHandle(event);
  }
}

}  // namespace
}  // namespace win
