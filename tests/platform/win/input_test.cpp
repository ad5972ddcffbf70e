#include "platform/win/surface.h"
#include "tests/platform/win/window_fixture.h"

namespace win::test {
namespace {

using display::headless::inject_click;
using display::headless::inject_key;
using display::headless::inject_mouse_button;
using display::headless::inject_mouse_move;
using Button = display::input::Button;

class Input : public WindowTest {
 protected:
  // The window that got the last left press, and where in its client area.
  HWND pressed_window() const {
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
      if (it->msg == WM_LBUTTONDOWN || it->msg == WM_LBUTTONDBLCLK) return it->hwnd;
    }
    return 0;
  }
  Logged last(UINT msg) const {
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
      if (it->msg == msg) return *it;
    }
    return Logged{};
  }
  // A layered window showing a solid image with a transparent hole at its top-left quarter.
  HWND layered_with_hole(RECT r, DWORD extra_ex_style = 0) {
    HWND h = make(WS_EX_LAYERED | extra_ex_style, WS_POPUP | WS_VISIBLE, r);
    detail::OwnedImage image(r.right - r.left, r.bottom - r.top);
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        bool hole = x < image.width / 2 && y < image.height / 2;
        image.at(x, y) = hole ? 0u : 0xFF336699u;
      }
    }
    detail::window_set_layered_image(h, nullptr, image, 255);
    return h;
  }
};

TEST_F(Input, ClicksFindTheWindowUnderThePointAsWindowsDoes) {
  // Clicks activate and raise windows; the bottom one never activates, so it stays below.
  HWND bottom = make(WS_EX_NOACTIVATE, WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200});
  HWND holed = layered_with_hole(RECT{0, 0, 100, 100});
  HWND through = make(WS_EX_LAYERED | WS_EX_TRANSPARENT, WS_POPUP | WS_VISIBLE, RECT{150, 150, 200, 200});
  HWND disabled = make(0, WS_POPUP | WS_VISIBLE | WS_DISABLED, RECT{0, 150, 50, 200});
  HWND nc_transparent = make(0, WS_POPUP | WS_VISIBLE, RECT{100, 0, 150, 50});
  handlers[WM_NCHITTEST] = [nc_transparent](HWND hwnd, WPARAM w, LPARAM l) -> LRESULT {
    return hwnd == nc_transparent ? HTTRANSPARENT : DefWindowProcA(hwnd, WM_NCHITTEST, w, l);
  };
  (void)through;
  struct Case {
    const char* name;
    POINT at;
    HWND expected;
  };
  const Case cases[] = {
      {"an opaque pixel of a layered window", {75, 75}, holed},
      {"a transparent pixel of a layered window", {10, 10}, bottom},
      {"a click-through layered window", {160, 160}, bottom},
      {"a window answering HTTRANSPARENT", {120, 10}, bottom},
      {"a disabled window takes the click", {10, 160}, 0},
      {"the desktop", {500, 500}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    inject_click(c.at);
    pump();
    EXPECT_EQ(pressed_window(), c.expected);
    LRESULT hit = 0;
    EXPECT_EQ(WindowFromPoint(c.at), c.expected);
    (void)hit;
  }
  (void)disabled;
  // Client coordinates and key state reach the window.
  log.clear();
  inject_key(VK_CONTROL, true);
  inject_click(POINT{60, 70});
  inject_key(VK_CONTROL, false);
  pump();
  ASSERT_EQ(pressed_window(), holed);
  for (const auto& l : log) {
    if (l.msg == WM_LBUTTONDOWN) {
      EXPECT_EQ(GET_X_LPARAM(l.lparam), 60);
      EXPECT_EQ(GET_Y_LPARAM(l.lparam), 70);
      EXPECT_EQ(l.wparam, MK_LBUTTON | MK_CONTROL);
    }
  }
}

