#include "tests/app/end_to_end/x_keyboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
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

// A window named for a failure's message: its number, and whose it is (the program's, by the
// process its top-level window names, or another client's).
std::string who_has(const XSession& session, Window window, pid_t program) {
  if (window == None) return "none";
  Display* display = session.display();
  char number[32];
  std::snprintf(number, sizeof number, "0x%lx", window);
  // The top-level window it belongs to: the window itself, or the one GDK gave it to.
  Window top = window;
  for (int depth = 0; depth < 16; ++depth) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, top, &root, &parent, &children, &count) == 0) return std::string(number) + " (gone)";
    if (children != nullptr) XFree(children);
    if (parent == root || parent == None) break;
    top = parent;
  }
  const pid_t pid = session.pid_of(top);
  std::string whose = pid == 0 ? "a client that names no process" : "process " + std::to_string(pid);
  if (pid != 0 && pid == program) whose = "the program";
  for (const ProgramWindow& w : session.windows_of(program)) {
    if (w.id == top) whose += "'s " + describe(w.rect) + (w.viewable ? "" : " hidden") + " window";
  }
  return std::string(number) + " (" + whose + ")";
}

// The keyboard's rules names as setxkbmap set them on the root (_XKB_RULES_NAMES).
std::string xkb_names(Display* display) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::string names;
  if (XGetWindowProperty(display, DefaultRootWindow(display), atom(display, "_XKB_RULES_NAMES"), 0, 1024, False,
                         XA_STRING, &type, &format, &count, &after, &data) == Success &&
      data != nullptr && format == 8) {
    for (unsigned long i = 0; i < count; ++i) names += data[i] == '\0' ? '/' : static_cast<char>(data[i]);
  }
  if (data != nullptr) XFree(data);
  return names.empty() ? "(none named)" : names;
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

ClipboardRead read_clipboard(const XSession& session) {
  ClipboardRead read;
  Display* display = session.display();
  if (display == nullptr) {
    read.outcome = "no connection to the display";
    return read;
  }
  const Atom clipboard = atom(display, "CLIPBOARD");
  read.owner = XGetSelectionOwner(display, clipboard);
  const Window asker = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom property = atom(display, "VELMORA_TEST_CLIPBOARD");
  XConvertSelection(display, clipboard, atom(display, "UTF8_STRING"), property, asker, CurrentTime);
  XFlush(display);
  read.outcome = "no answer within " + std::to_string(kAnswerLimit.count()) + " s";
  const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
  for (bool answered = false; !answered && std::chrono::steady_clock::now() < deadline;) {
    XEvent event{};
    if (!XCheckTypedWindowEvent(display, asker, SelectionNotify, &event)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    answered = true;
    if (event.xselection.property == None) {
      // The X server answers so itself when the selection has no owner.
      read.outcome = read.owner == None ? "no owner" : "refused by its owner";
      break;
    }
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    read.outcome = "an answer without text";
    if (XGetWindowProperty(display, asker, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && format == 8) {
      read.text = std::string(reinterpret_cast<const char*>(data), count);
      read.outcome = "text";
    }
    if (data != nullptr) XFree(data);
  }
  XDestroyWindow(display, asker);
  XSync(display, False);
  return read;
}

void ClipboardReads::note(const ClipboardRead& read) {
  const auto same = std::find_if(m_outcomes.begin(), m_outcomes.end(),
                                 [&](const std::pair<std::string, int>& seen) { return seen.first == read.outcome; });
  if (same == m_outcomes.end()) {
    m_outcomes.emplace_back(read.outcome, 1);
  } else {
    ++same->second;
  }
  if (std::find(m_owners.begin(), m_owners.end(), read.owner) == m_owners.end()) m_owners.push_back(read.owner);
}

std::string ClipboardReads::describe(const XSession& session, pid_t program) const {
  std::string text = "the clipboard's reads:";
  for (const auto& [outcome, count] : m_outcomes) text += " " + std::to_string(count) + " x " + outcome + ";";
  if (m_keys_not_sent > 0) text += " " + std::to_string(m_keys_not_sent) + " x the keys not sent by xdotool;";
  text += "\n  the clipboard's owners then:";
  for (const unsigned long owner : m_owners) text += " " + who_has(session, owner, program) + ";";
  return text + "\n";
}

std::string keyboard_report(const XSession& session, pid_t program) {
  Display* display = session.display();
  if (display == nullptr) return "";
  std::string text = "the X server now:\n";
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  text += "  the X input focus: ";
  text += focus == None ? "none: keys go nowhere" : focus == PointerRoot ? "PointerRoot: keys go under the pointer"
                                                                        : who_has(session, focus, program);
  Window root = 0;
  Window child = 0;
  int root_x = 0, root_y = 0, x = 0, y = 0;
  unsigned int buttons = 0;
  XQueryPointer(display, DefaultRootWindow(display), &root, &child, &root_x, &root_y, &x, &y, &buttons);
  text += "\n  under the pointer at (" + std::to_string(root_x) + ", " + std::to_string(root_y) +
          "): " + (child == None ? std::string("the root") : who_has(session, child, program));
  text += "\n  the program's windows:";
  for (const ProgramWindow& w : session.windows_of(program)) {
    if (w.viewable) text += " " + who_has(session, w.id, program) + ";";
  }
  text += "\n  the keyboard's rules, model, layouts, variants and options: " + xkb_names(display);
  XkbStateRec state{};
  XkbGetState(display, XkbUseCoreKbd, &state);
  text += "\n  its group " + std::to_string(state.group) + " (locked " + std::to_string(state.locked_group) +
          "), modifiers " + std::to_string(state.mods) + " (locked " + std::to_string(state.locked_mods) + ")";
  char keymap[32] = {};
  XQueryKeymap(display, keymap);
  text += "\n  keys down:";
  for (int code = 0; code < 256; ++code) {
    if ((static_cast<unsigned char>(keymap[code / 8]) & (1u << (code % 8))) == 0) continue;
    const char* name = XKeysymToString(XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, 0));
    text += " " + std::to_string(code) + " (" + (name ? name : "no symbol") + ")";
  }
  return text + "\n";
}

bool xdotool(const std::string& display_name, const std::string& arguments) {
  const std::string command = "DISPLAY='" + display_name + "' xdotool " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace app::end_to_end
