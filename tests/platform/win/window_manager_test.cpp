#include <algorithm>
#include <functional>
#include <string>

#include "tests/platform/win/window_fixture.h"

namespace win::test {
namespace {

using Windows = WindowTest;

// The system's creation order: pop-up and child windows learn their size and place right after
// WM_CREATE, before anything shows or activates; an overlapped window created hidden only when it
// is first shown. WM_GETMINMAXINFO goes to overlapped windows and to windows with a sizing frame.
TEST_F(Windows, CreateSendsItsMessagesInsideTheCallInOrder) {
  const std::string activation = "WM_ACTIVATEAPP(1) WM_NCACTIVATE(1) WM_ACTIVATE(1) WM_SETFOCUS";
  struct Case {
    const char* name;
    DWORD style;
    bool child;
    std::string expected;
  };
  const Case cases[] = {
      {"pop-up, hidden", WS_POPUP, false, "WM_NCCREATE WM_NCCALCSIZE(0) WM_CREATE WM_SIZE WM_MOVE"},
      {"pop-up, visible", WS_POPUP | WS_VISIBLE, false,
       "WM_NCCREATE WM_NCCALCSIZE(0) WM_CREATE WM_SIZE WM_MOVE WM_SHOWWINDOW(1) WM_WINDOWPOSCHANGING " + activation +
           " WM_WINDOWPOSCHANGED"},
      {"pop-up, visible, never activated", WS_POPUP | WS_VISIBLE | WS_DISABLED, false,
       "WM_NCCREATE WM_NCCALCSIZE(0) WM_CREATE WM_SIZE WM_MOVE WM_SHOWWINDOW(1) WM_WINDOWPOSCHANGING "
       "WM_WINDOWPOSCHANGED"},
      {"pop-up with a sizing frame", WS_POPUP | WS_THICKFRAME, false,
       "WM_GETMINMAXINFO WM_NCCREATE WM_NCCALCSIZE(0) WM_CREATE WM_SIZE WM_MOVE"},
      {"overlapped, hidden", WS_OVERLAPPED, false, "WM_GETMINMAXINFO WM_NCCREATE WM_NCCALCSIZE(0) WM_CREATE"},
      {"overlapped, visible", WS_OVERLAPPED | WS_VISIBLE, false,
       "WM_GETMINMAXINFO WM_NCCREATE WM_NCCALCSIZE(0) WM_CREATE WM_SHOWWINDOW(1) WM_WINDOWPOSCHANGING " +
           activation + " WM_WINDOWPOSCHANGED WM_SIZE WM_MOVE"},
      {"child, visible", WS_CHILD | WS_VISIBLE, true,
       "WM_NCCREATE WM_NCCALCSIZE(0) WM_CREATE WM_SIZE WM_MOVE WM_SHOWWINDOW(1) WM_WINDOWPOSCHANGING "
       "WM_WINDOWPOSCHANGED"},
  };
  HWND parent = make(0, WS_POPUP, RECT{0, 0, 300, 300});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    HWND h = make(0, c.style, RECT{10, 20, 110, 70}, c.child ? parent : 0);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(trace(h), c.expected);
    // WM_SIZE carries the client size, WM_MOVE the client origin.
    for (const auto& l : log) {
      if (l.msg == WM_SIZE && !(c.style & WS_THICKFRAME)) {
        EXPECT_EQ(l.lparam, MAKELPARAM(100, 50));
      }
      if (l.msg == WM_MOVE && !(c.style & WS_THICKFRAME)) {
        EXPECT_EQ(l.lparam, MAKELPARAM(10, 20));
      }
    }
    DestroyWindow(h);
  }
}

TEST_F(Windows, AnOverlappedWindowCreatedHiddenLearnsItsSizeWhenFirstShown) {
  HWND h = make(0, WS_OVERLAPPED, RECT{10, 20, 110, 70});
  log.clear();
  ShowWindow(h, SW_SHOWNA);
  EXPECT_EQ(trace(h), "WM_SHOWWINDOW(1) WM_WINDOWPOSCHANGING WM_WINDOWPOSCHANGED WM_SIZE WM_MOVE");
  log.clear();
  ShowWindow(h, SW_HIDE);
  ShowWindow(h, SW_SHOWNA);
  EXPECT_EQ(count(WM_SIZE, h), 0);  // once only
}

// A resize asks WM_NCCALCSIZE with wParam TRUE between the two position messages, and
// DefWindowProcA answers WM_WINDOWPOSCHANGED with WM_MOVE before WM_SIZE.
TEST_F(Windows, ResizesAndMovesSendThePositionMessagesInTheSystemsOrder) {
  HWND h = make(0, WS_POPUP, RECT{100, 50, 300, 150});
  RECT old_rect{};
  RECT old_client{};
  bool had_position = false;
  handlers[WM_NCCALCSIZE] = [&](HWND hwnd, WPARAM w, LPARAM l) -> LRESULT {
    if (w) {
      auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(l);
      old_rect = params->rgrc[1];
      old_client = params->rgrc[2];
      had_position = params->lppos != nullptr && params->lppos->hwnd == hwnd;
    }
    return DefWindowProcA(hwnd, WM_NCCALCSIZE, w, l);
  };
  struct Case {
    const char* name;
    int x, y, cx, cy;
    UINT flags;
    std::string expected;
  };
  const Case cases[] = {
      {"move and size", 0, 0, 50, 40, 0,
       "WM_WINDOWPOSCHANGING WM_NCCALCSIZE(1) WM_WINDOWPOSCHANGED WM_MOVE WM_SIZE"},
      {"move only", 5, 6, 0, 0, SWP_NOSIZE, "WM_WINDOWPOSCHANGING WM_WINDOWPOSCHANGED WM_MOVE"},
      {"size only", 0, 0, 70, 30, SWP_NOMOVE, "WM_WINDOWPOSCHANGING WM_NCCALCSIZE(1) WM_WINDOWPOSCHANGED WM_SIZE"},
      {"the same size again", 0, 0, 70, 30, SWP_NOMOVE, "WM_WINDOWPOSCHANGING WM_WINDOWPOSCHANGED"},
      {"the frame changed", 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED,
       "WM_WINDOWPOSCHANGING WM_NCCALCSIZE(1) WM_WINDOWPOSCHANGED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    EXPECT_TRUE(SetWindowPos(h, 0, c.x, c.y, c.cx, c.cy, c.flags | SWP_NOZORDER | SWP_NOACTIVATE));
    EXPECT_EQ(trace(h), c.expected);
  }
  // The old place came with the last WM_NCCALCSIZE.
  EXPECT_EQ(old_rect, (RECT{5, 6, 75, 36}));
  EXPECT_EQ(old_client, (RECT{5, 6, 75, 36}));
  EXPECT_TRUE(had_position);
  RECT client;
  GetClientRect(h, &client);
  EXPECT_EQ(client, (RECT{0, 0, 70, 30}));
}

// Destroying the focused child leaves its top-level window active and gives the focus to the
// parent, so that keys still have somewhere to go.
TEST_F(Windows, DestroyingTheFocusedChildGivesTheFocusToItsParent) {
  HWND top = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
  HWND child = make(0, WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 50}, top);
  SetFocus(child);
  ASSERT_EQ(GetFocus(), child);
  log.clear();
  EXPECT_TRUE(DestroyWindow(child));
  EXPECT_EQ(trace(child),
            "WM_SHOWWINDOW(0) WM_WINDOWPOSCHANGING WM_WINDOWPOSCHANGED WM_KILLFOCUS WM_DESTROY WM_NCDESTROY");
  EXPECT_EQ(trace(top), "WM_SETFOCUS");
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetFocus(), top);
  display::headless::inject_key(VK_RETURN, true);
  pump();
  EXPECT_EQ(count(WM_KEYDOWN, top), 1);
}

