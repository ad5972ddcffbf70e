// The spectrum request and the block path run twenty and fifty times a second for as long as the
// program runs: neither may allocate. This program's operator new counts allocations.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/audio/bass.h"
#include "tests/platform/audio/audio_test_support.h"
#include "tests/platform/audio/test_wav.h"

namespace {
// Global operator new is replaced so that each call raises one counter, which the test compares
// before and after a stretch of live recording. It is atomic because blocks arrive on the
// library's own thread.
std::atomic<long> g_allocations{0};

void* counted(std::size_t size) {
  ++g_allocations;
  // A zero size becomes 1, since malloc(0) may return null and would then be thrown as bad_alloc.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return counted(size); }
void* operator new[](std::size_t size) { return counted(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace bass {
namespace {

std::atomic<int> g_blocks{0};

BOOL count_block(HRECORD, const void*, DWORD, void*) {
  ++g_blocks;
  return 1;
}

// Gives up after about 10 s (1000 sleeps of 10 ms), so a stalled recording fails instead of
// hanging.
bool wait_for_blocks(int count) {
  for (int i = 0; i < 1000 && g_blocks.load() < count; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return g_blocks.load() >= count;
}

TEST(Allocation, NeitherTheSpectrumRequestNorTheBlockPathAllocates) {
  g_blocks = 0;
  audio_test::TempDir dir;
  test_wav::write(dir / "tone.wav", {44100, test_wav::Sample::Pcm16, 4410, {test_wav::bin_sine(9, 0.5), test_wav::silence()}});
  setenv("VELMORA_AUDIO", ("file:" + (dir / "tone.wav")).c_str(), 1);
  ASSERT_TRUE(BASS_RecordInit(-1));
  const HRECORD handle = BASS_RecordStart(0, 0, 0, &count_block, nullptr);
  ASSERT_NE(handle, 0u);
  ASSERT_TRUE(wait_for_blocks(1));

  std::array<float, 128> bins{};
  // Read after the first block, which keeps start-up allocations out of the difference.
  const long before = g_allocations.load();
  const int blocks_before = g_blocks.load();
  for (int i = 0; i < 100; ++i) ASSERT_EQ(BASS_ChannelGetData(handle, bins.data(), BASS_DATA_FFT256), 512u);
  // Three further blocks put the block path inside the measured stretch too.
  ASSERT_TRUE(wait_for_blocks(blocks_before + 3));
  EXPECT_EQ(g_allocations.load() - before, 0);
  // The mono mix averages the tone with the silent channel: (0.5 + 0) / 2 = 0.25.
  EXPECT_NEAR(bins[9], 0.25, 0.01);
  EXPECT_TRUE(BASS_RecordFree());
  unsetenv("VELMORA_AUDIO");
}

}  // namespace
}  // namespace bass
