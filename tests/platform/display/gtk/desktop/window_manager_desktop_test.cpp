// Windows of the GTK back end under a real X window manager: where the X server has them is where
// the window manager has them, after moves of shown windows, pop-ups shown again at a new place,
// and moves the X window manager makes itself; a pop-up made the active window takes the keys; the
// pointer is where the X server has it.
#include "platform/display/gtk/gtk_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/display/backend.h"
#include "platform/win/surface.h"
#include "platform/win/user.h"

#include "tests/platform/display/gtk/run_messages.h"
#include "tests/platform/display/gtk/x_screen.h"

// Fontconfig keeps its caches to the end of the process: not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using namespace win;

struct Recorded {
  HWND hwnd;
  UINT message;
  LPARAM lparam;
};
std::vector<Recorded> g_messages;

LRESULT record(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_KEYDOWN) {
    g_messages.push_back(Recorded{hwnd, message, static_cast<LPARAM>(wparam)});
  }
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) g_messages.back().lparam = lparam;
  if (message == WM_ACTIVATE) g_messages.push_back(Recorded{hwnd, message, static_cast<LPARAM>(LOWORD(wparam))});
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

class DesktopTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The desktop's display, before the back end opens one.
    const char* error = std::getenv("VELMORA_DESKTOP_ERROR");
    ASSERT_FALSE(error && *error) << error;
    const char* desktop = std::getenv("VELMORA_DESKTOP_DISPLAY");
    ASSERT_TRUE(desktop && *desktop) << "VELMORA_DESKTOP_DISPLAY is not set: run these tests through scripts/with-test-servers";
    setenv("DISPLAY", desktop, 1);
    ASSERT_EQ(velmora_test::open_gtk_backend(), "");
    WNDCLASSEXA wc;
    wc.style = 0;
    wc.lpfnWndProc = record;
    wc.lpszClassName = "DesktopTest";
    WNDCLASSEXA known;
    ASSERT_TRUE(GetClassInfoExA(0, wc.lpszClassName, &known) || RegisterClassExA(&wc) != 0);
    g_messages.clear();
  }

  display::GtkBackend& gtk() { return static_cast<display::GtkBackend&>(display::backend()); }

  bool run_until(const std::function<bool()>& done, int timeout_ms = 5000) {
    return velmora_test::run_messages_until(done, timeout_ms);
  }
  void run_for(int ms) { velmora_test::run_messages_for(ms); }

  // Where the X server has the window's X window: its top-left corner on the root window and its
  // size; nullopt when it has none or it is not viewable.
  std::optional<RECT> x_place(HWND hwnd) {
    display::GtkTopWindow* window = gtk().top_window(hwnd);
    if (!window || !window->gdk_window()) return std::nullopt;
    Display* dpy = velmora_test::x_display();
    Window xid = GDK_WINDOW_XID(window->gdk_window());
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(dpy, xid, &attributes) || attributes.map_state != IsViewable) return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(dpy, xid, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    return RECT{x, y, x + attributes.width, y + attributes.height};
  }
  // Waits until the X server has the window where the window manager has it.
  ::testing::AssertionResult x_place_becomes(HWND hwnd, const RECT& expected) {
    std::optional<RECT> seen;
    run_until([&] {
      seen = x_place(hwnd);
      return seen == expected;
    }, 3000);
    if (seen == expected) return ::testing::AssertionSuccess();
    auto text = [](const std::optional<RECT>& r) {
      return r ? std::to_string(r->left) + "," + std::to_string(r->top) + " - " + std::to_string(r->right) + "," +
                     std::to_string(r->bottom)
               : std::string("not shown");
    };
    return ::testing::AssertionFailure() << "the X server has it at " << text(seen) << ", not " << text(expected);
  }
  std::vector<Recorded> messages_of(HWND hwnd, UINT kind) {
    std::vector<Recorded> found;
    for (const Recorded& r : g_messages) {
      if (r.hwnd == hwnd && r.message == kind) found.push_back(r);
    }
    return found;
  }
};

// The pop-up menu's window: a layered tool pop-up, topmost, that a click does not activate.
constexpr DWORD kMenuExStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
constexpr DWORD kMenuStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_SYSMENU;

