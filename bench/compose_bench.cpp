// Composing a 650 x 320 layered skinned window with a handful of controls: the whole window (a
// full paint) and one control (every single-control refresh, so every spectrum frame).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/display/headless/headless.h"
#include "platform/win/clock.h"
#include "platform/win/user.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/window/toolkit_startup.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/render/compositor.h"
#include "toolkit/window/skin_window_layers.h"

namespace {

using namespace toolkit;

// A window with six controls in two rows (one of them inside a rounded container) and two spectrum-
// sized controls, each with a half-transparent layer.
struct ComposedWindow {
  SkinWindow window;
  std::vector<std::unique_ptr<UiObject>> controls;
  std::int32_t spectrum = 0;

  ComposedWindow() {
    setenv("VELMORA_DISPLAY", "headless", 0);
    win::use_virtual_clock();
    static const int started = ui_startup();
    (void)started;
    install_window_layers();
    SkinWindow::CreateOptions o;
    o.x = 100;
    o.y = 100;
    o.width = 650;
    o.height = 320;
    o.background_colour = 0x222222;
    o.opacity = 240;
    o.caption = "";
    window.create(o);
    display::headless::pump_messages();
    const win::RECT rects[] = {{10, 40, 110, 70},   {120, 40, 220, 70},  {230, 40, 330, 70}, {340, 40, 640, 140},
                               {360, 60, 620, 120}, {10, 150, 640, 230}, {10, 235, 640, 315}};
    const win::HWND hwnd = window.hwnd();
    WindowRecord* r = window_record_of(hwnd);
    for (const win::RECT& rect : rects) {
      auto c = std::make_unique<UiObject>();
      const std::int32_t parent = r->control_count() == 4 ? 4 : 0;
      const std::int32_t index = r->add_control_record(hwnd, 1, rect, parent, 1, 0, 0);
      ControlRecord* record = r->control(index);
      record->layer_dc = create_memory_dc({0, 0, rect.right - rect.left, rect.bottom - rect.top});
      Canvas canvas;
      canvas.create_from_hdc(record->layer_dc);
      gdip::GdipGraphicsClear(canvas.graphics(), 0xC0336699);
      canvas.release();
      if (parent == 0) r->draw_order.push_back(index);
      controls.push_back(std::move(c));
    }
    r->control(4)->clip_inset = 2;
    r->control(4)->clip_corner = 10;
    spectrum = 6;
    delete_dc(compose_window(hwnd));
  }
  ~ComposedWindow() { win::DestroyWindow(window.hwnd()); }
};

ComposedWindow& composed() {
  static ComposedWindow w;
  return w;
}

void BM_ComposeWholeWindow(benchmark::State& state) {
  ComposedWindow& w = composed();
  for (auto _ : state) {
    const win::HDC dc = compose_window(w.window.hwnd());
    benchmark::DoNotOptimize(dc);
    delete_dc(dc);
  }
}
BENCHMARK(BM_ComposeWholeWindow)->Unit(benchmark::kMicrosecond);

void BM_ComposeOneControl(benchmark::State& state) {
  ComposedWindow& w = composed();
  for (auto _ : state) {
    const win::HDC dc = compose_window(w.window.hwnd(), std::nullopt, std::nullopt, w.spectrum);
    benchmark::DoNotOptimize(dc);
    delete_dc(dc);
  }
}
BENCHMARK(BM_ComposeOneControl)->Unit(benchmark::kMicrosecond);

void BM_ComposeAndPushOneControl(benchmark::State& state) {
  ComposedWindow& w = composed();
  for (auto _ : state) {
    const win::HDC dc = compose_window(w.window.hwnd(), std::nullopt, std::nullopt, w.spectrum);
    update_layered_window(w.window.hwnd(), dc);
    delete_dc(dc);
  }
}
BENCHMARK(BM_ComposeAndPushOneControl)->Unit(benchmark::kMicrosecond);

}  // namespace
