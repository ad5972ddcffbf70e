#include "platform/display/gtk/gtk_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>

#include <X11/Xatom.h>
#include <glib/gstdio.h>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/gtk/gtk_desktop.h"
#include "platform/shell/notify_icon.h"
#include "platform/win/caret.h"
#include "platform/win/clipboard.h"
#include "platform/win/codepage.h"
#include "platform/win/global_memory.h"
#include "platform/win/imm.h"
#include "platform/win/gdi.h"
#include "platform/win/surface.h"
#include "platform/win/user.h"

#include "tests/platform/display/gtk/fake_tray.h"
#include "tests/platform/display/gtk/fake_window_manager.h"
#include "tests/platform/display/gtk/gtk_dialogs.h"
#include "tests/platform/display/gtk/run_messages.h"
#include "tests/platform/display/gtk/x_keyboard_layout.h"
#include "tests/platform/display/gtk/x_screen.h"
#include <X11/XKBlib.h>

// Fontconfig keeps its caches to the end of the process: not leaks of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using namespace win;
using velmora_test::fake_button;
using velmora_test::fake_motion;
using velmora_test::screen_pixel;
using velmora_test::x_display;

struct Recorded {
  HWND hwnd;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
};

std::vector<Recorded> g_messages;
constexpr UINT kTrayMessage = 0x8000 + 1;  // WM_APP + 1

bool interesting(UINT message) {
  return (message >= WM_MOUSEMOVE && message <= 0x020A) || message == WM_KEYDOWN ||
         message == WM_KEYUP || message == WM_CHAR || message == WM_DROPFILES || message == WM_IME_CHAR ||
         message == WM_MOUSELEAVE || message == WM_EXITSIZEMOVE || message == WM_NCLBUTTONDOWN ||
         message == kTrayMessage || message >= 0xC000;  // registered messages
}

std::vector<std::string> g_dropped;

LRESULT record(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (interesting(message)) g_messages.push_back(Recorded{hwnd, message, wparam, lparam});
  if (message == WM_DROPFILES) {
    auto drop = static_cast<HDROP>(wparam);
    for (UINT i = 0, n = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0); i < n; ++i) {
      char name[512];
      DragQueryFileA(drop, i, name, sizeof name);
      g_dropped.emplace_back(name);
    }
    DragFinish(drop);
    return 0;
  }
  // The top strip of a window is its caption: pressing there moves the window.
  if (message == WM_NCHITTEST) {
    RECT r;
    GetWindowRect(hwnd, &r);
    if (GET_Y_LPARAM(lparam) - r.top < 10) return HTCAPTION;
  }
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

class GtkBackendTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_EQ(velmora_test::open_gtk_backend(), "");
    WNDCLASSEXA wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = record;
    wc.lpszClassName = "GtkBackendTest";
    WNDCLASSEXA known;
    ASSERT_TRUE(GetClassInfoExA(0, wc.lpszClassName, &known) || RegisterClassExA(&wc) != 0);
    g_messages.clear();
    g_dropped.clear();
  }

  display::GtkBackend& gtk() { return static_cast<display::GtkBackend&>(display::backend()); }

  bool run_until(const std::function<bool()>& done, int timeout_ms = 5000) {
    return velmora_test::run_messages_until(done, timeout_ms);
  }
  void run_for(int ms) { velmora_test::run_messages_for(ms); }
  // Whether the back end sees the X window manager that has just started. GDK looks for one again
  // at most every 15 s: an earlier test of the process may have had it look shortly before.
  bool window_manager_seen() {
    return run_until([] {
      return gdk_x11_screen_supports_net_wm_hint(gdk_screen_get_default(),
                                                 gdk_atom_intern_static_string("_NET_WM_MOVERESIZE")) != FALSE;
    }, 20000);
  }
  // Whether the work area becomes `expected`. GDK answers from what it knows of the X window
  // manager, and looks for one again at most every 15 s: a window manager that has just come or
  // gone shows within that time.
  bool work_area_becomes(const RECT& expected) {
    RECT work{};
    const bool became = run_until(
        [&] { return SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0) && work == expected; }, 20000);
    EXPECT_EQ(work, expected);
    return became;
  }

  HWND make(DWORD ex_style, const RECT& r) {
    HWND hwnd = CreateWindowExA(ex_style, "GtkBackendTest", "", WS_POPUP, r.left, r.top,
                                r.right - r.left, r.bottom - r.top, 0, 0, 0, nullptr);
    EXPECT_NE(hwnd, 0u);
    return hwnd;
  }
  bool mapped(HWND hwnd) {
    display::GtkTopWindow* window = gtk().top_window(hwnd);
    return window && gtk_widget_get_mapped(window->widget());
  }
  void show_and_wait(HWND hwnd) {
    ShowWindow(hwnd, 8 /* SW_SHOWNA */);
    ASSERT_TRUE(run_until([&] { return mapped(hwnd); })) << "window " << hwnd << " never mapped";
    run_for(150);
  }
  // A window shown with the keyboard focus, the pointer over it: Xvfb's focus follows the
  // pointer when no window manager runs.
  HWND keyboard_window() {
    HWND hwnd = make(0, RECT{100, 100, 300, 250});
    show_and_wait(hwnd);
    SetActiveWindow(hwnd);
    SetFocus(hwnd);
    velmora_test::fake_motion(150, 150);
    run_for(50);
    return hwnd;
  }
  // Presses and releases F5, which types nothing on every layout, and waits for its release: the
  // keys pressed before it are in.
  bool keys_taken_in(HWND hwnd) {
    Display* dpy = velmora_test::x_display();
    constexpr KeyCode kF5 = 71;
    XTestFakeKeyEvent(dpy, kF5, True, CurrentTime);
    XTestFakeKeyEvent(dpy, kF5, False, CurrentTime);
    XFlush(dpy);
    return run_until([&] {
      for (const Recorded& r : messages_of(hwnd, {WM_KEYUP})) {
        if (r.wparam == 0x74) return true;
      }
      return false;
    }, 3000);
  }
  // The characters `hwnd` got (WM_CHAR), as bytes.
  std::string typed_into(HWND hwnd) {
    std::string typed;
    for (const Recorded& r : messages_of(hwnd, {WM_CHAR})) typed.push_back(static_cast<char>(r.wparam));
    return typed;
  }
  std::vector<Recorded> messages_of(HWND hwnd, std::initializer_list<UINT> kinds) {
    std::vector<Recorded> found;
    for (const Recorded& r : g_messages) {
      if (r.hwnd != hwnd) continue;
      for (UINT k : kinds) {
        if (r.message == k) found.push_back(r);
      }
    }
    return found;
  }
};

std::uint32_t premultiplied(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r * a / 255 << 16) | (g * a / 255 << 8) | (b * a / 255);
}