TEST_F(Input, AWindowRegionShapesWhereClicksLand) {
  HWND bottom = make(WS_EX_NOACTIVATE, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  HWND round = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  EXPECT_EQ(SetWindowRgn(round, CreateRoundRectRgn(0, 0, 100, 100, 60, 60), TRUE), 1);
  EXPECT_EQ(WindowFromPoint(POINT{1, 1}), bottom);  // the cut corner
  EXPECT_EQ(WindowFromPoint(POINT{50, 50}), round);
  // A new region replaces the old one, which the window deletes.
  EXPECT_EQ(SetWindowRgn(round, CreateRectRgn(0, 0, 10, 10), TRUE), 1);
  EXPECT_EQ(WindowFromPoint(POINT{1, 1}), round);
  EXPECT_EQ(WindowFromPoint(POINT{50, 50}), bottom);
}

TEST_F(Input, ChildWindowsGetClientCoordinatesAndCaptureTakesEverything) {
  HWND parent = make(0, WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 300});
  HWND child = make(0, WS_CHILD | WS_VISIBLE, RECT{50, 50, 100, 100}, parent);
  log.clear();
  inject_click(POINT{160, 170});
  pump();
  EXPECT_EQ(pressed_window(), child);
  EXPECT_EQ(last(WM_LBUTTONDOWN).lparam, MAKELPARAM(10, 20));
  // With the capture on the child, a press far away still goes to it, in its coordinates.
  SetCapture(child);
  log.clear();
  inject_mouse_button(POINT{90, 95}, Button::Left, true);
  pump();
  EXPECT_EQ(pressed_window(), child);
  EXPECT_EQ(last(WM_LBUTTONDOWN).lparam, MAKELPARAM(-60, -55));
  ReleaseCapture();
  inject_mouse_button(POINT{90, 95}, Button::Left, false);
  pump();
}

