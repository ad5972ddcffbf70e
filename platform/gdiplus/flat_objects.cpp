// Pens, brushes, paths and regions.
#include <algorithm>
#include <new>

#include "platform/gdiplus/flat_support.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gp_hatch.h"
#include "platform/gdiplus/gp_image.h"
#include "platform/gdiplus/gp_image_attributes.h"
#include "platform/gdiplus/gp_line_gradient.h"
#include "platform/gdiplus/gp_matrix.h"
#include "platform/gdiplus/gp_path_gradient.h"
#include "platform/gdiplus/gp_region.h"
#include "platform/gdiplus/gp_solid_fill.h"
#include "platform/gdiplus/gp_texture.h"

namespace gdip {
namespace {

// Allocates a T from the forwarded arguments and hands it to the caller through out. The null
// check on out comes before the allocation, so a bad call creates nothing that would have to be
// freed. Callers in this file lean on that check and validate only their other arguments
// themselves.
template <class T, class... Args>
Status make(T** out, Args&&... args) {
  if (out == nullptr) return InvalidParameter;
  *out = new (std::nothrow) T(std::forward<Args>(args)...);
  // The nothrow form of new turns a failed allocation into a null pointer, so *out is null
  // whenever OutOfMemory is returned. It covers only the memory for T itself: an exception from
  // T's constructor still leaves make, and *out then keeps its earlier value.
  return *out != nullptr ? Ok : OutOfMemory;
}

// Counterpart of make: frees an object and reports a null handle as InvalidParameter, although
// delete itself would accept null. T is deduced from the pointer's static type, so a handle
// declared as a base class is deleted through that base.
template <class T>
Status destroy(T* object) {
  if (object == nullptr) return InvalidParameter;
  delete object;
  return Ok;
}

// Blend factors at positions for a triangular blend peaking at `focus` with `scale`.
void linear_blend(REAL focus, REAL scale, std::vector<REAL>& factors, std::vector<REAL>& positions) {
  // Clamping first means the branches below only deal with 0, 1 or a value between them. A focus
  // of 1.5 behaves exactly like 1.
  focus = std::clamp(focus, 0.0f, 1.0f);
  if (focus <= 0) {
    // A peak at either end needs two stops instead of three, because a third would repeat position
    // 0 or 1. Focus 0 with scale 0.8 gives factors 0.8, 0 at positions 0, 1.
    positions = {0, 1};
    factors = {scale, 0};
  } else if (focus >= 1) {
    positions = {0, 1};
    factors = {0, scale};
  } else {
    // The general case rises from 0 to scale at focus and falls back to 0. Focus 0.25 with scale
    // 0.8 gives factors 0, 0.8, 0 at positions 0, 0.25, 1. Both vectors are replaced as a whole
    // and stay the same length.
    positions = {0, focus, 1};
    factors = {0, scale, 0};
  }
}

// Checks the ends of a blend table: it needs at least two entries, the first at exactly 0 and the
// last at exactly 1. The null and count tests must run first, because positions[count - 1] is read
// afterwards.
bool valid_blend(const REAL* factors, const REAL* positions, INT count) {
  if (factors == nullptr || positions == nullptr || count < 2) return false;
  return positions[0] == 0.0f && positions[count - 1] == 1.0f;
}

}  // namespace

// Pens.
Status GdipCreatePen1(ARGB colour, REAL width, GpUnit unit, GpPen** pen) {
  return detail::guarded([&]() -> Status {
    // UnitDisplay is refused for pens here and in GdipCreatePen2; other units go through to the
    // constructor. A null pen is caught by make.
    if (unit == UnitDisplay) return InvalidParameter;
    return make(pen, colour, width, unit);
  });
}
Status GdipCreatePen2(GpBrush* brush, REAL width, GpUnit unit, GpPen** pen) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || unit == UnitDisplay) return InvalidParameter;
    return make(pen, *brush, width, unit);
  });
}
Status GdipClonePen(GpPen* pen, GpPen** clone) {
  return detail::guarded([&]() -> Status {
    if (pen == nullptr) return InvalidParameter;
    // Clones by passing the existing pen to GpPen's copy constructor, so what the two pens share
    // or duplicate is decided there. The clone is a separate object and needs its own
    // GdipDeletePen.
    return make(clone, *pen);
  });
}
Status GdipDeletePen(GpPen* pen) { return detail::guarded([&]() -> Status { return destroy(pen); }); }
Status GdipSetPenWidth(GpPen* pen, REAL width) {
  return detail::guarded([&]() -> Status {
    if (pen == nullptr) return InvalidParameter;
    pen->m_width = width;
    return Ok;
  });
}
Status GdipGetPenWidth(GpPen* pen, REAL* width) {
  return detail::guarded([&]() -> Status {
    if (pen == nullptr || width == nullptr) return InvalidParameter;
    *width = pen->m_width;
    return Ok;
  });
}
Status GdipSetPenColor(GpPen* pen, ARGB colour) {
  return detail::guarded([&]() -> Status {
    if (pen == nullptr) return InvalidParameter;
    // Goes through set_colour instead of writing a field, since the colour belongs to the pen's
    // brush: GdipGetPenColor looks at m_brush before it trusts the colour.
    pen->set_colour(colour);
    return Ok;
  });
}
Status GdipGetPenColor(GpPen* pen, ARGB* colour) {
  return detail::guarded([&]() -> Status {
    if (pen == nullptr || colour == nullptr) return InvalidParameter;
    // A pen built from a brush by GdipCreatePen2 may have no single colour to report. Only a solid
    // brush has one, so other brush types get InvalidParameter and *colour is left alone.
    if (pen->m_brush->type() != BrushTypeSolidColor) return InvalidParameter;
    *colour = pen->colour();
    return Ok;
  });
}
Status GdipSetPenDashStyle(GpPen* pen, GpDashStyle style) {
  return detail::guarded([&]() -> Status {
    // The range test relies on DashStyleSolid being the lowest and DashStyleCustom the highest
    // enumerator. Choosing a style here does not touch m_dash_pattern, so a pattern set earlier
    // stays stored in the pen.
    if (pen == nullptr || style < DashStyleSolid || style > DashStyleCustom) return InvalidParameter;
    pen->m_dash_style = style;
    return Ok;
  });
}
Status GdipGetPenDashStyle(GpPen* pen, GpDashStyle* style) {
  return detail::guarded([&]() -> Status {
    if (pen == nullptr || style == nullptr) return InvalidParameter;
    *style = pen->m_dash_style;
    return Ok;
  });
}
Status GdipSetPenDashArray(GpPen* pen, const REAL* dashes, INT count) {
  return detail::guarded([&]() -> Status {
    if (pen == nullptr || dashes == nullptr || count <= 0) return InvalidParameter;
    // The whole array is checked before anything is stored, so a rejected call leaves the pen's
    // old pattern and style in place. For dashes 3, 1, 0 the third entry causes the rejection.
    for (INT i = 0; i < count; ++i)
      if (dashes[i] <= 0) return InvalidParameter;
    pen->m_dash_pattern.assign(dashes, dashes + count);
    // Storing a pattern also switches the style to custom, so the caller does not need a separate
    // GdipSetPenDashStyle call. A style set before this call is overwritten.
    pen->m_dash_style = DashStyleCustom;
    return Ok;
  });
}
Status GdipSetPenLineJoin(GpPen* pen, GpLineJoin join) {
  return detail::guarded([&]() -> Status {
    if (pen == nullptr) return InvalidParameter;
    pen->m_join = join;
    return Ok;
  });
}
Status GdipSetPenLineCap197819(GpPen* pen, GpLineCap start, GpLineCap end, INT) {
  return detail::guarded([&]() -> Status {
    if (pen == nullptr) return InvalidParameter;
    pen->m_start_cap = start;
    pen->m_end_cap = end;
    return Ok;
  });
}
Status GdipGetPenUnit(GpPen* pen, GpUnit* unit) {
  return detail::guarded([&]() -> Status {
    if (pen == nullptr || unit == nullptr) return InvalidParameter;
    *unit = pen->m_unit;
    return Ok;
  });
}

