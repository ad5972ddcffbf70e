// Signals that land while the user-interface thread is between looking and blocking.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/win/clock.h"
#include "platform/win/win.h"

namespace win {
namespace {

class KernelRaces : public ::testing::Test {
 protected:
  void SetUp() override {
    use_virtual_clock();
    GetQueueStatus(QS_ALLINPUT);  // the test's thread looks at messages: it is the user-interface thread
  }
};

// A worker sets an event at a slightly different moment each round while the user-interface
// thread waits for it with MsgWaitForMultipleObjects and no time-out. A signal that lands between
// the wait's look at the handles and its block must still end the wait. A watchdog posts a
// message after a few real seconds, so a lost signal ends the round with the message instead of
// hanging.
TEST_F(KernelRaces, MessageWaitNeverLosesASignalFromAnotherThread) {
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  ASSERT_NE(event, 0u);
  struct Shared {
    HANDLE event = 0;
    std::atomic<int> go{0};
    std::atomic<bool> quit{false};
  } shared;
  shared.event = event;
  HANDLE worker = CreateThread(nullptr, 0, THREADPROC([](void* param) -> DWORD {
                                 auto* s = static_cast<Shared*>(param);
                                 int seen = 0;
                                 while (!s->quit.load()) {
                                   int round = s->go.load();
                                   if (round == seen) continue;
                                   seen = round;
                                   // A delay that sweeps across the wait's first steps.
                                   std::atomic<int> spin{0};
                                   while (spin.fetch_add(1) < (round % 64) * 20) {
                                   }
                                   SetEvent(s->event);
                                 }
                                 return 0;
                               }),
                               &shared, 0, nullptr);
  ASSERT_NE(worker, 0u);

  DWORD ui_thread = GetCurrentThreadId();
  std::atomic<bool> done{false};
  std::atomic<bool> fired{false};
  std::thread watchdog([&] {
    for (int i = 0; i < 50 && !done.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!done.load()) {
      fired.store(true);
      PostThreadMessageA(ui_thread, WM_NULL, 0, 0);
    }
  });

  int lost_round = -1;
  for (int round = 1; round <= 3000 && lost_round < 0; ++round) {
    shared.go.store(round);
    DWORD r = MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT);
    if (r != WAIT_OBJECT_0) lost_round = round;
  }
  done.store(true);
  watchdog.join();
  shared.quit.store(true);
  EXPECT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(lost_round, -1) << "the signal was lost; the watchdog " << (fired ? "had to end the wait" : "was idle");
  MSG msg;
  while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
  }
  CloseHandle(worker);
  CloseHandle(event);
}

// A worker waits for an event again and again, and the user-interface thread sets it as soon as
// the worker has taken the last one, so that the signal often lands while the worker's wait is
// between its look at the event and its block. Each signal must end the wait at once; a lost one
// would leave the worker asleep until its next look, a whole wait slice later. The worker counts
// the waits whose block ran out its slice instead of being woken.
TEST_F(KernelRaces, WorkerWaitWakesForASignalThatLandsBeforeItBlocks) {
  struct Shared {
    HANDLE event = 0;
    std::atomic<int> taken{0};
    std::atomic<int> slow{0};
  } shared;
  constexpr int kRounds = 200;
  shared.event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  HANDLE worker = CreateThread(nullptr, 0, THREADPROC([](void* param) -> DWORD {
                                 auto* s = static_cast<Shared*>(param);
                                 for (int i = 0; i < kRounds; ++i) {
                                   auto start = std::chrono::steady_clock::now();
                                   if (WaitForSingleObject(s->event, INFINITE) != WAIT_OBJECT_0) return 1;
                                   if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(45)) {
                                     s->slow.fetch_add(1);
                                   }
                                   s->taken.store(i + 1);
                                 }
                                 return 0;
                               }),
                               &shared, 0, nullptr);
  ASSERT_NE(worker, 0u);
  for (int i = 0; i < kRounds; ++i) {
    // A delay that sweeps across the worker's way into its wait.
    std::atomic<int> spin{0};
    while (spin.fetch_add(1) < (i % 50) * 20) {
    }
    SetEvent(shared.event);
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (shared.taken.load() <= i && std::chrono::steady_clock::now() < give_up) {
    }
  }
  EXPECT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(worker, &code));
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(shared.taken.load(), kRounds);
  EXPECT_EQ(shared.slow.load(), 0);
  CloseHandle(worker);
  CloseHandle(shared.event);
}

}  // namespace
}  // namespace win
