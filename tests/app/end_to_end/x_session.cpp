/*
 * Watches and drives a program from outside, through the test's own connection to an X display.
 * Windows are found by walking the tree from the root and matching the process id they name;
 * properties, stacking, shapes and pixels are then read from the server. Input goes in through
 * XTEST, and wishes for the window manager go to the root as client messages. A sync tells only
 * that the server has handled a request, not that the program or window manager has acted on it,
 * so such effects are polled with a deadline. The connection must be open before methods that use
 * it are called.
 */
#include "tests/app/end_to_end/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

#include <signal.h>

#include <algorithm>
#include <thread>

namespace app::end_to_end {

namespace {

// The program's windows come and go while the test looks at them: a request about a window that
// has just gone is no fault of the test.
int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

// False lets the server create a name it does not know yet, so asking for a property or selection
// that nobody has used finds nothing instead of failing.
Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

// The 32-bit items of a property (longs, as Xlib gives them); empty when it is absent.
std::vector<long> cardinals(Display* display, Window window, const char* name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  // The length counts 32-bit units, so at most 64 items come back. A window that has gone makes
  // the call fail, which callers see as an empty list, the same as an absent property.
  if (XGetWindowProperty(display, window, atom(display, name), 0, 64, False, AnyPropertyType, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr && format == 32) {
    const auto* items = reinterpret_cast<const long*>(data);
    values.assign(items, items + count);
  }
  // Freed outside the branch above: Xlib can hand over a buffer for a property of another format
  // or of no items too.
  if (data != nullptr) XFree(data);
  return values;
}

std::string text_property(Display* display, Window window, const char* name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string text;
  // 1024 units of 32 bits are up to 4096 bytes of text. A missing property, one of another format
  // and an empty one all give an empty string.
  if (XGetWindowProperty(display, window, atom(display, name), 0, 1024, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr && format == 8) {
    text.assign(reinterpret_cast<const char*>(data), count);
  }
  if (data != nullptr) XFree(data);
  return text;
}

// Walks the tree depth first, a window before its children. It descends whether or not a window
// matches, since the program's windows may sit inside frames or a notification area owned by other
// processes.
void collect(Display* display, Window window, pid_t pid, std::vector<ProgramWindow>& found) {
  const std::vector<long> owner = cardinals(display, window, "_NET_WM_PID");
  if (!owner.empty() && static_cast<pid_t>(owner.front()) == pid) {
    XWindowAttributes attributes{};
    // The window may have gone since its property was read; it is then left out.
    if (XGetWindowAttributes(display, window, &attributes) != 0) {
      int x = 0;
      int y = 0;
      Window child = 0;
      // The attributes' position is relative to the parent, which may be a frame. Translating the
      // window's own origin gives the place on the screen: at (4, 24) inside a borderless frame at
      // (100, 50), it is (104, 74).
      XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
      ProgramWindow w;
      w.id = window;
      w.rect = {x, y, attributes.width, attributes.height};
      // IsViewable needs the ancestors mapped as well, so a mapped window in an unmapped frame
      // does not count.
      w.viewable = attributes.map_state == IsViewable;
      w.title = text_property(display, window, "_NET_WM_NAME");
      w.embedded = !cardinals(display, window, "_XEMBED_INFO").empty();
      found.push_back(w);
    }
  }
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // Zero means the window has gone: its branch ends here, and the rest of the walk goes on.
  if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return;
  for (unsigned int i = 0; i < count; ++i) collect(display, children[i], pid, found);
  if (children != nullptr) XFree(children);
}

// Whether a window manager runs now: the root names its check window, and that window names
// itself (a test that stood in for one may have left the root's properties behind it).
bool window_manager_runs(Display* display) {
  const std::vector<long> check = cardinals(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK");
  // The whole lists are compared. When the window manager has ended, its check window is gone and
  // reads as empty, which differs from the root's leftover value.
  return !check.empty() && cardinals(display, static_cast<Window>(check[0]), "_NET_SUPPORTING_WM_CHECK") == check;
}

// The windows the window manager manages (_NET_CLIENT_LIST); none where no window manager runs.
std::vector<long> managed_windows(Display* display) {
  if (!window_manager_runs(display)) return {};
  return cardinals(display, DefaultRootWindow(display), "_NET_CLIENT_LIST");
}

}  // namespace

// The condition is asked at least once, even with a limit of zero, and may be asked many times, so
// it must bear repeating. A slow condition is not interrupted: the limit is looked at only between
// calls.
bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // Asked once more after the deadline, so that an answer that came true since the loop's last
    // look still counts.
    if (std::chrono::steady_clock::now() >= deadline) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

std::string describe(const ScreenRect& rect) {
  return std::to_string(rect.width) + "x" + std::to_string(rect.height) + " at (" + std::to_string(rect.x) + ", " +
         std::to_string(rect.y) + ")";
}

// A display that cannot be opened leaves a null pointer, which connected() reports. The error
// handler holds for the whole process, not just this connection; Xlib's default one would end the
// test at the first request about a vanished window.
XSession::XSession(const std::string& display_name) : m_display(XOpenDisplay(display_name.c_str())) {
  XSetErrorHandler(ignore_x_errors);
}

XSession::~XSession() {
  if (m_display != nullptr) XCloseDisplay(m_display);
}

unsigned long XSession::root() const { return DefaultRootWindow(m_display); }

ScreenRect XSession::screen() const {
  // Asked of the X server: the size Xlib keeps from the connection's start is not the screen's
  // once RandR has changed it.
  Window root_of = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  XGetGeometry(m_display, DefaultRootWindow(m_display), &root_of, &x, &y, &width, &height, &border, &depth);
  return {0, 0, static_cast<int>(width), static_cast<int>(height)};
}

ScreenRect XSession::work_area() const {
  // As GTK reads it: only a window manager that runs now gives a work area (a test that stood in
  // for one may have left its properties on the root).
  if (!window_manager_runs(m_display)) return screen();
  const std::vector<long> area = cardinals(m_display, DefaultRootWindow(m_display), "_NET_WORKAREA");
  // The property holds four numbers per desktop. With four desktops it has 16, and the first four,
  // used here, belong to desktop 0 whichever one is shown.
  if (area.size() < 4) return screen();
  return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]), static_cast<int>(area[3])};
}

bool XSession::notification_area_present() const {
  return selection_owned("_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(m_display)));
}

bool XSession::selection_owned(const std::string& name) const {
  return XGetSelectionOwner(m_display, atom(m_display, name.c_str())) != None;
}

bool XSession::end_notification_area() {
  const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(m_display));
  const Window owner = XGetSelectionOwner(m_display, atom(m_display, selection.c_str()));
  if (owner == None) return false;
  const pid_t pid = pid_of(owner);
  // pid_of gives 0 when the window names no process, and kill() with 0 would signal the test's own
  // process group. Negative numbers address groups too, and 1 is the init process.
  if (pid <= 1) return false;
  if (kill(pid, SIGTERM) != 0) return false;
  // Gone when its selection is.
  return eventually([&] { return XGetSelectionOwner(m_display, atom(m_display, selection.c_str())) != owner; });
}

pid_t XSession::pid_of(unsigned long window) const {
  const std::vector<long> pid = cardinals(m_display, window, "_NET_WM_PID");
  return pid.empty() ? 0 : static_cast<pid_t>(pid.front());
}

std::vector<ProgramWindow> XSession::windows_of(pid_t pid) const {
  std::vector<ProgramWindow> found;
  collect(m_display, DefaultRootWindow(m_display), pid, found);
  return found;
}

namespace {
// The window's ancestor among the root's children: the window manager's frame, or the window.
Window root_child_of(Display* display, Window window) {
  // Climbs one parent at a time. A framed window ends at its frame, an unframed one at itself.
  // Zero means that a window went away on the climb or that it lies deeper than 16 levels.
  for (int depth = 0; depth < 16; ++depth) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return 0;
    if (children != nullptr) XFree(children);
    if (parent == 0 || parent == root) return window;
    window = parent;
  }
  return 0;
}
}  // namespace

