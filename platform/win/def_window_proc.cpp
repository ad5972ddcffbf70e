// DefWindowProcA: what a window does with the messages its procedure leaves alone.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/win/codepage.h"
#include "platform/win/imm.h"
#include "platform/win/size_move_loop.h"
#include "platform/win/user.h"
#include "platform/win/window_manager.h"

namespace win {

namespace {

detail::WindowManager& wm() { return detail::WindowManager::instance(); }

// Pixels inward from the window's outer edge that count as a sizing border.
constexpr int kSizingBorder = 8;

// The standard hit test: client area, caption, sizing borders, other frame.
LRESULT hit_test(const detail::Window& w, POINT screen) {
  RECT r = wm().screen_rect(w);
  // Right and bottom are exclusive: a window from 100 to 300 contains x = 299 but not x = 300.
  if (screen.x < r.left || screen.x >= r.right || screen.y < r.top || screen.y >= r.bottom) return HTNOWHERE;
  POINT client = wm().client_origin_on_screen(w);
  RECT cr = w.client_rect();
  // The client area is tested before the borders, so where it reaches into the 8-pixel band the
  // point still counts as client.
  if (screen.x >= client.x && screen.x < client.x + cr.right && screen.y >= client.y && screen.y < client.y + cr.bottom) {
    return HTCLIENT;
  }
  if (w.style & WS_THICKFRAME) {
    bool left = screen.x < r.left + kSizingBorder;
    bool right = screen.x >= r.right - kSizingBorder;
    bool top = screen.y < r.top + kSizingBorder;
    bool bottom = screen.y >= r.bottom - kSizingBorder;
    // Corners go before sides, since a corner point satisfies both. With the window's corner at
    // (100, 50), the point (105, 55) is top left, while (105, 200) is only left.
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  // WS_CAPTION is made of two style bits, so both are compared; a window with only a plain border
  // has no caption.
  if ((w.style & WS_CAPTION) == WS_CAPTION && screen.y < client.y) return HTCAPTION;
  return HTBORDER;
}

display::CursorShape cursor_for_hit(LRESULT hit) {
  switch (hit) {
    case HTLEFT:
    case HTRIGHT: return display::CursorShape::SizeWE;
    case HTTOP:
    case HTBOTTOM: return display::CursorShape::SizeNS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return display::CursorShape::SizeNWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return display::CursorShape::SizeNESW;
    default: return display::CursorShape::Arrow;
  }
}

LRESULT sys_command(HWND hwnd, WPARAM wparam) {
  // The low four bits carry a detail, not the command: SC_MOVE | HTCAPTION is 0xF012 and must
  // still match SC_MOVE, 0xF010.
  WPARAM command = wparam & 0xFFF0;
  // A disabled window keeps its show state: it is neither minimized, maximized nor restored.
  const bool keeps_show_state = !IsWindowEnabled(hwnd);
  switch (command) {
    case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE:
      if (!keeps_show_state) ShowWindow(hwnd, SW_MINIMIZE);
      break;
    case SC_MAXIMIZE:
      if (!keeps_show_state) ShowWindow(hwnd, SW_MAXIMIZE);
      break;
    case SC_RESTORE:
      if (keeps_show_state) break;
      // A minimized window is asked first and can stay minimized by answering 0. A window that
      // leaves the question to DefWindowProcA agrees, as frame_message answers TRUE.
      if (IsIconic(hwnd) && !SendMessageA(hwnd, WM_QUERYOPEN, 0, 0)) break;
      ShowWindow(hwnd, SW_RESTORE);
      break;
    case SC_MOVE: detail::SizeMoveLoop::run(hwnd, 0); break;
    // The low bits name the edge or corner being dragged, as on_nc_button_down put them there; a
    // move passes 0.
    case SC_SIZE: detail::SizeMoveLoop::run(hwnd, static_cast<int>(wparam & 0x000F)); break;
    default: break;
  }
  return 0;
}

using WindowPtr = std::shared_ptr<detail::Window>;

LRESULT on_nc_create(detail::Window& w, LPARAM lparam) {
  auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lparam);
  if (cs && cs->lpszName) wm().set_text(w, cs->lpszName);
  return TRUE;
}

// The client area the styles give.
LRESULT on_nc_calc_size(const detail::Window& w, LPARAM lparam) {
  auto* r = reinterpret_cast<RECT*>(lparam);
  if (!r) return 0;
  // The rectangle is changed in place from window to client area. The far edges never pass the
  // near ones: with insets of 8 on both sides, a window from 100 to 104 gives left 108 and right
  // 108, an empty width instead of a negative one.
  RECT in = detail::frame_insets(w.style);
  *r = RECT{r->left + in.left, r->top + in.top, std::max(r->left + in.left, r->right - in.right),
            std::max(r->top + in.top, r->bottom - in.bottom)};
  return 0;
}

LRESULT on_set_icon(detail::Window& w, WPARAM wparam, LPARAM lparam) {
  // Any value other than ICON_SMALL sets the big icon. The previous handle goes back to the
  // sender.
  HICON& slot = wparam == ICON_SMALL ? w.small_icon : w.big_icon;
  return static_cast<LRESULT>(std::exchange(slot, static_cast<HICON>(lparam)));
}

LRESULT on_get_icon(const detail::Window& w, WPARAM wparam) {
  if (wparam == ICON_SMALL) return static_cast<LRESULT>(w.small_icon);
  // ICON_SMALL2 falls back to the big icon, whereas ICON_SMALL reports 0 when no small one is set.
  if (wparam == ICON_SMALL2) return static_cast<LRESULT>(w.small_icon != 0 ? w.small_icon : w.big_icon);
  return static_cast<LRESULT>(w.big_icon);
}

LRESULT on_nc_button_down(HWND hwnd, WindowPtr& w, WPARAM wparam, LPARAM lparam) {
  LRESULT hit = static_cast<LRESULT>(wparam);
  // The message sent next may destroy the window, and a reference held here would keep its object
  // alive beyond that. From here on only the handle is used.
  w.reset();
  if (hit == HTCAPTION) {
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOVE | static_cast<WPARAM>(HTCAPTION), lparam);
  } else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
    // Hit codes and sizing directions run in the same order from different starts: HTTOPLEFT is
    // 13, so 13 - 10 + 1 = 4, which is WMSZ_TOPLEFT. sys_command takes it back out of the low four
    // bits.
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_SIZE | static_cast<WPARAM>(hit - HTLEFT + WMSZ_LEFT), lparam);
  }
  return 0;
}