TEST_F(Input, DoubleClicksFollowTimeDistanceAndTheClassStyle) {
  HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  struct Case {
    const char* name;
    int wait_ms;
    POINT second;
    UINT expected;
  };
  const Case cases[] = {
      {"quick and near", 100, {11, 11}, WM_LBUTTONDBLCLK},
      {"too late", 501, {10, 10}, WM_LBUTTONDOWN},
      {"too far", 100, {13, 10}, WM_LBUTTONDOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    advance_clock(2000);
    inject_click(POINT{10, 10});
    pump();
    advance_clock(static_cast<std::uint64_t>(c.wait_ms));
    log.clear();
    inject_click(c.second);
    pump();
    EXPECT_EQ(messages(h).front(), c.expected);
  }
  // A third quick press starts again with a plain press.
  advance_clock(2000);
  for (int i = 0; i < 3; ++i) inject_click(POINT{10, 10});
  log.clear();
  pump();
  EXPECT_EQ(count(WM_LBUTTONDBLCLK), 1);
  EXPECT_EQ(count(WM_LBUTTONDOWN), 2);
  // Without CS_DBLCLKS the class gets two presses.
  WNDCLASSEXA wc;
  wc.lpfnWndProc = &WindowTest::proc;
  wc.lpszClassName = "NoDoubleClicks";
  RegisterClassExA(&wc);
  HWND plain = CreateWindowExA(WS_EX_TOPMOST, "NoDoubleClicks", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0, 0, 0, nullptr);
  advance_clock(2000);
  log.clear();
  inject_click(POINT{10, 10});
  inject_click(POINT{10, 10});
  pump();
  EXPECT_EQ(count(WM_LBUTTONDOWN, plain), 2);
  EXPECT_EQ(count(WM_LBUTTONDBLCLK, plain), 0);
}

TEST_F(Input, ClickActivationCanEatThePressAndTheWheelGoesUnderThePointer) {
  HWND a = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  HWND b = make(0, WS_POPUP | WS_VISIBLE, RECT{200, 0, 300, 100});
  ASSERT_EQ(GetActiveWindow(), b);
  handlers[WM_MOUSEACTIVATE] = [](HWND, WPARAM, LPARAM) -> LRESULT { return MA_ACTIVATEANDEAT; };
  log.clear();
  inject_mouse_button(POINT{10, 10}, Button::Left, true);
  pump();
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(count(WM_LBUTTONDOWN), 0);
  EXPECT_EQ(count(WM_ACTIVATE, a), 1);
  for (const auto& l : log) {
    if (l.msg == WM_ACTIVATE && l.hwnd == a) {
      EXPECT_EQ(LOWORD(l.wparam), WA_CLICKACTIVE);
    }
  }
  inject_mouse_button(POINT{10, 10}, Button::Left, false);
  display::headless::inject_mouse_wheel(POINT{250, 50}, -WHEEL_DELTA);
  log.clear();
  pump();
  ASSERT_EQ(count(WM_MOUSEWHEEL, b), 1);
  for (const auto& l : log) {
    if (l.msg == WM_MOUSEWHEEL) {
      EXPECT_EQ(static_cast<SHORT>(HIWORD(l.wparam)), -WHEEL_DELTA);
      EXPECT_EQ(l.lparam, MAKELPARAM(250, 50));  // screen coordinates
    }
  }
}

TEST_F(Input, AltF4ClosesThroughTheSystemKeys) {
  HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  inject_key(VK_MENU, true);
  inject_key(0x73, true);  // F4
  pump();
  EXPECT_EQ(count(WM_SYSKEYDOWN, h), 2);
  EXPECT_EQ(count(WM_CLOSE, h), 1);
  EXPECT_FALSE(IsWindow(h));
  // The keys are let go, so the next test in the process starts with none held.
  inject_key(0x73, false);
  inject_key(VK_MENU, false);
  pump();
  EXPECT_GE(GetKeyState(VK_MENU), 0);
}

// GetCursorPos answers where the pointer is now, also where none of the program's windows saw it
// go (the window system reports no motion over other programs), until SetCursorPos or input
// moves it again.
TEST_F(Input, CursorPositionIsThePointersWhereverItIs) {
  make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  inject_mouse_move(POINT{10, 20});
  pump();
  struct Step {
    const char* name;
    std::function<void()> move;
    POINT expected;
  } steps[] = {
      {"a move over the window", [] {}, {10, 20}},
      {"a move no window saw", [] { display::headless::move_pointer_unseen(POINT{1500, 900}); }, {1500, 900}},
      {"SetCursorPos", [] { SetCursorPos(700, 30); }, {700, 30}},
      {"a move seen again", [this] { inject_mouse_move(POINT{50, 60}); pump(); }, {50, 60}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.move();
    POINT at{};
    ASSERT_TRUE(GetCursorPos(&at));
    EXPECT_EQ(at, step.expected);
  }
}

// A lost display runs the program's handler, once and in place of anything else; without one
// the message loop ends with the documented exit code.
TEST_F(Input, ALostDisplayRunsTheProgramsHandlerOrEndsTheLoop) {
  int handled = 0;
  display::set_display_lost_handler([&handled] { ++handled; });
  display::input::display_lost();
  EXPECT_EQ(handled, 1);
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
  display::input::display_lost();
  EXPECT_EQ(handled, 1);
  ASSERT_TRUE(PeekMessageA(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, static_cast<WPARAM>(display::kDisplayLostExitCode));
}

TEST_F(Input, HoverAndLeaveAfterTrackMouseEvent) {
  HWND a = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  HWND b = make(0, WS_POPUP | WS_VISIBLE, RECT{200, 0, 300, 100});
  inject_mouse_move(POINT{10, 10});
  pump();
  TRACKMOUSEEVENT tme;
  tme.dwFlags = TME_HOVER | TME_LEAVE;
  tme.hwndTrack = a;
  tme.dwHoverTime = 1;
  ASSERT_TRUE(TrackMouseEvent(&tme));
  log.clear();
  MSG msg;
  ASSERT_TRUE(GetMessageA(&msg, 0, 0, 0));  // the clock moves to the hover time
  EXPECT_EQ(msg.message, WM_MOUSEHOVER);
  EXPECT_EQ(msg.hwnd, a);
  EXPECT_EQ(msg.lParam, MAKELPARAM(10, 10));
  inject_mouse_move(POINT{210, 10});
  pump();
  EXPECT_EQ(count(WM_MOUSELEAVE, a), 1);
  EXPECT_EQ(count(WM_MOUSEMOVE, b), 1);
  // Tracking a window that is not under the pointer gives the leave at once.
  tme.dwFlags = TME_LEAVE;
  TrackMouseEvent(&tme);
  pump();
  EXPECT_EQ(count(WM_MOUSELEAVE, a), 2);
}

TEST_F(Input, KeysGiveKeyStateAndTranslateMessageMakesCharacters) {
  HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 100});
  ASSERT_EQ(GetFocus(), h);
  inject_key(VK_SHIFT, true);
  inject_key('A', true);
  pump();
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetAsyncKeyState('A'), 0);
  inject_key('A', false);
  inject_key(VK_SHIFT, false);
  inject_key('B', true);
  inject_key('B', false);
  display::headless::inject_character(U'中');
  pump();
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  std::vector<WPARAM> chars;
  for (const auto& l : log) {
    if (l.msg == WM_CHAR) chars.push_back(l.wparam);
  }
  std::string text = "中";  // two bytes in code page 936, lead byte first
  EXPECT_EQ(chars, (std::vector<WPARAM>{'A', 'b', static_cast<unsigned char>(text[0]), static_cast<unsigned char>(text[1])}));
  EXPECT_EQ(count(WM_IME_CHAR, h), 1);
}

