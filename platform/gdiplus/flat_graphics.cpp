// Start-up, graphics objects and their settings, world transforms, clipping and matrices.
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/gdiplus/flat_support.h"
#include "platform/gdiplus/font_system.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gp_graphics.h"
#include "platform/gdiplus/gp_image.h"
#include "platform/gdiplus/gp_matrix.h"
#include "platform/gdiplus/gp_path.h"
#include "platform/gdiplus/gp_region.h"

namespace gdip {

Status GdiplusStartup(win::ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput*) {
  return detail::guarded([&]() -> Status {
    if (token == nullptr || input == nullptr) return InvalidParameter;
    if (input->GdiplusVersion != 1 && input->GdiplusVersion != 2) return UnsupportedGdiplusVersion;
    detail::FontSystem::instance();  // the program's font aliases are loaded now
    *token = 1;
    return Ok;
  });
}

void GdiplusShutdown(win::ULONG_PTR) {}

void* GdipAlloc(std::size_t size) { return std::malloc(size); }
void GdipFree(void* pointer) { std::free(pointer); }

Status GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || graphics == nullptr) return InvalidParameter;
    *graphics = new (std::nothrow) GpGraphics(image->surface(), false, {}, false, {}, nullptr, 0);
    return *graphics != nullptr ? Ok : OutOfMemory;
  });
}

Status GdipDeleteGraphics(GpGraphics* graphics) {
  return detail::guarded([&]() -> Status {
    if (graphics == nullptr) return InvalidParameter;
    delete graphics;
    return Ok;
  });
}

Status GdipFlush(GpGraphics* graphics, FlushIntention) {
  return detail::guarded([&]() -> Status {
    if (graphics == nullptr) return InvalidParameter;
    graphics->flush();
    return Ok;
  });
}

Status GdipGraphicsClear(GpGraphics* graphics, ARGB colour) {
  return detail::guarded([&]() -> Status {
    if (graphics == nullptr) return InvalidParameter;
    graphics->clear(colour);
    return Ok;
  });
}

namespace {

template <class T>
Status set_setting(GpGraphics* g, T GpGraphics::*member, T value, int low, int high) {
  if (g == nullptr || static_cast<int>(value) < low || static_cast<int>(value) > high) return InvalidParameter;
  g->*member = value;
  return Ok;
}

template <class T>
Status get_setting(GpGraphics* g, T GpGraphics::*member, T* value) {
  if (g == nullptr || value == nullptr) return InvalidParameter;
  *value = g->*member;
  return Ok;
}

}  // namespace

Status GdipSetSmoothingMode(GpGraphics* g, SmoothingMode mode) {
  return detail::guarded([&]() -> Status {
    return set_setting(g, &GpGraphics::m_smoothing, mode, 0, 5);
  });
}
Status GdipGetSmoothingMode(GpGraphics* g, SmoothingMode* mode) { return detail::guarded([&]() -> Status { return get_setting(g, &GpGraphics::m_smoothing, mode); }); }
Status GdipSetInterpolationMode(GpGraphics* g, InterpolationMode mode) {
  return detail::guarded([&]() -> Status {
    return set_setting(g, &GpGraphics::m_interpolation, mode == InterpolationModeDefault ? InterpolationModeBilinear : mode, 0, 7);
  });
}
Status GdipGetInterpolationMode(GpGraphics* g, InterpolationMode* mode) {
  return detail::guarded([&]() -> Status {
    return get_setting(g, &GpGraphics::m_interpolation, mode);
  });
}
Status GdipSetCompositingMode(GpGraphics* g, CompositingMode mode) {
  return detail::guarded([&]() -> Status {
    return set_setting(g, &GpGraphics::m_compositing_mode, mode, 0, 1);
  });
}
Status GdipGetCompositingMode(GpGraphics* g, CompositingMode* mode) {
  return detail::guarded([&]() -> Status {
    return get_setting(g, &GpGraphics::m_compositing_mode, mode);
  });
}
Status GdipSetCompositingQuality(GpGraphics* g, CompositingQuality quality) {
  return detail::guarded([&]() -> Status {
    return set_setting(g, &GpGraphics::m_compositing_quality, quality, 0, 4);
  });
}
Status GdipGetCompositingQuality(GpGraphics* g, CompositingQuality* quality) {
  return detail::guarded([&]() -> Status {
    return get_setting(g, &GpGraphics::m_compositing_quality, quality);
  });
}
Status GdipSetPixelOffsetMode(GpGraphics* g, PixelOffsetMode mode) {
  return detail::guarded([&]() -> Status {
    return set_setting(g, &GpGraphics::m_pixel_offset, mode, 0, 4);
  });
}
Status GdipGetPixelOffsetMode(GpGraphics* g, PixelOffsetMode* mode) {
  return detail::guarded([&]() -> Status {
    return get_setting(g, &GpGraphics::m_pixel_offset, mode);
  });
}
Status GdipSetTextRenderingHint(GpGraphics* g, TextRenderingHint hint) {
  return detail::guarded([&]() -> Status {
    return set_setting(g, &GpGraphics::m_text_hint, hint, 0, 5);
  });
}
Status GdipGetTextRenderingHint(GpGraphics* g, TextRenderingHint* hint) {
  return detail::guarded([&]() -> Status {
    return get_setting(g, &GpGraphics::m_text_hint, hint);
  });
}
Status GdipGetDpiX(GpGraphics* g, REAL* dpi) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr || dpi == nullptr) return InvalidParameter;
    *dpi = 96;
    return Ok;
  });
}
Status GdipGetDpiY(GpGraphics* g, REAL* dpi) { return detail::guarded([&]() -> Status { return GdipGetDpiX(g, dpi); }); }