bool XSession::stacked_above(unsigned long upper, unsigned long lower) const {
  // Stacking order is defined only among siblings, so the two windows are compared through their
  // ancestors that are children of the root.
  const Window upper_top = root_child_of(m_display, upper);
  const Window lower_top = root_child_of(m_display, lower);
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (upper_top == 0 || lower_top == 0 ||
      XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count) == 0) {
    return false;
  }
  // Bottom first.
  int upper_at = -1;
  int lower_at = -1;
  for (unsigned int i = 0; i < count; ++i) {
    if (children[i] == upper_top) upper_at = static_cast<int>(i);
    if (children[i] == lower_top) lower_at = static_cast<int>(i);
  }
  if (children != nullptr) XFree(children);
  // An index of -1 means that the window left the list in between. Two windows under the same
  // frame get equal indexes, and so false in either order.
  return upper_at >= 0 && lower_at >= 0 && upper_at > lower_at;
}

namespace {
// Whether the input shape of `window` takes a press at the screen point (x, y). A window with no
// input shape of its own has its rectangle for one.
bool input_shape_takes(Display* display, Window window, int x, int y) {
  int in_x = 0;
  int in_y = 0;
  Window child = 0;
  // The shape's rectangles are relative to the window, so the screen point is brought into its
  // coordinates first.
  if (XTranslateCoordinates(display, DefaultRootWindow(display), window, x, y, &in_x, &in_y, &child) == 0) return false;
  int count = 0;
  int ordering = 0;
  XRectangle* rects = XShapeGetRectangles(display, window, ShapeInput, &count, &ordering);
  bool takes = false;
  for (int i = 0; i < count && !takes; ++i) {
    // The right and bottom edges are outside: a rectangle at 0 with width 10 takes 0 to 9, not 10.
    // An empty input shape has no rectangles and lets the press through.
    takes = rects[i].x <= in_x && in_x < rects[i].x + rects[i].width && rects[i].y <= in_y &&
            in_y < rects[i].y + rects[i].height;
  }
  if (rects != nullptr) XFree(rects);
  return takes;
}
}  // namespace

