// The user32 calls: thin forwards to the window manager.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/display/backend.h"
#include "platform/win/clock.h"
#include "platform/win/handles.h"
#include "platform/win/kernel.h"
#include "platform/win/paint_bridge.h"
#include "platform/win/user.h"
#include "platform/win/window_class_registry.h"
#include "platform/win/window_manager.h"

namespace win {

namespace {

detail::WindowManager& wm() { return detail::WindowManager::instance(); }

// Besides the lookup, this records ERROR_INVALID_WINDOW_HANDLE for the caller's thread to read.
// Functions that call wm().find directly answer an unknown window without touching the last error
// here. The returned shared_ptr keeps the Window object alive until the caller is done, even if a
// message sent meanwhile destroys the window.
std::shared_ptr<detail::Window> window_or_error(HWND hwnd) {
  auto w = wm().find(hwnd);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

}  // namespace

// --- Classes -------------------------------------------------------------------------------------------

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc) return 0;
  return wm().classes().add(*wc);
}

BOOL UnregisterClassA(const char* class_name, HINSTANCE instance) {
  return wm().classes().remove(class_name, instance) ? TRUE : FALSE;
}

BOOL GetClassInfoExA(HINSTANCE instance, const char* class_name, WNDCLASSEXA* wc) {
  auto c = wm().classes().find(class_name, instance);
  // A null wc is reported with the same error as an unknown class, and nothing is written in
  // either case.
  if (!c || !wc) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  wc->style = c->style;
  wc->lpfnWndProc = c->proc;
  // The extra byte counts are reported as 0 whatever the class was registered with.
  wc->cbClsExtra = 0;
  wc->cbWndExtra = 0;
  wc->hInstance = c->instance;
  wc->hIcon = c->icon;
  wc->hCursor = c->cursor;
  wc->hbrBackground = c->background;
  wc->lpszMenuName = nullptr;
  // The caller's own pointer is handed back, not the registry's copy of the name, so it stays
  // valid only as long as the string the caller passed in.
  wc->lpszClassName = class_name;
  wc->hIconSm = c->small_icon;
  // Success is the class atom rather than TRUE, so callers must test for nonzero and not compare
  // with TRUE.
  return static_cast<BOOL>(c->atom);
}

DWORD GetClassLongA(HWND hwnd, int index) {
  auto w = window_or_error(hwnd);
  if (!w) return 0;
  const auto& c = *w->window_class;
  switch (index) {
    case GCL_HCURSOR: return c.cursor;
    case GCL_HICON: return c.icon;
    case GCL_HBRBACKGROUND: return c.background;
    case GCL_STYLE: return c.style;
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
  }
}

DWORD SetClassLongA(HWND hwnd, int index, LONG value) {
  auto w = window_or_error(hwnd);
  if (!w) return 0;
  // A reference, so the assignments below change the class record this window points to and not a
  // copy held by the window.
  auto& c = *w->window_class;
  // The old value must be read before the switch overwrites it. For an unknown index this call
  // also sets ERROR_INVALID_PARAMETER, which is why the default case below only returns 0.
  DWORD old = GetClassLongA(hwnd, index);
  switch (index) {
    case GCL_HCURSOR: c.cursor = static_cast<HCURSOR>(value); break;
    case GCL_HICON: c.icon = static_cast<HICON>(value); break;
    case GCL_HBRBACKGROUND: c.background = static_cast<HBRUSH>(value); break;
    case GCL_STYLE: c.style = static_cast<UINT>(value); break;
    default: return 0;
  }
  return old;
}

// --- Windows -------------------------------------------------------------------------------------------

HWND CreateWindowExA(DWORD ex_style, const char* class_name, const char* window_name, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  return wm().create(ex_style, class_name, window_name, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND hwnd) { return wm().destroy(hwnd) ? TRUE : FALSE; }
BOOL IsWindow(HWND hwnd) { return wm().find(hwnd) ? TRUE : FALSE; }
LONG GetWindowLongA(HWND hwnd, int index) { return wm().get_long(hwnd, index); }
LONG SetWindowLongA(HWND hwnd, int index, LONG value) { return wm().set_long(hwnd, index, value); }

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (!proc) return 0;
  return proc(hwnd, msg, wparam, lparam);
}

