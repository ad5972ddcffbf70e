// MsgWaitForMultipleObjects on the user-interface thread: what ends it, and when.
#include "tests/platform/win/window_fixture.h"

namespace win::test {
namespace {

using display::headless::inject_click;
using display::headless::inject_mouse_move;

class MessageWait : public WindowTest {};

// The menus track the pointer for a hover and pump through a waitable-timer wait: the hover is
// due long before the timer, and its message must end the wait at the hover time.
TEST_F(MessageWait, AHoverDueBeforeTheWaitedTimerEndsTheWaitAtItsTime) {
  HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  inject_mouse_move(POINT{10, 10});
  pump();
  TRACKMOUSEEVENT tme;
  tme.dwFlags = TME_HOVER;
  tme.hwndTrack = h;
  tme.dwHoverTime = 10;
  ASSERT_TRUE(TrackMouseEvent(&tme));
  HANDLE timer = CreateWaitableTimerA(nullptr, FALSE, nullptr);
  std::int64_t due = -100 * 10000;
  ASSERT_TRUE(SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE));
  DWORD start = GetTickCount();
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  EXPECT_EQ(GetTickCount() - start, 10u);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_MOUSEHOVER);
  // The timer still ends a later wait at its own time.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &timer, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount() - start, 100u);
  CloseHandle(timer);
  DestroyWindow(h);
}

// A loop that peeks (leaving what it saw) and then waits sleeps until something new comes, as
// the system's queue-status bits make it: the wait would otherwise end at once, again and again.
TEST_F(MessageWait, APeekThenAWaitSleepsUntilSomethingNewComes) {
  HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  pump();
  PostMessageA(h, WM_USER, 0, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE));
  DWORD start = GetTickCount();
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT), WAIT_TIMEOUT);
  EXPECT_EQ(GetTickCount() - start, 50u);
  // A new post ends the next wait at once, and that wait counts as a look too.
  PostMessageA(h, WM_USER + 1, 0, 0);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount() - start, 50u);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT), WAIT_TIMEOUT);
  EXPECT_EQ(GetTickCount() - start, 100u);
  // Real input is new as well, also while seen messages still wait in the queue.
  inject_click(POINT{10, 10});
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_MOUSEBUTTON), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount() - start, 100u);
  pump();
  EXPECT_EQ(count(WM_LBUTTONDOWN, h), 1);
  EXPECT_EQ(count(WM_LBUTTONUP, h), 1);
}

}  // namespace
}  // namespace win::test
