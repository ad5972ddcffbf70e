#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/bass.h"
#include "platform/audio/pulse_connection.h"
#include "platform/audio/pulse_library.h"
#include "platform/audio/recording.h"
#include "platform/audio/wave_in.h"
#include "platform/win/codepage.h"
#include "tests/platform/audio/audio_test_support.h"
#include "tests/platform/audio/own_pulse_server.h"
#include "tests/platform/audio/test_wav.h"

extern char** environ;

namespace bass {
namespace {

using audio_test::Collector;
using audio_test::output_of;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// Every device of the library, in its order.
std::vector<BASS_DEVICEINFO> library_devices() {
  std::vector<BASS_DEVICEINFO> devices;
  BASS_DEVICEINFO info;
  while (BASS_RecordGetDeviceInfo(static_cast<DWORD>(devices.size()), &info)) devices.push_back(info);
  return devices;
}

int device_with_id(const std::string& id) {
  const std::vector<BASS_DEVICEINFO> devices = library_devices();
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if (id == devices[i].driver) return static_cast<int>(i);
  }
  return -2;
}

// The private server of scripts/with-test-servers; a server that could not start fails every test
// with the server's own message.
class PulseServer : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* error = std::getenv("VELMORA_PULSE_ERROR")) FAIL() << error;
    if (!std::getenv("PULSE_SERVER") || !std::getenv("VELMORA_PULSE_SINK")) {
      FAIL() << "no private sound server: run the tests through scripts/with-test-servers";
    }
    m_sink = std::getenv("VELMORA_PULSE_SINK");
    m_threads_before = audio_test::thread_count();
  }
  void TearDown() override {
    BASS_RecordFree();
    if (m_player > 0) {
      kill(m_player, SIGTERM);
      waitpid(m_player, nullptr, 0);
    }
  }

  // Plays a WAV file into the null sink with paplay, in the background until the test ends.
  void play(const std::string& path) {
    const std::string device = "--device=" + m_sink;
    char* argv[] = {const_cast<char*>("paplay"), const_cast<char*>(device.c_str()), const_cast<char*>(path.c_str()),
                    nullptr};
    ASSERT_EQ(posix_spawnp(&m_player, "paplay", nullptr, nullptr, argv, environ), 0);
  }

  // Records from the monitor of the sink into `collector`; 0 when it cannot.
  HRECORD record_monitor(Collector& collector) {
    const int monitor = device_with_id(m_sink + ".monitor");
    if (monitor < 0 || !BASS_RecordInit(monitor) || !BASS_RecordSetDevice(monitor)) return 0;
    return BASS_RecordStart(0, 0, 0, &Collector::proc, &collector);
  }

  void stop_playing() {
    if (m_player <= 0) return;
    kill(m_player, SIGTERM);
    waitpid(m_player, nullptr, 0);
    m_player = 0;
  }

  // A minute of a sine in bin 20, stereo, and what the spectrum shows of it and of silence.
  std::string tone_file() const {
    const std::string wav = m_dir / "sine.wav";
    test_wav::write(wav, {44100, test_wav::Sample::Pcm16, 44100 * 60,
                          {test_wav::bin_sine(20, 0.5), test_wav::bin_sine(20, 0.5)}});
    return wav;
  }
  static bool tone(const std::array<float, 128>& bins) { return bins[20] > 0.2f; }
  static bool silence(const std::array<float, 128>& bins) { return *std::max_element(bins.begin(), bins.end()) < 1e-4f; }
  static constexpr std::chrono::seconds kLimit{30};  // generous: a loaded machine is slow, not wrong

  // Plays `wav` into the sink and records its monitor into `collector` until the tone shows.
  void record_tone(const std::string& wav, Collector& collector, HRECORD& handle) {
    play(wav);
    handle = record_monitor(collector);
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(spectrum_comes_to(handle, tone, kLimit)) << "the tone was never recorded";
  }

  // Asks for the spectrum every 20 ms until `holds` is true of it; false after `limit`.
  template <typename Holds>
  static bool spectrum_comes_to(HRECORD handle, Holds holds, std::chrono::seconds limit) {
    std::array<float, 128> bins{};
    for (const auto deadline = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < deadline;) {
      if (BASS_ChannelGetData(handle, bins.data(), BASS_DATA_FFT256) == 512u && holds(bins)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  bool threads_back_to_before() {
    for (int i = 0; i < 1000 && audio_test::thread_count() != m_threads_before; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return audio_test::thread_count() == m_threads_before;
  }

  std::string m_sink;
  pid_t m_player = 0;
  int m_threads_before = 0;
  audio_test::TempDir m_dir;
};

// The sound server's library is loaded by the first look at the server, not at the start: a fresh
// process (the death test's child runs this test's body in a process of its own) has not mapped
// it, and its first listing of the devices loads it and finds the server's sources.
TEST_F(PulseServer, TheFirstListingLoadsTheSoundServerLibrary) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto mapped = [] { return dlopen(kPulseLibraryFile, RTLD_NOW | RTLD_NOLOAD) != nullptr; };
  EXPECT_EXIT(
      {
        if (mapped()) std::_Exit(3);
        if (device_with_id(m_sink + ".monitor") < 0) std::_Exit(4);
        std::exit(mapped() ? 0 : 5);
      },
      testing::ExitedWithCode(0), "");
}

// The devices are the server's sources in the server's order, the monitor of the null sink among
// them; the default device is the server's default source, and the wave-input name that of the
// monitor of the default sink (here the null sink, whose monitor is also the default source).
// A connection whose loop refuses a pass says why, not that the server did not answer: one made
// on this thread and connected on another is refused until that thread takes it over.
TEST_F(PulseServer, AConnectionRunOnAThreadNotItsOwnSaysWhy) {
  PulseConnection connection;
  bool connected = true;
  std::string why;
  bool timed_out = true;
  std::thread([&] {
    connected = connection.connect(std::chrono::seconds(10));
    why = connection.error();
    timed_out = connection.timed_out();
  }).join();
  EXPECT_FALSE(connected);
  EXPECT_FALSE(timed_out);
  EXPECT_THAT(why, testing::HasSubstr("thread other than its own"));

  PulseConnection handed_over;
  std::thread([&] {
    handed_over.take_over();
    connected = handed_over.connect(std::chrono::seconds(10));
    why = handed_over.error();
  }).join();
  EXPECT_TRUE(connected) << why;
}

TEST_F(PulseServer, DevicesAreTheServersSourcesInItsOrder) {
  std::vector<std::string> sources;
  for (const std::string& line : lines_of(output_of("pactl list short sources"))) {
    const std::size_t tab = line.find('\t');
    sources.push_back(line.substr(tab + 1, line.find('\t', tab + 1) - tab - 1));
  }
  ASSERT_THAT(sources, testing::Contains(m_sink + ".monitor"));
  const std::string default_source = lines_of(output_of("pactl get-default-source")).at(0);

  const std::vector<BASS_DEVICEINFO> devices = library_devices();
  ASSERT_EQ(devices.size(), sources.size());
  std::string default_name;
  for (std::size_t i = 0; i < devices.size(); ++i) {
    EXPECT_EQ(devices[i].driver, sources[i]) << i;
    EXPECT_NE(std::string(devices[i].name), "") << i;
    const bool is_default = sources[i] == default_source;
    EXPECT_EQ((devices[i].flags & BASS_DEVICE_DEFAULT) != 0, is_default) << i;
    if (is_default) default_name = devices[i].name;
  }
  ASSERT_NE(default_name, "");

  const std::string default_sink = lines_of(output_of("pactl get-default-sink")).at(0);
  const int monitor = device_with_id(default_sink + ".monitor");
  ASSERT_GE(monitor, 0);
  win::WAVEINCAPSA caps;
  ASSERT_EQ(win::waveInGetDevCapsA(0, &caps, sizeof caps), win::MMSYSERR_NOERROR);
  EXPECT_EQ(std::string(caps.szPname), win::wave_in_product_name(devices[static_cast<std::size_t>(monitor)].name));

  // Device -1 is the default source.
  ASSERT_TRUE(BASS_RecordInit(-1));
  for (const BASS_DEVICEINFO& device : library_devices()) {
    EXPECT_EQ((device.flags & BASS_DEVICE_INIT) != 0, default_source == device.driver) << device.driver;
  }
}

// A sine played into the null sink comes back through its monitor: the recording's spectrum peaks
// in the sine's bin.
TEST_F(PulseServer, RecordsASinePlayedIntoTheNullSink) {
  const std::string wav = m_dir / "sine.wav";
  test_wav::write(wav, {44100, test_wav::Sample::Pcm16, 44100 * 30, {test_wav::bin_sine(20, 0.5), test_wav::bin_sine(20, 0.5)}});
  play(wav);
  Collector collector;
  const HRECORD handle = record_monitor(collector);
  ASSERT_NE(handle, 0u);
  ASSERT_TRUE(collector.wait_for(1)) << "no block recorded";

  std::array<float, 128> bins{};
  std::size_t peak = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    ASSERT_EQ(BASS_ChannelGetData(handle, bins.data(), BASS_DATA_FFT256), 512u);
    peak = static_cast<std::size_t>(std::max_element(bins.begin(), bins.end()) - bins.begin());
    if (peak == 20 && bins[20] > 0.35f) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(peak, 20u);
  EXPECT_NEAR(bins[20], 0.5, 0.15);
  EXPECT_LT(bins[40], 0.05);
  EXPECT_TRUE(BASS_RecordFree());
  EXPECT_EQ(collector.handle, handle);
  for (const auto& block : collector.blocks) EXPECT_EQ(block.size() % 2, 0u);  // whole stereo frames
}

// The program's device switch on the server: once the free has returned the old recording never
// calls back, and no thread is left behind.
TEST_F(PulseServer, DeviceSwitchLeavesNoThreadAndNoLateCallback) {
  const int monitor = device_with_id(m_sink + ".monitor");
  ASSERT_GE(monitor, 0);
  Collector first;
  Collector second;
  ASSERT_TRUE(BASS_RecordInit(-1));
  ASSERT_TRUE(BASS_RecordSetDevice(-1));
  const HRECORD old_handle = BASS_RecordStart(0, 0, 0, &Collector::proc, &first);
  ASSERT_NE(old_handle, 0u);
  ASSERT_TRUE(first.wait_for(2));

  EXPECT_TRUE(BASS_RecordFree());
  first.mark_late();
  ASSERT_TRUE(BASS_RecordInit(monitor));
  ASSERT_TRUE(BASS_RecordSetDevice(monitor));
  const HRECORD new_handle = BASS_RecordStart(0, 0, 0, &Collector::proc, &second);
  ASSERT_NE(new_handle, 0u);
  ASSERT_TRUE(second.wait_for(2));
  EXPECT_TRUE(BASS_RecordFree());
  second.mark_late();

  EXPECT_TRUE(threads_back_to_before());
  EXPECT_EQ(first.late_calls, 0);
  EXPECT_EQ(second.late_calls, 0);
  std::array<float, 128> bins{};
  EXPECT_EQ(BASS_ChannelGetData(old_handle, bins.data(), BASS_DATA_FFT256), 0xFFFFFFFFu);
  EXPECT_EQ(BASS_ChannelGetData(new_handle, bins.data(), BASS_DATA_FFT256), 0xFFFFFFFFu);
}

// A recording device removed while the sound server stays (a null sink of the test's own unloaded,
// its monitor recorded), and loaded again: its going is said by its name, the spectrum falls
// silent, and the same recording records it again once it is back. The server's own sink stays,
// so the server has another source it could move the recording to.
TEST_F(PulseServer, ARemovedDeviceIsSaidByNameAndRecordedAgainOnceItIsBack) {
  const std::string name = "velmora_removed_" + std::to_string(getpid());
  const std::string load = "pactl load-module module-null-sink sink_name=" + name +
                           " sink_properties=device.description=Removable";
  std::string module = output_of(load);
  ASSERT_NE(module, "");
  m_sink = name;
  const std::string wav = tone_file();
  Collector collector;
  HRECORD handle = 0;
  ASSERT_NO_FATAL_FAILURE(record_tone(wav, collector, handle));

  testing::internal::CaptureStderr();
  // The player goes first: the server would move it to its own sink, which other tests record.
  stop_playing();
  output_of("pactl unload-module " + module);
  const bool fell_silent = spectrum_comes_to(handle, silence, kLimit);
  // Said by the recording's thread once the server has ended the stream, before its first
  // attempt to open the device again.
  std::this_thread::sleep_for(Recording::kReopenInterval * 2);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fell_silent) << "the spectrum stayed as it was when the device went";
  EXPECT_THAT(said, testing::HasSubstr("the recording device \"Monitor of Removable\" has gone")) << said;
  EXPECT_THAT(said, testing::Not(testing::HasSubstr("sound server"))) << said;

  module = output_of(load);
  ASSERT_NE(module, "");
  play(wav);
  EXPECT_TRUE(spectrum_comes_to(handle, tone, kLimit)) << "recording did not resume";
  EXPECT_EQ(collector.handle, handle);
  EXPECT_TRUE(BASS_RecordFree());
  stop_playing();
  output_of("pactl unload-module " + module);
}

// A server of the test's own with null sinks of its choosing, the first of them the sink played
// into and recorded.
class ServerOfItsOwn : public PulseServer {
 protected:
  explicit ServerOfItsOwn(std::vector<audio_test::OwnPulseServer::NullSink> sinks)
      : m_server(std::filesystem::path(m_dir.path()) / "pulse", sinks), m_first_sink(sinks.at(0).name) {}
  void SetUp() override {
    PulseServer::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_server.start()) << m_server.why();
    m_server.use();
    m_sink = m_first_sink;
  }

  audio_test::OwnPulseServer m_server;
  std::string m_first_sink;
};

