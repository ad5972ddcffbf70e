// Canvas: shapes, fills and text.
#include <cmath>

#include "platform/win/user.h"
#include "support/text_encoding.h"
#include "toolkit/base/geometry_records.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/draw_host.h"

namespace toolkit {

namespace {

using gdip::GpPen;
using Value = support::Value;

// Angles, widths and tensions reach a routine truncated toward zero.
Value trunc_value(float v) { return static_cast<Value>(static_cast<std::int32_t>(v)); }

// The number of elements, not bytes, in the type that a routine receives.
template <class T>
Value count_of(std::span<const T> items) {
  return static_cast<Value>(items.size());
}

// The same count in the type that the GDI+ calls take.
template <class T>
gdip::INT int_count(std::span<const T> items) {
  return static_cast<gdip::INT>(items.size());
}

// Asks GDI+ without touching last_gdip_status, so gathering details for a routine doesn't disturb
// the result of the last drawing call. The colour starts at 0, which is what remains if the call
// writes nothing.
gdip::ARGB pen_colour(GpPen* pen) {
  gdip::ARGB colour = 0;
  gdip::GdipGetPenColor(pen, &colour);
  return colour;
}

// Works as pen_colour does: the status is dropped and the width is 0 if nothing is written. The
// fraction is kept here; callers truncate it.
float pen_width(GpPen* pen) {
  float width = 0;
  gdip::GdipGetPenWidth(pen, &width);
  return width;
}

// UTF-16 text up to its first NUL.
std::u16string_view until_nul(std::u16string_view text) { return text.substr(0, text.find(u'\0')); }

// Views the toolkit's rectangle as the GDI+ one without copying. This relies on both having the
// same four floats in the same order.
const gdip::GpRectF* as_gp(const RectF* r) { return reinterpret_cast<const gdip::GpRectF*>(r); }
// Checks the size only; a change in the order of the fields would still compile.
static_assert(sizeof(RectF) == sizeof(gdip::GpRectF));

}  // namespace

// The width arrives truncated, so a pen 1.5 wide is offered as 1 and one 0.5 wide as 0. `last` is
// the element count or tension for shapes that have one, and otherwise 0.
Canvas::Offer Canvas::pen_offer(Value shape, GpPen* pen, Value last) {
  return Offer{shape, as_pointer(pen), trunc_value(pen_width(pen)), static_cast<Value>(pen_colour(pen)), last};
}

// The offer of an arc or pie outline: shape, start, sweep, pen and colour.
Canvas::Offer Canvas::arc_offer(Value shape, float start, float sweep, GpPen* pen) {
  // The two angles take up the room of the width, so a routine that needs the pen's width has to
  // ask the pen itself.
  return Offer{shape, trunc_value(start), trunc_value(sweep), as_pointer(pen), pen_colour(pen)};
}

// The brush is resolved before the offer, so a routine is handed the brush that would really be
// used, but with the type of the caller's brush. A hatch flattened to a solid colour, for example,
// arrives as a solid brush with the hatch type. The body is in this source file, so only code here
// can instantiate it.
template <class Details, class Fill>
bool Canvas::fill_with(std::int32_t op, gdip::GpBrush* brush, Details details, Fill fill) {
  bool made = false;
  std::int32_t type = 0;
  gdip::GpBrush* use = resolve_brush(brush, &made, &type);
  // A skipped fill is not offered to the routine either, and last_gdip_status keeps its value.
  if (use == nullptr) return false;
  // `details` and `fill` both get `use`, never `brush`; passing the caller's brush here would undo
  // the flattening.
  if (!handled(op, [&] { return details(use, static_cast<Value>(type)); })) last_gdip_status = fill(use);
  // The substitute lives only for this call, so a routine must not keep its address. The caller's
  // own brush is never deleted here.
  if (made) gdip::GdipDeleteBrush(use);
  return status_ok();
}

// --- Pen operations ---

bool Canvas::draw_point(GpPen* pen, float x, float y) {
  // Looked up once before the dot is prepared. The colour, width and brush are needed in either
  // case, for the offer or for the fill, so they are not left to a lambda as in the other pen
  // operations.
  const bool found = find_draw_hook();
  const auto w = static_cast<std::int32_t>(pen_width(pen));
  const gdip::ARGB colour = pen_colour(pen);
  gdip::GpSolidFill* dot = nullptr;
  gdip::GdipCreateSolidFill(colour, &dot);
  // (x, y) is the upper-left corner of the dot, not its centre. The width is truncated before 0.4
  // is added: a pen 3.7 wide gives a dot 3.4 across, and one under 1 wide still gives 0.4.
  const RectF r = make_rectf(x, y, static_cast<float>(w + 0.4), static_cast<float>(w + 0.4));
  bool result = false;
  // The offer carries the temporary brush in the pen's place. If the routine declines, the dot
  // goes through fill_ellipse, which makes a second offer with OP_FILL_ELLIPSE. Being solid, the
  // brush passes resolve_brush unchanged.
  if (!(found && fire_draw_hook(Offer{as_pointer(&r),
                                as_pointer(dot), w, static_cast<Value>(colour), 0}, OP_DRAW_POINT)))
    result = fill_ellipse(dot, r.x, r.y, r.width, r.height);
  // The brush has to outlive both the offer and the fill, so it goes last.
  gdip::GdipDeleteBrush(dot);
  return result;
}

bool Canvas::draw_point_i(GpPen* pen, std::int32_t x, std::int32_t y) {
  const bool found = find_draw_hook();
  const auto w = static_cast<std::int32_t>(pen_width(pen));
  const gdip::ARGB colour = pen_colour(pen);
  gdip::GpSolidFill* dot = nullptr;
  gdip::GdipCreateSolidFill(colour, &dot);
  // Truncating after the addition gives whole sizes: a pen 3.7 wide yields 3 + 0.4 and so 3, where
  // the float form draws 3.4. A pen under 1 wide yields 0.
  const auto size = static_cast<std::int32_t>(w + 0.4);
  const Int4Record r = make_int4_record(x, y, size, size);
  bool result = false;
  // The routine sees the integer record first. If it declines, the dot is filled through the float
  // fill_ellipse, so the second offer has the float op code and a float rectangle.
  if (!(found && fire_draw_hook(Offer{as_pointer(&r),
                                as_pointer(dot), w, static_cast<Value>(colour), 0}, OP_DRAW_POINT_I)))
    result = fill_ellipse(dot, static_cast<float>(r.a), static_cast<float>(r.b), static_cast<float>(r.c),
                          static_cast<float>(r.d));
  gdip::GdipDeleteBrush(dot);
  return result;
}

// The record is used as two points here: its width and height fields hold x2 and y2, not extents.
// A line from (10, 20) to (50, 60) is offered as 10, 20, 50, 60, so a routine must go by the op
// code to read it.
bool Canvas::draw_line(GpPen* pen, float x1, float y1, float x2, float y2) {
  const RectF r = make_rectf(x1, y1, x2, y2);
  return draw_with(OP_DRAW_LINE, [&] { return pen_offer(as_pointer(&r), pen); },
                   [&] { return gdip::GdipDrawLine(graphics(), pen, r.x, r.y, r.width, r.height); });
}

// The four integers are likewise the start and end points, in the order x1, y1, x2, y2.
bool Canvas::draw_line_i(GpPen* pen, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const Int4Record r = make_int4_record(x1, y1, x2, y2);
  return draw_with(OP_DRAW_LINE_I, [&] { return pen_offer(as_pointer(&r), pen); },
                   [&] { return gdip::GdipDrawLineI(graphics(), pen, r.a, r.b, r.c, r.d); });
}

// The routine gets the address of the caller's own array and, in the last detail, its element
// count. Nothing is copied, so the address is good only as long as the caller keeps the array.
bool Canvas::draw_lines(GpPen* pen, PointsF points) {
  return draw_with(OP_DRAW_LINES, [&] { return pen_offer(as_pointer(points.data()), pen, count_of(points)); },
                   [&] { return gdip::GdipDrawLines(graphics(), pen, points.data(), int_count(points)); });
}

// The elements are integer points here; the separate op code is what tells a routine how to read
// the array.
bool Canvas::draw_lines_i(GpPen* pen, Points points) {
  return draw_with(OP_DRAW_LINES_I, [&] { return pen_offer(as_pointer(points.data()), pen, count_of(points)); },
                   [&] { return gdip::GdipDrawLinesI(graphics(), pen, points.data(), int_count(points)); });
}

// GDI+ gets the angles in full while a routine gets them truncated: a start of 22.5 degrees is
// offered as 22 and a sweep of -22.5 as -22.
bool Canvas::draw_arc(GpPen* pen, float x, float y, float width, float height, float start, float sweep) {
  const RectF r = make_rectf(x, y, width, height);
  return draw_with(
      OP_DRAW_ARC,
      [&] { return arc_offer(as_pointer(&r), start, sweep, pen); },
      [&] { return gdip::GdipDrawArc(graphics(), pen, r.x, r.y, r.width, r.height, start, sweep); });
}

// Only the rectangle is in integers; the angles stay floats, and GDI+ still gets their fractions.
bool Canvas::draw_arc_i(GpPen* pen, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        float start, float sweep) {
  const Int4Record r = make_int4_record(x, y, width, height);
  return draw_with(
      OP_DRAW_ARC_I,
      [&] { return arc_offer(as_pointer(&r), start, sweep, pen); },
      [&] { return gdip::GdipDrawArcI(graphics(), pen, r.a, r.b, r.c, r.d, start, sweep); });
}

// Four points don't fit one record, so two are offered: the start with the first control point as
// the shape, and the second control point with the end as the first detail. The pen, width and
// colour move back one place, which fills the offer.
bool Canvas::draw_bezier(GpPen* pen, float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
  const RectF first = make_rectf(x1, y1, x2, y2);
  const RectF second = make_rectf(x3, y3, x4, y4);
  return draw_with(
      OP_DRAW_BEZIER,
      [&] {
        return Offer{as_pointer(&first), as_pointer(&second), as_pointer(pen), trunc_value(pen_width(pen)),
                     pen_colour(pen)};
      },
      [&] {
        return gdip::GdipDrawBezier(graphics(), pen, first.x, first.y, first.width, first.height, second.x,
                                    second.y, second.width, second.height);
      });
}

// The same split into two records, each holding two integer points.
bool Canvas::draw_bezier_i(GpPen* pen, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                           std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4) {
  const Int4Record first = make_int4_record(x1, y1, x2, y2);
  const Int4Record second = make_int4_record(x3, y3, x4, y4);
  return draw_with(
      OP_DRAW_BEZIER_I,
      [&] {
        return Offer{as_pointer(&first), as_pointer(&second), as_pointer(pen), trunc_value(pen_width(pen)),
                     pen_colour(pen)};
      },
      [&] {
        return gdip::GdipDrawBezierI(graphics(), pen, first.a, first.b, first.c, first.d, second.a, second.b,
                                     second.c, second.d);
      });
}

// GDI+ chains the curves, each starting at the end of the one before, so it expects 4 points for
// the first and 3 more for each further one: 4, 7, 10 and so on. The count is passed on as it is,
// and a wrong one shows in the status.
bool Canvas::draw_beziers(GpPen* pen, PointsF points) {
  return draw_with(OP_DRAW_BEZIERS, [&] { return pen_offer(as_pointer(points.data()), pen, count_of(points)); },
                   [&] { return gdip::GdipDrawBeziers(graphics(), pen, points.data(), int_count(points)); });
}

// The same rule for the number of points holds for the integer form.
bool Canvas::draw_beziers_i(GpPen* pen, Points points) {
  return draw_with(OP_DRAW_BEZIERS_I, [&] { return pen_offer(as_pointer(points.data()), pen, count_of(points)); },
                   [&] { return gdip::GdipDrawBeziersI(graphics(), pen, points.data(), int_count(points)); });
}

// Here the record is a true rectangle, with a width and height, unlike the one draw_line offers.
bool Canvas::draw_rectangle(GpPen* pen, float x, float y, float width, float height) {
  const RectF r = make_rectf(x, y, width, height);
  return draw_with(OP_DRAW_RECTANGLE, [&] { return pen_offer(as_pointer(&r), pen); },
                   [&] { return gdip::GdipDrawRectangle(graphics(), pen, r.x, r.y, r.width, r.height); });
}

// The four integers are x, y, width and height, not two corners.
bool Canvas::draw_rectangle_i(GpPen* pen, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  const Int4Record r = make_int4_record(x, y, width, height);
  return draw_with(OP_DRAW_RECTANGLE_I, [&] { return pen_offer(as_pointer(&r), pen); },
                   [&] { return gdip::GdipDrawRectangleI(graphics(), pen, r.a, r.b, r.c, r.d); });
}

// One offer covers the whole array, so a routine either takes over all the rectangles or leaves
// all of them to GDI+.
bool Canvas::draw_rectangles(GpPen* pen, std::span<const gdip::GpRectF> rects) {
  return draw_with(OP_DRAW_RECTANGLES, [&] { return pen_offer(as_pointer(rects.data()), pen, count_of(rects)); },
                   [&] { return gdip::GdipDrawRectangles(graphics(), pen, rects.data(), int_count(rects)); });
}

// As draw_rectangles, with integer rectangles behind the offered address.
bool Canvas::draw_rectangles_i(GpPen* pen, std::span<const gdip::GpRect> rects) {
  return draw_with(OP_DRAW_RECTANGLES_I, [&] { return pen_offer(as_pointer(rects.data()), pen, count_of(rects)); },
                   [&] { return gdip::GdipDrawRectanglesI(graphics(), pen, rects.data(), int_count(rects)); });
}

// There is no op code for a circle: a routine sees an ellipse of equal width and height, and (x,
// y) is the corner of the enclosing square, not the centre.
bool Canvas::draw_circle(GpPen* pen, float x, float y, float size) { return draw_ellipse(pen, x, y, size, size); }

// A size of 10.9 gives a side of 10, and a size under 1 gives 0. The offer that follows is that of
// draw_ellipse_i.
bool Canvas::draw_circle_i(GpPen* pen, std::int32_t x, std::int32_t y, float size) {
  const auto side = static_cast<std::int32_t>(size);
  return draw_ellipse_i(pen, x, y, side, side);
}

// The ellipse is given by its bounding rectangle, and that rectangle is what a routine receives.
bool Canvas::draw_ellipse(GpPen* pen, float x, float y, float width, float height) {
  const RectF r = make_rectf(x, y, width, height);
  return draw_with(OP_DRAW_ELLIPSE, [&] { return pen_offer(as_pointer(&r), pen); },
                   [&] { return gdip::GdipDrawEllipse(graphics(), pen, r.x, r.y, r.width, r.height); });
}

// Offers the bounding rectangle as four integers under its own op code.
bool Canvas::draw_ellipse_i(GpPen* pen, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  const Int4Record r = make_int4_record(x, y, width, height);
  return draw_with(OP_DRAW_ELLIPSE_I, [&] { return pen_offer(as_pointer(&r), pen); },
                   [&] { return gdip::GdipDrawEllipseI(graphics(), pen, r.a, r.b, r.c, r.d); });
}

// Takes the same offer as an arc, with truncated angles and no pen width; the op code alone tells
// a routine that the two radii belong to the outline.
bool Canvas::draw_pie(GpPen* pen, float x, float y, float width, float height, float start, float sweep) {
  const RectF r = make_rectf(x, y, width, height);
  return draw_with(
      OP_DRAW_PIE,
      [&] { return arc_offer(as_pointer(&r), start, sweep, pen); },
      [&] { return gdip::GdipDrawPie(graphics(), pen, r.x, r.y, r.width, r.height, start, sweep); });
}

// The rectangle is in integers, but the angles go to GDI+ unrounded.
bool Canvas::draw_pie_i(GpPen* pen, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                        float start, float sweep) {
  const Int4Record r = make_int4_record(x, y, width, height);
  return draw_with(
      OP_DRAW_PIE_I,
      [&] { return arc_offer(as_pointer(&r), start, sweep, pen); },
      [&] { return gdip::GdipDrawPieI(graphics(), pen, r.a, r.b, r.c, r.d, start, sweep); });
}

// GDI+ joins the last point to the first, so the caller need not repeat the first; this is the
// difference from draw_lines with the same array.
bool Canvas::draw_polygon(GpPen* pen, PointsF points) {
  return draw_with(OP_DRAW_POLYGON, [&] { return pen_offer(as_pointer(points.data()), pen, count_of(points)); },
                   [&] { return gdip::GdipDrawPolygon(graphics(), pen, points.data(), int_count(points)); });
}

// The figure is closed by GDI+ here too; the array holds integer points.
bool Canvas::draw_polygon_i(GpPen* pen, Points points) {
  return draw_with(OP_DRAW_POLYGON_I, [&] { return pen_offer(as_pointer(points.data()), pen, count_of(points)); },
                   [&] { return gdip::GdipDrawPolygonI(graphics(), pen, points.data(), int_count(points)); });
}

// The shape offered is the GDI+ path handle, not a record of coordinates, so a routine has to use
// path calls on it. The last detail stays 0.
bool Canvas::draw_path(GpPen* pen, gdip::GpPath* path) {
  return draw_with(OP_DRAW_PATH, [&] { return pen_offer(as_pointer(path), pen); },
                   [&] { return gdip::GdipDrawPath(graphics(), pen, path); });
}

// A curve through all the points, with the tension left to GDI+. Because no tension is needed, the
// last detail is free for the count.
bool Canvas::draw_curve(GpPen* pen, PointsF points) {
  return draw_with(OP_DRAW_CURVE, [&] { return pen_offer(as_pointer(points.data()), pen, count_of(points)); },
                   [&] { return gdip::GdipDrawCurve(graphics(), pen, points.data(), int_count(points)); });
}

// As draw_curve, with integer points.
bool Canvas::draw_curve_i(GpPen* pen, Points points) {
  return draw_with(OP_DRAW_CURVE_I, [&] { return pen_offer(as_pointer(points.data()), pen, count_of(points)); },
                   [&] { return gdip::GdipDrawCurveI(graphics(), pen, points.data(), int_count(points)); });
}

bool Canvas::draw_curve2(GpPen* pen, PointsF points, float tension) {
  return draw_with(
      OP_DRAW_CURVE2, [&] { return pen_offer(as_pointer(points.data()), pen, trunc_value(tension)); },
      [&] { return gdip::GdipDrawCurve2(graphics(), pen, points.data(), int_count(points), tension); });
}

// The tension stays a float in the integer form, and is truncated for the routine in the same way.
bool Canvas::draw_curve2_i(GpPen* pen, Points points, float tension) {
  return draw_with(
      OP_DRAW_CURVE2_I, [&] { return pen_offer(as_pointer(points.data()), pen, trunc_value(tension)); },
      [&] { return gdip::GdipDrawCurve2I(graphics(), pen, points.data(), int_count(points), tension); });
}

// Draws only part of the curve, `segments` pieces from points[offset] on, though all the points
// shape it. With 5 points, offset 1 and 2 segments it runs from points[1] to points[3], so offset
// + segments must stay below the count.
bool Canvas::draw_curve3(GpPen* pen, PointsF points, std::int32_t offset, std::int32_t segments, float tension) {
  return draw_with(
      OP_DRAW_CURVE3,
      [&] {
        // A layout of its own: segments and tension come before the pen, and there is no width.
        // The address is that of the first point of the array, not of the point at `offset`.
        return Offer{as_pointer(points.data()), segments, trunc_value(tension), as_pointer(pen), pen_colour(pen)};
      },
      [&] {
        return gdip::GdipDrawCurve3(graphics(), pen, points.data(), int_count(points), offset, segments, tension);
      });
}

// The offset and segments count integer points here, under the same limits, and the offer has the
// same layout.
bool Canvas::draw_curve3_i(GpPen* pen, Points points, std::int32_t offset, std::int32_t segments, float tension) {
  return draw_with(
      OP_DRAW_CURVE3_I,
      [&] {
        return Offer{as_pointer(points.data()), segments, trunc_value(tension), as_pointer(pen), pen_colour(pen)};
      },
      [&] {
        return gdip::GdipDrawCurve3I(graphics(), pen, points.data(), int_count(points), offset, segments,
                                     tension);
      });
}

// GDI+ adds the piece from the last point back to the first, so the first point need not be
// repeated.
bool Canvas::draw_closed_curve(GpPen* pen, PointsF points) {
  return draw_with(OP_DRAW_CLOSED_CURVE, [&] { return pen_offer(as_pointer(points.data()), pen, count_of(points)); },
                   [&] { return gdip::GdipDrawClosedCurve(graphics(), pen, points.data(), int_count(points)); });
}

// As draw_closed_curve, with integer points.
bool Canvas::draw_closed_curve_i(GpPen* pen, Points points) {
  return draw_with(
      OP_DRAW_CLOSED_CURVE_I, [&] { return pen_offer(as_pointer(points.data()), pen, count_of(points)); },
      [&] { return gdip::GdipDrawClosedCurveI(graphics(), pen, points.data(), int_count(points)); });
}

// The tension displaces the count in the last detail, as in draw_curve2.
bool Canvas::draw_closed_curve2(GpPen* pen, PointsF points, float tension) {
  return draw_with(
      OP_DRAW_CLOSED_CURVE2, [&] { return pen_offer(as_pointer(points.data()), pen, trunc_value(tension)); },
      [&] { return gdip::GdipDrawClosedCurve2(graphics(), pen, points.data(), int_count(points), tension); });
}

// Integer points with a float tension, offered in the layout of draw_closed_curve2.
bool Canvas::draw_closed_curve2_i(GpPen* pen, Points points, float tension) {
  return draw_with(
      OP_DRAW_CLOSED_CURVE2_I, [&] { return pen_offer(as_pointer(points.data()), pen, trunc_value(tension)); },
      [&] { return gdip::GdipDrawClosedCurve2I(graphics(), pen, points.data(), int_count(points), tension); });
}

// --- Brush operations ---

gdip::GpBrush* Canvas::resolve_brush(gdip::GpBrush* brush, bool* made, std::int32_t* type) const {
  // Starts as solid, so a brush whose type isn't written counts as solid and is returned unchanged
  // below.
  gdip::GpBrushType t = gdip::BrushTypeSolidColor;
  gdip::GdipGetBrushType(brush, &t);
  *type = t;
  *made = false;
  // Flattening depends on the window in the hook context, not on m_window. A canvas on a bitmap,
  // or on a DC without a window, has window 0 there and keeps every brush as it is.
  if (t == gdip::BrushTypeSolidColor || !win::IsWindow(m_hook.window)) return brush;
  const std::int32_t mode = draw_host().flat_brush_mode(m_hook.window_index);
  if (mode == FLAT_BRUSHES_OFF) return brush;
  // Null tells fill_with to skip the fill; solid brushes have already returned above, so they are
  // still painted in this mode.
  if (mode == FLAT_BRUSHES_SKIPPED) return nullptr;
  gdip::ARGB colour = 0;
  switch (t) {
    case gdip::BrushTypePathGradient: {
      auto* gradient = static_cast<gdip::GpPathGradient*>(brush);
      gdip::GdipGetPathGradientCenterColor(gradient, &colour);
      // A colour of 0 is fully transparent and counts as no colour. The first surround colour
      // other than 0 is then taken: from 0, 0, 0xFF00FF00 the result is 0xFF00FF00. If all are 0,
      // the brush made is transparent.
      if (colour == 0) {
        gdip::INT count = 0;
        gdip::GdipGetPathGradientSurroundColorCount(gradient, &count);
        // The count is held at 0 or more before the cast, since a negative one would turn into an
        // enormous size.
        std::vector<gdip::ARGB> colours(static_cast<std::size_t>(std::max(count, 0)));
        // `count` goes in as the room in the array and comes back as the number written. The
        // entries start at 0, so any not written are passed over by the loop.
        if (count > 0) gdip::GdipGetPathGradientSurroundColorsWithCount(gradient, colours.data(), &count);
        for (gdip::ARGB c : colours) {
          if (c != 0) {
            colour = c;
            break;
          }
        }
      }
      break;
    }
    case gdip::BrushTypeLinearGradient: {
      gdip::ARGB colours[2] = {0, 0};
      gdip::GdipGetLineColors(static_cast<gdip::GpLineGradient*>(brush), colours);
      // The start colour wins unless it is 0, in which case the end colour is used.
      colour = colours[0] != 0 ? colours[0] : colours[1];
      break;
    }
    case gdip::BrushTypeHatchFill:
      gdip::GdipGetHatchForegroundColor(static_cast<gdip::GpHatch*>(brush), &colour);
      break;
    // No single colour stands for the types left over, such as a texture, so the fill is skipped.
    default:
      return nullptr;
  }
  // If the creation fails, this stays null and fill_with skips the fill as if the mode had asked
  // for it.
  gdip::GpSolidFill* solid = nullptr;
  gdip::GdipCreateSolidFill(colour, &solid);
  *made = true;
  return solid;
}

// `b` is the resolved brush and `type` the caller's type. The two details left out are 0, as they
// are for the other fills with no count, mode or angle.
bool Canvas::fill_rectangle(gdip::GpBrush* brush, float x, float y, float width, float height) {
  const RectF r = make_rectf(x, y, width, height);
  return fill_with(
      OP_FILL_RECTANGLE, brush, [&](gdip::GpBrush* b, Value type) { return Offer{as_pointer(&r), as_pointer(b), type}; },
      [&](gdip::GpBrush* b) { return gdip::GdipFillRectangle(graphics(), b, r.x, r.y, r.width, r.height); });
}

// The integer form has its own op code, and the shape is four integers.
bool Canvas::fill_rectangle_i(gdip::GpBrush* brush, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height) {
  const Int4Record r = make_int4_record(x, y, width, height);
  return fill_with(
      OP_FILL_RECTANGLE_I, brush,
      [&](gdip::GpBrush* b, Value type) { return Offer{as_pointer(&r), as_pointer(b), type}; },
      [&](gdip::GpBrush* b) { return gdip::GdipFillRectangleI(graphics(), b, r.a, r.b, r.c, r.d); });
}

// The brush is resolved once and one offer is made for the whole array, with the count as the
// third detail.
bool Canvas::fill_rectangles(gdip::GpBrush* brush, std::span<const gdip::GpRectF> rects) {
  return fill_with(
      OP_FILL_RECTANGLES, brush,
      [&](gdip::GpBrush* b, Value type) { return Offer{as_pointer(rects.data()), as_pointer(b), type, count_of(rects)}; },
      [&](gdip::GpBrush* b) { return gdip::GdipFillRectangles(graphics(), b, rects.data(), int_count(rects)); });
}

// As fill_rectangles, with integer rectangles.
bool Canvas::fill_rectangles_i(gdip::GpBrush* brush, std::span<const gdip::GpRect> rects) {
  return fill_with(
      OP_FILL_RECTANGLES_I, brush,
      [&](gdip::GpBrush* b, Value type) { return Offer{as_pointer(rects.data()), as_pointer(b), type, count_of(rects)}; },
      [&](gdip::GpBrush* b) { return gdip::GdipFillRectanglesI(graphics(), b, rects.data(), int_count(rects)); });
}

// The fill mode matters where the outline crosses itself. Left out it is 0, the alternate rule,
// which leaves areas enclosed twice empty; 1 is the winding rule. It goes into the last detail, so
// this offer uses every place.
bool Canvas::fill_polygon(gdip::GpBrush* brush, PointsF points, std::optional<std::int32_t> fill_mode) {
  const std::int32_t mode = fill_mode.value_or(0);
  return fill_with(
      OP_FILL_POLYGON, brush,
      [&](gdip::GpBrush* b, Value type) {
        return Offer{as_pointer(points.data()), as_pointer(b), type, count_of(points), mode};
      },
      [&](gdip::GpBrush* b) {
        return gdip::GdipFillPolygon(graphics(), b, points.data(), int_count(points),
                                     static_cast<gdip::FillMode>(mode));
      });
}

// The routine receives the mode after its default is applied, so it can't tell a mode left out
// from a 0.
bool Canvas::fill_polygon_i(gdip::GpBrush* brush, Points points, std::optional<std::int32_t> fill_mode) {
  const std::int32_t mode = fill_mode.value_or(0);
  return fill_with(
      OP_FILL_POLYGON_I, brush,
      [&](gdip::GpBrush* b, Value type) {
        return Offer{as_pointer(points.data()), as_pointer(b), type, count_of(points), mode};
      },
      [&](gdip::GpBrush* b) {
        return gdip::GdipFillPolygonI(graphics(), b, points.data(), int_count(points),
                                      static_cast<gdip::FillMode>(mode));
      });
}

// Offered as an ellipse fill; (x, y) is the corner of the enclosing square.
bool Canvas::fill_circle(gdip::GpBrush* brush, float x, float y, float size) {
  return fill_ellipse(brush, x, y, size, size);
}

// The size is truncated once and used for both sides, so the figure stays a circle: 7.8 gives 7 by
// 7.
bool Canvas::fill_circle_i(gdip::GpBrush* brush, std::int32_t x, std::int32_t y, float size) {
  const auto side = static_cast<std::int32_t>(size);
  return fill_ellipse_i(brush, x, y, side, side);
}

// Also the last step of both draw_point forms, so a change to its offer or its fill shows in drawn
// points as well.
bool Canvas::fill_ellipse(gdip::GpBrush* brush, float x, float y, float width, float height) {
  const RectF r = make_rectf(x, y, width, height);
  return fill_with(
      OP_FILL_ELLIPSE, brush, [&](gdip::GpBrush* b, Value type) { return Offer{as_pointer(&r), as_pointer(b), type}; },
      [&](gdip::GpBrush* b) { return gdip::GdipFillEllipse(graphics(), b, r.x, r.y, r.width, r.height); });
}

// Reached from fill_circle_i too, with equal sides.
bool Canvas::fill_ellipse_i(gdip::GpBrush* brush, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height) {
  const Int4Record r = make_int4_record(x, y, width, height);
  return fill_with(
      OP_FILL_ELLIPSE_I, brush, [&](gdip::GpBrush* b, Value type) { return Offer{as_pointer(&r), as_pointer(b), type}; },
      [&](gdip::GpBrush* b) { return gdip::GdipFillEllipseI(graphics(), b, r.a, r.b, r.c, r.d); });
}

// The angles come before the brush in this offer, so brush and type stand in the third and fourth
// details, not in the first and second as in fill_rectangle.
bool Canvas::fill_pie(gdip::GpBrush* brush, float x, float y, float width, float height, float start, float sweep) {
  const RectF r = make_rectf(x, y, width, height);
  return fill_with(
      OP_FILL_PIE, brush,
      [&](gdip::GpBrush* b, Value type) {
        return Offer{as_pointer(&r), trunc_value(start), trunc_value(sweep), as_pointer(b), type};
      },
      [&](gdip::GpBrush* b) {
        return gdip::GdipFillPie(graphics(), b, r.x, r.y, r.width, r.height, start, sweep);
      });
}

// Same order of details as fill_pie, with the truncated angles first; GDI+ gets the full ones.
bool Canvas::fill_pie_i(gdip::GpBrush* brush, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height, float start, float sweep) {
  const Int4Record r = make_int4_record(x, y, width, height);
  return fill_with(
      OP_FILL_PIE_I, brush,
      [&](gdip::GpBrush* b, Value type) {
        return Offer{as_pointer(&r), trunc_value(start), trunc_value(sweep), as_pointer(b), type};
      },
      [&](gdip::GpBrush* b) { return gdip::GdipFillPieI(graphics(), b, r.a, r.b, r.c, r.d, start, sweep); });
}

// The shape is the path handle itself. No fill mode is passed, because a GDI+ path carries its
// own.
bool Canvas::fill_path(gdip::GpBrush* brush, gdip::GpPath* path) {
  return fill_with(
      OP_FILL_PATH, brush, [&](gdip::GpBrush* b, Value type) { return Offer{as_pointer(path), as_pointer(b), type}; },
      [&](gdip::GpBrush* b) { return gdip::GdipFillPath(graphics(), b, path); });
}

// Tension and fill mode are left to GDI+, which leaves room in the offer for both the brush type
// and the count.
bool Canvas::fill_closed_curve(gdip::GpBrush* brush, PointsF points) {
  return fill_with(
      OP_FILL_CLOSED_CURVE, brush,
      [&](gdip::GpBrush* b, Value type) {
        return Offer{as_pointer(points.data()), as_pointer(b), type, count_of(points)};
      },
      [&](gdip::GpBrush* b) { return gdip::GdipFillClosedCurve(graphics(), b, points.data(), int_count(points)); });
}

// As fill_closed_curve, with integer points.
bool Canvas::fill_closed_curve_i(gdip::GpBrush* brush, Points points) {
  return fill_with(
      OP_FILL_CLOSED_CURVE_I, brush,
      [&](gdip::GpBrush* b, Value type) {
        return Offer{as_pointer(points.data()), as_pointer(b), type, count_of(points)};
      },
      [&](gdip::GpBrush* b) {
        return gdip::GdipFillClosedCurveI(graphics(), b, points.data(), int_count(points));
      });
}

// Tension, mode and count fill the places after the brush, so this offer has no brush type, and
// the count comes after the mode, the reverse of fill_polygon. A routine can't share its reading
// of the details between the two.
bool Canvas::fill_closed_curve2(gdip::GpBrush* brush, PointsF points, float tension,
                                std::optional<std::int32_t> fill_mode) {
  const std::int32_t mode = fill_mode.value_or(0);
  return fill_with(
      OP_FILL_CLOSED_CURVE2, brush,
      [&](gdip::GpBrush* b, Value) {
        return Offer{as_pointer(points.data()), as_pointer(b), trunc_value(tension), mode, count_of(points)};
      },
      [&](gdip::GpBrush* b) {
        return gdip::GdipFillClosedCurve2(graphics(), b, points.data(), int_count(points), tension,
                                          static_cast<gdip::FillMode>(mode));
      });
}

// Integer points, with the details in the order of fill_closed_curve2.
bool Canvas::fill_closed_curve2_i(gdip::GpBrush* brush, Points points, float tension,
                                  std::optional<std::int32_t> fill_mode) {
  const std::int32_t mode = fill_mode.value_or(0);
  return fill_with(
      OP_FILL_CLOSED_CURVE2_I, brush,
      [&](gdip::GpBrush* b, Value) {
        return Offer{as_pointer(points.data()), as_pointer(b), trunc_value(tension), mode, count_of(points)};
      },
      [&](gdip::GpBrush* b) {
        return gdip::GdipFillClosedCurve2I(graphics(), b, points.data(), int_count(points), tension,
                                           static_cast<gdip::FillMode>(mode));
      });
}

// The shape offered is the region handle; a region has neither points nor a fill mode to pass
// along.
bool Canvas::fill_region(gdip::GpBrush* brush, gdip::GpRegion* region) {
  return fill_with(
      OP_FILL_REGION, brush, [&](gdip::GpBrush* b, Value type) { return Offer{as_pointer(region), as_pointer(b), type}; },
      [&](gdip::GpBrush* b) { return gdip::GdipFillRegion(graphics(), b, region); });
}

// --- Text ---

bool Canvas::draw_string_common(std::u16string_view text, Value caller_text, gdip::GpFont* font, gdip::GpBrush* brush,
                                const RectF* layout, gdip::GpStringFormat* format, std::int32_t op) {
  // Lives in this function because a routine is handed its address: without a layout from the
  // caller the shape is still a valid rectangle, never null.
  const RectF unbounded{};
  const RectF* rect = layout != nullptr ? layout : &unbounded;
  // The brush does not pass through resolve_brush, so the window's flat-brush mode has no effect
  // on text: a gradient brush still paints its gradient.
  return draw_with(
      op, [&] { return Offer{as_pointer(rect), caller_text, as_pointer(brush), as_pointer(font), as_pointer(format)}; },
      [&] {
        // Only the GDI+ call gets the text cut at its first NUL, with an explicit length: "ab",
        // NUL, "c" draws 2 characters. The routine gets the address of the caller's text, without
        // a length.
        const std::u16string_view t = until_nul(text);
        return gdip::GdipDrawString(graphics(), reinterpret_cast<const gdip::WCHAR*>(t.data()),
                                    static_cast<gdip::INT>(t.size()), font, as_gp(rect), format, brush);
      });
}

bool Canvas::draw_string(const std::string& text, gdip::GpFont* font, gdip::GpBrush* brush, const RectF* layout,
                         gdip::GpStringFormat* format) {
  // Held in a variable because draw_string_common only views the text. The routine is given the
  // ANSI original, not this copy, and the op code tells it which of the two encodings to read.
  const std::u16string wide = support::ansi_to_utf16(text);
  return draw_string_common(wide, as_pointer(text.c_str()), font, brush, layout, format, OP_DRAW_STRING);
}

// No conversion is needed, so the text drawn and the text offered are the same memory.
bool Canvas::draw_string_w(std::u16string_view text, gdip::GpFont* font, gdip::GpBrush* brush, const RectF* layout,
                           gdip::GpStringFormat* format) {
  return draw_string_common(text, as_pointer(text.data()), font, brush, layout, format, OP_DRAW_STRING_W);
}

bool Canvas::measure_string(const std::string& text, gdip::GpFont* font, const RectF* layout,
                            gdip::GpStringFormat* format, RectF* bounds) {
  // The converted text is a temporary that lasts until the end of this statement, long enough for
  // the view that the call takes.
  return measure_string_w(support::ansi_to_utf16(text), font, layout, format, bounds);
}

// Measuring draws nothing and is not offered to any routine, so it always runs GDI+ and sets
// last_gdip_status. Without a layout the bounds are those of the text laid out freely from (0, 0).
bool Canvas::measure_string_w(std::u16string_view text, gdip::GpFont* font, const RectF* layout,
                              gdip::GpStringFormat* format, RectF* bounds) {
  const RectF unbounded{};
  const std::u16string_view t = until_nul(text);
  // GDI+ writes straight into the caller's rectangle. The two nulls at the end decline the number
  // of characters fitted and of lines filled.
  last_gdip_status = gdip::GdipMeasureString(
      graphics(), reinterpret_cast<const gdip::WCHAR*>(t.data()), static_cast<gdip::INT>(t.size()), font,
      as_gp(layout != nullptr ? layout : &unbounded), format, reinterpret_cast<gdip::GpRectF*>(bounds), nullptr,
      nullptr);
  return status_ok();
}

bool Canvas::measure_ranges_common(std::u16string_view text, gdip::GpFont* font, const RectF& layout,
                                   gdip::GpStringFormat* format, std::int32_t n,
                                   std::vector<gdip::GpRegion*>& regions) {
  // Checked before the cast to an unsigned size below; `regions` is left as it was in this case.
  if (n < 1) {
    last_gdip_status = gdip::InvalidParameter;
    return false;
  }
  // The pointers held before are overwritten, not deleted, so a caller that reuses the vector has
  // to delete its regions first. Starting from null marks the entries that were never created.
  regions.assign(static_cast<std::size_t>(n), nullptr);
  for (gdip::GpRegion*& region : regions) {
    last_gdip_status = gdip::GdipCreateRegion(&region);
    // Regions made before the failure stay in the vector and the entries after it are null, so the
    // caller still has to delete those that were made, even though the answer is false.
    if (!status_ok()) return false;
  }
  const std::u16string_view t = until_nul(text);
  // The regions must already exist: GDI+ fills the handles it is given and makes none itself.
  last_gdip_status = gdip::GdipMeasureCharacterRanges(graphics(), reinterpret_cast<const gdip::WCHAR*>(t.data()),
                                                      static_cast<gdip::INT>(t.size()), font, as_gp(&layout), format, n,
                                                      regions.data());
  return status_ok();
}

bool Canvas::measure_character_ranges(const std::string& text, gdip::GpFont* font, const RectF& layout,
                                      gdip::GpStringFormat* format, std::int32_t n,
                                      std::vector<gdip::GpRegion*>& regions) {
  // Character ranges set on the format count UTF-16 units of the converted text, not bytes of the
  // ANSI text. A two-byte character of code page 936 therefore counts as one.
  return measure_ranges_common(support::ansi_to_utf16(text), font, layout, format, n, regions);
}

bool Canvas::measure_character_ranges_w(std::u16string_view text, gdip::GpFont* font, const RectF& layout,
                                        gdip::GpStringFormat* format, std::int32_t n,
                                        std::vector<gdip::GpRegion*>& regions) {
  // Passes the text on uncut; the shared function ends it at the first NUL.
  return measure_ranges_common(text, font, layout, format, n, regions);
}

// Draws characters at positions the caller computed, with no layout. With flags 1, `positions`
// needs a point for every UTF-16 unit left after the cut at the first NUL, as GDI+ is given only
// the address of the array. The brush is used as it is, without resolve_brush.
bool Canvas::driver_string_common(std::u16string_view text, Value caller_text, gdip::GpFont* font,
                                  gdip::GpBrush* brush, PointsF positions, std::optional<std::int32_t> flags,
                                  gdip::GpMatrix* matrix, std::int32_t op) {
  return draw_with(
      op,
      [&] {
        // The flags and the number of positions are not part of the offer; the matrix takes the
        // last place and is null when none was given.
        return Offer{as_pointer(positions.data()), caller_text, as_pointer(brush), as_pointer(font), as_pointer(matrix)};
      },
      [&] {
        const std::u16string_view t = until_nul(text);
        return gdip::GdipDrawDriverString(graphics(), reinterpret_cast<const gdip::WCHAR*>(t.data()),
                                          static_cast<gdip::INT>(t.size()), font, brush, positions.data(),
                                          flags.value_or(1), matrix);
      });
}

// Positions are matched to the converted text: one ASCII letter and one two-byte character make 3
// bytes of ANSI text but 2 units, and so need 2 positions.
bool Canvas::draw_driver_string(const std::string& text, gdip::GpFont* font, gdip::GpBrush* brush, PointsF positions,
                                std::optional<std::int32_t> flags, gdip::GpMatrix* matrix) {
  const std::u16string wide = support::ansi_to_utf16(text);
  return driver_string_common(wide, as_pointer(text.c_str()), font, brush, positions, flags, matrix,
                              OP_DRAW_DRIVER_STRING);
}

// The routine gets the address of the UTF-16 text itself, and the op code sets it apart from the
// ANSI form.
bool Canvas::draw_driver_string_w(std::u16string_view text, gdip::GpFont* font, gdip::GpBrush* brush,
                                  PointsF positions, std::optional<std::int32_t> flags, gdip::GpMatrix* matrix) {
  return driver_string_common(text, as_pointer(text.data()), font, brush, positions, flags, matrix,
                              OP_DRAW_DRIVER_STRING_W);
}

}  // namespace toolkit