LRESULT on_set_text(detail::Window& w, LPARAM lparam) {
  const char* text = reinterpret_cast<const char*>(lparam);
  wm().set_text(w, text ? text : "");
  return TRUE;
}

LRESULT on_get_text(const detail::Window& w, WPARAM wparam, LPARAM lparam) {
  char* buffer = reinterpret_cast<char*>(lparam);
  if (!buffer || wparam == 0) return 0;
  // `wparam` counts the terminator: a text of 5 bytes and a buffer of 4 copy 3 bytes and return 3.
  // The test for 0 above keeps the subtraction from wrapping.
  std::size_t n = std::min<std::size_t>(w.text.size(), wparam - 1);
  std::memcpy(buffer, w.text.data(), n);
  buffer[n] = '\0';
  return static_cast<LRESULT>(n);
}

LRESULT on_paint(HWND hwnd, WindowPtr& w) {
  w.reset();
  PAINTSTRUCT ps;
  // The pair marks the update region as painted; without it the window would go on getting
  // WM_PAINT for the same area.
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
  return 0;
}

// The track sizes limit every new size of the windows the system asks for them.
LRESULT on_window_pos_changing(HWND hwnd, WindowPtr& w, LPARAM lparam) {
  auto* wp = reinterpret_cast<WINDOWPOS*>(lparam);
  if (!wp || (wp->flags & SWP_NOSIZE) || !detail::WindowManager::asks_min_max(w->style)) return 0;
  // Read before the reference is let go, because min_max_info works from the handle alone.
  const bool minimized = w->show_state() == SW_SHOWMINIMIZED;
  w.reset();
  MINMAXINFO mmi = wm().min_max_info(hwnd);
  // The maximum is applied before the minimum, so the minimum wins if the two conflict. A
  // minimized window is exempt from the minimum, which would otherwise enlarge it.
  wp->cx = std::min<int>(wp->cx, mmi.ptMaxTrackSize.x);
  wp->cy = std::min<int>(wp->cy, mmi.ptMaxTrackSize.y);
  if (!minimized) {
    wp->cx = std::max<int>(wp->cx, mmi.ptMinTrackSize.x);
    wp->cy = std::max<int>(wp->cy, mmi.ptMinTrackSize.y);
  }
  return 0;
}

