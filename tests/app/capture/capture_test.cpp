#include "app/program/capture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "app/program/app_state.h"
#include "app/program/settings_store.h"
#include "platform/audio/bass.h"
#include "platform/audio/wave_in.h"
#include "tests/app/settings/settings_test_support.h"
#include "tests/platform/audio/test_wav.h"

namespace app {
namespace {

class CaptureTest : public testing::SettingsFolderTest {
 protected:
  CaptureTest() {
    m_wav = (m_root / "tone.wav").string();
    test_wav::write(m_wav, {8000, test_wav::Sample::Pcm16, 8000, {test_wav::bin_sine(20, 0.5)}});
    ::setenv("VELMORA_AUDIO", ("file:" + m_wav).c_str(), 1);
  }
  ~CaptureTest() override {
    free_recording();
    ::unsetenv("VELMORA_AUDIO");
  }

  // Waits (real time, bounded) until the recording callback has reported a channel.
  static bass::HRECORD wait_for_channel() {
    for (int i = 0; i < 500; ++i) {
      if (const bass::HRECORD channel = program().capture.recording_channel.load()) return channel;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }

  std::string m_wav;
};

// Capture on the default device reports its channel through the callback, and the channel gives
// the spectrum of what is recorded; freeing ends it.
TEST_F(CaptureTest, StartRecordingDeliversAChannel) {
  ASSERT_EQ(program().capture.recording_channel.load(), 0u);
  start_recording(program().capture, -1);
  const bass::HRECORD channel = wait_for_channel();
  ASSERT_NE(channel, 0u);
  std::vector<float> bins(128, -1.0f);
  EXPECT_EQ(bass::BASS_ChannelGetData(channel, bins.data(), bass::BASS_DATA_FFT256), 128 * sizeof(float));
  free_recording();
  EXPECT_EQ(bass::BASS_ChannelGetData(channel, bins.data(), bass::BASS_DATA_FFT256), 0xFFFFFFFFu);

  // Starting again frees the old recording first and brings a new channel.
  program().capture.recording_channel = 0;
  start_recording(program().capture, 0);
  start_recording(program().capture, 0);
  const bass::HRECORD again = wait_for_channel();
  EXPECT_NE(again, 0u);
  EXPECT_NE(again, channel);
}

// A device that does not exist starts nothing: no channel, nothing reported.
TEST_F(CaptureTest, MissingDeviceStartsNothing) {
  start_recording(program().capture, 5);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(program().capture.recording_channel.load(), 0u);
}

// Start-up records on the stored device; one that is not there (here only device 0, the file,
// is) records on the default device instead, says so on stderr and keeps the stored value, since
// the device may come back.
TEST_F(CaptureTest, AStoredDeviceThatIsNotThereRecordsFromTheDefaultDevice) {
  struct Case {
    const char* stored;
    bool said;
  };
  const Case cases[] = {{"99", true}, {"-5", true}, {"2", true}, {"2147483647", true}, {"-2147483647", true},
                        {"1", false}, {"0", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    free_recording();
    program().capture.recording_channel = 0;
    ASSERT_TRUE(write_setting(SETTING_DEVICE, c.stored));
    ::testing::internal::CaptureStderr();
    start_recording_on_stored_device(program().capture, program().settings_store);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(wait_for_channel(), 0u);
    EXPECT_EQ(read_setting(SETTING_DEVICE), c.stored);
    if (c.said) {
      EXPECT_THAT(said, ::testing::HasSubstr("the stored recording device " + std::string(c.stored) +
                                             " is not among the 1 there"));
      EXPECT_THAT(said, ::testing::HasSubstr("recording from the default device"));
    } else {
      EXPECT_EQ(said, "");
    }
  }
}

// With no sound server at all nothing records, and standard error says why.
TEST_F(CaptureTest, NoSoundServerIsSaid) {
  ::unsetenv("VELMORA_AUDIO");
  ::setenv("PULSE_SERVER", ("unix:" + (m_root / "no-server").string()).c_str(), 1);
  ASSERT_TRUE(write_setting(SETTING_DEVICE, "3"));
  ::testing::internal::CaptureStderr();
  start_recording_on_stored_device(program().capture, program().settings_store);
  const std::string said = ::testing::internal::GetCapturedStderr();
  ::unsetenv("PULSE_SERVER");
  EXPECT_THAT(said, ::testing::HasSubstr("no sound server answers"));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(program().capture.recording_channel.load(), 0u);
  EXPECT_EQ(read_setting(SETTING_DEVICE), "3");
}

// With nothing stored, the device named like wave-input device 0 (here the file's device) is
// stored; a stored choice is never replaced; with no match nothing is stored.
TEST_F(CaptureTest, AutomaticChoiceStoresTheMatchingDeviceOnce) {
  choose_default_device(program().settings_store);
  EXPECT_EQ(read_setting(SETTING_DEVICE), "1");
  EXPECT_EQ(stored_device(), 0);

  ASSERT_TRUE(write_setting(SETTING_DEVICE, "3"));
  choose_default_device(program().settings_store);
  EXPECT_EQ(read_setting(SETTING_DEVICE), "3");

  ASSERT_TRUE(write_setting(SETTING_DEVICE, ""));
  ::setenv("VELMORA_AUDIO", "none", 1);
  choose_default_device(program().settings_store);
  EXPECT_EQ(read_setting(SETTING_DEVICE), "");
  EXPECT_EQ(stored_device(), -1);  // capture then starts on the default device
}

// The match over the device names: the last of several equal names wins; names are compared as
// the wave-input name holds them (31 bytes at most, cut on a character boundary), byte for byte.
TEST(DeviceNamedLike, LastMatchWins) {
  const std::string long_name = "Monitor of Built-in Audio Analog Stereo";
  struct Case {
    const char* what;
    std::string wave_in;
    std::vector<std::string> devices;
    std::optional<std::int32_t> chosen;
  };
  const Case cases[] = {
      {"no match", "Microphone", {"Monitor of Speakers", "Line In"}, std::nullopt},
      {"case matters", "line in", {"Line In"}, std::nullopt},
      {"the only match", "Line In", {"Monitor of Speakers", "Line In"}, 1},
      {"duplicates at 2 and 4", "Mic", {"A", "B", "Mic", "C", "Mic", "D"}, 4},
      {"no devices", "Mic", {}, std::nullopt},
      {"empty wave-input name matches nothing", "", {"", "A"}, std::nullopt},
      {"a long name as the wave-input name holds it", win::wave_in_product_name(long_name), {"Mic", long_name}, 1},
      {"a longer name with the same start is another device", "Monitor",
       {"Monitor of Speakers", "Monitor"}, 1},
      {"code page 936 names", "\xC2\xF3\xBF\xCB\xB7\xE7", {"\xC2\xF3\xBF\xCB\xB7\xE7", "x"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(device_named_like(c.wave_in, c.devices), c.chosen);
  }
}

// The stored text is the 1-based device number; empty or not a number is the default device.
TEST_F(CaptureTest, StoredDeviceReadsTheSetting) {
  const std::pair<const char*, std::int32_t> cases[] = {{"", -1}, {"1", 0}, {"3", 2}, {"x", -1}, {"12", 11}};
  for (const auto& [stored, device] : cases) {
    SCOPED_TRACE(stored);
    ASSERT_TRUE(write_setting(SETTING_DEVICE, stored));
    EXPECT_EQ(stored_device(), device);
  }
}

// The device list's item: the stored place, unless a device is recorded elsewhere in the list now
// (it went and came back behind another). Nothing stored, nothing recorded, or a place beyond the
// list (then no item is current and the default device records) keep the stored place.
TEST_F(CaptureTest, TheDeviceListShowsTheDeviceRecorded) {
  struct Case {
    const char* what;
    const char* stored;
    std::optional<std::int32_t> recorded;
    std::int32_t item;
  };
  const Case cases[] = {
      {"the stored device recorded", "2", 1, 2},
      {"the stored device recorded behind another now", "2", 2, 3},
      {"the stored device recorded ahead of another now", "3", 0, 1},
      {"nothing recorded", "2", std::nullopt, 2},
      {"nothing stored", "", 2, 1},
      {"beyond the list", "7", 0, 7},
      {"no place", "0", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(write_setting(SETTING_DEVICE, c.stored));
    EXPECT_EQ(device_list_item({{"A", "B", "C"}, c.recorded}, program().settings_store), c.item);
  }
}

// Picking the third entry of the list records on device 2 (which the file input lacks, so no
// channel comes) and stores "3"; picking the first records on the file.
TEST_F(CaptureTest, PickingFromTheListRecordsAndStores) {
  choose_device_from_list(program().capture, program().settings_store, 3);
  EXPECT_EQ(read_setting(SETTING_DEVICE), "3");
  EXPECT_EQ(stored_device(), 2);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(program().capture.recording_channel.load(), 0u);

  choose_device_from_list(program().capture, program().settings_store, 1);
  EXPECT_EQ(read_setting(SETTING_DEVICE), "1");
  EXPECT_NE(wait_for_channel(), 0u);
}

}  // namespace
}  // namespace app