// A layered window's pushed image on the X screen: with no compositor a pixel shows its
// premultiplied colour over black, as the headless composition over a black desktop does, and the
// window is cut where it is transparent.
TEST_F(GtkBackendTest, LayeredWindowShowsItsPushedPixels) {
  velmora_test::DesktopBackground desktop(0x3366AA);
  HWND hwnd = make(WS_EX_LAYERED | WS_EX_TOOLWINDOW, RECT{0, 0, 10, 10});
  win::detail::OwnedImage image(64, 48);
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) {
      image.at(x, y) = y < 24 ? premultiplied(255, 30, 160, 220) : premultiplied(102, 255, 255, 0);
    }
  }
  image.at(63, 47) = 0;
  POINT position{150, 90};
  ASSERT_TRUE(win::detail::window_set_layered_image(hwnd, &position, image, 255));
  show_and_wait(hwnd);
  struct Probe {
    int x, y;
    std::uint32_t rgb;
  } probes[] = {
      {150, 90, 0x1EA0DC},   // opaque, top-left corner
      {213, 113, 0x1EA0DC},  // opaque, last column
      {160, 130, 0x666600},  // 40 % yellow over black
      {213, 137, 0x3366AA},  // transparent: the desktop
  };
  for (const Probe& p : probes) EXPECT_EQ(screen_pixel(p.x, p.y), p.rgb) << p.x << "," << p.y;
  // The window manager's rectangle and the X window agree.
  RECT rect;
  ASSERT_TRUE(GetWindowRect(hwnd, &rect));
  EXPECT_EQ(rect, (RECT{150, 90, 214, 138}));
  DestroyWindow(hwnd);
}

// The polls of GLib's default context, counted by the time-out they were given.
struct Polls {
  int waiting = 0;  // a time-out other than 0: the thread may sleep
  int looks = 0;    // a time-out of 0: a look that finds what is there and goes on
};
Polls g_polls;

gint counting_poll(GPollFD* fds, guint count, gint timeout) {
  ++(timeout == 0 ? g_polls.looks : g_polls.waiting);
  return g_poll(fds, count, timeout);
}

// The polls that `run` makes through GLib's default context.
template <typename Run>
Polls polls_of(Run run) {
  GMainContext* context = g_main_context_default();
  const GPollFunc before = g_main_context_get_poll_func(context);
  g_polls = {};
  g_main_context_set_poll_func(context, counting_poll);
  run();
  g_main_context_set_poll_func(context, before);
  return g_polls;
}

// A wait that runs to its time-out (as the main loop's until the next tick) sleeps in one poll and
// ends: it does not poll once more, without waiting, once its time is up.
TEST_F(GtkBackendTest, AWaitThatRunsToItsTimeOutPollsOnce) {
  run_for(100);
  constexpr int kWaits = 6;
  int timed_out = 0;
  const Polls polls = polls_of([&] {
    for (int i = 0; i < kWaits; ++i) timed_out += gtk().wait(30, -1) == display::WaitResult::Timeout ? 1 : 0;
  });

  EXPECT_EQ(timed_out, kWaits);
  EXPECT_GE(polls.waiting, kWaits);
  // An X event that came just before a wait's end may leave one look.
  EXPECT_LT(polls.looks, kWaits / 2) << polls.waiting << " polls that waited";
}

// A look (a wait without a time-out, as each GetMessage and PeekMessage makes) that finds nothing
// to run polls once: it does not ask GLib again whether something is pending.
TEST_F(GtkBackendTest, ALookThatFindsNothingPollsOnce) {
  run_for(100);
  constexpr int kLooks = 6;
  int nothing = 0;
  const Polls polls = polls_of([&] {
    for (int i = 0; i < kLooks; ++i) nothing += gtk().wait(0, -1) == display::WaitResult::Timeout ? 1 : 0;
  });

  EXPECT_EQ(nothing, kLooks);
  EXPECT_EQ(polls.waiting, 0);
  // An X event that came meanwhile may add a poll; two a look are one too many.
  EXPECT_LE(polls.looks, kLooks + 2);
}

// A message loop whose next message is its timer sleeps until the timer in one poll a tick: it
// does not look at the back end without waiting first, when a wait would find the same at once.
TEST_F(GtkBackendTest, ALoopWaitingForItsTimerSleepsWithoutALookFirst) {
  HWND hwnd = make(0, RECT{100, 100, 200, 150});
  show_and_wait(hwnd);
  run_for(100);
  constexpr int kTicks = 6;
  ASSERT_NE(SetTimer(hwnd, 7, 30, nullptr), 0u);
  int ticks = 0;
  const Polls polls = polls_of([&] {
    MSG msg;
    while (ticks < kTicks && GetMessageA(&msg, 0, 0, 0) > 0) {
      if (msg.message == WM_TIMER && msg.hwnd == hwnd) ++ticks;
      DispatchMessageA(&msg);
    }
  });
  KillTimer(hwnd, 7);

  EXPECT_EQ(ticks, kTicks);
  EXPECT_GE(polls.waiting, kTicks);
  // An X event that came just before a wait may leave a look or two.
  EXPECT_LT(polls.looks, kTicks / 2) << polls.waiting << " polls that waited";
  DestroyWindow(hwnd);
}

// A look that finds events Xlib has read already (as a flush reads the completion of a frame
// pushed through shared memory) hands them out without a poll first: it polls once, to see that
// nothing more came.
TEST_F(GtkBackendTest, ALookHandsOutWhatXlibHasReadWithoutAPollFirst) {
  HWND hwnd = make(0, RECT{100, 100, 200, 150});
  show_and_wait(hwnd);
  run_for(100);
  Display* dpy = x_display();
  const Window window = GDK_WINDOW_XID(gtk().top_window(hwnd)->gdk_window());
  const Atom atom = XInternAtom(dpy, "VELMORA_TEST_LOOK", False);
  constexpr int kLooks = 4;
  int queued = 0;
  const Polls polls = polls_of([&] {
    for (long i = 0; i < kLooks; ++i) {
      // GDK watches its windows' properties; the round trip reads the change's event.
      XChangeProperty(dpy, window, atom, XA_INTEGER, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&i), 1);
      XSync(dpy, False);
      queued += XEventsQueued(dpy, QueuedAlready) > 0 ? 1 : 0;
      gtk().wait(0, -1);
    }
  });
  XDeleteProperty(dpy, window, atom);

  EXPECT_EQ(queued, kLooks);
  EXPECT_EQ(polls.waiting, 0);
  // One poll a look; an X event that came meanwhile may add one.
  EXPECT_LE(polls.looks, kLooks + 1);
  DestroyWindow(hwnd);
}

// A synthetic X click arrives as client messages at client coordinates, with the double click
// made of the second press, and the wheel as WM_MOUSEWHEEL.
TEST_F(GtkBackendTest, SyntheticXInputArrivesAsMouseMessages) {
  HWND hwnd = make(0, RECT{100, 100, 300, 250});
  show_and_wait(hwnd);
  fake_motion(130, 140);
  ASSERT_TRUE(run_until([&] { return !messages_of(hwnd, {WM_MOUSEMOVE}).empty(); }, 3000));
  EXPECT_EQ(messages_of(hwnd, {WM_MOUSEMOVE}).back().lparam, MAKELPARAM(30, 40));
  g_messages.clear();
  for (int i = 0; i < 2; ++i) {
    fake_button(1, true);
    fake_button(1, false);
  }
  auto clicks = [&] { return messages_of(hwnd, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}); };
  ASSERT_TRUE(run_until([&] { return clicks().size() >= 4; }, 3000)) << clicks().size();
  std::vector<UINT> kinds;
  for (const Recorded& r : clicks()) {
    kinds.push_back(r.message);
    EXPECT_EQ(r.lparam, MAKELPARAM(30, 40));
  }
  EXPECT_EQ(kinds, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
  fake_button(3, true);
  fake_button(3, false);
  fake_button(4, true);  // the wheel away from the user
  fake_button(4, false);
  ASSERT_TRUE(run_until([&] { return !messages_of(hwnd, {0x020A}).empty(); }, 3000));
  EXPECT_EQ(messages_of(hwnd, {WM_RBUTTONDOWN}).size(), 1u);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(messages_of(hwnd, {0x020A}).front().wparam)), 120);
  DestroyWindow(hwnd);
}

