// A minimal notification area for tests: another X client that takes the system-tray selection,
// docks the icons that ask (XEmbed) into its own window at the top-right of the screen, and goes
// away again when stopped, its icons going back to the root window.
#pragma once
// Include after the headers of the platform layer: Xlib defines macros our types name.

#include <X11/Xlib.h>

#include <atomic>
#include <string>
#include <thread>

#include <glib.h>

namespace velmora_test {

class FakeTray {
 public:
  static constexpr int kX = 1200;
  static constexpr int kY = 0;
  static constexpr int kSize = 48;

  FakeTray() : m_thread([this] { serve(); }) {}
  ~FakeTray() {
    m_stop = true;
    m_thread.join();
  }
  FakeTray(const FakeTray&) = delete;
  FakeTray& operator=(const FakeTray&) = delete;

  bool ready() const { return m_ready; }

 private:
  void serve() {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) return;
    int screen = DefaultScreen(dpy);
    Window root = RootWindow(dpy, screen);
    Window tray = XCreateSimpleWindow(dpy, root, kX, kY, kSize, kSize, 0, 0, 0x202020);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    XChangeWindowAttributes(dpy, tray, CWOverrideRedirect, &attributes);
    XSelectInput(dpy, tray, SubstructureNotifyMask | StructureNotifyMask);
    XMapRaised(dpy, tray);
    std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    Atom selection = XInternAtom(dpy, name.c_str(), False);
    Atom opcode = XInternAtom(dpy, "_NET_SYSTEM_TRAY_OPCODE", False);
    Atom xembed = XInternAtom(dpy, "_XEMBED", False);
    XSetSelectionOwner(dpy, selection, tray, CurrentTime);
    // Tell the clients a manager is here.
    XEvent manager{};
    manager.xclient.type = ClientMessage;
    manager.xclient.window = root;
    manager.xclient.message_type = XInternAtom(dpy, "MANAGER", False);
    manager.xclient.format = 32;
    manager.xclient.data.l[0] = CurrentTime;
    manager.xclient.data.l[1] = static_cast<long>(selection);
    manager.xclient.data.l[2] = static_cast<long>(tray);
    XSendEvent(dpy, root, False, StructureNotifyMask, &manager);
    // Ready once the server has made it the selection's owner, for every other client to see.
    XSync(dpy, False);
    m_ready = true;
    while (!m_stop) {
      while (XPending(dpy)) {
        XEvent event;
        XNextEvent(dpy, &event);
        if (event.type != ClientMessage || event.xclient.message_type != opcode) continue;
        if (event.xclient.data.l[1] != 0) continue;  // SYSTEM_TRAY_REQUEST_DOCK
        auto icon = static_cast<Window>(event.xclient.data.l[2]);
        XAddToSaveSet(dpy, icon);
        XReparentWindow(dpy, icon, tray, 0, 0);
        XResizeWindow(dpy, icon, kSize, kSize);
        XMapWindow(dpy, icon);
        XEvent notify{};
        notify.xclient.type = ClientMessage;
        notify.xclient.window = icon;
        notify.xclient.message_type = xembed;
        notify.xclient.format = 32;
        notify.xclient.data.l[0] = CurrentTime;
        notify.xclient.data.l[1] = 0;  // XEMBED_EMBEDDED_NOTIFY
        notify.xclient.data.l[3] = static_cast<long>(tray);
        XSendEvent(dpy, icon, False, NoEventMask, &notify);
        XFlush(dpy);
      }
      g_usleep(1000);
    }
    XCloseDisplay(dpy);  // the icons go back to the root window (the save set)
  }

  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_ready{false};
  std::thread m_thread;
};

}  // namespace velmora_test
