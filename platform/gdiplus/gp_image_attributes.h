// Image attributes: a colour matrix applied to each pixel drawn, and the wrap mode of the edges.
#pragma once

#include <cairo.h>

#include <optional>

#include "platform/gdiplus/cairo_support.h"
#include "platform/gdiplus/types.h"

namespace gdip {

class GpImageAttributes {
 public:
  // A copy of the given area of `source` with the colour matrix applied (straight alpha maths).
  detail::SurfacePtr adjust(cairo_surface_t* source) const;
  bool changes_colours() const { return m_matrix.has_value(); }

  std::optional<ColorMatrix> m_matrix;
  ColorMatrixFlags m_matrix_flags = ColorMatrixFlagsDefault;
  WrapMode m_wrap = WrapModeClamp;
  ARGB m_wrap_colour = 0;
};

}  // namespace gdip
