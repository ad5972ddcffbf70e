// The GDI+ objects the controls paint with, made and owned in one call: a path, a solid brush, a
// pen and a two-point line gradient. A call that fails gives an empty pointer, which every
// drawing call refuses.
#pragma once

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"

namespace toolkit {

inline gdip::GdipPtr<gdip::GpPath> new_path() {
  gdip::GpPath* raw = nullptr;
  gdip::GdipCreatePath(gdip::FillModeAlternate, &raw);
  return gdip::GdipPtr<gdip::GpPath>(raw);
}

inline gdip::GdipPtr<gdip::GpSolidFill> new_solid_fill(gdip::ARGB colour) {
  gdip::GpSolidFill* raw = nullptr;
  gdip::GdipCreateSolidFill(colour, &raw);
  return gdip::GdipPtr<gdip::GpSolidFill>(raw);
}

inline gdip::GdipPtr<gdip::GpPen> new_pen(gdip::ARGB colour, float width = 1) {
  gdip::GpPen* raw = nullptr;
  gdip::GdipCreatePen1(colour, width, gdip::UnitPixel, &raw);
  return gdip::GdipPtr<gdip::GpPen>(raw);
}

// A gradient from `from` at (x1, y1) to `to` at (x2, y2), repeated beyond them.
inline gdip::GdipPtr<gdip::GpLineGradient> new_line_gradient(float x1, float y1, float x2, float y2, gdip::ARGB from,
                                                             gdip::ARGB to) {
  const gdip::GpPointF a{x1, y1};
  const gdip::GpPointF b{x2, y2};
  gdip::GpLineGradient* raw = nullptr;
  gdip::GdipCreateLineBrush(&a, &b, from, to, gdip::WrapModeTile, &raw);
  return gdip::GdipPtr<gdip::GpLineGradient>(raw);
}

}  // namespace toolkit