// World transform.
namespace {

cairo_matrix_t rotation(REAL degrees) {
  cairo_matrix_t m;
  cairo_matrix_init_rotate(&m, degrees * 3.14159265358979323846 / 180.0);
  return m;
}

}  // namespace

Status GdipSetWorldTransform(GpGraphics* g, GpMatrix* matrix) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr || matrix == nullptr) return InvalidParameter;
    cairo_matrix_t test = matrix->m_matrix;
    if (cairo_matrix_invert(&test) != CAIRO_STATUS_SUCCESS) return InvalidParameter;
    g->m_world = matrix->m_matrix;
    return Ok;
  });
}
Status GdipGetWorldTransform(GpGraphics* g, GpMatrix* matrix) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr || matrix == nullptr) return InvalidParameter;
    matrix->m_matrix = g->m_world;
    return Ok;
  });
}
Status GdipResetWorldTransform(GpGraphics* g) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr) return InvalidParameter;
    cairo_matrix_init_identity(&g->m_world);
    return Ok;
  });
}
Status GdipTranslateWorldTransform(GpGraphics* g, REAL dx, REAL dy, MatrixOrder order) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr) return InvalidParameter;
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, dx, dy);
    detail::apply_order(g->m_world, m, order);
    return Ok;
  });
}
Status GdipScaleWorldTransform(GpGraphics* g, REAL sx, REAL sy, MatrixOrder order) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr || sx == 0 || sy == 0) return InvalidParameter;
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, sx, sy);
    detail::apply_order(g->m_world, m, order);
    return Ok;
  });
}
Status GdipRotateWorldTransform(GpGraphics* g, REAL angle, MatrixOrder order) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr) return InvalidParameter;
    detail::apply_order(g->m_world, rotation(angle), order);
    return Ok;
  });
}
Status GdipMultiplyWorldTransform(GpGraphics* g, GpMatrix* matrix, MatrixOrder order) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr || matrix == nullptr) return InvalidParameter;
    detail::apply_order(g->m_world, matrix->m_matrix, order);
    return Ok;
  });
}

// Clipping.
Status GdipSetClipRect(GpGraphics* g, REAL x, REAL y, REAL width, REAL height, CombineMode mode) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr || mode < CombineModeReplace || mode > CombineModeComplement) return InvalidParameter;
    GpRegion region;
    region.combine_rect({x, y, width, height}, CombineModeReplace);
    g->combine_clip(region, mode);
    return Ok;
  });
}
Status GdipSetClipRectI(GpGraphics* g, INT x, INT y, INT width, INT height, CombineMode mode) {
  return detail::guarded([&]() -> Status {
    return GdipSetClipRect(g, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height), mode);
  });
}
Status GdipSetClipPath(GpGraphics* g, GpPath* path, CombineMode mode) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr || path == nullptr || mode < CombineModeReplace || mode > CombineModeComplement) return InvalidParameter;
    GpRegion region;
    region.combine_path(*path, CombineModeReplace);
    g->combine_clip(region, mode);
    return Ok;
  });
}
Status GdipSetClipRegion(GpGraphics* g, GpRegion* region, CombineMode mode) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr || region == nullptr || mode < CombineModeReplace || mode > CombineModeComplement) return InvalidParameter;
    g->combine_clip(*region, mode);
    return Ok;
  });
}
Status GdipSetClipGraphics(GpGraphics* g, GpGraphics* source, CombineMode mode) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr || source == nullptr) return InvalidParameter;
    GpRegion region = source->clip();
    cairo_matrix_t inverse = g->m_world;
    if (cairo_matrix_invert(&inverse) != CAIRO_STATUS_SUCCESS) return InvalidParameter;
    region.transform(inverse);
    g->combine_clip(region, mode);
    return Ok;
  });
}
Status GdipResetClip(GpGraphics* g) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr) return InvalidParameter;
    g->reset_clip();
    return Ok;
  });
}
Status GdipIsClipEmpty(GpGraphics* g, BOOL* empty) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr || empty == nullptr) return InvalidParameter;
    GpRectF b = g->clip().bounds();
    *empty = b.Width <= 0 || b.Height <= 0 ? 1 : 0;
    return Ok;
  });
}

