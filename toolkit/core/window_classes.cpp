/*
 * Registers and removes window classes that share one group of settings. The icon is read from
 * app_icon() at registration, so it has to be set before the first class is registered; a later
 * change reaches only classes registered afterwards.
 */
#include "toolkit/core/window_classes.h"

#include <string>

#include "platform/win/user.h"

namespace toolkit {

win::HICON& app_icon() {
  static win::HICON icon = 0;
  return icon;
}

bool register_window_class(const std::string& name, const win::WNDPROC& procedure, std::string& registered) {
  win::WNDCLASSEXA wc;
  wc.cbSize = 48;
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
  // Reached after any failure of the first call. "Panel" with procedure id 7 is retried as
  // "Panel7"; `longer` must outlive the second call because the structure holds only a pointer to
  // its text.
  const std::string longer = name + std::to_string(procedure.id());
  wc.lpszClassName = longer.c_str();
  if (win::RegisterClassExA(&wc) != 0) {
    registered = longer;
    return true;
  }
  registered = name;
  return false;
}

bool unregister_window_class(const std::string& name) { return win::UnregisterClassA(name.c_str(), 0) != 0; }

}  // namespace toolkit