// Takes the procedure as the number that window longs carry, turns it back into a callable and
// forwards to the overload above, whose check covers an empty one.
LRESULT CallWindowProcA(LONG_PTR proc_id, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return CallWindowProcA(WNDPROC::from_id(proc_id), hwnd, msg, wparam, lparam);
}

BOOL SetPropA(HWND hwnd, const char* name, HANDLE value) {
  auto w = window_or_error(hwnd);
  if (!w || !name) return FALSE;
  // Names are folded before use as keys, so "Data" and "DATA" share one entry, and setting a name
  // again replaces its value. GetPropA and RemovePropA must fold in the same way to find it.
  w->properties[detail::fold_case(name)] = value;
  return TRUE;
}

// A property stored with the value 0 cannot be told from a missing one, as both give 0.
HANDLE GetPropA(HWND hwnd, const char* name) {
  auto w = wm().find(hwnd);
  if (!w || !name) return 0;
  auto it = w->properties.find(detail::fold_case(name));
  return it == w->properties.end() ? 0 : it->second;
}

HANDLE RemovePropA(HWND hwnd, const char* name) {
  auto w = wm().find(hwnd);
  if (!w || !name) return 0;
  auto it = w->properties.find(detail::fold_case(name));
  if (it == w->properties.end()) return 0;
  HANDLE value = it->second;
  w->properties.erase(it);
  return value;
}

