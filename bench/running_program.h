// What the benchmarks of the running program share: a child process started with an environment
// of its own (the built program, a recorder, a player), and what the system says of a running
// process: its CPU time, its threads' wake-ups (context switches), its resident memory by mapping
// (/proc/PID/smaps), and the pid of the X server at the other end of a display connection.
// Figures, never verdicts: nothing here fails on a number.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dirent.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

namespace running {

using Clock = std::chrono::steady_clock;

using audio_test::output_of;
using audio_test::TempDir;

using app::end_to_end::read_text;

// A child process: `argv` with this process's environment changed by `environment` (an empty value
// removes the variable), standard input from /dev/null, standard output and error to the files
// given (/dev/null by default). Stopped (SIGTERM, then SIGKILL after 5 s) when it goes.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment,
        const std::string& out_path = "/dev/null", const std::string& err_path = "/dev/null")
      : m_pid(app::end_to_end::spawn_program(argv, environment, out_path, err_path)) {}
  ~Child() { stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return m_pid > 0; }
  pid_t pid() const { return m_pid; }
  bool running() {
    if (m_pid <= 0 || m_reaped) return false;
    if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) m_reaped = true;
    return !m_reaped;
  }
  // Asks the process to end and waits for it; SIGKILL after 5 s.
  void stop() {
    if (!running()) return;
    kill(m_pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (running() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (running()) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
      m_reaped = true;
    }
  }

 private:
  pid_t m_pid = 0;
  bool m_reaped = false;
};

// Time on a CPU of one thread, in nanoseconds: the first field of its schedstat, which the
// scheduler keeps to the nanosecond (utime and stime come in clock ticks of 10 ms, too coarse for
// a process that runs a few milliseconds a second); 0 when it cannot be read.
inline long long thread_cpu_ns(const std::string& task) {
  return std::atoll(read_text(task + "/schedstat").c_str());
}

inline double ns_to_ms(long long ns) { return static_cast<double>(ns) / 1e6; }

// CPU time of a process, its threads' included (user and system), in nanoseconds: the sum over
// its threads now (a thread that ended is missing).
inline long long cpu_ns(pid_t pid) {
  long long sum = 0;
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  DIR* tasks = opendir(dir.c_str());
  if (!tasks) return 0;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] != '.') sum += thread_cpu_ns(dir + "/" + entry->d_name);
  }
  closedir(tasks);
  return sum;
}

// A "Name:   value" line of a status file, as a number (kB for memory, counts for switches).
inline long long status_value(const std::string& status, const std::string& name) {
  const std::size_t at = status.find("\n" + name + ":");
  if (at == std::string::npos) return 0;
  return std::atoll(status.c_str() + at + name.size() + 2);
}

struct ThreadFigures {
  std::string name;
  long long cpu_ns = 0;
  long long switches = 0;  // voluntary and involuntary
  long long voluntary = 0;
};

// Every thread of a process now, by thread id.
inline std::map<int, ThreadFigures> threads_of(pid_t pid) {
  std::map<int, ThreadFigures> threads;
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  DIR* tasks = opendir(dir.c_str());
  if (!tasks) return threads;
  while (dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') continue;
    const std::string task = dir + "/" + entry->d_name;
    ThreadFigures t;
    std::string name = read_text(task + "/comm");
    while (!name.empty() && name.back() == '\n') name.pop_back();
    t.name = std::atoi(entry->d_name) == pid ? name + " (main)" : name;
    t.cpu_ns = thread_cpu_ns(task);
    const std::string status = "\n" + read_text(task + "/status");
    t.voluntary = status_value(status, "voluntary_ctxt_switches");
    t.switches = t.voluntary + status_value(status, "nonvoluntary_ctxt_switches");
    threads[std::atoi(entry->d_name)] = t;
  }
  closedir(tasks);
  return threads;
}

