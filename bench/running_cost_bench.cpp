// What the running program costs, beside the cost of just receiving the sound: the built program
// runs for a stretch (20 s by default) on the X display with the test sound server recording
// music (bench/music_signal.h: why that sound) from the default sink's monitor, played at the
// server's default latency as a user's player plays it, and headless recording the same music
// from a WAV file. The yardstick is `pacat --record` of the same monitor to /dev/null with its
// default settings, running at the same time and measured over the same stretch, so that the
// program's figure is read as a multiple of the recorder's from one moment of the machine; on X
// also as a multiple of the X server's CPU over the same stretch (the bare server drawing what the
// program pushes). For each: CPU milliseconds per second, context switches per second of all its
// threads, the wake-ups of its main thread (its voluntary context switches), resident memory at
// the end, and for the program its busiest threads and its resident memory by mapping. After the
// last round's stretch, a stretch of its own counts the system calls of each thread (perf trace,
// or strace as an estimate). The figures of several rounds are summed up by their medians, and
// set against the goals.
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

#include "bench/music_signal.h"
#include "bench/running_program.h"
#include "platform/audio/wav_writer.h"

namespace {

using running::Child;
using running::Clock;

// The goals the figures are read against.
constexpr double kCpuOnXGoal = 1.5;       // times the recorder's CPU
constexpr double kCpuHeadlessGoal = 0.5;  // times the recorder's CPU
constexpr double kRssOnXGoalMb = 45;
constexpr double kRssHeadlessGoalMb = 30;
// While the spectrum runs the main thread wakes for its 20 ticks a second and what each causes.
constexpr double kMainWakeUpsGoal = 45;

// The stretch over which the system calls are counted, after the last round's.
constexpr double kSystemCallSeconds = 5;

// The piece the program headless plays round and round from memory: whole bars of it.
constexpr double kLoopSeconds = 8;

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

// The program and the recorder beside it, measured over the same stretch.
struct Pair {
  Measured program;
  Measured recorder;
  running::SystemCalls program_calls;  // the last round only
  running::SystemCalls recorder_calls;
  // The program's CPU as a multiple of the recorder's (0 when either was not measured).
  double ratio() const {
    return program.ok && recorder.ok && recorder.rates.cpu_ms_per_s > 0
               ? program.rates.cpu_ms_per_s / recorder.rates.cpu_ms_per_s
               : 0.0;
  }
  // The program's CPU as a multiple of the X server's over the same stretch (0 when not on X).
  double x_ratio() const {
    return program.ok && program.x_server_ms_per_s > 0 ? program.rates.cpu_ms_per_s / program.x_server_ms_per_s
                                                        : 0.0;
  }
};

struct Round {
  Pair on_x;
  Pair headless;
};

// The player of the music into the default sink, at the server's default latency, as a user's
// player plays it (a short latency makes the monitor send several times more packets).
std::unique_ptr<Child> play(const std::string& wav) {
  return std::make_unique<Child>(std::vector<std::string>{"paplay", wav}, std::map<std::string, std::string>{});
}

// The yardstick: the bare cost of receiving the monitor's sound, pacat with its default settings.
std::unique_ptr<Child> record(const running::SoundServer& server) {
  return std::make_unique<Child>(std::vector<std::string>{"pacat", "--record", "--device=" + server.monitor},
                                 std::map<std::string, std::string>{});
}

// How often the main thread woke, per second: its voluntary context switches, each the end of a
// sleep (the others are the scheduler's, and grow with the machine's load); 0 when it is not among
// the threads.
double main_wake_ups(const Measured& m) {
  for (const running::Rates::Thread& t : m.rates.threads) {
    if (t.name.ends_with("(main)")) return t.voluntary_per_s;
  }
  return 0;
}

// Measures the program and the recorder over the same `seconds` once `ready` holds (checked every
// 50 ms, for at most 60 s), then their memory; on the last round, then their system calls.
Pair measure(Child& program, Child& recorder, double seconds, bool count_calls, const std::function<bool()>& ready,
             pid_t x_server = 0) {
  Pair pair;
  const Clock::time_point started = Clock::now();
  auto fail = [&](const std::string& why) {
    pair.program.why = why;
    pair.recorder.why = why;
    return pair;
  };
  while (!ready()) {
    if (!program.running()) return fail("the program ended before it ran");
    if (Clock::now() - started > std::chrono::seconds(60)) return fail("not running after 60 s");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  pair.program.start_s = std::chrono::duration<double>(Clock::now() - started).count();
  // A second more, for what follows the start (the first frames, the caches filling).
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const running::Snapshot program_from = running::snapshot(program.pid());
  const running::Snapshot recorder_from = running::snapshot(recorder.pid());
  const long long x_from = x_server ? running::cpu_ns(x_server) : 0;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const running::Snapshot program_to = running::snapshot(program.pid());
  const running::Snapshot recorder_to = running::snapshot(recorder.pid());
  const long long x_to = x_server ? running::cpu_ns(x_server) : 0;
  if (!program.running()) return fail("the program ended while measured");
  if (!recorder.running()) return fail("pacat ended while measured");
  pair.program.rates = running::rates_between(program_from, program_to);
  pair.recorder.rates = running::rates_between(recorder_from, recorder_to);
  if (x_server && pair.program.rates.seconds > 0) {
    pair.program.x_server_ms_per_s = running::ns_to_ms(x_to - x_from) / pair.program.rates.seconds;
  }
  pair.program.memory = running::memory_of(program.pid());
  pair.recorder.memory = running::memory_of(recorder.pid());
  pair.program.ok = true;
  pair.recorder.ok = true;
  if (count_calls) {
    pair.program_calls = running::system_calls(program.pid(), kSystemCallSeconds);
    pair.recorder_calls = running::system_calls(recorder.pid(), kSystemCallSeconds);
  }
  return pair;
}

// The program as a user starts it, with a fresh settings folder, ended after the measurement.
std::map<std::string, std::string> program_environment(const running::TempDir& dir) {
  return {{"VELMORA_CLOCK", ""}, {"XDG_CONFIG_HOME", dir / "config"}, {"NO_AT_BRIDGE", "1"}};
}

Pair measure_on_x(const Options& options, const running::SoundServer& server, Display* display,
                  const std::string& wav, bool count_calls) {
  const std::unique_ptr<Child> player = play(wav);
  const std::unique_ptr<Child> recorder = record(server);
  running::TempDir dir;
  std::map<std::string, std::string> environment = program_environment(dir);
  environment["VELMORA_DISPLAY"] = "gtk";
  environment["VELMORA_AUDIO"] = "";
  Child program({options.program}, environment, dir / "out", dir / "err");
  if (!program.started() || !recorder->started()) {
    Pair pair;
    pair.program.why = pair.recorder.why = "cannot start " + options.program + " or pacat";
    return pair;
  }
  Pair pair = measure(program, *recorder, options.seconds, count_calls,
                      [&] { return running::running_main_window(display, program.pid()).has_value(); },
                      running::x_server_pid(display));
  if (!pair.program.ok) pair.program.why += ": " + running::read_text(dir / "err");
  return pair;
}

Pair measure_headless(const Options& options, const running::SoundServer& server, const std::string& wav,
                      const std::string& loop, bool count_calls) {
  const std::unique_ptr<Child> player = play(wav);
  const std::unique_ptr<Child> recorder = record(server);
  running::TempDir dir;
  std::map<std::string, std::string> environment = program_environment(dir);
  environment["VELMORA_DISPLAY"] = "headless";
  environment["VELMORA_AUDIO"] = "file:" + loop;
  Child program({options.program}, environment, dir / "out", dir / "err");
  if (!program.started() || !recorder->started()) {
    Pair pair;
    pair.program.why = pair.recorder.why = "cannot start " + options.program + " or pacat";
    return pair;
  }
  // Headless there is no screen to watch: the start-up picture's fades and hold take about 2 s.
  const Clock::time_point started = Clock::now();
  Pair pair = measure(program, *recorder, options.seconds, count_calls,
                      [&] { return Clock::now() - started > std::chrono::seconds(4); });
  if (!pair.program.ok) pair.program.why += ": " + running::read_text(dir / "err");
  return pair;
}

void print_measured(const char* what, const Measured& m) {
  if (!m.ok) {
    std::printf("  %-22s not measured: %s\n", what, m.why.c_str());
    return;
  }
  std::printf("  %-22s CPU %7.2f ms/s", what, m.rates.cpu_ms_per_s);
  if (m.x_server_ms_per_s > 0) std::printf(" (X server %6.2f ms/s)", m.x_server_ms_per_s);
  std::printf("  switches %7.1f /s, main thread wakes %6.1f /s  resident %6.1f MB\n", m.rates.switches_per_s,
              main_wake_ups(m), m.memory.rss_mb);
}

void print_pair(const char* program, const Pair& pair) {
  print_measured(program, pair.program);
  print_measured("  pacat beside it", pair.recorder);
  if (pair.ratio() > 0) std::printf("  %-22s %.2f x pacat's CPU", "", pair.ratio());
  if (pair.ratio() > 0 && pair.x_ratio() > 0) std::printf(", %.2f x the X server's", pair.x_ratio());
  if (pair.ratio() > 0) std::printf("\n");
}

void print_threads(const Measured& m) {
  std::printf("    threads (CPU ms/s, context switches/s, of them voluntary):\n");
  for (const running::Rates::Thread& t : m.rates.threads) {
    if (t.cpu_ms_per_s < 0.05 && t.switches_per_s < 0.5) continue;
    std::printf("      %-16s %7.2f %8.1f %8.1f\n", t.name.c_str(), t.cpu_ms_per_s, t.switches_per_s, t.voluntary_per_s);
  }
}

void print_calls(const running::SystemCalls& calls) {
  std::printf("    system calls per second over %.0f s of their own (%s):", calls.seconds, calls.how.c_str());
  if (calls.threads.empty()) {
    std::printf("\n");
    return;
  }
  std::printf(" %.0f in all\n", calls.total_per_s);
  for (const running::SystemCalls::Thread& t : calls.threads) {
    if (t.per_s < 0.5) continue;
    std::printf("      %-24s %8.1f\n", t.name.c_str(), t.per_s);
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

void print_last(const char* what, const Pair& pair) {
  if (!pair.program.ok) return;
  std::printf("\n%s, last round", what);
  if (pair.program.start_s > 0) std::printf(" (running %.1f s after its start)", pair.program.start_s);
  std::printf(":\n");
  print_threads(pair.program);
  print_calls(pair.program_calls);
  print_memory(pair.program);
  std::printf("  pacat --record beside it:\n");
  print_threads(pair.recorder);
  print_calls(pair.recorder_calls);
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
  const auto to_pcm16 = [](const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float v) { return bass::to_pcm16(v); });
    return pcm;
  };
  // For the player, long enough for any stretch and the counting of the system calls.
  const std::string wav = dir / "music.wav";
  running::write_wav(wav, server.rate,
                     to_pcm16(running::music(options.seconds + kSystemCallSeconds * 2 + 60, server.rate)));
  // For the program headless, which holds its file in memory and plays it round and round.
  const std::string loop = dir / "loop.wav";
  running::write_wav(loop, server.rate, to_pcm16(running::music(kLoopSeconds, server.rate)));

  std::printf("The running program's cost: %d rounds of %.0f s each, recording music at %u Hz from %s,\n",
              options.rounds, options.seconds, server.rate, server.monitor.c_str());
  std::printf("played by paplay at the server's default latency; beside the program, at the same time,"
              " pacat --record of the same monitor with its default settings\n");
  std::printf("(a shared machine: read the multiples of pacat, each measured over one stretch, and their medians)\n");
  std::vector<Round> rounds;
  for (int i = 0; i < options.rounds; ++i) {
    const bool last = i + 1 == options.rounds;
    Round r;
    r.on_x = measure_on_x(options, server, display, wav, last);
    r.headless = measure_headless(options, server, wav, loop, last);
    std::printf("round %d:\n", i + 1);
    print_pair("program on X", r.on_x);
    print_pair("program headless", r.headless);
    std::fflush(stdout);
    rounds.push_back(std::move(r));
  }

  print_last("The program on X", rounds.back().on_x);
  print_last("The program headless", rounds.back().headless);

  auto cpu = [](const Measured& m) { return m.rates.cpu_ms_per_s; };
  const double x_ratio = median_of(rounds, [](const Round& r) { return r.on_x.ratio(); });
  const double x_server_ratio = median_of(rounds, [](const Round& r) { return r.on_x.x_ratio(); });
  const double headless_ratio = median_of(rounds, [](const Round& r) { return r.headless.ratio(); });
  const double x_main_wake_ups = median_of(rounds, [](const Round& r) { return main_wake_ups(r.on_x.program); });
  const double x_rss = median_of(rounds, [](const Round& r) { return r.on_x.program.memory.rss_mb; });
  const double headless_rss = median_of(rounds, [](const Round& r) { return r.headless.program.memory.rss_mb; });

  std::printf("\nMedians over %d rounds:\n", options.rounds);
  std::printf("  %-24s %10s %12s %12s %14s %12s\n", "", "CPU ms/s", "X ms/s", "switches/s", "main wakes/s",
              "resident MB");
  auto row = [&](const char* what, const std::function<const Measured&(const Round&)>& of, bool x) {
    std::printf("  %-24s %10.2f ", what, median_of(rounds, [&](const Round& r) { return cpu(of(r)); }));
    if (x) {
      std::printf("%12.2f ", median_of(rounds, [&](const Round& r) { return of(r).x_server_ms_per_s; }));
    } else {
      std::printf("%12s ", "-");
    }
    std::printf("%12.1f %14.1f %12.1f\n", median_of(rounds, [&](const Round& r) { return of(r).rates.switches_per_s; }),
                median_of(rounds, [&](const Round& r) { return main_wake_ups(of(r)); }),
                median_of(rounds, [&](const Round& r) { return of(r).memory.rss_mb; }));
  };
  row("program on X", [](const Round& r) -> const Measured& { return r.on_x.program; }, true);
  row("  pacat beside it", [](const Round& r) -> const Measured& { return r.on_x.recorder; }, false);
  row("program headless", [](const Round& r) -> const Measured& { return r.headless.program; }, false);
  row("  pacat beside it", [](const Round& r) -> const Measured& { return r.headless.recorder; }, false);
  std::printf("\nAgainst the goals (a multiple of pacat: the median of each round's own, over one stretch):\n");
  std::printf("  CPU on X / pacat          %5.2f  (goal at most %.2f)\n", x_ratio, kCpuOnXGoal);
  std::printf("  CPU on X / X server's     %5.2f  (the X server drawing what it pushes)\n", x_server_ratio);
  std::printf("  CPU headless / pacat      %5.2f  (goal at most %.2f)\n", headless_ratio, kCpuHeadlessGoal);
  std::printf("  main thread on X          %5.1f wake-ups/s  (goal at most %.0f)\n", x_main_wake_ups, kMainWakeUpsGoal);
  std::printf("  resident on X             %5.1f MB  (goal at most %.0f MB)\n", x_rss, kRssOnXGoalMb);
  std::printf("  resident headless         %5.1f MB  (goal at most %.0f MB)\n", headless_rss, kRssHeadlessGoalMb);
  XCloseDisplay(display);
  return 0;
}
