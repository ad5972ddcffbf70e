// Nine-slice painting of skin images: corners at their own size, edges and centre stretched or
// repeated, so that an image fits any size without distorting its corners.
//
// Marked skin images carry their stretch bands as opaque magenta pixels (SKIN_MARKER_COLOUR) in
// their second row and second column; SkinState::parse_nine_slice reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "toolkit/base/color.h"
#include "toolkit/base/value_records.h"
#include "toolkit/graphics/canvas.h"

namespace toolkit {

// Opaque magenta: the marker of a stretch band.
inline constexpr gdip::ARGB SKIN_MARKER_COLOUR = color_to_argb(0xFF00FF);

// Whether the pixel (x, y) of the bitmap is a marker. A position outside the bitmap is never read
// and never a marker.
bool is_skin_marker(gdip::GpBitmap* bitmap, std::int32_t x, std::int32_t y);

// Draws the image into (x, y, width, height) in nine parts stretched from the source: fixed
// columns and rows of the margins' widths (left, top, right, bottom) at the edges.
void draw_nine_slice(Canvas& canvas, gdip::GpImage* image, std::optional<std::int32_t> x,
                     std::optional<std::int32_t> y, std::int32_t width, std::int32_t height, const Int4Record& margins);

// Replaces `pieces` by the nine source rectangles of square corners of side `a`: top-left,
// top-right, bottom-left, bottom-right, left edge, top edge, right edge, bottom edge, centre.
void cut_corner_pieces(const Bytes& image, float a, std::vector<RectF>& pieces);

// Draws the image cut into corners of side `a` into (0, 0, size.width, size.height), edges and
// centre stretched. The pieces are cut when fewer than nine are given and `a` is above 0. Answers
// 0 when there is nothing to draw.
std::int32_t draw_corner_nine_slice(Canvas& canvas, const Bytes& image, std::vector<RectF>& pieces, std::int32_t a,
                                    const RectF& size);

// Draws the image into (x, y, width, height) directly on a graphics: the band (bx, by, bw, bh)
// of the source marks the fixed left and right columns, which stretch vertically, while the top
// row, centre and bottom row are copied at their own scale from the band's left edge. Leaves the
// graphics in anti-aliased, linear-compositing mode. Attributes given by the caller stay the
// caller's; when none are given, tiling attributes are made for the call.
void draw_banded_image(gdip::GpGraphics* graphics, gdip::GpImage* image, float x, float y, float width, float height,
                       std::int32_t bx, std::int32_t by, std::int32_t bw, std::int32_t bh,
                       std::optional<std::int32_t> unit = std::nullopt,
                       gdip::GpImageAttributes* attributes = nullptr);

}  // namespace toolkit
