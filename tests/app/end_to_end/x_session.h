// What the end-to-end tests on an X display share: the test's own connection to the display (what
// the X server says about the program's windows, the screen's pixels read back, real input through
// XTEST), a catcher for the clicks that pass through the program's windows, and waiting with a
// deadline. Xlib stays in x_session.cpp: its macros would clash with the tests' names.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct _XDisplay;

namespace app::end_to_end {

// How long a test waits for the program to answer: long, since under the sanitizers on a loaded
// machine start-up alone takes many seconds; a passing test never waits it out.
inline constexpr std::chrono::seconds kAnswerLimit{60};

// Polls `done` every 20 ms until it holds or `limit` has passed; its last answer.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit = kAnswerLimit);

// A rectangle in screen pixels.
struct ScreenRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int right() const { return x + width; }
  int bottom() const { return y + height; }
  bool contains(int px, int py) const { return x <= px && px < right() && y <= py && py < bottom(); }
  bool operator==(const ScreenRect&) const = default;
};
std::string describe(const ScreenRect& rect);

// A window of the program as the X server sees it: a top-level window, or the icon's window that a
// notification area has taken in (it carries the XEmbed information).
struct ProgramWindow {
  unsigned long id = 0;
  ScreenRect rect;  // on the screen
  bool viewable = false;
  std::string title;
  bool embedded = false;
};

// One X display the program runs on in the tests: the variable that names it, the variable that
// says why it could not start, and whether a window manager and a notification area run on it.
struct XDisplayUnderTest {
  const char* name;
  const char* display_variable;
  const char* error_variable;
  bool window_manager;
  bool notification_area;
};
// Names the display in the tests' messages.
inline void PrintTo(const XDisplayUnderTest& display, std::ostream* out) { *out << display.name; }
// The bare X server: nothing on it but the program.
inline constexpr XDisplayUnderTest kBareDisplay{"BareDisplay", "DISPLAY", "VELMORA_XVFB_ERROR", false, false};
// The desktop as a user has one: a window manager, a compositing manager and an XEmbed
// notification area docked at the bottom right.
inline constexpr XDisplayUnderTest kDesktopDisplay{"Desktop", "VELMORA_DESKTOP_DISPLAY", "VELMORA_DESKTOP_ERROR",
                                                   true, true};

class XSession {
 public:
  explicit XSession(const std::string& display_name);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool connected() const { return m_display != nullptr; }
  // The root window of the display's screen.
  unsigned long root() const;
  ScreenRect screen() const;
  // The work area the window manager announces (_NET_WORKAREA), else the whole screen.
  ScreenRect work_area() const;
  // Whether a notification area owns the screen's system tray selection.
  bool notification_area_present() const;
  // Whether a client owns the selection `name` (a server's, such as an XIM server's "@server=...").
  bool selection_owned(const std::string& name) const;
  // Ends the notification area's process (by the _NET_WM_PID of the window that owns the system
  // tray selection; SIGTERM), as a user's notification area ends; false when there is none or it
  // cannot. The test desktop starts its notification area again at once (desktop.sh).
  bool end_notification_area();

  // The process a window names as its own (_NET_WM_PID); 0 when it names none.
  pid_t pid_of(unsigned long window) const;
  // Every window of the process `pid` (by its _NET_WM_PID), the hidden ones included.
  std::vector<ProgramWindow> windows_of(pid_t pid) const;
  // Whether the X server stacks the window `upper` above `lower`, each through the window
  // manager's frame around it where one manages it.
  bool stacked_above(unsigned long upper, unsigned long lower) const;
  // Whether the input shapes of `window` and of the window manager's frame around it, where one
  // frames it, both take a press at the screen point (x, y) where `taken`, or both let it through
  // to what lies under them where not. They differ for a while after the window's shape changes:
  // the window manager gives its frame the window's new shape only once it hears of the change.
  bool input_shapes_agree(unsigned long window, int x, int y, bool taken) const;
  // The names of the atoms a window's property lists (_NET_WM_STATE, _NET_WM_ALLOWED_ACTIONS);
  // empty when it has none.
  std::vector<std::string> atoms_of(unsigned long window, const char* property) const;
  // Asks the window manager to add (or remove) `state`, and `second` where given (_NET_WM_STATE_...
  // atoms' names), to the window's states, as a user's tools ask it (a _NET_WM_STATE client message
  // to the root window).
  void ask_window_state(unsigned long window, bool add, const char* state, const char* second = nullptr);