// Its server is killed and started again on the same socket, as a sound server restarting on an
// update is.
class RestartingServer : public ServerOfItsOwn {
 protected:
  RestartingServer() : ServerOfItsOwn({{"restarting", "Restarting"}}) {}
};

// Its first device is unplugged and plugged in again: it comes back behind the other.
class ReorderingServer : public ServerOfItsOwn {
 protected:
  ReorderingServer() : ServerOfItsOwn({{"moving", "Moving"}, {"staying", "Staying"}}) {}
};

// The device initialised and recorded is the device, wherever the server lists it: after it comes
// back behind another one, it is marked initialised at its new number and records there, and its
// old number is the other device, free to be initialised.
TEST_F(ReorderingServer, ADeviceThatComesBackBehindAnotherIsStillTheOneInitialisedAndRecorded) {
  const int first_place = device_with_id("moving.monitor");
  ASSERT_LT(first_place, device_with_id("staying.monitor"));
  const std::string wav = tone_file();
  Collector collector;
  HRECORD handle = 0;
  ASSERT_NO_FATAL_FAILURE(record_tone(wav, collector, handle));

  stop_playing();  // the server would move the player to the other sink
  ASSERT_TRUE(m_server.plug_again("moving"));
  const int new_place = device_with_id("moving.monitor");
  ASSERT_GT(new_place, device_with_id("staying.monitor"));
  for (const BASS_DEVICEINFO& device : library_devices()) {
    EXPECT_EQ((device.flags & BASS_DEVICE_INIT) != 0, std::string(device.driver) == "moving.monitor") << device.driver;
  }
  EXPECT_FALSE(BASS_RecordInit(new_place)) << "initialised already";
  play(wav);
  EXPECT_TRUE(spectrum_comes_to(handle, tone, kLimit)) << "recording did not resume";

  ASSERT_EQ(library_devices().at(static_cast<std::size_t>(first_place)).driver, std::string("staying.monitor"));
  EXPECT_TRUE(BASS_RecordInit(first_place));
  EXPECT_TRUE(BASS_RecordFree());
  EXPECT_TRUE(BASS_RecordSetDevice(new_place));
  EXPECT_TRUE(BASS_RecordFree());
  std::array<float, 128> bins{};
  EXPECT_EQ(BASS_ChannelGetData(handle, bins.data(), BASS_DATA_FFT256), 0xFFFFFFFFu)
      << "the recording ended with its device";
  for (const BASS_DEVICEINFO& device : library_devices()) {
    EXPECT_EQ(device.flags & BASS_DEVICE_INIT, 0u) << device.driver;
  }
}

