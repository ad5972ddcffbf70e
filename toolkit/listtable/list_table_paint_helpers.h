// What the list and table control's painters share: clips from rectangles, one-colour fills and
// lines, string formats and the decoded images they draw. Everything made here is owned by its
// caller and freed on every path.
#pragma once

#include <cstdint>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/types.h"
#include "toolkit/base/color.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/gdip_objects.h"

namespace toolkit::list_table_detail {

inline constexpr std::int32_t WHITE = 0xFFFFFF;
inline constexpr std::int32_t BLACK = 0x000000;
// The room a shown scroll bar keeps at the control's right or bottom edge, whatever its thickness.
inline constexpr std::int32_t BAR_ROOM = 18;
// Texts are drawn all but opaque, and glowing texts with this glow radius.
inline constexpr std::int32_t TEXT_ALPHA = 254;
inline constexpr std::int32_t GLOW_RADIUS = 4;
// What the custom-draw routine is told is being drawn.
inline constexpr const char* ITEM_ARG_NAME = "表项索引";

// Replaces the canvas's clip by a rectangle (left, top, right, bottom).
inline void clip_to(Canvas& canvas, const win::RECT& r) {
  gdip::GdipSetClipRectI(canvas.graphics(), r.left, r.top, r.right - r.left, r.bottom - r.top,
                         gdip::CombineModeReplace);
}

inline void fill(Canvas& canvas, gdip::ARGB colour, float x, float y, float w, float h) {
  const auto brush = new_solid_fill(colour);
  canvas.fill_rectangle(brush.get(), x, y, w, h);
}

inline void line(Canvas& canvas, gdip::ARGB colour, float width, float x1, float y1, float x2, float y2) {
  const auto pen = new_pen(colour, width);
  canvas.draw_line(pen.get(), x1, y1, x2, y2);
}

// A string format of the flags and alignments (near 0, centre 1, far 2), trimmed with an
// ellipsis character when asked.
inline gdip::GdipPtr<gdip::GpStringFormat> new_format(std::int32_t flags, std::int32_t align, std::int32_t line_align,
                                                      bool ellipsis = true) {
  gdip::GpStringFormat* raw = nullptr;
  gdip::GdipCreateStringFormat(flags, 0, &raw);
  gdip::GdipPtr<gdip::GpStringFormat> format(raw);
  gdip::GdipSetStringFormatAlign(raw, static_cast<gdip::StringAlignment>(align));
  gdip::GdipSetStringFormatLineAlign(raw, static_cast<gdip::StringAlignment>(line_align));
  if (ellipsis) gdip::GdipSetStringFormatTrimming(raw, gdip::StringTrimmingEllipsisCharacter);
  return format;
}

}  // namespace toolkit::list_table_detail