// A process at one moment.
struct Snapshot {
  Clock::time_point at;
  long long cpu_ns = 0;
  std::map<int, ThreadFigures> threads;
};
inline Snapshot snapshot(pid_t pid) { return {Clock::now(), cpu_ns(pid), threads_of(pid)}; }

// What a process cost between two snapshots, per second.
struct Rates {
  double seconds = 0;
  double cpu_ms_per_s = 0;
  double switches_per_s = 0;
  struct Thread {
    std::string name;
    double cpu_ms_per_s = 0;
    double switches_per_s = 0;
    double voluntary_per_s = 0;
  };
  std::vector<Thread> threads;  // busiest first; threads that ended meanwhile are missing
};

inline Rates rates_between(const Snapshot& from, const Snapshot& to) {
  Rates r;
  r.seconds = std::chrono::duration<double>(to.at - from.at).count();
  if (r.seconds <= 0) return r;
  r.cpu_ms_per_s = ns_to_ms(to.cpu_ns - from.cpu_ns) / r.seconds;
  long long switches = 0;
  for (const auto& [tid, now] : to.threads) {
    const auto before = from.threads.find(tid);
    const ThreadFigures then = before == from.threads.end() ? ThreadFigures{} : before->second;
    switches += now.switches - then.switches;
    r.threads.push_back({now.name, ns_to_ms(now.cpu_ns - then.cpu_ns) / r.seconds,
                         static_cast<double>(now.switches - then.switches) / r.seconds,
                         static_cast<double>(now.voluntary - then.voluntary) / r.seconds});
  }
  r.switches_per_s = static_cast<double>(switches) / r.seconds;
  std::sort(r.threads.begin(), r.threads.end(), [](const Rates::Thread& a, const Rates::Thread& b) {
    return a.cpu_ms_per_s != b.cpu_ms_per_s ? a.cpu_ms_per_s > b.cpu_ms_per_s : a.switches_per_s > b.switches_per_s;
  });
  return r;
}

// Resident memory, whole and by mapping: each file mapped (its resident pages over all its
// mappings), the heap, the stacks, and the anonymous mappings without a name.
struct Memory {
  double rss_mb = 0;
  double anon_mb = 0;
  double file_mb = 0;
  double shmem_mb = 0;
  std::vector<std::pair<std::string, double>> by_mapping;  // MB, largest first
};

inline Memory memory_of(pid_t pid) {
  Memory m;
  const std::string proc = "/proc/" + std::to_string(pid);
  const std::string status = "\n" + read_text(proc + "/status");
  m.rss_mb = static_cast<double>(status_value(status, "VmRSS")) / 1024.0;
  m.anon_mb = static_cast<double>(status_value(status, "RssAnon")) / 1024.0;
  m.file_mb = static_cast<double>(status_value(status, "RssFile")) / 1024.0;
  m.shmem_mb = static_cast<double>(status_value(status, "RssShmem")) / 1024.0;
  std::map<std::string, long long> kb;
  std::istringstream smaps(read_text(proc + "/smaps"));
  std::string mapping;
  for (std::string line; std::getline(smaps, line);) {
    // A mapping's line: "start-end perms offset dev inode [name]"; the fields follow it.
    if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
      std::istringstream parts(line);
      std::string range, perms, offset, dev, inode, name;
      parts >> range >> perms >> offset >> dev >> inode;
      std::getline(parts, name);
      name.erase(0, name.find_first_not_of(' '));
      if (name.empty()) name = "[anonymous]";
      if (name.starts_with("[stack")) name = "[stack]";
      if (name.starts_with("/memfd:") || name.starts_with("/SYSV") || name.starts_with("/dev/shm")) name = "[shared memory] " + name;
      mapping = name;
    } else if (line.starts_with("Rss:")) {
      kb[mapping] += std::atoll(line.c_str() + 4);
    }
  }
  for (const auto& [name, size] : kb) {
    if (size > 0) m.by_mapping.emplace_back(name, static_cast<double>(size) / 1024.0);
  }
  std::sort(m.by_mapping.begin(), m.by_mapping.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return m;
}

