// Helpers the GDI+ layer shares: owning pointers for Cairo objects, colour conversions between
// GDI+ ARGB (straight alpha) and Cairo's premultiplied pixels, and matrix conversions.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdiplus/types.h"

namespace gdip::detail {

struct SurfaceRelease {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct PatternRelease {
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternRelease>;

// A new transparent ARGB32 image surface; null when the size is not positive or memory runs out.
SurfacePtr make_surface(int width, int height);
// Whether an image of this size can be held by a surface at all (Cairo's limit on each side):
// decoders ask before they allocate anything for what a file claims.
bool surface_size_fits(std::int64_t width, std::int64_t height);
// The decoders' budget: an image file may claim at most this many pixels in all its frames
// together (64 Mi pixels, 256 MiB of ARGB32: an 8K picture fits with room to spare). A decoder
// asks before it allocates anything for what the file claims, so a small hostile file costs
// little memory and time.
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 26;
bool image_fits_budget(std::int64_t width, std::int64_t height, std::int64_t frames = 1);
// How far an animation's screen may reach beyond what its frames cover (8 Mi pixels, a 4K
// screen): frames are kept at their own sizes and only the screen they are composed on is
// allocated whole, so a small file cannot claim a huge empty screen.
inline constexpr std::int64_t kMaxUnfilledScreenPixels = std::int64_t{1} << 23;
// A deep copy of an image surface (ARGB32), or of a part of it.
SurfacePtr copy_surface(cairo_surface_t* source);
SurfacePtr copy_surface_area(cairo_surface_t* source, int x, int y, int width, int height);

std::uint32_t premultiply(ARGB argb);
ARGB unpremultiply(std::uint32_t pixel);
void set_source_argb(cairo_t* cr, ARGB argb);
void add_stop_argb(cairo_pattern_t* pattern, double offset, ARGB argb);
// Mixes two ARGB colours channel by channel (t = 0 gives a).
ARGB mix_argb(ARGB a, ARGB b, double t);

// GDI+ matrices [m11 m12; m21 m22; dx dy] and Cairo's hold the same six numbers.
cairo_matrix_t to_cairo(const REAL elements[6]);
// `first` then `second`.
cairo_matrix_t then(const cairo_matrix_t& first, const cairo_matrix_t& second);
// Applies `change` to `matrix` before (prepend) or after (append) what it does.
void apply_order(cairo_matrix_t& matrix, const cairo_matrix_t& change, MatrixOrder order);

// Pixel access to an image surface in its memory order.
std::uint32_t* surface_row(cairo_surface_t* surface, int y);

}  // namespace gdip::detail