int GetWindowTextA(HWND hwnd, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Ended before the window is looked up, so that a caller who ignores the result still reads an
  // empty string when the window is unknown.
  buffer[0] = '\0';
  if (!wm().find(hwnd)) return 0;
  // The text is asked for by message, so a window procedure that handles WM_GETTEXT decides what
  // is returned. The buffer's address travels in the LPARAM and the size, terminator included, in
  // the WPARAM.
  return static_cast<int>(wm().send(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
  if (!wm().find(hwnd)) return 0;
  return static_cast<int>(wm().send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextA(HWND hwnd, const char* text) {
  if (!wm().find(hwnd)) return FALSE;
  // A null text is sent as an empty string, so handlers of WM_SETTEXT get a valid pointer from
  // here.
  return wm().send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  // The 0 for insert_after has no effect, because SWP_NOZORDER keeps the stacking order. Only a
  // false repaint adds SWP_NOREDRAW.
  return wm().set_window_pos(hwnd, 0, x, y, width, height,
                             SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW))
             ? TRUE
             : FALSE;
}

BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  return wm().set_window_pos(hwnd, insert_after, x, y, cx, cy, flags) ? TRUE : FALSE;
}

BOOL BringWindowToTop(HWND hwnd) {
  // The four zeros are ignored thanks to SWP_NOMOVE and SWP_NOSIZE; without those flags the window
  // would jump to the origin and shrink to nothing.
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  auto w = window_or_error(hwnd);
  if (!w || !rect) return FALSE;
  *rect = wm().screen_rect(*w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  auto w = window_or_error(hwnd);
  if (!w || !rect) return FALSE;
  *rect = w->client_rect();
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
  auto w = window_or_error(hwnd);
  if (!w || !point) return FALSE;
  // The offset is where the client area's top left corner lies on the screen. With an origin of
  // (100, 50), the client point (5, 7) becomes (105, 57), and ScreenToClient subtracts the same
  // origin to get back.
  POINT o = wm().client_origin_on_screen(*w);
  point->x += o.x;
  point->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
  auto w = window_or_error(hwnd);
  if (!w || !point) return FALSE;
  POINT o = wm().client_origin_on_screen(*w);
  point->x -= o.x;
  point->y -= o.y;
  return TRUE;
}

HWND WindowFromPoint(POINT point) {
  // The router also reports which part of the window was hit; callers of this function have no use
  // for it, so it is dropped.
  LRESULT hit = HTNOWHERE;
  return wm().input().window_from_point(point, &hit);
}

BOOL ShowWindow(HWND hwnd, int command) { return wm().show(hwnd, command) ? TRUE : FALSE; }
// On the window's own thread this shows it at once. From another thread the command is posted to
// the window instead, so TRUE then means that the request was queued, not that the window was
// visible before, as with ShowWindow.
BOOL ShowWindowAsync(HWND hwnd, int command) {
  auto w = window_or_error(hwnd);
  if (!w) return FALSE;
  if (w->thread_id == detail::current_thread_id()) return ShowWindow(hwnd, command);
  return wm().messages().post(hwnd, detail::kShowWindowAsyncMessage, static_cast<WPARAM>(command), 0) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  auto w = wm().find(hwnd);
  return w && wm().is_visible_on_screen(*w) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  auto w = wm().find(hwnd);
  return w && w->show_state() == SW_SHOWMAXIMIZED ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  auto w = wm().find(hwnd);
  return w && w->show_state() == SW_SHOWMINIMIZED ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) { return wm().enable(hwnd, enable != FALSE) ? TRUE : FALSE; }

BOOL IsWindowEnabled(HWND hwnd) {
  auto w = wm().find(hwnd);
  return w && w->enabled() ? TRUE : FALSE;
}

HWND SetFocus(HWND hwnd) { return wm().set_focus(hwnd); }
HWND GetFocus() { return wm().focus(); }
HWND SetActiveWindow(HWND hwnd) { return wm().set_active(hwnd, false); }
HWND GetActiveWindow() { return wm().active(); }

BOOL SetForegroundWindow(HWND hwnd) {
  if (!wm().find(hwnd)) return FALSE;
  // The previously active window that set_active returns is dropped, and the answer is TRUE for a
  // known window whether or not the activation changed anything.
  wm().set_active(hwnd, false);
  return TRUE;
}

HWND GetForegroundWindow() { return wm().active(); }
HWND SetCapture(HWND hwnd) { return wm().set_capture(hwnd); }
HWND GetCapture() { return wm().capture(); }
BOOL ReleaseCapture() { return wm().release_capture() ? TRUE : FALSE; }
// One input state serves every thread here.
BOOL AttachThreadInput(DWORD, DWORD, BOOL) { return TRUE; }

HWND GetParent(HWND hwnd) {
  auto w = wm().find(hwnd);
  if (!w) return 0;
  if (w->is_child()) return w->parent;
  return (w->style & WS_POPUP) ? w->owner : 0;  // an owner counts as the parent of pop-ups only
}

HWND SetParent(HWND child, HWND new_parent) { return wm().set_parent(child, new_parent); }

HWND GetAncestor(HWND hwnd, UINT flags) {
  auto w = wm().find(hwnd);
  if (!w) return 0;
  switch (flags) {
    case GA_PARENT: return w->is_child() ? w->parent : 0;
    // Climbs parent links until it meets a window that is not a child. For a button in a panel in
    // a frame it visits all three and returns the frame; if a link leads to a window that no
    // longer exists, the result is 0.
    case GA_ROOT: {
      HWND h = hwnd;
      while (auto x = wm().find(h)) {
        if (!x->is_child()) return h;
        h = x->parent;
      }
      return 0;
    }
    // Starts from the root and then follows owners instead of parents, so a dialog owned by a
    // frame gives the frame. If the first step finds no root, the loop does not run and 0 is
    // returned.
    case GA_ROOTOWNER: {
      HWND h = GetAncestor(hwnd, GA_ROOT);
      while (auto x = wm().find(h)) {
        if (!x->owner) return h;
        h = x->owner;
      }
      return h;
    }
    default: return 0;
  }
}

HWND FindWindowExA(HWND parent, HWND child_after, const char* class_name, const char* window_name) {
  // Holds a copy of the handles, so the search does not walk the manager's own list.
  std::vector<HWND> list;
  if (parent == 0) {
    list = wm().top_levels();
  } else if (auto p = wm().find(parent)) {
    list = p->children;
  } else {
    return 0;
  }
  auto it = list.begin();
  // The search starts behind child_after, which lets a caller step through all matches by passing
  // in the previous result. A handle that is not in this parent's list ends the search with 0
  // instead of starting over.
  if (child_after != 0) {
    it = std::find(list.begin(), list.end(), child_after);
    if (it == list.end()) return 0;
    ++it;
  }
  std::string class_key = class_name ? detail::fold_case(class_name) : std::string();
  for (; it != list.end(); ++it) {
    auto w = wm().find(*it);
    if (!w) continue;
    // A null class name matches any class; otherwise both names are folded, so case does not
    // matter.
    if (class_name && detail::fold_case(w->window_class->name.c_str()) != class_key) continue;
    // Titles are compared exactly, case included, against the stored text, without sending
    // WM_GETTEXT. A null name matches any title, while "" matches only windows whose text is
    // empty.
    if (window_name && w->text != window_name) continue;
    return *it;
  }
  return 0;
}

HWND FindWindowA(const char* class_name, const char* window_name) {
  return FindWindowExA(0, 0, class_name, window_name);
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* process_id) {
  auto w = wm().find(hwnd);
  if (!w) return 0;
  if (process_id) *process_id = GetCurrentProcessId();
  return w->thread_id;
}

// --- Painting ---------------------------------------------------------------------------------------------

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  // A zero handle stands for all top-level windows. Each is invalidated whole, as rect is not
  // passed on.
  if (hwnd == 0) {
    for (HWND h : wm().top_levels()) InvalidateRect(h, nullptr, erase);
    return TRUE;
  }
  auto w = window_or_error(hwnd);
  if (!w) return FALSE;
  wm().invalidate(*w, rect, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  auto w = window_or_error(hwnd);
  if (!w) return FALSE;
  wm().validate(*w, rect);
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!window_or_error(hwnd)) return FALSE;
  wm().update_now(hwnd);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  auto w = wm().find(hwnd);
  if (!w) return FALSE;
  // With nothing to update, the caller gets an empty rectangle along with FALSE, not its old
  // contents.
  if (!w->invalid) {
    if (rect) *rect = RECT{};
    return FALSE;
  }
  // Copied out before the erase message is sent, since its handler may change the update area.
  if (rect) *rect = w->update_rect;
  if (erase && w->erase) {
    // Cleared before sending, so that a handler which itself calls GetUpdateRect or BeginPaint
    // does not start a second erase. The update area is not validated here, so the window still
    // counts as needing paint.
    w->erase = false;
    HDC dc = detail::paint_bridge_begin(hwnd, w->update_rect);
    wm().send(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(dc), 0);
    detail::paint_bridge_end(hwnd, dc);
  }
  return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  auto w = window_or_error(hwnd);
  if (!w || !paint) return 0;
  *paint = PAINTSTRUCT{};
  // Both the area and the erase flag must be read before validate, which settles the whole
  // window's pending update.
  RECT area = w->invalid ? w->update_rect : RECT{};
  bool erase = w->erase;
  // Done before the erase message goes out, so that anything the handler invalidates is kept for a
  // later paint instead of being wiped here.
  wm().validate(*w, nullptr);
  paint->rcPaint = area;
  paint->hdc = detail::paint_bridge_begin(hwnd, area);
  paint->fErase = erase ? TRUE : FALSE;
  // fErase stays TRUE only if an erase was due and the WM_ERASEBKGND handler returned 0, which
  // tells the painter to fill the background itself. With no erase due, no message is sent.
  if (erase && wm().send(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(paint->hdc), 0)) paint->fErase = FALSE;
  return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  auto w = wm().find(hwnd);
  if (!w || !paint) return FALSE;
  if (paint->hdc) {
    detail::paint_bridge_end(hwnd, paint->hdc);  // giving the DC back shows the new pixels
  } else {
    wm().present(*w);
  }
  return TRUE;
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
  auto w = window_or_error(hwnd);
  if (!w) return 0;
  // The window owns its region: the old one is released when another replaces it, or when 0
  // removes it. Setting the same handle again must not release it, as it would stay in use.
  if (w->region && w->region != region) detail::paint_bridge_release_region(w->region);
  w->region = region;
  // Only windows that are not children have their region change passed on to the display.
  if (!w->is_child()) wm().mirror(*w, display::kChangeRegion);
  if (redraw) wm().invalidate(*w, nullptr, true);
  return 1;
}

// --- Messages -------------------------------------------------------------------------------------------------

UINT RegisterWindowMessageA(const char* name) {
  static std::mutex mutex;
  static std::unordered_map<std::string, UINT> messages;
  if (!name || !*name) return 0;
  // The table is shared by all threads. Looking up and numbering under one lock keeps two threads
  // from getting different numbers for the same name.
  std::lock_guard lock(mutex);
  auto [it, added] = messages.try_emplace(detail::fold_case(name), 0);
  // The new entry is already counted in size(), hence the minus one: the first name gets 0xC000
  // and the second 0xC001. Entries are not removed, so a number is not given out twice by
  // shrinking the table.
  if (added) it->second = 0xC000 + static_cast<UINT>(messages.size() - 1);
  return it->second;
}

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) { return wm().send(hwnd, msg, wparam, lparam); }
// Takes the same path as the A form; no text is converted here between the two.
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) { return wm().send(hwnd, msg, wparam, lparam); }

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  return wm().messages().post(hwnd, msg, wparam, lparam) ? TRUE : FALSE;
}

