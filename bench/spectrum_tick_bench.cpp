// The whole spectrum tick on the program's main window: the spectrum of a live recording (a WAV of
// tones over noise played as the recording device, its blocks arriving in real time), the 128
// levels, both bar controls painted, the window composed and pushed to the headless screen after
// each, on a 650 x 320 layered skinned window with the two bar controls and the 45 hidden grid
// stripes placed as the program places them.
//
// Goal: under 0.25 ms of CPU per tick in the release build. Times on a shared machine drift, so
// the table also gives each figure as a multiple of two yardsticks measured in the same run: a
// memcpy of the window's 650 x 320 x 4 bytes and one Cairo OVER paint of a layer of that size.
// The parts of the tick are measured too: the spectrum alone, one bar paint without the push, and
// one push of the upper control.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/program/app_state.h"
#include "app/spectrum/spectrum_styles.h"
#include "app/spectrum/spectrum_tick.h"
#include "platform/audio/bass.h"
#include "platform/display/headless/headless.h"
#include "platform/win/clock.h"
#include "platform/win/user.h"
#include "toolkit/base/color.h"
#include "toolkit/window/toolkit_startup.h"

namespace {

constexpr int kWidth = 650;
constexpr int kHeight = 320;
constexpr std::uint32_t kRate = 44100;

// Two seconds of music-like sound: a few tones that wander, over soft noise; 16-bit mono.
std::string write_recording() {
  char pattern[] = "/tmp/velmora-tick-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return {};
  const std::string path = std::string(pattern) + "/live.wav";
  std::vector<std::int16_t> samples(kRate * 2);
  std::mt19937 noise(7);
  std::uniform_real_distribution<double> uniform(-0.05, 0.05);
  for (std::size_t n = 0; n < samples.size(); ++n) {
    const double t = static_cast<double>(n) / kRate;
    double v = 0.3 * std::sin(2 * M_PI * (220 + 30 * std::sin(t)) * t) + 0.2 * std::sin(2 * M_PI * 1250 * t) +
               0.1 * std::sin(2 * M_PI * 5400 * t) * std::sin(2 * M_PI * 2 * t) + uniform(noise);
    samples[n] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
  }
  std::ofstream out(path, std::ios::binary);
  const auto put = [&out](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(v >> (8 * i)));
  };
  const auto data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  put(36 + data_bytes, 4);
  out.write("WAVEfmt ", 8);
  put(16, 4);
  put(1, 2);
  put(1, 2);
  put(kRate, 4);
  put(kRate * 2, 4);
  put(2, 2);
  put(16, 2);
  out.write("data", 4);
  put(data_bytes, 4);
  out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(data_bytes));
  return path;
}

bass::BOOL keep_recording(bass::HRECORD handle, const void*, bass::DWORD, void*) {
  app::program().capture.recording_channel = handle;
  return 1;
}

// The program's main window with what the tick touches.
struct MainWindow {
  MainWindow() {
    app::MainWindowObjects& main = app::program().main;
    toolkit::SkinWindow::CreateOptions o;
    o.x = 100;
    o.y = 100;
    o.width = kWidth;
    o.height = kHeight;
    o.background_colour = 0x222222;
    o.opacity = 240;
    o.layered = 1;
    o.resizable = 0;
    o.caption = "";
    const win::HWND hwnd = main.window.create(o);
    display::headless::pump_messages();
    const gdip::ARGB yellow = toolkit::color_to_argb(0x00FFFF, 255);
    const gdip::ARGB theme = toolkit::color_to_argb(0x5632E5, 255);
    main.spectrum_controls[0].create(hwnd, {.left = 25, .top = 90, .width = kWidth - 50, .height = 70,
                                            .top_colour = yellow, .bottom_colour = theme, .bar_width = 4,
                                            .bar_gap = 2, .peak_colour = yellow});
    main.spectrum_controls[1].create(hwnd, {.left = 25, .top = 163, .width = kWidth - 50, .height = 70,
                                            .top_colour = theme, .bottom_colour = yellow, .bar_width = 4,
                                            .bar_gap = 2, .peak_colour = yellow, .hanging = true});
    std::int32_t top = 92;
    for (std::size_t i = 0; i < main.grid_stripes.size(); ++i) {
      main.grid_stripes[i].create(hwnd, {.left = 0, .top = top, .width = kWidth, .height = i == 0 ? 2 : 1,
                                         .overlay_colour = 0x222222, .overlay_alpha = 240});
      main.grid_stripes[i].set_visible(0);
      top += 5;
    }
  }
  ~MainWindow() { win::DestroyWindow(app::program().main.window.hwnd()); }

  static void use_style(std::int32_t style) {
    const app::SpectrumStyle s = app::spectrum_style(style);
    app::apply_spectrum_style(s.upper_height, s.lower_height, s.grid, s.gradient);
    display::headless::pump_messages();
  }
};

