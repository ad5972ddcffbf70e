// Input reported by a back end, handed to the window manager.
#include "platform/display/backend.h"
#include "platform/win/codepage.h"
#include "platform/win/drop_files.h"
#include "platform/win/size_move_loop.h"
#include "platform/win/user.h"
#include "platform/win/window_manager.h"

namespace display {

namespace {
win::detail::WindowManager& wm() { return win::detail::WindowManager::instance(); }
unsigned g_tray_generation = 0;
std::function<void()> g_display_lost_handler;
}  // namespace

unsigned tray_generation() { return g_tray_generation; }

void set_display_lost_handler(std::function<void()> handler) { g_display_lost_handler = std::move(handler); }

namespace input {

void mouse_move(POINT screen) { wm().input().mouse_move(screen); }
void mouse_button(POINT screen, Button button, bool down, std::optional<Modifiers> held) {
  wm().input().mouse_button(screen, button, down, held);
}
void mouse_button_released_unseen(Button button) { wm().input().button_released_unseen(button); }
void mouse_wheel(POINT screen, int delta, std::optional<Modifiers> held) { wm().input().mouse_wheel(screen, delta, held); }
void mouse_left_screen() { wm().input().mouse_left_screen(); }
void tray_icon_mouse(UINT mouse_message) {
  switch (mouse_message) {
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONDBLCLK:
    case win::WM_MBUTTONDOWN:
    case win::WM_MBUTTONDBLCLK: wm().input().forget_last_press(); break;
    default: break;
  }
}
void key(UINT virtual_key, bool down, bool repeat, char32_t typed, std::optional<Modifiers> held) {
  wm().input().key(virtual_key, down, repeat, typed, held);
}
void keyboard_now(const KeyboardState& keyboard) { wm().input().keyboard_now(keyboard); }
void character(char32_t code_point, std::optional<Modifiers> held) { wm().input().character(code_point, held); }
void composition_result(const std::string& utf8) { wm().input().composition_result(utf8); }

void window_moved(HWND hwnd, const RECT& screen_rect) {
  auto w = wm().find(hwnd);
  if (!w || w->is_child() || w->rect == screen_rect) return;
  wm().set_window_pos(hwnd, 0, screen_rect.left, screen_rect.top, screen_rect.right - screen_rect.left,
                      screen_rect.bottom - screen_rect.top, win::SWP_NOZORDER | win::SWP_NOACTIVATE);
}

void system_loop_ended(HWND hwnd) { win::detail::SizeMoveLoop::system_loop_ended(hwnd); }

void close_requested(HWND hwnd) {
  if (wm().find(hwnd)) wm().messages().post(hwnd, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
}

void activated(HWND hwnd, bool active) {
  if (active) {
    if (wm().find(hwnd)) wm().set_active(hwnd, false);
  } else if (wm().active() == hwnd) {
    wm().set_active(0, false);
  }
}

namespace {
void post_to_top_levels(const char* registered_name) {
  UINT message = win::RegisterWindowMessageA(registered_name);
  for (HWND hwnd : std::vector<HWND>(wm().top_levels())) wm().messages().post(hwnd, message, 0, 0);
}
}  // namespace

void tray_appeared() {
  ++g_tray_generation;
  post_to_top_levels(kTaskbarCreatedMessage);
}

void tray_gone() { post_to_top_levels(kTaskbarGoneMessage); }

void display_changed() {
  // The screen's colour depth: every surface here is 32 bits a pixel.
  constexpr win::WPARAM kBitsPerPixel = 32;
  const SIZE screen = backend().screen_size();
  const win::LPARAM size = win::MAKELPARAM(screen.cx, screen.cy);
  for (HWND hwnd : std::vector<HWND>(wm().top_levels())) {
    wm().messages().post(hwnd, win::WM_DISPLAYCHANGE, kBitsPerPixel, size);
  }
}

void files_dropped(HWND hwnd, POINT screen, const std::vector<std::string>& paths_utf8) {
  std::vector<std::string> names;
  names.reserve(paths_utf8.size());
  for (const auto& p : paths_utf8) names.push_back(win::utf8_to_ansi(p));
  win::detail::post_dropped_files(hwnd, screen, std::move(names));
}

void display_lost() {
  // Taken out first: the handler may set another one, and runs once.
  std::function<void()> handler = std::move(g_display_lost_handler);
  g_display_lost_handler = nullptr;
  if (handler) {
    handler();
  } else {
    win::PostQuitMessage(kDisplayLostExitCode);
  }
}

}  // namespace input

}  // namespace display
