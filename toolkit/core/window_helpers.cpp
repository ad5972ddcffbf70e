/*
 * Helpers over Win32 window handles for styles, geometry, clipping, repainting, mouse capture,
 * text and message pumping. They keep no state between calls; what they need is read from the
 * system each time. Most style helpers go through the numbered kinds that long_index_of_kind()
 * maps, where 1 is the extended style and 4 the style. Functions that visit children work from a
 * list that child_windows() collects first.
 */
#include "toolkit/core/window_helpers.h"

#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/window_properties.h"

namespace toolkit {

namespace {

int long_index_of_kind(std::int32_t kind) {
  switch (kind) {
    case 1: return win::GWL_EXSTYLE;
    case 2: return win::GWL_HINSTANCE;
    case 3: return win::GWL_ID;
    case 4: return win::GWL_STYLE;
    case 5: return win::GWL_WNDPROC;
    case 6: return win::GWL_HWNDPARENT;
    // An unlisted kind is not rejected here; this index goes on to the Win32 call.
    default: return -26;
  }
}

constexpr win::DWORD style_of(win::LONG value) { return static_cast<win::DWORD>(value); }

// The direct child windows, first to last.
std::vector<win::HWND> child_windows(win::HWND window) {
  // The handles are collected before the caller acts on them, so messages that reorder or destroy
  // children cannot derail the search, which resumes from the previous child.
  std::vector<win::HWND> children;
  for (win::HWND child = win::FindWindowExA(window, 0, nullptr, nullptr); child != 0;
       child = win::FindWindowExA(window, child, nullptr, nullptr)) {
    children.push_back(child);
  }
  return children;
}

}  // namespace

std::int32_t is_window(win::HWND window) { return win::IsWindow(window) ? 1 : 0; }
std::int32_t is_window_visible(win::HWND window) { return win::IsWindowVisible(window) ? 1 : 0; }

// With flags 0, GetParent can also answer the owner of a popup window, not just a true parent.
win::HWND get_parent_or_ancestor(win::HWND window, win::UINT flags) {
  return flags != 0 ? win::GetAncestor(window, flags) : win::GetParent(window);
}

win::LONG get_window_long_by_kind(win::HWND window, std::int32_t kind) {
  return win::GetWindowLongA(window, long_index_of_kind(kind));
}

void set_window_long_by_kind(win::HWND window, win::LONG value, std::int32_t kind) {
  win::SetWindowLongA(window, long_index_of_kind(kind), value);
}

std::int32_t is_click_through(win::HWND window) {
  return (style_of(get_window_long_by_kind(window, 1)) & win::WS_EX_TRANSPARENT) != 0 ? 1 : 0;
}

// WS_DLGFRAME is one of the two bits that form WS_CAPTION, so a window with a caption answers 1 as
// well.
std::int32_t has_dialog_frame(win::HWND window) {
  return (style_of(get_window_long_by_kind(window, 4)) & win::WS_DLGFRAME) != 0 ? 1 : 0;
}

// Measured from the parent's client area: with the client origin at (100, 80) on screen, a child
// at (110, 100, 160, 130) gives (10, 20, 60, 50).
win::RECT child_rect_in_parent(win::HWND child) {
  win::RECT r;
  win::GetWindowRect(child, &r);
  const win::HWND parent = win::GetAncestor(child, win::GA_PARENT);
  win::POINT origin;
  win::ClientToScreen(parent, &origin);
  return {r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

// Measured from the parent's outer corner, frame included, unlike child_rect_in_parent(). Without
// a parent the zero rectangle leaves screen coordinates.
win::RECT window_rect_in_parent(win::HWND window) {
  win::RECT parent_rect{};
  if (const win::HWND parent = win::GetParent(window); parent != 0) win::GetWindowRect(parent, &parent_rect);
  win::RECT r;
  win::GetWindowRect(window, &r);
  return {r.left - parent_rect.left, r.top - parent_rect.top, r.right - parent_rect.left, r.bottom - parent_rect.top};
}

// Visible children are cut out of the clip region, which stays changed on the returned DC. When no
// DC was given, the caller has to release the one returned.
win::HDC get_dc_excluding_children(win::HWND window, std::optional<win::HDC> dc) {
  // The window's own DC is taken only when no DC was given.
  const win::HDC target = dc ? *dc : win::GetDC(window);
  for (win::HWND child : child_windows(window)) {
    if (!win::IsWindowVisible(child)) continue;
    win::RECT r = child_rect_in_parent(child);
    // Clamping keeps the rectangle ordered: a child from -50 to -10 becomes 0 to 0 and excludes
    // nothing, one from -10 to 30 becomes 0 to 30.
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    win::ExcludeClipRect(target, r.left, r.top, r.right, r.bottom);
  }
  return target;
}

void redraw_embedded_windows(win::HWND window) {
  for (win::HWND child : child_windows(window)) {
    // A hidden or non-embedded child ends the descent, so embedded windows below it are not
    // redrawn from here.
    if (!win::IsWindowVisible(child) || get_prop(child, PROP_EMBEDDED) != 1) continue;
    win::SendMessageA(child, MSG_WINDOW_REDRAW, 0, 0);
    redraw_embedded_windows(child);
  }
}

void activate_child_windows(win::HWND window, std::int32_t skip_embedded) {
  for (win::HWND child : child_windows(window)) {
    if (!win::IsWindowVisible(child)) continue;
    if (skip_embedded != 0 && get_prop(child, PROP_EMBEDDED) != 0) continue;
    win::SendMessageA(child, win::WM_NCACTIVATE, 1, 0);
    win::InvalidateRect(child, nullptr, 1);
    // Passing 0 limits skip_embedded to the first level; deeper embedded windows are activated
    // too.
    activate_child_windows(child, 0);
  }
}

win::HCURSOR load_system_cursor(std::int32_t number) {
  static constexpr int kCursors[] = {win::IDC_CROSS,    win::IDC_HELP,     win::IDC_IBEAM,  win::IDC_NO,
                                     win::IDC_SIZEALL,  win::IDC_SIZENESW, win::IDC_SIZENS, win::IDC_SIZENWSE,
                                     win::IDC_SIZEWE,   win::IDC_UPARROW,  win::IDC_WAIT,   win::IDC_HAND};
  // Numbers count from 1, so 3 picks IDC_IBEAM at array index 2; anything outside 1 to 12 gives
  // the arrow.
  const int id = number >= 1 && number <= 12 ? kCursors[number - 1] : win::IDC_ARROW;
  return win::LoadCursorA(0, id);
}

void capture_mouse(win::HWND window, std::optional<std::int32_t> cursor, win::HWND class_window) {
  if (cursor) {
    if (class_window != 0) {
      win::SetClassLongA(class_window, win::GCL_HCURSOR, static_cast<win::LONG>(win::LoadCursorA(0, win::IDC_ARROW)));
    } else {
      win::SetCursor(load_system_cursor(*cursor));
    }
  }
  const win::DWORD self = win::GetCurrentThreadId();
  const win::DWORD owner = win::GetWindowThreadProcessId(window, nullptr);
  // Mouse capture belongs to a thread's input state, so the two threads are joined while it
  // changes, in case the window belongs to another thread. The detach below must follow on both
  // branches.
  win::AttachThreadInput(self, owner, 1);
  if (window != 0) {
    win::SetCapture(window);
  } else {
    win::ReleaseCapture();
  }
  win::AttachThreadInput(self, owner, 0);
}

win::POINT client_origin_on_screen(win::HWND window) {
  win::POINT origin;
  win::ClientToScreen(window != 0 ? window : win::GetFocus(), &origin);
  return origin;
}

win::POINT cursor_pos_in_window(win::HWND window) {
  win::POINT cursor;
  win::GetCursorPos(&cursor);
  // Returns the screen position; going on with 0 would measure from the focus window, which
  // client_origin_on_screen() substitutes.
  if (window == 0) return cursor;
  const win::POINT origin = client_origin_on_screen(window);
  return {cursor.x - origin.x, cursor.y - origin.y};
}

// A nonzero `packed` supplies the position and x0, y0 are ignored: 0x0014000A with dx 4, dy 5
// gives (6, 15). With 0 the cursor is read: (300, 200) with x0 100, y0 50 and the same dx, dy
// gives (196, 145).
win::POINT mouse_offset(std::int32_t x0, std::int32_t y0, std::int32_t dx, std::int32_t dy, win::LPARAM packed) {
  if (packed != 0) return {param_low_word(packed) - dx, param_high_word(packed) - dy};
  win::POINT cursor;
  win::GetCursorPos(&cursor);
  return {cursor.x - x0 - dx, cursor.y - y0 - dy};
}

std::int32_t param_low_word(win::LPARAM value) { return static_cast<std::int32_t>(value & 0xFFFF); }
// The shift keeps the sign, so a high word of 0xFFF6 gives -10.
std::int32_t param_high_word(win::LPARAM value) { return static_cast<std::int32_t>(value) >> 16; }

std::int32_t is_key_down(std::int32_t virtual_key, std::int32_t use_key_state) {
  const win::SHORT state = use_key_state != 0 ? win::GetKeyState(virtual_key) : win::GetAsyncKeyState(virtual_key);
  return state != 0 ? 1 : 0;
}

void strip_frame_style(win::HWND window) {
  const win::DWORD style = style_of(get_window_long_by_kind(window, 4));
  constexpr win::DWORD kFrames[] = {0x06CE0000, 0x06CA0000, 0x16CE0000, 0x16CA0000, 0x06440000, 0x06400000};
  bool replace = (style & (win::WS_MINIMIZEBOX | win::WS_MAXIMIZEBOX)) != 0;
  // Only the exact style matches: 0x06440000 is replaced, 0x06440001 is kept. A replacement
  // overwrites the whole style, not just the frame bits.
  for (win::DWORD frame : kFrames) replace = replace || style == frame;
  if (replace) set_window_long_by_kind(window, static_cast<win::LONG>(0x06020000), 4);
}

void set_layered_style(win::HWND window, std::int32_t click_through) {
  const win::DWORD ex = style_of(get_window_long_by_kind(window, 1));
  // With click_through the window always ends up layered and transparent to the mouse, also
  // when it already had one of the two bits.
  const win::DWORD wanted = click_through != 0 ? win::WS_EX_LAYERED | win::WS_EX_TRANSPARENT : win::WS_EX_LAYERED;
  // Writes only when a wanted bit is missing. Other bits are kept, so click_through 0 does not
  // remove an existing WS_EX_TRANSPARENT.
  if ((ex & wanted) != wanted) set_window_long_by_kind(window, static_cast<win::LONG>(ex | wanted), 1);
}

void clear_layered_style(win::HWND window) {
  const win::DWORD ex = style_of(get_window_long_by_kind(window, 1));
  set_window_long_by_kind(window, static_cast<win::LONG>(ex & ~win::WS_EX_LAYERED), 1);
}

std::string get_window_text(win::HWND window) {
  int n = win::GetWindowTextLengthA(window);
  std::string text(static_cast<std::size_t>(n) + 1, '\0');
  win::GetWindowTextA(window, text.data(), n + 1);
  // The reported length can exceed the text copied, so the string is cut at the first zero; the
  // extra zeroed byte ensures there is one.
  text.resize(text.find('\0'));
  if (!text.empty()) return text;
  // GetWindowTextA does not fetch the text of a control in another process, so an empty result is
  // followed by asking the window directly with WM_GETTEXT.
  n = static_cast<int>(win::SendMessageA(window, win::WM_GETTEXTLENGTH, 0, 0));
  if (n < 0) n = 0;
  std::string answer(static_cast<std::size_t>(n) + 1, '\0');
  win::SendMessageA(window, win::WM_GETTEXT, static_cast<win::WPARAM>(n + 1),
                    reinterpret_cast<win::LPARAM>(answer.data()));
  answer.resize(answer.find('\0'));
  return answer;
}

void make_child_window(win::HWND window, win::HWND parent) {
  win::DWORD style = style_of(win::GetWindowLongA(window, win::GWL_STYLE));
  // SetParent leaves WS_POPUP and WS_CHILD alone, so they are switched before it is called.
  // WS_CLIPCHILDREN is dropped only together with WS_POPUP.
  if ((style & win::WS_POPUP) != 0) style &= ~(win::WS_POPUP | win::WS_CLIPCHILDREN);
  style |= win::WS_CHILD;
  win::SetWindowLongA(window, win::GWL_STYLE, static_cast<win::LONG>(style));
  win::SetParent(window, parent);
}

void process_pending_messages() {
  win::MSG msg;
  // Peeking without removal leaves WM_QUIT for the outer message loop, which would otherwise never
  // see it and keep running. Dispatching can re-enter the caller's window procedures.
  while (win::PeekMessageA(&msg, 0, 0, 0, win::PM_NOREMOVE) && msg.message != win::WM_QUIT) {
    if (win::GetMessageA(&msg, 0, 0, 0) <= 0) break;
    win::TranslateMessage(&msg);
    win::DispatchMessageA(&msg);
  }
}

}  // namespace toolkit
