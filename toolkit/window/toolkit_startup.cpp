#include "toolkit/window/toolkit_startup.h"

#include <algorithm>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/user.h"
#include "support/fonts.h"
#include "toolkit/core/builtin_images.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/skin_shadow.h"
#include "toolkit/core/window_draw_host.h"
#include "toolkit/core/window_seams.h"
#include "toolkit/window/skin_window_layers.h"

namespace toolkit {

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

namespace {

std::vector<StartupStep>& startup_steps() {
  static std::vector<StartupStep> steps;
  return steps;
}

}  // namespace

bool add_startup_step(StartupStep step) {
  std::vector<StartupStep>& steps = startup_steps();
  if (step != nullptr && std::find(steps.begin(), steps.end(), step) == steps.end()) steps.push_back(step);
  return true;
}

int ui_startup() {
  start_gdiplus();
  // Windows paint, take input and keep timers through the rendering and behaviour layers.
  install_window_layers();
  // Canvases find their windows' custom-draw routines in the window table.
  install_window_draw_host();
  // The program carries no icon resources on this platform: the classes get no icon.
  app_icon() = 0;
  hand_cursor() = win::LoadCursorA(0, win::IDC_HAND);
  size_cursor() = win::LoadCursorA(0, win::IDC_SIZEWE);
  load_builtin_images();
  std::string registered;
  register_window_class(SHADOW_CLASS_NAME, &shadow_wnd_proc_entry, registered);
  if (support::is_font_installed("微软雅黑")) {
    default_face() = "微软雅黑";
  } else if (support::is_font_installed("黑体")) {
    default_face() = "黑体";
  } else {
    default_face() = "宋体";
  }
  default_font() = make_font_spec(default_face(), 0, 0xFFFFFF, 12, 0, false, 4);
  paint_done_text() = "绘画完毕";
  for (const StartupStep step : startup_steps()) step();
  return 0;
}

win::LRESULT shadow_wnd_proc_entry(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  return window_rendering().skin_shadow_proc(window, message, wparam, lparam);
}

}  // namespace toolkit