// Brushes.
Status GdipCloneBrush(GpBrush* brush, GpBrush** clone) {
  // Brushes are cloned through the clone method and not through make, because the static type here
  // is only GpBrush and make would need the concrete class. For the same reason the clone pointer
  // has to be checked here. release hands ownership to the caller, who frees the result with
  // GdipDeleteBrush.
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || clone == nullptr) return InvalidParameter;
    *clone = brush->clone().release();
    return Ok;
  });
}
// The delete runs through a GpBrush pointer whatever the concrete brush is, so GpBrush must keep a
// virtual destructor for the members of derived brushes to be released.
Status GdipDeleteBrush(GpBrush* brush) { return detail::guarded([&]() -> Status { return destroy(brush); }); }
Status GdipGetBrushType(GpBrush* brush, GpBrushType* type) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || type == nullptr) return InvalidParameter;
    *type = brush->type();
    return Ok;
  });
}
// There is no argument check here because any ARGB value is a valid colour; a null brush is
// handled by make.
Status GdipCreateSolidFill(ARGB colour, GpSolidFill** brush) { return detail::guarded([&]() -> Status { return make(brush, colour); }); }
Status GdipSetSolidFillColor(GpSolidFill* brush, ARGB colour) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr) return InvalidParameter;
    brush->m_colour = colour;
    return Ok;
  });
}
Status GdipGetSolidFillColor(GpSolidFill* brush, ARGB* colour) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || colour == nullptr) return InvalidParameter;
    *colour = brush->m_colour;
    return Ok;
  });
}
Status GdipCreateHatchBrush(HatchStyle style, ARGB fore, ARGB back, GpHatch** brush) {
  return detail::guarded([&]() -> Status {
    // The bounds rely on the hatch enumerators running without gaps from HatchStyleHorizontal to
    // HatchStyleMax. A new style has to fall inside that range to be accepted.
    if (style < HatchStyleHorizontal || style > HatchStyleMax) return InvalidParameter;
    return make(brush, style, fore, back);
  });
}
Status GdipGetHatchStyle(GpHatch* brush, HatchStyle* style) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || style == nullptr) return InvalidParameter;
    *style = brush->m_style;
    return Ok;
  });
}
Status GdipGetHatchForegroundColor(GpHatch* brush, ARGB* colour) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || colour == nullptr) return InvalidParameter;
    *colour = brush->m_fore;
    return Ok;
  });
}
Status GdipGetHatchBackgroundColor(GpHatch* brush, ARGB* colour) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || colour == nullptr) return InvalidParameter;
    *colour = brush->m_back;
    return Ok;
  });
}

