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
  void SetUp() override { use_virtual_clock(); }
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

}  // namespace
}  // namespace win