// Clicks pass a click-through layered window, and the fully transparent pixels of any layered
// window, and reach the window below; the X server and the window manager agree on where.
TEST_F(GtkBackendTest, ClicksPassClickThroughWindowsAndTransparentPixels) {
  struct Case {
    const char* name;
    DWORD ex_style;
    std::uint32_t pixel;
    bool reaches_below;
  } cases[] = {
      {"click-through window", WS_EX_LAYERED | WS_EX_TRANSPARENT, 0xFF00FF00u, true},
      {"transparent pixels", WS_EX_LAYERED, 0x00000000u, true},
      {"opaque layered window", WS_EX_LAYERED, 0xFF00FF00u, false},
  };
  HWND below = make(0, RECT{300, 300, 500, 500});
  show_and_wait(below);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_messages.clear();
    HWND above = make(c.ex_style | WS_EX_TOPMOST, RECT{0, 0, 1, 1});
    win::detail::OwnedImage image(100, 100);
    std::fill(image.pixels.begin(), image.pixels.end(), c.pixel);
    POINT position{320, 320};
    ASSERT_TRUE(win::detail::window_set_layered_image(above, &position, image, 255));
    show_and_wait(above);
    if (c.pixel >> 24) {
      EXPECT_EQ(screen_pixel(350, 360), 0x00FF00u);  // the layered window is on top
    }
    fake_motion(350, 360);
    fake_button(1, true);
    fake_button(1, false);
    HWND expected = c.reaches_below ? below : above, other = c.reaches_below ? above : below;
    ASSERT_TRUE(run_until([&] { return !messages_of(expected, {WM_LBUTTONUP}).empty(); }, 3000));
    // A second click on the window below, at the same place, is a double click.
    auto downs = messages_of(expected, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].lparam, c.reaches_below ? MAKELPARAM(50, 60) : MAKELPARAM(30, 40));
    EXPECT_TRUE(messages_of(other, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP}).empty());
    DestroyWindow(above);
    run_for(50);
  }
  DestroyWindow(below);
}

// Keys from the X keyboard: their virtual-key codes come from the unshifted key (Shift+1 is
// still the key '1'), and TranslateMessage gives the characters of the shifted ones.
TEST_F(GtkBackendTest, KeysArriveWithTheirCodesAndCharacters) {
  HWND hwnd = keyboard_window();
  Display* dpy = x_display();
  struct Case {
    KeySym key;
    bool shifted;
    WPARAM virtual_key;
    WPARAM character;  // 0: none
  } cases[] = {
      {XK_a, false, 'A', 'a'},      {XK_a, true, 'A', 'A'},        {XK_1, true, '1', '!'},
      {XK_Return, false, 0x0D, 13}, {XK_Left, false, 0x25, 0},     {XK_F5, false, 0x74, 0},
      {XK_space, false, 0x20, ' '}, {XK_minus, false, 0xBD, '-'},
  };
  KeyCode shift = XKeysymToKeycode(dpy, XK_Shift_L);
  for (const Case& c : cases) {
    SCOPED_TRACE(XKeysymToString(c.key) + std::string(c.shifted ? " with shift" : ""));
    g_messages.clear();
    KeyCode code = XKeysymToKeycode(dpy, c.key);
    if (c.shifted) XTestFakeKeyEvent(dpy, shift, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    if (c.shifted) XTestFakeKeyEvent(dpy, shift, False, CurrentTime);
    XFlush(dpy);
    UINT last_up = c.shifted ? 0x10 : static_cast<UINT>(c.virtual_key);
    ASSERT_TRUE(run_until([&] {
      for (const Recorded& r : messages_of(hwnd, {WM_KEYUP})) {
        if (r.wparam == last_up) return true;
      }
      return false;
    }, 3000));
    std::vector<WPARAM> downs, chars;
    for (const Recorded& r : messages_of(hwnd, {WM_KEYDOWN})) downs.push_back(r.wparam);
    for (const Recorded& r : messages_of(hwnd, {WM_CHAR})) chars.push_back(r.wparam);
    std::vector<WPARAM> expected_downs;
    if (c.shifted) expected_downs.push_back(0x10);
    expected_downs.push_back(c.virtual_key);
    EXPECT_EQ(downs, expected_downs);
    EXPECT_EQ(chars, c.character ? std::vector<WPARAM>{c.character} : std::vector<WPARAM>{});
  }
  DestroyWindow(hwnd);
}

// Keys of layouts other than US, pressed by the key codes such a keyboard sends: each types what
// its layout says in the layout's group and level (Shift, AltGr, a Cyrillic group), and its
// virtual-key code is the letter or digit it stands for there (the French top row's digits come
// with Shift; a Russian key's letter is the one it has in the Latin group beside it, or, with no
// Latin group, the one its place has in the US layout).
TEST_F(GtkBackendTest, KeysTypeWhatTheirLayoutSays) {
  HWND hwnd = keyboard_window();
  Display* dpy = x_display();
  // Key codes of the X server's evdev keyboard, the same places on every layout.
  constexpr KeyCode kShift = 50, kAltGr = 108, kCtrl = 37;
  struct Case {
    std::vector<KeyCode> held;
    KeyCode key;
    WPARAM virtual_key;     // 0: no key message
    const char* typed;      // UTF-8
  };
  struct Layout {
    const char* layouts;
    std::vector<Case> cases;
  };
  const std::vector<Layout> layouts = {
      {"de",
       {{{kShift}, 16, '7', "/"}, {{kShift}, 11, '2', "\""}, {{kAltGr}, 24, 'Q', "@"}, {{}, 29, 'Z', "z"},
        {{kShift}, 20, 0xBF, "?"}}},
      {"fr", {{{kShift}, 11, '2', "2"}, {{kShift}, 19, '0', "0"}, {{kAltGr}, 19, '0', "@"}, {{}, 24, 'A', "a"}}},
      {"gb", {{{kShift}, 11, '2', "\""}, {{kShift}, 48, 0xDE, "@"}}},
      {"ru,us", {{{kCtrl}, 54, 'C', "\x03"}, {{}, 38, 0, "\xD1\x84"}}},
      {"ru", {{{kCtrl}, 54, 'C', "\x03"}, {{kCtrl}, 38, 'A', "\x01"}, {{}, 38, 0, "\xD1\x84"}}},
  };
  const char* display_name = std::getenv("DISPLAY");
  ASSERT_NE(display_name, nullptr);
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.layouts);
    velmora_test::KeyboardLayout set(display_name, layout.layouts);
    ASSERT_TRUE(set.set()) << "setxkbmap cannot set " << layout.layouts;
    run_for(200);  // GDK reloads its key map
    for (const Case& c : layout.cases) {
      SCOPED_TRACE(c.typed);
      g_messages.clear();
      for (KeyCode held : c.held) XTestFakeKeyEvent(dpy, held, True, CurrentTime);
      XTestFakeKeyEvent(dpy, c.key, True, CurrentTime);
      XTestFakeKeyEvent(dpy, c.key, False, CurrentTime);
      for (KeyCode held : c.held) XTestFakeKeyEvent(dpy, held, False, CurrentTime);
      ASSERT_TRUE(keys_taken_in(hwnd));
      std::vector<WPARAM> downs;
      for (const Recorded& r : messages_of(hwnd, {WM_KEYDOWN})) {
        if (r.wparam != 0x10 && r.wparam != 0x11 && r.wparam != 0x74) downs.push_back(r.wparam);
      }
      EXPECT_EQ(downs, c.virtual_key ? std::vector<WPARAM>{c.virtual_key} : std::vector<WPARAM>{});
      EXPECT_EQ(typed_into(hwnd), win::utf8_to_ansi(c.typed));
    }
  }
  DestroyWindow(hwnd);
}

