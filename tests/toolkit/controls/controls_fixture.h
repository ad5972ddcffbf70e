// The fixture of the control tests: the toolkit started as the program starts it (headless desktop,
// virtual clock), one shown skinned window, injected mouse and keys carried out at once, pixels
// of a control's layer and of the screen, and an event log of routines.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/controls/control_base.h"

namespace toolkit::testing {

// Whether a premultiplied pixel is dark: every colour channel below 0x60 while mostly opaque.
inline bool is_dark(std::uint32_t p) {
  return (p >> 24) > 0xA0 && ((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60;
}

// The box around the dark pixels of an area of an image (left, top, right, bottom; right and bottom
// exclusive), all zero when there is none.
template <class PixelAt>
win::RECT dark_box(PixelAt pixel_at, int width, int height) {
  win::RECT box{width, height, 0, 0};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!is_dark(pixel_at(x, y))) continue;
      box.left = std::min<win::LONG>(box.left, x);
      box.top = std::min<win::LONG>(box.top, y);
      box.right = std::max<win::LONG>(box.right, x + 1);
      box.bottom = std::max<win::LONG>(box.bottom, y + 1);
    }
  }
  return box.right == 0 ? win::RECT{} : box;
}

class ControlsTest : public RenderTest {
 protected:
  // A shown window of w x h at (100, 100) on the screen in a background colour (COLORREF).
  win::HWND open_window(int w = 320, int h = 200, std::int32_t colour = 0x00FFFFFF, std::int32_t layered = 1) {
    m_hwnd = make_window(w, h, colour, layered);
    return m_hwnd;
  }

  // The dark box of a control's layer.
  static win::RECT ink(ControlBase& control) {
    const win::HDC layer = control.offscreen_dc();
    return dark_box([layer](int x, int y) { return pixel_of(layer, x, y); }, control.width(), control.height());
  }
  static std::uint32_t layer_pixel(ControlBase& control, int x, int y) {
    return pixel_of(control.offscreen_dc(), x, y);
  }
  // A screen pixel at a client point of the window.
  std::uint32_t screen_pixel(int x, int y) {
    const win::POINT p = screen(m_hwnd, x, y);
    return display::headless::screenshot().at(p.x, p.y);
  }

  // Injected input at client points of the window, carried out at once.
  void mouse_to(int x, int y) { inject_mouse_move_at(m_hwnd, x, y); }
  void press(int x, int y) {
    mouse_to(x, y);
    inject_left_button_at(m_hwnd, x, y, true);
  }
  void release(int x, int y) { inject_left_button_at(m_hwnd, x, y, false); }
  void click(int x, int y) {
    press(x, y);
    release(x, y);
  }
  static void key(win::UINT virtual_key, bool down) {
    display::headless::inject_key(virtual_key, down);
    display::headless::pump_messages();
  }
  // A key pressed and released.
  static void tap(win::UINT virtual_key) {
    key(virtual_key, true);
    key(virtual_key, false);
  }
  // The wheel turned with the pointer at a client point (a positive delta away from the user).
  void wheel(int x, int y, int delta) {
    mouse_to(x, y);
    display::headless::inject_mouse_wheel(screen(m_hwnd, x, y), delta);
    display::headless::pump_messages();
  }
  // Runs the message loop over virtual time.
  static void wait(win::UINT ms) { display::headless::run_for(ms); }

  // A routine that logs "who v1 v2 ...", the window handle written as "w".
  support::Routine logger(const std::string& who) {
    return support::Routine([this, who](std::span<const support::Value> values) -> support::Value {
      std::string line = who;
      for (const support::Value v : values) {
        line += v == static_cast<support::Value>(m_hwnd) ? std::string(" w") : " " + std::to_string(v);
      }
      m_log.push_back(line);
      return 1;
    });
  }
  std::vector<std::string> take_log() { return std::exchange(m_log, {}); }

  win::HWND m_hwnd = 0;
  std::vector<std::string> m_log;
};

}  // namespace toolkit::testing
