// The sound-to-screen latency of the running program: the built program records from the test
// sound server's default sink's monitor on the X display while a player plays tone bursts (FFT bin
// 40, 200 ms each, after silences of 1.0 to 1.4 s that fall on every phase of the 50 ms tick)
// into that sink. A recorder of the benchmark's own takes the same monitor and notes when each
// burst's first packet arrives; a watcher reads the tone's bar from the window the program pushed
// to the X server every 2 ms and notes when it jumps up (a bar jumps to its level at once and
// falls 2 pixels a frame, so after each silence it stands some 40 pixels lower than the tone puts
// it). The latency of an onset is the time from its
// arrival at the recorder to the bar's rise. Printed: the median, the 95th percentile and the
// longest, and the packets per second the monitor delivers (what a recorder of it wakes for).
//
// Run it through bench/run-running-cost, which starts the test servers. A benchmark, not a test:
// it prints figures and never fails on a number.
//
//   sound_to_screen_bench --program PATH [--onsets N]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <pulse/error.h>
#include <pulse/mainloop.h>
#include <pulse/stream.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "bench/running_program.h"

namespace {

using running::Child;
using running::Clock;

constexpr int kToneBin = 40;
constexpr double kToneAmplitude = 0.0125;
constexpr double kBurstSeconds = 0.2;
constexpr double kLeadInSeconds = 2.0;

// The main window's layout (a fresh installation): bars 4 wide with a gap of 2 before each from
// x = 25; bar k shows bin k - 1. The tone's bar is read with a pixel to spare on each side.
constexpr int kBarsLeft = 25;
constexpr int kToneBarLeft = kBarsLeft + 2 + kToneBin * 6;
constexpr int kReadLeft = kToneBarLeft - 1;
constexpr int kReadWidth = 7;
constexpr int kWindowHeight = 320;
// The bar has jumped up once it stands this many pixels above its lowest since the last jump
// (the tone stands about 120 high); a jump is looked for again once the burst is over.
constexpr int kJump = 20;
constexpr auto kRefractory = std::chrono::milliseconds(400);
// A sample of the tone's bursts is louder than this (the tone peaks at about 410).
constexpr int kLoudSample = 150;

// The bar pixels as the end-to-end tests tell them: the bars' red-to-yellow, little blue.
bool is_bar_pixel(unsigned long rgb) {
  const unsigned long red = (rgb >> 16) & 0xFF;
  const unsigned long blue = rgb & 0xFF;
  return red >= 0xB0 && blue <= 0x90;
}

// The tone bursts after a lead-in of silence; the onsets in seconds from the file's start.
struct Bursts {
  std::vector<std::int16_t> samples;
  std::vector<double> onsets;
};
Bursts make_bursts(int count, std::uint32_t rate) {
  std::mt19937 random(32);
  std::uniform_real_distribution<double> silence(1.0, 1.4);
  Bursts b;
  double t = kLeadInSeconds;
  for (int i = 0; i < count; ++i) {
    b.onsets.push_back(t);
    t += kBurstSeconds + silence(random);
  }
  const auto length = static_cast<std::size_t>((t + 1.0) * rate);
  std::vector<bool> loud(length, false);
  for (double onset : b.onsets) {
    const auto first = static_cast<std::size_t>(onset * rate);
    for (std::size_t n = first; n < first + static_cast<std::size_t>(kBurstSeconds * rate); ++n) loud[n] = true;
  }
  b.samples = running::bin_tone(kToneBin, t + 1.0, rate, [&](std::size_t n) { return loud[n] ? kToneAmplitude : 0.0; });
  return b;
}

// A record stream of a source on its own connection and loop, on its own thread: the arrival time
// of each burst's first loud packet, and the packets that came.
class OnsetRecorder {
 public:
  OnsetRecorder(const std::string& source, std::uint32_t rate) : m_loop(pa_mainloop_new()) {
    m_context = pa_context_new(pa_mainloop_get_api(m_loop), "bench recorder");
    pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
    m_source = source;
    m_spec = {PA_SAMPLE_S16NE, rate, 1};
    m_thread = std::thread([this] { run(); });
  }
  ~OnsetRecorder() {
    m_stop.store(true);
    pa_mainloop_wakeup(m_loop);
    m_thread.join();
    if (m_stream) {
      pa_stream_disconnect(m_stream);
      pa_stream_unref(m_stream);
    }
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    pa_mainloop_free(m_loop);
  }
  OnsetRecorder(const OnsetRecorder&) = delete;
  OnsetRecorder& operator=(const OnsetRecorder&) = delete;

