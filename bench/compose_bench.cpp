// Composing and pushing a 650 x 320 layered skinned window with a handful of controls: the whole
// window (a full paint) and one control (every single-control refresh, so every spectrum frame).
//
// Times on a shared machine drift from run to run, so the figures that count are ratios of CPU
// time (which other processes on a busy machine do not inflate) to two yardsticks measured in the
// same run: a memcpy of the window's image and one Cairo OVER paint of
// a layer of the window's size. After the table the program prints each frame as multiples of
// them, the minor page faults per frame over 200 frames once running, and the goals:
//   one control composed and pushed  <= 4 x the memcpy
//   the whole window composed       <= 1.5 x the Cairo OVER
//   page faults per frame            0
//   one control's rectangle pushed to the GTK back end <= 2 x to the headless one
// and, beside them, the whole of a window with rounded transparent corners pushed to the GTK back
// end (every row's shape looked at where the window is cut to its pixels), as multiples of the
// memcpy. The GTK figures need an X display (scripts/with-test-servers); without one they are left
// out.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/headless/headless.h"
#include "platform/win/clock.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/surface.h"
#include "platform/win/user.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/window/toolkit_startup.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/render/compositor.h"
#include "toolkit/window/window_presentation.h"
#include "bench/yardsticks.h"

namespace {

using namespace toolkit;

constexpr int kWidth = 650;
constexpr int kHeight = 320;
constexpr int kFaultFrames = 200;

// A window with six controls in two rows (one of them inside a rounded container) and two spectrum-
// sized controls, each with a half-transparent layer.
struct ComposedWindow {
  SkinWindow window;
  std::int32_t spectrum = 0;

  ComposedWindow() {
    SkinWindow::CreateOptions o;
    o.x = 100;
    o.y = 100;
    o.width = kWidth;
    o.height = kHeight;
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
      const std::int32_t parent = r->control_count() == 4 ? 4 : 0;
      const std::int32_t index = r->add_control_record(hwnd, 1, rect, parent, 1, 0, 0);
      ControlRecord* record = r->control(index);
      record->layer_dc = create_memory_dc({0, 0, rect.right - rect.left, rect.bottom - rect.top});
      Canvas canvas;
      canvas.create_from_hdc(record->layer_dc);
      gdip::GdipGraphicsClear(canvas.graphics(), 0xC0336699);
      canvas.release();
      if (parent == 0) r->draw_order.push_back(index);
    }
    r->control(4)->clip_inset = 2;
    r->control(4)->clip_corner = 10;
    spectrum = 6;
    compose_window(hwnd);
  }
  ~ComposedWindow() { win::DestroyWindow(window.hwnd()); }

  win::HWND hwnd() const { return window.hwnd(); }
  win::RECT control_rect() const { return window_record_of(window.hwnd())->control(spectrum)->bounds; }
};

