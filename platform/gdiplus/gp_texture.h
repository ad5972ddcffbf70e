// A texture brush: an image (or a part of it) repeated, mirrored or shown once, placed in world
// space by the brush's own transform.
#pragma once

#include "platform/gdiplus/cairo_support.h"
#include "platform/gdiplus/gp_brush.h"

namespace gdip {

class GpTexture final : public GpBrush {
 public:
  GpTexture(detail::SurfacePtr image, WrapMode wrap);
  GpTexture(const GpTexture& other);
  BrushType type() const override { return BrushTypeTextureFill; }
  std::unique_ptr<GpBrush> clone() const override { return std::make_unique<GpTexture>(*this); }
  void set_source(cairo_t* cr, const cairo_matrix_t& world, double shift) const override;
  ARGB main_colour() const override { return 0; }

  detail::SurfacePtr m_image;
  WrapMode m_wrap;
  cairo_matrix_t m_transform;  // texture space to world space
};

}  // namespace gdip
