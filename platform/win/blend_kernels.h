// The row blends of blend_rows.h over vector registers of any width: `V` gives the operations on
// one register of V::kPixels pixels (SSE2: 4, AVX2: 8). Each pixel is widened to four 16-bit
// lanes (blue green red alpha), where every product of two channels and the rounding of the
// division by 255 fit. The functions answer how many leading pixels they did; the caller does the
// rest one by one.
//
// Everything here has internal linkage: each source file that includes it compiles its own copy
// for its own instruction set.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win::detail {
namespace {

// v / 255 rounded to nearest in each 16-bit lane (v <= 255 * 255): (t + (t >> 8)) >> 8, t = v + 128.
template <class V>
typename V::Reg div255_lanes(typename V::Reg v) {
  const typename V::Reg t = V::add16(v, V::set16(128));
  return V::shr16_8(V::add16(t, V::shr16_8(t)));
}

// s * ca / 255 for each channel of a register of pixels.
template <class V>
typename V::Reg scale(typename V::Reg s, typename V::Reg ca) {
  const typename V::Reg lo = div255_lanes<V>(V::mul16(V::widen_lo(s), ca));
  const typename V::Reg hi = div255_lanes<V>(V::mul16(V::widen_hi(s), ca));
  return V::narrow(lo, hi);
}

// dst * (255 - s.alpha) / 255 for widened pixels.
template <class V>
typename V::Reg fade_lanes(typename V::Reg s, typename V::Reg d) {
  return div255_lanes<V>(V::mul16(d, V::xor_(V::alpha_lanes(s), V::set16(0xFF))));
}

template <class V>
std::size_t over_blocks(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t ca) {
  const typename V::Reg alpha_mask = V::set32(0xFF000000u);
  const typename V::Reg ca_lanes = V::set16(static_cast<std::uint16_t>(ca));
  std::size_t i = 0;
  for (; i + V::kPixels <= count; i += V::kPixels) {
    typename V::Reg s = V::load(src + i);
    // All zero: the destination stays as it is.
    if (V::all_equal32(s, V::zero())) continue;
    if (ca != 255) {
      s = scale<V>(s, ca_lanes);
    } else if (V::all_equal32(V::and_(s, alpha_mask), alpha_mask)) {
      // All opaque: the source replaces the destination.
      V::store(dst + i, s);
      continue;
    }
    const typename V::Reg d = V::load(dst + i);
    const typename V::Reg lo = fade_lanes<V>(V::widen_lo(s), V::widen_lo(d));
    const typename V::Reg hi = fade_lanes<V>(V::widen_hi(s), V::widen_hi(d));
    // The sum saturates: cut at 255 per channel.
    V::store(dst + i, V::add8_saturated(s, V::narrow(lo, hi)));
  }
  return i;
}

template <class V>
std::size_t constant_blocks(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t ca) {
  const typename V::Reg ca_lanes = V::set16(static_cast<std::uint16_t>(ca));
  const typename V::Reg keep_lanes = V::set16(static_cast<std::uint16_t>(255 - ca));
  const auto mix = [&](typename V::Reg s16, typename V::Reg d16) {
    return div255_lanes<V>(V::add16(V::mul16(s16, ca_lanes), V::mul16(d16, keep_lanes)));
  };
  std::size_t i = 0;
  for (; i + V::kPixels <= count; i += V::kPixels) {
    const typename V::Reg s = V::load(src + i);
    const typename V::Reg d = V::load(dst + i);
    V::store(dst + i, V::narrow(mix(V::widen_lo(s), V::widen_lo(d)), mix(V::widen_hi(s), V::widen_hi(d))));
  }
  return i;
}

}  // namespace
}  // namespace win::detail
