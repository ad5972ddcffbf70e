// The whole spectrum tick on the program's main window: the spectrum of a live recording (a WAV of
// tones over noise played as the recording device, its blocks arriving in real time), the 128
// levels, both bar controls painted, the window composed and pushed to the headless screen after
// each, on a layered skinned window with the two bar controls and the 45 hidden grid stripes placed
// as the program places them: at 650 x 320, and at 2600 x 1280 with every length four times
// longer.
//
// A tick in the program comes every 50 ms, and the bars move between two of them. Ticks run back
// to back would see one spectrum again and again, and bars that stand still: so each tick here
// takes the recording's spectrum as the program does (its cost is counted), but draws the levels
// of the next of 40 spectra taken from the same recording 50 ms apart at the start, as the program
// would have drawn them.
//
// Goals: under 0.25 ms of CPU per tick at 650 x 320 in the release build; and at both sizes a tick
// costs at most 3 times a memcpy of the bar area's pixels (the bar controls' pixels in the style,
// measured in the same run), so that its cost follows what changes, not the bar area. Times on a
// shared machine drift, so the table also gives each figure as a multiple of yardsticks measured
// in the same run: a memcpy of the window's 650 x 320 x 4 bytes, one Cairo OVER paint of a layer
// of that size, and the memcpy of each size's bar area. The parts of the tick are measured too: the
// spectrum alone, one bar paint without the push, one push of the upper control, and a tick in
// which nothing moves. After the table, the share of the bar area's pixels a tick changes on the
// screen: what a tick that follows the change draws at the least.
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
#include "app/program/spectrum_styles.h"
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

// The spectra a tick draws: 40 taken from the live recording 50 ms apart, as the program's timer
// takes them, drawn in turn.
constexpr std::size_t kSpectra = 40;
constexpr auto kTickInterval = std::chrono::milliseconds(50);

struct Replay {
  std::vector<std::array<float, app::SPECTRUM_BINS>> spectra;
  std::size_t next = 0;

  void record() {
    spectra.resize(kSpectra);
    for (auto& fft : spectra) {
      bass::BASS_ChannelGetData(app::program().capture.recording_channel.load(), fft.data(), bass::BASS_DATA_FFT256);
      std::this_thread::sleep_for(kTickInterval);
    }
  }
  const std::array<float, app::SPECTRUM_BINS>& take() {
    const auto& fft = spectra[next];
    next = (next + 1) % spectra.size();
    return fft;
  }
};

// The two sizes of the main window: the program's, and every length four times longer.
constexpr std::array<std::int32_t, 2> kScales{1, 4};

std::string size_name(std::int32_t scale) {
  return std::to_string(650 * scale) + "x" + std::to_string(320 * scale);
}

// The program's main window with what the tick touches, at one of the sizes.
struct MainWindow {
  explicit MainWindow(std::int32_t size_scale) : scale(size_scale) { app::testing::build_spectrum_window(scale); }
  ~MainWindow() { win::DestroyWindow(app::program().main.window.hwnd()); }
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // One spectrum tick on the window's bars, as its timer runs it, drawing the replay's next levels.
  static void tick(Replay& replay) {
    app::CaptureValues& capture = app::program().capture;
    std::array<float, app::SPECTRUM_BINS> live{};
    bass::BASS_ChannelGetData(capture.recording_channel.load(), live.data(), bass::BASS_DATA_FFT256);
    benchmark::DoNotOptimize(live.data());
    const auto levels = app::spectrum_levels(replay.take(), capture.spectrum_strength);
    for (app::SpectrumBars& control : app::program().main.spectrum_controls) control.set_levels(levels);
  }

  void use_style(std::int32_t style) const {
    const app::SpectrumStyle s = app::spectrum_style(style);
    app::program().main.show_style({s.upper_height * scale, s.lower_height * scale, s.grid, s.gradient});
    display::headless::pump_messages();
  }

  // The bar area's pixels in a style at a size: both controls at the style's heights.
  static std::size_t bar_pixels(std::int32_t scale, std::int32_t style) {
    const app::SpectrumStyle s = app::spectrum_style(style);
    return static_cast<std::size_t>(600 * scale) * static_cast<std::size_t>((s.upper_height + s.lower_height) * scale);
  }

  std::int32_t scale;
};

// The window of a size, made when a benchmark of another size ran last.
struct Windows {
  std::unique_ptr<MainWindow> current;
  MainWindow& at(std::int32_t scale) {
    if (!current || current->scale != scale) {
      current.reset();
      current = std::make_unique<MainWindow>(scale);
    }
    return *current;
  }
};