// The server goes and comes back: the spectrum falls to silence while it is gone, and the same
// recording records again once it is back.
TEST_F(RestartingServer, RecordingFallsSilentAndResumesWhenTheServerRestarts) {
  const std::string wav = tone_file();
  Collector collector;
  HRECORD handle = 0;
  ASSERT_NO_FATAL_FAILURE(record_tone(wav, collector, handle));

  testing::internal::CaptureStderr();
  m_server.kill();
  stop_playing();
  const bool fell_silent = spectrum_comes_to(handle, silence, kLimit);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fell_silent) << "the spectrum stayed as it was when the server went";
  EXPECT_THAT(said, testing::HasSubstr("the sound server has gone"));
  const std::size_t blocks_while_gone = collector.block_count();

  ASSERT_TRUE(m_server.start()) << m_server.why();
  play(wav);
  EXPECT_TRUE(spectrum_comes_to(handle, tone, kLimit)) << "recording did not resume";
  EXPECT_GT(collector.block_count(), blocks_while_gone);
  EXPECT_EQ(collector.handle, handle);
  EXPECT_TRUE(BASS_RecordFree());
  collector.mark_late();
  EXPECT_TRUE(threads_back_to_before());
  EXPECT_EQ(collector.late_calls, 0);
}

// While the server is gone, freeing the recording ends its attempts at once: no thread is left.
TEST_F(RestartingServer, FreeingWhileTheServerIsGoneLeavesNoThread) {
  Collector collector;
  ASSERT_NE(record_monitor(collector), 0u);
  ASSERT_TRUE(collector.wait_for(1));
  m_server.kill();
  std::this_thread::sleep_for(Recording::kReopenInterval * 3);  // a few attempts fail meanwhile
  const auto freeing = std::chrono::steady_clock::now();
  EXPECT_TRUE(BASS_RecordFree());
  EXPECT_LT(std::chrono::steady_clock::now() - freeing, std::chrono::seconds(5));
  EXPECT_TRUE(threads_back_to_before());
}

}  // namespace
}  // namespace bass
