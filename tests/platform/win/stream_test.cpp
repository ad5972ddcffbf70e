/*
 * Runs the same boundary checks on two kinds of in-memory IStream, both holding the four bytes
 * "abcd". The test parameter is a function that makes the stream, so each run gets a fresh one,
 * which the test owns and releases at the end. The steps share the stream's seek position, so
 * their order matters.
 */
#include "platform/win/stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/win/global_memory.h"

namespace win {
namespace {

IStream* memory_stream() { return SHCreateMemStream(reinterpret_cast<const BYTE*>("abcd"), 4); }

IStream* global_stream() {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>('a' + i);
  GlobalUnlock(block);
  IStream* stream = nullptr;
  // TRUE hands the block to the stream, which frees it on its last Release, so there is no
  // GlobalFree here.
  return CreateStreamOnHGlobal(block, TRUE, &stream) == S_OK ? stream : nullptr;
}

class StreamLimits : public ::testing::TestWithParam<IStream* (*)()> {};

// Positions at the ends of the 64-bit range: a seek that would overflow is refused and leaves the
// position alone; reading there gives nothing; writing or sizing there fails without growing.
TEST_P(StreamLimits, RefusesPositionsAndSizesBeyondReach) {
  IStream* stream = GetParam()();
  ASSERT_NE(stream, nullptr);
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  std::uint64_t position = 0;
  ASSERT_EQ(stream->Seek(2, STREAM_SEEK_SET, &position), S_OK);
  struct Case {
    std::int64_t move;
    DWORD origin;
  };
  // With the position at 2 and the size 4, kMax overflows from either origin, while kMin and the
  // small moves land before the start: 4 - 5 = -1.
  for (const Case& c : {Case{kMax, STREAM_SEEK_CUR}, Case{kMax, STREAM_SEEK_END}, Case{kMin, STREAM_SEEK_CUR},
                        Case{kMin, STREAM_SEEK_END}, Case{-5, STREAM_SEEK_END}, Case{-1, STREAM_SEEK_SET}}) {
    EXPECT_NE(stream->Seek(c.move, c.origin, nullptr), S_OK) << c.move << " from " << c.origin;
    ASSERT_EQ(stream->Seek(0, STREAM_SEEK_CUR, &position), S_OK);
    EXPECT_EQ(position, 2u);
  }

  ASSERT_EQ(stream->Seek(kMax, STREAM_SEEK_SET, &position), S_OK);
  char buffer[4] = {};
  // The 99 shows that the call itself stores the zero count, even when it fails.
  ULONG count = 99;
  EXPECT_EQ(stream->Read(buffer, sizeof buffer, &count), S_FALSE);
  EXPECT_EQ(count, 0u);
  count = 99;
  EXPECT_NE(stream->Write("x", 1, &count), S_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_NE(stream->SetSize(std::numeric_limits<std::uint64_t>::max()), S_OK);
  STATSTG stat;
  ASSERT_EQ(stream->Stat(&stat, 0), S_OK);
  EXPECT_EQ(stat.cbSize, 4u);

  // The bytes are still there.
  ASSERT_EQ(stream->Seek(1, STREAM_SEEK_SET, nullptr), S_OK);
  EXPECT_EQ(stream->Read(buffer, 2, &count), S_OK);
  EXPECT_EQ(buffer[0], 'b');
  EXPECT_EQ(buffer[1], 'c');
  stream->Release();
}

INSTANTIATE_TEST_SUITE_P(Streams, StreamLimits, ::testing::Values(&memory_stream, &global_stream));

}  // namespace
}  // namespace win
