#include "platform/audio/wav_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/audio/audio_test_support.h"
#include "tests/platform/audio/test_wav.h"

namespace bass {
namespace {

class WavFileTest : public testing::Test {
 protected:
  std::string path(const std::string& name) const { return m_dir / name; }
  void write_bytes(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }

  audio_test::TempDir m_dir;
};

struct GoodCase {
  const char* name;
  test_wav::Sample sample;
  std::uint32_t rate;
  std::size_t channels;
  bool extensible;
};

TEST_F(WavFileTest, ReadsSixteenBitAndFloatMonoAndStereoAtAnyRate) {
  const GoodCase cases[] = {
      {"pcm16 mono 8000", test_wav::Sample::Pcm16, 8000, 1, false},
      {"pcm16 stereo 44100", test_wav::Sample::Pcm16, 44100, 2, false},
      {"float mono 96000", test_wav::Sample::Float32, 96000, 1, false},
      {"float stereo 48000 extensible", test_wav::Sample::Float32, 48000, 2, true},
      {"pcm16 stereo 22050 extensible", test_wav::Sample::Pcm16, 22050, 2, true},
  };
  for (const GoodCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Channel c carries the ramp (n - 50 + 1000 c) / 1000, clipped beyond full scale.
    test_wav::WavLayout layout{c.rate, c.sample, 100, {}};
    for (std::size_t ch = 0; ch < c.channels; ++ch) {
      layout.channels.push_back([ch](std::size_t n) { return (static_cast<double>(n) - 50.0 + 1000.0 * ch) / 100.0; });
    }
    test_wav::write(path("a.wav"), layout, c.extensible);
    WavFile file;
    ASSERT_TRUE(file.load(path("a.wav"))) << file.error();
    EXPECT_EQ(file.rate(), c.rate);
    EXPECT_EQ(file.channels(), c.channels);
    ASSERT_EQ(file.frames(), 100u);
    for (std::size_t n = 0; n < 100; ++n) {
      for (std::size_t ch = 0; ch < c.channels; ++ch) {
        EXPECT_EQ(file.samples()[n * c.channels + ch], test_wav::to_pcm16(layout.channels[ch](n))) << n << "/" << ch;
      }
    }
  }
}

TEST_F(WavFileTest, RefusesWhatItCannotPlayWithAReason) {
  test_wav::write(path("good.wav"), {8000, test_wav::Sample::Pcm16, 10, {test_wav::silence()}});
  std::ifstream in(path("good.wav"), std::ios::binary);
  const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto patched = [&good](std::size_t at, std::string bytes) {
    std::string copy = good;
    copy.replace(at, bytes.size(), bytes);
    return copy;
  };
  struct BadCase {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const BadCase cases[] = {
      {"empty", "", "not a RIFF WAVE file"},
      {"text", "hello, this is not sound at all", "not a RIFF WAVE file"},
      {"24-bit", patched(34, std::string("\x18\x00", 2)), "unsupported sample format"},
      {"a-law", patched(20, std::string("\x06\x00", 2)), "unsupported sample format"},
      {"three channels", patched(22, std::string("\x03\x00", 2)), "unsupported channel count"},
      {"rate 0", patched(24, std::string(4, '\0')), "unsupported sample rate"},
      {"no data chunk", patched(36, "junk"), "no data chunk"},
      {"no samples", good.substr(0, 44), "no samples"},
      {"format chunk cut", good.substr(0, 30), "broken format chunk"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    write_bytes("bad.wav", c.bytes);
    WavFile file;
    EXPECT_FALSE(file.load(path("bad.wav")));
    EXPECT_NE(file.error().find(c.reason), std::string::npos) << file.error();
    EXPECT_EQ(file.frames(), 0u);
  }
  WavFile missing;
  EXPECT_FALSE(missing.load(path("missing.wav")));
  EXPECT_NE(missing.error().find("cannot open"), std::string::npos) << missing.error();
}

// A path that names no readable file is refused with the reason, never with an exception: the
// same message as a missing file.
TEST_F(WavFileTest, UnreadablePathsAreRefusedLikeAMissingFile) {
  test_wav::write(path("locked.wav"), {8000, test_wav::Sample::Pcm16, 10, {test_wav::silence()}});
  ::chmod(path("locked.wav").c_str(), 0);
  std::filesystem::create_directory(path("folder.wav"));
  ::mkfifo(path("pipe.wav").c_str(), 0600);
  struct Case {
    const char* name;
    std::string path;
    const char* reason;
  };
  std::vector<Case> cases = {
      {"missing", path("missing.wav"), "No such file"},
      {"a folder", path("folder.wav"), "Is a directory"},
      {"the temporary folder itself", m_dir.path(), "Is a directory"},
      {"a named pipe", path("pipe.wav"), "not a regular file"},
      {"an empty path", "", "No such file"},
  };
  // Permissions bind only a user without the power to pass them by.
  if (::geteuid() != 0) cases.push_back({"no permission", path("locked.wav"), "Permission denied"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WavFile file;
    EXPECT_FALSE(file.load(c.path));
    EXPECT_NE(file.error().find("cannot open the file: "), std::string::npos) << file.error();
    EXPECT_NE(file.error().find(c.reason), std::string::npos) << file.error();
    EXPECT_EQ(file.frames(), 0u);
  }
}

TEST_F(WavFileTest, AFileCutShortKeepsItsWholeFrames) {
  test_wav::write(path("a.wav"), {8000, test_wav::Sample::Pcm16, 10, {test_wav::silence(), test_wav::silence()}});
  std::filesystem::resize_file(path("a.wav"), 44 + 4 * 6 + 3);
  WavFile file;
  ASSERT_TRUE(file.load(path("a.wav"))) << file.error();
  EXPECT_EQ(file.frames(), 6u);
}

// What the data chunk promises beyond the end of the file is silence, not a shorter loop; a
// promise of gigabytes is held to some seconds.
TEST_F(WavFileTest, TheMissingRestOfACutFileIsSilence) {
  struct Case {
    const char* name;
    std::uint32_t promised_bytes;
    std::uintmax_t file_bytes;
    std::size_t frames;
    std::size_t silent_frames;
  };
  const std::size_t most = 8000 * WavFile::kMaxSilentSeconds;
  const Case cases[] = {
      {"whole", 40, 44 + 40, 10, 0},
      {"cut after 6 of 10 frames", 40, 44 + 24 + 3, 6, 4},
      {"a promise of 1000 frames", 4000, 44 + 40, 10, 990},
      {"a promise of 4 GB", 0xFFFFFFFF, 44 + 40, 10, most},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_wav::write(path("a.wav"), {8000, test_wav::Sample::Pcm16, 10, {test_wav::silence(), test_wav::silence()}});
    {
      std::fstream f(path("a.wav"), std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(40);
      for (int i = 0; i < 4; ++i) f.put(static_cast<char>(c.promised_bytes >> (8 * i)));
    }
    std::filesystem::resize_file(path("a.wav"), c.file_bytes);
    WavFile file;
    ASSERT_TRUE(file.load(path("a.wav"))) << file.error();
    EXPECT_EQ(file.frames(), c.frames);
    EXPECT_EQ(file.silent_frames(), c.silent_frames);
  }
}

}  // namespace
}  // namespace bass
