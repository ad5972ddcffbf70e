// A GDI+ matrix: an affine transform of points held as row vectors (x' = x*m11 + y*m21 + dx).
#pragma once

#include <cairo.h>

namespace gdip {

class GpMatrix {
 public:
  GpMatrix() { cairo_matrix_init_identity(&m_matrix); }
  explicit GpMatrix(const cairo_matrix_t& m) : m_matrix(m) {}

  cairo_matrix_t m_matrix;
};

}  // namespace gdip
