#include <atomic>
#include <functional>
#include <thread>

#include "tests/platform/win/window_fixture.h"

namespace win::test {
namespace {

class MessageLoop : public WindowTest {
 protected:
  // A shown window with its whole area to paint and its timer 9 (every 10 ms) due.
  HWND window_with_paint_and_timer_due() {
    HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 40, 30});
    pump();
    SetTimer(h, 9, 10, nullptr);
    advance_clock(10);
    InvalidateRect(h, nullptr, FALSE);
    return h;
  }
};

TEST_F(MessageLoop, GeneratedPaintStaysUntilValidatedWhilePostedPaintKeepsItsLParam) {
  HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 40, 30});
  pump();  // the first paint after showing
  EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));

  RECT part{5, 5, 10, 10};
  InvalidateRect(h, &part, FALSE);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(h, &update, FALSE));
  EXPECT_EQ(update, part);
  MSG msg;
  // Neither kind of peek takes a generated WM_PAINT away.
  ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  ASSERT_TRUE(PeekMessageA(&msg, h, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_PAINT);
  EXPECT_EQ(msg.lParam, 0);
  // Painting it (DefWindowProcA runs BeginPaint and EndPaint) validates it.
  DispatchMessageA(&msg);
  EXPECT_FALSE(PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE));

  // A posted WM_PAINT is an ordinary message: it keeps its lParam and goes once.
  LPARAM seen = -1;
  handlers[WM_PAINT] = [&](HWND, WPARAM, LPARAM l) -> LRESULT {
    seen = l;
    return 0;
  };
  PostMessageA(h, WM_PAINT, 0, 5);
  ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
  DispatchMessageA(&msg);
  EXPECT_EQ(seen, 5);
  EXPECT_FALSE(PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE));

  // UpdateWindow paints at once; an update on a hidden window waits for it to show.
  InvalidateRect(h, nullptr, FALSE);
  seen = -1;
  UpdateWindow(h);
  EXPECT_EQ(seen, 0);
}

TEST_F(MessageLoop, PostedMessagesComeBeforePaintAndTimers) {
  HWND h = window_with_paint_and_timer_due();
  PostMessageA(h, WM_USER, 1, 2);
  std::vector<UINT> order;
  MSG msg;
  for (int i = 0; i < 3 && PeekMessageA(&msg, 0, 0, 0, PM_REMOVE); ++i) {
    order.push_back(msg.message);
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
  // Filters: a window filter and a range.
  PostMessageA(h, WM_USER + 2, 0, 0);
  PostThreadMessageA(GetCurrentThreadId(), WM_USER + 3, 0, 0);
  EXPECT_TRUE(PeekMessageA(&msg, 0, WM_USER + 3, WM_USER + 3, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, 0u);
  EXPECT_TRUE(PeekMessageA(&msg, h, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2u);
  // A message for no window stays out of a window-filtered look.
  PostThreadMessageA(GetCurrentThreadId(), WM_USER + 4, 0, 0);
  EXPECT_FALSE(PeekMessageA(&msg, h, 0, 0, PM_REMOVE));
  EXPECT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 4u);
  KillTimer(h, 9);
}

// GetMessage too gives input that came before a paint and a timer due, first; then the paint, the
// timer, and with nothing else due it waits for the timer's next tick.
TEST_F(MessageLoop, GetMessageGivesInputBeforePaintAndTimers) {
  HWND h = window_with_paint_and_timer_due();
  display::headless::inject_click(POINT{5, 5});
  std::vector<UINT> order;
  MSG msg;
  while (order.size() < 5 && GetMessageA(&msg, 0, 0, 0) > 0) {
    if (msg.message != WM_MOUSEMOVE && msg.message != WM_SETCURSOR) order.push_back(msg.message);
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_PAINT, WM_TIMER, WM_TIMER}));
  KillTimer(h, 9);
}

