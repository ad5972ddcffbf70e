// A minimal X window manager for tests: it maps and configures windows as asked, says it supports
// _NET_WM_MOVERESIZE, and runs those moves itself (pointer grab, the window following the pointer
// until the button is released), as a desktop's window manager does. Made `as_desktop`, it also
// says it manages the active window (_NET_ACTIVE_WINDOW: it gives the focus to the window asked
// for; a test may move the focus itself as well) and
// keeps a panel of kPanel pixels at the bottom out of the work area (_NET_WORKAREA). A test may
// make it slow to answer (hold_configure_requests) and have it move a window itself (move_window).
#pragma once
// Include after the headers of the platform layer: Xlib defines macros our types name.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <glib.h>

namespace velmora_test {

class FakeWindowManager {
 public:
  static constexpr int kPanel = 40;

  explicit FakeWindowManager(bool as_desktop = false)
      : m_as_desktop(as_desktop), m_thread([this] { serve(); }) {
    while (!m_ready && !m_failed) g_usleep(1000);
  }
  ~FakeWindowManager() {
    m_stop = true;
    m_thread.join();
  }
  FakeWindowManager(const FakeWindowManager&) = delete;
  FakeWindowManager& operator=(const FakeWindowManager&) = delete;

  bool ready() const { return m_ready; }
  int moves_run() const { return m_moves; }
  // While held, the windows' configure requests wait unanswered, as a busy window manager leaves
  // them; letting go answers those waiting, in order.
  void hold_configure_requests(bool hold) { m_hold = hold; }
  // Moves a window of the X server itself, as a window manager placing it does.
  void move_window(Window window, int x, int y) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_moves_asked.push_back({window, x, y});
  }

 private:
  void serve() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
      m_failed = true;
      return;
    }
    Window root = DefaultRootWindow(dpy);
    Window check = XCreateSimpleWindow(dpy, root, -10, -10, 1, 1, 0, 0, 0);
    Atom supporting = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", False);
    Atom supported = XInternAtom(dpy, "_NET_SUPPORTED", False);
    Atom moveresize = XInternAtom(dpy, "_NET_WM_MOVERESIZE", False);
    Atom active = XInternAtom(dpy, "_NET_ACTIVE_WINDOW", False);
    Atom hints[] = {moveresize, active,
                    XInternAtom(dpy, "_NET_WORKAREA", False), XInternAtom(dpy, "_NET_CURRENT_DESKTOP", False)};
    long desktop = 0;
    long work_area[] = {0, 0, DisplayWidth(dpy, DefaultScreen(dpy)), DisplayHeight(dpy, DefaultScreen(dpy)) - kPanel};
    if (m_as_desktop) {
      XChangeProperty(dpy, root, XInternAtom(dpy, "_NET_CURRENT_DESKTOP", False), XA_CARDINAL, 32,
                      PropModeReplace, reinterpret_cast<unsigned char*>(&desktop), 1);
      XChangeProperty(dpy, root, XInternAtom(dpy, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                      PropModeReplace, reinterpret_cast<unsigned char*>(work_area), 4);
    }
    XChangeProperty(dpy, root, supporting, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&check), 1);
    XChangeProperty(dpy, check, supporting, XA_WINDOW, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&check), 1);
    XChangeProperty(dpy, root, supported, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(hints),
                    m_as_desktop ? 4 : 1);
    XSelectInput(dpy, root, SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(dpy, False);
    m_ready = true;
    Window moving = 0;
    int start_x = 0, start_y = 0, window_x = 0, window_y = 0;
    std::vector<XConfigureRequestEvent> held;
    const auto answer = [&](const XConfigureRequestEvent& request) {
      XWindowChanges changes{};
      changes.x = request.x;
      changes.y = request.y;
      changes.width = request.width;
      changes.height = request.height;
      changes.border_width = request.border_width;
      changes.sibling = request.above;
      changes.stack_mode = request.detail;
      XConfigureWindow(dpy, request.window, static_cast<unsigned>(request.value_mask), &changes);
    };
    while (!m_stop) {
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const MoveAsked& move : m_moves_asked) XMoveWindow(dpy, move.window, move.x, move.y);
        m_moves_asked.clear();
      }
      if (!m_hold) {
        for (const XConfigureRequestEvent& request : held) answer(request);
        held.clear();
      }
      XFlush(dpy);
      while (XPending(dpy)) {
        XEvent event;
        XNextEvent(dpy, &event);
        switch (event.type) {
          case MapRequest:
            XMapWindow(dpy, event.xmaprequest.window);
            break;
          case ConfigureRequest:
            if (m_hold) {
              held.push_back(event.xconfigurerequest);
            } else {
              answer(event.xconfigurerequest);
            }
            break;
          case ClientMessage:
            if (event.xclient.message_type == active && m_as_desktop) {
              XSetInputFocus(dpy, event.xclient.window, RevertToPointerRoot, CurrentTime);
            }
            if (event.xclient.message_type == moveresize && event.xclient.data.l[2] == 8 && !moving) {
              // _NET_WM_MOVERESIZE_MOVE: follow the pointer until the button comes up.
              moving = event.xclient.window;
              start_x = static_cast<int>(event.xclient.data.l[0]);
              start_y = static_cast<int>(event.xclient.data.l[1]);
              Window child;
              XTranslateCoordinates(dpy, moving, root, 0, 0, &window_x, &window_y, &child);
              XGrabPointer(dpy, root, False, PointerMotionMask | ButtonReleaseMask, GrabModeAsync,
                           GrabModeAsync, None, None, CurrentTime);
              ++m_moves;
            }
            break;
          case MotionNotify:
            if (moving) {
              XMoveWindow(dpy, moving, window_x + event.xmotion.x_root - start_x,
                          window_y + event.xmotion.y_root - start_y);
            }
            break;
          case ButtonRelease:
            if (moving) {
              XUngrabPointer(dpy, CurrentTime);
              moving = 0;
            }
            break;
          default:
            break;
        }
        XFlush(dpy);
      }
      g_usleep(1000);
    }
    // What it said of itself on the root window goes with it: the X server keeps the root's
    // properties for the next client.
    XDeleteProperty(dpy, root, supporting);
    XDeleteProperty(dpy, root, supported);
    if (m_as_desktop) {
      XDeleteProperty(dpy, root, XInternAtom(dpy, "_NET_CURRENT_DESKTOP", False));
      XDeleteProperty(dpy, root, XInternAtom(dpy, "_NET_WORKAREA", False));
    }
    XCloseDisplay(dpy);
  }

  struct MoveAsked {
    Window window;
    int x;
    int y;
  };

  const bool m_as_desktop;
  std::atomic<bool> m_hold{false};
  std::mutex m_mutex;
  std::vector<MoveAsked> m_moves_asked;  // guarded by m_mutex
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_ready{false};
  std::atomic<bool> m_failed{false};
  std::atomic<int> m_moves{0};
  std::thread m_thread;
};

}  // namespace velmora_test
