// The headless back end: a virtual desktop in memory. It keeps each top-level window's place,
// flags and last pixels, composes them in z-order on request, and feeds injected input to the
// window manager one event per wait.
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "platform/display/backend.h"

namespace display {

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend();

  const char* name() const override { return "headless"; }
  SIZE screen_size() const override { return m_screen; }
  RECT work_area() const override { return m_work_area; }
  void window_created(const WindowState& state) override;
  void window_changed(const WindowState& state, std::uint32_t changes) override;
  void window_destroyed(HWND hwnd) override;
  void restack(const std::vector<HWND>& top_to_bottom) override;
  void present(HWND hwnd, const win::detail::OwnedImage& image, BYTE constant_alpha) override;
  void set_cursor(const CursorImage& cursor) override;
  bool begin_system_loop(HWND, POINT, int) override { return false; }
  WaitResult wait(int timeout_ms, int wake_fd) override;

  // Test controls (headless.h).
  struct InputEvent {
    enum class Kind { Move, Button, Wheel, Key, Character } kind = Kind::Move;
    POINT point;
    input::Button button = input::Button::Left;
    bool down = false;
    int value = 0;  // wheel delta, virtual key or code point
  };
  void set_screen(SIZE screen, RECT work_area);
  void inject(const InputEvent& event) { m_input.push_back(event); }
  bool has_pending_input() const { return !m_input.empty(); }
  win::detail::OwnedImage compose() const;
  win::detail::OwnedImage window_image(HWND hwnd) const;
  CursorShape cursor_shape() const { return m_cursor; }

 private:
  struct Mirror {
    WindowState state;
    win::detail::OwnedImage image;
    BYTE alpha = 255;
  };
  SIZE m_screen{1920, 1080};
  RECT m_work_area{0, 0, 1920, 1040};
  std::map<HWND, Mirror> m_windows;
  std::vector<HWND> m_order;  // top first
  std::deque<InputEvent> m_input;
  CursorShape m_cursor = CursorShape::Arrow;
};

}  // namespace display
