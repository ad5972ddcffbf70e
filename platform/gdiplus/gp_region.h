// A GDI+ region: a start shape (everything, nothing or a path) combined in turn with further
// shapes. It is turned into a coverage mask when something is filled or clipped with it.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/gdiplus/cairo_support.h"
#include "platform/gdiplus/gp_path.h"

namespace gdip {

class GpRegion {
 public:
  enum class Kind { Infinite, Empty, Path, Region };

  GpRegion() = default;  // infinite

  void set_infinite();
  void set_empty();
  void combine_path(const GpPath& path, CombineMode mode);
  void combine_rect(const GpRectF& rect, CombineMode mode);
  void combine_region(const GpRegion& other, CombineMode mode);
  void transform(const cairo_matrix_t& m);

  bool is_infinite() const;
  // The region as one axis-aligned rectangle when it plainly is one (rectangles intersected,
  // or one rectangle added to nothing); none otherwise. An empty result has no size.
  std::optional<GpRectF> as_rectangle() const;
  bool is_empty_shape() const;
  // Coverage of a width x height device area, the shapes mapped by `to_device` (A8 surface).
  detail::SurfacePtr rasterize(int width, int height, const cairo_matrix_t& to_device, bool antialias) const;
  // Bounds in the shapes' own space (an infinite region gives a huge rectangle).
  GpRectF bounds() const;

 private:
  struct Element {
    CombineMode mode = CombineModeReplace;
    Kind kind = Kind::Infinite;
    GpPath path;
    std::shared_ptr<GpRegion> region;
  };
  void combine(Element element);
  std::vector<Element> m_elements{Element{}};
};

}  // namespace gdip