LRESULT on_window_pos_changed(HWND hwnd, WindowPtr& w, LPARAM lparam) {
  auto* wp = reinterpret_cast<const WINDOWPOS*>(lparam);
  if (!wp) return 0;
  bool size = !(wp->flags & SWP_NOSIZE);
  bool move = !(wp->flags & SWP_NOMOVE);
  if (size || move) {
    // WM_MOVE, then WM_SIZE.
    RECT client = w->client_rect();
    WPARAM kind = w->show_state() == SW_SHOWMAXIMIZED   ? SIZE_MAXIMIZED
                  : w->show_state() == SW_SHOWMINIMIZED ? SIZE_MINIMIZED
                                                         : SIZE_RESTORED;
    // Everything the two messages need is taken from the window before the first is sent, as its
    // handler may change or destroy the window. WM_SIZE therefore reports the client size from
    // before WM_MOVE was handled.
    w->size_move_sent = true;
    LPARAM origin = MAKELPARAM(w->rect.left + w->client_insets.left, w->rect.top + w->client_insets.top);
    w.reset();
    if (move) SendMessageA(hwnd, WM_MOVE, 0, origin);
    // The WM_MOVE handler may have destroyed the window, hence the second check of the handle.
    if (size && IsWindow(hwnd)) SendMessageA(hwnd, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
  }
  return 0;
}

LRESULT on_activate(HWND hwnd, WindowPtr& w, WPARAM wparam) {
  // Only the low word is the activation state; the high word tells whether the window is
  // minimized.
  if (LOWORD(wparam) != WA_INACTIVE && w->show_state() != SW_SHOWMINIMIZED) {
    w.reset();
    // Focus moves only if the window is still the active one, and stays where it is when this
    // window or one below it already has it.
    if (wm().active() == hwnd && !wm().is_descendant(hwnd, wm().focus())) wm().set_focus(hwnd);
  }
  return 0;
}

LRESULT on_mouse_activate(WindowPtr& w, WPARAM wparam, LPARAM lparam) {
  if (w->is_child()) {
    HWND parent = w->parent;
    w.reset();
    // The parent decides first, and its own default handling asks further up in turn. A nonzero
    // answer is final; 0 means activate.
    LRESULT r = SendMessageA(parent, WM_MOUSEACTIVATE, wparam, lparam);
    if (r) return r;
    return MA_ACTIVATE;
  }
  return (w->ex_style & WS_EX_NOACTIVATE) ? MA_NOACTIVATE : MA_ACTIVATE;
}

LRESULT on_set_cursor(HWND hwnd, WindowPtr& w, WPARAM wparam, LPARAM lparam) {
  if (w->is_child()) {
    HWND parent = w->parent;
    w.reset();
    if (SendMessageA(parent, WM_SETCURSOR, wparam, lparam)) return TRUE;
    // The parent's handler may have destroyed this window, so it is looked up again before its
    // class is read.
    w = wm().find(hwnd);
    if (!w) return FALSE;
  }
  // The hit code is the low word taken as signed, so a negative code such as 0xFFFE stays -2.
  LRESULT hit = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lparam)));
  if (hit == HTCLIENT) {
    // A class without a cursor leaves the current one in place, and the message still counts as
    // handled.
    if (w->window_class->cursor) SetCursor(w->window_class->cursor);
    return TRUE;
  }
  SetCursor(LoadCursorA(0, static_cast<int>(cursor_for_hit(hit))));
  return TRUE;
}

LRESULT on_mouse_wheel(WindowPtr& w, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (w->is_child()) {
    HWND parent = w->parent;
    w.reset();
    // Each child hands the wheel to its parent, so an unhandled turn climbs until a procedure
    // takes it or a window that is no child ends it with 0.
    return SendMessageA(parent, msg, wparam, lparam);
  }
  return 0;
}