// A dead key pressed and then left by its box (the composition cancelled, as a box cancels it when
// it loses the focus) is gone: the next key types its own character. Not cancelled, it composes
// with the next key.
TEST_F(GtkBackendTest, ACancelledCompositionTakesADeadKeyWithIt) {
  // (The back end is open: DISPLAY names the display.)
  velmora_test::KeyboardLayout german(std::getenv("DISPLAY"), "de");
  ASSERT_TRUE(german.set());
  // Key codes of the X server's evdev keyboard: the German dead circumflex, E and Shift.
  constexpr KeyCode kDeadCircumflex = 49, kE = 26, kShift = 50;
  const HWND hwnd = keyboard_window();
  Display* dpy = x_display();
  run_for(200);  // GDK reloads its key map
  for (const bool cancelled : {false, true}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "not cancelled");
    g_messages.clear();
    // The dead key has no key message; Shift, which leaves it pending, tells when it is in.
    XTestFakeKeyEvent(dpy, kDeadCircumflex, True, CurrentTime);
    XTestFakeKeyEvent(dpy, kDeadCircumflex, False, CurrentTime);
    XTestFakeKeyEvent(dpy, kShift, True, CurrentTime);
    XTestFakeKeyEvent(dpy, kShift, False, CurrentTime);
    XSync(dpy, False);
    ASSERT_TRUE(run_until([&] { return !messages_of(hwnd, {WM_KEYUP}).empty(); }, 3000));
    if (cancelled) {
      const HIMC himc = ImmGetContext(hwnd);
      EXPECT_TRUE(ImmNotifyIME(himc, NI_COMPOSITIONSTR, CPS_CANCEL, 0));
      ImmReleaseContext(hwnd, himc);
    }
    XTestFakeKeyEvent(dpy, kE, True, CurrentTime);
    XTestFakeKeyEvent(dpy, kE, False, CurrentTime);
    ASSERT_TRUE(keys_taken_in(hwnd));
    EXPECT_EQ(typed_into(hwnd), win::utf8_to_ansi(cancelled ? "e" : "\xC3\xAA"));
  }
  DestroyWindow(hwnd);
}

// A key held down while none of our windows had the keyboard is held for the key state once the
// focus comes back, by the virtual key its events have: in the keyboard's group now (French, the
// second), not in the map's first (US).
TEST_F(GtkBackendTest, KeyStateReadAfterAFocusChangeMapsKeysInTheCurrentGroup) {
  const char* display_name = std::getenv("DISPLAY");
  ASSERT_NE(display_name, nullptr);
  velmora_test::KeyboardLayout layout(display_name, "us,fr");
  ASSERT_TRUE(layout.set());
  HWND hwnd = keyboard_window();
  Display* dpy = x_display();
  XkbLockGroup(dpy, XkbUseCoreKbd, 1);
  XSync(dpy, False);
  run_for(200);
  const Window mine = GDK_WINDOW_XID(gtk().top_window(hwnd)->gdk_window());
  constexpr KeyCode kFrenchA = 24;  // Q on a US keyboard
  XSetInputFocus(dpy, None, RevertToNone, CurrentTime);
  XSync(dpy, False);
  run_for(150);
  XTestFakeKeyEvent(dpy, kFrenchA, True, CurrentTime);
  XSync(dpy, False);
  run_for(100);
  XSetInputFocus(dpy, mine, RevertToPointerRoot, CurrentTime);
  XSync(dpy, False);
  EXPECT_TRUE(run_until([] { return GetKeyState('A') < 0; }, 3000)) << "the key held is not 'A'";
  EXPECT_GE(GetKeyState('Q'), 0);
  XTestFakeKeyEvent(dpy, kFrenchA, False, CurrentTime);
  XkbLockGroup(dpy, XkbUseCoreKbd, 0);
  XSync(dpy, False);
  run_for(100);
  DestroyWindow(hwnd);
}

// A character that no plain key gives, as an input method commits it, arrives as its double-byte
// code in WM_IME_CHAR.
TEST_F(GtkBackendTest, CommittedChineseTextArrivesAsImeCharacters) {
  HWND hwnd = keyboard_window();
  // A spare key code made to type U+9891, as a keyboard layout for it would.
  Display* dpy = x_display();
  int min_code = 0, max_code = 0;
  XDisplayKeycodes(dpy, &min_code, &max_code);
  KeySym symbol = 0x01009891;
  KeyCode spare = static_cast<KeyCode>(max_code - 1);
  XChangeKeyboardMapping(dpy, spare, 1, &symbol, 1);
  XSync(dpy, False);
  run_for(150);  // GDK reloads its key map
  XTestFakeKeyEvent(dpy, spare, True, CurrentTime);
  XTestFakeKeyEvent(dpy, spare, False, CurrentTime);
  XFlush(dpy);
  ASSERT_TRUE(run_until([&] { return !messages_of(hwnd, {WM_IME_CHAR}).empty(); }, 3000));
  std::string expected = "频";  // code page 936: two bytes
  ASSERT_EQ(expected.size(), 2u);
  WPARAM code = (WPARAM{static_cast<BYTE>(expected[0])} << 8) | static_cast<BYTE>(expected[1]);
  EXPECT_EQ(messages_of(hwnd, {WM_IME_CHAR}).front().wparam, code);
  // No key message stands for it: only the default procedure's WM_CHAR bytes may follow.
  EXPECT_EQ(messages_of(hwnd, {WM_CHAR, WM_IME_CHAR}).front().message, WM_IME_CHAR);
  EXPECT_TRUE(messages_of(hwnd, {WM_KEYDOWN}).empty());
  DestroyWindow(hwnd);
}

// Files dropped over X on a window that accepts them arrive as WM_DROPFILES with ANSI names.
TEST_F(GtkBackendTest, DroppedFilesArriveAsDropFilesMessage) {
  HWND hwnd = make(0, RECT{400, 100, 600, 300});
  DragAcceptFiles(hwnd, TRUE);
  show_and_wait(hwnd);
  const char* uris[] = {"file:///tmp/%E9%A2%91%E8%B0%B1.wav", "file:///tmp/b.txt", nullptr};
  velmora_test::drag_uris(60, 60, 450, 200, uris);
  ASSERT_TRUE(run_until([&] { return !g_dropped.empty(); }, 5000));
  EXPECT_EQ(g_dropped, (std::vector<std::string>{"/tmp/频谱.wav", "/tmp/b.txt"}));
  DestroyWindow(hwnd);
}

