// Pixel transfers between DCs: BitBlt, StretchBlt, AlphaBlend, and single pixels.
#include <algorithm>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/win/blend_rows.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/kernel.h"

namespace win {

using detail::blend_pixel_constant;
using detail::blend_pixel_over;
using detail::find_dc;
using detail::GdiDeviceContext;
using detail::OwnedImage;
using detail::PixelBuffer;
using detail::Region;

namespace {

constexpr std::uint32_t channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// One axis of a transfer: destination start and length, source start and length (either length
// negative to mirror). Wider than int so that ends and mirrored starts cannot overflow.
struct Axis {
  std::int64_t dst;
  std::int64_t dst_length;
  std::int64_t src;
  std::int64_t src_length;
};

// An axis with both lengths made positive. A negative length runs from the start pixel
// backwards (start 9, length -10 covers 0 to 9); the two running opposite ways mirrors.
struct Span {
  std::int64_t src;
  std::int64_t src_length;
  bool mirror;
};

Span normalize(Axis& axis) {
  Span span{axis.src, axis.src_length, (axis.dst_length < 0) != (axis.src_length < 0)};
  if (axis.dst_length < 0) {
    axis.dst += axis.dst_length + 1;
    axis.dst_length = -axis.dst_length;
  }
  if (span.src_length < 0) {
    span.src += span.src_length + 1;
    span.src_length = -span.src_length;
  }
  return span;
}

// The destination pixels [first, last) along an axis that drawing can reach: the axis cut to the
// destination's visible extent [low, high).
struct Reach {
  std::int64_t first;
  std::int64_t last;
};

Reach reach(const Axis& axis, LONG low, LONG high) {
  return Reach{std::max<std::int64_t>(axis.dst, low), std::min<std::int64_t>(axis.dst + axis.dst_length, high)};
}

// For each reachable destination pixel along the axis, the source buffer index it takes its pixel
// from, -1 when that lies outside the source's pixels. `origin` is where the source DC's 0 lies in
// its buffer, `limit` the buffer's size along the axis.
std::vector<int> nearest_map(const Axis& axis, const Span& span, const Reach& reach, int origin, int limit) {
  std::vector<int> map(static_cast<std::size_t>(reach.last - reach.first), -1);
  for (std::int64_t d = reach.first; d < reach.last; ++d) {
    const std::int64_t i = d - axis.dst;
    // The source pixel under the destination pixel's centre.
    std::int64_t j = (2 * i + 1) * span.src_length / (2 * axis.dst_length);
    if (span.mirror) j = span.src_length - 1 - j;
    const std::int64_t index = span.src + j + origin;
    if (index >= 0 && index < limit) map[static_cast<std::size_t>(d - reach.first)] = static_cast<int>(index);
  }
  return map;
}

// For each reachable destination pixel along the axis, the source buffer indices [first, last)
// its footprint covers, cut to the source's pixels.
std::vector<std::pair<int, int>> box_map(const Axis& axis, const Span& span, const Reach& reach, int origin,
                                         int limit) {
  std::vector<std::pair<int, int>> map(static_cast<std::size_t>(reach.last - reach.first));
  const std::int64_t n = axis.dst_length;
  const auto cut = [limit](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, limit)); };
  for (std::int64_t d = reach.first; d < reach.last; ++d) {
    const std::int64_t i = d - axis.dst;
    std::int64_t lo = i * span.src_length / n;
    std::int64_t hi = ((i + 1) * span.src_length + n - 1) / n;
    hi = std::max(hi, lo + 1);
    if (span.mirror) std::tie(lo, hi) = std::pair(span.src_length - hi, span.src_length - lo);
    map[static_cast<std::size_t>(d - reach.first)] = {cut(span.src + lo + origin), cut(span.src + hi + origin)};
  }
  return map;
}