  // The desktop the window manager shows (_NET_CURRENT_DESKTOP) and how many it has
  // (_NET_NUMBER_OF_DESKTOPS): -1 and 0 where none announces desktops.
  int current_desktop() const;
  int desktop_count() const;
  // The desktop a window is on (_NET_WM_DESKTOP; 0xFFFFFFFF on every one), -1 when it has none.
  long desktop_of(unsigned long window) const;
  // Asks the window manager to show `desktop`, as a pager or a key of the user's asks it.
  void switch_desktop(int desktop);
  // Asks the window manager to iconify the window, as a user's tools ask it (a WM_CHANGE_STATE
  // client message to the root window with IconicState).
  void ask_to_iconify(unsigned long window);

  // Input as a user gives it, through XTEST. Buttons: 1 left, 3 right.
  void move_pointer(int x, int y);
  void press(int button);
  void release(int button);
  void click(int x, int y, int button);
  // A key pressed and released, by its keysym (X11/keysymdef.h).
  void type_key(unsigned long keysym);
  // Printable ASCII text typed key by key, an event every `pace` (a quick hand's), Shift held for
  // the characters that need it. Returns once the X server has played them all.
  void type_text(const std::string& text, std::chrono::milliseconds pace = std::chrono::milliseconds(10));
  // Presses at `from`, moves to `to` in steps and releases there; returns once no client holds
  // the pointer. A window manager that ran the move keeps its grab until it has handled the
  // release, and a press that comes before then goes to it, not to the window under the pointer:
  // on a loaded machine it can take longer than the pause a hand makes before the next press.
  // With `following`, the button is held at `to` until it is true (within a bound), as a hand
  // holds it until the window is there: a window manager that starts the move only after the
  // release (asked late on a loaded machine) would wait for a release that has come already.
  void drag(int from_x, int from_y, int to_x, int to_y, const std::function<bool()>& following = {});
  // Waits, within a bound, until no client holds the pointer.
  void wait_until_no_client_holds_the_pointer();
  // Waits, within a bound, until the window manager has let go of every window that has gone (it
  // lists the windows it manages in _NET_CLIENT_LIST until it has handled their end). The X server
  // gives the next program to connect the window numbers of one that has just ended; started
  // before then, its windows are taken for the old ones, and the compositing manager paints the
  // new main window nowhere. At once without a window manager.
  void wait_until_gone_windows_are_let_go();
  // Waits, within a bound, until the window manager has let go of `window` (it no longer lists it
  // in _NET_CLIENT_LIST): a window hidden or destroyed leaves the window manager's frame on the
  // screen until then, which takes a press meant for what lies under it. At once without a window
  // manager.
  void wait_until_unmanaged(unsigned long window);
  std::pair<int, int> pointer() const;

  // A pixel of the screen as the user sees it, 0x00RRGGBB.
  std::uint32_t pixel(int x, int y) const;
  // The pixels of a rectangle of the screen, row by row, as pixel() reads each; empty when it
  // cannot be read.
  std::vector<std::uint32_t> pixels(const ScreenRect& rect) const;

  _XDisplay* display() const { return m_display; }

 private:
  _XDisplay* m_display = nullptr;
};

// A window of the test's own under every other window, covering the screen, that takes no part in
// the picture (input only) and counts the button presses that reach it: the clicks that pass
// through the program's windows.
class ClickCatcher {
 public:
  explicit ClickCatcher(XSession& session);
  ~ClickCatcher();
  ClickCatcher(const ClickCatcher&) = delete;
  ClickCatcher& operator=(const ClickCatcher&) = delete;

  // The presses that have reached it since the last call.
  int presses();

 private:
  XSession& m_session;
  unsigned long m_window = 0;
};

}  // namespace app::end_to_end