// Uses the whole image as the tile by passing its full size to GdipCreateTexture2I. The null test
// is needed here because width and height are read from the image before that function gets to
// check it.
Status GdipCreateTexture(GpImage* image, GpWrapMode wrap, GpTexture** brush) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr) return InvalidParameter;
    return GdipCreateTexture2I(image, wrap, 0, 0, image->width(), image->height(), brush);
  });
}
// Casts the rectangle to whole pixels, dropping fractions toward zero: x 2.9 becomes 2 and width
// 10.7 becomes 10. A width of 0.5 becomes 0, which GdipCreateTexture2I then answers with
// OutOfMemory.
Status GdipCreateTexture2(GpImage* image, GpWrapMode wrap, REAL x, REAL y, REAL width, REAL height, GpTexture** brush) {
  return detail::guarded([&]() -> Status {
    return GdipCreateTexture2I(image, wrap, static_cast<INT>(x), static_cast<INT>(y), static_cast<INT>(width),
                               static_cast<INT>(height), brush);
  });
}
// The other texture creators end up here, so the checks on wrap mode and rectangle live in this
// one place. Those callers nest one detail::guarded call inside another, up to three deep from
// GdipCreateTextureIA, so guarded must tolerate being entered again on the same thread.
Status GdipCreateTexture2I(GpImage* image, GpWrapMode wrap, INT x, INT y, INT width, INT height, GpTexture** brush) {
  return detail::guarded([&]() -> Status {
    if (image == nullptr || brush == nullptr || wrap < WrapModeTile || wrap > WrapModeClamp) return InvalidParameter;
    // The limits are written as subtractions because x + width could overflow an INT. With x
    // already known not to be negative, image->width() - x cannot. For an image 100 wide, x 90 and
    // width 20 fail because 20 > 10, while width 10 passes.
    if (x < 0 || y < 0 || width <= 0 || height <= 0 || width > image->width() - x || height > image->height() - y)
      return OutOfMemory;  // what GDI+ answers for a rectangle outside the image
    detail::SurfacePtr part = detail::copy_surface_area(image->surface(), x, y, width, height);
    if (!part) return OutOfMemory;
    // The copied area is moved into the brush, which owns it from then on; part is empty
    // afterwards. If make fails, the smart pointers release the surface.
    return make(brush, std::move(part), wrap);
  });
}
Status GdipCreateTextureIA(GpImage* image, GpImageAttributes* attributes, REAL x, REAL y, REAL width, REAL height,
                           GpTexture** brush) {
  return detail::guarded([&]() -> Status {
    // Builds an ordinary texture first and recolours it afterwards, so the attributes work on the
    // cropped tile and not on the whole image. Without attributes the wrap mode falls back to
    // WrapModeTile.
    Status s = GdipCreateTexture2(image, attributes != nullptr ? attributes->m_wrap : WrapModeTile, x, y, width, height, brush);
    // The status has to be tested first, since *brush is only known to point at a new texture
    // after Ok. Attributes that change no colours skip the extra pass and the tile stays as it was
    // copied.
    if (s == Ok && attributes != nullptr && attributes->changes_colours())
      (*brush)->m_image = attributes->adjust((*brush)->m_image.get());
    return s;
  });
}
Status GdipSetTextureTransform(GpTexture* brush, GpMatrix* matrix) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || matrix == nullptr) return InvalidParameter;
    // The matrix is copied by value, so later changes to the caller's GpMatrix do not reach the
    // brush. GdipGetTextureTransform copies the other way under the same rule.
    brush->m_transform = matrix->m_matrix;
    return Ok;
  });
}
Status GdipGetTextureTransform(GpTexture* brush, GpMatrix* matrix) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || matrix == nullptr) return InvalidParameter;
    matrix->m_matrix = brush->m_transform;
    return Ok;
  });
}
Status GdipResetTextureTransform(GpTexture* brush) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr) return InvalidParameter;
    // Identity is the neutral starting point for the translate, scale and rotate calls below,
    // which multiply onto whatever m_transform already holds.
    cairo_matrix_init_identity(&brush->m_transform);
    return Ok;
  });
}
Status GdipTranslateTextureTransform(GpTexture* brush, REAL dx, REAL dy, MatrixOrder order) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr) return InvalidParameter;
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, dx, dy);
    // The translation is combined with the existing transform, not stored over it, and order
    // decides on which side it is applied. The side matters once a scale is present: with a scale
    // of 2, a shift of 10 applied before it moves the result by 20, and applied after it by 10.
    detail::apply_order(brush->m_transform, m, order);
    return Ok;
  });
}
Status GdipScaleTextureTransform(GpTexture* brush, REAL sx, REAL sy, MatrixOrder order) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr) return InvalidParameter;
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, sx, sy);
    detail::apply_order(brush->m_transform, m, order);
    return Ok;
  });
}
Status GdipRotateTextureTransform(GpTexture* brush, REAL angle, MatrixOrder order) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr) return InvalidParameter;
    cairo_matrix_t m;
    // The angle arrives in degrees and cairo expects radians, so 90 becomes about 1.5708. The
    // arithmetic is done in double because cairo's matrices hold doubles.
    cairo_matrix_init_rotate(&m, angle * 3.14159265358979323846 / 180.0);
    detail::apply_order(brush->m_transform, m, order);
    return Ok;
  });
}
Status GdipSetTextureWrapMode(GpTexture* brush, GpWrapMode wrap) {
  return detail::guarded([&]() -> Status {
    // The same wrap range as in GdipCreateTexture2I. Unlike the line gradient, a texture accepts
    // WrapModeClamp.
    if (brush == nullptr || wrap < WrapModeTile || wrap > WrapModeClamp) return InvalidParameter;
    brush->m_wrap = wrap;
    return Ok;
  });
}
Status GdipGetTextureWrapMode(GpTexture* brush, GpWrapMode* wrap) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || wrap == nullptr) return InvalidParameter;
    *wrap = brush->m_wrap;
    return Ok;
  });
}

