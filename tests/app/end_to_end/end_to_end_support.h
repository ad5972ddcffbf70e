// What the end-to-end tests share: the program started as a user starts it (the built executable
// in a child process, with its own settings folder and a bounded time), a tone at one FFT bin as a
// WAV file, and the reading of the screenshot it leaves: where its spectrum bars are and how high
// each stands.
#pragma once

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/wav_writer.h"
#include "tests/app/end_to_end/spawn_program.h"
#include "tests/platform/audio/audio_test_support.h"

extern char** environ;

namespace app::end_to_end {

// The main window as a fresh installation shows it: 650 x 320, centred in the work area, the
// one-way gradient style (style 2) whose upright bars are 160 high, 600 wide from x = 25 of the
// window, bars 4 wide with a gap of 2 before each: 100 bars. Bar k (from 1) starts at
// gap + (k - 1) * (width + gap) in the bar control. Bar 1 shows FFT bin 0 (the DC), bar k bin k - 1.
inline constexpr int kWindowWidth = 650;
inline constexpr int kWindowHeight = 320;
inline constexpr int kBarsLeft = 25;
inline constexpr int kBarsHeight = 160;
inline constexpr int kBarWidth = 4;
inline constexpr int kBarGap = 2;
inline constexpr int kBarCount = (kWindowWidth - 2 * kBarsLeft) / (kBarWidth + kBarGap);

inline int bar_of_bin(int bin) { return bin + 1; }

// Where a fresh installation keeps its settings, under XDG_CONFIG_HOME.
inline std::string settings_file_under(const std::string& config_home) {
  return config_home + "/tarnwell/" + reinterpret_cast<const char*>(u8"Velmora频谱") + "/vlsp.dll";
}

// The tone's bin: bars 40 to 42 lie in one gain band of the spectrum tick (gain 60), so the bin's
// neighbours, which a Hann window gives half the tone, are weighed as the bin itself.
inline constexpr int kToneBin = 40;
// The tone's amplitude (full scale 1): 0.0125 x 60 puts the bin's bar at 3/4 of its height, below
// the over-range rule that would halve it.
inline constexpr double kToneAmplitude = 0.0125;

using TempDir = audio_test::TempDir;

// The built program's path (end_to_end_program.cpp, the one file compiled with it).
extern const char* const kProgramPath;
// scripts/lib/xvfb-arguments: the arguments every private Xvfb of the tests starts with, one a line.
extern const char* const kXvfbArgumentsPath;
// scripts/lib/private-display: starts an X display of a test's own (private_display.h).
extern const char* const kPrivateDisplayPath;

// A sine at the centre of FFT bin `bin` of a 256-point FFT at `rate` (bin * rate / 256 Hz), mono.
inline bool write_bin_tone(const std::string& path, int bin, double amplitude, double seconds,
                           std::uint32_t rate = 44100) {
  const auto frames = static_cast<std::size_t>(seconds * rate);
  std::vector<std::int16_t> samples(frames);
  for (std::size_t n = 0; n < frames; ++n) {
    samples[n] = bass::to_pcm16(amplitude * std::sin(2.0 * std::numbers::pi * bin * static_cast<double>(n) / 256.0));
  }
  return bass::write_wav_pcm16(path, rate, 1, samples);
}

struct ProgramRun {
  bool finished = false;  // false: killed at the time limit
  int exit_code = -1;
  std::string out;
  std::string err;
};

// The built program in a child process, as a user starts it, with `arguments` and the test's
// environment changed by `environment` (an empty value removes the variable); its standard output
// and error go to files in `dir`. Killed when it goes while the program still runs. `command`
// starts it: the built program, or a copy of it, after whatever prepares its process (the process
// stays the one started).
class ChildProgram {
 public:
  ChildProgram(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment,
               const TempDir& dir, const std::vector<std::string>& command = {kProgramPath})
      : m_out_path(dir / "program.out"), m_err_path(dir / "program.err") {
    std::vector<std::string> argv = command;
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    m_pid = spawn_program(argv, environment, m_out_path, m_err_path);
  }
  ~ChildProgram() {
    if (running()) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
  }
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  bool started() const { return m_pid > 0; }
  pid_t pid() const { return m_pid; }
  bool running() const { return m_pid > 0 && !m_reaped; }