bool XSession::input_shapes_agree(unsigned long window, int x, int y, bool taken) const {
  const Window frame = root_child_of(m_display, window);
  // Without a frame both checks look at the same window. The test for zero matters when `taken` is
  // false: a window that has gone takes no press either, and would otherwise pass for one that
  // lets it through.
  return frame != 0 && input_shape_takes(m_display, window, x, y) == taken &&
         input_shape_takes(m_display, frame, x, y) == taken;
}

std::vector<std::string> XSession::atoms_of(unsigned long window, const char* property) const {
  std::vector<std::string> names;
  for (const long value : cardinals(m_display, window, property)) {
    char* name = XGetAtomName(m_display, static_cast<Atom>(value));
    if (name != nullptr) {
      names.emplace_back(name);
      XFree(name);
    }
  }
  return names;
}

namespace {
// A client message about `window` to the window manager, as EWMH has clients send them: to the root.
void ask_window_manager(Display* display, Window window, const char* message, std::initializer_list<long> data) {
  // Zeroed first, so the data slots that the caller does not give go out as 0. There are five
  // slots, and `data` must not hold more.
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = atom(display, message);
  event.xclient.format = 32;
  std::copy(data.begin(), data.end(), event.xclient.data.l);
  // The two masks direct the message to clients that listen for substructure changes on the root,
  // as a window manager does.
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display, False);
}
}  // namespace

void XSession::ask_window_state(unsigned long window, bool add, const char* state, const char* second) {
  // The slots are the action (1 adds, 0 removes), one or two states, and the source of the
  // request. Two states in one message let a pair, such as both directions of maximizing, change
  // together; 0 stands for no second state.
  ask_window_manager(m_display, window, "_NET_WM_STATE",
                     {add ? 1 : 0, static_cast<long>(atom(m_display, state)),
                      second != nullptr ? static_cast<long>(atom(m_display, second)) : 0,
                      2 /* from a pager or a user's tool */});
}

int XSession::current_desktop() const {
  const std::vector<long> current = cardinals(m_display, DefaultRootWindow(m_display), "_NET_CURRENT_DESKTOP");
  // Desktops count from 0, so -1 is what tells "none announced" from the first desktop.
  return current.empty() ? -1 : static_cast<int>(current.front());
}

int XSession::desktop_count() const {
  const std::vector<long> count = cardinals(m_display, DefaultRootWindow(m_display), "_NET_NUMBER_OF_DESKTOPS");
  return count.empty() ? 0 : static_cast<int>(count.front());
}