// Float version that the integer and rectangle variants call, so the checks on wrap mode and
// length apply to them too. Clamping is refused for line gradients both here and in
// GdipSetLineWrapMode.
Status GdipCreateLineBrush(const GpPointF* from, const GpPointF* to, ARGB first, ARGB second, GpWrapMode wrap,
                           GpLineGradient** brush) {
  return detail::guarded([&]() -> Status {
    if (from == nullptr || to == nullptr || wrap == WrapModeClamp) return InvalidParameter;
    // Coordinates are compared exactly, so only identical points count as zero length. A line
    // gradient needs a direction, and two equal points do not give one.
    if (from->X == to->X && from->Y == to->Y) return OutOfMemory;  // GDI+'s answer for a zero-length line
    return make(brush, *from, *to, first, second, wrap);
  });
}
Status GdipCreateLineBrushI(const GpPoint* from, const GpPoint* to, ARGB first, ARGB second, GpWrapMode wrap,
                            GpLineGradient** brush) {
  return detail::guarded([&]() -> Status {
    if (from == nullptr || to == nullptr) return InvalidParameter;
    // The null checks come before this line because both points are read for the conversion. The
    // remaining checks are left to GdipCreateLineBrush.
    GpPointF a{static_cast<REAL>(from->X), static_cast<REAL>(from->Y)}, b{static_cast<REAL>(to->X), static_cast<REAL>(to->Y)};
    return GdipCreateLineBrush(&a, &b, first, second, wrap, brush);
  });
}
Status GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB first, ARGB second, LinearGradientMode mode,
                                   GpWrapMode wrap, GpLineGradient** brush) {
  return detail::guarded([&]() -> Status {
    // A null rect and a rect with no extent are told apart in the return: null gives
    // InvalidParameter, a zero width or height gives OutOfMemory. The null test stands first, so
    // the fields are never read through a null pointer.
    if (rect == nullptr || rect->Width == 0 || rect->Height == 0) return rect == nullptr ? InvalidParameter : OutOfMemory;
    // Horizontal is the starting assumption, so a mode not matched below also ends up horizontal.
    // For a rect at 10, 20 sized 100 by 50 the line runs from 10, 20 to 110, 20. Vertical ends at
    // 10, 70 and forward diagonal at 110, 70.
    GpPointF from{rect->X, rect->Y}, to{rect->X + rect->Width, rect->Y};
    if (mode == LinearGradientModeVertical) to = {rect->X, rect->Y + rect->Height};
    else if (mode == LinearGradientModeForwardDiagonal) to = {rect->X + rect->Width, rect->Y + rect->Height};
    else if (mode == LinearGradientModeBackwardDiagonal) {
      // The backward diagonal is the one mode that also moves the start, to the top right corner.
      // With the rect at 10, 20 sized 100 by 50 it runs from 110, 20 to 10, 70.
      from = {rect->X + rect->Width, rect->Y};
      to = {rect->X, rect->Y + rect->Height};
    }
    return GdipCreateLineBrush(&from, &to, first, second, wrap, brush);
  });
}
Status GdipCreateLineBrushFromRectI(const GpRect* rect, ARGB first, ARGB second, LinearGradientMode mode,
                                    GpWrapMode wrap, GpLineGradient** brush) {
  return detail::guarded([&]() -> Status {
    if (rect == nullptr) return InvalidParameter;
    GpRectF r = detail::to_float(*rect);
    return GdipCreateLineBrushFromRect(&r, first, second, mode, wrap, brush);
  });
}
Status GdipGetLineColors(GpLineGradient* brush, ARGB* colours) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || colours == nullptr) return InvalidParameter;
    // Writes two entries, so the caller's array must have room for both; no count is passed that
    // could be checked.
    colours[0] = brush->m_colours[0];
    colours[1] = brush->m_colours[1];
    return Ok;
  });
}
Status GdipSetLineColors(GpLineGradient* brush, ARGB first, ARGB second) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr) return InvalidParameter;
    brush->m_colours[0] = first;
    brush->m_colours[1] = second;
    return Ok;
  });
}
Status GdipSetLineLinearBlend(GpLineGradient* brush, REAL focus, REAL scale) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr) return InvalidParameter;
    linear_blend(focus, scale, brush->m_blend_factors, brush->m_blend_positions);
    // Blend factors and preset colours are two ways of describing the same gradient. Dropping the
    // presets leaves the two end colours and the new factors as the description; GdipSetLineBlend
    // does the same.
    brush->m_preset_colours.clear();
    return Ok;
  });
}
Status GdipSetLineBlend(GpLineGradient* brush, const REAL* factors, const REAL* positions, INT count) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || !valid_blend(factors, positions, count)) return InvalidParameter;
    // Factors and positions are assigned with the same count, which keeps the two vectors
    // parallel. Both are copied, so the caller may free its arrays after the call.
    brush->m_blend_factors.assign(factors, factors + count);
    brush->m_blend_positions.assign(positions, positions + count);
    brush->m_preset_colours.clear();
    return Ok;
  });
}
Status GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* colours, const REAL* positions, INT count) {
  return detail::guarded([&]() -> Status {
    // Applies the same end rules as valid_blend, written out because that helper takes REAL
    // factors and these are ARGB colours. Positions must begin at exactly 0 and end at exactly 1.
    if (brush == nullptr || colours == nullptr || positions == nullptr || count < 2 || positions[0] != 0.0f ||
        positions[count - 1] != 1.0f)
      return InvalidParameter;
    // Colours and positions are stored with equal length. The blend factors are left as they are,
    // whereas setting a blend clears the preset colours, so the most recent of the two calls can
    // be told from whether presets exist.
    brush->m_preset_colours.assign(colours, colours + count);
    brush->m_preset_positions.assign(positions, positions + count);
    return Ok;
  });
}
Status GdipSetLineWrapMode(GpLineGradient* brush, GpWrapMode wrap) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || wrap == WrapModeClamp) return InvalidParameter;
    brush->m_wrap = wrap;
    return Ok;
  });
}