  // Waits up to `limit` for the program to end, then kills it; what it did either way.
  const ProgramRun& wait(std::chrono::seconds limit) {
    if (!started()) {
      m_run.err = std::string("cannot start ") + kProgramPath;
      return m_run;
    }
    if (m_reaped) return m_run;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, &status, 0);
        m_reaped = true;
        m_run.out = read_text(m_out_path);
        m_run.err = read_text(m_err_path) + "\n(killed after " + std::to_string(limit.count()) + " s)";
        return m_run;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_reaped = true;
    m_run.finished = true;
    m_run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    m_run.out = read_text(m_out_path);
    m_run.err = read_text(m_err_path);
    return m_run;
  }

  // What the program has written to its standard error so far.
  std::string err_so_far() const { return read_text(m_err_path); }

 private:
  std::string m_out_path;
  std::string m_err_path;
  pid_t m_pid = 0;
  bool m_reaped = false;
  ProgramRun m_run;
};

// Runs the built program as ChildProgram starts it, killed after `limit` (long enough for a
// sanitizer build on a loaded machine).
inline ProgramRun run_program(const std::vector<std::string>& arguments,
                              const std::map<std::string, std::string>& environment, const TempDir& dir,
                              std::chrono::seconds limit = std::chrono::seconds(240)) {
  ChildProgram child(arguments, environment, dir);
  return child.wait(limit);
}

// The run every end-to-end test makes: the program for one second of spectrum, then its
// screenshot, with a fresh settings folder, on the real clock, and `environment` on top.
inline ProgramRun run_one_second(const TempDir& dir, const std::string& screenshot,
                                 std::map<std::string, std::string> environment) {
  environment.emplace("VELMORA_CLOCK", "");
  environment.emplace("XDG_CONFIG_HOME", dir / "config");
  return run_program({"--run-for", "1", "--screenshot", screenshot}, environment, dir);
}