// The source averaged over each destination pixel's footprint (HALFTONE stretching), as an image
// of the destination's size; `columns` and `rows` become the maps into it.
OwnedImage average(const PixelBuffer& source, const Axis& x_axis, const Span& x_span, const Reach& x_reach,
                   const Axis& y_axis, const Span& y_span, const Reach& y_reach, POINT origin,
                   std::vector<int>& columns, std::vector<int>& rows) {
  const auto xs = box_map(x_axis, x_span, x_reach, origin.x, source.width);
  const auto ys = box_map(y_axis, y_span, y_reach, origin.y, source.height);
  OwnedImage image(static_cast<int>(xs.size()), static_cast<int>(ys.size()));
  columns.assign(xs.size(), -1);
  rows.assign(ys.size(), -1);
  for (std::size_t i = 0; i < xs.size(); ++i) {
    if (xs[i].first < xs[i].second) columns[i] = static_cast<int>(i);
  }
  for (std::size_t j = 0; j < ys.size(); ++j) {
    if (ys[j].first >= ys[j].second) continue;
    rows[j] = static_cast<int>(j);
    for (std::size_t i = 0; i < xs.size(); ++i) {
      if (columns[i] < 0) continue;
      std::uint64_t sums[4] = {0, 0, 0, 0};
      std::uint64_t count = 0;
      for (int y = ys[j].first; y < ys[j].second; ++y) {
        const std::uint32_t* row = source.row(y);
        for (int x = xs[i].first; x < xs[i].second; ++x, ++count) {
          for (int c = 0; c < 4; ++c) sums[c] += channel(row[x], 8 * c);
        }
      }
      std::uint32_t pixel = 0;
      for (int c = 0; c < 4; ++c) pixel |= static_cast<std::uint32_t>((sums[c] + count / 2) / count) << (8 * c);
      image.at(static_cast<int>(i), static_cast<int>(j)) = pixel;
    }
  }
  return image;
}

enum class Mode { Copy, BlendPerPixel, BlendConstant };

// A transfer without stretching or mirroring: each drawn row takes one source row pixel for
// pixel, whole runs at a time. `shift` is what turns a destination pixel (logical coordinates)
// into the source buffer pixel it takes.
struct Shift {
  std::int64_t x;
  std::int64_t y;
};

template <typename Rects>
void transfer_rows(const PixelBuffer& target, POINT origin, const PixelBuffer& source, Shift shift,
                   const Rects& drawn, Mode mode, std::uint32_t alpha) {
  for (const RECT& r : drawn) {
    // The columns whose source pixels exist.
    const std::int64_t first = std::max<std::int64_t>(r.left, -shift.x);
    const std::int64_t last = std::min<std::int64_t>(r.right, source.width - shift.x);
    if (first >= last) continue;
    const auto count = static_cast<std::size_t>(last - first);
    for (int y = r.top; y < r.bottom; ++y) {
      const std::int64_t sy = y + shift.y;
      if (sy < 0 || sy >= source.height) continue;
      const std::uint32_t* in = source.row(static_cast<int>(sy)) + (first + shift.x);
      std::uint32_t* out = target.row(y + origin.y) + first + origin.x;
      switch (mode) {
        case Mode::Copy: std::memcpy(out, in, count * sizeof(std::uint32_t)); break;
        case Mode::BlendPerPixel: detail::blend_row_over(out, in, count, alpha); break;
        case Mode::BlendConstant: detail::blend_row_constant(out, in, count, alpha); break;
      }
    }
  }
}

// A stretched or mirrored transfer: each destination pixel looks its source pixel up in the maps
// of columns and rows (-1: none, the pixel stays as it is).
void transfer_mapped(const PixelBuffer& target, POINT origin, const PixelBuffer& source, const std::vector<int>& columns,
                     const std::vector<int>& rows, const RECT& area, const Region& drawn, Mode mode,
                     std::uint32_t alpha) {
  for (const RECT& r : drawn.rects()) {
    for (int y = r.top; y < r.bottom; ++y) {
      const int sy = rows[static_cast<std::size_t>(y - area.top)];
      if (sy < 0) continue;
      const std::uint32_t* in = source.row(sy);
      std::uint32_t* out = target.row(y + origin.y);
      for (int x = r.left; x < r.right; ++x) {
        const int sx = columns[static_cast<std::size_t>(x - area.left)];
        if (sx < 0) continue;
        std::uint32_t& pixel = out[x + origin.x];
        switch (mode) {
          case Mode::Copy: pixel = in[sx]; break;
          case Mode::BlendPerPixel: pixel = blend_pixel_over(pixel, in[sx], alpha); break;
          case Mode::BlendConstant: pixel = blend_pixel_constant(pixel, in[sx], alpha); break;
        }
      }
    }
  }
}

