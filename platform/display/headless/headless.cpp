#include "platform/display/headless/headless.h"

#include "platform/display/headless/headless_backend.h"
#include "platform/display/headless/png_writer.h"
#include "platform/win/clock.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "platform/win/window_manager.h"

namespace display::headless {

namespace {

HeadlessBackend* desktop() { return dynamic_cast<HeadlessBackend*>(&backend()); }

void inject(const HeadlessBackend::InputEvent& e) {
  if (auto* d = desktop()) d->inject(e);
}

using Kind = HeadlessBackend::InputEvent::Kind;

}  // namespace

void set_screen(SIZE screen, RECT work_area) {
  if (auto* d = desktop()) d->set_screen(screen, work_area);
}

void inject_mouse_move(POINT screen) { inject({Kind::Move, screen, input::Button::Left, false, 0}); }

void inject_mouse_button(POINT screen, input::Button button, bool down) {
  inject({Kind::Button, screen, button, down, 0});
}

void inject_click(POINT screen) {
  inject_mouse_button(screen, input::Button::Left, true);
  inject_mouse_button(screen, input::Button::Left, false);
}

void inject_mouse_wheel(POINT screen, int delta) { inject({Kind::Wheel, screen, input::Button::Left, false, delta}); }

void inject_key(UINT virtual_key, bool down) {
  inject({Kind::Key, POINT{}, input::Button::Left, down, static_cast<int>(virtual_key)});
}

void inject_character(char32_t code_point) {
  inject({Kind::Character, POINT{}, input::Button::Left, false, static_cast<int>(code_point)});
}

bool has_pending_input() {
  auto* d = desktop();
  return d && d->has_pending_input();
}

void pump_messages() {
  win::MSG msg;
  while (win::PeekMessageA(&msg, 0, 0, 0, win::PM_NOREMOVE)) {
    if (msg.message == win::WM_QUIT) break;
    if (!win::PeekMessageA(&msg, 0, 0, 0, win::PM_REMOVE)) break;
    win::TranslateMessage(&msg);
    win::DispatchMessageA(&msg);
  }
}

void run_for(UINT ms) {
  win::Clock& clock = win::Clock::instance();
  if (!clock.is_virtual()) return;
  auto& messages = win::detail::WindowManager::instance().messages();
  const std::uint64_t end = clock.now() + ms;
  for (;;) {
    pump_messages();
    win::MSG msg;
    if (win::PeekMessageA(&msg, 0, win::WM_QUIT, win::WM_QUIT, win::PM_NOREMOVE)) return;
    auto next = messages.next_deadline(win::GetCurrentThreadId());
    if (!next || *next > end) break;
    clock.advance_to(*next);
  }
  clock.advance_to(end);
  pump_messages();
}

win::detail::OwnedImage screenshot() {
  auto* d = desktop();
  return d ? d->compose() : win::detail::OwnedImage();
}

win::detail::OwnedImage window_image(HWND hwnd) {
  auto* d = desktop();
  return d ? d->window_image(hwnd) : win::detail::OwnedImage();
}

bool save_screenshot_png(const std::string& path) { return write_png(path, screenshot()); }
bool save_window_png(HWND hwnd, const std::string& path) { return write_png(path, window_image(hwnd)); }

CursorShape cursor_shape() {
  auto* d = desktop();
  return d ? d->cursor_shape() : CursorShape::Arrow;
}

}  // namespace display::headless