  std::vector<Clock::time_point> onsets() {
    std::lock_guard lock(m_mutex);
    return m_onsets;
  }
  long long packets() const { return m_packets.load(); }

 private:
  void run() {
    while (!m_stop.load()) {
      if (!m_stream && pa_context_get_state(m_context) == PA_CONTEXT_READY) open();
      if (pa_mainloop_iterate(m_loop, 1, nullptr) < 0) break;
      if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context))) break;
    }
  }
  void open() {
    m_stream = pa_stream_new(m_context, "bench onsets", &m_spec, nullptr);
    // The fragment the program asks for; no smaller, so that the recorder does not make the sink
    // render more often than it would for the program alone.
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<std::uint32_t>(-1);
    attributes.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(20000, &m_spec));
    pa_stream_set_read_callback(m_stream, &OnsetRecorder::on_read, this);
    pa_stream_connect_record(m_stream, m_source.c_str(), &attributes, PA_STREAM_ADJUST_LATENCY);
  }
  static void on_read(pa_stream* stream, std::size_t, void* self) {
    auto* me = static_cast<OnsetRecorder*>(self);
    const Clock::time_point now = Clock::now();
    const void* data = nullptr;
    std::size_t bytes = 0;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0 && bytes > 0) {
      me->m_packets.fetch_add(1);
      if (data) me->look_at(static_cast<const std::int16_t*>(data), bytes / sizeof(std::int16_t), now);
      pa_stream_drop(stream);
    }
  }
  void look_at(const std::int16_t* samples, std::size_t count, Clock::time_point now) {
    for (std::size_t i = 0; i < count; ++i) {
      if (std::abs(samples[i]) > kLoudSample) {
        if (m_quiet_samples > m_spec.rate / 5) {
          std::lock_guard lock(m_mutex);
          m_onsets.push_back(now);
        }
        m_quiet_samples = 0;
      } else {
        ++m_quiet_samples;
      }
    }
  }

  pa_mainloop* m_loop;
  pa_context* m_context = nullptr;
  pa_stream* m_stream = nullptr;
  std::string m_source;
  pa_sample_spec m_spec{};
  std::atomic<bool> m_stop{false};
  std::atomic<long long> m_packets{0};
  std::uint32_t m_quiet_samples = 0;
  std::mutex m_mutex;
  std::vector<Clock::time_point> m_onsets;
  std::thread m_thread;
};

// Reads the tone's bar from the window every 2 ms on a connection of its own: when it rises.
class BarWatcher {
 public:
  explicit BarWatcher(Window window) : m_window(window) {
    m_thread = std::thread([this] { run(); });
  }
  ~BarWatcher() {
    m_stop.store(true);
    m_thread.join();
  }
  BarWatcher(const BarWatcher&) = delete;
  BarWatcher& operator=(const BarWatcher&) = delete;

  std::vector<Clock::time_point> rises() {
    std::lock_guard lock(m_mutex);
    return m_rises;
  }
  long long reads() const { return m_reads.load(); }