BOOL PostThreadMessageA(DWORD thread_id, UINT msg, WPARAM wparam, LPARAM lparam) {
  return wm().messages().post_thread(thread_id, msg, wparam, lparam) ? TRUE : FALSE;
}

void PostQuitMessage(int exit_code) { wm().messages().post_quit(exit_code); }

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max) {
  // Errors give -1, which is also true as a BOOL, so a message loop has to test for a result above
  // 0.
  if (!msg) return -1;
  // The handle -1 is let through without a lookup, since it is a filter value and not a window.
  if (hwnd != 0 && hwnd != static_cast<HWND>(-1) && !wm().find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return -1;
  }
  // The last two arguments ask the pump to remove the message and to wait for one. PeekMessageA
  // passes its own removal choice and does not wait; WaitMessage waits but does not remove.
  auto r = wm().messages().pump(msg, hwnd, filter_min, filter_max, true, true);
  if (r == detail::PumpResult::Message) return TRUE;
  if (r == detail::PumpResult::Idle) {
    // Nothing can ever come (the virtual clock with no deadline): the loop ends as for WM_QUIT.
    *msg = MSG{0, WM_QUIT, 0, 0, GetTickCount(), wm().input().cursor_pos()};
  }
  return FALSE;
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove) {
  if (!msg) return FALSE;
  auto r = wm().messages().pump(msg, hwnd, filter_min, filter_max, (remove & PM_REMOVE) != 0, false);
  // Any result but Idle counts as a message here, including the quit result that makes GetMessageA
  // return FALSE.
  return r == detail::PumpResult::Idle ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  // What the key types is the display's reading of it in the keyboard's layout, carried with
  // the key message (InputRouter::key).
  const std::optional<detail::MessageQueue::KeyPress> press = wm().messages().current_queue()->key_press(*msg);
  // Keys that type nothing, and messages with no recorded key press, produce no character message.
  if (!press || press->typed == 0) return FALSE;
  const UINT char_msg = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  const std::optional<detail::InputRouter::CharacterMessage> m =
      detail::InputRouter::character_message(press->typed, char_msg);
  // Read with the key's own key state, before any input still waiting, as the key's own character
  // comes before the next key's.
  return m && wm().messages().post_character(msg->hwnd, m->message, m->wparam, msg->lParam, press->keys) ? TRUE
                                                                                                         : FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) { return msg ? wm().messages().dispatch(*msg) : 0; }