// A pop-up shown, hidden and shown again at another place is there on the X server each time, and
// a click there reaches it.
TEST_F(DesktopTest, PopUpShownAgainAtANewPlaceIsThere) {
  HWND menu = CreateWindowExA(kMenuExStyle, "DesktopTest", "", kMenuStyle, 0, 0, 120, 90, 0, 0, 0, nullptr);
  ASSERT_NE(menu, 0u);
  win::detail::OwnedImage image(120, 90);
  std::fill(image.pixels.begin(), image.pixels.end(), 0xFF3060A0u);
  ASSERT_TRUE(win::detail::window_set_layered_image(menu, nullptr, image, 255));
  const POINT places[] = {{701, 601}, {1001, 451}, {300, 200}};
  for (const POINT& at : places) {
    SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
    g_messages.clear();
    SetWindowPos(menu, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(menu, SW_SHOWNA);
    const RECT expected{at.x, at.y, at.x + 120, at.y + 90};
    EXPECT_TRUE(x_place_becomes(menu, expected));
    RECT rect{};
    GetWindowRect(menu, &rect);
    EXPECT_EQ(rect, expected);
    velmora_test::fake_click(at.x + 30, at.y + 40);
    EXPECT_TRUE(run_until([&] { return !messages_of(menu, WM_LBUTTONUP).empty(); }, 3000));
    auto downs = messages_of(menu, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].lparam, MAKELPARAM(30, 40));
    ShowWindow(menu, SW_HIDE);
    run_for(100);
  }
  DestroyWindow(menu);
}


// The main window's kind: an ordinary pop-up window with a taskbar button, shown and activated.
// Moved by the program, it is there on the X server; moved by the X window manager (asked by
// another program, as a pager or a window-switching key asks it), the window manager's record
// follows.
TEST_F(DesktopTest, MovesOfAShownWindowAreTheXServersToo) {
  HWND main = CreateWindowExA(WS_EX_APPWINDOW, "DesktopTest", "main", WS_POPUP | WS_MINIMIZEBOX | WS_SYSMENU, 200,
                              150, 300, 200, 0, 0, 0, nullptr);
  ASSERT_NE(main, 0u);
  ShowWindow(main, SW_SHOWNORMAL);
  EXPECT_TRUE(x_place_becomes(main, RECT{200, 150, 500, 350}));
  struct Move {
    const char* name;
    RECT to;
  } moves[] = {
      {"a move", {450, 320, 750, 520}},
      {"a move and a new size", {40, 60, 440, 310}},
      {"partly off the screen", {1100, 700, 1500, 950}},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    SetWindowPos(main, 0, m.to.left, m.to.top, m.to.right - m.to.left, m.to.bottom - m.to.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(x_place_becomes(main, m.to));
    run_for(2 * display::GtkBackend::kPlaceSettleMs);
    RECT rect{};
    GetWindowRect(main, &rect);
    EXPECT_EQ(rect, m.to) << "the window manager's record moved by itself";
  }
  // The X window manager moves it: _NET_MOVERESIZE_WINDOW from another client, x and y given.
  velmora_test::OtherClient pager;
  ASSERT_NE(pager.display, nullptr);
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = GDK_WINDOW_XID(gtk().top_window(main)->gdk_window());
  request.xclient.message_type = XInternAtom(pager.display, "_NET_MOVERESIZE_WINDOW", False);
  request.xclient.format = 32;
  request.xclient.data.l[0] = StaticGravity | (1 << 8) | (1 << 9) | (2 << 12);  // x, y; from a pager
  request.xclient.data.l[1] = 333;
  request.xclient.data.l[2] = 222;
  XSendEvent(pager.display, DefaultRootWindow(pager.display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(pager.display);
  const RECT moved{333, 222, 733, 472};
  EXPECT_TRUE(x_place_becomes(main, moved));
  RECT rect{};
  EXPECT_TRUE(run_until([&] { return GetWindowRect(main, &rect) && rect == moved; }, 3000))
      << rect.left << "," << rect.top << " - " << rect.right << "," << rect.bottom;
  DestroyWindow(main);
}

// A pop-up opened from the program's window takes the activation as the toolkit's menu does, and a
// click on another program's window takes the activation away from it. Keys typed at once after it
// opens reach it.
TEST_F(DesktopTest, PopUpTakesKeysAndLosesTheActivationToAClickElsewhere) {
  HWND main = CreateWindowExA(WS_EX_APPWINDOW, "DesktopTest", "main", WS_POPUP | WS_MINIMIZEBOX | WS_SYSMENU, 100,
                              100, 300, 200, 0, 0, 0, nullptr);
  ShowWindow(main, SW_SHOWNORMAL);
  ASSERT_TRUE(x_place_becomes(main, RECT{100, 100, 400, 300}));
  // Another program's window, beside it.
  velmora_test::OtherClient other;
  ASSERT_NE(other.display, nullptr);
  Window other_window = XCreateSimpleWindow(other.display, DefaultRootWindow(other.display), 700, 100, 200, 200, 0, 0,
                                            0xFFFFFF);
  XMapWindow(other.display, other_window);
  XFlush(other.display);
  // The user works in the program's window: the X window manager has given it the focus (to the
  // X window, or to the child GDK keeps for the focus).
  Display* dpy = velmora_test::x_display();
  auto x_focus_is = [&](HWND hwnd) {
    Window focus = 0, root = 0, parent = 0, *children = nullptr;
    int revert = 0;
    unsigned count = 0;
    XGetInputFocus(dpy, &focus, &revert);
    if (focus == None || focus == PointerRoot) return false;
    XQueryTree(dpy, focus, &root, &parent, &children, &count);
    if (children) XFree(children);
    const Window mine = GDK_WINDOW_XID(gtk().top_window(hwnd)->gdk_window());
    return focus == mine || parent == mine;
  };
  // The click is the user's last action before the menu opens: it has reached the window (a menu
  // opens from the handling of such an event, after it), not only moved the X focus.
  auto work_in_main = [&] {
    g_messages.clear();
    velmora_test::fake_click(200, 200);
    return run_until([&] {
      return !messages_of(main, WM_LBUTTONUP).empty() && GetActiveWindow() == main && x_focus_is(main);
    }, 10000);
  };
  ASSERT_TRUE(work_in_main());
  HWND menu = CreateWindowExA(kMenuExStyle, "DesktopTest", "", kMenuStyle, 0, 0, 120, 90, main, 0, 0, nullptr);
  win::detail::OwnedImage image(120, 90);
  std::fill(image.pixels.begin(), image.pixels.end(), 0xFF3060A0u);
  ASSERT_TRUE(win::detail::window_set_layered_image(menu, nullptr, image, 255));
  for (const POINT& at : {POINT{150, 150}, POINT{250, 120}}) {
    SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
    g_messages.clear();
    SetWindowPos(menu, HWND_TOPMOST, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(menu, SW_SHOWNA);
    SetForegroundWindow(menu);
    ASSERT_TRUE(x_place_becomes(menu, RECT{at.x, at.y, at.x + 120, at.y + 90}));
    // The keys a user types once the menu shows and the window manager has settled the X focus
    // on one of the program's windows (while openbox maps the menu, it may be nowhere for a
    // moment): the window manager of the program routes them to the menu it made active.
    ASSERT_TRUE(run_until([&] { return x_focus_is(menu) || x_focus_is(main); }, 10000))
        << "the X focus is in none of the program's windows";
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, XK_Escape), True, CurrentTime);
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, XK_Escape), False, CurrentTime);
    XFlush(dpy);
    EXPECT_TRUE(run_until([&] { return !messages_of(menu, WM_KEYDOWN).empty(); }, 10000)) << "no key reached it";
    velmora_test::fake_click(800, 200);
    EXPECT_TRUE(run_until([&] {
      for (const Recorded& r : messages_of(menu, WM_ACTIVATE)) {
        if (r.lparam == WA_INACTIVE) return true;
      }
      return false;
    }, 10000)) << "it stayed active";
    ShowWindow(menu, SW_HIDE);
    ASSERT_TRUE(work_in_main());
  }
  DestroyWindow(menu);
  DestroyWindow(main);
}