 private:
  void run() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    int lowest = -1;  // since the last jump; none until the first read
    Clock::time_point last_jump{};
    while (!m_stop.load()) {
      XImage* image = XGetImage(display, m_window, kReadLeft, 0, kReadWidth, kWindowHeight, AllPlanes, ZPixmap);
      const Clock::time_point now = Clock::now();
      if (image != nullptr) {
        m_reads.fetch_add(1);
        int height = 0;
        for (int x = 0; x < kReadWidth; ++x) {
          int column = 0;
          for (int y = 0; y < kWindowHeight; ++y) column += is_bar_pixel(XGetPixel(image, x, y)) ? 1 : 0;
          height = std::max(height, column);
        }
        XDestroyImage(image);
        if (now - last_jump < kRefractory) {
          lowest = height;
        } else if (lowest >= 0 && height >= lowest + kJump) {
          last_jump = now;
          lowest = height;
          std::lock_guard lock(m_mutex);
          m_rises.push_back(now);
        } else {
          lowest = lowest < 0 ? height : std::min(lowest, height);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    XCloseDisplay(display);
  }

  Window m_window;
  std::atomic<bool> m_stop{false};
  std::atomic<long long> m_reads{0};
  std::mutex m_mutex;
  std::vector<Clock::time_point> m_rises;
  std::thread m_thread;
};

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
  return values[std::min(rank, values.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  std::string program;
  int onset_count = 30;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--program" && i + 1 < argc) {
      program = argv[++i];
    } else if (arg == "--onsets" && i + 1 < argc) {
      onset_count = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: sound_to_screen_bench --program PATH [--onsets N]\n");
      return 2;
    }
  }
  if (program.empty()) {
    std::fprintf(stderr, "sound_to_screen_bench: --program PATH is needed\n");
    return 2;
  }
  XInitThreads();
  XSetErrorHandler(running::ignore_x_errors);
  Display* display = XOpenDisplay(nullptr);
  const running::SoundServer server = running::sound_server();
  if (display == nullptr || server.monitor.empty()) {
    std::fprintf(stderr, "sound_to_screen_bench: no X display or no sound server (run it through bench/run-running-cost)\n");
    return 2;
  }
  running::TempDir dir;
  const Bursts bursts = make_bursts(onset_count, server.rate);
  const std::string wav = dir / "bursts.wav";
  running::write_wav(wav, server.rate, bursts.samples);

  Child velmora({program},
                {{"VELMORA_CLOCK", ""},
                 {"XDG_CONFIG_HOME", dir / "config"},
                 {"NO_AT_BRIDGE", "1"},
                 {"VELMORA_DISPLAY", "gtk"},
                 {"VELMORA_AUDIO", ""}},
                dir / "out", dir / "err");
  std::optional<running::XWindowFound> window;
  const Clock::time_point started = Clock::now();
  while (!(window = running::running_main_window(display, velmora.pid())) && velmora.running() &&
         Clock::now() - started < std::chrono::seconds(60)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!window) {
    std::fprintf(stderr, "sound_to_screen_bench: the program's spectrum did not start: %s\n",
                 running::read_text(dir / "err").c_str());
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));

  std::vector<Clock::time_point> arrivals;
  std::vector<Clock::time_point> rises;
  long long packets = 0;
  long long reads = 0;
  double seconds = 0;
  {
    OnsetRecorder recorder(server.monitor, server.rate);
    BarWatcher watcher(window->id);
    const Clock::time_point from = Clock::now();
    Child player({"paplay", "--latency-msec=20", wav}, {});
    while (player.running()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    seconds = std::chrono::duration<double>(Clock::now() - from).count();
    arrivals = recorder.onsets();
    rises = watcher.rises();
    packets = recorder.packets();
    reads = watcher.reads();
  }

  // Each onset's latency: to the first rise after it, within a burst's length and a tick.
  std::vector<double> latencies;
  for (const Clock::time_point arrival : arrivals) {
    for (const Clock::time_point rise : rises) {
      const double ms = std::chrono::duration<double, std::milli>(rise - arrival).count();
      if (ms >= -20 && ms < 1000 * kBurstSeconds + 50) {
        latencies.push_back(ms);
        break;
      }
    }
  }
  std::printf("Sound to screen: %d bursts played; %zu onsets reached the recorder, %zu rises of the bar seen, %zu matched\n",
              onset_count, arrivals.size(), rises.size(), latencies.size());
  std::printf("  the monitor delivered %.1f packets/s; the window was read %.0f times a second\n",
              static_cast<double>(packets) / seconds, static_cast<double>(reads) / seconds);
  std::printf("  latency from the recorder's packet to the pushed image: median %.1f ms, 95th percentile %.1f ms, "
              "longest %.1f ms (goal: 95th percentile within 55 ms)\n",
              percentile(latencies, 0.5), percentile(latencies, 0.95), percentile(latencies, 1.0));
  std::printf("  each (ms):");
  for (double ms : latencies) std::printf(" %.0f", ms);
  std::printf("\n");
  XCloseDisplay(display);
  return 0;
}