// Matrices.
Status GdipCreateMatrix(GpMatrix** matrix) {
  return detail::guarded([&]() -> Status {
    if (matrix == nullptr) return InvalidParameter;
    *matrix = new (std::nothrow) GpMatrix();
    return *matrix != nullptr ? Ok : OutOfMemory;
  });
}
Status GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix) {
  return detail::guarded([&]() -> Status {
    if (matrix == nullptr) return InvalidParameter;
    REAL e[6] = {m11, m12, m21, m22, dx, dy};
    *matrix = new (std::nothrow) GpMatrix(detail::to_cairo(e));
    return *matrix != nullptr ? Ok : OutOfMemory;
  });
}
Status GdipCloneMatrix(GpMatrix* matrix, GpMatrix** clone) {
  return detail::guarded([&]() -> Status {
    if (matrix == nullptr || clone == nullptr) return InvalidParameter;
    *clone = new (std::nothrow) GpMatrix(*matrix);
    return *clone != nullptr ? Ok : OutOfMemory;
  });
}
Status GdipDeleteMatrix(GpMatrix* matrix) {
  return detail::guarded([&]() -> Status {
    if (matrix == nullptr) return InvalidParameter;
    delete matrix;
    return Ok;
  });
}
Status GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy) {
  return detail::guarded([&]() -> Status {
    if (matrix == nullptr) return InvalidParameter;
    REAL e[6] = {m11, m12, m21, m22, dx, dy};
    matrix->m_matrix = detail::to_cairo(e);
    return Ok;
  });
}
Status GdipGetMatrixElements(const GpMatrix* matrix, REAL* e) {
  return detail::guarded([&]() -> Status {
    if (matrix == nullptr || e == nullptr) return InvalidParameter;
    const cairo_matrix_t& m = matrix->m_matrix;
    e[0] = static_cast<REAL>(m.xx);
    e[1] = static_cast<REAL>(m.yx);
    e[2] = static_cast<REAL>(m.xy);
    e[3] = static_cast<REAL>(m.yy);
    e[4] = static_cast<REAL>(m.x0);
    e[5] = static_cast<REAL>(m.y0);
    return Ok;
  });
}
Status GdipTranslateMatrix(GpMatrix* matrix, REAL dx, REAL dy, MatrixOrder order) {
  return detail::guarded([&]() -> Status {
    if (matrix == nullptr) return InvalidParameter;
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, dx, dy);
    detail::apply_order(matrix->m_matrix, m, order);
    return Ok;
  });
}
Status GdipScaleMatrix(GpMatrix* matrix, REAL sx, REAL sy, MatrixOrder order) {
  return detail::guarded([&]() -> Status {
    if (matrix == nullptr) return InvalidParameter;
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, sx, sy);
    detail::apply_order(matrix->m_matrix, m, order);
    return Ok;
  });
}
Status GdipRotateMatrix(GpMatrix* matrix, REAL angle, MatrixOrder order) {
  return detail::guarded([&]() -> Status {
    if (matrix == nullptr) return InvalidParameter;
    detail::apply_order(matrix->m_matrix, rotation(angle), order);
    return Ok;
  });
}
Status GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* other, MatrixOrder order) {
  return detail::guarded([&]() -> Status {
    if (matrix == nullptr || other == nullptr) return InvalidParameter;
    detail::apply_order(matrix->m_matrix, other->m_matrix, order);
    return Ok;
  });
}
Status GdipInvertMatrix(GpMatrix* matrix) {
  return detail::guarded([&]() -> Status {
    if (matrix == nullptr) return InvalidParameter;
    cairo_matrix_t m = matrix->m_matrix;
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) return InvalidParameter;
    matrix->m_matrix = m;
    return Ok;
  });
}
Status GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* points, INT count) {
  return detail::guarded([&]() -> Status {
    if (matrix == nullptr || points == nullptr || count <= 0) return InvalidParameter;
    for (INT i = 0; i < count; ++i) {
      double x = points[i].X, y = points[i].Y;
      cairo_matrix_transform_point(&matrix->m_matrix, &x, &y);
      points[i] = {static_cast<REAL>(x), static_cast<REAL>(y)};
    }
    return Ok;
  });
}

}  // namespace gdip
