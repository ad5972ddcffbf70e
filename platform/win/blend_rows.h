// The pixel formulas of GDI's transfers (gdi.h), one pixel at a time and over whole rows.
//
// The per-pixel functions are the definition; the row functions give exactly the same results
// (every pixel, every value, premultiplied or not) and are what unscaled transfers use. Scaled
// transfers use the per-pixel functions.
//
// Internal to the platform layer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win::detail {

// Source over destination with per-pixel alpha, scaled by the constant alpha `ca`:
// s = src * ca / 255 per channel (src as is when ca is 255), then dst = s + dst * (255 - s.alpha) / 255,
// each division rounded to nearest and each sum cut at 255.
std::uint32_t blend_pixel_over(std::uint32_t dst, std::uint32_t src, std::uint32_t ca);
// Every channel, alpha included, mixed by the constant alpha alone:
// dst = (src * ca + dst * (255 - ca)) / 255, rounded to nearest.
std::uint32_t blend_pixel_constant(std::uint32_t dst, std::uint32_t src, std::uint32_t ca);

// The same over `count` pixels: dst[i] = blend(dst[i], src[i], ca). The rows must not overlap.
void blend_row_over(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t ca);
void blend_row_constant(std::uint32_t* dst, const std::uint32_t* src, std::size_t count, std::uint32_t ca);

}  // namespace win::detail
