#include "tests/app/end_to_end/x_keyboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace app::end_to_end {

namespace {

Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

}  // namespace

OtherWindow::OtherWindow(XSession& session, const std::string& title) : m_session(session) {
  Display* display = session.display();
  if (display == nullptr) return;
  m_window = XCreateSimpleWindow(display, DefaultRootWindow(display), 40, 40, 300, 200, 0, 0, 0x336699);
  XStoreName(display, m_window, title.c_str());
  XChangeProperty(display, m_window, atom(display, "_NET_WM_NAME"), atom(display, "UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  XSelectInput(display, m_window, KeyPressMask | KeyReleaseMask | FocusChangeMask);
  XMapRaised(display, m_window);
  XSync(display, False);
}

OtherWindow::~OtherWindow() {
  Display* display = m_session.display();
  if (display == nullptr || m_window == 0) return;
  XDestroyWindow(display, m_window);
  XSync(display, False);
}

unsigned long active_window(const XSession& session) {
  Display* display = session.display();
  if (display == nullptr) return 0;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  unsigned long active = 0;
  if (XGetWindowProperty(display, DefaultRootWindow(display), atom(display, "_NET_ACTIVE_WINDOW"), 0, 1, False,
                         XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 32 && count == 1) {
    active = static_cast<unsigned long>(*reinterpret_cast<const long*>(data));
  }
  if (data != nullptr) XFree(data);
  return active;
}

std::optional<std::string> clipboard_text(const XSession& session) {
  Display* display = session.display();
  if (display == nullptr) return std::nullopt;
  const Window asker = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom property = atom(display, "VELMORA_TEST_CLIPBOARD");
  XConvertSelection(display, atom(display, "CLIPBOARD"), atom(display, "UTF8_STRING"), property, asker, CurrentTime);
  XFlush(display);
  std::optional<std::string> text;
  const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
  for (bool answered = false; !answered && std::chrono::steady_clock::now() < deadline;) {
    XEvent event{};
    if (!XCheckTypedWindowEvent(display, asker, SelectionNotify, &event)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    answered = true;
    if (event.xselection.property == None) break;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, asker, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && format == 8) {
      text = std::string(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) XFree(data);
  }
  XDestroyWindow(display, asker);
  XSync(display, False);
  return text;
}

bool xdotool(const std::string& display_name, const std::string& arguments) {
  const std::string command = "DISPLAY='" + display_name + "' xdotool " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace app::end_to_end
