// A fixture for the rendering and window-behaviour tests: an empty WindowTable, the virtual clock,
// a 1920 x 1040 work area on the headless display, the window layers the program runs installed, one skinned window, and windowless test controls that paint a solid colour.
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

// A windowless control that paints its rectangle in one colour and answers the hit-test and
// rectangle messages as the control base does. It keeps the messages it gets.
class TestControl : public UiObject {
 public:
  explicit TestControl(std::uint32_t argb = 0xFFFF0000) : m_colour(argb) {}

  win::LRESULT window_proc(win::HWND, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) override {
    m_messages.push_back(message);
    switch (message) {
      case MSG_GET_CONTROL_RECT:
        m_answer = record()->bounds;
        return reinterpret_cast<win::LRESULT>(&m_answer);
      case MSG_GET_CLICK_THROUGH:
        return m_click_through;
      case MSG_PIXEL_HIT_TEST:
        if (lparam == 1) return m_pixel_test;
        m_pixel_test = wparam == 1 ? 1 : 0;
        return 0;
      case MSG_GET_EVENT_HANDLER:
        return get_event_handler(static_cast<std::int32_t>(wparam)).id();
      default:
        return 1;
    }
  }
  void paint(std::int32_t, std::optional<std::int32_t>, std::optional<std::int32_t>) override {
    ++m_paints;
    repaint_layer();
  }

  // Adds the control to the window (under `parent`, 0 = the window) and paints its layer.
  std::int32_t attach(SkinWindow& window, win::RECT bounds, std::int32_t takes_input = 1, std::int32_t parent = 0) {
    m_window = window.hwnd();
    WindowRecord* r = window_record_of(m_window);
    m_index = r->add_control_record(m_window, 1, bounds, parent, takes_input, 0, 0);
    r->control(m_index)->control_object = id();
    ControlThunks& t = *r->thunks(m_index);
    t.message = make_message_thunk();
    t.event_lookup = make_event_lookup_thunk();
    t.paint = make_paint_thunk();
    set_host_window(m_window);
    set_index(m_index);
    set_parent_index(parent);
    r->draw_order.push_back(m_index);
    repaint_layer();
    return m_index;
  }

  void set_colour(std::uint32_t argb) {
    m_colour = argb;
    repaint_layer();
  }
  void repaint_layer() {
    ControlRecord* c = record();
    delete_dc(c->layer_dc);
    c->layer_dc = create_memory_dc({0, 0, c->bounds.right - c->bounds.left, c->bounds.bottom - c->bounds.top});
    fill_layer(c->layer_dc, m_colour);
  }
  ControlRecord* record() const { return window_record_of(m_window)->control(m_index); }
  std::int32_t index() const { return m_index; }
  int paints() const { return m_paints; }
  bool got(win::UINT message) const {
    for (win::UINT m : m_messages) {
      if (m == message) return true;
    }
    return false;
  }
  void forget() { m_messages.clear(); }
  void set_click_through(std::int32_t v) { m_click_through = v; }
  void set_pixel_test(std::int32_t v) { m_pixel_test = v; }

 private:
  std::uint32_t m_colour;
  win::HWND m_window = 0;
  std::int32_t m_index = 0;
  int m_paints = 0;
  std::vector<win::UINT> m_messages;
  win::RECT m_answer;
  std::int32_t m_click_through = 0;
  std::int32_t m_pixel_test = 0;
};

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

  SkinWindow m_window;
  SkinWindow m_other;
};

}  // namespace toolkit::testing