// Moves pixels from the source rectangle to the destination rectangle, stretching as needed,
// within the destination's clip.
bool transfer(HDC dst_dc, Axis x_axis, Axis y_axis, HDC src_dc, Mode mode, std::uint32_t alpha) {
  auto dst = find_dc(dst_dc);
  auto src = find_dc(src_dc);
  if (!dst || !src) return false;
  if (x_axis.dst_length == 0 || y_axis.dst_length == 0 || x_axis.src_length == 0 ||
      y_axis.src_length == 0) {
    return true;
  }
  const PixelBuffer target = dst->buffer();
  PixelBuffer source = src->buffer();
  if (!target || !source) return true;
  // Keep both alive while drawing.
  const auto target_owner = dst->pixel_owner();
  const auto source_owner = src->pixel_owner();

  const Span x_span = normalize(x_axis);
  const Span y_span = normalize(y_axis);
  // Only the pixels the destination can show are mapped, however large the rectangle.
  const Region visible = dst->visible();
  const RECT extent = visible.box();
  const Reach x_reach = reach(x_axis, extent.left, extent.right);
  const Reach y_reach = reach(y_axis, extent.top, extent.bottom);
  if (x_reach.first >= x_reach.last || y_reach.first >= y_reach.last) return true;
  const RECT area{static_cast<LONG>(x_reach.first), static_cast<LONG>(y_reach.first),
                  static_cast<LONG>(x_reach.last), static_cast<LONG>(y_reach.last)};
  const Region drawn = visible.intersected(area);
  const POINT origin = dst->origin();

  OwnedImage copy;
  // Reading and writing the same pixels: read from a copy.
  const auto separate = [&] {
    if (source.bits != target.bits) return;
    copy = OwnedImage(source.width, source.height);
    for (int y = 0; y < source.height; ++y) std::copy_n(source.row(y), source.width, &copy.at(0, y));
    source = copy.buffer();
  };

  const bool stretched = x_axis.dst_length != x_span.src_length || y_axis.dst_length != y_span.src_length;
  if (!stretched && !x_span.mirror && !y_span.mirror) {
    separate();
    // The source pixel of destination pixel d is span.src + (d - axis.dst) + the source's origin.
    const Shift shift{x_span.src - x_axis.dst + src->origin().x, y_span.src - y_axis.dst + src->origin().y};
    transfer_rows(target, origin, source, shift, drawn.rects(), mode, alpha);
    return true;
  }

  std::vector<int> columns;
  std::vector<int> rows;
  if (mode == Mode::Copy && stretched && dst->stretch_mode() == HALFTONE) {
    copy = average(source, x_axis, x_span, x_reach, y_axis, y_span, y_reach, src->origin(), columns, rows);
    source = copy.buffer();
  } else {
    columns = nearest_map(x_axis, x_span, x_reach, src->origin().x, source.width);
    rows = nearest_map(y_axis, y_span, y_reach, src->origin().y, source.height);
    separate();
  }
  transfer_mapped(target, origin, source, columns, rows, area, drawn, mode, alpha);
  return true;
}

// The unstretched transfer of many rectangles (BitBltRects, AlphaBlendRects): each rectangle cut
// to the destination's visible pixels, at once when one visible rectangle holds it.
bool transfer_rects(HDC dst_dc, const RECT* rects, UINT count, HDC src_dc, int src_dx, int src_dy, Mode mode,
                    std::uint32_t alpha) {
  if (dst_dc == src_dc || (count > 0 && rects == nullptr)) return false;
  auto dst = find_dc(dst_dc);
  auto src = find_dc(src_dc);
  if (!dst || !src) return false;
  const PixelBuffer target = dst->buffer();
  const PixelBuffer source = src->buffer();
  if (!target || !source) return true;
  const auto target_owner = dst->pixel_owner();
  const auto source_owner = src->pixel_owner();
  const Region visible = dst->visible();
  const Shift shift{std::int64_t{src_dx} + src->origin().x, std::int64_t{src_dy} + src->origin().y};
  const POINT origin = dst->origin();
  std::vector<RECT> drawn;
  drawn.reserve(count);
  for (UINT i = 0; i < count; ++i) {
    const RECT& r = rects[i];
    if (r.left >= r.right || r.top >= r.bottom) continue;
    const auto holds = [&r](const RECT& v) {
      return v.left <= r.left && v.top <= r.top && v.right >= r.right && v.bottom >= r.bottom;
    };
    if (std::any_of(visible.rects().begin(), visible.rects().end(), holds)) {
      drawn.push_back(r);
    } else {
      const Region cut = visible.intersected(r);
      drawn.insert(drawn.end(), cut.rects().begin(), cut.rects().end());
    }
  }
  transfer_rows(target, origin, source, shift, drawn, mode, alpha);
  return true;
}

bool is_copy(DWORD rop) { return (rop & ~(CAPTUREBLT | NOMIRRORBITMAP)) == SRCCOPY; }

// The DC's pixel at (x, y), null outside its surface or its clip.
std::uint32_t* pixel_at(const GdiDeviceContext& dc, int x, int y) {
  const RECT surface = dc.bounds();
  if (x < surface.left || y < surface.top || x >= surface.right || y >= surface.bottom) return nullptr;
  if (dc.clip() && !dc.clip()->contains(x, y)) return nullptr;
  return &dc.buffer().at(x + dc.origin().x, y + dc.origin().y);
}

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, DWORD rop) {
  if (!is_copy(rop)) return FALSE;
  if (width <= 0 || height <= 0) return find_dc(dst) ? TRUE : FALSE;
  return transfer(dst, Axis{x, width, src_x, width}, Axis{y, height, src_y, height}, src, Mode::Copy, 255)
             ? TRUE : FALSE;
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                int src_width, int src_height, DWORD rop) {
  if (!is_copy(rop)) return FALSE;
  return transfer(dst, Axis{x, width, src_x, src_width}, Axis{y, height, src_y, src_height}, src,
                  Mode::Copy, 255) ? TRUE : FALSE;
}

