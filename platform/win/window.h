// The records the window manager keeps: a window class and a window. Internal to the platform
// layer.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/surface.h"
#include "platform/win/types.h"
#include "platform/win/user.h"

namespace win::detail {

struct WindowClass {
  std::string name;
  ATOM atom = 0;
  UINT style = 0;
  WNDPROC proc;
  HINSTANCE instance = 0;
  HICON icon = 0;
  HICON small_icon = 0;
  HCURSOR cursor = 0;
  HBRUSH background = 0;
  std::string menu_name;
  int window_count = 0;
};

// The non-client frame that a window's styles give it, inset on each side (DefWindowProcA's
// answer to WM_NCCALCSIZE).
inline RECT frame_insets(DWORD style) {
  int border = 0;
  if (style & WS_THICKFRAME) {
    border = 8;
  } else if (style & WS_DLGFRAME) {
    border = 3;
  } else if (style & WS_BORDER) {
    border = 1;
  }
  int caption = (style & WS_CAPTION) == WS_CAPTION ? 23 : 0;
  return RECT{border, border + caption, border, border};
}

struct Window {
  HWND hwnd = 0;
  std::shared_ptr<WindowClass> window_class;
  WNDPROC proc;
  // Procedures replaced through GWL_WNDPROC, kept while the window lives so that the number
  // SetWindowLongA answered still calls them (a subclass chains to it through CallWindowProcA).
  std::vector<WNDPROC> replaced_procs;
  DWORD style = 0;
  DWORD ex_style = 0;
  HWND parent = 0;  // the parent of a child window, 0 for a top-level window
  HWND owner = 0;   // the owner of a top-level window
  LONG id = 0;
  LONG user_data = 0;
  HINSTANCE instance = 0;
  DWORD thread_id = 0;
  std::string text;
  HICON small_icon = 0;  // WM_SETICON; the window does not own them
  HICON big_icon = 0;
  std::map<std::string, HANDLE> properties;  // names in upper case: property names ignore case

  RECT rect;           // the whole window: screen coordinates for a top-level window, the
                       // parent's client coordinates for a child
  RECT client_insets;  // how far the client area lies inside the window on each side
  bool activate_on_show = true;    // false after a show without activation (SW_SHOWNA and kin)
  RECT restored_rect;  // where a minimized or maximized window goes back to
  bool size_move_sent = false;  // WM_SIZE and WM_MOVE went out once (an overlapped window
                                // created hidden gets them when it is first shown)
  bool destroying = false;
  bool created = false;  // WM_CREATE answered

  std::vector<HWND> children;  // z-order of the child windows, top first

  // Painting: the update region's bounding box in client coordinates.
  bool invalid = false;
  bool erase = false;
  RECT update_rect;
  std::shared_ptr<OwnedImage> paint_image;

  // Layered windows: the last pushed image and its constant alpha.
  bool has_layered_image = false;
  OwnedImage layered_image;
  BYTE layered_alpha = 255;

  HRGN region = 0;
  bool accept_files = false;

  int width() const { return rect.right - rect.left; }
  int height() const { return rect.bottom - rect.top; }
  bool visible() const { return (style & WS_VISIBLE) != 0; }
  bool enabled() const { return (style & WS_DISABLED) == 0; }
  bool is_child() const { return (style & WS_CHILD) != 0 && parent != 0; }
  // The show state lives in the style, as WS_MINIMIZE and WS_MAXIMIZE: SW_SHOWNORMAL,
  // SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED.
  int show_state() const {
    if (style & WS_MINIMIZE) return SW_SHOWMINIMIZED;
    if (style & WS_MAXIMIZE) return SW_SHOWMAXIMIZED;
    return SW_SHOWNORMAL;
  }
  void set_show_state(int state) {
    style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (state == SW_SHOWMINIMIZED) style |= WS_MINIMIZE;
    if (state == SW_SHOWMAXIMIZED) style |= WS_MAXIMIZE;
  }
  // A minimized window has no client area.
  RECT client_rect() const {
    if (style & WS_MINIMIZE) return RECT{};
    RECT r{0, 0, width() - client_insets.left - client_insets.right,
           height() - client_insets.top - client_insets.bottom};
    if (r.right < 0) r.right = 0;
    if (r.bottom < 0) r.bottom = 0;
    return r;
  }
};

}  // namespace win::detail