// A caption drag of 40 x 15 pixels on a window at (200, 200): press on the caption strip, four
// moves, release, all from a timer, since the move loop runs inside the press's dispatch. Answers
// the window's rectangle once the loop ended.
std::optional<RECT> drag_caption(GtkBackendTest& test, HWND hwnd) {
  fake_motion(220, 205);
  test.run_for(50);
  static int step = 0;
  step = 0;
  UINT_PTR timer = SetTimer(0, 0, 30, +[](HWND, UINT, UINT_PTR, DWORD) {
    ++step;
    if (step == 1) fake_button(1, true);
    if (step >= 3 && step <= 6) fake_motion(220 + (step - 2) * 10, 205 + (step - 2) * 5);
    if (step >= 9) fake_button(1, false);  // until the loop takes it
  });
  bool ended = test.run_until([&] { return !test.messages_of(hwnd, {WM_EXITSIZEMOVE}).empty(); }, 5000);
  KillTimer(0, timer);
  RECT rect;
  if (!ended || !GetWindowRect(hwnd, &rect)) return std::nullopt;
  return rect;
}

// Without an X window manager (as under Xvfb) the window manager runs the move loop from X's
// motion events: the window follows the pointer, on the X screen too.
TEST_F(GtkBackendTest, CaptionDragMovesTheWindowAndEndsTheLoop) {
  HWND hwnd = make(0, RECT{200, 200, 360, 320});
  show_and_wait(hwnd);
  EXPECT_EQ(drag_caption(*this, hwnd), (RECT{240, 220, 400, 340}));
  EXPECT_EQ(messages_of(hwnd, {WM_NCLBUTTONDOWN}).size(), 1u);
  EXPECT_TRUE(run_until([&] {
    int x = 0, y = 0;
    gdk_window_get_root_origin(gtk().top_window(hwnd)->gdk_window(), &x, &y);
    return x == 240 && y == 220;
  }, 3000));
  DestroyWindow(hwnd);
}

// With an X window manager that moves windows, a caption drag is its move: the window manager
// follows the moves the X side reports and ends the loop when the button comes up.
TEST_F(GtkBackendTest, CaptionDragIsTheXWindowManagersMoveWhenThereIsOne) {
  velmora_test::FakeWindowManager x_window_manager;
  ASSERT_TRUE(x_window_manager.ready());
  ASSERT_TRUE(window_manager_seen());
  HWND hwnd = make(0, RECT{200, 200, 360, 320});
  show_and_wait(hwnd);
  EXPECT_EQ(drag_caption(*this, hwnd), (RECT{240, 220, 400, 340}));
  EXPECT_EQ(x_window_manager.moves_run(), 1);
  DestroyWindow(hwnd);
}

// A second caption drag whose press comes right after the X window manager's move took the
// release, before the back end has looked at the buttons again: the press ends the first move and
// starts a move of its own, as a hand that drags again at once expects.
TEST_F(GtkBackendTest, ADragRightAfterTheXWindowManagersMoveIsAMoveOfItsOwn) {
  velmora_test::FakeWindowManager x_window_manager;
  ASSERT_TRUE(x_window_manager.ready());
  ASSERT_TRUE(window_manager_seen());
  HWND hwnd = make(0, RECT{200, 200, 360, 320});
  show_and_wait(hwnd);
  fake_motion(220, 205);
  run_for(50);
  static int step = 0;
  step = 0;
  UINT_PTR timer = SetTimer(0, 0, 30, +[](HWND, UINT, UINT_PTR, DWORD) {
    ++step;
    if (step == 1) fake_button(1, true);
    if (step >= 3 && step <= 6) fake_motion(220 + (step - 2) * 10, 205 + (step - 2) * 5);
    if (step == 8) {
      fake_button(1, false);
      // The window manager ungrabs once it has the release (a grab of another client's succeeds
      // only then); the next press comes before this loop runs again.
      Display* other = XOpenDisplay(nullptr);
      for (int i = 0; other && i < 2000; ++i) {
        if (XGrabPointer(other, DefaultRootWindow(other), False, 0, GrabModeAsync, GrabModeAsync, None, None,
                         CurrentTime) == GrabSuccess) {
          XUngrabPointer(other, CurrentTime);
          break;
        }
        g_usleep(1000);
      }
      if (other) XCloseDisplay(other);
      fake_button(1, true);
    }
    if (step >= 11 && step <= 14) fake_motion(260 + (step - 10) * 10, 225 + (step - 10) * 5);
    if (step >= 17) fake_button(1, false);  // until the loop takes it
  });
  const bool ended = run_until([&] { return messages_of(hwnd, {WM_EXITSIZEMOVE}).size() >= 2; }, 8000);
  KillTimer(0, timer);
  EXPECT_TRUE(ended);
  EXPECT_EQ(x_window_manager.moves_run(), 2);
  RECT rect{};
  EXPECT_TRUE(run_until([&] { return GetWindowRect(hwnd, &rect) && rect == RECT{280, 240, 440, 360}; }, 3000))
      << rect.left << "," << rect.top;
  DestroyWindow(hwnd);
}

