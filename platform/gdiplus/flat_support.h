// What the flat calls share: integer-to-float conversions and the stroke and fill of a path.
#pragma once

#include <vector>

#include "platform/gdiplus/gp_brush.h"
#include "platform/gdiplus/gp_graphics.h"
#include "platform/gdiplus/gp_path.h"
#include "platform/gdiplus/gp_pen.h"

namespace gdip::detail {

std::vector<GpPointF> to_float(const GpPoint* points, INT count);
GpRectF to_float(const GpRect& r);
Status stroke(GpGraphics* g, GpPen* pen, const GpPath& path);
Status fill(GpGraphics* g, const GpBrush* brush, const GpPath& path);

}  // namespace gdip::detail