// Hiding sends the flags the system sends: a top-level window is hidden without SWP_NOACTIVATE
// (activation moves on from it), a child with it and without a change of stacking; destroying a
// visible top-level window hides it with SWP_NOACTIVATE and no WM_SHOWWINDOW.
TEST_F(Windows, HidingAndDestroyingSendTheSystemsFlags) {
  std::vector<UINT> changing;
  handlers[WM_WINDOWPOSCHANGING] = [&](HWND hwnd, WPARAM w, LPARAM l) -> LRESULT {
    changing.push_back(reinterpret_cast<WINDOWPOS*>(l)->flags);
    return DefWindowProcA(hwnd, WM_WINDOWPOSCHANGING, w, l);
  };
  HWND owner = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
  HWND top = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, owner);
  HWND child = make(0, WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, top);
  ASSERT_EQ(GetActiveWindow(), top);
  struct Case {
    const char* name;
    HWND hwnd;
    UINT flags;
  };
  const Case cases[] = {
      {"child", child, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER},
      {"top-level", top, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    changing.clear();
    log.clear();
    EXPECT_TRUE(ShowWindow(c.hwnd, SW_HIDE));
    EXPECT_EQ(changing, std::vector<UINT>{c.flags});
    EXPECT_EQ(messages(c.hwnd).front(), WM_SHOWWINDOW);
  }
  EXPECT_EQ(GetActiveWindow(), owner);  // passed on to the owner
  changing.clear();
  log.clear();
  EXPECT_TRUE(DestroyWindow(owner));
  EXPECT_EQ(changing, std::vector<UINT>{SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE});
  EXPECT_EQ(trace(owner), "WM_WINDOWPOSCHANGING WM_WINDOWPOSCHANGED WM_NCACTIVATE(0) WM_ACTIVATE(0) "
                          "WM_ACTIVATEAPP(0) WM_KILLFOCUS WM_DESTROY WM_NCDESTROY");
}

TEST_F(Windows, CreateFailsWhenCreateOrNcCreateRefuses) {
  handlers[WM_CREATE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return -1; };
  EXPECT_EQ(make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10}), 0u);
  EXPECT_EQ(count(WM_DESTROY), 1);
  EXPECT_EQ(count(WM_NCDESTROY), 1);
  EXPECT_EQ(count(WM_SHOWWINDOW), 0);
  log.clear();
  handlers[WM_NCCREATE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return FALSE; };
  EXPECT_EQ(make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10}), 0u);
  EXPECT_EQ(trace(), "WM_NCCREATE WM_NCDESTROY");
  EXPECT_EQ(FindWindowA(kClass, nullptr), 0u);
}

TEST_F(Windows, DestroyGoesToOwnedWindowsFirstAndChildrenInside) {
  HWND owner = make(0, WS_POPUP, RECT{0, 0, 100, 100});
  HWND owned = make(0, WS_POPUP, RECT{0, 0, 50, 50}, owner);
  HWND child = make(0, WS_CHILD, RECT{0, 0, 20, 20}, owner);
  ASSERT_EQ(GetParent(owned), owner);
  ASSERT_EQ(GetAncestor(child, GA_PARENT), owner);
  log.clear();
  EXPECT_TRUE(DestroyWindow(owner));
  std::vector<std::pair<HWND, UINT>> seen;
  for (const auto& l : log) {
    if (l.msg == WM_DESTROY || l.msg == WM_NCDESTROY) seen.emplace_back(l.hwnd, l.msg);
  }
  std::vector<std::pair<HWND, UINT>> expected = {{owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {owner, WM_DESTROY},
                                                 {child, WM_DESTROY}, {child, WM_NCDESTROY}, {owner, WM_NCDESTROY}};
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(IsWindow(owner));
  EXPECT_FALSE(IsWindow(owned));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(DestroyWindow(owner));
}

TEST_F(Windows, CloseDestroysAndSysCommandCloseSendsClose) {
  HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
  log.clear();
  SendMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(h));
  auto order = messages(h);
  auto close = std::find(order.begin(), order.end(), WM_CLOSE);
  auto destroy = std::find(order.begin(), order.end(), WM_DESTROY);
  ASSERT_NE(close, order.end());
  EXPECT_LT(close, destroy);
  EXPECT_EQ(order.back(), WM_NCDESTROY);
}