BOOL WaitMessage() {
  MSG msg;
  // The message is left in the queue for the next GetMessageA or PeekMessageA; msg is only scratch
  // space.
  return wm().messages().pump(&msg, 0, 0, 0, false, true) == detail::PumpResult::Idle ? FALSE : TRUE;
}

DWORD GetMessageTime() { return wm().messages().last_message_time(); }

DWORD GetQueueStatus(UINT flags) {
  DWORD status = wm().messages().queue_status(flags);
  // The status has two halves, each using the same flag bits, so the mask repeats the asked flags
  // in both. For flags 0x0004 the mask is 0x00040004, and a status of 0x000C0004 is cut down to
  // 0x00040004.
  return status & ((flags << 16) | flags);
}

// --- Timers ---------------------------------------------------------------------------------------------------

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc) {
  DWORD thread = detail::current_thread_id();
  if (hwnd != 0) {
    auto w = window_or_error(hwnd);
    if (!w) return 0;
    // A window's timer belongs to the thread that owns the window, whichever thread sets it.
    // Without a window it belongs to the caller.
    thread = w->thread_id;
  }
  UINT_PTR result = wm().timers().set(hwnd, id, elapse_ms, std::move(proc), thread, Clock::instance().now());
  // Must follow the call to set: a thread already waiting in its queue has to wake to take the new
  // timer into account, as it may be due sooner than what the thread was waiting for.
  wm().messages().queue_of(thread)->wake();
  return result;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) { return wm().timers().kill(hwnd, id) ? TRUE : FALSE; }

