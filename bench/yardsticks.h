// What the benchmarks measure their frames against, in the same run: times on a shared machine
// drift, so a figure counts as a multiple of these. A memcpy of a 650 x 320 window's image and
// one Cairo OVER paint of a layer of that size (of varied alpha, so the blend takes no shortcut
// for whole rows); and a reporter that keeps each benchmark's CPU time per iteration.
#pragma once

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace yardstick {

inline constexpr int kWindowWidth = 650;
inline constexpr int kWindowHeight = 320;

struct Yardsticks {
  std::vector<std::uint32_t> from = std::vector<std::uint32_t>(std::size_t{kWindowWidth} * kWindowHeight, 0x80402010u);
  std::vector<std::uint32_t> to = std::vector<std::uint32_t>(std::size_t{kWindowWidth} * kWindowHeight, 0u);
  cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWindowWidth, kWindowHeight);
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWindowWidth, kWindowHeight);
  cairo_t* cr = nullptr;

  Yardsticks() {
    cairo_t* fill = cairo_create(layer);
    cairo_pattern_t* ramp = cairo_pattern_create_linear(0, 0, kWindowWidth, kWindowHeight);
    cairo_pattern_add_color_stop_rgba(ramp, 0, 0.2, 0.4, 0.6, 0.1);
    cairo_pattern_add_color_stop_rgba(ramp, 1, 0.9, 0.3, 0.1, 0.9);
    cairo_set_source(fill, ramp);
    cairo_paint(fill);
    cairo_pattern_destroy(ramp);
    cairo_destroy(fill);
    cr = cairo_create(target);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 1.0);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, layer, 0, 0);
  }
  ~Yardsticks() {
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    cairo_surface_destroy(layer);
  }
  Yardsticks(const Yardsticks&) = delete;
  Yardsticks& operator=(const Yardsticks&) = delete;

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

// Keeps each benchmark's CPU time per iteration (ns) beside the usual table.
class CpuTimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations > 0 && run.run_type == Run::RT_Iteration) {
        nanoseconds[run.benchmark_name()] = run.cpu_accumulated_time * 1e9 / static_cast<double>(run.iterations);
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  // The CPU time of a benchmark, 0 when it did not run.
  double time_of(const std::string& name) const {
    const auto it = nanoseconds.find(name);
    return it == nanoseconds.end() ? 0.0 : it->second;
  }
  std::map<std::string, double> nanoseconds;
};

// Registers every frame (a value with a name and a run) as a benchmark timed in microseconds,
// runs those the command line selects and answers each one's CPU time per iteration (ns).
template <class Frames>
std::map<std::string, double> run_frames(const Frames& frames) {
  for (const auto& f : frames) {
    benchmark::RegisterBenchmark(std::string(f.name).c_str(), [&f](benchmark::State& state) {
      for (auto _ : state) f.run();
    })->Unit(benchmark::kMicrosecond);
  }
  CpuTimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  return reporter.nanoseconds;
}

}  // namespace yardstick