TEST_F(Windows, SendIsReentrant) {
  HWND h = make(0, WS_POPUP, RECT{0, 0, 10, 10});
  int depth = 0;
  int deepest = 0;
  handlers[WM_USER + 1] = [&](HWND hwnd, WPARAM n, LPARAM) -> LRESULT {
    ++depth;
    deepest = std::max(deepest, depth);
    LRESULT r = n == 0 ? 0 : SendMessageA(hwnd, WM_USER + 1, n - 1, 0) + 1;
    --depth;
    return r;
  };
  EXPECT_EQ(SendMessageA(h, WM_USER + 1, 5, 0), 5);
  EXPECT_EQ(deepest, 6);
  // Private message numbers far above 0xFFFF pass unchanged.
  handlers[97606] = [](HWND, WPARAM w, LPARAM l) -> LRESULT { return static_cast<LRESULT>(w) + l; };
  EXPECT_EQ(SendMessageA(h, 97606, 40, 2), 42);
  EXPECT_EQ(SendMessageA(0, 97606, 40, 2), 0);
}

LRESULT filter_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
LONG g_previous = 0;
// A procedure stored as a number must stay alive while the number is in use.
const WNDPROC g_filter = &filter_proc;

LRESULT filter_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_USER + 7) return 700;
  return CallWindowProcA(static_cast<LONG_PTR>(g_previous), hwnd, msg, wparam, lparam);
}

TEST_F(Windows, SubclassingReturnsThePreviousProcedureAndChains) {
  HWND h = make(0, WS_POPUP, RECT{0, 0, 10, 10});
  handlers[WM_USER + 8] = [](HWND, WPARAM, LPARAM) -> LRESULT { return 800; };
  LONG original = GetWindowLongA(h, GWL_WNDPROC);
  ASSERT_NE(original, 0);
  g_previous = SetWindowLongA(h, GWL_WNDPROC, static_cast<LONG>(g_filter.id()));
  EXPECT_EQ(g_previous, original);
  EXPECT_EQ(SendMessageA(h, WM_USER + 7, 0, 0), 700);
  EXPECT_EQ(SendMessageA(h, WM_USER + 8, 0, 0), 800);  // reaches the class procedure
  // Putting the old procedure back answers the filter's number.
  LONG filter = SetWindowLongA(h, GWL_WNDPROC, original);
  EXPECT_EQ(WNDPROC::from_id(filter), WNDPROC(&filter_proc));
  EXPECT_EQ(SendMessageA(h, WM_USER + 7, 0, 0), 0);
  // A replaced procedure stays callable by its number while the window lives, even when its
  // maker let it go.
  LONG lambda_id = 0;
  {
    int answer = 55;
    WNDPROC temporary = [answer](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return answer; };
    lambda_id = static_cast<LONG>(temporary.id());
    SetWindowLongA(h, GWL_WNDPROC, lambda_id);
  }
  EXPECT_EQ(SetWindowLongA(h, GWL_WNDPROC, original), lambda_id);
  EXPECT_EQ(CallWindowProcA(static_cast<LONG_PTR>(lambda_id), h, WM_USER, 0, 0), 55);
  // A number that is no live procedure is refused and changes nothing.
  EXPECT_EQ(SetWindowLongA(h, GWL_WNDPROC, 12345), 0);
  EXPECT_EQ(GetWindowLongA(h, GWL_WNDPROC), original);
}

TEST_F(Windows, WindowLongsStylesIdsAndUserData) {
  HWND owner = make(0, WS_POPUP, RECT{0, 0, 10, 10});
  HWND h = make(WS_EX_LAYERED, WS_POPUP, RECT{0, 0, 10, 10}, owner);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_EXSTYLE)), WS_EX_LAYERED);
  EXPECT_EQ(static_cast<DWORD>(SetWindowLongA(h, GWL_EXSTYLE, WS_EX_LAYERED | WS_EX_TRANSPARENT)), WS_EX_LAYERED);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_EXSTYLE)), WS_EX_LAYERED | WS_EX_TRANSPARENT);
  EXPECT_EQ(static_cast<HWND>(GetWindowLongA(h, GWL_HWNDPARENT)), owner);
  EXPECT_EQ(SetWindowLongA(h, GWL_HWNDPARENT, 0), static_cast<LONG>(owner));
  EXPECT_EQ(GetParent(h), 0u);
  SetWindowLongA(h, GWL_ID, 77);
  SetWindowLongA(h, GWL_USERDATA, -5);
  EXPECT_EQ(GetWindowLongA(h, GWL_ID), 77);
  EXPECT_EQ(GetWindowLongA(h, GWL_USERDATA), -5);
  EXPECT_EQ(GetWindowLongA(0x12345, GWL_STYLE), 0);
}

// An owner that would close a loop (the window itself, or a window it owns) is refused: every walk
// up the owners (GA_ROOTOWNER, keeping owned windows above their owner) has to end.
TEST_F(Windows, OwnersNeverFormALoop) {
  HWND a = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
  HWND b = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10}, a);
  HWND c = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10}, b);
  SetWindowLongA(a, GWL_HWNDPARENT, static_cast<LONG>(a));
  SetWindowLongA(a, GWL_HWNDPARENT, static_cast<LONG>(c));
  EXPECT_EQ(static_cast<HWND>(GetWindowLongA(a, GWL_HWNDPARENT)), 0u);
  EXPECT_EQ(GetAncestor(c, GA_ROOTOWNER), a);
  EXPECT_TRUE(SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  std::vector<HWND> order;
  for (HWND h = FindWindowExA(0, 0, nullptr, nullptr); h; h = FindWindowExA(0, h, nullptr, nullptr)) order.push_back(h);
  EXPECT_EQ(order, (std::vector<HWND>{c, b, a}));  // owned windows above their owners
  // A window may still change to another owner outside its own tree.
  HWND d = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
  SetWindowLongA(a, GWL_HWNDPARENT, static_cast<LONG>(d));
  EXPECT_EQ(GetAncestor(c, GA_ROOTOWNER), d);
  DestroyWindow(d);
  EXPECT_FALSE(IsWindow(c));
}

