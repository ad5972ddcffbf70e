// The program started as a user starts it, capturing from the private sound server of the tests: a
// tone at one FFT bin played into a null sink reaches the bars through the sink's monitor, chosen
// as the recording device in the settings as a user chooses one. The sink is the test's own, so
// that no other test's sound mixes in.
//
// On a loaded machine the player underruns: the sink renders gaps, and a tone cut off inside the
// analysis window leaks into the bins around it (a fifth of the tone two bins away, a tenth three
// away, less beyond). One screenshot can catch such a moment, so the bars are judged over several
// frames, each from a run of its own, by the median height of each bar.
#include <cstdlib>
#include <future>
#include <memory>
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

// The frames judged, each the screenshot of a run of its own; the runs are side by side, so that
// the test takes no longer than one run.
constexpr int kFrames = 3;

// The program run for its second with the user's choice of device, and its screenshot.
struct Frame {
  std::unique_ptr<TempDir> dir = std::make_unique<TempDir>();
  std::string screenshot = *dir / "screen.png";
  ProgramRun run;
};

void run_frame(Frame& frame, int device) {
  const std::string settings = settings_file_under(*frame.dir / "config");
  std::filesystem::create_directories(std::filesystem::path(settings).parent_path());
  std::ofstream(settings) << "[dqjthid]\nzhi=" << device << "\n";
  frame.run = run_one_second(*frame.dir, frame.screenshot, {{"VELMORA_DISPLAY", "headless"}, {"VELMORA_AUDIO", ""}});
}

// The median of each bar's height over the frames.
std::vector<int> median_heights(const std::vector<Bars>& frames) {
  std::vector<int> medians;
  for (int k = 0; k < kBarCount; ++k) {
    std::vector<int> heights;
    for (const Bars& bars : frames) heights.push_back(bars.heights[static_cast<std::size_t>(k)]);
    std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2), heights.end());
    medians.push_back(heights[heights.size() / 2]);
  }
  return medians;
}

// The bars that stand higher than a tone at `tone_bar` leaves them, by the median over the frames:
// the tone's bar stands and is the highest; its neighbours, which the analysis window gives half
// the tone, stay below it; the bars two away at most half of it; every bar farther away at most a
// quarter. Empty when none does.
std::string bars_too_high(const std::vector<int>& medians, int tone_bar) {
  const int tone = medians[static_cast<std::size_t>(tone_bar - 1)];
  std::string too_high;
  for (int k = 1; k <= kBarCount; ++k) {
    const int height = medians[static_cast<std::size_t>(k - 1)];
    const int away = std::abs(k - tone_bar);
    const bool fits = away == 0 || (away == 1 ? height < tone : away == 2 ? 2 * height <= tone : 4 * height <= tone);
    if (!fits) too_high += " " + std::to_string(k);
  }
  return too_high;
}

TEST(ProgramEndToEndWithSoundServer, AToneIntoANullSinkReachesTheBarsThroughItsMonitor) {
  if (const char* error = std::getenv("VELMORA_PULSE_ERROR")) FAIL() << error;
  if (std::getenv("PULSE_SERVER") == nullptr) FAIL() << "no private sound server: run the tests through scripts/with-test-servers";
  OwnSink sink;
  ASSERT_TRUE(sink.loaded()) << "pactl cannot load a null sink";
  const std::uint32_t rate = sink.rate();
  ASSERT_GT(rate, 0U);
  const int device = sink.monitor_place();
  ASSERT_GT(device, 0);

  // A bin-centred tone at the sink's rate, as long as a run may take.
  TempDir dir;
  const std::string tone = dir / "tone.wav";
  ASSERT_TRUE(write_bin_tone(tone, kToneBin, kToneAmplitude, 240.0, rate));
  Player player(sink.name(), tone);
  ASSERT_TRUE(player.started());

  std::vector<Frame> frames(kFrames);
  std::vector<std::future<void>> runs;
  for (Frame& frame : frames) runs.push_back(std::async(std::launch::async, run_frame, std::ref(frame), device));
  for (std::future<void>& run : runs) run.get();

  std::vector<Bars> bars;
  std::string described;
  for (const Frame& frame : frames) {
    ASSERT_TRUE(frame.run.finished) << frame.run.err;
    ASSERT_EQ(frame.run.exit_code, 0) << "stdout:\n" << frame.run.out << "\nstderr:\n" << frame.run.err;
    const std::optional<Screenshot> shot = read_png(frame.screenshot);
    ASSERT_TRUE(shot.has_value()) << "no screenshot at " << frame.screenshot << "; the program said: " << frame.run.out;
    bars.push_back(find_bars(*shot));
    ASSERT_EQ(bars.back().runs.size(), static_cast<std::size_t>(kBarCount)) << bars.back().describe();
    described += "frame " + std::to_string(bars.size()) + ": " + bars.back().describe() + "\n";
  }
  const std::vector<int> medians = median_heights(bars);
  const int tone_bar = bar_of_bin(kToneBin);
  EXPECT_GE(medians[static_cast<std::size_t>(tone_bar - 1)], kBarsHeight / 2) << described;
  EXPECT_EQ(bars_too_high(medians, tone_bar), "") << "bars that stand too high beside the tone's bar " << tone_bar
                                                  << " (by their medians)\n"
                                                  << described;
}

// The judgement itself, on frames made up: one frame smeared as an underrun smears a tone does not
// fail it, a tone that is not the highest bar does, and so does sound far from the tone.
TEST(ProgramEndToEndWithSoundServer, TheBarsAreJudgedByTheirMediansOverTheFrames) {
  const int tone_bar = bar_of_bin(kToneBin);
  auto frame = [tone_bar](int tone, int neighbours, int two_away, int elsewhere) {
    Bars bars;
    bars.heights.assign(kBarCount, elsewhere);
    bars.heights[static_cast<std::size_t>(tone_bar - 1)] = tone;
    for (int side : {-1, 1}) {
      bars.heights[static_cast<std::size_t>(tone_bar - 1 + side)] = neighbours;
      bars.heights[static_cast<std::size_t>(tone_bar - 1 + 2 * side)] = two_away;
    }
    return bars;
  };
  const Bars clean = frame(120, 60, 5, 2);
  // The frame seen on a machine with a load of 35: bars two away at 35 of 160.
  const Bars smeared = frame(110, 70, 35, 12);
  EXPECT_EQ(bars_too_high(median_heights({clean, smeared, clean}), tone_bar), "");
  EXPECT_EQ(bars_too_high(median_heights({smeared, smeared, clean}), tone_bar), "");
  EXPECT_NE(bars_too_high(median_heights({clean, frame(60, 60, 5, 2), frame(60, 60, 5, 2)}), tone_bar), "");
  EXPECT_NE(bars_too_high(median_heights({clean, frame(120, 60, 70, 2), frame(120, 60, 70, 2)}), tone_bar), "");
  EXPECT_NE(bars_too_high(median_heights({clean, frame(120, 60, 5, 40), frame(120, 60, 5, 40)}), tone_bar), "");
}

}  // namespace
}  // namespace app::end_to_end
