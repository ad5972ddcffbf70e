/*
 * Tests waits that keep handling messages, and the ending of threads and processes. The fixture's
 * tests measure elapsed time with GetTickCount on the virtual clock, while a counting timer
 * routine proves that messages were dispatched during a wait. An event holds a thread back until
 * the test releases it, so both a wait that runs out and one that succeeds can be seen on the same
 * thread. The process tests end a real child process and then the calling process itself.
 */
#include "support/threads.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <atomic>

#include "platform/win/clock.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"

extern char** environ;

namespace {

using namespace support;

class ThreadsTest : public ::testing::Test {
 protected:
  // Switches the clock before a test reads a tick count or sets a timer, so both ends of a
  // measurement come from the same clock.
  void SetUp() override { win::use_virtual_clock(); }
};

// Shared by several tests, so each sets it back to 0 before starting its timer.
std::atomic<int> g_ticks{0};
void count_tick(win::HWND, win::UINT, win::UINT_PTR, win::DWORD) { ++g_ticks; }

TEST_F(ThreadsTest, DelaysByCountAndUnitWhileTimersRun) {
  struct Case {
    double count;
    std::int64_t unit;
    win::DWORD ms;
  };
  // Unit 0 takes the count as milliseconds and unit 1 as seconds; 7 multiplies it, so 5 x 7 is 35
  // ms. A fraction counts too: 0.5 seconds is 500 ms.
  const Case cases[] = {{0, 0, 0}, {2, 1, 2000}, {5, 7, 35}, {250, 0, 250}, {0.5, 1, 500}};
  for (const Case& c : cases) {
    const win::DWORD start = win::GetTickCount();
    EXPECT_TRUE(delay_pumping(c.count, c.unit));
    const win::DWORD took = win::GetTickCount() - start;
    EXPECT_GE(took, c.ms) << c.count << " x unit " << c.unit;
    EXPECT_LE(took, c.ms + 20) << c.count << " x unit " << c.unit;
  }
  g_ticks = 0;
  const win::UINT_PTR timer = win::SetTimer(0, 0, 100, count_tick);
  delay_pumping(1, 1);
  win::KillTimer(0, timer);
  // A 100 ms timer can fire about ten times in one second; asking for 8 leaves some slack.
  EXPECT_GE(g_ticks.load(), 8);  // the timer routine ran during the wait
}

TEST_F(ThreadsTest, AQuitMessageStaysQueuedAndDoesNotStallTheWait) {
  // Posted before the wait starts, so the message loop meets it at once. It must neither cut the
  // 300 ms short nor be swallowed: the message has to be there afterwards with its exit code 3.
  win::PostQuitMessage(3);
  const win::DWORD start = win::GetTickCount();
  delay_pumping(300);
  EXPECT_GE(win::GetTickCount() - start, 300u);
  win::MSG msg;
  ASSERT_TRUE(win::PeekMessageA(&msg, 0, 0, 0, win::PM_REMOVE));
  EXPECT_EQ(msg.message, win::WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
}

win::HANDLE g_release = 0;

win::DWORD wait_for_release(void*) {
  win::WaitForSingleObject(g_release, win::INFINITE);
  return 42;
}

TEST_F(ThreadsTest, WaitsForAThreadWithAndWithoutALimit) {
  // A manual-reset event that starts unset: the thread cannot end before SetEvent, which makes the
  // limited wait below certain to run out.
  g_release = win::CreateEventA(nullptr, win::TRUE, win::FALSE, nullptr);
  win::DWORD id = 0;
  const win::HANDLE thread = start_thread(wait_for_release, nullptr, &id);
  ASSERT_NE(thread, 0u);
  EXPECT_NE(id, 0u);
  g_ticks = 0;
  const win::UINT_PTR timer = win::SetTimer(0, 0, 100, count_tick);
  const win::DWORD start = win::GetTickCount();
  // False means that the limit passed while the thread was still running.
  EXPECT_FALSE(wait_thread_pumping(thread, 500));
  const win::DWORD took = win::GetTickCount() - start;
  win::KillTimer(0, timer);
  EXPECT_GE(took, 500u);
  EXPECT_LE(took, 700u);
  EXPECT_GE(g_ticks.load(), 3);  // messages arrived in between and were dispatched

  win::SetEvent(g_release);
  EXPECT_TRUE(wait_thread_pumping(thread));
  win::DWORD code = 0;
  EXPECT_TRUE(win::GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  kill_thread(thread);  // an ended thread keeps its code
  EXPECT_TRUE(win::GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  win::CloseHandle(thread);
  win::CloseHandle(g_release);
}

win::DWORD run_until_asked(void*) {
  while (!win::thread_stop_requested()) win::Sleep(5);
  return 7;
}

TEST_F(ThreadsTest, KillingAThreadAsksItToEndAndJoinsIt) {
  const win::HANDLE thread = start_thread(run_until_asked);
  // The routine loops until a stop is requested, so it can end only because kill_thread makes that
  // request.
  kill_thread(thread);
  EXPECT_TRUE(wait_thread_pumping(thread, 100));  // it has ended
  win::CloseHandle(thread);
}

TEST_F(ThreadsTest, AFailedWaitEndsInsteadOfWaitingForever) {
  const win::DWORD start = win::GetTickCount();
  // Neither value is a thread handle. The wait must return false promptly, as there is no limit
  // that would end it otherwise.
  EXPECT_FALSE(wait_thread_pumping(0xDEAD));
  EXPECT_FALSE(wait_thread_pumping(0));
  EXPECT_LT(win::GetTickCount() - start, 50u);
}

TEST(TerminateProcess, EndsAnotherProcess) {
  char program[] = "sleep";
  char seconds[] = "30";
  char* argv[] = {program, seconds, nullptr};
  pid_t child = 0;
  // posix_spawnp returns 0 on success and an error number otherwise; without a child there is
  // nothing to test.
  ASSERT_EQ(posix_spawnp(&child, "sleep", nullptr, nullptr, argv, environ), 0);
  EXPECT_TRUE(terminate_process_by_id(static_cast<std::uint32_t>(child)));
  int status = 0;
  // Collects the child, so that no zombie is left, and fetches its status. WIFSIGNALED then shows
  // that a signal ended it, not the end of its 30 second sleep.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
}

TEST(TerminateProcessDeathTest, EndsTheCallingProcessWithCodeZero) {
  // The "threadsafe" style starts the test program afresh for the death test instead of just
  // forking, which matters because tests in this program start threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Called without an id, the function ends its own process, so it has to run in the child that
  // EXPECT_EXIT provides.
  EXPECT_EXIT(terminate_process_by_id(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