// A dialog's shadow as the toolkit makes it: an owned, layered, click-through, disabled pop-up
// around the dialog, 6 pixels wider on every side, faint where it shows and clear over the
// dialog. The X window manager never frames or stacks it (override-redirect), it lies directly
// below the dialog's frame, and every click on the dialog reaches the dialog, also after the
// dialog moved.
TEST_F(DesktopTest, AShadowIsNoManagedWindowAndLetsEveryClickReachItsDialog) {
  HWND main = CreateWindowExA(WS_EX_APPWINDOW, "DesktopTest", "main", WS_POPUP | WS_MINIMIZEBOX | WS_SYSMENU, 100,
                              100, 600, 400, 0, 0, 0, nullptr);
  ShowWindow(main, SW_SHOWNORMAL);
  ASSERT_TRUE(x_place_becomes(main, RECT{100, 100, 700, 500}));
  HWND dialog = CreateWindowExA(WS_EX_LAYERED, "DesktopTest", "dialog", WS_POPUP, 200, 150, 300, 200, main, 0, 0,
                                nullptr);
  win::detail::OwnedImage pixels(300, 200);
  std::fill(pixels.pixels.begin(), pixels.pixels.end(), 0xFFF0F0F0u);
  ASSERT_TRUE(win::detail::window_set_layered_image(dialog, nullptr, pixels, 255));
  constexpr int kShadow = 6;
  HWND shadow = CreateWindowExA(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE, "DesktopTest", "",
                                WS_POPUP | WS_DISABLED, 0, 0, 0, 0, dialog, 0, 0, nullptr);
  ASSERT_NE(shadow, 0u);
  auto place_shadow = [&] {
    RECT r{};
    GetWindowRect(dialog, &r);
    const int w = r.right - r.left + 2 * kShadow;
    const int h = r.bottom - r.top + 2 * kShadow;
    SetWindowPos(shadow, 0, r.left - kShadow, r.top - kShadow, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    win::detail::OwnedImage faint(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool band = x < kShadow || y < kShadow || x >= w - kShadow || y >= h - kShadow;
        faint.pixels[static_cast<std::size_t>(y) * w + x] = band ? 0x20000000u : 0;
      }
    }
    ASSERT_TRUE(win::detail::window_set_layered_image(shadow, nullptr, faint, 255));
  };
  ShowWindow(dialog, SW_SHOWNORMAL);
  place_shadow();
  ShowWindow(shadow, SW_SHOWNA);
  ASSERT_TRUE(x_place_becomes(dialog, RECT{200, 150, 500, 350}));
  ASSERT_TRUE(x_place_becomes(shadow, RECT{194, 144, 506, 356}));

  Display* dpy = velmora_test::x_display();
  const Window shadow_x = GDK_WINDOW_XID(gtk().top_window(shadow)->gdk_window());
  XWindowAttributes attributes{};
  ASSERT_TRUE(XGetWindowAttributes(dpy, shadow_x, &attributes));
  EXPECT_TRUE(attributes.override_redirect) << "the X window manager manages the shadow";
  // The root's child that holds the dialog (the window manager's frame): the shadow is the one
  // directly below it.
  auto root_child_of = [&](Window w) {
    for (;;) {
      Window root = 0, parent = 0, *children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(dpy, w, &root, &parent, &children, &count)) return w;
      if (children) XFree(children);
      if (parent == root || parent == None) return w;
      w = parent;
    }
  };
  auto directly_below_the_dialog = [&] {
    const Window frame = root_child_of(GDK_WINDOW_XID(gtk().top_window(dialog)->gdk_window()));
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count);
    bool below = false;
    for (unsigned i = 1; i < count; ++i) below = below || (children[i] == frame && children[i - 1] == shadow_x);
    if (children) XFree(children);
    return below;
  };
  EXPECT_TRUE(run_until(directly_below_the_dialog, 3000)) << "the shadow is not directly below its dialog";

  // Clicks near the dialog's edges, inside the shadow's rectangle, reach the dialog.
  for (const POINT& at : {POINT{202, 152}, POINT{497, 347}, POINT{350, 250}}) {
    SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
    g_messages.clear();
    velmora_test::fake_click(at.x, at.y);
    ASSERT_TRUE(run_until([&] { return !messages_of(dialog, WM_LBUTTONUP).empty(); }, 5000))
        << "the click did not reach the dialog";
    auto downs = messages_of(dialog, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].lparam, MAKELPARAM(at.x - 200, at.y - 150));
  }
  // Moved with its dialog, it stays below it and lets the clicks through.
  SetWindowPos(dialog, 0, 260, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  place_shadow();
  ASSERT_TRUE(x_place_becomes(shadow, RECT{254, 194, 566, 406}));
  EXPECT_TRUE(run_until(directly_below_the_dialog, 3000)) << "the moved shadow is not directly below its dialog";
  g_messages.clear();
  velmora_test::fake_click(262, 202);
  EXPECT_TRUE(run_until([&] { return !messages_of(dialog, WM_LBUTTONUP).empty(); }, 5000))
      << "the click did not reach the moved dialog";
  DestroyWindow(dialog);
  DestroyWindow(main);
}

// GetCursorPos answers where the X pointer is, also where it went outside every window of the
// program (over the desktop, over another program's window): no X event told the program of it.
TEST_F(DesktopTest, CursorPositionIsTheXPointersOutsideTheProgramsWindows) {
  HWND main = CreateWindowExA(WS_EX_APPWINDOW, "DesktopTest", "main", WS_POPUP | WS_MINIMIZEBOX | WS_SYSMENU, 100,
                              100, 300, 200, 0, 0, 0, nullptr);
  ShowWindow(main, SW_SHOWNORMAL);
  ASSERT_TRUE(x_place_becomes(main, RECT{100, 100, 400, 300}));
  const POINT points[] = {{150, 160}, {900, 650}, {0, 25}, {1279, 799}};
  for (const POINT& p : points) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    velmora_test::fake_motion(p.x, p.y);
    run_for(50);
    POINT at{};
    ASSERT_TRUE(GetCursorPos(&at));
    EXPECT_EQ(at, p);
  }
  DestroyWindow(main);
}

}  // namespace