Status GdipCreatePathGradient(const GpPointF* points, INT count, GpWrapMode wrap, GpPathGradient** brush) {
  return detail::guarded([&]() -> Status {
    // A count below 2 decides the result before the pointer does: null points with count 0 give
    // OutOfMemory, while null points with count 5 give InvalidParameter.
    if (points == nullptr || count < 2) return count < 2 ? OutOfMemory : InvalidParameter;
    // The polygon is built in a local path that is destroyed when the lambda returns, so the brush
    // must take what it needs from it during construction and must not hold a reference to it.
    GpPath path;
    path.add_polygon(points, count);
    Status s = make(brush, path);
    // The constructor takes only the path, so the wrap mode is set afterwards, and only when a
    // brush exists. GdipCreatePathGradientFromPath has no wrap argument and keeps the
    // constructor's choice.
    if (s == Ok) (*brush)->m_wrap = wrap;
    return s;
  });
}
Status GdipCreatePathGradientI(const GpPoint* points, INT count, GpWrapMode wrap, GpPathGradient** brush) {
  return detail::guarded([&]() -> Status {
    auto p = detail::to_float(points, count);
    return GdipCreatePathGradient(p.data(), static_cast<INT>(p.size()), wrap, brush);
  });
}
Status GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** brush) {
  return detail::guarded([&]() -> Status {
    // Needs two points, like the version that takes an array, and uses the same pair of codes:
    // InvalidParameter for a null path, OutOfMemory for one that is too short.
    if (path == nullptr || path->m_points.size() < 2) return path == nullptr ? InvalidParameter : OutOfMemory;
    return make(brush, *path);
  });
}
Status GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB colour) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr) return InvalidParameter;
    brush->m_centre_colour = colour;
    return Ok;
  });
}
Status GdipGetPathGradientCenterColor(GpPathGradient* brush, ARGB* colour) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || colour == nullptr) return InvalidParameter;
    *colour = brush->m_centre_colour;
    return Ok;
  });
}
Status GdipSetPathGradientCenterPoint(GpPathGradient* brush, const GpPointF* point) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || point == nullptr) return InvalidParameter;
    brush->m_centre = *point;
    return Ok;
  });
}
Status GdipGetPathGradientCenterPoint(GpPathGradient* brush, GpPointF* point) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || point == nullptr) return InvalidParameter;
    *point = brush->m_centre;
    return Ok;
  });
}
Status GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* colours, INT* count) {
  return detail::guarded([&]() -> Status {
    // Between one colour and one per boundary point is accepted, so a brush with 4 points takes 1
    // to 4 colours. The max with 1 lets a single colour through even when the point count is 0.
    // Testing *count < 1 first also keeps a negative value out of the unsigned cast.
    if (brush == nullptr || colours == nullptr || count == nullptr || *count < 1 ||
        static_cast<std::size_t>(*count) > std::max<std::size_t>(brush->m_point_count, 1))
      return InvalidParameter;
    brush->m_surround.assign(colours, colours + *count);
    return Ok;
  });
}
Status GdipGetPathGradientSurroundColorsWithCount(GpPathGradient* brush, ARGB* colours, INT* count) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || colours == nullptr || count == nullptr) return InvalidParameter;
    // On entry *count is the capacity of the caller's array; on success it is replaced by the
    // number of colours written. With 4 stored colours a capacity of 3 returns InsufficientBuffer
    // and changes neither the array nor *count. GdipGetPathGradientSurroundColorCount gives the
    // size to allocate.
    if (static_cast<std::size_t>(*count) < brush->m_surround.size()) return InsufficientBuffer;
    std::copy(brush->m_surround.begin(), brush->m_surround.end(), colours);
    *count = static_cast<INT>(brush->m_surround.size());
    return Ok;
  });
}
Status GdipGetPathGradientSurroundColorCount(GpPathGradient* brush, INT* count) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || count == nullptr) return InvalidParameter;
    *count = static_cast<INT>(brush->m_surround.size());
    return Ok;
  });
}
Status GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || count == nullptr) return InvalidParameter;
    *count = static_cast<INT>(brush->m_point_count);
    return Ok;
  });
}
Status GdipSetPathGradientFocusScales(GpPathGradient* brush, REAL sx, REAL sy) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr) return InvalidParameter;
    brush->m_focus_x = sx;
    brush->m_focus_y = sy;
    return Ok;
  });
}
Status GdipGetPathGradientFocusScales(GpPathGradient* brush, REAL* sx, REAL* sy) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || sx == nullptr || sy == nullptr) return InvalidParameter;
    *sx = brush->m_focus_x;
    *sy = brush->m_focus_y;
    return Ok;
  });
}
Status GdipSetPathGradientLinearBlend(GpPathGradient* brush, REAL focus, REAL scale) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr) return InvalidParameter;
    // Shares the triangular curve with the line gradient, including the clamping of focus to 0
    // through 1. The previous factors and positions are overwritten.
    linear_blend(focus, scale, brush->m_blend_factors, brush->m_blend_positions);
    return Ok;
  });
}
Status GdipSetPathGradientBlend(GpPathGradient* brush, const REAL* factors, const REAL* positions, INT count) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr || !valid_blend(factors, positions, count)) return InvalidParameter;
    brush->m_blend_factors.assign(factors, factors + count);
    brush->m_blend_positions.assign(positions, positions + count);
    return Ok;
  });
}
Status GdipSetPathGradientWrapMode(GpPathGradient* brush, GpWrapMode wrap) {
  return detail::guarded([&]() -> Status {
    if (brush == nullptr) return InvalidParameter;
    brush->m_wrap = wrap;
    return Ok;
  });
}

