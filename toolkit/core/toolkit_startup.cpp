/*
 * Prepares the process-wide state the toolkit draws with and registers its window classes. The
 * shared values live in function-local statics handed out by reference, so they exist from first
 * use and callers assign through the call. ui_startup fills them in an order that matters: the
 * icon is set before a class is registered, and the default face before the font built from it.
 */
#include "toolkit/core/toolkit_startup.h"

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/user.h"
#include "support/fonts.h"
#include "toolkit/core/builtin_images.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/skin_shadow.h"
#include "toolkit/core/window_seams.h"
#include "toolkit/window/skin_window_layers.h"

namespace toolkit {

win::ULONG_PTR& gdiplus_token() {
  static win::ULONG_PTR token = 0;
  return token;
}

win::HICON& app_icon() {
  static win::HICON icon = 0;
  return icon;
}

win::HCURSOR& hand_cursor() {
  static win::HCURSOR cursor = 0;
  return cursor;
}

win::HCURSOR& size_cursor() {
  static win::HCURSOR cursor = 0;
  return cursor;
}

std::string& paint_done_text() {
  static std::string text;
  return text;
}

bool start_gdiplus() {
  // A non-zero token marks GDI+ as started, so repeated calls do nothing. A failed start leaves it
  // at zero, and a later call tries again.
  if (gdiplus_token() != 0) return true;
  gdip::GdiplusStartupInput input;
  win::ULONG_PTR token = 0;
  if (gdip::GdiplusStartup(&token, &input, nullptr) != gdip::Ok) return false;
  gdiplus_token() = token;
  return token != 0;
}

int ui_startup() {
  start_gdiplus();
  // Windows paint, take input and keep timers through the rendering and behaviour layers.
  install_window_layers();
  // The program carries no icon resources on this platform: the classes get no icon.
  app_icon() = 0;
  hand_cursor() = win::LoadCursorA(0, win::IDC_HAND);
  size_cursor() = win::LoadCursorA(0, win::IDC_SIZEWE);
  load_builtin_images();
  std::string registered;
  register_window_class(SHADOW_CLASS_NAME, &shadow_wnd_proc_entry, registered);
  // The first installed face wins; the last one is taken without a check, so the default face is
  // never left unset.
  if (support::is_font_installed("微软雅黑")) {
    default_face() = "微软雅黑";
  } else if (support::is_font_installed("黑体")) {
    default_face() = "黑体";
  } else {
    default_face() = "宋体";
  }
  default_font() = make_font_spec(default_face(), 0, 0xFFFFFF, 12, 0, false, 4);
  paint_done_text() = "绘画完毕";
  return 0;
}

// Tries the plain name first, then the name with the procedure's id appended, such as "Box" and id
// 7 giving "Box7". The caller must create windows with the name left in registered, which may
// differ from the one asked for.
bool register_window_class(const std::string& name, const win::WNDPROC& procedure, std::string& registered) {
  win::WNDCLASSEXA wc;
  wc.cbSize = 48;
  // Windows of the class repaint fully when resized and receive double-click messages, which
  // Windows sends only to classes with CS_DBLCLKS.
  wc.style = win::CS_VREDRAW | win::CS_HREDRAW | win::CS_DBLCLKS;
  wc.lpfnWndProc = procedure;
  wc.hIcon = app_icon();
  wc.hCursor = win::LoadCursorA(0, win::IDC_ARROW);
  wc.hbrBackground = 16;
  wc.lpszMenuName = "";
  wc.lpszClassName = name.c_str();
  if (win::RegisterClassExA(&wc) != 0) {
    registered = name;
    return true;
  }
  const std::string longer = name + std::to_string(procedure.id());
  wc.lpszClassName = longer.c_str();
  if (win::RegisterClassExA(&wc) != 0) {
    registered = longer;
    return true;
  }
  registered = name;
  return false;
}

// Takes the name that register_window_class reported, since the longer one may be in use.
bool unregister_window_class(const std::string& name) { return win::UnregisterClassA(name.c_str(), 0) != 0; }

// Looks up the rendering layer on each message, so the registered procedure stays the same
// whichever layer is in place.
win::LRESULT shadow_wnd_proc_entry(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  return window_rendering().skin_shadow_proc(window, message, wparam, lparam);
}

}  // namespace toolkit