// A memcpy of n pixels, the yardstick of a bar area.
struct PixelCopy {
  explicit PixelCopy(std::size_t n) : from(n, 0x80402010u), to(n, 0u) {}
  void run() {
    std::memcpy(to.data(), from.data(), to.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  std::vector<std::uint32_t> from;
  std::vector<std::uint32_t> to;
};

struct Step {
  std::string name;
  std::int32_t scale;
  std::int32_t style;
  std::function<void()> run;
};

// The tick of a style at a size, and the memcpy of its bar area.
std::string tick_name(std::int32_t scale, std::int32_t style) {
  const char* way = app::spectrum_style(style).lower_height == 0 ? "one_way" : "two_way";
  std::string name = std::string("tick_") + way + "_style_" + std::to_string(style);
  return scale == 1 ? name : name + "_" + size_name(scale);
}
std::string bar_copy_name(std::int32_t scale, std::int32_t style) {
  return "memcpy_bar_area_style_" + std::to_string(style) + "_" + size_name(scale);
}

// The share of the bar area whose pixels a tick changes on the screen, over the 40 spectra: what a
// tick that follows the change has to draw at the least.
double changed_share(Windows& windows, Replay& replay, std::int32_t scale, std::int32_t style) {
  MainWindow& window = windows.at(scale);
  window.use_style(style);
  const win::HWND hwnd = app::program().main.window.hwnd();
  win::detail::OwnedImage last = display::headless::window_image(hwnd);
  std::size_t changed = 0;
  for (std::size_t i = 0; i < kSpectra; ++i) {
    MainWindow::tick(replay);
    win::detail::OwnedImage now = display::headless::window_image(hwnd);
    for (std::size_t p = 0; p < now.pixels.size() && p < last.pixels.size(); ++p) {
      if (now.pixels[p] != last.pixels[p]) ++changed;
    }
    last = std::move(now);
  }
  return static_cast<double>(changed) / kSpectra / static_cast<double>(MainWindow::bar_pixels(scale, style));
}

void print_summary(const std::vector<Step>& steps, const yardstick::CpuTimeReporter& reporter) {
  const auto time_of = [&reporter](const std::string& name) { return reporter.time_of(name); };
  const double copy = time_of("memcpy_650x320");
  const double over = time_of("cairo_over_650x320");
  if (copy <= 0 || over <= 0) return;
  std::printf("\n%-42s %10s %10s %10s\n", "step", "cpu us", "x memcpy", "x OVER");
  for (const Step& s : steps) {
    const double t = time_of(s.name);
    if (t > 0) std::printf("%-42s %10.1f %10.2f %10.2f\n", s.name.c_str(), t / 1000, t / copy, t / over);
  }
  std::printf("\n");
  for (const char* tick : {"tick_one_way_style_2", "tick_two_way_style_1"}) {
    const double ms = time_of(tick) / 1e6;
    std::printf("goal: %-36s %8.3f ms of CPU (< 0.25) %s\n", tick, ms, ms < 0.25 ? "met" : "NOT met");
  }
  for (std::int32_t scale : kScales) {
    for (std::int32_t style : {2, 1}) {
      const double tick = time_of(tick_name(scale, style));
      const double bars = time_of(bar_copy_name(scale, style));
      if (tick <= 0 || bars <= 0) continue;
      const double multiple = tick / bars;
      std::printf("goal: %-36s %8.2f x the bar area's memcpy (<= 3) %s\n", tick_name(scale, style).c_str(), multiple,
                  multiple <= 3.0 ? "met" : "NOT met");
    }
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
    Replay replay;
    replay.record();
    Windows windows;
    MainWindow& program_size = windows.at(1);
    program_size.use_style(2);
    // Live levels in the bars, for the parts measured alone.
    MainWindow::tick(replay);
    std::array<float, app::SPECTRUM_BINS> fft{};
    std::vector<std::unique_ptr<PixelCopy>> copies;
    std::vector<Step> steps = {
        {"memcpy_650x320", 1, 2, [&] { yardsticks.copy(); }},
        {"cairo_over_650x320", 1, 2, [&] { yardsticks.over(); }},
        {"spectrum_only", 1, 2,
         [&] {
           bass::BASS_ChannelGetData(app::program().capture.recording_channel.load(), fft.data(),
                                     bass::BASS_DATA_FFT256);
           benchmark::DoNotOptimize(fft.data());
         }},
        {"upper_bars_paint_without_push", 1, 2,
         [] { app::program().main.spectrum_controls[0].paint(toolkit::PAINT_QUIET); }},
        {"upper_bars_push", 1, 2, [] { app::program().main.spectrum_controls[0].refresh(); }},
        // A tick of silence once the bars have fallen and the caps sunk: nothing moves, and what
        // it costs is the tick's own, whatever the pixels.
        {"tick_unchanged_style_2", 1, 2,
         [] {
           static const std::array<float, app::SPECTRUM_BINS> silence{};
           for (app::SpectrumBars& control : app::program().main.spectrum_controls) control.set_levels(silence);
         }},
    };
    for (std::int32_t scale : kScales) {
      for (std::int32_t style : {2, 1}) {
        copies.push_back(std::make_unique<PixelCopy>(MainWindow::bar_pixels(scale, style)));
        PixelCopy& copy = *copies.back();
        steps.push_back({bar_copy_name(scale, style), scale, style, [&copy] { copy.run(); }});
        steps.push_back({tick_name(scale, style), scale, style, [&replay] { MainWindow::tick(replay); }});
      }
    }
    for (const Step& s : steps) {
      benchmark::RegisterBenchmark(s.name.c_str(), [&s, &windows](benchmark::State& state) {
        windows.at(s.scale).use_style(s.style);
        for (auto _ : state) s.run();
      })->Unit(benchmark::kMicrosecond);
    }
    yardstick::CpuTimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_summary(steps, reporter);
    for (std::int32_t scale : kScales) {
      for (std::int32_t style : {2, 1}) {
        std::printf("pixels a tick changes, %-36s %5.1f%% of the bar area\n", tick_name(scale, style).c_str(),
                    100.0 * changed_share(windows, replay, scale, style));
      }
    }
    windows.current.reset();
    bass::BASS_RecordFree();
  }
  benchmark::Shutdown();
  unlink(recording.c_str());
  rmdir(recording.substr(0, recording.rfind('/')).c_str());
  return 0;
}
