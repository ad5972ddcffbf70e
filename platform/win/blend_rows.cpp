/*
 * A row passes through up to three stages: AVX2 blocks, SSE2 blocks, then the per-pixel functions
 * for what is left. Each block stage answers how many leading pixels it did, and the next stage
 * starts at that offset, so no pixel is blended twice. The stages must round alike, or a pixel's
 * result would depend on its position in the row. The build and the processor decide which block
 * stages do anything.
 */
#include "platform/win/blend_rows.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>

#include "platform/win/blend_kernels.h"
#endif

namespace win::detail {

// Eight pixels at a time for processors that have AVX2 (blend_rows_avx2.cpp, in builds for
// x86-64); without them, none.
std::size_t blend_over_blocks_avx2(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t ca);
std::size_t blend_constant_blocks_avx2(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                                       std::uint32_t ca);
#if !defined(VELMORA_BLEND_AVX2)
// The row functions take these addresses in every build, so definitions must exist even where
// has_avx2 answers false.
std::size_t blend_over_blocks_avx2(std::uint32_t*, const std::uint32_t*, std::size_t, std::uint32_t) { return 0; }
std::size_t blend_constant_blocks_avx2(std::uint32_t*, const std::uint32_t*, std::size_t, std::uint32_t) { return 0; }
#endif

namespace {

// v / 255 rounded to the nearest whole number, exact for 0 <= v <= 255 * 255.
constexpr std::uint32_t div255(std::uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

constexpr std::uint32_t channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

bool has_avx2() {
#if defined(VELMORA_BLEND_AVX2)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

using Blocks = std::size_t (*)(std::uint32_t*, const std::uint32_t*, std::size_t, std::uint32_t);

#if defined(__SSE2__)

struct Sse2 {
  using Reg = __m128i;
  static constexpr std::size_t kPixels = 4;
  static Reg load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void store(std::uint32_t* p, Reg v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static Reg zero() { return _mm_setzero_si128(); }
  static Reg set16(std::uint16_t v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static Reg set32(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static Reg widen_lo(Reg v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
  static Reg widen_hi(Reg v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
  static Reg narrow(Reg lo, Reg hi) { return _mm_packus_epi16(lo, hi); }
  static Reg add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
  // The low 16 bits are the whole product here, since 255 * 255 = 65025 still fits an unsigned
  // lane.
  static Reg mul16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
  static Reg shr16_8(Reg a) { return _mm_srli_epi16(a, 8); }
  static Reg xor_(Reg a, Reg b) { return _mm_xor_si128(a, b); }
  static Reg and_(Reg a, Reg b) { return _mm_and_si128(a, b); }
  // Copies lane 3, the alpha, over all four lanes of each widened pixel, so one multiply fades
  // every channel alike.
  static Reg alpha_lanes(Reg v) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  }
  static Reg add8_saturated(Reg a, Reg b) { return _mm_adds_epu8(a, b); }
  static bool all_equal32(Reg a, Reg b) { return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF; }
};

constexpr Blocks kOverBlocks = &over_blocks<Sse2>;
constexpr Blocks kConstantBlocks = &constant_blocks<Sse2>;

#else

std::size_t no_blocks(std::uint32_t*, const std::uint32_t*, std::size_t, std::uint32_t) { return 0; }
constexpr Blocks kOverBlocks = &no_blocks;
constexpr Blocks kConstantBlocks = &no_blocks;

#endif

// The widest blocks first (AVX2 where the processor has it), then four at a time, then the rest
// one by one.
std::size_t blocks(Blocks narrow, Blocks wide, std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                   std::uint32_t ca) {
  // With count 15 and AVX2, wide does 8, narrow 4 of the other 7, and the answer 12 leaves 3 for
  // the caller.
  const std::size_t done = has_avx2() ? wide(dst, src, count, ca) : 0;
  return done + narrow(dst + done, src + done, count - done, ca);
}

}  // namespace

std::uint32_t blend_pixel_over(std::uint32_t dst, std::uint32_t src, std::uint32_t ca) {
  if (ca != 255) {
    std::uint32_t scaled = 0;
    for (int shift = 0; shift < 32; shift += 8) scaled |= div255(channel(src, shift) * ca) << shift;
    src = scaled;
  }
  // Taken after the scaling, so a fainter source also hides less: alpha 200 at ca 128 becomes 100,
  // and dst keeps 155 parts of 255.
  const std::uint32_t inverse = 255 - channel(src, 24);
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t c = channel(src, shift) + div255(channel(dst, shift) * inverse);
    // A source channel can exceed its alpha: 255 with alpha 0 over 255 sums to 510, which uncut
    // would spill into the next channel.
    out |= std::min<std::uint32_t>(c, 255) << shift;
  }
  return out;
}

std::uint32_t blend_pixel_constant(std::uint32_t dst, std::uint32_t src, std::uint32_t ca) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // For ca up to 255 the two weights add up to 255, so the sum stays within div255's range; src
    // 100, dst 200 and ca 64 give 44600, hence 175.
    out |= div255(channel(src, shift) * ca + channel(dst, shift) * (255 - ca)) << shift;
  }
  return out;
}

void blend_row_over(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t ca) {
  std::size_t i = blocks(kOverBlocks, &blend_over_blocks_avx2, dst, src, count, ca);
  for (; i < count; ++i) dst[i] = blend_pixel_over(dst[i], src[i], ca);
}

void blend_row_constant(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t ca) {
  std::size_t i = blocks(kConstantBlocks, &blend_constant_blocks_avx2, dst, src, count, ca);
  for (; i < count; ++i) dst[i] = blend_pixel_constant(dst[i], src[i], ca);
}

}  // namespace win::detail
