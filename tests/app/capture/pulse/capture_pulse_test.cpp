// The device choice against real sound servers: the automatic one picks the monitor of the default
// output, what the user hears, even where the default source is something else; the settings
// window's list names the device recorded after the server has listed it elsewhere.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/program/capture.h"
#include "app/program/settings_store.h"
#include "platform/audio/bass.h"
#include "platform/audio/wave_in.h"
#include "platform/win/codepage.h"
#include "tests/app/settings/settings_test_support.h"
#include "tests/app/settings_window/settings_window_fixture.h"
#include "tests/platform/audio/own_pulse_server.h"

namespace app {
namespace {

namespace headless = display::headless;

// The output of a command, or empty when it fails.
std::string output_of(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 4096> chunk;
    while (std::size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe)) out.append(chunk.data(), n);
    if (::pclose(pipe) != 0) out.clear();
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::vector<std::string> device_names() {
  std::vector<std::string> names;
  bass::BASS_DEVICEINFO info;
  while (bass::BASS_RecordGetDeviceInfo(static_cast<bass::DWORD>(names.size()), &info)) names.emplace_back(info.name);
  return names;
}

std::string wave_in_name() {
  win::WAVEINCAPSA caps;
  if (win::waveInGetDevCapsA(0, &caps, sizeof caps) != win::MMSYSERR_NOERROR) return {};
  return caps.szPname;
}

// The library's number of the source with that server name; -1 when there is none.
int device_with_id(const std::string& id) {
  bass::BASS_DEVICEINFO info;
  for (bass::DWORD i = 0; bass::BASS_RecordGetDeviceInfo(i, &info); ++i) {
    if (id == info.driver) return static_cast<int>(i);
  }
  return -1;
}

class CapturePulseTest : public testing::SettingsFolderTest {
 protected:
  CapturePulseTest() { ::unsetenv("VELMORA_AUDIO"); }
  void SetUp() override {
    if (const char* error = std::getenv("VELMORA_PULSE_ERROR")) FAIL() << error;
    if (!std::getenv("PULSE_SERVER")) FAIL() << "no private sound server: run the tests through scripts/with-test-servers";
  }
};

// On the test server the null sink is the default output: wave-input device 0 is its monitor, and
// the automatic choice stores that monitor's number.
TEST_F(CapturePulseTest, WaveInDeviceZeroIsTheMonitorOfTheDefaultSink) {
  const std::string sink = output_of("pactl get-default-sink");
  ASSERT_NE(sink, "");
  const int monitor = device_with_id(sink + ".monitor");
  ASSERT_GE(monitor, 0);
  EXPECT_EQ(wave_in_name(), win::wave_in_product_name(device_names().at(static_cast<std::size_t>(monitor))));
  choose_default_device(program().settings_store);
  EXPECT_EQ(read_setting(SETTING_DEVICE), std::to_string(monitor + 1));
}

// A server of this test's own whose default source is not the monitor of its default output: the
// choice still follows what the user hears. Its folders and socket are private to the test.
class OwnServerTest : public CapturePulseTest {
 protected:
  void SetUp() override {
    CapturePulseTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_server.start()) << m_server.why();
    m_server.use();
  }