// The system calls of each thread of a process over a stretch, per second: counted by `perf trace
// -s` where perf is installed, else by `strace -f` (which slows the process it follows: an
// estimate). They are counted over a stretch of their own, after the CPU and the wake-ups were
// measured, so that the counting costs nothing the other figures show.
struct SystemCalls {
  std::string how;  // the counter used, or why none counted
  double seconds = 0;
  struct Thread {
    std::string name;  // the thread's name, "(main)" added for the process's first thread
    double per_s = 0;
  };
  std::vector<Thread> threads;  // most calls first
  double total_per_s = 0;
};

inline bool installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

inline SystemCalls system_calls(pid_t pid, double seconds) {
  SystemCalls calls;
  calls.seconds = seconds;
  std::map<int, long long> by_thread;
  const std::string pid_text = std::to_string(pid);
  char duration[32];
  std::snprintf(duration, sizeof duration, "%.1f", seconds);
  if (installed("perf")) {
    calls.how = "perf trace";
    // The summary: a line "NAME (TID), N events, P%" for each thread, then a row for each call:
    // its name, then how many times it was made.
    std::istringstream summary(
        output_of("perf trace -s -p " + pid_text + " -- sleep " + duration + " 2>&1 >/dev/null"));
    int thread = 0;
    for (std::string line; std::getline(summary, line);) {
      const std::size_t events = line.find(" events, ");
      const std::size_t open = line.rfind(" (", events);
      if (events != std::string::npos && open != std::string::npos) {
        thread = std::atoi(line.c_str() + open + 2);
        continue;
      }
      std::istringstream row(line);
      std::string name;
      long long count = 0;
      if (thread != 0 && row >> name >> count && !name.empty() && std::isalpha(static_cast<unsigned char>(name[0]))) {
        by_thread[thread] += count;
      }
    }
  } else if (installed("strace")) {
    calls.how = "strace -f (an estimate: it slows what it follows)";
    TempDir dir;
    const std::string log = dir / "calls";
    std::system(("timeout -s INT " + std::string(duration) + " strace -f -qq -p " + pid_text + " -o " + log +
                 " >/dev/null 2>&1")
                    .c_str());
    // A line a call, "TID name(...", a call that was interrupted once more as "<... name resumed>".
    std::istringstream trace(read_text(log));
    for (std::string line; std::getline(trace, line);) {
      if (line.find(" resumed>") != std::string::npos || line.find("+++") != std::string::npos ||
          line.find("---") != std::string::npos) {
        continue;
      }
      const int thread = std::atoi(line.c_str());
      if (thread > 0) ++by_thread[thread];
    }
  } else {
    calls.how = "not counted: neither perf nor strace is installed";
    return calls;
  }
  if (by_thread.empty()) {
    calls.how += ": counted nothing (is tracing allowed here?)";
    return calls;
  }
  long long total = 0;
  for (const auto& [thread, count] : by_thread) {
    std::string name = read_text("/proc/" + pid_text + "/task/" + std::to_string(thread) + "/comm");
    while (!name.empty() && name.back() == '\n') name.pop_back();
    if (name.empty()) name = "thread";
    name += " " + std::to_string(thread);
    if (thread == pid) name += " (main)";
    calls.threads.push_back({name, static_cast<double>(count) / seconds});
    total += count;
  }
  calls.total_per_s = static_cast<double>(total) / seconds;
  std::sort(calls.threads.begin(), calls.threads.end(),
            [](const SystemCalls::Thread& a, const SystemCalls::Thread& b) { return a.per_s > b.per_s; });
  return calls;
}