BOOL AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                int src_width, int src_height, BLENDFUNCTION blend) {
  if (blend.BlendOp != AC_SRC_OVER || width < 0 || height < 0 || src_width < 0 || src_height < 0) {
    return FALSE;
  }
  auto source = find_dc(src);
  if (!source || !find_dc(dst)) return FALSE;
  const RECT surface = source->bounds();
  if (src_x < surface.left || src_y < surface.top || std::int64_t{src_x} + src_width > surface.right ||
      std::int64_t{src_y} + src_height > surface.bottom) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Within one DC the source and destination may not overlap.
  if (src == dst && std::int64_t{x} < std::int64_t{src_x} + src_width && std::int64_t{src_x} < std::int64_t{x} + width &&
      std::int64_t{y} < std::int64_t{src_y} + src_height && std::int64_t{src_y} < std::int64_t{y} + height) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const Mode mode = (blend.AlphaFormat & AC_SRC_ALPHA) ? Mode::BlendPerPixel : Mode::BlendConstant;
  return transfer(dst, Axis{x, width, src_x, src_width}, Axis{y, height, src_y, src_height}, src, mode,
                  blend.SourceConstantAlpha) ? TRUE : FALSE;
}

BOOL GdiAlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y,
                   int src_width, int src_height, BLENDFUNCTION blend) {
  return AlphaBlend(dst, x, y, width, height, src, src_x, src_y, src_width, src_height, blend);
}

BOOL BitBltRects(HDC dst, const RECT* rects, UINT count, HDC src, int src_dx, int src_dy) {
  return transfer_rects(dst, rects, count, src, src_dx, src_dy, Mode::Copy, 255) ? TRUE : FALSE;
}

BOOL AlphaBlendRects(HDC dst, const RECT* rects, UINT count, HDC src, int src_dx, int src_dy, BLENDFUNCTION blend) {
  if (blend.BlendOp != AC_SRC_OVER) return FALSE;
  const Mode mode = (blend.AlphaFormat & AC_SRC_ALPHA) ? Mode::BlendPerPixel : Mode::BlendConstant;
  return transfer_rects(dst, rects, count, src, src_dx, src_dy, mode, blend.SourceConstantAlpha) ? TRUE : FALSE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  if (rop != BLACKNESS) return FALSE;
  auto context = find_dc(dc);
  if (!context) return FALSE;
  const PixelBuffer target = context->buffer();
  if (!target) return TRUE;
  const auto owner = context->pixel_owner();
  // A negative size runs from the start leftwards or upwards.
  std::int64_t left = x;
  std::int64_t top = y;
  std::int64_t right = left + width;
  std::int64_t bottom = top + height;
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const Region visible = context->visible();
  const RECT extent = visible.box();
  const RECT area{static_cast<LONG>(std::max<std::int64_t>(left, extent.left)),
                  static_cast<LONG>(std::max<std::int64_t>(top, extent.top)),
                  static_cast<LONG>(std::min<std::int64_t>(right, extent.right)),
                  static_cast<LONG>(std::min<std::int64_t>(bottom, extent.bottom))};
  if (area.left >= area.right || area.top >= area.bottom) return TRUE;
  const POINT origin = context->origin();
  const Region cleared = visible.intersected(area);
  for (const RECT& r : cleared.rects()) {
    for (int row = r.top; row < r.bottom; ++row) {
      std::fill_n(target.row(row + origin.y) + r.left + origin.x, r.right - r.left, 0u);
    }
  }
  return TRUE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  auto context = find_dc(dc);
  const std::uint32_t* pixel = context ? pixel_at(*context, x, y) : nullptr;
  if (!pixel) return CLR_INVALID;
  return RGB(static_cast<BYTE>(channel(*pixel, 16)), static_cast<BYTE>(channel(*pixel, 8)),
             static_cast<BYTE>(channel(*pixel, 0)));
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
  auto context = find_dc(dc);
  std::uint32_t* pixel = context ? pixel_at(*context, x, y) : nullptr;
  if (!pixel) return CLR_INVALID;
  *pixel = (std::uint32_t{GetRValue(colour)} << 16) | (std::uint32_t{GetGValue(colour)} << 8) |
           GetBValue(colour);
  return colour & 0x00FFFFFF;
}

}  // namespace win