// Paths.
Status GdipCreatePath(GpFillMode mode, GpPath** path) {
  return detail::guarded([&]() -> Status {
    // Compares against both modes by name, so other integers cast to GpFillMode are refused.
    // GdipIsVisiblePathPoint depends on this, as it treats anything other than winding as
    // alternate.
    if (mode != FillModeAlternate && mode != FillModeWinding) return InvalidParameter;
    return make(path, mode);
  });
}
Status GdipClonePath(GpPath* path, GpPath** clone) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr) return InvalidParameter;
    return make(clone, *path);
  });
}
Status GdipDeletePath(GpPath* path) { return detail::guarded([&]() -> Status { return destroy(path); }); }
Status GdipResetPath(GpPath* path) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr) return InvalidParameter;
    path->reset();
    return Ok;
  });
}
Status GdipSetPathFillMode(GpPath* path, GpFillMode mode) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr || (mode != FillModeAlternate && mode != FillModeWinding)) return InvalidParameter;
    path->m_fill_mode = mode;
    return Ok;
  });
}
Status GdipGetPathFillMode(GpPath* path, GpFillMode* mode) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr || mode == nullptr) return InvalidParameter;
    *mode = path->m_fill_mode;
    return Ok;
  });
}
Status GdipGetPointCount(GpPath* path, INT* count) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr || count == nullptr) return InvalidParameter;
    *count = static_cast<INT>(path->m_points.size());
    return Ok;
  });
}
Status GdipGetPathPoints(GpPath* path, GpPointF* points, INT count) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr || points == nullptr || count <= 0) return InvalidParameter;
    // Here count is a capacity, not an exact size: a larger buffer is fine and the entries past
    // the path's points are left untouched. A buffer that is too small gets nothing written, not a
    // partial copy.
    if (static_cast<std::size_t>(count) < path->m_points.size()) return InsufficientBuffer;
    std::copy(path->m_points.begin(), path->m_points.end(), points);
    return Ok;
  });
}
Status GdipGetPathTypes(GpPath* path, BYTE* types, INT count) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr || types == nullptr || count <= 0) return InvalidParameter;
    // Checked against m_types itself because that is the vector being copied. Entry i describes
    // point i of GdipGetPathPoints, so a caller needs both arrays to rebuild the figures.
    if (static_cast<std::size_t>(count) < path->m_types.size()) return InsufficientBuffer;
    std::copy(path->m_types.begin(), path->m_types.end(), types);
    return Ok;
  });
}
Status GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds, const GpMatrix* matrix, const GpPen*) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr || bounds == nullptr) return InvalidParameter;
    if (matrix == nullptr) {
      *bounds = path->bounds();
    } else {
      // The transform is applied to a copy, so asking for bounds never moves the caller's path.
      // Transforming the finished rectangle instead would give a looser box under rotation.
      GpPath copy = *path;
      copy.transform(matrix->m_matrix);
      *bounds = copy.bounds();
    }
    return Ok;
  });
}
Status GdipStartPathFigure(GpPath* path) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr) return InvalidParameter;
    path->start_figure();
    return Ok;
  });
}
Status GdipClosePathFigure(GpPath* path) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr) return InvalidParameter;
    path->close_figure();
    return Ok;
  });
}
Status GdipClosePathFigures(GpPath* path) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr) return InvalidParameter;
    // A start marker at i means the figure before it ended at i - 1, so that point gets the close
    // flag. For types start, line, line, start, line the loop marks index 2. It begins at 1
    // because index 0 has no predecessor, and an empty path skips it.
    for (std::size_t i = 1; i < path->m_types.size(); ++i)
      if ((path->m_types[i] & PathPointTypePathTypeMask) == PathPointTypeStart) path->m_types[i - 1] |= PathPointTypeCloseSubpath;
    // The last figure has no start marker after it, so the loop cannot reach its end point and it
    // is closed separately.
    path->close_figure();
    return Ok;
  });
}
Status GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr) return InvalidParameter;
    // A single line is passed on as a run of two points, so it follows the same rules for joining
    // the current figure as GdipAddPathLine2.
    GpPointF p[2] = {{x1, y1}, {x2, y2}};
    path->add_lines(p, 2);
    return Ok;
  });
}
Status GdipAddPathLineI(GpPath* path, INT x1, INT y1, INT x2, INT y2) {
  return detail::guarded([&]() -> Status {
    return GdipAddPathLine(path, static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2), static_cast<REAL>(y2));
  });
}
Status GdipAddPathLine2(GpPath* path, const GpPointF* points, INT count) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr || points == nullptr || count < 1) return InvalidParameter;
    path->add_lines(points, count);
    return Ok;
  });
}
Status GdipAddPathLine2I(GpPath* path, const GpPoint* points, INT count) {
  return detail::guarded([&]() -> Status {
    // The converted points live in a local vector and are only borrowed by the call below, which
    // does the checking of path and count.
    auto p = detail::to_float(points, count);
    return GdipAddPathLine2(path, p.data(), static_cast<INT>(p.size()));
  });
}
Status GdipAddPathArc(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep) {
  return detail::guarded([&]() -> Status {
    // The box of an arc must have a positive width and height; GdipAddPathPie asks the same. The
    // integer variant depends on this check as well.
    if (path == nullptr || width <= 0 || height <= 0) return InvalidParameter;
    path->add_arc(x, y, width, height, start, sweep);
    return Ok;
  });
}
Status GdipAddPathArcI(GpPath* path, INT x, INT y, INT width, INT height, REAL start, REAL sweep) {
  return detail::guarded([&]() -> Status {
    return GdipAddPathArc(path, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height), start, sweep);
  });
}
Status GdipAddPathBezier(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4) {
  return detail::guarded([&]() -> Status {
    GpPointF p[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    return GdipAddPathBeziers(path, p, 4);
  });
}
Status GdipAddPathBeziers(GpPath* path, const GpPointF* points, INT count) {
  return detail::guarded([&]() -> Status {
    // The first curve takes four points and each later one takes three more, since it starts where
    // the previous one ended. Counts of 4, 7 and 10 pass; 5 fails because 4 % 3 is 1.
    if (path == nullptr || points == nullptr || count < 4 || (count - 1) % 3 != 0) return InvalidParameter;
    path->add_beziers(points, count);
    return Ok;
  });
}
Status GdipAddPathCurve2(GpPath* path, const GpPointF* points, INT count, REAL tension) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr || points == nullptr || count < 2) return InvalidParameter;
    // Offset 0 and count - 1 segments cover the whole curve, as n points have n - 1 gaps between
    // them: 5 points give 4 segments.
    path->add_curve(points, count, tension, 0, count - 1);
    return Ok;
  });
}
Status GdipAddPathClosedCurve2(GpPath* path, const GpPointF* points, INT count, REAL tension) {
  return detail::guarded([&]() -> Status {
    // A closed curve needs three points, one more than the open one, because two would only run
    // back along themselves.
    if (path == nullptr || points == nullptr || count < 3) return InvalidParameter;
    path->add_closed_curve(points, count, tension);
    return Ok;
  });
}
Status GdipAddPathRectangle(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr) return InvalidParameter;
    path->add_rectangle(x, y, width, height);
    return Ok;
  });
}
Status GdipAddPathRectangleI(GpPath* path, INT x, INT y, INT width, INT height) {
  return detail::guarded([&]() -> Status {
    return GdipAddPathRectangle(path, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
  });
}
Status GdipAddPathRectangles(GpPath* path, const GpRectF* rects, INT count) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr || rects == nullptr || count <= 0) return InvalidParameter;
    // The arguments are checked before the loop, so an invalid call adds no rectangles at all.
    // They are appended in array order.
    for (INT i = 0; i < count; ++i) path->add_rectangle(rects[i].X, rects[i].Y, rects[i].Width, rects[i].Height);
    return Ok;
  });
}
Status GdipAddPathEllipse(GpPath* path, REAL x, REAL y, REAL width, REAL height) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr) return InvalidParameter;
    path->add_ellipse(x, y, width, height);
    return Ok;
  });
}
Status GdipAddPathEllipseI(GpPath* path, INT x, INT y, INT width, INT height) {
  return detail::guarded([&]() -> Status {
    return GdipAddPathEllipse(path, static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width), static_cast<REAL>(height));
  });
}
Status GdipAddPathPie(GpPath* path, REAL x, REAL y, REAL width, REAL height, REAL start, REAL sweep) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr || width <= 0 || height <= 0) return InvalidParameter;
    path->add_pie(x, y, width, height, start, sweep);
    return Ok;
  });
}
Status GdipAddPathPolygon(GpPath* path, const GpPointF* points, INT count) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr || points == nullptr || count < 3) return InvalidParameter;
    path->add_polygon(points, count);
    return Ok;
  });
}
Status GdipAddPathPath(GpPath* path, const GpPath* other, BOOL connect) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr || other == nullptr) return InvalidParameter;
    GpPath copy = *other;  // the same path may be added to itself
    path->add_path(copy, connect != 0);
    return Ok;
  });
}
Status GdipTransformPath(GpPath* path, GpMatrix* matrix) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr) return InvalidParameter;
    // A null matrix counts as no transform: the path stays unchanged and the call still returns
    // Ok.
    if (matrix != nullptr) path->transform(matrix->m_matrix);
    return Ok;
  });
}
Status GdipIsVisiblePathPoint(GpPath* path, REAL x, REAL y, GpGraphics*, BOOL* result) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr || result == nullptr) return InvalidParameter;
    // The surface exists only because a cairo context needs a target; nothing is drawn.
    // cairo_in_fill tests the geometry and ignores the surface size, so one pixel is enough for
    // points anywhere.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    path->replay(cr);
    // The fill rule must be set before cairo_in_fill, which reads it from the context. It matters
    // where a path overlaps itself: an area wound twice in the same direction is inside under
    // winding and outside under even-odd.
    cairo_set_fill_rule(cr, path->m_fill_mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    *result = cairo_in_fill(cr, x, y) ? 1 : 0;
    // Both references have to be dropped, because the context holds its own reference to the
    // surface in addition to the one from its creation.
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);
    return Ok;
  });
}

