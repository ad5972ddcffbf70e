// Signals that land while the user-interface thread is between looking and blocking.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/win.h"
#include "platform/win/window_manager.h"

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
// message after twenty real seconds, so a lost signal ends the round with the message instead of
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
    for (int i = 0; i < 200 && !done.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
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
  constexpr int kRounds = 1000;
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
  // A busy machine may hold a thread back now and then; lost signals come by the dozen.
  EXPECT_LE(shared.slow.load(), 5);
  CloseHandle(worker);
  CloseHandle(shared.event);
}

// The open file descriptors of the process.
int open_descriptors() {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// A thread that looked at its own messages (a message wait, as timer runners do) and ended
// leaves nothing behind: neither its queue, nor its wake-up descriptor, nor its window-less timers.
TEST_F(KernelRaces, AnEndedThreadLeavesNoQueueBehind) {
  std::vector<DWORD> ids;
  auto run_one = [&ids] {
    DWORD id = 0;
    HANDLE t = CreateThread(nullptr, 0, THREADPROC([](void*) -> DWORD {
                              SetTimer(0, 0, 1000, TIMERPROC([](HWND, UINT, UINT_PTR, DWORD) {}));
                              HANDLE e = CreateEventA(nullptr, TRUE, TRUE, nullptr);
                              DWORD r = MsgWaitForMultipleObjects(1, &e, FALSE, INFINITE, 0);
                              CloseHandle(e);
                              return r;
                            }),
                            nullptr, 0, &id);
    ids.push_back(id);
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, WAIT_OBJECT_0);
    CloseHandle(t);
  };
  run_one();  // whatever the first one sets up for good
  int before = open_descriptors();
  for (int i = 0; i < 20; ++i) run_one();
  EXPECT_EQ(open_descriptors(), before);
  // The ended threads' timers are gone too: none can fall due for a thread that is no more.
  for (DWORD id : ids) EXPECT_FALSE(detail::WindowManager::instance().timers().next_due(id).has_value());
}

// A thread that ends between the wait's look at its handle and the wait's finding that nothing
// else can ever happen has signalled its handle on the way out: the wait returns it, never a
// time-out, with or without messages in the wait.
TEST_F(KernelRaces, WaitForAThreadThatEndsAsTheWaitLooksReturnsTheThread) {
  for (int round = 0; round < 300; ++round) {
    HANDLE worker = CreateThread(nullptr, 0, THREADPROC([](void* param) -> DWORD {
                                   std::atomic<int> spin{0};
                                   const int spins = static_cast<int>(reinterpret_cast<std::intptr_t>(param));
                                   while (spin.fetch_add(1) < spins) {
                                   }
                                   return 0;
                                 }),
                                 reinterpret_cast<void*>(static_cast<std::intptr_t>((round % 50) * 40)), 0, nullptr);
    ASSERT_NE(worker, 0u);
    const DWORD r = (round % 2 == 0) ? WaitForSingleObject(worker, INFINITE)
                                     : MsgWaitForMultipleObjects(1, &worker, FALSE, INFINITE, QS_ALLINPUT);
    EXPECT_EQ(r, WAIT_OBJECT_0) << "round " << round;
    CloseHandle(worker);
    if (r != WAIT_OBJECT_0) break;
  }
}

}  // namespace
}  // namespace win