TEST_F(MessageLoop, QueueStatusTellsWhatKindsWait) {
  HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 40, 30});
  pump();
  EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), 0u);
  display::headless::inject_click(POINT{5, 5});
  EXPECT_EQ(GetQueueStatus(QS_MOUSEBUTTON) & 0xFFFF, QS_MOUSEBUTTON);
  pump();
  PostMessageA(h, WM_USER, 0, 0);
  InvalidateRect(h, nullptr, FALSE);
  // A wait for messages of other kinds is not ended by them.
  HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &never, FALSE, 30, QS_KEY), WAIT_TIMEOUT);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &never, FALSE, 30, QS_PAINT), WAIT_OBJECT_0 + 1);
  CloseHandle(never);
  // The high word tells what waits, the low word what is new since the last look: the wait
  // looked at the paint.
  EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), ((QS_POSTMESSAGE | QS_PAINT) << 16) | QS_POSTMESSAGE);
  EXPECT_EQ(GetQueueStatus(QS_KEY), 0u);
  pump();
}

// GetQueueStatus' low word holds what arrived since the thread last looked at its queue: a
// post, a timer falling due, a window starting to need paint. GetQueueStatus, PeekMessageA (even
// one that leaves the message) and GetMessageA are looks.
TEST_F(MessageLoop, QueueStatusTellsWhatIsNewSinceTheLastLook) {
  HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 40, 30});
  pump();
  EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), 0u);
  PostMessageA(h, WM_USER, 0, 0);
  EXPECT_EQ(GetQueueStatus(QS_POSTMESSAGE), (QS_POSTMESSAGE << 16) | QS_POSTMESSAGE);
  EXPECT_EQ(GetQueueStatus(QS_POSTMESSAGE), QS_POSTMESSAGE << 16);
  SetTimer(h, 1, 10, nullptr);
  advance_clock(10);
  EXPECT_EQ(GetQueueStatus(QS_TIMER), (QS_TIMER << 16) | QS_TIMER);
  EXPECT_EQ(GetQueueStatus(QS_TIMER), QS_TIMER << 16);
  InvalidateRect(h, nullptr, FALSE);
  PostMessageA(h, WM_USER + 1, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), (QS_POSTMESSAGE | QS_TIMER | QS_PAINT) << 16);
  // The timer's next period is new again once the message was taken.
  pump();
  advance_clock(10);
  EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), (QS_TIMER << 16) | QS_TIMER);
  KillTimer(h, 1);
}

// GetMessageA returns 0 for every WM_QUIT it takes, however it was posted.
TEST_F(MessageLoop, EveryQuitMessageEndsGetMessage) {
  HWND h = make(0, WS_POPUP, RECT{0, 0, 10, 10});
  struct Case {
    const char* name;
    std::function<void()> post;
    WPARAM code;
  };
  const Case cases[] = {
      {"PostQuitMessage", [] { PostQuitMessage(7); }, 7},
      {"PostMessageA", [h] { PostMessageA(h, WM_QUIT, 5, 0); }, 5},
      {"PostThreadMessageA", [] { PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, 6, 0); }, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PostMessageA(h, WM_USER, 0, 0);
    c.post();
    int dispatched = 0;
    MSG msg;
    BOOL r;
    while ((r = GetMessageA(&msg, 0, 0, 0)) > 0) {
      ++dispatched;
      DispatchMessageA(&msg);
    }
    EXPECT_EQ(r, FALSE);
    EXPECT_EQ(dispatched, 1);
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, c.code);
  }
}

TEST_F(MessageLoop, FiftyMillisecondTimerFiresTwentyTimesInAVirtualSecond) {
  HWND h = make(0, WS_POPUP, RECT{0, 0, 10, 10});
  int ticks = 0;
  handlers[WM_TIMER] = [&](HWND, WPARAM id, LPARAM) -> LRESULT {
    EXPECT_EQ(id, 1u);
    ++ticks;
    return 0;
  };
  DWORD start = GetTickCount();
  ASSERT_EQ(SetTimer(h, 1, 50, nullptr), 1u);
  MSG msg;
  while (GetTickCount() - start < 1000 && GetMessageA(&msg, 0, 0, 0)) DispatchMessageA(&msg);
  EXPECT_EQ(ticks, 20);
  EXPECT_EQ(GetTickCount() - start, 1000u);
  EXPECT_TRUE(KillTimer(h, 1));
  EXPECT_FALSE(KillTimer(h, 1));
}