// The display belongs to the thread that creates the first window. A worker that looks at its
// own messages before that (a timer runner's message wait) must not take it: the windows made
// afterwards would never be shown nor get input.
TEST_F(Windows, AWorkerThatLooksAtMessagesFirstLeavesTheDisplayToTheWindowsThread) {
  HANDLE worker = CreateThread(nullptr, 0, THREADPROC([](void*) -> DWORD {
                                 MSG msg;
                                 PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);
                                 return MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
                               }),
                               nullptr, 0, nullptr);
  ASSERT_NE(worker, 0u);
  EXPECT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0);
  CloseHandle(worker);
  HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  EXPECT_TRUE(display::headless::window_state(h).has_value());
  display::headless::inject_click(POINT{10, 10});
  pump();
  EXPECT_EQ(count(WM_LBUTTONDOWN, h), 1);
  DestroyWindow(h);
}

TEST_F(Windows, ClassesClashAsWindowsAnswers) {
  WNDCLASSEXA wc;
  wc.lpfnWndProc = &DefWindowProcA;
  wc.lpszClassName = "testwindow";  // names ignore case
  EXPECT_EQ(RegisterClassExA(&wc), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
  wc.lpszClassName = "Another";
  wc.hCursor = LoadCursorA(0, IDC_HAND);
  EXPECT_NE(RegisterClassExA(&wc), 0);
  WNDCLASSEXA info;
  EXPECT_TRUE(GetClassInfoExA(0, "ANOTHER", &info));
  EXPECT_EQ(info.hCursor, LoadCursorA(0, IDC_HAND));
  EXPECT_FALSE(GetClassInfoExA(0, "Missing", &info));
  HWND h = CreateWindowExA(0, "Another", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
  EXPECT_FALSE(UnregisterClassA("Another", 0));  // a window of it still lives
  EXPECT_EQ(GetClassLongA(h, GCL_HCURSOR), LoadCursorA(0, IDC_HAND));
  EXPECT_EQ(SetClassLongA(h, GCL_HCURSOR, static_cast<LONG>(LoadCursorA(0, IDC_ARROW))), LoadCursorA(0, IDC_HAND));
  EXPECT_EQ(GetClassLongA(h, GCL_HCURSOR), LoadCursorA(0, IDC_ARROW));
  DestroyWindow(h);
  EXPECT_TRUE(UnregisterClassA("Another", 0));
  EXPECT_EQ(CreateWindowExA(0, "Another", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr), 0u);
}

TEST_F(Windows, PropertiesTextAndStandardCursors) {
  HWND h = make(0, WS_POPUP, RECT{0, 0, 10, 10});
  EXPECT_EQ(GetPropA(h, "Qv_lbID"), 0u);
  EXPECT_TRUE(SetPropA(h, "Qv_lbID", 3));
  EXPECT_EQ(GetPropA(h, "qv_LBID"), 3u);
  EXPECT_EQ(RemovePropA(h, "Qv_lbID"), 3u);
  EXPECT_EQ(GetPropA(h, "Qv_lbID"), 0u);

  EXPECT_TRUE(SetWindowTextA(h, "关闭"));
  char buffer[16];
  EXPECT_EQ(GetWindowTextA(h, buffer, sizeof buffer), 4);
  EXPECT_EQ(std::string(buffer), "关闭");
  EXPECT_EQ(GetWindowTextA(h, buffer, 3), 2);  // cut to the buffer, terminated
  EXPECT_EQ(GetWindowTextLengthA(h), 4);

  EXPECT_NE(LoadCursorA(0, IDC_IBEAM), LoadCursorA(0, IDC_ARROW));
  EXPECT_EQ(LoadCursorA(0, 12345), LoadCursorA(0, IDC_ARROW));  // unknown ids give the arrow
  HCURSOR hand = LoadCursorA(0, IDC_HAND);
  SetCursor(hand);
  EXPECT_EQ(GetCursor(), hand);
  EXPECT_EQ(display::headless::cursor_shape(), display::CursorShape::Hand);
}

// The stacking of the top-level windows, top first, read through FindWindowExA.
std::vector<HWND> stacking() {
  std::vector<HWND> out;
  for (HWND h = FindWindowExA(0, 0, nullptr, nullptr); h; h = FindWindowExA(0, h, nullptr, nullptr)) out.push_back(h);
  return out;
}

TEST_F(Windows, ZOrderKeepsTheTopmostBandFirst) {
  HWND a = make(0, WS_POPUP, RECT{0, 0, 10, 10});
  HWND b = make(0, WS_POPUP, RECT{0, 0, 10, 10});
  HWND c = make(0, WS_POPUP, RECT{0, 0, 10, 10});
  EXPECT_EQ(stacking(), (std::vector<HWND>{c, b, a}));
  struct Step {
    HWND hwnd;
    HWND after;
    std::vector<HWND> expected;
  };
  const Step steps[] = {
      {a, HWND_TOP, {a, c, b}},
      {a, HWND_BOTTOM, {c, b, a}},
      {b, HWND_TOPMOST, {b, c, a}},
      {a, HWND_TOP, {b, a, c}},          // HWND_TOP stays below the topmost band
      {c, HWND_TOPMOST, {c, b, a}},
      {b, HWND_NOTOPMOST, {c, b, a}},    // first of the normal band
      {c, HWND_BOTTOM, {b, a, c}},       // the bottom leaves the topmost band
      {b, a, {a, b, c}},                 // after a given window
  };
  for (const Step& s : steps) {
    SetWindowPos(s.hwnd, s.after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(stacking(), s.expected);
  }
  EXPECT_FALSE(GetWindowLongA(c, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // A window created topmost starts in the topmost band, above the rest.
  HWND d = make(WS_EX_TOPMOST, WS_POPUP, RECT{0, 0, 10, 10});
  EXPECT_EQ(stacking().front(), d);
  // Owned windows stay above their owner when it comes to the top.
  HWND owned = make(0, WS_POPUP, RECT{0, 0, 10, 10}, c);
  BringWindowToTop(c);
  auto order = stacking();
  EXPECT_LT(std::find(order.begin(), order.end(), owned), std::find(order.begin(), order.end(), c));
}

TEST_F(Windows, GeometryShowStateAndEnable) {
  HWND h = make(0, WS_POPUP, RECT{100, 50, 300, 150});
  HWND child = make(0, WS_CHILD | WS_VISIBLE, RECT{10, 5, 30, 25}, h);
  RECT r;
  GetWindowRect(child, &r);
  EXPECT_EQ(r, (RECT{110, 55, 130, 75}));
  POINT p{1, 2};
  ClientToScreen(child, &p);
  EXPECT_EQ(p, (POINT{111, 57}));
  ScreenToClient(h, &p);
  EXPECT_EQ(p, (POINT{11, 7}));

  log.clear();
  EXPECT_TRUE(MoveWindow(h, 0, 0, 50, 40, TRUE));
  EXPECT_EQ(trace(h), "WM_WINDOWPOSCHANGING WM_NCCALCSIZE(1) WM_WINDOWPOSCHANGED WM_MOVE WM_SIZE");
  GetClientRect(h, &r);
  EXPECT_EQ(r, (RECT{0, 0, 50, 40}));
  // WM_WINDOWPOSCHANGING may change the place.
  handlers[WM_WINDOWPOSCHANGING] = [](HWND, WPARAM, LPARAM l) -> LRESULT {
    reinterpret_cast<WINDOWPOS*>(l)->cx = 77;
    return 0;
  };
  SetWindowPos(h, 0, 0, 0, 60, 60, SWP_NOZORDER | SWP_NOMOVE);
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right - r.left, 77);
  handlers.erase(WM_WINDOWPOSCHANGING);

  EXPECT_FALSE(ShowWindow(h, SW_SHOWNA));  // was hidden
  EXPECT_TRUE(ShowWindow(h, SW_SHOWNA));
  EXPECT_TRUE(IsWindowVisible(h));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_NE(GetActiveWindow(), h);  // SW_SHOWNA does not activate
  EXPECT_TRUE(ShowWindow(h, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(child));
  EXPECT_FALSE(ShowWindow(h, SW_HIDE));

  ShowWindow(h, SW_SHOW);
  SendMessageA(h, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(h));
  GetWindowRect(h, &r);
  EXPECT_EQ(r, (RECT{0, 0, 1920, 1040}));
  SendMessageA(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(h));
  // A restore asks WM_QUERYOPEN first, and a refusal keeps the window minimized.
  handlers[WM_QUERYOPEN] = [](HWND, WPARAM, LPARAM) -> LRESULT { return FALSE; };
  SendMessageA(h, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(IsIconic(h));
  handlers.erase(WM_QUERYOPEN);
  log.clear();
  SendMessageA(h, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(h));
  EXPECT_EQ(count(WM_QUERYOPEN, h), 1);
  ASSERT_EQ(count(WM_SIZE, h), 1);
  for (const auto& l : log) {
    if (l.msg == WM_SIZE) {
      EXPECT_EQ(l.wparam, SIZE_RESTORED);
    }
  }

  EXPECT_FALSE(EnableWindow(h, FALSE));  // was enabled
  EXPECT_TRUE(EnableWindow(h, TRUE));    // was disabled
  EXPECT_TRUE(IsWindowEnabled(h));

  DWORD pid = 0;
  EXPECT_EQ(GetWindowThreadProcessId(h, &pid), GetCurrentThreadId());
  EXPECT_EQ(pid, GetCurrentProcessId());
  SetParent(child, 0);
  EXPECT_EQ(GetParent(child), 0u);
  GetWindowRect(child, &r);
  EXPECT_EQ(r, (RECT{10, 5, 30, 25}));  // stays where it was on the screen
}

// A WM_GETMINMAXINFO answer that maximizes the window to the given place.
std::function<LRESULT(HWND, WPARAM, LPARAM)> maximized_at(POINT position, POINT size) {
  return [position, size](HWND, WPARAM, LPARAM l) -> LRESULT {
    auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
    mmi->ptMaxPosition = position;
    mmi->ptMaxSize = size;
    return 0;
  };
}

// Before a window is maximized it is asked WM_GETMINMAXINFO, and its answer decides where the
// maximized window goes; the show state shows in the style, and a minimized window has no
// client area.
TEST_F(Windows, MaximizingAsksTheWindowAndTheStateShowsInTheStyle) {
  handlers[WM_GETMINMAXINFO] = maximized_at(POINT{30, 40}, POINT{700, 500});
  HWND h = make(0, WS_POPUP, RECT{100, 50, 300, 150});
  log.clear();
  ShowWindow(h, SW_SHOWMAXIMIZED);
  std::string order = trace(h);
  EXPECT_EQ(order.rfind("WM_GETMINMAXINFO WM_SHOWWINDOW(1) WM_WINDOWPOSCHANGING", 0), 0u) << order;
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r, (RECT{30, 40, 730, 540}));
  auto style = [h] { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)) & (WS_MINIMIZE | WS_MAXIMIZE); };
  EXPECT_EQ(style(), WS_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(h));

  ShowWindow(h, SW_MINIMIZE);
  EXPECT_EQ(style(), WS_MINIMIZE);
  EXPECT_TRUE(IsIconic(h));
  GetClientRect(h, &r);
  EXPECT_EQ(r, RECT{});

  ShowWindow(h, SW_RESTORE);
  EXPECT_EQ(style(), 0u);
  GetWindowRect(h, &r);
  EXPECT_EQ(r, (RECT{100, 50, 300, 150}));
  GetClientRect(h, &r);
  EXPECT_EQ(r, (RECT{0, 0, 200, 100}));
}

// WS_MAXIMIZE at creation maximizes the window with its own answer, visible or not; a window
// created hidden shows maximized.
TEST_F(Windows, AWindowCreatedMaximizedIsMaximizedVisibleOrNot) {
  handlers[WM_GETMINMAXINFO] = maximized_at(POINT{0, 0}, POINT{800, 600});
  for (DWORD visible : {DWORD{0}, WS_VISIBLE}) {
    SCOPED_TRACE(visible ? "visible" : "hidden");
    HWND h = make(0, WS_POPUP | WS_MAXIMIZE | visible, RECT{10, 10, 110, 60});
    EXPECT_EQ(count(WM_GETMINMAXINFO, h), 1);
    EXPECT_TRUE(IsZoomed(h));
    EXPECT_EQ(IsWindowVisible(h) != FALSE, visible != 0);
    ShowWindow(h, SW_SHOW);
    EXPECT_TRUE(IsZoomed(h));
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r, (RECT{0, 0, 800, 600}));
    // The last WM_SIZE told the maximized size.
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
      if (it->hwnd == h && it->msg == WM_SIZE) {
        EXPECT_EQ(it->wparam, SIZE_MAXIMIZED);
        EXPECT_EQ(it->lparam, MAKELPARAM(800, 600));
        break;
      }
    }
    ShowWindow(h, SW_RESTORE);
    GetWindowRect(h, &r);
    EXPECT_EQ(r, (RECT{10, 10, 110, 60}));
    DestroyWindow(h);
  }
}

// The track sizes a window answers limit every new size of the windows the system asks: at
// creation, in SetWindowPos (DefWindowProcA's WM_WINDOWPOSCHANGING) and when maximized. A plain
// pop-up is never asked.
TEST_F(Windows, TrackSizesLimitEveryResize) {
  handlers[WM_GETMINMAXINFO] = [](HWND, WPARAM, LPARAM l) -> LRESULT {
    auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
    mmi->ptMinTrackSize = POINT{150, 60};
    mmi->ptMaxTrackSize = POINT{400, 300};
    return 0;
  };
  HWND framed = make(0, WS_POPUP | WS_THICKFRAME, RECT{0, 0, 100, 50});
  HWND plain = make(0, WS_POPUP, RECT{0, 0, 100, 50});
  auto size_of = [](HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  };
  EXPECT_EQ(size_of(framed), (SIZE{150, 60}));
  EXPECT_EQ(size_of(plain), (SIZE{100, 50}));
  struct Case {
    int cx, cy;
    SIZE framed;
  };
  const Case cases[] = {{1000, 1000, {400, 300}}, {10, 10, {150, 60}}, {200, 100, {200, 100}}};
  for (const Case& c : cases) {
    MoveWindow(framed, 0, 0, c.cx, c.cy, TRUE);
    MoveWindow(plain, 0, 0, c.cx, c.cy, TRUE);
    EXPECT_EQ(size_of(framed), c.framed);
    EXPECT_EQ(size_of(plain), (SIZE{c.cx, c.cy}));
  }
  EXPECT_EQ(count(WM_GETMINMAXINFO, plain), 0);
  ShowWindow(framed, SW_MAXIMIZE);
  EXPECT_EQ(size_of(framed), (SIZE{400, 300}));
}

// What the system refuses, with the error it sets.
TEST_F(Windows, RefusalsKeepTheWindowAsItWasAndSayWhy) {
  HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  SetLastError(0);
  EXPECT_EQ(SetWindowLongA(h, 12345, 1), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  SetLastError(0);
  EXPECT_EQ(GetWindowLongA(h, 12345), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);

  LONG proc = GetWindowLongA(h, GWL_WNDPROC);
  EXPECT_EQ(SetWindowLongA(h, GWL_WNDPROC, 0), 0);
  EXPECT_EQ(GetWindowLongA(h, GWL_WNDPROC), proc);
  log.clear();
  SendMessageA(h, WM_USER, 0, 0);
  EXPECT_EQ(count(WM_USER, h), 1);  // the procedure still answers

  SetLastError(0);
  EXPECT_FALSE(UpdateWindow(0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);

  ShowWindow(h, SW_MINIMIZE);
  EnableWindow(h, FALSE);
  log.clear();
  SendMessageA(h, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(IsIconic(h));
  EXPECT_EQ(count(WM_QUERYOPEN, h), 0);
  EnableWindow(h, TRUE);
  SendMessageA(h, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(h));
}

// A disabled window keeps its show state: DefWindowProcA neither minimizes, maximizes nor
// restores it. Enabled again, the same command does.
TEST_F(Windows, ADisabledWindowKeepsItsShowState) {
  struct Start {
    const char* name;
    int show;
  };
  const Start starts[] = {{"normal", SW_SHOWNORMAL}, {"minimized", SW_SHOWMINIMIZED}, {"maximized", SW_SHOWMAXIMIZED}};
  struct Command {
    WPARAM command;
    bool iconic, zoomed;  // after it, when the window is enabled
  };
  const Command commands[] = {{SC_MINIMIZE, true, false}, {SC_MAXIMIZE, false, true}, {SC_RESTORE, false, false}};
  for (const Start& start : starts) {
    for (const Command& c : commands) {
      SCOPED_TRACE(std::string(start.name) + " " + std::to_string(c.command));
      HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{100, 50, 300, 150});
      ShowWindow(h, start.show);
      RECT before;
      GetWindowRect(h, &before);
      EnableWindow(h, FALSE);
      log.clear();
      SendMessageA(h, WM_SYSCOMMAND, c.command, 0);
      EXPECT_EQ(trace(h), "WM_SYSCOMMAND");
      EXPECT_EQ(IsIconic(h) != FALSE, start.show == SW_SHOWMINIMIZED);
      EXPECT_EQ(IsZoomed(h) != FALSE, start.show == SW_SHOWMAXIMIZED);
      RECT after;
      GetWindowRect(h, &after);
      EXPECT_EQ(after, before);
      EnableWindow(h, TRUE);
      SendMessageA(h, WM_SYSCOMMAND, c.command, 0);
      EXPECT_EQ(IsIconic(h) != FALSE, c.iconic);
      EXPECT_EQ(IsZoomed(h) != FALSE, c.zoomed);
      DestroyWindow(h);
    }
  }
}

// The active window, hidden, hears that it is hidden first and is deactivated after: activation
// passes on (to its owner, or away from the program) once WM_WINDOWPOSCHANGED has gone out.
TEST_F(Windows, HidingTheActiveWindowDeactivatesItAfterItsPositionMessages) {
  struct Case {
    const char* name;
    bool owned;
    bool by_set_window_pos;
    std::string expected;
  };
  const std::string hidden = "WM_WINDOWPOSCHANGING WM_WINDOWPOSCHANGED WM_NCACTIVATE(0) WM_ACTIVATE(0)";
  const Case cases[] = {
      {"owned, ShowWindow", true, false, "WM_SHOWWINDOW(0) " + hidden + " WM_KILLFOCUS"},
      {"owned, SetWindowPos", true, true, hidden + " WM_KILLFOCUS"},
      {"alone, ShowWindow", false, false, "WM_SHOWWINDOW(0) " + hidden + " WM_ACTIVATEAPP(0) WM_KILLFOCUS"},
      {"alone, SetWindowPos", false, true, hidden + " WM_ACTIVATEAPP(0) WM_KILLFOCUS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND owner = c.owned ? make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}) : 0;
    HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100}, owner);
    ASSERT_EQ(GetActiveWindow(), h);
    log.clear();
    if (c.by_set_window_pos) {
      SetWindowPos(h, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    } else {
      ShowWindow(h, SW_HIDE);
    }
    EXPECT_EQ(trace(h), c.expected);
    EXPECT_EQ(GetActiveWindow(), owner);
    DestroyWindow(h);
    if (owner != 0) DestroyWindow(owner);
  }
}

// A minimized window stays where it is minimized whatever SetWindowPos asks: the new place and
// size are where a restore puts it.
TEST_F(Windows, AMinimizedWindowIsRestoredToThePlaceItWasGiven) {
  struct Case {
    const char* name;
    int x, y, cx, cy;
    UINT flags;
    RECT restored;
  };
  const Case cases[] = {
      {"moved and sized", 10, 20, 50, 40, 0, {10, 20, 60, 60}},
      {"moved", 10, 20, 0, 0, SWP_NOSIZE, {10, 20, 210, 120}},
      {"sized", 0, 0, 50, 40, SWP_NOMOVE, {100, 50, 150, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{100, 50, 300, 150});
    ShowWindow(h, SW_MINIMIZE);
    log.clear();
    EXPECT_TRUE(SetWindowPos(h, 0, c.x, c.y, c.cx, c.cy, c.flags | SWP_NOZORDER | SWP_NOACTIVATE));
    EXPECT_TRUE(IsIconic(h));
    RECT r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r, (RECT{100, 50, 300, 150}));
    GetClientRect(h, &r);
    EXPECT_EQ(r, RECT{});
    EXPECT_EQ(trace(h), "WM_WINDOWPOSCHANGING WM_WINDOWPOSCHANGED");
    log.clear();
    ShowWindow(h, SW_RESTORE);
    GetWindowRect(h, &r);
    EXPECT_EQ(r, c.restored);
    const LPARAM client_size = MAKELPARAM(c.restored.right - c.restored.left, c.restored.bottom - c.restored.top);
    ASSERT_EQ(count(WM_SIZE, h), 1);
    for (const auto& l : log) {
      if (l.hwnd == h && l.msg == WM_SIZE) {
        EXPECT_EQ(l.wparam, SIZE_RESTORED);
        EXPECT_EQ(l.lparam, client_size);
      }
    }
    DestroyWindow(h);
  }
}

TEST_F(Windows, FramedWindowsHaveANonClientAreaAndHitTests) {
  HWND h = make(0, WS_POPUP | WS_CAPTION | WS_THICKFRAME, RECT{100, 100, 300, 250});
  RECT client;
  GetClientRect(h, &client);
  EXPECT_EQ(client, (RECT{0, 0, 200 - 16, 150 - 16 - 23}));
  POINT p{0, 0};
  ClientToScreen(h, &p);
  EXPECT_EQ(p, (POINT{108, 131}));
  struct Case {
    POINT at;
    LRESULT hit;
  };
  const Case cases[] = {{{150, 180}, HTCLIENT},  {{150, 115}, HTCAPTION}, {{101, 101}, HTTOPLEFT},
                        {{299, 180}, HTRIGHT},   {{150, 249}, HTBOTTOM},  {{400, 400}, HTNOWHERE}};
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(c.at.x, c.at.y)), c.hit);
  }
  // A style change takes effect on the frame with SWP_FRAMECHANGED.
  SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(WS_POPUP));
  SetWindowPos(h, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  GetClientRect(h, &client);
  EXPECT_EQ(client, (RECT{0, 0, 200, 150}));
}