// The window's image as the skin gives it: opaque inside a rectangle with rounded, anti-aliased
// corners, fully transparent outside.
win::detail::OwnedImage rounded_frame() {
  win::detail::OwnedImage image(kWidth, kHeight);
  cairo_surface_t* surface =
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.pixels.data()), CAIRO_FORMAT_ARGB32,
                                          kWidth, kHeight, kWidth * 4);
  cairo_t* cr = cairo_create(surface);
  constexpr double kRadius = 12;
  cairo_new_sub_path(cr);
  cairo_arc(cr, kWidth - kRadius, kRadius, kRadius, -M_PI / 2, 0);
  cairo_arc(cr, kWidth - kRadius, kHeight - kRadius, kRadius, 0, M_PI / 2);
  cairo_arc(cr, kRadius, kHeight - kRadius, kRadius, M_PI / 2, M_PI);
  cairo_arc(cr, kRadius, kRadius, kRadius, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
  cairo_set_source_rgba(cr, 0.13, 0.13, 0.13, 1.0);
  cairo_fill(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return image;
}

// A back end that mirrors one layered window of the window's size, for pushing straight to it.
struct MirroredWindow {
  std::unique_ptr<display::Backend> backend;
  win::HWND hwnd = 0;
  int wake_fd = -1;

  MirroredWindow(std::unique_ptr<display::Backend> made, win::HWND window) : backend(std::move(made)), hwnd(window) {
    if (!backend) return;
    display::WindowState state;
    state.hwnd = hwnd;
    state.rect = win::RECT{100, 100, 100 + kWidth, 100 + kHeight};
    state.visible = true;
    state.show_state = 1;
    state.layered = true;
    state.activate_on_show = false;
    backend->window_created(state);
    backend->wait(0, wake_fd);
  }
  ~MirroredWindow() {
    if (backend) backend->window_destroyed(hwnd);
  }
};

struct Bench {
  yardstick::Yardsticks yardsticks;
  ComposedWindow composed;
  win::detail::OwnedImage frame = win::detail::OwnedImage(kWidth, kHeight);
  win::detail::OwnedImage rounded = rounded_frame();
  std::unique_ptr<MirroredWindow> headless;
  std::unique_ptr<MirroredWindow> gtk;

  Bench() {
    for (std::uint32_t& p : frame.pixels) p = 0xF0202020u;
    // Handles the window manager does not know: input the GTK window reports about them is dropped.
    headless = std::make_unique<MirroredWindow>(display::create_headless_backend(), 0x7FFF0001);
    if (std::getenv("DISPLAY") != nullptr) {
      auto made = display::create_gtk_backend();
      if (made) gtk = std::make_unique<MirroredWindow>(std::move(made), 0x7FFF0002);
    }
  }

  // One frame of each kind.
  void compose_whole() { benchmark::DoNotOptimize(compose_window(composed.hwnd()).image); }
  void compose_control() {
    benchmark::DoNotOptimize(compose_window(composed.hwnd(), std::nullopt, std::nullopt, composed.spectrum).image);
  }
  void compose_and_push_control() { present_control(composed.hwnd(), composed.spectrum); }
  void compose_and_push_whole() { update_layered_window(composed.hwnd(), compose_window(composed.hwnd()).image); }
  // What a back end does with one control's push: the GTK one draws the rectangle on the X window
  // and flushes it to the X server before it returns. `loop` adds one iteration of the back end's
  // event loop, for what a push leaves queued for it.
  void push_to(MirroredWindow& mirror, bool loop = false) {
    mirror.backend->present(mirror.hwnd, frame, 255, composed.control_rect());
    if (loop) mirror.backend->wait(0, mirror.wake_fd);
  }
  void push_rounded_whole_to(MirroredWindow& mirror) {
    mirror.backend->present(mirror.hwnd, rounded, 255, win::RECT{0, 0, kWidth, kHeight});
  }
};

Bench* bench = nullptr;

struct Frame {
  const char* name;
  std::function<void()> run;
};

std::vector<Frame> frames() {
  std::vector<Frame> list = {
      {"memcpy_650x320", [] { bench->yardsticks.copy(); }},
      {"cairo_over_650x320", [] { bench->yardsticks.over(); }},
      {"compose_whole_window", [] { bench->compose_whole(); }},
      {"compose_one_control", [] { bench->compose_control(); }},
      {"compose_and_push_one_control", [] { bench->compose_and_push_control(); }},
      {"compose_and_push_whole_window", [] { bench->compose_and_push_whole(); }},
      {"push_one_control_headless", [] { bench->push_to(*bench->headless); }},
  };
  if (bench->gtk) {
    list.push_back({"push_one_control_gtk", [] { bench->push_to(*bench->gtk); }});
    list.push_back({"push_one_control_gtk_and_loop", [] { bench->push_to(*bench->gtk, true); }});
    list.push_back({"push_rounded_whole_window_gtk", [] { bench->push_rounded_whole_to(*bench->gtk); }});
  }
  return list;
}

double faults_per_frame(const std::function<void()>& run) {
  for (int i = 0; i < 20; ++i) run();
  rusage before{};
  rusage after{};
  getrusage(RUSAGE_SELF, &before);
  for (int i = 0; i < kFaultFrames; ++i) run();
  getrusage(RUSAGE_SELF, &after);
  return static_cast<double>(after.ru_minflt - before.ru_minflt) / kFaultFrames;
}

void print_summary(const std::vector<Frame>& list, const std::map<std::string, double>& ns) {
  const auto time_of = [&ns](const std::string& name) {
    const auto it = ns.find(name);
    return it == ns.end() ? 0.0 : it->second;
  };
  const double copy = time_of("memcpy_650x320");
  const double over = time_of("cairo_over_650x320");
  if (copy <= 0 || over <= 0) return;
  std::printf("\n%-32s %10s %10s %10s %14s\n", "frame", "cpu us", "x memcpy", "x OVER", "faults/frame");
  for (const Frame& f : list) {
    const double t = time_of(f.name);
    if (t <= 0) continue;
    std::printf("%-32s %10.1f %10.2f %10.2f %14.2f\n", f.name, t / 1000, t / copy, t / over, faults_per_frame(f.run));
  }
  const auto goal = [](const char* what, double value, double limit) {
    std::printf("goal: %-52s %8.2f (<= %.2f) %s\n", what, value, limit, value <= limit ? "met" : "NOT met");
  };
  std::printf("\n");
  goal("one control composed and pushed, x memcpy", time_of("compose_and_push_one_control") / copy, 4.0);
  goal("whole window composed, x Cairo OVER", time_of("compose_whole_window") / over, 1.5);
  double worst = 0;
  for (const Frame& f : list) {
    if (std::string(f.name).rfind("compose", 0) == 0) worst = std::max(worst, faults_per_frame(f.run));
  }
  goal("page faults per composed frame, worst", worst, 0.0);
  const double gtk = time_of("push_one_control_gtk");
  if (gtk > 0) {
    const double headless = time_of("push_one_control_headless");
    goal("GTK push of one control, x headless", gtk / headless, 2.0);
    std::printf("      (with one event loop iteration after it: %.2f x headless)\n",
                time_of("push_one_control_gtk_and_loop") / headless);
    std::printf("      (the whole of a window with rounded corners: %.1f us, %.2f x memcpy)\n",
                time_of("push_rounded_whole_window_gtk") / 1000, time_of("push_rounded_whole_window_gtk") / copy);
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("VELMORA_DISPLAY", "headless", 0);
  win::use_virtual_clock();
  ui_startup();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  {
    // Everything made here goes before main returns, while every part of the platform still runs.
    Bench made;
    bench = &made;
    const std::vector<Frame> list = frames();
    print_summary(list, yardstick::run_frames(list));
    bench = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}
