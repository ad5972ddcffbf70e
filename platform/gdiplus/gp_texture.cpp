/*
 * Turns a texture brush into a cairo source pattern made from its image surface. The constructor
 * takes over the surface and starts with an identity transform; the copy constructor duplicates
 * the surface, so the two brushes share no pixels. set_source builds a new pattern on each call
 * from the wrap mode and transform of that moment.
 */
#include "platform/gdiplus/gp_texture.h"

namespace gdip {

GpTexture::GpTexture(detail::SurfacePtr image, WrapMode wrap) : m_image(std::move(image)), m_wrap(wrap) {
  cairo_matrix_init_identity(&m_transform);
}

GpTexture::GpTexture(const GpTexture& other)
    : GpBrush(other), m_image(detail::copy_surface(other.m_image.get())), m_wrap(other.m_wrap),
      m_transform(other.m_transform) {}

void GpTexture::set_source(cairo_t* cr, const cairo_matrix_t&, double shift) const {
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(m_image.get());
  switch (m_wrap) {
    case WrapModeTile: cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT); break;
    case WrapModeClamp: cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE); break;
    default: cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REFLECT); break;
  }
  // Cairo's pattern matrix maps user space to the pattern, the opposite of m_transform: a brush
  // scaled by 2 needs 0.5 here. A transform that cannot be inverted leaves the pattern's identity
  // matrix.
  cairo_matrix_t inverse = m_transform;
  if (cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS) {
    inverse.x0 += shift;
    inverse.y0 += shift;
    cairo_pattern_set_matrix(pattern, &inverse);
  }
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  cairo_set_source(cr, pattern);
  // The context holds its own reference by now, so this drops ours.
  cairo_pattern_destroy(pattern);
}

}  // namespace gdip