TEST_F(Windows, DroppedFilesKeepLongNames) {
  HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  std::string long_name = "/tmp/" + std::string(300, 'a') + ".wav";
  display::input::files_dropped(h, POINT{10, 20}, {"/tmp/one.mp3", long_name});
  pump();
  EXPECT_EQ(count(WM_DROPFILES), 0);  // the window does not accept files yet
  DragAcceptFiles(h, TRUE);
  display::input::files_dropped(h, POINT{10, 20}, {"/tmp/one.mp3", long_name});
  HDROP drop = 0;
  handlers[WM_DROPFILES] = [&](HWND, WPARAM w, LPARAM) -> LRESULT {
    drop = static_cast<HDROP>(w);
    return 0;
  };
  pump();
  ASSERT_NE(drop, 0u);
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
  UINT length = DragQueryFileA(drop, 1, nullptr, 0);
  EXPECT_EQ(length, long_name.size());
  std::string name(length + 1, '\0');
  EXPECT_EQ(DragQueryFileA(drop, 1, name.data(), length + 1), length);
  name.resize(length);
  EXPECT_EQ(name, long_name);
  POINT at;
  EXPECT_TRUE(DragQueryPoint(drop, &at));
  EXPECT_EQ(at, (POINT{10, 20}));
  DragFinish(drop);
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 0u);
}

