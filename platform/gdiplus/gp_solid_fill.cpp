#include "platform/gdiplus/gp_solid_fill.h"

#include "platform/gdiplus/cairo_support.h"

namespace gdip {

void GpSolidFill::set_source(cairo_t* cr, const cairo_matrix_t&, double) const { detail::set_source_argb(cr, m_colour); }

}  // namespace gdip