// A screenshot as straight 0xAARRGGBB pixels.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline std::optional<Screenshot> read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  image.format = PNG_FORMAT_BGRA;  // in memory: B, G, R, A = one little-endian 0xAARRGGBB
  Screenshot shot;
  shot.width = static_cast<int>(image.width);
  shot.height = static_cast<int>(image.height);
  shot.pixels.resize(static_cast<std::size_t>(shot.width) * shot.height);
  if (png_image_finish_read(&image, nullptr, shot.pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  return shot;
}

// A pixel of the bars: their gradient runs from yellow (255, 255, 0) to the theme colour
// (229, 50, 86) and their caps are yellow, shown at the window's opacity of 240 over a dark
// desktop. Nothing else on the screen (the window's dark grey, its light text, a black or white
// desktop) is that red and that little blue.
inline bool is_bar_pixel(std::uint32_t argb) {
  const std::uint32_t red = (argb >> 16) & 0xFF;
  const std::uint32_t blue = argb & 0xFF;
  return red >= 0xB0 && blue <= 0x90;
}

// The spectrum bars found on a screenshot.
struct Bars {
  int first_left = -1;            // the screen x of bar 1
  std::vector<int> heights;       // [k - 1]: the bar pixels of bar k's highest column, cap included
  std::vector<std::pair<int, int>> runs;  // every run of columns holding bar pixels: left, width
  std::string describe() const {
    std::string text = "bar heights:";
    for (std::size_t k = 0; k < heights.size(); ++k) text += " " + std::to_string(k + 1) + ":" + std::to_string(heights[k]);
    text += "\ncolumn runs (left/width):";
    for (const auto& [left, width] : runs) text += " " + std::to_string(left) + "/" + std::to_string(width);
    return text;
  }
};

// Counts the bar pixels of each column in the screen's rows above `rows_end` (all of them by
// default); the columns that hold any make runs, one per bar (every bar shows at least its peak
// cap); the first run is bar 1, and bar k's columns follow from the layout.
inline Bars find_bars(const Screenshot& shot, int rows_end = std::numeric_limits<int>::max()) {
  std::vector<int> column(static_cast<std::size_t>(shot.width), 0);
  for (int y = 0; y < std::min(shot.height, rows_end); ++y) {
    for (int x = 0; x < shot.width; ++x) column[static_cast<std::size_t>(x)] += is_bar_pixel(shot.at(x, y)) ? 1 : 0;
  }
  Bars bars;
  for (int x = 0; x < shot.width;) {
    if (column[static_cast<std::size_t>(x)] == 0) {
      ++x;
      continue;
    }
    const int left = x;
    while (x < shot.width && column[static_cast<std::size_t>(x)] > 0) ++x;
    bars.runs.emplace_back(left, x - left);
  }
  if (bars.runs.empty()) return bars;
  bars.first_left = bars.runs.front().first;
  for (int k = 1; k <= kBarCount; ++k) {
    const int left = bars.first_left + (k - 1) * (kBarWidth + kBarGap);
    int height = 0;
    for (int x = left; x < left + kBarWidth && x < shot.width; ++x) height = std::max(height, column[static_cast<std::size_t>(x)]);
    bars.heights.push_back(height);
  }
  return bars;
}

// The check every end-to-end run ends in: the program ran its second and left its screenshot, in
// which the bars stand as 100 bars of the layout, and the tone's bar stands far higher than every
// bar beyond its two neighbours (which the window's leakage gives half the tone). The bars are
// read in the screen's rows above `rows_end`: where a desktop shows more below its work area (the
// program's own icon, red and yellow as the bars are), only the work area's.
inline void expect_tone_bar_stands_out(const ProgramRun& run, const std::string& screenshot_path, int tone_bar,
                                       int rows_end = std::numeric_limits<int>::max()) {
  ASSERT_TRUE(run.finished) << run.err;
  ASSERT_EQ(run.exit_code, 0) << "stdout:\n" << run.out << "\nstderr:\n" << run.err;
  EXPECT_NE(run.out.find(screenshot_path), std::string::npos) << "the program says where its screenshot went: " << run.out;
  const std::optional<Screenshot> shot = read_png(screenshot_path);
  ASSERT_TRUE(shot.has_value()) << "no screenshot at " << screenshot_path;
  const Bars bars = find_bars(*shot, rows_end);
  ASSERT_EQ(bars.runs.size(), static_cast<std::size_t>(kBarCount)) << bars.describe();
  // A run is a bar under its cap, whose line reaches from the bar's left edge to its right edge
  // inclusive: one pixel more.
  for (const auto& [left, width] : bars.runs) {
    EXPECT_TRUE(width == kBarWidth || width == kBarWidth + 1) << "the run at x = " << left << " is " << width << " wide";
  }
  EXPECT_EQ(bars.runs.back().first, bars.first_left + (kBarCount - 1) * (kBarWidth + kBarGap)) << bars.describe();

  const int tone = bars.heights[static_cast<std::size_t>(tone_bar - 1)];
  EXPECT_GE(tone, kBarsHeight / 2) << bars.describe();
  std::string too_high;
  for (int k = 1; k <= kBarCount; ++k) {
    const int height = bars.heights[static_cast<std::size_t>(k - 1)];
    const bool neighbour = std::abs(k - tone_bar) == 1;
    if (k != tone_bar && (neighbour ? height >= tone : height * 4 > tone)) too_high += " " + std::to_string(k);
  }
  EXPECT_EQ(too_high, "") << "bars not far below the tone's bar " << tone_bar << " (its neighbours: below it)\n"
                          << bars.describe();
}

}  // namespace app::end_to_end