// The pid of the X server at the other end of a display connection (its peer's credentials).
inline pid_t x_server_pid(Display* display) {
  ucred peer{};
  socklen_t length = sizeof peer;
  if (display == nullptr || getsockopt(ConnectionNumber(display), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) return 0;
  return peer.pid;
}

// A top-level window of a process on an X display (by its _NET_WM_PID), where it is on the screen.
struct XWindowFound {
  Window id = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The viewable windows of `pid` among the root's children (and theirs, under a window manager).
inline std::vector<XWindowFound> x_windows_of(Display* display, pid_t pid) {
  std::vector<XWindowFound> found;
  const Atom wm_pid = XInternAtom(display, "_NET_WM_PID", False);
  std::vector<Window> pending{DefaultRootWindow(display)};
  while (!pending.empty()) {
    const Window window = pending.back();
    pending.pop_back();
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool ours = false;
    if (XGetWindowProperty(display, window, wm_pid, 0, 1, False, AnyPropertyType, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr && format == 32 && count == 1) {
      ours = static_cast<pid_t>(*reinterpret_cast<const long*>(data)) == pid;
    }
    if (data != nullptr) XFree(data);
    XWindowAttributes attributes{};
    if (ours && XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable) {
      XWindowFound w{window, 0, 0, attributes.width, attributes.height};
      Window child = 0;
      XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &w.x, &w.y, &child);
      found.push_back(w);
    }
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &n) != 0) {
      for (unsigned int i = 0; i < n; ++i) pending.push_back(children[i]);
      if (children != nullptr) XFree(children);
    }
  }
  return found;
}

// The program's main window once its spectrum runs: 650 x 320 shown, the start-up picture
// (324 x 150) gone.
inline std::optional<XWindowFound> running_main_window(Display* display, pid_t pid) {
  std::optional<XWindowFound> main;
  for (const XWindowFound& w : x_windows_of(display, pid)) {
    if (w.width == 324 && w.height == 150) return std::nullopt;
    if (w.width == 650 && w.height == 320) main = w;
  }
  return main;
}

// Errors about windows that went while they were looked at are no fault of the benchmark.
inline int ignore_x_errors(Display*, XErrorEvent*) { return 0; }

// The median of some figures (0 for none).
inline double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// A bin-centred sine of a 256-point FFT at `rate` (bin * rate / 256 Hz) as mono 16-bit samples,
// with the amplitude `amplitude(n)` (full scale 1) at sample n.
template <typename Amplitude>
std::vector<std::int16_t> bin_tone(int bin, double seconds, std::uint32_t rate, Amplitude amplitude) {
  const auto frames = static_cast<std::size_t>(seconds * rate);
  std::vector<std::int16_t> samples(frames);
  for (std::size_t n = 0; n < frames; ++n) {
    samples[n] = bass::to_pcm16(amplitude(n) * std::sin(2.0 * std::numbers::pi * bin * static_cast<double>(n) / 256.0));
  }
  return samples;
}

// A mono 16-bit WAV file.
inline bool write_wav(const std::string& path, std::uint32_t rate, const std::vector<std::int16_t>& samples) {
  return bass::write_wav_pcm16(path, rate, 1, samples);
}

// The sound server's sample rate for its default sink, its monitor's name, 44100 and "" when it
// cannot be asked.
struct SoundServer {
  std::string sink;
  std::string monitor;
  std::uint32_t rate = 44100;
};
inline SoundServer sound_server() {
  SoundServer s;
  std::istringstream info(output_of("pactl info"));
  for (std::string line; std::getline(info, line);) {
    if (line.starts_with("Default Sink: ")) s.sink = line.substr(14);
  }
  if (!s.sink.empty()) s.monitor = s.sink + ".monitor";
  std::istringstream sinks(output_of("pactl list short sinks"));
  for (std::string line; std::getline(sinks, line);) {
    if (line.find("\t" + s.sink + "\t") == std::string::npos) continue;
    const std::size_t hz = line.find("Hz");
    std::size_t start = hz;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(line[start - 1]))) --start;
    if (hz != std::string::npos && start < hz) s.rate = static_cast<std::uint32_t>(std::stoul(line.substr(start, hz - start)));
  }
  return s;
}

}  // namespace running
