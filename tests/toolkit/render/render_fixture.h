// A fixture for the rendering and window-behaviour tests: an empty WindowTable, the virtual clock,
// a 1920 x 1040 work area on the headless display, the window layers the program runs installed,
// one skinned window (the controls are the shared TestControl).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/headless/headless.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/clock.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/user.h"
#include "toolkit/base/color.h"
#include "toolkit/core/events.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/window/toolkit_startup.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_seams.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/image_helpers.h"
#include "toolkit/render/hit_testing.h"
#include "toolkit/window/skin_window_layers.h"
#include "toolkit/window/window_teardown.h"
#include "tests/toolkit/support/test_control.h"

namespace toolkit::testing {

// Opaque colours of test layers (premultiplied 0xAARRGGBB).
inline constexpr std::uint32_t RED = 0xFFFF0000;
inline constexpr std::uint32_t GREEN = 0xFF00FF00;
inline constexpr std::uint32_t BLUE = 0xFF0000FF;
inline constexpr std::uint32_t WHITE = 0xFFFFFFFF;
inline constexpr std::uint32_t BLACK = 0xFF000000;

// The pixel (premultiplied 0xAARRGGBB) of a layer.
inline std::uint32_t pixel_of(win::HDC dc, int x, int y) {
  auto context = win::detail::find_dc(dc);
  if (!context) return 0xDEADBEEF;
  win::detail::PixelBuffer pixels = context->buffer();
  if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height) return 0xDEADBEEF;
  return pixels.at(x, y);
}

// Fills a whole layer with one straight ARGB colour.
inline void fill_layer(win::HDC dc, std::uint32_t argb) {
  Canvas canvas;
  canvas.create_from_hdc(dc);
  gdip::GdipGraphicsClear(canvas.graphics(), argb);
  canvas.release();
}

// A PNG of w x h in one straight ARGB colour.
inline Bytes solid_png(int w, int h, std::uint32_t argb) {
  gdip::GpBitmap* bitmap = nullptr;
  gdip::GdipCreateBitmapFromScan0(w, h, 0, gdip::PixelFormat32bppARGB, nullptr, &bitmap);
  gdip::GpGraphics* g = nullptr;
  gdip::GdipGetImageGraphicsContext(bitmap, &g);
  gdip::GdipGraphicsClear(g, argb);
  gdip::GdipDeleteGraphics(g);
  Bytes png = save_image_to_bytes(bitmap);
  gdip::GdipDisposeImage(bitmap);
  return png;
}

// The points of a path as x, y pairs in order.
inline std::vector<float> path_points(gdip::GpPath* path) {
  int count = 0;
  gdip::GdipGetPointCount(path, &count);
  std::vector<gdip::GpPointF> points(static_cast<std::size_t>(count));
  gdip::GdipGetPathPoints(path, points.data(), count);
  std::vector<float> flat;
  for (const gdip::GpPointF& p : points) {
    flat.push_back(p.X);
    flat.push_back(p.Y);
  }
  return flat;
}

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() {
    WindowTable::global().clear();
    win::use_virtual_clock();
    display::headless::set_screen({1920, 1080}, {0, 0, 1920, 1040});
    static const int started = ui_startup();
    (void)started;
    install_window_layers();
  }
  ~RenderTest() override {
    for (SkinWindow* w : {&m_window, &m_other}) {
      if (w->hwnd() != 0 && win::IsWindow(w->hwnd()) != 0) win::DestroyWindow(w->hwnd());
    }
    free_retired_thunks();
    WindowTable::global().clear();
  }

  // A shown skinned window at (100, 100) of w x h with a background colour; messages pumped.
  win::HWND make_window(int w = 200, int h = 120, std::int32_t colour = 0x000000, std::int32_t layered = 1,
                        SkinWindow* window = nullptr) {
    SkinWindow& target = window != nullptr ? *window : m_window;
    SkinWindow::CreateOptions o;
    o.x = 100;
    o.y = 100;
    o.width = w;
    o.height = h;
    o.background_colour = colour;
    o.layered = layered;
    o.resizable = 0;
    o.caption = "";
    const win::HWND hwnd = target.create(o);
    display::headless::pump_messages();
    return hwnd;
  }

  static void run_for(std::uint64_t ms) {
    const std::uint64_t end = win::Clock::instance().now() + ms;
    while (win::Clock::instance().now() < end) {
      display::headless::pump_messages();
      win::advance_clock(1);
    }
    display::headless::pump_messages();
  }

  // A client point of the window as a screen point.
  win::POINT screen(win::HWND hwnd, int x, int y) {
    win::POINT p{x, y};
    win::ClientToScreen(hwnd, &p);
    return p;
  }

  // Injected input at a client point of the window, carried out at once.
  void inject_mouse_move_at(win::HWND hwnd, int x, int y) {
    display::headless::inject_mouse_move(screen(hwnd, x, y));
    display::headless::pump_messages();
  }
  void inject_left_button_at(win::HWND hwnd, int x, int y, bool down) {
    display::headless::inject_mouse_button(screen(hwnd, x, y), display::input::Button::Left, down);
    display::headless::pump_messages();
  }

  SkinWindow m_window;
  SkinWindow m_other;
};

}  // namespace toolkit::testing