// --- Input state ---------------------------------------------------------------------------------------------

SHORT GetKeyState(int virtual_key) { return wm().messages().current_queue()->key_state(virtual_key); }
// Reads the router's state instead of the thread's queue, and keeps just the top bit, so 0x8001
// becomes 0x8000. As a SHORT that is negative, which suits callers that test for a value below 0.
SHORT GetAsyncKeyState(int virtual_key) { return static_cast<SHORT>(wm().input().key_state(virtual_key) & 0x8000); }

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  // The window system knows where the pointer is, over our windows or not; input only tells where
  // it was last over one of them, which is all there is to answer on other threads.
  std::optional<POINT> now;
  // Uses backend_if_created so that asking for the position does not bring up a display, and asks
  // the backend only on the UI thread. In the other cases now stays empty and the router's last
  // position is used.
  if (auto* b = display::backend_if_created(); b && wm().is_ui_thread()) now = b->pointer_position();
  *point = now.value_or(wm().input().cursor_pos());
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  wm().input().set_cursor_pos(POINT{x, y});
  // The router's position is set even without a backend, so GetCursorPos can still report it.
  if (auto* b = wm().backend()) b->move_pointer(POINT{x, y});
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) { return wm().input().set_cursor(cursor); }
HCURSOR GetCursor() { return wm().input().cursor(); }

HCURSOR LoadCursorA(HINSTANCE instance, int name) {
  static std::mutex mutex;
  static std::unordered_map<int, HCURSOR> standard;
  static const int known[] = {IDC_ARROW,  IDC_IBEAM,   IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZENWSE,
                              IDC_SIZENESW, IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL, IDC_NO, IDC_HAND,
                              IDC_APPSTARTING, IDC_HELP};
  if (instance != 0) return 0;  // cursors of the program's own resources come from files
  // An unknown name gets the arrow, and shares the arrow's table entry, instead of failing.
  if (std::find(std::begin(known), std::end(known), name) == std::end(known)) name = IDC_ARROW;
  std::lock_guard lock(mutex);
  HCURSOR& h = standard[name];
  // A stored handle is checked again before use, because it may have been erased from the handle
  // table since. As h refers to the table entry, a new handle replaces the old one there. The lock
  // above keeps two first callers from creating two cursors.
  if (!h || !handle_find<detail::CursorObject>(h, HandleKind::Cursor)) {
    auto c = std::make_shared<detail::CursorObject>();
    // This cast relies on the CursorShape values being equal to the IDC_ numbers, so the two sets
    // must change together.
    c->shape = static_cast<display::CursorShape>(name);
    c->shared = true;
    h = handle_insert(HandleKind::Cursor, c);
  }
  return h;
}

BOOL DestroyCursor(HCURSOR cursor) {
  auto c = handle_find<detail::CursorObject>(cursor, HandleKind::Cursor);
  if (!c) return FALSE;
  // Standard cursors from LoadCursorA are used by many callers, so destroying one reports success
  // but leaves the handle alive.
  if (c->shared) return TRUE;
  return handle_erase(cursor, HandleKind::Cursor) ? TRUE : FALSE;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (!track) return FALSE;
  return wm().input().track(*track) ? TRUE : FALSE;
}

UINT GetDoubleClickTime() { return detail::InputRouter::kDoubleClickTime; }

