// Time to the first frame: from the start of start-up to the first frame the main window presents
// on the headless back end (counter first_frame_ms), and to the running spectrum (the measured
// time: start-up's settings step shows the window, fades the start-up picture in and holds it for
// 1.5 s before the spectrum timer starts), on the real clock, with the program's own steps (only
// the message loop is replaced by a pump that stops at the main window's frame). Read against the
// reference measured in the same run, a plain 650 x 320 skinned window made and shown until its
// first frame.
//
// The service cases: none configured (no request), a closed local port (refused at once) and a
// local socket that accepts and never answers (the requests' time-outs bound the wait).
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/program/app_state.h"
#include "app/program/main_window.h"
#include "app/program/program_constants.h"
#include "app/program/start_up.h"
#include "platform/audio/bass.h"
#include "platform/display/headless/headless.h"
#include "platform/win/clock.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "tests/platform/audio/audio_test_support.h"
#include "tests/platform/audio/test_wav.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_table.h"
#include "toolkit/window/toolkit_startup.h"

namespace {

// A socket on 127.0.0.1 and a free port that takes connections into its backlog and never reads
// or answers; or, closed at once, a port that nothing listens on.
class SilentListener {
 public:
  explicit SilentListener(bool listening = true) {
    m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 && (!listening || ::listen(m_socket, 16) == 0) &&
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      m_port = ntohs(address.sin_port);
    }
  }
  ~SilentListener() { ::close(m_socket); }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  int port() const { return m_port; }

 private:
  int m_socket = -1;
  int m_port = 0;
};

// The process as the program runs it: the headless back end, a demo tone as the only recording
// device, the settings in a temporary folder, the toolkit started once.
struct Environment {
  audio_test::TempDir dir;
  Environment() {
    setenv("VELMORA_DISPLAY", "headless", 1);
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    test_wav::write(dir / "tone.wav", {44100, test_wav::Sample::Pcm16, 44100, {test_wav::bin_sine(12, 0.5), test_wav::bin_sine(12, 0.5)}});
    setenv("VELMORA_AUDIO", ("file:" + (dir / "tone.wav")).c_str(), 1);
    display::headless::set_screen({1920, 1080}, {0, 0, 1920, 1040});
    toolkit::ui_startup();
  }
};

Environment& environment() {
  static Environment e;
  return e;
}

// Pumps the messages until the window has presented a frame; false when none came within 10 s.
bool pump_until_first_frame(win::HWND window) {
  if (window == 0) return false;
  const std::uint64_t deadline = win::Clock::instance().now() + 10000;
  while (display::headless::window_image(window).pixels.empty()) {
    if (win::Clock::instance().now() > deadline) return false;
    display::headless::pump_messages();
    win::Sleep(1);
  }
  return true;
}

// One start-up to the first frame with the service at `service_url` ("" for none).
void run_start_up(benchmark::State& state, const std::string& service_url) {
  environment();
  int frames = 0;
  int servers = 0;
  double first_frame_ms = 0;
  for (auto _ : state) {
    app::ProgramInstance instance;
    const std::uint64_t start = win::Clock::instance().now();
    app::StartUpSteps steps = app::program_start_up_steps();
    steps.create_main_window = [] {
      app::program().main.create();
      display::headless::record_frames(app::program().main.window.hwnd());
    };
    steps.init_constants = [&] {
      app::init_program_constants(app::program().constants);
      app::program().constants.service_base_url = service_url;
      app::program().constants.sign_key = "0123456789abcdef0123456789abcdef";
      app::program().constants.data_key = "K3y0fTheDataA1phaNum3r1c5678ABCD";
    };
    steps.run_message_loop = [&] {
      frames += pump_until_first_frame(app::program().main.window.hwnd()) ? 1 : 0;
      return 0;
    };
    app::start_up(steps);
    servers += app::program().remote.server_ok ? 1 : 0;
    state.PauseTiming();
    display::headless::stop_recording_frames();
    const std::vector<display::headless::PresentedFrame> shown = display::headless::recorded_frames();
    if (!shown.empty()) first_frame_ms += static_cast<double>(shown.front().time - start);
    bass::BASS_RecordFree();
    for (win::HWND w : {app::program().main.window.hwnd(), app::program().startup_window.hwnd()}) {
      if (w != 0 && win::IsWindow(w) != 0) win::DestroyWindow(w);
    }
    display::headless::pump_messages();
    state.ResumeTiming();
  }
  // 1 when every start-up reached its first frame (0 while there is no main window to show one).
  state.counters["first_frame_seen"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["server_ok"] = static_cast<double>(servers) / static_cast<double>(state.iterations());
  state.counters["first_frame_ms"] = first_frame_ms / static_cast<double>(state.iterations());
}

void BM_FirstFrame_NoServiceConfigured(benchmark::State& state) { run_start_up(state, ""); }
BENCHMARK(BM_FirstFrame_NoServiceConfigured)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstFrame_ServiceOnAClosedPort(benchmark::State& state) {
  const int port = SilentListener(false).port();  // bound, never listening, and closed again
  run_start_up(state, "http://127.0.0.1:" + std::to_string(port));
}
BENCHMARK(BM_FirstFrame_ServiceOnAClosedPort)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstFrame_ServiceThatNeverAnswers(benchmark::State& state) {
  SilentListener silent;
  run_start_up(state, "http://127.0.0.1:" + std::to_string(silent.port()));
}
BENCHMARK(BM_FirstFrame_ServiceThatNeverAnswers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The reference: a plain skinned window of the main window's size, made and shown until its first
// frame.
void BM_Reference_PlainWindowFirstFrame(benchmark::State& state) {
  environment();
  for (auto _ : state) {
    toolkit::SkinWindow window;
    toolkit::SkinWindow::CreateOptions o;
    o.width = 650;
    o.height = 320;
    o.caption = "";
    const win::HWND hwnd = window.create(o);
    if (!pump_until_first_frame(hwnd)) state.SkipWithError("no frame");
    state.PauseTiming();
    win::DestroyWindow(hwnd);
    display::headless::pump_messages();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Reference_PlainWindowFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
