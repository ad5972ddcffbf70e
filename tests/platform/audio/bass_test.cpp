#include "platform/audio/bass.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/audio/pulse_library.h"
#include "platform/audio/wave_in.h"
#include "tests/platform/audio/audio_test_support.h"
#include "tests/platform/audio/test_wav.h"

namespace bass {
namespace {

using audio_test::Collector;
using audio_test::thread_count;
using Spectrum = std::array<float, 128>;

constexpr DWORD kFailed = 0xFFFFFFFF;

// The recording routines with a WAV file standing in for the sound server.
class FileInput : public testing::Test {
 protected:
  void SetUp() override { m_threads_before = thread_count(); }
  void TearDown() override {
    BASS_RecordFree();
    unsetenv("VELMORA_AUDIO");
  }

  // Writes the file and makes it the input.
  void use_file(const test_wav::WavLayout& layout, const std::string& name = "input.wav") {
    const std::string path = m_dir / name;
    test_wav::write(path, layout);
    setenv("VELMORA_AUDIO", ("file:" + path).c_str(), 1);
  }

  // Records on the default device until the collector's callback says stop.
  HRECORD record(Collector& collector) {
    EXPECT_TRUE(BASS_RecordInit(-1));
    EXPECT_TRUE(BASS_RecordSetDevice(-1));
    return BASS_RecordStart(0, 0, 0, &Collector::proc, &collector);
  }

