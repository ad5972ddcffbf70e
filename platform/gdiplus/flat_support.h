// What the flat calls share: the guard that turns exceptions into statuses, integer-to-float
// conversions and the stroke and fill of a path.
#pragma once

#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/gdiplus/gp_brush.h"
#include "platform/gdiplus/gp_graphics.h"
#include "platform/gdiplus/gp_path.h"
#include "platform/gdiplus/gp_pen.h"

namespace gdip::detail {

// Runs the body of a flat call and answers with its status; nothing it throws leaves the flat
// interface. Memory that cannot be had is OutOfMemory; a size or value the standard library
// refuses (a length beyond what a container can hold, an index out of range, a bad argument) is
// InvalidParameter; anything else is GenericError.
template <class F>
Status guarded(F&& body) noexcept {
  try {
    return std::forward<F>(body)();
  } catch (const std::bad_alloc&) {
    return OutOfMemory;
  } catch (const std::logic_error&) {
    return InvalidParameter;
  } catch (...) {
    return GenericError;
  }
}

std::vector<GpPointF> to_float(const GpPoint* points, INT count);
GpRectF to_float(const GpRect& r);
Status stroke(GpGraphics* g, GpPen* pen, const GpPath& path);
Status fill(GpGraphics* g, const GpBrush* brush, const GpPath& path);

}  // namespace gdip::detail
