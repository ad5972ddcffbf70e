// The spectrum tick over a real recording: a WAV file of bin-centred tones played as the recording
// device, its spectrum weighed by the sensitivity and the band gains and handed to both bar
// controls; silence before the first recorded block; the main window's 50 ms timer.
#include "app/spectrum/spectrum_tick.h"

#include <stdlib.h>

#include <vector>

#include "platform/audio/bass.h"
#include "tests/app/spectrum/spectrum_fixture.h"
#include "tests/platform/audio/audio_test_support.h"
#include "tests/platform/audio/test_wav.h"

namespace app::testing {
namespace {

class SpectrumTickTest : public SpectrumTest {
 protected:
  ~SpectrumTickTest() override {
    bass::BASS_RecordFree();
    unsetenv("VELMORA_AUDIO");
  }

  // Records the first block of a file of tones and stops there, so the newest samples are known;
  // the recording becomes the program's.
  void record_tones(const std::vector<test_wav::Tone>& tones, const std::string& name) {
    const std::string path = m_dir + "/" + name;
    test_wav::write(path, {44100, test_wav::Sample::Float32, 44100, {test_wav::tones_signal(tones)}});
    setenv("VELMORA_AUDIO", ("file:" + path).c_str(), 1);
    m_collector.keep_going_for = 1;
    ASSERT_TRUE(bass::BASS_RecordInit(-1));
    const bass::HRECORD handle = bass::BASS_RecordStart(0, 0, 0, &audio_test::Collector::proc, &m_collector);
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(m_collector.wait_for(1));
    program().capture.recording_channel = handle;
  }

  audio_test::Collector m_collector;
};

// Bins counted from 0 (0 is DC); a full-scale tone reads 1.0 in its bin and 0.5 in each
// neighbour. The band edges: bins 0-7 weigh 2.5, 8-19 30, ..., 95-99 150, 100-127 250.
TEST_F(SpectrumTickTest, LevelsAreTheSpectrumTimesTheStrengthAndTheGainOfTheBand) {
  build_main_window();
  // A magnitude of the recording's spectrum in a bin, and the gain of the bin's band.
  struct Expect {
    std::size_t bin;
    double magnitude;
    double gain;
  };
  struct Case {
    std::vector<test_wav::Tone> tones;
    std::int32_t strength;
    std::vector<Expect> expected;
  };
  const Case cases[] = {
      // Bin 7 is the last of the lowest band, bin 8 the first of the next.
      {{{7, 1.0}}, 1, {{6, 0.5, 2.5}, {7, 1.0, 2.5}, {8, 0.5, 30}, {9, 0, 30}}},
      {{{8, 1.0}}, 1, {{7, 0.5, 2.5}, {8, 1.0, 30}, {9, 0.5, 30}}},
      // Bin 99 is the last of its band, bin 100 the first of the highest.
      {{{100, 1.0}}, 1, {{99, 0.5, 150}, {100, 1.0, 250}, {101, 0.5, 250}, {102, 0, 250}}},
      {{{99, 1.0}}, 1, {{98, 0.5, 150}, {99, 1.0, 150}, {100, 0.5, 250}}},
      {{{20, 0.5}, {60, 0.5}}, 3, {{19, 0.25, 30}, {20, 0.5, 40}, {21, 0.25, 40}, {60, 0.5, 90}, {40, 0, 60}}},
      {{}, 50, {{7, 0, 2.5}, {100, 0, 250}}},
  };
  int file = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << file + 1);
    record_tones(c.tones, std::to_string(++file) + ".wav");
    program().capture.spectrum_strength = c.strength;
    spectrum_tick(program().capture, program().main.spectrum_controls);
    for (const SpectrumBars& bars : program().main.spectrum_controls) {
      ASSERT_EQ(bars.levels().size(), SPECTRUM_BINS);
      for (const Expect& e : c.expected) {
        // The analysis is good to 0.003 and 3 % of a magnitude.
        const double weight = e.gain * c.strength;
        EXPECT_NEAR(bars.levels()[e.bin], e.magnitude * weight, (0.003 + 0.03 * e.magnitude) * weight)
            << "bin " << e.bin;
      }
    }
    EXPECT_TRUE(bass::BASS_RecordFree());
    m_collector.blocks.clear();
  }
}

// Before the first recorded block (and with a freed recording) the tick hands over silence: the
// bars fall and the caps sink as after any silent frame.
TEST_F(SpectrumTickTest, NoRecordingGivesSilence) {
  build_main_window();
  SpectrumBars& upper = program().main.spectrum_controls[0];
  upper.set_levels(std::vector<float>(SPECTRUM_BINS, 0.5f));
  for (const bass::HRECORD channel : {bass::HRECORD{0}, bass::HRECORD{12345}}) {
    program().capture.recording_channel = channel;
    spectrum_tick(program().capture, program().main.spectrum_controls);
    for (const SpectrumBars& bars : program().main.spectrum_controls) {
      ASSERT_EQ(bars.levels().size(), SPECTRUM_BINS);
      for (const float level : bars.levels()) ASSERT_EQ(level, 0.0f);
    }
  }
  // 35 pixels, fallen twice under the held cap.
  EXPECT_EQ(column(upper, 2, toolkit::color_to_argb(YELLOW_REF, 255)), expected_column(70, 31, 35, false));
}

// The timer runs the tick every 50 ms on the main window, only while the main window exists, and
// stops when the spectrum is stopped.
TEST_F(SpectrumTickTest, TheTimerTicksEveryFiftyMillisecondsOnTheMainWindow) {
  EXPECT_FALSE(program().main.start_spectrum());
  program().main.stop_spectrum();
  build_main_window();
  SpectrumBars& upper = program().main.spectrum_controls[0];
  const std::uint32_t cap = toolkit::color_to_argb(YELLOW_REF, 255);
  upper.set_levels(std::vector<float>(SPECTRUM_BINS, 0.5f));  // 35 pixels
  ASSERT_TRUE(program().main.start_spectrum());
  run_for(49);
  EXPECT_EQ(column(upper, 3, cap), expected_column(70, 35, 35, false));
  run_for(1);
  EXPECT_EQ(column(upper, 3, cap), expected_column(70, 33, 35, false));
  run_for(100);
  EXPECT_EQ(column(upper, 3, cap), expected_column(70, 29, 35, false));
  program().main.stop_spectrum();
  run_for(500);
  EXPECT_EQ(column(upper, 3, cap), expected_column(70, 29, 35, false));
  // Started again, it goes on.
  ASSERT_TRUE(program().main.start_spectrum());
  run_for(50);
  EXPECT_EQ(column(upper, 3, cap), expected_column(70, 27, 35, false));
}

}  // namespace
}  // namespace app::testing