// A place the program asks for stays while the X window manager has not answered it yet: the X
// server's old place is no move of the window manager's, also when the places are compared
// meanwhile (the window manager moved another window, which is followed). The X server has the
// window where asked once the answer comes.
TEST_F(GtkBackendTest, APlaceOnItsWayToABusyWindowManagerIsNotUndone) {
  velmora_test::FakeWindowManager x_window_manager;
  ASSERT_TRUE(x_window_manager.ready());
  ASSERT_TRUE(window_manager_seen());
  HWND asked = make(0, RECT{100, 100, 300, 200});
  HWND other = make(0, RECT{400, 100, 500, 200});
  show_and_wait(asked);
  show_and_wait(other);
  auto rect_of = [](HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
  };
  const RECT narrower{100, 100, 295, 200};
  x_window_manager.hold_configure_requests(true);
  const gint64 asked_at = g_get_monotonic_time();
  SetWindowPos(asked, 0, 0, 0, 195, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  x_window_manager.move_window(GDK_WINDOW_XID(gtk().top_window(other)->gdk_window()), 420, 120);
  EXPECT_TRUE(run_until([&] { return rect_of(other) == RECT{420, 120, 520, 220}; }, 3000));
  run_for(300);
  // (On a machine so loaded that the window manager's time to answer ran out meanwhile, the X
  // server's place counts as its answer.)
  if (g_get_monotonic_time() - asked_at < display::GtkTopWindow::kPlaceAnswerMs * 1000) {
    EXPECT_EQ(rect_of(asked), narrower) << "the old place came back";
  }
  x_window_manager.hold_configure_requests(false);
  EXPECT_TRUE(run_until([&] { return gtk().top_window(asked)->x_place() == narrower; }, 3000));
  run_for(200);
  EXPECT_EQ(rect_of(asked), narrower);
  DestroyWindow(asked);
  DestroyWindow(other);
}

// With an X window manager, activation also comes from it: the focus it gives one of our windows
// activates that window, and the focus leaving all of them deactivates it. Its work area (the
// screen less its panels) is the work area.
TEST_F(GtkBackendTest, ActivationAndWorkAreaFollowTheXWindowManager) {
  velmora_test::FakeWindowManager x_window_manager(true);
  ASSERT_TRUE(x_window_manager.ready());
  ASSERT_TRUE(window_manager_seen());
  EXPECT_TRUE(work_area_becomes(RECT{0, 0, GetSystemMetrics(SM_CXSCREEN),
                                     GetSystemMetrics(SM_CYSCREEN) - velmora_test::FakeWindowManager::kPanel}));
  HWND first = make(0, RECT{100, 100, 200, 200});
  HWND second = make(0, RECT{300, 100, 400, 200});
  show_and_wait(first);
  show_and_wait(second);
  Display* dpy = x_display();
  auto focus = [&](HWND hwnd) {
    Window target = GDK_WINDOW_XID(gtk().top_window(hwnd)->gdk_window());
    XSetInputFocus(dpy, target, RevertToPointerRoot, CurrentTime);
    XFlush(dpy);
  };
  fake_motion(700, 700);  // the pointer away from both
  focus(second);
  EXPECT_TRUE(run_until([&] { return GetActiveWindow() == second; }, 3000));
  focus(first);
  EXPECT_TRUE(run_until([&] { return GetActiveWindow() == first; }, 3000));
  Window elsewhere = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 600, 600, 50, 50, 0, 0, 0);
  XMapWindow(dpy, elsewhere);
  XSync(dpy, False);
  run_for(50);
  XSetInputFocus(dpy, elsewhere, RevertToPointerRoot, CurrentTime);
  XFlush(dpy);
  EXPECT_TRUE(run_until([&] { return GetActiveWindow() == 0; }, 3000));
  XDestroyWindow(dpy, elsewhere);
  // The other way round: the window the window manager activates gets the X focus, and a window
  // shown without activation (SW_SHOWNA) leaves it where it is.
  SetActiveWindow(second);
  auto x_focus = [&] {
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(dpy, &focused, &revert);
    return focused;
  };
  Window second_x = GDK_WINDOW_XID(gtk().top_window(second)->gdk_window());
  EXPECT_TRUE(run_until([&] { return x_focus() == second_x; }, 3000));
  HWND third = make(0, RECT{500, 100, 600, 200});
  show_and_wait(third);
  EXPECT_EQ(x_focus(), second_x);
  EXPECT_EQ(GetActiveWindow(), second);
  // Shown with activation, it gets the X focus as soon as it is mapped.
  ShowWindow(third, SW_HIDE);
  run_for(50);
  ShowWindow(third, SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), third);
  EXPECT_TRUE(run_until([&] { return x_focus() == GDK_WINDOW_XID(gtk().top_window(third)->gdk_window()); }, 3000));
  DestroyWindow(third);
  DestroyWindow(first);
  DestroyWindow(second);
}

// A window the X window manager iconifies (a click on its taskbar button) is minimized through
// SC_MINIMIZE, as on Windows; restoring it maps it again.
TEST_F(GtkBackendTest, MinimizedByTheXWindowManager) {
  velmora_test::FakeWindowManager x_window_manager(true);
  ASSERT_TRUE(x_window_manager.ready());
  ASSERT_TRUE(window_manager_seen());
  HWND hwnd = make(0, RECT{100, 100, 200, 200});
  show_and_wait(hwnd);
  Display* dpy = x_display();
  XUnmapWindow(dpy, GDK_WINDOW_XID(gtk().top_window(hwnd)->gdk_window()));  // as it iconifies
  XFlush(dpy);
  EXPECT_TRUE(run_until([&] { return IsIconic(hwnd) != 0; }, 3000));
  ShowWindow(hwnd, SW_RESTORE);
  EXPECT_TRUE(run_until([&] {
    GdkWindow* window = gtk().top_window(hwnd)->gdk_window();
    return !IsIconic(hwnd) && !(gdk_window_get_state(window) & GDK_WINDOW_STATE_ICONIFIED) &&
           gdk_window_is_viewable(window);
  }, 3000));
  run_for(100);
  EXPECT_FALSE(IsIconic(hwnd));  // no echo of the old state
  DestroyWindow(hwnd);
}

// The pointer leaving every window of the program ends a tracked hover with WM_MOUSELEAVE.
TEST_F(GtkBackendTest, LeavingTheWindowsSendsMouseLeave) {
  HWND hwnd = make(0, RECT{100, 100, 200, 200});
  show_and_wait(hwnd);
  fake_motion(150, 150);
  ASSERT_TRUE(run_until([&] { return !messages_of(hwnd, {WM_MOUSEMOVE}).empty(); }, 3000));
  TRACKMOUSEEVENT track;
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = hwnd;
  ASSERT_TRUE(TrackMouseEvent(&track));
  fake_motion(600, 600);
  ASSERT_TRUE(run_until([&] { return !messages_of(hwnd, {WM_MOUSELEAVE}).empty(); }, 3000));
  DestroyWindow(hwnd);
}

// Owned windows stay transient for their owner, even when the owner's X window is made anew
// (turning layered changes its visual); tool windows stay off the taskbar; a minimized window
// leaves the screen when no X window manager would iconify it.
TEST_F(GtkBackendTest, OwnerToolWindowAndMinimizedStatesReachX) {
  HWND owner = make(0, RECT{100, 100, 300, 300});
  show_and_wait(owner);
  HWND owned = CreateWindowExA(WS_EX_TOOLWINDOW, "GtkBackendTest", "", WS_POPUP, 120, 120, 50, 50, owner, 0, 0, nullptr);
  ASSERT_NE(owned, 0u);
  show_and_wait(owned);
  GtkWindow* owned_window = GTK_WINDOW(gtk().top_window(owned)->widget());
  EXPECT_EQ(gtk_window_get_transient_for(owned_window), GTK_WINDOW(gtk().top_window(owner)->widget()));
  EXPECT_TRUE(gtk_window_get_skip_taskbar_hint(owned_window));
  EXPECT_FALSE(gtk_window_get_skip_taskbar_hint(GTK_WINDOW(gtk().top_window(owner)->widget())));

  SetWindowLongA(owner, GWL_EXSTYLE, static_cast<LONG>(WS_EX_LAYERED));
  run_for(50);
  ASSERT_TRUE(gtk().top_window(owner)->layered());
  EXPECT_EQ(gtk_window_get_transient_for(owned_window), GTK_WINDOW(gtk().top_window(owner)->widget()));

  ShowWindow(owner, SW_MINIMIZE);
  EXPECT_TRUE(run_until([&] { return !mapped(owner); }, 3000));
  ShowWindow(owner, SW_RESTORE);
  EXPECT_TRUE(run_until([&] { return mapped(owner); }, 3000));
  DestroyWindow(owner);
  EXPECT_EQ(gtk().top_window(owned), nullptr);  // owned windows go with their owner
}

