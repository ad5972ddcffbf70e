// Written WAV files read back as they were written, and what cannot be written is refused.
#include <gtest/gtest.h>

#include "platform/audio/wav_file.h"
#include "platform/audio/wav_writer.h"
#include "tests/platform/audio/audio_test_support.h"

namespace bass {
namespace {

TEST(WavWriter, WrittenFramesReadBackWithTheirRateAndChannels) {
  audio_test::TempDir dir;
  struct Case {
    std::uint32_t rate;
    std::uint16_t channels;
    std::vector<std::int16_t> samples;
  };
  const std::vector<Case> cases = {
      {44100, 1, {0, 1, -1, 32767, -32768, 1234}},
      {48000, 2, {10, -10, 20, -20, 30, -30}},
      {8000, 1, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    const std::string path = dir / "out.wav";
    ASSERT_TRUE(write_wav_pcm16(path, c.rate, c.channels, c.samples));
    WavFile file;
    ASSERT_TRUE(file.load(path)) << file.error();
    EXPECT_EQ(file.rate(), c.rate);
    EXPECT_EQ(file.channels(), c.channels);
    EXPECT_EQ(file.samples(), c.samples);
  }
}

TEST(WavWriter, RefusesNoFramesPartFramesAndPlacesItCannotWrite) {
  audio_test::TempDir dir;
  EXPECT_FALSE(write_wav_pcm16(dir / "odd.wav", 44100, 2, {1, 2, 3}));
  EXPECT_FALSE(write_wav_pcm16(dir / "no_channels.wav", 44100, 0, {1}));
  EXPECT_FALSE(write_wav_pcm16(dir / "no_frames.wav", 44100, 1, {}));
  EXPECT_FALSE(write_wav_pcm16(dir / "missing/folder.wav", 44100, 1, {1}));
}

TEST(WavWriter, SampleValuesAreRoundedAndHeldWithinRange) {
  EXPECT_EQ(to_pcm16(0.0), 0);
  EXPECT_EQ(to_pcm16(0.5), 16384);
  EXPECT_EQ(to_pcm16(-1.0), -32768);
  EXPECT_EQ(to_pcm16(1.0), 32767);
  EXPECT_EQ(to_pcm16(3.0), 32767);
  EXPECT_EQ(to_pcm16(-3.0), -32768);
}

}  // namespace
}  // namespace bass