TEST_F(MessageLoop, RunForMovesTheClockThroughTheTimersDue) {
  HWND h = make(0, WS_POPUP, RECT{0, 0, 10, 10});
  std::vector<DWORD> fired;
  DWORD start = GetTickCount();
  handlers[WM_TIMER] = [&](HWND hwnd, WPARAM id, LPARAM) -> LRESULT {
    fired.push_back(GetTickCount() - start);
    if (id == 2) KillTimer(hwnd, 2);  // a one-shot
    return 0;
  };
  SetTimer(h, 1, 768, nullptr);
  SetTimer(h, 2, 2000, nullptr);
  display::headless::run_for(2500);
  EXPECT_EQ(fired, (std::vector<DWORD>{768, 1536, 2000, 2304}));
  EXPECT_EQ(GetTickCount() - start, 2500u);
  PostQuitMessage(0);
  display::headless::run_for(1000);
  EXPECT_EQ(GetTickCount() - start, 2500u);  // WM_QUIT stops it at once
  MSG msg;
  EXPECT_FALSE(GetMessageA(&msg, 0, 0, 0));  // and stays for the caller's own loop
}

TEST_F(MessageLoop, WindowlessTimersGetSystemIdsAndTheirRoutineIsCalledByDispatch) {
  struct Call {
    HWND hwnd;
    UINT msg;
    UINT_PTR id;
  };
  std::vector<Call> calls;
  TIMERPROC routine = [&](HWND hwnd, UINT msg, UINT_PTR id, DWORD) { calls.push_back({hwnd, msg, id}); };
  DWORD start = GetTickCount();
  UINT_PTR first = SetTimer(0, 0, 100, routine);
  UINT_PTR second = SetTimer(0, 0, 100, routine);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_NE(first, second);
  EXPECT_EQ(SetTimer(0, first, 200, routine), first);  // its own id replaces the timer
  KillTimer(0, second);
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_TIMER);
  DispatchMessageA(&msg);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].hwnd, 0u);
  EXPECT_EQ(calls[0].msg, WM_TIMER);
  EXPECT_EQ(calls[0].id, first);
  EXPECT_EQ(GetTickCount() - start, 200u);
  KillTimer(0, first);
}

// An id that a timer holds is never given to another, not after the ids have gone round their
// whole range and not to another thread asking for it; an id given up does not come back at once.
TEST_F(MessageLoop, WindowlessTimerIdsAreNotGivenAgainWhileHeld) {
  int held_ticks = 0;
  TIMERPROC held_routine = [&](HWND, UINT, UINT_PTR, DWORD) { ++held_ticks; };
  const UINT_PTR held = SetTimer(0, 0, 100, held_routine);
  ASSERT_NE(held, 0u);

  TIMERPROC other([](HWND, UINT, UINT_PTR, DWORD) {});
  const UINT_PTR given_up = SetTimer(0, 0, 100, other);
  ASSERT_TRUE(KillTimer(0, given_up));
  const UINT_PTR next = SetTimer(0, 0, 100, other);
  EXPECT_NE(next, given_up);
  KillTimer(0, next);

  // Enough short-lived timers for the ids to go round more than once.
  for (int i = 0; i < 0x11000; ++i) {
    const UINT_PTR id = SetTimer(0, 0, 100, other);
    ASSERT_NE(id, 0u);
    ASSERT_NE(id, held) << "after " << i << " timers";
    KillTimer(0, id);
  }

  // Another thread asking for the held id gets one of its own and leaves the held timer alone.
  UINT_PTR from_thread = 0;
  std::thread([&] {
    from_thread = SetTimer(0, held, 100, TIMERPROC([](HWND, UINT, UINT_PTR, DWORD) {}));
    KillTimer(0, from_thread);
  }).join();
  EXPECT_NE(from_thread, 0u);
  EXPECT_NE(from_thread, held);

  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, 0, 0, 0));
  EXPECT_EQ(msg.wParam, held);
  DispatchMessageA(&msg);
  EXPECT_EQ(held_ticks, 1);
  EXPECT_TRUE(KillTimer(0, held));
}