TEST_F(Windows, ShowWindowAsyncFromAnotherThreadRunsOnTheWindowsThread) {
  HWND h = make(0, WS_POPUP, RECT{0, 0, 10, 10});
  HANDLE worker = CreateThread(nullptr, 0, THREADPROC([h](void*) -> DWORD {
                                 return static_cast<DWORD>(ShowWindowAsync(h, SW_SHOWNA));
                               }),
                               nullptr, 0, nullptr);
  EXPECT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0);
  CloseHandle(worker);
  EXPECT_FALSE(IsWindowVisible(h));
  pump();
  EXPECT_TRUE(IsWindowVisible(h));
}

TEST_F(Windows, FocusActivationAndCapture) {
  HWND a = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
  HWND b = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetFocus(), b);
  log.clear();
  EXPECT_EQ(SetFocus(a), b);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(count(WM_KILLFOCUS, b), 1);
  EXPECT_EQ(count(WM_SETFOCUS, a), 1);
  EXPECT_EQ(SetCapture(a), 0u);
  EXPECT_EQ(SetCapture(b), a);
  EXPECT_EQ(count(WM_CAPTURECHANGED, a), 1);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_EQ(count(WM_CAPTURECHANGED, b), 1);
  DestroyWindow(a);
  EXPECT_EQ(GetFocus(), 0u);
}

