#include "platform/audio/wave_in.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "tests/platform/audio/audio_test_support.h"
#include "tests/platform/audio/test_wav.h"

namespace win {
namespace {

class WaveIn : public testing::Test {
 protected:
  void TearDown() override { unsetenv("VELMORA_AUDIO"); }
  void use_file(const std::string& name) {
    test_wav::write(m_dir / name, {8000, test_wav::Sample::Pcm16, 80, {test_wav::silence()}});
    setenv("VELMORA_AUDIO", ("file:" + (m_dir / name)).c_str(), 1);
  }
  audio_test::TempDir m_dir;
};

// The product name is the default device's name in the system's code page, cut to 31 bytes without
// splitting a character.
TEST_F(WaveIn, NameOfTheDefaultDeviceCutOnACharacterBoundary) {
  struct Case {
    const char8_t* file;
    const char* expected;  // the system's code page
  };
  const Case cases[] = {
      {u8"tone.wav", "tone.wav"},
      {u8"麦克风.wav", "麦克风.wav"},
      {u8"a一二三四五六七八九十一二三四五六七.wav", "a一二三四五六七八九十一二三四五"},  // 31 bytes
      {u8"一二三四五六七八九十一二三四五六七.wav", "一二三四五六七八九十一二三四五"},    // 30: the 16th would straddle
      {u8"abcdefghijklmnopqrstuvwxyz0123456789.wav", "abcdefghijklmnopqrstuvwxyz01234"},
  };
  for (const Case& c : cases) {
    const std::string file = test_wav::utf8(c.file);
    SCOPED_TRACE(file);
    use_file(file);
    WAVEINCAPSA caps;
    std::memset(static_cast<void*>(&caps), 0x55, sizeof caps);
    ASSERT_EQ(waveInGetDevCapsA(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_STREQ(caps.szPname, c.expected);
    EXPECT_LE(std::strlen(caps.szPname), 31u);
  }
}

TEST_F(WaveIn, FailuresLeaveTheRecordAlone) {
  use_file("tone.wav");
  WAVEINCAPSA caps;
  std::memset(static_cast<void*>(&caps), 0x55, sizeof caps);
  EXPECT_EQ(waveInGetDevCapsA(1, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
  EXPECT_EQ(waveInGetDevCapsA(0, nullptr, sizeof caps), MMSYSERR_INVALPARAM);
  EXPECT_EQ(waveInGetDevCapsA(0, &caps, 0), MMSYSERR_INVALPARAM);
  setenv("VELMORA_AUDIO", "none", 1);
  EXPECT_EQ(waveInGetDevCapsA(0, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
  for (std::size_t i = 0; i < sizeof caps; ++i) ASSERT_EQ(reinterpret_cast<unsigned char*>(&caps)[i], 0x55) << i;
}

TEST_F(WaveIn, ASmallRecordGetsOnlyWhatFits) {
  use_file("tone.wav");
  WAVEINCAPSA caps;
  std::memset(static_cast<void*>(&caps), 0x55, sizeof caps);
  const UINT size = offsetof(WAVEINCAPSA, szPname) + 2;
  ASSERT_EQ(waveInGetDevCapsA(0, &caps, size), MMSYSERR_NOERROR);
  EXPECT_EQ(caps.szPname[0], 't');
  EXPECT_EQ(caps.szPname[1], 'o');
  EXPECT_EQ(static_cast<unsigned char>(caps.szPname[2]), 0x55);
}

}  // namespace
}  // namespace win