TEST_F(MessageLoop, NestedLoopsEndOnQuitAndPeekLeavesQuitQueued) {
  HWND h = make(0, WS_POPUP, RECT{0, 0, 10, 10});
  std::vector<std::string> events;
  handlers[WM_USER] = [&](HWND hwnd, WPARAM, LPARAM) -> LRESULT {
    events.push_back("inner start");
    PostMessageA(hwnd, WM_USER + 1, 0, 0);
    MSG m;
    while (GetMessageA(&m, 0, 0, 0)) DispatchMessageA(&m);
    events.push_back("inner quit " + std::to_string(m.wParam));
    PostQuitMessage(static_cast<int>(m.wParam));  // handed on to the outer loop
    return 0;
  };
  handlers[WM_USER + 1] = [&](HWND, WPARAM, LPARAM) -> LRESULT {
    events.push_back("inner message");
    PostQuitMessage(3);
    return 0;
  };
  PostMessageA(h, WM_USER, 0, 0);
  MSG msg;
  while (GetMessageA(&msg, 0, 0, 0)) DispatchMessageA(&msg);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(events, (std::vector<std::string>{"inner start", "inner message", "inner quit 3"}));

  // The pending-messages idiom: peeking without removing sees WM_QUIT and leaves it.
  PostQuitMessage(4);
  ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_FALSE(PeekMessageA(&msg, h, 0, 0, PM_REMOVE));  // a window filter never sees it
  EXPECT_FALSE(GetMessageA(&msg, 0, 0, 0));
  EXPECT_EQ(msg.wParam, 4u);
}

TEST_F(MessageLoop, IdleLoopOnTheVirtualClockHandsControlBack) {
  MSG msg;
  DWORD before = GetTickCount();
  EXPECT_FALSE(GetMessageA(&msg, 0, 0, 0));
  EXPECT_EQ(GetTickCount(), before);
  EXPECT_FALSE(WaitMessage());
}

TEST_F(MessageLoop, PostFromAnotherThreadWakesABlockedGetMessage) {
  HWND h = make(0, WS_POPUP, RECT{0, 0, 10, 10});
  DWORD ui = GetCurrentThreadId();
  HANDLE worker = CreateThread(nullptr, 0, THREADPROC([h, ui](void*) -> DWORD {
                                 PostMessageA(h, WM_USER + 5, 1, 0);
                                 PostThreadMessageA(ui, WM_USER + 6, 2, 0);
                                 return 9;
                               }),
                               nullptr, 0, nullptr);
  ASSERT_NE(worker, 0u);
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 5u);
  ASSERT_TRUE(GetMessageA(&msg, 0, 0, 0));
  EXPECT_EQ(msg.message, WM_USER + 6u);
  EXPECT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(worker, &code));
  EXPECT_EQ(code, 9u);
  EXPECT_TRUE(CloseHandle(worker));
  EXPECT_FALSE(CloseHandle(worker));
}

TEST_F(MessageLoop, DelayPumpingWithAWaitableTimerRunsHandlersInside) {
  // The pumping delay: a waitable timer, MsgWaitForMultipleObjects, and every pending message
  // dispatched while waiting.
  HWND h = make(0, WS_POPUP, RECT{0, 0, 10, 10});
  int ticks = 0;
  handlers[WM_TIMER] = [&](HWND, WPARAM, LPARAM) -> LRESULT {
    ++ticks;
    return 0;
  };
  SetTimer(h, 1, 20, nullptr);
  HANDLE timer = CreateWaitableTimerA(nullptr, FALSE, nullptr);
  std::int64_t due = -150 * 10000;
  ASSERT_TRUE(SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE));
  DWORD start = GetTickCount();
  for (;;) {
    DWORD r = MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, 0xFF);
    if (r == WAIT_OBJECT_0) break;
    ASSERT_EQ(r, WAIT_OBJECT_0 + 1);
    MSG msg;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  EXPECT_EQ(GetTickCount() - start, 150u);
  EXPECT_EQ(ticks, 7);  // at 20, 40, ... 140
  CloseHandle(timer);
}

}  // namespace
}  // namespace win::test
