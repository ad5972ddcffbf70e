// What the running program costs, beside the cost of just receiving the sound: the built program
// runs for a stretch (20 s by default) on the X display with the test sound server recording a
// tone from the default sink's monitor, and headless recording the same tone from a WAV file; the
// yardstick is `pacat --record` of the same monitor to /dev/null, measured in the same round. For
// each: CPU milliseconds per second (for the program on X also the X server's, which draws what it
// pushes), wake-ups per second (context switches of all its threads), resident memory at the end,
// and for the program its busiest threads and its resident memory by mapping. The figures of
// several rounds are summed up by their medians, and set against the goals as ratios.
//
// Run it through bench/run-running-cost, which starts the test servers. A benchmark, not a test:
// it prints figures and never fails on a number.
//
//   running_cost_bench --program PATH [--rounds N] [--seconds S]
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/running_program.h"

namespace {

using running::Child;
using running::Clock;

// The goals the figures are read against.
constexpr double kCpuOnXGoal = 1.5;       // times the recorder's CPU
constexpr double kCpuHeadlessGoal = 0.5;  // times the recorder's CPU
constexpr double kRssOnXGoalMb = 50;
constexpr double kRssHeadlessGoalMb = 30;

// The tone: FFT bin 40, as the end-to-end tests play it.
constexpr int kToneBin = 40;
constexpr double kToneAmplitude = 0.0125;

struct Options {
  std::string program;
  int rounds = 3;
  double seconds = 20;
};

struct Measured {
  running::Rates rates;
  double x_server_ms_per_s = 0;
  running::Memory memory;
  double start_s = 0;  // from the start to the measured stretch (the running spectrum, on X)
  bool ok = false;
  std::string why;
};

struct Round {
  Measured recorder;
  Measured on_x;
  Measured headless;
};

// The player of the tone into the default sink, with the short latency the end-to-end tests use.
std::unique_ptr<Child> play(const std::string& wav) {
  return std::make_unique<Child>(std::vector<std::string>{"paplay", "--latency-msec=20", wav},
                                 std::map<std::string, std::string>{});
}

// Measures `pid` (and the X server, when there is one) over `seconds` once `ready` holds (checked
// every 50 ms, for at most 60 s), then its memory.
Measured measure(pid_t pid, Child& child, double seconds, const std::function<bool()>& ready, pid_t x_server = 0) {
  Measured m;
  const Clock::time_point started = Clock::now();
  while (!ready()) {
    if (!child.running()) {
      m.why = "ended before it ran";
      return m;
    }
    if (Clock::now() - started > std::chrono::seconds(60)) {
      m.why = "not running after 60 s";
      return m;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  m.start_s = std::chrono::duration<double>(Clock::now() - started).count();
  // A second more, for what follows the start (the first frames, the caches filling).
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const running::Snapshot from = running::snapshot(pid);
  const long long x_from = x_server ? running::cpu_ticks(x_server) : 0;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const running::Snapshot to = running::snapshot(pid);
  const long long x_to = x_server ? running::cpu_ticks(x_server) : 0;
  if (!child.running()) {
    m.why = "ended while measured";
    return m;
  }
  m.rates = running::rates_between(from, to);
  if (x_server && m.rates.seconds > 0) m.x_server_ms_per_s = running::ticks_to_ms(x_to - x_from) / m.rates.seconds;
  m.memory = running::memory_of(pid);
  m.ok = true;
  return m;
}

Measured measure_recorder(const Options& options, const running::SoundServer& server, const std::string& wav) {
  const std::unique_ptr<Child> player = play(wav);
  Child recorder({"pacat", "--record", "--device=" + server.monitor}, {});
  if (!recorder.started()) return {.why = "cannot start pacat"};
  const Clock::time_point started = Clock::now();
  return measure(recorder.pid(), recorder, options.seconds, [&] { return Clock::now() - started > std::chrono::seconds(1); });
}

// The program as a user starts it, with a fresh settings folder, ended after the measurement.
std::map<std::string, std::string> program_environment(const running::TempDir& dir) {
  return {{"VELMORA_CLOCK", ""}, {"XDG_CONFIG_HOME", dir / "config"}, {"NO_AT_BRIDGE", "1"}};
}

Measured measure_on_x(const Options& options, Display* display, const std::string& wav) {
  const std::unique_ptr<Child> player = play(wav);
  running::TempDir dir;
  std::map<std::string, std::string> environment = program_environment(dir);
  environment["VELMORA_DISPLAY"] = "gtk";
  environment["VELMORA_AUDIO"] = "";
  Child program({options.program}, environment, dir / "out", dir / "err");
  if (!program.started()) return {.why = "cannot start " + options.program};
  Measured m = measure(program.pid(), program, options.seconds,
                       [&] { return running::running_main_window(display, program.pid()).has_value(); },
                       running::x_server_pid(display));
  if (!m.ok) m.why += ": " + running::read_text(dir / "err");
  return m;
}

Measured measure_headless(const Options& options, const std::string& wav) {
  running::TempDir dir;
  std::map<std::string, std::string> environment = program_environment(dir);
  environment["VELMORA_DISPLAY"] = "headless";
  environment["VELMORA_AUDIO"] = "file:" + wav;
  Child program({options.program}, environment, dir / "out", dir / "err");
  if (!program.started()) return {.why = "cannot start " + options.program};
  // Headless there is no screen to watch: the start-up picture's fades and hold take about 2 s.
  const Clock::time_point started = Clock::now();
  Measured m = measure(program.pid(), program, options.seconds,
                       [&] { return Clock::now() - started > std::chrono::seconds(4); });
  if (!m.ok) m.why += ": " + running::read_text(dir / "err");
  return m;
}

void print_measured(const char* what, const Measured& m) {
  if (!m.ok) {
    std::printf("  %-22s not measured: %s\n", what, m.why.c_str());
    return;
  }
  std::printf("  %-22s CPU %7.2f ms/s", what, m.rates.cpu_ms_per_s);
  if (m.x_server_ms_per_s > 0) std::printf(" (X server %6.2f ms/s)", m.x_server_ms_per_s);
  std::printf("  wake-ups %7.1f /s  resident %6.1f MB\n", m.rates.switches_per_s, m.memory.rss_mb);
}

void print_threads(const Measured& m) {
  std::printf("    threads (CPU ms/s, context switches/s, of them voluntary):\n");
  for (const running::Rates::Thread& t : m.rates.threads) {
    if (t.cpu_ms_per_s < 0.05 && t.switches_per_s < 0.5) continue;
    std::printf("      %-16s %7.2f %8.1f %8.1f\n", t.name.c_str(), t.cpu_ms_per_s, t.switches_per_s, t.voluntary_per_s);
  }
}

void print_memory(const Measured& m) {
  std::printf("    resident %.1f MB: anonymous %.1f, files %.1f, shared memory %.1f; by mapping:\n", m.memory.rss_mb,
              m.memory.anon_mb, m.memory.file_mb, m.memory.shmem_mb);
  double rest = 0;
  int shown = 0;
  for (const auto& [name, mb] : m.memory.by_mapping) {
    if (shown < 18 && mb >= 0.2) {
      std::printf("      %7.2f MB  %s\n", mb, name.c_str());
      ++shown;
    } else {
      rest += mb;
    }
  }
  std::printf("      %7.2f MB  (the rest)\n", rest);
}

double median_of(const std::vector<Round>& rounds, const std::function<double(const Round&)>& figure) {
  std::vector<double> values;
  for (const Round& r : rounds) values.push_back(figure(r));
  return running::median(values);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--program" && i + 1 < argc) {
      options.program = argv[++i];
    } else if (arg == "--rounds" && i + 1 < argc) {
      options.rounds = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--seconds" && i + 1 < argc) {
      options.seconds = std::max(1.0, std::atof(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: running_cost_bench --program PATH [--rounds N] [--seconds S]\n");
      return 2;
    }
  }
  if (options.program.empty()) {
    std::fprintf(stderr, "running_cost_bench: --program PATH is needed\n");
    return 2;
  }
  XSetErrorHandler(running::ignore_x_errors);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "running_cost_bench: no X display (run it through bench/run-running-cost)\n");
    return 2;
  }
  const running::SoundServer server = running::sound_server();
  if (server.monitor.empty()) {
    std::fprintf(stderr, "running_cost_bench: no sound server (run it through bench/run-running-cost)\n");
    return 2;
  }
  running::TempDir dir;
  const auto tone = [](std::size_t) { return kToneAmplitude; };
  // For the player, long enough for any stretch.
  const std::string wav = dir / "tone.wav";
  running::write_wav(wav, server.rate, running::bin_tone(kToneBin, options.seconds + 60, server.rate, tone));
  // For the program headless, which holds its file in memory and plays it round and round: two
  // seconds, a whole number of 256-sample periods of the tone, so that the loop is seamless.
  const std::string loop = dir / "loop.wav";
  running::write_wav(loop, server.rate, running::bin_tone(kToneBin, (344.0 * 256 + 0.5) / server.rate, server.rate, tone));

  std::printf("The running program's cost: %d rounds of %.0f s each, recording a tone at %u Hz from %s\n",
              options.rounds, options.seconds, server.rate, server.monitor.c_str());
  std::printf("(a shared machine: read the medians, and the ratios measured within one round)\n");
  std::vector<Round> rounds;
  for (int i = 0; i < options.rounds; ++i) {
    Round r;
    r.recorder = measure_recorder(options, server, wav);
    r.on_x = measure_on_x(options, display, wav);
    r.headless = measure_headless(options, loop);
    std::printf("round %d:\n", i + 1);
    print_measured("pacat --record", r.recorder);
    print_measured("program on X", r.on_x);
    print_measured("program headless", r.headless);
    std::fflush(stdout);
    rounds.push_back(std::move(r));
  }

  const Round& last = rounds.back();
  if (last.on_x.ok) {
    std::printf("\nThe program on X, last round (running %.1f s after its start):\n", last.on_x.start_s);
    print_threads(last.on_x);
    print_memory(last.on_x);
  }
  if (last.headless.ok) {
    std::printf("\nThe program headless, last round:\n");
    print_threads(last.headless);
    print_memory(last.headless);
  }
  if (last.recorder.ok) {
    std::printf("\npacat --record, last round:\n");
    print_threads(last.recorder);
  }

  auto cpu = [](const Measured& m) { return m.rates.cpu_ms_per_s; };
  const double recorder_cpu = median_of(rounds, [&](const Round& r) { return cpu(r.recorder); });
  const double x_cpu = median_of(rounds, [&](const Round& r) { return cpu(r.on_x); });
  const double x_server = median_of(rounds, [](const Round& r) { return r.on_x.x_server_ms_per_s; });
  const double headless_cpu = median_of(rounds, [&](const Round& r) { return cpu(r.headless); });
  auto ratio = [](const Measured& m, const Measured& yardstick) {
    return yardstick.rates.cpu_ms_per_s > 0 ? m.rates.cpu_ms_per_s / yardstick.rates.cpu_ms_per_s : 0.0;
  };
  const double x_ratio = median_of(rounds, [&](const Round& r) { return ratio(r.on_x, r.recorder); });
  const double headless_ratio = median_of(rounds, [&](const Round& r) { return ratio(r.headless, r.recorder); });
  const double x_rss = median_of(rounds, [](const Round& r) { return r.on_x.memory.rss_mb; });
  const double headless_rss = median_of(rounds, [](const Round& r) { return r.headless.memory.rss_mb; });

  std::printf("\nMedians over %d rounds:\n", options.rounds);
  std::printf("  %-22s %10s %12s %12s %12s\n", "", "CPU ms/s", "X ms/s", "wake-ups/s", "resident MB");
  std::printf("  %-22s %10.2f %12s %12.1f %12.1f\n", "pacat --record", recorder_cpu, "-",
              median_of(rounds, [](const Round& r) { return r.recorder.rates.switches_per_s; }),
              median_of(rounds, [](const Round& r) { return r.recorder.memory.rss_mb; }));
  std::printf("  %-22s %10.2f %12.2f %12.1f %12.1f\n", "program on X", x_cpu, x_server,
              median_of(rounds, [](const Round& r) { return r.on_x.rates.switches_per_s; }), x_rss);
  std::printf("  %-22s %10.2f %12s %12.1f %12.1f\n", "program headless", headless_cpu, "-",
              median_of(rounds, [](const Round& r) { return r.headless.rates.switches_per_s; }), headless_rss);
  std::printf("\nAgainst the goals (ratios: the median of each round's own ratio):\n");
  std::printf("  CPU on X / pacat          %5.2f  (goal at most %.1f)\n", x_ratio, kCpuOnXGoal);
  std::printf("  CPU headless / pacat      %5.2f  (goal at most %.1f)\n", headless_ratio, kCpuHeadlessGoal);
  std::printf("  resident on X             %5.1f MB  (goal at most %.0f MB)\n", x_rss, kRssOnXGoalMb);
  std::printf("  resident headless         %5.1f MB  (goal at most %.0f MB)\n", headless_rss, kRssHeadlessGoalMb);
  XCloseDisplay(display);
  return 0;
}