  // Waits, with a bounded time-out, until only the threads of before the test are left.
  bool threads_back_to_before() {
    for (int i = 0; i < 1000 && thread_count() != m_threads_before; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return thread_count() == m_threads_before;
  }

  audio_test::TempDir m_dir;
  int m_threads_before = 0;
};

struct SpectrumCase {
  const char* name;
  std::uint32_t rate;
  test_wav::Sample sample;
  std::vector<std::vector<test_wav::Tone>> channels;
  std::vector<test_wav::Tone> expected;  // what the mono mix holds
};

// The first block is kept (the callback stops the recording on it), so the newest 256 samples are
// known; bin-centred tones at any rate read their amplitude in their bin.
TEST_F(FileInput, SpectrumOfTheNewestSamplesMixedToMono) {
  using test_wav::Sample;
  const SpectrumCase cases[] = {
      {"unit sine, mono 16-bit", 44100, Sample::Pcm16, {{{10, 1.0}}}, {{10, 1.0}}},
      {"sine, stereo float", 48000, Sample::Float32, {{{37, 0.8}}, {{37, 0.8}}}, {{37, 0.8}}},
      {"two tones, mono 22050", 22050, Sample::Pcm16, {{{12, 0.5}, {50, 0.3}}}, {{12, 0.5}, {50, 0.3}}},
      {"silence", 8000, Sample::Pcm16, {{}}, {}},
      {"stereo mix of two tones", 44100, Sample::Float32, {{{10, 1.0}}, {{30, 0.5}}}, {{10, 0.5}, {30, 0.25}}},
  };
  int file = 0;
  for (const SpectrumCase& c : cases) {
    SCOPED_TRACE(c.name);
    test_wav::WavLayout layout{c.rate, c.sample, c.rate, {}};
    for (const auto& tones : c.channels) layout.channels.push_back(test_wav::tones_signal(tones));
    use_file(layout, std::to_string(++file) + ".wav");  // the input is read once per file name
    Collector collector;
    collector.keep_going_for = 1;
    const HRECORD handle = record(collector);
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(collector.wait_for(1));
    Spectrum bins{};
    EXPECT_EQ(BASS_ChannelGetData(handle, bins.data(), BASS_DATA_FFT256), 512u);
    const std::vector<double> expected = test_wav::expected_spectrum(c.expected);
    for (std::size_t k = 0; k < bins.size(); ++k) {
      EXPECT_NEAR(bins[k], expected[k], 0.003 + 0.03 * expected[k]) << "bin " << k;
    }
    EXPECT_TRUE(BASS_RecordFree());
  }
}

// Blocks of 20 ms come in real time on the library's own thread, carrying the file's 16-bit frames,
// and the file starts again at its end.
TEST_F(FileInput, CallbackGetsTheFileInRealTimeLoopingOnItsOwnThread) {
  // 100 frames of a stereo ramp at 8000 Hz: a block (160 frames) wraps around the file.
  auto ramp = [](int step) { return [step](std::size_t n) { return step * static_cast<double>(n) / 32768.0; }; };
  use_file({8000, test_wav::Sample::Pcm16, 100, {ramp(7), ramp(-3)}});
  Collector collector;
  const auto started = std::chrono::steady_clock::now();
  const HRECORD handle = record(collector);
  ASSERT_NE(handle, 0u);
  ASSERT_TRUE(collector.wait_for(3));
  const auto elapsed = std::chrono::steady_clock::now() - started;
  EXPECT_TRUE(BASS_RecordFree());

  EXPECT_EQ(collector.handle, handle);
  EXPECT_GE(elapsed, std::chrono::milliseconds(35));  // the third block is due 40 ms after the first
  EXPECT_NE(collector.threads.front(), std::this_thread::get_id());
  EXPECT_THAT(collector.threads, testing::Each(collector.threads.front()));
  std::size_t frame = 0;
  for (const auto& block : collector.blocks) {
    ASSERT_EQ(block.size(), 2u * 160u);
    for (std::size_t i = 0; i < block.size(); i += 2, ++frame) {
      ASSERT_EQ(block[i], 7 * static_cast<int>(frame % 100)) << frame;
      ASSERT_EQ(block[i + 1], -3 * static_cast<int>(frame % 100)) << frame;
    }
  }
}

// A file cut short plays the frames it holds, then silence for the rest its header promises, and
// starts again: no shorter loop of what is there.
TEST_F(FileInput, AFileCutShortPlaysWhatIsThereThenSilence) {
  // 100 frames of a ramp at 8000 Hz whose header promises 300: a round is 300 frames, blocks 160.
  auto ramp = [](std::size_t n) { return 5.0 * static_cast<double>(n + 1) / 32768.0; };
  use_file({8000, test_wav::Sample::Pcm16, 100, {ramp}});
  {
    std::fstream file(m_dir / "input.wav", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(40);  // the data chunk's size
    const std::uint32_t promised = 2 * 300;
    for (const int shift : {0, 8, 16, 24}) file.put(static_cast<char>(promised >> shift));
  }
  Collector collector;
  ASSERT_NE(record(collector), 0u);
  ASSERT_TRUE(collector.wait_for(4));
  EXPECT_TRUE(BASS_RecordFree());
  std::size_t frame = 0;
  for (const auto& block : collector.blocks) {
    ASSERT_EQ(block.size(), 160u);
    for (const std::int16_t sample : block) {
      const std::size_t in_round = frame++ % 300;
      ASSERT_EQ(sample, in_round < 100 ? 5 * static_cast<int>(in_round + 1) : 0) << frame - 1;
    }
  }
}

TEST_F(FileInput, ZeroFromTheCallbackEndsThatRecordingButKeepsItsHandle) {
  use_file({8000, test_wav::Sample::Pcm16, 8000, {test_wav::bin_sine(8, 0.5)}});
  Collector collector;
  collector.keep_going_for = 2;
  const HRECORD handle = record(collector);
  ASSERT_TRUE(collector.wait_for(2));
  ASSERT_TRUE(threads_back_to_before());  // its thread has ended: nothing can call back any more
  EXPECT_EQ(collector.block_count(), 2u);
  Spectrum bins{};
  EXPECT_EQ(BASS_ChannelGetData(handle, bins.data(), BASS_DATA_FFT256), 512u);
  EXPECT_NEAR(bins[8], 0.5, 0.02);
}

// Handles are checked ids; a request the library does not answer leaves the buffer as it was.
TEST_F(FileInput, RefusedRequestsLeaveTheBufferUntouched) {
  use_file({8000, test_wav::Sample::Pcm16, 8000, {test_wav::bin_sine(8, 0.5)}});
  Collector collector;
  const HRECORD live = record(collector);
  ASSERT_NE(live, 0u);
  ASSERT_TRUE(collector.wait_for(1));

  // Another recording on the same device, freed with it.
  Collector other;
  const HRECORD freed = BASS_RecordStart(0, 0, 0, &Collector::proc, &other);
  ASSERT_NE(freed, 0u);
  EXPECT_NE(freed, live);

  struct Request {
    const char* name;
    DWORD handle;
    DWORD length;
  };
  const Request refused[] = {
      {"no handle", 0, BASS_DATA_FFT256},
      {"never issued", 0x12345, BASS_DATA_FFT256},
      {"all ones", 0xFFFFFFFF, BASS_DATA_FFT256},
      {"512-point FFT", live, 0x80000001},
      {"4096-point FFT", live, 0x80000004},
      {"FFT of each channel", live, BASS_DATA_FFT256 | 0x10},
      {"FFT without window", live, BASS_DATA_FFT256 | 0x20},
      {"sample data", live, 1024},
      {"float sample data", live, 0x40000000 | 1024},
      {"available count", live, 0},
  };
  Spectrum buffer;
  for (const Request& r : refused) {
    SCOPED_TRACE(r.name);
    buffer.fill(7.0f);
    EXPECT_EQ(BASS_ChannelGetData(r.handle, buffer.data(), r.length), kFailed);
    EXPECT_THAT(buffer, testing::Each(7.0f));
  }
  EXPECT_EQ(BASS_ChannelGetData(live, nullptr, BASS_DATA_FFT256), kFailed);

  EXPECT_TRUE(BASS_RecordFree());
  for (DWORD handle : {live, freed}) {
    buffer.fill(7.0f);
    EXPECT_EQ(BASS_ChannelGetData(handle, buffer.data(), BASS_DATA_FFT256), kFailed);
    EXPECT_THAT(buffer, testing::Each(7.0f));
  }
}

TEST_F(FileInput, DevicesAndTheirInitialisation) {
  use_file({8000, test_wav::Sample::Pcm16, 800, {test_wav::silence()}}, test_wav::utf8(u8"正弦 测试.wav"));
  BASS_DEVICEINFO info;
  ASSERT_TRUE(BASS_RecordGetDeviceInfo(0, &info));
  EXPECT_STREQ(info.name, "正弦 测试.wav");  // the system's code page, as the literal
  EXPECT_STREQ(info.driver, "file");
  EXPECT_EQ(info.flags, BASS_DEVICE_ENABLED | BASS_DEVICE_DEFAULT);
  BASS_DEVICEINFO past;
  EXPECT_FALSE(BASS_RecordGetDeviceInfo(1, &past));
  EXPECT_FALSE(BASS_RecordGetDeviceInfo(0, nullptr));

  EXPECT_FALSE(BASS_RecordSetDevice(0));  // not initialised yet
  EXPECT_EQ(BASS_RecordStart(0, 0, 0, &Collector::proc, nullptr), 0u);
  EXPECT_FALSE(BASS_RecordInit(1));
  EXPECT_FALSE(BASS_RecordInit(-2));
  EXPECT_TRUE(BASS_RecordInit(-1));  // the default device is device 0
  EXPECT_FALSE(BASS_RecordInit(0));  // already initialised
  EXPECT_TRUE(BASS_RecordSetDevice(0));
  EXPECT_FALSE(BASS_RecordSetDevice(1));
  ASSERT_TRUE(BASS_RecordGetDeviceInfo(0, &info));
  EXPECT_EQ(info.flags, BASS_DEVICE_ENABLED | BASS_DEVICE_DEFAULT | BASS_DEVICE_INIT);
  EXPECT_STREQ(info.name, "正弦 测试.wav");

  // Only the device's own format, and a callback, are taken.
  EXPECT_EQ(BASS_RecordStart(8000, 0, 0, &Collector::proc, nullptr), 0u);
  EXPECT_EQ(BASS_RecordStart(0, 1, 0, &Collector::proc, nullptr), 0u);
  EXPECT_EQ(BASS_RecordStart(0, 0, 0x100, &Collector::proc, nullptr), 0u);
  EXPECT_EQ(BASS_RecordStart(0, 0, 0, nullptr, nullptr), 0u);

  EXPECT_TRUE(BASS_RecordFree());
  EXPECT_FALSE(BASS_RecordFree());
  EXPECT_FALSE(BASS_RecordSetDevice(-1));
  EXPECT_EQ(BASS_RecordStart(0, 0, 0, &Collector::proc, nullptr), 0u);
}

// The program's device switch: free, init, start. Once the free has returned the old recording
// never calls back, and no thread is left behind.
TEST_F(FileInput, DeviceSwitchMidRecordingLeavesNoThreadAndNoLateCallback) {
  use_file({44100, test_wav::Sample::Pcm16, 4410, {test_wav::bin_sine(16, 0.5), test_wav::bin_sine(16, 0.5)}});
  std::vector<std::unique_ptr<Collector>> collectors;
  std::vector<HRECORD> handles;
  for (int round = 0; round < 5; ++round) {
    BASS_RecordFree();
    if (!collectors.empty()) collectors.back()->mark_late();
    collectors.push_back(std::make_unique<Collector>());
    ASSERT_TRUE(BASS_RecordInit(-1));
    ASSERT_TRUE(BASS_RecordSetDevice(-1));
    handles.push_back(BASS_RecordStart(0, 0, 0, &Collector::proc, collectors.back().get()));
    ASSERT_NE(handles.back(), 0u);
    ASSERT_TRUE(collectors.back()->wait_for(round % 2 + 1));
    Spectrum bins{};
    EXPECT_EQ(BASS_ChannelGetData(handles.back(), bins.data(), BASS_DATA_FFT256), 512u);
    EXPECT_NEAR(bins[16], 0.5, 0.02);
  }
  EXPECT_TRUE(BASS_RecordFree());
  collectors.back()->mark_late();
  EXPECT_TRUE(threads_back_to_before());
  for (std::size_t i = 0; i < collectors.size(); ++i) {
    EXPECT_EQ(collectors[i]->late_calls, 0) << i;
    EXPECT_EQ(collectors[i]->handle, handles[i]);
    Spectrum bins{};
    EXPECT_EQ(BASS_ChannelGetData(handles[i], bins.data(), BASS_DATA_FFT256), kFailed);
  }
  EXPECT_EQ(std::set<HRECORD>(handles.begin(), handles.end()).size(), handles.size());
}

// A callback may itself free its recording (after taking the device for its thread): it is not
// called again, and its thread ends.
TEST_F(FileInput, FreeFromTheCallbackEndsTheRecording) {
  use_file({8000, test_wav::Sample::Pcm16, 8000, {test_wav::silence()}});
  ASSERT_TRUE(BASS_RecordInit(-1));
  static std::atomic<int> calls;
  static std::atomic<bool> freed;
  calls = 0;
  freed = false;
  auto proc = [](HRECORD, const void*, DWORD, void*) -> BOOL {
    ++calls;
    freed = BASS_RecordSetDevice(0) && BASS_RecordFree();
    return 1;
  };
  ASSERT_NE(BASS_RecordStart(0, 0, 0, +proc, nullptr), 0u);
  ASSERT_TRUE(threads_back_to_before());
  EXPECT_EQ(calls.load(), 1);
  EXPECT_TRUE(freed.load());
  EXPECT_FALSE(BASS_RecordFree());  // the device is gone
  // The library goes on: a new recording on the same input.
  Collector collector;
  ASSERT_NE(record(collector), 0u);
  EXPECT_TRUE(collector.wait_for(1));
}

// A callback may ask for the spectrum of its own recording.
TEST_F(FileInput, CallbackMayAskForTheSpectrum) {
  use_file({44100, test_wav::Sample::Pcm16, 8820, {test_wav::bin_sine(40, 0.25)}});  // 882 frames a block
  ASSERT_TRUE(BASS_RecordInit(-1));
  static Spectrum seen;
  static std::atomic<DWORD> result;
  auto proc = [](HRECORD handle, const void*, DWORD, void*) -> BOOL {
    result = BASS_ChannelGetData(handle, seen.data(), BASS_DATA_FFT256);
    return 0;
  };
  ASSERT_NE(BASS_RecordStart(0, 0, 0, +proc, nullptr), 0u);
  ASSERT_TRUE(threads_back_to_before());
  EXPECT_EQ(result.load(), 512u);
  EXPECT_NEAR(seen[40], 0.25, 0.01);
}

struct NoInputCase {
  const char* name;
  std::string value;       // of VELMORA_AUDIO
  std::string file_bytes;  // written to the file that value names, if any
  const char* message;     // what the stderr line says; null for no line
};

// Without an input there are no devices, recording does not start, and a bad input is reported
// once, on one line.
TEST_F(FileInput, NoDevicesWithoutAnInput) {
  const NoInputCase cases[] = {
      {"none", "none", "", nullptr},
      {"missing file", "file:" + (m_dir / "missing.wav"), "", "missing.wav"},
      {"not a WAV file", "file:" + (m_dir / "text.wav"), "just some text, not sound", "not a RIFF WAVE file"},
      {"a folder", "file:" + m_dir.path(), "", "cannot open the file: Is a directory"},
      {"unknown choice", "speakers", "", "VELMORA_AUDIO=speakers"},
  };
  for (const NoInputCase& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.file_bytes.empty()) std::ofstream(c.value.substr(5)) << c.file_bytes;
    setenv("VELMORA_AUDIO", c.value.c_str(), 1);
    testing::internal::CaptureStderr();
    BASS_DEVICEINFO info;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(BASS_RecordGetDeviceInfo(0, &info));
    EXPECT_FALSE(BASS_RecordInit(-1));
    EXPECT_FALSE(BASS_RecordInit(0));
    EXPECT_EQ(BASS_RecordStart(0, 0, 0, &Collector::proc, nullptr), 0u);
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.message) {
      EXPECT_THAT(err, testing::HasSubstr(c.message));
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
      EXPECT_EQ(err.back(), '\n');
    } else {
      EXPECT_EQ(err, "");
    }
  }
}

// A sound server that does not answer gives no devices, at once.
TEST_F(FileInput, NoDevicesWithoutAServer) {
  unsetenv("VELMORA_AUDIO");
  setenv("PULSE_SERVER", ("unix:" + (m_dir / "no-server")).c_str(), 1);
  BASS_DEVICEINFO info;
  EXPECT_FALSE(BASS_RecordGetDeviceInfo(0, &info));
  EXPECT_FALSE(BASS_RecordInit(-1));
  win::WAVEINCAPSA caps;
  EXPECT_EQ(win::waveInGetDevCapsA(0, &caps, sizeof caps), win::MMSYSERR_BADDEVICEID);
  unsetenv("PULSE_SERVER");
}

// A socket that takes connections and never answers: a sound server that hangs.
class SilentServer {
 public:
  explicit SilentServer(const std::string& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    m_listening = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  ::listen(m_fd, 16) == 0;
  }
  ~SilentServer() {
    if (m_fd >= 0) ::close(m_fd);
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  bool listening() const { return m_listening; }

 private:
  int m_fd;
  bool m_listening = false;
};

// With no sound server to answer there are no devices, and one line says why however often they
// are asked for. A server that hangs costs one time-out, not one for every question.
TEST_F(FileInput, NoServerIsSaidOnceOnStandardError) {
  unsetenv("VELMORA_AUDIO");
  SilentServer hanging(m_dir / "hanging");
  ASSERT_TRUE(hanging.listening());
  struct Case {
    const char* name;
    std::string socket;
    const char* reason;
  };
  const Case cases[] = {
      {"nothing at the address", m_dir / "no-server", "no sound server answers ("},
      {"a server that does not answer", m_dir / "hanging",
       "no sound server answers (the sound server did not answer in time)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setenv("VELMORA_AUDIO", "none", 1);  // a fresh sound-server input for each case
    BASS_DEVICEINFO info;
    EXPECT_FALSE(BASS_RecordGetDeviceInfo(0, &info));
    unsetenv("VELMORA_AUDIO");
    setenv("PULSE_SERVER", ("unix:" + c.socket).c_str(), 1);
    testing::internal::CaptureStderr();
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(BASS_RecordGetDeviceInfo(0, &info));
    EXPECT_FALSE(BASS_RecordInit(-1));
    win::WAVEINCAPSA caps;
    EXPECT_EQ(win::waveInGetDevCapsA(0, &caps, sizeof caps), win::MMSYSERR_BADDEVICEID);
    const auto took = std::chrono::steady_clock::now() - started;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_THAT(err, testing::HasSubstr(c.reason));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // One time-out of 3 s, then answers at once.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 7000);
  }
  unsetenv("PULSE_SERVER");
}

// Recording from a file never loads the sound server's library: a fresh process (the death test's
// child runs this test's body in a process of its own) records a block from the file and still has
// not mapped it.
TEST_F(FileInput, RecordingFromAFileLoadsNoSoundServerLibrary) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto mapped = [] { return dlopen(kPulseLibraryFile, RTLD_NOW | RTLD_NOLOAD) != nullptr; };
  use_file({8000, test_wav::Sample::Pcm16, 8000, {test_wav::silence()}});
  EXPECT_EXIT(
      {
        if (mapped()) std::_Exit(3);
        Collector collector;
        if (record(collector) == 0 || !collector.wait_for(1)) std::_Exit(4);
        BASS_RecordFree();
        std::filesystem::remove_all(m_dir.path());  // the child's own folder; its fixture never ends
        std::exit(mapped() ? 5 : 0);
      },
      testing::ExitedWithCode(0), "");
}

// The process ends cleanly with a recording running: the library stops it and waits for its
// thread on the way out.
TEST_F(FileInput, ExitWithARecordingRunningIsClean) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  use_file({8000, test_wav::Sample::Pcm16, 8000, {test_wav::silence()}});
  EXPECT_EXIT(
      {
        Collector collector;
        if (record(collector) == 0 || !collector.wait_for(2)) std::_Exit(3);
        std::filesystem::remove_all(m_dir.path());  // the child's own folder; its fixture never ends
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace bass
