// The row blends for processors with AVX2, eight pixels at a time; blend_rows.cpp chooses them at
// run time. This file alone is compiled for AVX2.
#include <cstddef>
#include <cstdint>

#if defined(VELMORA_BLEND_AVX2)
#include <immintrin.h>

#include "platform/win/blend_kernels.h"

namespace win::detail {

namespace {

struct Avx2 {
  using Reg = __m256i;
  static constexpr std::size_t kPixels = 8;
  static Reg load(const std::uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void store(std::uint32_t* p, Reg v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static Reg zero() { return _mm256_setzero_si256(); }
  static Reg set16(std::uint16_t v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  static Reg set32(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  // Widening and narrowing work within each 128-bit half, so narrow(widen_lo, widen_hi) keeps
  // the pixels in order.
  static Reg widen_lo(Reg v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
  static Reg widen_hi(Reg v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
  static Reg narrow(Reg lo, Reg hi) { return _mm256_packus_epi16(lo, hi); }
  static Reg add16(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
  static Reg mul16(Reg a, Reg b) { return _mm256_mullo_epi16(a, b); }
  static Reg shr16_8(Reg a) { return _mm256_srli_epi16(a, 8); }
  static Reg xor_(Reg a, Reg b) { return _mm256_xor_si256(a, b); }
  static Reg and_(Reg a, Reg b) { return _mm256_and_si256(a, b); }
  static Reg alpha_lanes(Reg v) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  }
  static Reg add8_saturated(Reg a, Reg b) { return _mm256_adds_epu8(a, b); }
  static bool all_equal32(Reg a, Reg b) { return _mm256_movemask_epi8(_mm256_cmpeq_epi32(a, b)) == -1; }
};

}  // namespace

std::size_t blend_over_blocks_avx2(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t ca) {
  return over_blocks<Avx2>(dst, src, count, ca);
}

std::size_t blend_constant_blocks_avx2(std::uint32_t* dst, const std::uint32_t* src, std::size_t count,
                                       std::uint32_t ca) {
  return constant_blocks<Avx2>(dst, src, count, ca);
}

}  // namespace win::detail

#endif