  audio_test::OwnPulseServer m_server{m_root / "pulse", {{"speakers", "Speakers"}, {"headset", "Headset"}}};
};

TEST_F(OwnServerTest, ChoiceFollowsTheDefaultOutputNotTheDefaultSource) {
  ASSERT_NE(output_of("pactl set-default-sink headset && echo ok"), "");
  ASSERT_NE(output_of("pactl set-default-source speakers.monitor && echo ok"), "");
  const int heard = device_with_id("headset.monitor");
  const int default_source = device_with_id("speakers.monitor");
  ASSERT_GE(heard, 0);
  ASSERT_GE(default_source, 0);
  const std::vector<std::string> names = device_names();
  ASSERT_NE(names.at(static_cast<std::size_t>(heard)), names.at(static_cast<std::size_t>(default_source)));
  bass::BASS_DEVICEINFO info;
  ASSERT_TRUE(bass::BASS_RecordGetDeviceInfo(static_cast<bass::DWORD>(default_source), &info));
  EXPECT_NE(info.flags & bass::BASS_DEVICE_DEFAULT, 0u) << "the default source stays the library's default device";

  EXPECT_EQ(wave_in_name(), win::wave_in_product_name(names.at(static_cast<std::size_t>(heard))));
  choose_default_device(program().settings_store);
  EXPECT_EQ(read_setting(SETTING_DEVICE), std::to_string(heard + 1));

  // The default output changes: so does wave-input device 0.
  ASSERT_NE(output_of("pactl set-default-sink speakers && echo ok"), "");
  EXPECT_EQ(wave_in_name(), win::wave_in_product_name(names.at(static_cast<std::size_t>(default_source))));
}

// The settings window over the program recording from a server of the test's own, whose first
// device is unplugged and plugged in again.
class DeviceListOnItsOwnServer : public testing::SettingsWindowTest {
 protected:
  void SetUp() override {
    if (const char* error = std::getenv("VELMORA_PULSE_ERROR")) FAIL() << error;
    if (!std::getenv("PULSE_SERVER")) FAIL() << "no private sound server: run the tests through scripts/with-test-servers";
    if (const char* audio = std::getenv("VELMORA_AUDIO")) m_saved_audio = audio;
    ::unsetenv("VELMORA_AUDIO");
    ASSERT_TRUE(m_server.start()) << m_server.why();
    m_server.use();
  }
  void TearDown() override {
    free_recording();  // before its server goes
    if (m_saved_audio) ::setenv("VELMORA_AUDIO", m_saved_audio->c_str(), 1);
  }
  // The item of the settings window's device list that is the source with that server name.
  static int item_of(const std::string& id) { return device_with_id(id) + 1; }

  std::optional<std::string> m_saved_audio;
  audio_test::OwnPulseServer m_server{std::filesystem::path(m_folder) / "pulse",
                                      {{"moving", "Moving"}, {"staying", "Staying"}}};
};

// 频谱音源 names the device recorded: one that went and came back behind another is still the
// device recorded, though the stored place now lists the other; and a device picked afterwards is
// recorded and named.
TEST_F(DeviceListOnItsOwnServer, NamesTheDeviceRecordedAfterItComesBackBehindAnother) {
  const int first_item = item_of("moving.monitor");
  ASSERT_GE(first_item, 1);
  store({{std::string(SETTING_DEVICE), std::to_string(first_item)}});
  open_settings();
  SettingsWindow& s = settings();
  EXPECT_EQ(s.device_list.text(), "Monitor of Moving");

  ASSERT_TRUE(m_server.plug_again("moving"));
  ASSERT_GT(item_of("moving.monitor"), item_of("staying.monitor"));
  ASSERT_EQ(item_of("staying.monitor"), first_item);
  for (int opening = 1; opening <= 2; ++opening) {
    build_settings_window();
    headless::pump_messages();
    EXPECT_EQ(s.device_list.current(), item_of("moving.monitor")) << opening;
    EXPECT_EQ(s.device_list.text(), "Monitor of Moving") << opening;
  }
  EXPECT_EQ(read_setting(SETTING_DEVICE), std::to_string(first_item)) << "the stored choice is the user's";

  press(centre_of(s.device_list));
  ASSERT_TRUE(s.device_list.list_open());
  press(row_of_open_list(s.device_list, item_of("staying.monitor")));
  EXPECT_EQ(read_setting(SETTING_DEVICE), std::to_string(item_of("staying.monitor")));
  build_settings_window();
  headless::pump_messages();
  EXPECT_EQ(s.device_list.text(), "Monitor of Staying");
  bass::BASS_DEVICEINFO info;
  ASSERT_TRUE(bass::BASS_RecordGetDeviceInfo(static_cast<bass::DWORD>(device_with_id("staying.monitor")), &info));
  EXPECT_NE(info.flags & bass::BASS_DEVICE_INIT, 0u) << "the device picked is recorded";
}

}  // namespace
}  // namespace app