long XSession::desktop_of(unsigned long window) const {
  const std::vector<long> desktop = cardinals(m_display, window, "_NET_WM_DESKTOP");
  // On a 64-bit machine Xlib sign-extends 32-bit items, so 0xFFFFFFFF arrives as -1. The mask
  // turns it back into 4294967295, which keeps "on every desktop" apart from the -1 for no
  // desktop.
  return desktop.empty() ? -1 : static_cast<long>(static_cast<unsigned long>(desktop.front()) & 0xFFFFFFFFUL);
}

void XSession::switch_desktop(int desktop) {
  ask_window_manager(m_display, DefaultRootWindow(m_display), "_NET_CURRENT_DESKTOP", {desktop, CurrentTime});
}

void XSession::ask_to_iconify(unsigned long window) {
  ask_window_manager(m_display, window, "WM_CHANGE_STATE", {IconicState});
}

void XSession::move_pointer(int x, int y) {
  // Screen -1 means the screen the pointer is on now.
  XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
  XSync(m_display, False);
}

void XSession::press(int button) {
  XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), True, CurrentTime);
  XSync(m_display, False);
}

void XSession::release(int button) {
  XTestFakeButtonEvent(m_display, static_cast<unsigned>(button), False, CurrentTime);
  XSync(m_display, False);
}

void XSession::click(int x, int y, int button) {
  move_pointer(x, y);
  // The program sees the pointer arrive before the press, as a hand gives it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  press(button);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  release(button);
}