LRESULT on_sys_key_down(HWND hwnd, WindowPtr& w, WPARAM wparam, LPARAM lparam) {
  // Bit 29 is set while ALT is held; F4 without it closes nothing.
  if (wparam == 0x73 /* VK_F4 */ && (lparam & (1 << 29))) {
    w.reset();
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  return 0;
}

// The characters an input message is turned into are read before input still waiting, as
// TranslateMessage's are, and with the key state the thread reads while it handles that input.
void post_characters_of(HWND hwnd, UINT message, WPARAM code, LPARAM lparam) {
  wm().messages().post_character(hwnd, message, code, lparam, wm().messages().current_queue()->keys());
}

// An unhandled result comes back as its characters (ansi_char_size), a double-byte one lead byte
// first in one WM_IME_CHAR.
LRESULT on_ime_composition(HWND hwnd, WindowPtr& w, LPARAM lparam) {
  if (!(lparam & GCS_RESULTSTR)) return 0;
  w.reset();
  std::string result = detail::composition_result();
  for (std::size_t i = 0, size = 1; i < result.size(); i += size) {
    // The step is set here, before the loop adds it: the bytes B0 A1 41 post 0xB0A1 with a step of
    // 2, then 0x41 with a step of 1.
    size = ansi_char_size(result, i);
    WPARAM code = static_cast<BYTE>(result[i]);
    if (size == 2) code = (code << 8) | static_cast<BYTE>(result[i + 1]);
    post_characters_of(hwnd, WM_IME_CHAR, code, 1);
  }
  return 0;
}

// A double-byte character reaches ANSI windows as its two bytes, lead byte first.
LRESULT on_ime_char(HWND hwnd, WindowPtr& w, WPARAM wparam, LPARAM lparam) {
  w.reset();
  // 0xB0A1 posts 0xB0 and then 0xA1, while 0x41 skips this line and posts one message.
  if (wparam > 0xFF) post_characters_of(hwnd, WM_CHAR, (wparam >> 8) & 0xFF, lparam);
  post_characters_of(hwnd, WM_CHAR, wparam & 0xFF, lparam);
  return 0;
}

// The messages of the window's frame, icons and text; nullopt for the others.
std::optional<LRESULT> frame_message(HWND hwnd, WindowPtr& w, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Handlers that send messages take `w` by reference and let it go. Every case that does so also
  // returns a value, so after nullopt the caller can still use `w`.
  switch (msg) {
    case WM_NCCREATE: return on_nc_create(*w, lparam);
    case WM_NCCALCSIZE: return on_nc_calc_size(*w, lparam);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETICON: return on_set_icon(*w, wparam, lparam);
    case WM_GETICON: return on_get_icon(*w, wparam);
    case WM_SYSCOMMAND: w.reset(); return sys_command(hwnd, wparam);
    case WM_NCLBUTTONDOWN: return on_nc_button_down(hwnd, w, wparam, lparam);
    case WM_NCHITTEST: return hit_test(*w, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
    case WM_SETTEXT: return on_set_text(*w, lparam);
    case WM_GETTEXT: return on_get_text(*w, wparam, lparam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: return on_paint(hwnd, w);
    case WM_ERASEBKGND: return 0;
    case WM_WINDOWPOSCHANGING: return on_window_pos_changing(hwnd, w, lparam);
    case WM_WINDOWPOSCHANGED: return on_window_pos_changed(hwnd, w, lparam);
    case WM_NCACTIVATE: return TRUE;
    case WM_QUERYOPEN: return TRUE;
    default: return std::nullopt;
  }
}

}  // namespace

// Tries frame_message first and then the activation, mouse, keyboard and input-method messages. A
// handle that is not found gives 0, as does a message neither switch knows.
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  auto w = wm().find(hwnd);
  if (!w) return 0;
  // An optional holding 0 still counts as handled; only nullopt goes on to the second switch.
  if (const std::optional<LRESULT> handled = frame_message(hwnd, w, msg, wparam, lparam)) return *handled;
  switch (msg) {
    case WM_ACTIVATE: return on_activate(hwnd, w, wparam);
    case WM_MOUSEACTIVATE: return on_mouse_activate(w, wparam, lparam);
    case WM_SETCURSOR: return on_set_cursor(hwnd, w, wparam, lparam);
    case WM_MOUSEWHEEL: return on_mouse_wheel(w, msg, wparam, lparam);
    case WM_SYSKEYDOWN: return on_sys_key_down(hwnd, w, wparam, lparam);
    case WM_SYSCHAR: MessageBeep(0); return 0;
    case WM_IME_COMPOSITION: return on_ime_composition(hwnd, w, lparam);
    case WM_IME_CHAR: return on_ime_char(hwnd, w, wparam, lparam);
    default: return 0;
  }
}

}  // namespace win
