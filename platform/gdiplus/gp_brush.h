// The base of the GDI+ brushes: each kind sets itself as the source of a Cairo context.
#pragma once

#include <cairo.h>

#include <memory>

#include "platform/gdiplus/types.h"

namespace gdip {

class GpBrush {
 public:
  virtual ~GpBrush() = default;
  virtual BrushType type() const = 0;
  virtual std::unique_ptr<GpBrush> clone() const = 0;
  // Sets the source of `cr`, whose matrix maps world to device; `world` maps world to the
  // graphics' own pixels (where hatches are anchored), whose centres lie `shift` before the
  // sampling points.
  virtual void set_source(cairo_t* cr, const cairo_matrix_t& world, double shift) const = 0;
  // The colour a one-colour substitute of the brush would have.
  virtual ARGB main_colour() const = 0;
};

}  // namespace gdip