void XSession::drag(int from_x, int from_y, int to_x, int to_y, const std::function<bool()>& following) {
  move_pointer(from_x, from_y);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  press(1);
  constexpr int kSteps = 20;
  for (int step = 1; step <= kSteps; ++step) {
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    // Each point is reckoned from the start, so rounding does not add up and the last step lands
    // exactly on the target. Multiplying before dividing matters: from 100 to 150, step 1 gives
    // 100 + 50 * 1 / 20 = 102, while 1 / 20 first would be 0 until the last step.
    move_pointer(from_x + (to_x - from_x) * step / kSteps, from_y + (to_y - from_y) * step / kSteps);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (following) {
    // A move begun late sees the pointer only when it moves: the hand stirs a pixel and back.
    eventually([&] {
      if (following()) return true;
      move_pointer(to_x + 1, to_y);
      move_pointer(to_x, to_y);
      return false;
    });
  }
  release(1);
  wait_until_no_client_holds_the_pointer();
}

void XSession::wait_until_no_client_holds_the_pointer() {
  // A grab of our own succeeds only once nobody else holds one; it is let go at once.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    if (XGrabPointer(m_display, DefaultRootWindow(m_display), False, 0, GrabModeAsync, GrabModeAsync, None, None,
                     CurrentTime) == GrabSuccess) {
      // Let go and synced before returning, or the next press would go to this grab and not to the
      // program.
      XUngrabPointer(m_display, CurrentTime);
      XSync(m_display, False);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void XSession::wait_until_gone_windows_are_let_go() {
  eventually(
      [&] {
        const std::vector<long> managed = managed_windows(m_display);
        // An empty list holds at once, which covers a display without a window manager. A listed
        // window whose attributes cannot be read has ended but is still being managed, so the wait
        // goes on. Running out of time is not reported.
        return std::all_of(managed.begin(), managed.end(), [&](long window) {
          XWindowAttributes attributes{};
          return XGetWindowAttributes(m_display, static_cast<Window>(window), &attributes) != 0;
        });
      },
      std::chrono::seconds(10));
}

void XSession::wait_until_unmanaged(unsigned long window) {
  eventually(
      [&] {
        const std::vector<long> managed = managed_windows(m_display);
        return std::find(managed.begin(), managed.end(), static_cast<long>(window)) == managed.end();
      },
      std::chrono::seconds(10));
}

void XSession::type_key(unsigned long keysym) {
  // The key is pressed without modifiers, so a keysym that needs Shift gives the key's unshifted
  // meaning.
  const unsigned int code = XKeysymToKeycode(m_display, keysym);
  XTestFakeKeyEvent(m_display, code, True, CurrentTime);
  XSync(m_display, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  XTestFakeKeyEvent(m_display, code, False, CurrentTime);
  XSync(m_display, False);
}

void XSession::type_text(const std::string& text, std::chrono::milliseconds pace) {
  const unsigned int shift = XKeysymToKeycode(m_display, XK_Shift_L);
  // The X server spaces the events itself: however busy the test is, the keys come at this pace.
  const auto wait = static_cast<unsigned long>(pace.count());
  for (const char c : text) {
    // The Latin-1 keysyms are the characters themselves.
    const auto keysym = static_cast<KeySym>(static_cast<unsigned char>(c));
    const unsigned int code = XKeysymToKeycode(m_display, keysym);
    // Shift is needed when the key's unshifted meaning is another character: "a" matches its key's
    // first level, "A" finds "a" there. At 10 ms an event, "Ab" takes four events and then two, 60
    // ms in all. The characters must be on the keyboard's first layout.
    const bool shifted = XkbKeycodeToKeysym(m_display, static_cast<KeyCode>(code), 0, 0) != keysym;
    if (shifted) XTestFakeKeyEvent(m_display, shift, True, wait);
    XTestFakeKeyEvent(m_display, code, True, wait);
    XTestFakeKeyEvent(m_display, code, False, wait);
    if (shifted) XTestFakeKeyEvent(m_display, shift, False, wait);
  }
  // The delays hold up this connection's later requests as well, so the reply to the sync comes
  // only after the last key.
  XSync(m_display, False);
}

std::pair<int, int> XSession::pointer() const {
  Window root = 0;
  Window child = 0;
  int x = 0;
  int y = 0;
  int window_x = 0;
  int window_y = 0;
  unsigned int mask = 0;
  XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &x, &y, &window_x, &window_y, &mask);
  return {x, y};
}

std::uint32_t XSession::pixel(int x, int y) const {
  const std::vector<std::uint32_t> one = pixels({x, y, 1, 1});
  // pixels() clears the top byte, so this value cannot be a colour: white reads as 0x00FFFFFF.
  return one.empty() ? 0xFFFFFFFFU : one.front();
}

std::vector<std::uint32_t> XSession::pixels(const ScreenRect& rect) const {
  // A rectangle that reaches beyond the screen is refused by the server as a whole, and the result
  // is empty, not cut to fit.
  XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), rect.x, rect.y, static_cast<unsigned>(rect.width),
                            static_cast<unsigned>(rect.height), AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  std::vector<std::uint32_t> values;
  values.reserve(static_cast<std::size_t>(rect.width) * rect.height);
  for (int y = 0; y < rect.height; ++y) {
    // Rows follow one another, so the pixel (x, y) of the rectangle is at y * width + x: (3, 2) in
    // a width of 10 is item 23.
    for (int x = 0; x < rect.width; ++x) values.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFU);
  }
  XDestroyImage(image);
  return values;
}

// The session is kept by reference and used again in the destructor, so it must outlive the
// catcher. The size is taken once: a later change of the screen's size is not followed.
ClickCatcher::ClickCatcher(XSession& session) : m_session(session) {
  Display* display = session.display();
  XSetWindowAttributes attributes{};
  // Keeps the window manager from framing, moving or listing this window.
  attributes.override_redirect = True;
  attributes.event_mask = ButtonPressMask;
  const ScreenRect screen = session.screen();
  m_window = XCreateWindow(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(screen.width),
                           static_cast<unsigned>(screen.height), 0, 0, InputOnly, CopyFromParent,
                           CWOverrideRedirect | CWEventMask, &attributes);
  XMapWindow(display, m_window);
  // Mapping alone leaves the window where it was created, on top of its siblings, where it would
  // take the presses meant for the program.
  XLowerWindow(display, m_window);
  XSync(display, False);
}

ClickCatcher::~ClickCatcher() {
  XDestroyWindow(m_session.display(), m_window);
  XSync(m_session.display(), False);
}

int ClickCatcher::presses() {
  Display* display = m_session.display();
  // Brings the presses that the server has already sent into the local queue. The check below
  // removes the ones it counts, so the next call starts from zero.
  XSync(display, False);
  int count = 0;
  XEvent event{};
  while (XCheckWindowEvent(display, m_window, ButtonPressMask, &event) != 0) ++count;
  return count;
}

}  // namespace app::end_to_end