// Regions.
Status GdipCreateRegion(GpRegion** region) { return detail::guarded([&]() -> Status { return make(region); }); }
Status GdipCreateRegionRect(const GpRectF* rect, GpRegion** region) {
  return detail::guarded([&]() -> Status {
    if (rect == nullptr) return InvalidParameter;
    Status s = make(region);
    // The new region is overwritten with CombineModeReplace, so the result does not depend on what
    // a default region contains. GdipCreateRegionPath works the same way.
    if (s == Ok) (*region)->combine_rect(*rect, CombineModeReplace);
    return s;
  });
}
Status GdipCreateRegionRectI(const GpRect* rect, GpRegion** region) {
  return detail::guarded([&]() -> Status {
    if (rect == nullptr) return InvalidParameter;
    GpRectF r = detail::to_float(*rect);
    return GdipCreateRegionRect(&r, region);
  });
}
Status GdipCreateRegionPath(GpPath* path, GpRegion** region) {
  return detail::guarded([&]() -> Status {
    if (path == nullptr) return InvalidParameter;
    Status s = make(region);
    if (s == Ok) (*region)->combine_path(*path, CombineModeReplace);
    return s;
  });
}
Status GdipCloneRegion(GpRegion* region, GpRegion** clone) {
  return detail::guarded([&]() -> Status {
    if (region == nullptr) return InvalidParameter;
    // Copies through GpRegion's copy constructor. The clone is owned by the caller and is freed
    // separately with GdipDeleteRegion.
    return make(clone, *region);
  });
}
Status GdipDeleteRegion(GpRegion* region) { return detail::guarded([&]() -> Status { return destroy(region); }); }
Status GdipSetInfinite(GpRegion* region) {
  return detail::guarded([&]() -> Status {
    if (region == nullptr) return InvalidParameter;
    region->set_infinite();
    return Ok;
  });
}
Status GdipSetEmpty(GpRegion* region) {
  return detail::guarded([&]() -> Status {
    if (region == nullptr) return InvalidParameter;
    region->set_empty();
    return Ok;
  });
}
Status GdipCombineRegionRect(GpRegion* region, const GpRectF* rect, CombineMode mode) {
  return detail::guarded([&]() -> Status {
    // The mode test relies on CombineModeReplace being the lowest and CombineModeComplement the
    // highest enumerator. The path and region variants repeat it, since each calls a different
    // combine method.
    if (region == nullptr || rect == nullptr || mode < CombineModeReplace || mode > CombineModeComplement) return InvalidParameter;
    region->combine_rect(*rect, mode);
    return Ok;
  });
}
Status GdipCombineRegionRectI(GpRegion* region, const GpRect* rect, CombineMode mode) {
  return detail::guarded([&]() -> Status {
    // Only rect is checked here, because it is read for the conversion; region and mode are
    // checked by GdipCombineRegionRect.
    if (rect == nullptr) return InvalidParameter;
    GpRectF r = detail::to_float(*rect);
    return GdipCombineRegionRect(region, &r, mode);
  });
}
Status GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode mode) {
  return detail::guarded([&]() -> Status {
    if (region == nullptr || path == nullptr || mode < CombineModeReplace || mode > CombineModeComplement) return InvalidParameter;
    region->combine_path(*path, mode);
    return Ok;
  });
}
Status GdipCombineRegionRegion(GpRegion* region, GpRegion* other, CombineMode mode) {
  return detail::guarded([&]() -> Status {
    if (region == nullptr || other == nullptr || mode < CombineModeReplace || mode > CombineModeComplement) return InvalidParameter;
    // The result is stored in region; other serves as the second operand. The order of the two
    // matters for modes such as exclude and complement.
    region->combine_region(*other, mode);
    return Ok;
  });
}
Status GdipTranslateRegion(GpRegion* region, REAL dx, REAL dy) {
  return detail::guarded([&]() -> Status {
    if (region == nullptr) return InvalidParameter;
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, dx, dy);
    // A shift is handled as a general transform with a pure translation matrix, so regions need no
    // separate code for moving.
    region->transform(m);
    return Ok;
  });
}
Status GdipGetRegionBounds(GpRegion* region, GpGraphics* graphics, GpRectF* bounds) {
  return detail::guarded([&]() -> Status {
    if (region == nullptr || graphics == nullptr || bounds == nullptr) return InvalidParameter;
    *bounds = region->bounds();
    return Ok;
  });
}
Status GdipIsEmptyRegion(GpRegion* region, GpGraphics* graphics, BOOL* result) {
  return detail::guarded([&]() -> Status {
    if (region == nullptr || graphics == nullptr || result == nullptr) return InvalidParameter;
    GpRectF b = region->bounds();
    *result = region->is_empty_shape() || b.Width <= 0 || b.Height <= 0 ? 1 : 0;
    return Ok;
  });
}
Status GdipIsInfiniteRegion(GpRegion* region, GpGraphics* graphics, BOOL* result) {
  return detail::guarded([&]() -> Status {
    if (region == nullptr || graphics == nullptr || result == nullptr) return InvalidParameter;
    *result = region->is_infinite() ? 1 : 0;
    return Ok;
  });
}
Status GdipIsVisibleRegionPoint(GpRegion* region, REAL x, REAL y, GpGraphics*, BOOL* result) {
  return detail::guarded([&]() -> Status {
    if (region == nullptr || result == nullptr) return InvalidParameter;
    cairo_matrix_t m;
    // Moves the queried point to 0.5, 0.5, the centre of the only pixel in a 1 by 1 mask. For x =
    // 10 the shift is -9.5, which takes 10 to 0.5. The half pixel keeps the point off the pixel's
    // edge.
    cairo_matrix_init_translate(&m, -x + 0.5, -y + 0.5);
    detail::SurfacePtr mask = region->rasterize(1, 1, m, false);
    // Cairo requires a flush before pixel memory is read directly, so that pending drawing has
    // reached the buffer. The first byte is then compared with 128, about half of the 0 to 255
    // range. The mask is released by its smart pointer on return.
    cairo_surface_flush(mask.get());
    *result = cairo_image_surface_get_data(mask.get())[0] >= 128 ? 1 : 0;
    return Ok;
  });
}

}  // namespace gdip