TEST_F(Windows, FindWindowAndRegisteredMessages) {
  HWND h = make(0, WS_POPUP, RECT{0, 0, 10, 10});
  EXPECT_EQ(FindWindowA(kClass, "w"), h);
  EXPECT_EQ(FindWindowA("Shell_TrayWnd", nullptr), 0u);
  UINT m = RegisterWindowMessageA("TaskbarCreated");
  EXPECT_GE(m, 0xC000u);
  EXPECT_EQ(RegisterWindowMessageA("taskbarcreated"), m);
  EXPECT_NE(RegisterWindowMessageA("Other"), m);
  RECT work;
  EXPECT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work, (RECT{0, 0, 1920, 1040}));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
  display::headless::set_screen(SIZE{800, 600}, RECT{0, 0, 800, 560});
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  // The screen as the other tests of the program find it.
  display::headless::set_screen(SIZE{1920, 1080}, RECT{0, 0, 1920, 1040});
}

// A change of the screen reaches every top-level window as WM_DISPLAYCHANGE with the new size,
// and the monitors answer as the desktop has them now: the one holding most of a rectangle, the
// nearest where none holds any, and the primary one first.
TEST_F(Windows, AChangedScreenIsAnnouncedAndItsMonitorsAnswer) {
  const HWND top = make(0, WS_POPUP, RECT{0, 0, 10, 10});
  const HWND child = make(0, WS_CHILD, RECT{0, 0, 5, 5}, top);
  const RECT left_monitor{0, 0, 1920, 1080};
  const RECT right_monitor{1920, 0, 3200, 720};
  display::headless::set_monitors(SIZE{3200, 1080}, {display::Monitor{left_monitor, RECT{0, 0, 1920, 1040}},
                                                     display::Monitor{right_monitor, right_monitor}});
  pump();
  EXPECT_EQ(count(WM_DISPLAYCHANGE, top), 1);
  EXPECT_EQ(count(WM_DISPLAYCHANGE, child), 0);
  for (const Logged& l : log) {
    if (l.msg != WM_DISPLAYCHANGE) continue;
    EXPECT_EQ(l.wparam, 32u);
    EXPECT_EQ(l.lparam, MAKELPARAM(3200, 1080));
  }
  // The same screen again is no change.
  display::headless::set_monitors(SIZE{3200, 1080}, {display::Monitor{left_monitor, RECT{0, 0, 1920, 1040}},
                                                     display::Monitor{right_monitor, right_monitor}});
  pump();
  EXPECT_EQ(count(WM_DISPLAYCHANGE, top), 1);

  struct Case {
    const char* what;
    RECT rect;
    DWORD flags;
    HMONITOR expected;
  };
  const Case cases[] = {
      {"on the left one", {100, 100, 300, 300}, MONITOR_DEFAULTTONULL, 1},
      {"mostly on the right one", {1800, 100, 2100, 300}, MONITOR_DEFAULTTONULL, 2},
      {"below the right one, nearest to it", {2500, 900, 2600, 1000}, MONITOR_DEFAULTTONEAREST, 2},
      {"below the right one, none asked", {2500, 900, 2600, 1000}, MONITOR_DEFAULTTONULL, 0},
      {"below the right one, the primary asked", {2500, 900, 2600, 1000}, MONITOR_DEFAULTTOPRIMARY, 1},
      {"far left of the screen", {-900, 100, -800, 200}, MONITOR_DEFAULTTONEAREST, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MonitorFromRect(&c.rect, c.flags), c.expected);
  }
  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfoA(2, &info));
  EXPECT_EQ(info.rcMonitor, right_monitor);
  EXPECT_EQ(info.rcWork, right_monitor);
  EXPECT_EQ(info.dwFlags, 0u);
  ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(top, MONITOR_DEFAULTTONEAREST), &info));
  EXPECT_EQ(info.rcWork, (RECT{0, 0, 1920, 1040}));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
  EXPECT_FALSE(GetMonitorInfoA(3, &info));
  info.cbSize = 0;
  EXPECT_FALSE(GetMonitorInfoA(1, &info));

  // The screen as the other tests of the program find it.
  display::headless::set_screen(SIZE{1920, 1080}, RECT{0, 0, 1920, 1040});
}

}  // namespace
}  // namespace win::test