// A window's shadow (an owned, layered, click-through, disabled pop-up around it) shows only where
// a compositing manager blends its faint pixels with the desktop: on the bare display they would
// be a dark frame, so it is not mapped there, and it comes and goes with a compositing manager.
// Its owner shows either way, and the shadow stays visible to the window manager.
TEST_F(GtkBackendTest, AShadowShowsOnlyWhereACompositingManagerRuns) {
  ASSERT_TRUE(velmora_test::composited_becomes(false)) << "a compositing manager runs on the bare display";
  HWND owner = make(WS_EX_LAYERED, RECT{200, 200, 400, 300});
  win::detail::OwnedImage pixels(200, 100);
  std::fill(pixels.pixels.begin(), pixels.pixels.end(), 0xFFF0F0F0u);
  ASSERT_TRUE(win::detail::window_set_layered_image(owner, nullptr, pixels, 255));
  show_and_wait(owner);
  HWND shadow = CreateWindowExA(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE, "GtkBackendTest", "",
                                WS_POPUP | WS_DISABLED, 195, 195, 210, 110, owner, 0, 0, nullptr);
  ASSERT_NE(shadow, 0u);
  win::detail::OwnedImage faint(210, 110);
  std::fill(faint.pixels.begin(), faint.pixels.end(), 0x30000000u);
  ASSERT_TRUE(win::detail::window_set_layered_image(shadow, nullptr, faint, 255));
  ShowWindow(shadow, SW_SHOWNA);
  run_for(150);
  EXPECT_FALSE(mapped(shadow)) << "a shadow shows as a dark frame on the bare display";
  EXPECT_NE(IsWindowVisible(shadow), 0);
  EXPECT_TRUE(mapped(owner));
  {
    velmora_test::CompositingManagerStandIn manager;
    ASSERT_TRUE(manager.owns());
    ASSERT_TRUE(velmora_test::composited_becomes(true));
    EXPECT_TRUE(run_until([&] { return mapped(shadow); }, 3000)) << "no shadow with a compositing manager";
  }
  ASSERT_TRUE(velmora_test::composited_becomes(false));
  EXPECT_TRUE(run_until([&] { return !mapped(shadow); }, 3000)) << "the shadow stays when the compositing manager goes";
  EXPECT_TRUE(mapped(owner));
  DestroyWindow(owner);
}

struct DialogScript {
  int ticks = 0;
  bool owner_disabled_meanwhile = false;
  HWND owner = 0;
  std::string file;
};
DialogScript g_script;

// The colour dialog runs inside the message loop (timers go on, the owner is disabled) and
// answers the colour chosen in it.
TEST_F(GtkBackendTest, ColourDialogKeepsTheLoopRunningAndAnswersTheChosenColour) {
  HWND owner = make(0, RECT{100, 100, 300, 300});
  show_and_wait(owner);
  g_script = DialogScript{};
  g_script.owner = owner;
  UINT_PTR timer = SetTimer(0, 0, 20, +[](HWND, UINT, UINT_PTR, DWORD) {
    ++g_script.ticks;
    if (!IsWindowEnabled(g_script.owner)) g_script.owner_disabled_meanwhile = true;
    GtkWidget* dialog = velmora_test::shown_dialog(GTK_TYPE_COLOR_CHOOSER_DIALOG);
    if (g_script.ticks >= 5 && dialog) {
      GdkRGBA rgba{0.2, 0.4, 0.6, 1.0};
      gtk_color_chooser_set_rgba(GTK_COLOR_CHOOSER(dialog), &rgba);
      gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    }
  });
  std::optional<COLORREF> chosen = display::choose_colour(owner, RGB(1, 2, 3));
  KillTimer(0, timer);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, RGB(51, 102, 153));
  EXPECT_GE(g_script.ticks, 5);
  EXPECT_TRUE(g_script.owner_disabled_meanwhile);
  EXPECT_TRUE(IsWindowEnabled(owner));
  DestroyWindow(owner);
}

// The open dialog offers the filters given, starts on the one asked for, and answers the chosen
// file's path in the ANSI code page; cancelling answers "".
TEST_F(GtkBackendTest, OpenDialogUsesTheFilterAndAnswersTheChosenPath) {
  char folder_template[] = "/tmp/velmora-open-XXXXXX";
  ASSERT_NE(g_mkdtemp(folder_template), nullptr);
  std::string folder = folder_template;
  std::string file = folder + "/" + reinterpret_cast<const char*>(u8"频谱.wav");
  ASSERT_TRUE(g_file_set_contents(file.c_str(), "x", 1, nullptr));
  g_script = DialogScript{};
  g_script.file = file;
  UINT_PTR timer = SetTimer(0, 0, 20, +[](HWND, UINT, UINT_PTR, DWORD) {
    ++g_script.ticks;
    GtkWidget* dialog = velmora_test::shown_dialog(GTK_TYPE_FILE_CHOOSER_DIALOG);
    if (!dialog) return;
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    if (g_script.ticks == 3) {
      GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
      EXPECT_STREQ(filter ? gtk_file_filter_get_name(filter) : "", reinterpret_cast<const char*>(u8"音频"));
      GSList* filters = gtk_file_chooser_list_filters(chooser);
      EXPECT_EQ(g_slist_length(filters), 2u);
      g_slist_free(filters);
      gtk_file_chooser_set_filename(chooser, g_script.file.c_str());
    }
    if (g_script.ticks >= 15) {
      gchar* chosen = gtk_file_chooser_get_filename(chooser);
      if (chosen) gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
      g_free(chosen);
    }
    if (g_script.ticks >= 200) gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  });
  std::vector<display::FileFilter> filters = display::parse_file_filter("全部\0*.*\0音频\0*.wav;*.mp3\0\0");
  std::string chosen = display::choose_file_to_open(0, "打开", filters, 2, win::utf8_to_ansi(folder));
  KillTimer(0, timer);
  EXPECT_EQ(chosen, win::utf8_to_ansi(file));
  g_remove(file.c_str());
  g_rmdir(folder.c_str());
}

// A window region (SetWindowRgn) becomes the X window's shape: outside it the screen behind shows
// and clicks go past.
TEST_F(GtkBackendTest, WindowRegionShapesTheXWindow) {
  HWND hwnd = make(0, RECT{500, 400, 600, 500});
  std::shared_ptr<win::detail::OwnedImage> paint = win::detail::window_paint_image(hwnd);
  ASSERT_TRUE(paint);
  std::fill(paint->pixels.begin(), paint->pixels.end(), 0xFFFF0000u);
  show_and_wait(hwnd);
  win::detail::window_paint_image_changed(hwnd);
  run_for(100);
  EXPECT_EQ(screen_pixel(505, 405), 0xFF0000u);
  ASSERT_EQ(SetWindowRgn(hwnd, CreateRectRgn(20, 20, 80, 80), TRUE), 1);
  ASSERT_TRUE(run_until([&] { return screen_pixel(505, 405) != 0xFF0000u; }, 3000));
  EXPECT_EQ(screen_pixel(505, 405), 0x000000u);  // the root window behind
  EXPECT_EQ(screen_pixel(550, 450), 0xFF0000u);
  SetWindowRgn(hwnd, 0, TRUE);
  EXPECT_TRUE(run_until([&] { return screen_pixel(505, 405) == 0xFF0000u; }, 3000));
  DestroyWindow(hwnd);
}

