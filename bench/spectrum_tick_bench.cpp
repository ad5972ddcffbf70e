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
#include "bench/yardsticks.h"
#include "tests/app/spectrum/spectrum_window.h"

namespace {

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
  MainWindow() { app::testing::build_spectrum_window(); }
  ~MainWindow() { win::DestroyWindow(app::program().main.window.hwnd()); }

  // One spectrum tick on the window's bars, as its timer runs it.
  static void tick() { app::spectrum_tick(app::program().capture, app::program().main.spectrum_controls); }

  static void use_style(std::int32_t style) {
    const app::SpectrumStyle s = app::spectrum_style(style);
    app::apply_spectrum_style(s.upper_height, s.lower_height, s.grid, s.gradient);
    display::headless::pump_messages();
  }
};

struct Step {
  const char* name;
  std::function<void()> run;
};

void print_summary(const std::vector<Step>& steps, const yardstick::CpuTimeReporter& reporter) {
  const auto time_of = [&reporter](const std::string& name) { return reporter.time_of(name); };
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
    yardstick::Yardsticks yardsticks;
    auto window = std::make_unique<MainWindow>();
    MainWindow::use_style(2);
    // Live levels in the bars, for the parts measured alone.
    MainWindow::tick();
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
        {"tick_one_way_style_2", [] { MainWindow::tick(); }},
        {"tick_two_way_style_1", [] { MainWindow::tick(); }},
    };
    for (const Step& s : steps) {
      benchmark::RegisterBenchmark(s.name, [&s](benchmark::State& state) {
        MainWindow::use_style(std::string(s.name) == "tick_two_way_style_1" ? 1 : 2);
        for (auto _ : state) s.run();
      })->Unit(benchmark::kMicrosecond);
    }
    yardstick::CpuTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_summary(steps, reporter);
    window.reset();
    bass::BASS_RecordFree();
  }
  benchmark::Shutdown();
  unlink(recording.c_str());
  rmdir(recording.substr(0, recording.rfind('/')).c_str());
  return 0;
}
