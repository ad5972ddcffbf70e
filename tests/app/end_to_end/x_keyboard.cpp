#include "tests/app/end_to_end/x_keyboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <thread>

namespace app::end_to_end {

namespace {

Atom atom(Display* display, const char* name) { return XInternAtom(display, name, False); }

// The code points of UTF-8 `text` (which the tests write, so well formed).
std::vector<char32_t> code_points(const std::string& text) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    char32_t point = length == 1 ? lead : lead & (0x7f >> length);
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
      point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
    }
    points.push_back(point);
    i += length;
  }
  return points;
}

// The keysym of a character: Latin-1 ones are their own, the others the Unicode keysyms.
KeySym keysym_of(char32_t point) { return point < 0x100 ? point : 0x01000000 | point; }

bool has_property(Display* display, Window window, const char* name) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(display, window, atom(display, name), 0, 0, False, AnyPropertyType, &type, &format, &count, &after,
                     &data);
  if (data != nullptr) XFree(data);
  return type != None;
}

void bind(Display* display, int code, KeySym keysym) {
  XChangeKeyboardMapping(display, code, 1, &keysym, 1);
}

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

BoundKeys::BoundKeys(XSession& session, const std::string& text) : m_session(session) {
  Display* display = session.display();
  if (display == nullptr) return;
  int low = 0;
  int high = 0;
  XDisplayKeycodes(display, &low, &high);
  int per_code = 0;
  KeySym* map = XGetKeyboardMapping(display, static_cast<KeyCode>(low), high - low + 1, &per_code);
  if (map == nullptr) return;
  // The keyboard map as the server has it now (Xlib's own copy may be older).
  const std::vector<KeySym> keysyms(map, map + static_cast<std::ptrdiff_t>(high - low + 1) * per_code);
  XFree(map);
  std::vector<int> spare;
  for (int code = low; code <= high; ++code) {
    const auto first = keysyms.begin() + static_cast<std::ptrdiff_t>(code - low) * per_code;
    if (std::all_of(first, first + per_code, [](KeySym sym) { return sym == NoSymbol; })) spare.push_back(code);
  }
  std::vector<KeySym> bound;
  m_complete = true;
  for (const char32_t point : code_points(text)) {
    const KeySym keysym = keysym_of(point);
    if (point < 0x80 || std::find(keysyms.begin(), keysyms.end(), keysym) != keysyms.end() ||
        std::find(bound.begin(), bound.end(), keysym) != bound.end()) {
      continue;
    }
    if (m_codes.size() == spare.size()) {
      m_complete = false;
      break;
    }
    const int code = spare[m_codes.size()];
    bind(display, code, keysym);
    m_codes.push_back(code);
    bound.push_back(keysym);
  }
  XSync(display, False);
}

BoundKeys::~BoundKeys() {
  Display* display = m_session.display();
  if (display == nullptr) return;
  for (const int code : m_codes) bind(display, code, NoSymbol);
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

bool window_manager_menu_shown(const XSession& session) {
  Display* display = session.display();
  if (display == nullptr) return false;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return false;
  bool shown = false;
  for (unsigned int i = 0; i < count && !shown; ++i) {
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable) continue;
    const std::vector<std::string> types = session.atoms_of(children[i], "_NET_WM_WINDOW_TYPE");
    shown = std::find(types.begin(), types.end(), "_NET_WM_WINDOW_TYPE_POPUP_MENU") != types.end() &&
            !has_property(display, children[i], "_NET_WM_PID");
  }
  if (children != nullptr) XFree(children);
  return shown;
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