// The yardsticks: two images of the window's size.
struct Yardsticks {
  std::vector<std::uint32_t> from = std::vector<std::uint32_t>(std::size_t{kWidth} * kHeight, 0x80402010u);
  std::vector<std::uint32_t> to = std::vector<std::uint32_t>(std::size_t{kWidth} * kHeight, 0u);
  cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(target);

  Yardsticks() {
    cairo_t* fill = cairo_create(layer);
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, kWidth, kHeight);
    cairo_pattern_add_color_stop_rgba(ramp, 0, 0.2, 0.4, 0.6, 0.1);
    cairo_pattern_add_color_stop_rgba(ramp, 1, 0.9, 0.3, 0.1, 0.9);
    cairo_set_source(fill, ramp);
    cairo_paint(fill);
    cairo_pattern_destroy(ramp);
    cairo_destroy(fill);
    cairo_set_source_surface(cr, layer, 0, 0);
  }
  ~Yardsticks() {
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    cairo_surface_destroy(layer);
  }
  void copy() {
    std::memcpy(to.data(), from.data(), to.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  void over() {
    cairo_paint(cr);
    cairo_surface_flush(target);
  }
};

struct Step {
  const char* name;
  std::function<void()> run;
};

// Keeps each benchmark's CPU time per iteration (ns) beside the usual table.
class TimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations > 0 && run.run_type == Run::RT_Iteration) {
        nanoseconds[run.benchmark_name()] = run.cpu_accumulated_time * 1e9 / static_cast<double>(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> nanoseconds;
};

void print_summary(const std::vector<Step>& steps, const std::map<std::string, double>& ns) {
  const auto time_of = [&ns](const std::string& name) {
    const auto it = ns.find(name);
    return it == ns.end() ? 0.0 : it->second;
  };
  const double copy = time_of("memcpy_650x320");
  const double over = time_of("cairo_over_650x320");
  if (copy <= 0 || over <= 0) return;
  std::printf("\n%-36s %10s %10s %10s\n", "step", "cpu us", "x memcpy", "x OVER");
  for (const Step& s : steps) {
    const double t = time_of(s.name);
    if (t > 0) std::printf("%-36s %10.1f %10.2f %10.2f\n", s.name, t / 1000, t / copy, t / over);
  }
  std::printf("\n");
  for (const char* tick : {"tick_one_way_style_2", "tick_two_way_style_1"}) {
    const double ms = time_of(tick) / 1e6;
    std::printf("goal: %-30s %8.3f ms of CPU (< 0.25) %s\n", tick, ms, ms < 0.25 ? "met" : "NOT met");
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  setenv("VELMORA_DISPLAY", "headless", 0);
  const std::string recording = write_recording();
  setenv("VELMORA_AUDIO", ("file:" + recording).c_str(), 1);
  win::use_virtual_clock();
  toolkit::ui_startup();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  {
    app::ProgramInstance instance;
    bass::BASS_RecordInit(-1);
    bass::BASS_RecordStart(0, 0, 0, &keep_recording, nullptr);
    // Wait, bounded, for the first blocks so that the spectrum is never empty.
    for (int i = 0; i < 500 && app::program().capture.recording_channel.load() == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Yardsticks yardsticks;
    auto window = std::make_unique<MainWindow>();
    MainWindow::use_style(2);
    // Live levels in the bars, for the parts measured alone.
    app::spectrum_tick();
    app::SpectrumBars& upper = app::program().main.spectrum_controls[0];
    std::array<float, app::SPECTRUM_BINS> fft{};
    const std::vector<Step> steps = {
        {"memcpy_650x320", [&] { yardsticks.copy(); }},
        {"cairo_over_650x320", [&] { yardsticks.over(); }},
        {"spectrum_only",
         [&] {
           bass::BASS_ChannelGetData(app::program().capture.recording_channel.load(), fft.data(),
                                     bass::BASS_DATA_FFT256);
           benchmark::DoNotOptimize(fft.data());
         }},
        {"upper_bars_paint_without_push", [&] { upper.paint(toolkit::PAINT_QUIET); }},
        {"upper_bars_push", [&] { upper.refresh(); }},
        {"tick_one_way_style_2", [] { app::spectrum_tick(); }},
        {"tick_two_way_style_1", [] { app::spectrum_tick(); }},
    };
    for (const Step& s : steps) {
      benchmark::RegisterBenchmark(s.name, [&s](benchmark::State& state) {
        MainWindow::use_style(std::string(s.name) == "tick_two_way_style_1" ? 1 : 2);
        for (auto _ : state) s.run();
      })->Unit(benchmark::kMicrosecond);
    }
    TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_summary(steps, reporter.nanoseconds);
    window.reset();
    bass::BASS_RecordFree();
  }
  benchmark::Shutdown();
  unlink(recording.c_str());
  rmdir(recording.substr(0, recording.rfind('/')).c_str());
  return 0;
}
