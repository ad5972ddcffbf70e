// The recording library's two steady paths: the spectrum request (twenty a second in the program)
// and the block path from the capture stream to the callback (about fifty a second).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "platform/audio/bass.h"
#include "platform/audio/recording.h"
#include "tests/platform/audio/audio_test_support.h"
#include "tests/platform/audio/test_wav.h"

namespace {

bass::BOOL keep_recording(bass::HRECORD, const void*, bass::DWORD, void*) { return 1; }

void BM_ChannelGetDataFft256(benchmark::State& state) {
  audio_test::TempDir dir;
  test_wav::write(dir / "tone.wav", {44100, test_wav::Sample::Pcm16, 44100, {test_wav::bin_sine(12, 0.5), test_wav::bin_sine(30, 0.5)}});
  setenv("VELMORA_AUDIO", ("file:" + (dir / "tone.wav")).c_str(), 1);
  bass::BASS_RecordInit(-1);
  const bass::HRECORD handle = bass::BASS_RecordStart(0, 0, 0, &keep_recording, nullptr);
  if (handle == 0) {
    state.SkipWithError("recording did not start");
    return;
  }
  std::array<float, 128> bins{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(bass::BASS_ChannelGetData(handle, bins.data(), bass::BASS_DATA_FFT256));
    benchmark::ClobberMemory();
  }
  bass::BASS_RecordFree();
  unsetenv("VELMORA_AUDIO");
}
BENCHMARK(BM_ChannelGetDataFft256);

// A capture stream that only states its format: the benchmark hands the blocks in itself.
class StereoFormat : public bass::CaptureStream {
 public:
  bass::StreamFormat format() const override { return {44100, 2}; }
  void run(const Sink&) override {}
  void interrupt() override {}
};

// One 20 ms stereo block at 44.1 kHz into the sample history and to the callback.
void BM_BlockCallbackPath(benchmark::State& state) {
  auto recording = std::make_shared<bass::Recording>(1, "bench", &keep_recording, nullptr, std::make_unique<StereoFormat>());
  std::vector<std::int16_t> block(2 * 882);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::int16_t>(i * 37);
  for (auto _ : state) benchmark::DoNotOptimize(recording->deliver(block.data(), 882));
  state.SetItemsProcessed(state.iterations() * 882);
}
BENCHMARK(BM_BlockCallbackPath);

}  // namespace