// Clipboard text through the clipboard calls: code page 936 inside, UTF-8 for other X clients,
// and the same text read back; the caret position reaches the input method without complaint.
TEST_F(GtkBackendTest, ClipboardCallsRoundTripChineseTextThroughX) {
  HWND hwnd = make(0, RECT{100, 100, 300, 250});
  const std::string ansi = "频谱分析 — OK";
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, ansi.size() + 1);
  std::memcpy(GlobalLock(block), ansi.c_str(), ansi.size() + 1);
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(hwnd));
  ASSERT_TRUE(EmptyClipboard());
  ASSERT_EQ(SetClipboardData(CF_TEXT, block), block);
  ASSERT_TRUE(CloseClipboard());

  velmora_test::OtherClient other;
  ASSERT_NE(other.display, nullptr);
  EXPECT_EQ(other.read_clipboard().value_or("(none)"), reinterpret_cast<const char*>(u8"频谱分析 — OK"));

  ASSERT_TRUE(OpenClipboard(hwnd));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  HANDLE data = GetClipboardData(CF_TEXT);
  ASSERT_NE(data, 0u);
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(data))), ansi);
  GlobalUnlock(data);
  CloseClipboard();

  show_and_wait(hwnd);
  ASSERT_TRUE(CreateCaret(hwnd, 0, 2, 16));
  EXPECT_TRUE(SetCaretPos(10, 20));
  gtk().set_caret(999999, RECT{});  // no such window: nothing happens
  DestroyCaret();
  DestroyWindow(hwnd);
}

// The X stacking follows the window manager's: a window brought to the top covers the other on
// the X screen too, also after the X window of the one below was made anew.
TEST_F(GtkBackendTest, StackingFollowsTheWindowManager) {
  auto painted = [&](const RECT& r, std::uint32_t colour) {
    HWND hwnd = make(0, r);
    std::shared_ptr<win::detail::OwnedImage> paint = win::detail::window_paint_image(hwnd);
    std::fill(paint->pixels.begin(), paint->pixels.end(), colour);
    show_and_wait(hwnd);
    win::detail::window_paint_image_changed(hwnd);
    return hwnd;
  };
  HWND red = painted(RECT{100, 100, 300, 300}, 0xFFFF0000u);
  HWND blue = painted(RECT{200, 200, 400, 400}, 0xFF0000FFu);
  ASSERT_TRUE(run_until([&] { return screen_pixel(250, 250) == 0x0000FFu; }, 3000));
  SetWindowPos(red, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(run_until([&] { return screen_pixel(250, 250) == 0xFF0000u; }, 3000));
  // A hidden window shown again comes back at its place in the order, under the red one.
  ShowWindow(blue, SW_HIDE);
  run_for(50);
  ShowWindow(blue, SW_SHOWNA);
  run_for(150);
  EXPECT_EQ(screen_pixel(250, 250), 0xFF0000u);
  EXPECT_EQ(screen_pixel(350, 350), 0x0000FFu);
  DestroyWindow(red);
  DestroyWindow(blue);
}

// The screen is the X screen; without an X window manager to reserve panels the work area is
// all of it.
TEST_F(GtkBackendTest, ScreenAndWorkAreaComeFromTheXScreen) {
  Display* dpy = x_display();
  int width = DisplayWidth(dpy, DefaultScreen(dpy)), height = DisplayHeight(dpy, DefaultScreen(dpy));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), width);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), height);
  EXPECT_TRUE(work_area_becomes(RECT{0, 0, width, height}));
}

// A notification icon docks in a tray, reports its clicks as the callback message, and when a
// tray comes back after going away every top-level window hears "TaskbarCreated".
TEST_F(GtkBackendTest, TrayIconClicksAndTheReturnOfTheTray) {
  HWND owner = make(0, RECT{10, 10, 50, 50});
  display::GtkTrayIcon* icon = gtk().tray_icon(owner, 7, true);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(gtk().tray_icon(owner, 7, false), icon);
  icon->set_callback_message(kTrayMessage);
  win::detail::OwnedImage image(16, 16);
  std::fill(image.pixels.begin(), image.pixels.end(), 0xFFC03020u);
  icon->set_image(image);
  UINT taskbar_created = RegisterWindowMessageA("TaskbarCreated");
  {
    velmora_test::FakeTray tray;
    ASSERT_TRUE(run_until([&] { return icon->embedded(); }, 5000)) << "the icon never docked";
    run_for(150);
    velmora_test::fake_click(velmora_test::FakeTray::kX + 10, velmora_test::FakeTray::kY + 10);
    ASSERT_TRUE(run_until([&] { return messages_of(owner, {kTrayMessage}).size() >= 2; }, 3000));
    auto clicks = messages_of(owner, {kTrayMessage});
    EXPECT_EQ(clicks[0].wparam, 7u);
    EXPECT_EQ(clicks[0].lparam, LPARAM{WM_LBUTTONDOWN});
    EXPECT_EQ(clicks[1].lparam, LPARAM{WM_LBUTTONUP});
  }
  ASSERT_TRUE(run_until([&] { return !icon->embedded(); }, 5000));
  EXPECT_TRUE(messages_of(owner, {taskbar_created}).empty());  // the first tray is no news
  velmora_test::FakeTray again;
  ASSERT_TRUE(run_until([&] { return !messages_of(owner, {taskbar_created}).empty(); }, 5000));
  EXPECT_TRUE(icon->embedded());
  EXPECT_TRUE(gtk().delete_tray_icon(owner, 7));
  EXPECT_FALSE(gtk().delete_tray_icon(owner, 7));
  DestroyWindow(owner);
}

// Shell_NotifyIconA through the back end: the icon docks in a tray with its tip, a click comes as
// the callback message, the tray's going (its manager's selection owner gone) is heard as
// "TaskbarGone", and after the tray comes back adding the icon again succeeds.
TEST_F(GtkBackendTest, NotifyIconCallsDockAndDeliverClicks) {
  HWND owner = make(0, RECT{10, 10, 50, 50});
  NOTIFYICONDATAA data;
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = 1;
  data.uFlags = NIF_MESSAGE | NIF_TIP | NIF_INFO;
  data.uCallbackMessage = kTrayMessage;
  std::strcpy(data.szTip, "频谱");
  UINT taskbar_created = RegisterWindowMessageA("TaskbarCreated");
  UINT taskbar_gone = RegisterWindowMessageA("TaskbarGone");
  {
    velmora_test::FakeTray tray;
    ASSERT_TRUE(run_until([&] { return tray.ready(); }));
    ASSERT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
    display::GtkTrayIcon* icon = gtk().tray_icon(owner, 1, false);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->tip(), "频谱");
    ASSERT_TRUE(run_until([&] { return icon->embedded(); }, 5000)) << "the icon never docked";
    run_for(150);
    velmora_test::fake_click(velmora_test::FakeTray::kX + 10, velmora_test::FakeTray::kY + 10);
    ASSERT_TRUE(run_until([&] { return messages_of(owner, {kTrayMessage}).size() >= 2; }, 3000));
    EXPECT_EQ(messages_of(owner, {kTrayMessage})[1].lparam, LPARAM{WM_LBUTTONUP});
    EXPECT_TRUE(messages_of(owner, {taskbar_gone}).empty());
  }
  ASSERT_TRUE(run_until([&] { return !messages_of(owner, {taskbar_gone}).empty(); }, 5000))
      << "the tray's going was not heard";
  EXPECT_FALSE(Shell_NotifyIconA(NIM_MODIFY, &data));
  velmora_test::FakeTray again;
  ASSERT_TRUE(run_until([&] { return !messages_of(owner, {taskbar_created}).empty(); }, 5000));
  EXPECT_TRUE(Shell_NotifyIconA(NIM_ADD, &data));
  EXPECT_TRUE(Shell_NotifyIconA(NIM_DELETE, &data));
  EXPECT_EQ(gtk().tray_icon(owner, 1, false), nullptr);
  DestroyWindow(owner);
}

}  // namespace
