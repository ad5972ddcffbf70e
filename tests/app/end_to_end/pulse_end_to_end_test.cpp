// The program started as a user starts it, capturing from the private sound server of the tests: a
// tone at one FFT bin played into a null sink reaches the bars through the sink's monitor, chosen
// as the recording device in the settings as a user chooses one. The sink is the test's own, so
// that no other test's sound mixes in.
#include <cstdlib>
#include <regex>

#include "tests/app/end_to_end/end_to_end_support.h"

namespace app::end_to_end {
namespace {

using audio_test::output_of;

// A null sink of the test's own on the server, unloaded at the end.
class OwnSink {
 public:
  OwnSink() : m_name("velmora_e2e_sink_" + std::to_string(getpid())) {
    m_module = output_of("pactl load-module module-null-sink sink_name=" + m_name);
  }
  ~OwnSink() {
    if (!m_module.empty()) output_of("pactl unload-module " + m_module);
  }
  OwnSink(const OwnSink&) = delete;
  OwnSink& operator=(const OwnSink&) = delete;

  bool loaded() const { return !m_module.empty(); }
  const std::string& name() const { return m_name; }
  // The sink's rate from the server's list; 0 when not found.
  std::uint32_t rate() const {
    std::smatch match;
    const std::string sinks = output_of("pactl list short sinks");
    const std::regex line(m_name + R"(\t[^\n]*\s(\d+)Hz)");
    return std::regex_search(sinks, match, line) ? static_cast<std::uint32_t>(std::stoul(match[1])) : 0;
  }
  // The place of the sink's monitor in the server's list of sources, from 1; 0 when not there.
  int monitor_place() const {
    std::istringstream sources(output_of("pactl list short sources"));
    int place = 0;
    for (std::string line; std::getline(sources, line);) {
      ++place;
      const std::size_t tab = line.find('\t');
      if (line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1) == m_name + ".monitor") return place;
    }
    return 0;
  }

 private:
  std::string m_name;
  std::string m_module;
};

// paplay playing a WAV file into a sink until the end of the test. It asks for a short latency:
// with the player's default buffer of two seconds, the null sink renders in bursts that long, and
// its monitor gives a new recording its first sound only a second or two after it starts.
class Player {
 public:
  Player(const std::string& sink, const std::string& path) {
    std::string program = "paplay";
    std::string latency = "--latency-msec=20";
    std::string device = "--device=" + sink;
    std::string file = path;
    char* argv[] = {program.data(), latency.data(), device.data(), file.data(), nullptr};
    if (posix_spawnp(&m_pid, "paplay", nullptr, nullptr, argv, environ) != 0) m_pid = 0;
  }
  ~Player() {
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      waitpid(m_pid, nullptr, 0);
    }
  }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;
  bool started() const { return m_pid > 0; }

 private:
  pid_t m_pid = 0;
};

TEST(ProgramEndToEndWithSoundServer, AToneIntoANullSinkReachesTheBarsThroughItsMonitor) {
  if (const char* error = std::getenv("VELMORA_PULSE_ERROR")) FAIL() << error;
  if (std::getenv("PULSE_SERVER") == nullptr) FAIL() << "no private sound server: run the tests through scripts/with-test-servers";
  OwnSink sink;
  ASSERT_TRUE(sink.loaded()) << "pactl cannot load a null sink";
  const std::uint32_t rate = sink.rate();
  ASSERT_GT(rate, 0U);
  const int device = sink.monitor_place();
  ASSERT_GT(device, 0);

  TempDir dir;
  // The user's choice of device: the sink's monitor.
  const std::string settings = settings_file_under(dir / "config");
  std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
  std::ofstream(settings) << "[dqjthid]\nzhi=" << device << "\n";
  // A bin-centred tone at the sink's rate, longer than the run.
  const std::string tone = dir / "tone.wav";
  ASSERT_TRUE(write_bin_tone(tone, kToneBin, kToneAmplitude, 30.0, rate));
  Player player(sink.name(), tone);
  ASSERT_TRUE(player.started());

  const std::string screenshot = dir / "screen.png";
  const ProgramRun run = run_one_second(dir, screenshot, {{"VELMORA_DISPLAY", "headless"}, {"VELMORA_AUDIO", ""}});

  expect_tone_bar_stands_out(run, screenshot, bar_of_bin(kToneBin));
}

}  // namespace
}  // namespace app::end_to_end