TEST_F(Input, CaptionDragRunsTheMoveLoopEndingWithCaptureChangedAndExitSizeMove) {
  HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{100, 100, 300, 200});
  // The whole window acts as a caption, as skinned windows answer.
  handlers[WM_NCHITTEST] = [](HWND, WPARAM, LPARAM) -> LRESULT { return HTCAPTION; };
  inject_mouse_button(POINT{150, 150}, Button::Left, true);
  inject_mouse_move(POINT{160, 155});
  inject_mouse_move(POINT{250, 180});
  inject_mouse_button(POINT{250, 180}, Button::Left, false);
  log.clear();
  pump();
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r, (RECT{200, 130, 400, 230}));
  auto seq = messages(h);
  std::erase_if(seq, [](UINT m) { return m == WM_PAINT || m == WM_ERASEBKGND; });
  ASSERT_GE(seq.size(), 4u);
  EXPECT_EQ(seq[0], WM_NCLBUTTONDOWN);
  EXPECT_EQ(seq[1], WM_SYSCOMMAND);
  EXPECT_EQ(seq[2], WM_ENTERSIZEMOVE);
  EXPECT_EQ(count(WM_MOVING, h), 2);
  EXPECT_EQ(seq[seq.size() - 2], WM_CAPTURECHANGED);
  EXPECT_EQ(seq.back(), WM_EXITSIZEMOVE);
  EXPECT_EQ(GetCapture(), 0u);

  // Size loops from the bottom-right edge, kept to the track sizes the window asks for.
  struct Sizing {
    const char* name;
    POINT min_track, max_track;
    POINT from, to;
    RECT expected;
  };
  const Sizing sizings[] = {
      {"the minimum", {150, 60}, {4000, 4000}, {399, 229}, {300, 180}, {200, 130, 350, 190}},
      {"the maximum", {0, 0}, {250, 100}, {349, 189}, {700, 500}, {200, 130, 450, 230}},
  };
  for (const Sizing& c : sizings) {
    SCOPED_TRACE(c.name);
    handlers[WM_GETMINMAXINFO] = [c](HWND, WPARAM, LPARAM l) -> LRESULT {
      reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = c.min_track;
      reinterpret_cast<MINMAXINFO*>(l)->ptMaxTrackSize = c.max_track;
      return 0;
    };
    SetCursorPos(c.from.x, c.from.y);
    inject_mouse_move(c.to);
    inject_mouse_button(c.to, Button::Left, false);
    SendMessageA(h, WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, 0);
    GetWindowRect(h, &r);
    EXPECT_EQ(r, c.expected);
    EXPECT_EQ(messages(h).back(), WM_EXITSIZEMOVE);
  }
}

}  // namespace
}  // namespace win::test
