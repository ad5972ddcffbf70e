#include "platform/audio/spectrum_analyzer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "platform/audio/sample_history.h"
#include "tests/platform/audio/test_wav.h"

namespace bass {
namespace {

using Block = std::array<float, SpectrumAnalyzer::kSamples>;
using Bins = std::array<float, SpectrumAnalyzer::kBins>;

Bins analyse(const test_wav::Signal& signal, std::size_t offset = 0) {
  Block samples;
  for (std::size_t n = 0; n < samples.size(); ++n) samples[n] = static_cast<float>(signal(n + offset));
  SpectrumAnalyzer analyzer;
  Bins bins;
  analyzer.analyse(samples.data(), bins.data());
  return bins;
}

struct ToneCase {
  const char* name;
  std::vector<test_wav::Tone> tones;
};

class SpectrumAnalyzerTones : public testing::TestWithParam<ToneCase> {};

// A bin-centred sine reads its amplitude in its bin, half of it in each neighbour (the Hann
// window's leakage) and nothing further away, wherever the 256 samples start.
TEST_P(SpectrumAnalyzerTones, PeaksReadTheirAmplitudeWithHannLeakage) {
  const test_wav::Signal signal = test_wav::tones_signal(GetParam().tones);
  const std::vector<double> expected = test_wav::expected_spectrum(GetParam().tones);
  for (std::size_t offset : {0u, 77u}) {
    const Bins bins = analyse(signal, offset);
    for (std::size_t k = 0; k < bins.size(); ++k) {
      EXPECT_NEAR(bins[k], expected[k], 0.002 + 0.02 * expected[k]) << "bin " << k << ", offset " << offset;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpectrumAnalyzerTones,
    testing::Values(ToneCase{"UnitSineLow", {{3, 1.0}}}, ToneCase{"UnitSineMiddle", {{64, 1.0}}},
                    ToneCase{"QuietSine", {{20, 0.1}}}, ToneCase{"TopBin", {{127, 0.5}}},
                    ToneCase{"TwoTones", {{10, 0.5}, {40, 0.25}}}),
    [](const testing::TestParamInfo<ToneCase>& c) { return std::string(c.param.name); });

TEST(SpectrumAnalyzer, SilenceGivesZeros) {
  for (float v : analyse(test_wav::silence())) EXPECT_EQ(v, 0.0f);
}

TEST(SpectrumAnalyzer, BinZeroIsTheConstantPart) {
  const Bins bins = analyse([](std::size_t) { return 0.25; });
  EXPECT_NEAR(bins[0], 0.5, 1e-4);  // a constant has no negative-frequency twin: twice the sine scale
  EXPECT_NEAR(bins[1], 0.25, 1e-4);
  for (std::size_t k = 2; k < bins.size(); ++k) EXPECT_NEAR(bins[k], 0.0, 1e-4) << k;
}

TEST(SampleHistory, KeepsTheNewestSamplesMixedToMonoOldestFirst) {
  SampleHistory history;
  std::array<float, SampleHistory::kLength> out;
  history.copy_newest(out.data());
  for (float v : out) EXPECT_EQ(v, 0.0f);  // nothing yet reads as silence

  // Stereo frames (i, -i/2) in small and large blocks: the mono mix is i/4 (in 16-bit units).
  std::vector<std::int16_t> frames;
  for (int i = 0; i < 1000; ++i) {
    frames.push_back(static_cast<std::int16_t>(4 * i));
    frames.push_back(static_cast<std::int16_t>(-2 * i));
  }
  history.push(frames.data(), 3, 2);
  history.push(frames.data() + 6, 997, 2);
  history.copy_newest(out.data());
  for (std::size_t n = 0; n < out.size(); ++n) {
    const int i = static_cast<int>(1000 - SampleHistory::kLength + n);
    EXPECT_FLOAT_EQ(out[n], static_cast<float>(i) / 32768.0f) << n;
  }
  // A short block shifts the window by its length.
  const std::int16_t last[2] = {32767, 32767};
  history.push(last, 1, 2);
  history.copy_newest(out.data());
  EXPECT_FLOAT_EQ(out[SampleHistory::kLength - 1], 32767.0f / 32768.0f);
  EXPECT_FLOAT_EQ(out[0], static_cast<float>(1000 - SampleHistory::kLength + 1) / 32768.0f);
}

}  // namespace
}  // namespace bass