BOOL SystemParametersInfoA(UINT action, UINT, void* out, UINT) {
  if (action == SPI_GETWORKAREA && out) {
    *static_cast<RECT*>(out) = display::backend().work_area();
    return TRUE;
  }
  return FALSE;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: return display::backend().screen_size().cx;
    case SM_CYSCREEN: return display::backend().screen_size().cy;
    case SM_CXFULLSCREEN: {
      // The work area is measured here, unlike SM_CXSCREEN. It need not start at 0, hence the
      // subtraction: from 60 to 1920 the width is 1860.
      RECT r = display::backend().work_area();
      return r.right - r.left;
    }
    case SM_CYFULLSCREEN: {
      RECT r = display::backend().work_area();
      return r.bottom - r.top;
    }
    case SM_CXDOUBLECLK: return detail::InputRouter::kDoubleClickWidth;
    case SM_CYDOUBLECLK: return detail::InputRouter::kDoubleClickHeight;
    default: return 0;
  }
}

namespace {

// How far apart two rectangles lie: the squared distance between their nearest points, 0 when
// they touch or overlap.
long long squared_gap(const RECT& a, const RECT& b) {
  // At most one of the two differences is positive for well-formed rectangles, and the 0 covers
  // overlap along this axis. If a ends at 100 and b starts at 130, dx is 30; with a dy of 40 the
  // result is 900 + 1600 = 2500. The root is not needed, as callers only compare gaps. Widening
  // first keeps the subtraction from overflowing.
  const long long dx = std::max<long long>({0, static_cast<long long>(b.left) - a.right, static_cast<long long>(a.left) - b.right});
  const long long dy = std::max<long long>({0, static_cast<long long>(b.top) - a.bottom, static_cast<long long>(a.top) - b.bottom});
  return dx * dx + dy * dy;
}

long long overlap_area(const RECT& a, const RECT& b) {
  const long long width = std::min(a.right, b.right) - std::max(a.left, b.left);
  const long long height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  // Both sides must be checked: rectangles apart on both axes give two negative numbers, such as
  // -10 and -20, whose product would pass for an area of 200. Rectangles that only touch count as
  // 0.
  return width > 0 && height > 0 ? width * height : 0;
}

}  // namespace

// Monitor handles are positions in the backend's list plus one, which leaves 0 free to mean none.
// The monitor sharing the largest area with the rectangle wins; flags matter only if no monitor
// overlaps it.
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (!rect) return 0;
  const std::vector<display::Monitor> monitors = display::backend().monitors();
  std::size_t best = 0;
  long long most = 0;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const long long area = overlap_area(*rect, monitors[i].rect);
    // Being strict, this keeps the earlier monitor on a tie and passes over monitors with no
    // overlap, so best stays 0 if there is none.
    if (area > most) {
      most = area;
      best = i + 1;
    }
  }
  // Returning for an empty list here is also what makes monitors.front() below valid.
  if (best != 0 || monitors.empty()) return static_cast<HMONITOR>(best);
  // The first monitor in the list is taken as the primary one, as in GetMonitorInfoA.
  if (flags == MONITOR_DEFAULTTOPRIMARY) return 1;
  if (flags != MONITOR_DEFAULTTONEAREST) return 0;
  long long nearest = squared_gap(*rect, monitors.front().rect);
  best = 1;
  for (std::size_t i = 1; i < monitors.size(); ++i) {
    const long long gap = squared_gap(*rect, monitors[i].rect);
    // On equal distance the earlier monitor is kept.
    if (gap < nearest) {
      nearest = gap;
      best = i + 1;
    }
  }
  return static_cast<HMONITOR>(best);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
  RECT rect{};
  // An unknown window gives 0 even when flags ask for a default monitor.
  if (!GetWindowRect(hwnd, &rect)) return 0;
  return MonitorFromRect(&rect, flags);
}

BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info) {
  // The size must match exactly, so the caller has to fill in cbSize first, and a larger extended
  // structure is refused.
  if (!info || info->cbSize != sizeof(MONITORINFO)) return FALSE;
  const std::vector<display::Monitor> monitors = display::backend().monitors();
  // Valid handles run from 1 to the number of monitors. The list is fetched anew on each call, so
  // a handle kept across a change of monitors may refer to a different one or be refused.
  if (monitor == 0 || monitor > monitors.size()) return FALSE;
  info->rcMonitor = monitors[monitor - 1].rect;
  info->rcWork = monitors[monitor - 1].work_area;
  info->dwFlags = monitor == 1 ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}

BOOL MessageBeep(UINT) {
  // No sound device is ours to ring: the beep is a no-op.
  return TRUE;
}

}  // namespace win
