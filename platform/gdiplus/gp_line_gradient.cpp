/*
 * Builds a linear Cairo gradient between two points in world coordinates; the context's own matrix
 * places it, so the world matrix and shift go unused.
 */
#include "platform/gdiplus/gp_line_gradient.h"

#include "platform/gdiplus/cairo_support.h"

namespace gdip {

void GpLineGradient::set_source(cairo_t* cr, const cairo_matrix_t&, double) const {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(m_from.X, m_from.Y, m_to.X, m_to.Y);
  // Preset colours win over blend factors, which win over the plain two-colour ramp. Each list
  // needs a position for every entry.
  if (!m_preset_colours.empty()) {
    for (std::size_t i = 0; i < m_preset_colours.size(); ++i)
      detail::add_stop_argb(pattern, m_preset_positions[i], m_preset_colours[i]);
  } else if (!m_blend_factors.empty()) {
    for (std::size_t i = 0; i < m_blend_factors.size(); ++i)
      detail::add_stop_argb(pattern, m_blend_positions[i], detail::mix_argb(m_colours[0], m_colours[1], m_blend_factors[i]));
  } else {
    detail::add_stop_argb(pattern, 0, m_colours[0]);
    detail::add_stop_argb(pattern, 1, m_colours[1]);
  }
  // Modes other than tile and clamp mirror the gradient.
  cairo_pattern_set_extend(pattern, m_wrap == WrapModeTile ? CAIRO_EXTEND_REPEAT
                                    : m_wrap == WrapModeClamp ? CAIRO_EXTEND_PAD
                                                              : CAIRO_EXTEND_REFLECT);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

}  // namespace gdip
