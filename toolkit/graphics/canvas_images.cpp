// Canvas: images and arrows.
#include <array>

#include "toolkit/base/geometry_records.h"
#include "toolkit/graphics/arrow_geometry.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/image_size.h"

namespace toolkit {

namespace {

using gdip::GpImage;
using Value = support::Value;

// An absent unit means pixels. The unit passed to the drawing calls below describes the source
// rectangle only; the destination is in the coordinates of the graphics object.
gdip::GpUnit unit_of(std::optional<std::int32_t> unit) { return static_cast<gdip::GpUnit>(unit.value_or(gdip::UnitPixel)); }

// Goes through std::int32_t so that the fraction is dropped toward zero before the value enters an
// Offer: 12.9 becomes 12 and -3.7 becomes -3. The input must fit in std::int32_t, since a float
// outside that range has no defined conversion.
Value trunc_value(float v) { return static_cast<Value>(static_cast<std::int32_t>(v)); }

// A 5 x 5 identity colour matrix whose alpha scale is opacity / 255.
void set_alpha_matrix(gdip::GpImageAttributes* attributes, std::int32_t opacity) {
  gdip::ColorMatrix m;
  for (int i = 0; i < 5; ++i) m.m[i][i] = 1;
  // Row 3, column 3 multiplies the alpha of each pixel. Dividing by 255.0 rather than 255 keeps
  // the division in floating point: 128 gives about 0.502, where an integer division would give 0
  // for everything below 255.
  m.m[3][3] = static_cast<float>(opacity / 255.0);
  gdip::GdipSetImageAttributesColorMatrix(attributes, gdip::ColorAdjustTypeBitmap, 1, &m, nullptr,
                                          gdip::ColorMatrixFlagsDefault);
}

}  // namespace

// Draws the whole image with its top left corner at (x, y), using the size from image_size_of for
// both the destination and the source, so with pixel units one source pixel covers one destination
// unit.
bool Canvas::draw_image_at(GpImage* image, float x, float y, OptUnit unit, gdip::GpImageAttributes* attributes) {
  const ImageSize s = image_size_of(image);
  const RectF r = make_rectf(x, y, static_cast<float>(s.width), static_cast<float>(s.height));
  // draw_with gets the operation code and two callables: the first builds the Offer that describes
  // the call, the second makes the GDI+ call itself. Both capture by reference, and the Offer
  // holds the address of the local r, so that address must not be kept after this method returns.
  // The other methods built on draw_with follow the same scheme.
  return draw_with(
      OP_DRAW_IMAGE_AT,
      [&] { return Offer{as_pointer(&r), as_pointer(image), unit_of(unit), as_pointer(attributes)}; },
      [&] {
        return gdip::GdipDrawImageRectRect(graphics(), image, r.x, r.y, r.width, r.height, 0, 0, r.width,
                                           r.height, unit_of(unit), attributes, nullptr, nullptr);
      });
}

bool Canvas::draw_image_at_i(GpImage* image, std::int32_t x, std::int32_t y, OptUnit unit,
                             gdip::GpImageAttributes* attributes) {
  const ImageSize s = image_size_of(image);
  // The integer variants describe rectangles with an Int4Record, whose a, b, c and d are used as
  // x, y, width and height. The Offer therefore points at a different record type than in the
  // float variant, and the operation code has to match the record.
  const Int4Record r = make_int4_record(x, y, static_cast<std::int32_t>(s.width), static_cast<std::int32_t>(s.height));
  return draw_with(
      OP_DRAW_IMAGE_AT_I,
      [&] { return Offer{as_pointer(&r), as_pointer(image), unit_of(unit), as_pointer(attributes)}; },
      [&] {
        return gdip::GdipDrawImageRectRectI(graphics(), image, r.a, r.b, r.c, r.d, 0, 0, r.c, r.d, unit_of(unit),
                                            attributes, nullptr, nullptr);
      });
}

// Passes no size, so GDI+ works out the drawn size from the resolution of the image and of the
// graphics object. An image whose resolution differs from the target's can thus come out larger or
// smaller than with draw_image_at, which states the size explicitly.
bool Canvas::draw_image(GpImage* image, float x, float y) {
  // The Offer carries whole coordinates while the GDI+ call keeps the fractions: x = 10.75 is
  // offered as 10 but drawn at 10.75.
  return draw_with(
      OP_DRAW_IMAGE, [&] { return Offer{trunc_value(x), trunc_value(y), as_pointer(image)}; },
      [&] { return gdip::GdipDrawImage(graphics(), image, x, y); });
}

bool Canvas::draw_image_i(GpImage* image, std::int32_t x, std::int32_t y) {
  return draw_with(
      OP_DRAW_IMAGE_I, [&] { return Offer{x, y, as_pointer(image)}; },
      [&] { return gdip::GdipDrawImageI(graphics(), image, x, y); });
}

bool Canvas::draw_cached_bitmap(gdip::GpCachedBitmap* cached, float x, float y) {
  return draw_with(
      OP_DRAW_CACHED_BITMAP, [&] { return Offer{trunc_value(x), trunc_value(y), as_pointer(cached)}; },
      [&] {
        // GDI+ takes only integer positions for cached bitmaps, so the fraction is dropped here as
        // well, and the drawn position equals the offered one.
        return gdip::GdipDrawCachedBitmap(graphics(), cached, static_cast<std::int32_t>(x),
                                          static_cast<std::int32_t>(y));
      });
}

// Stretches the whole image into the given size. Each missing dimension falls back to the image's
// own, independently of the other, so the aspect ratio is not kept: a 200 x 100 image with only
// width 50 is drawn as 50 x 100. Use draw_image_sized for a proportional 50 x 25.
bool Canvas::draw_image_scaled(GpImage* image, float x, float y, OptF width, OptF height, OptUnit unit,
                               gdip::GpImageAttributes* attributes) {
  const ImageSize s = image_size_of(image);
  const RectF r = make_rectf(x, y, width.value_or(static_cast<float>(s.width)),
                             height.value_or(static_cast<float>(s.height)));
  return draw_with(
      OP_DRAW_IMAGE_SCALED,
      [&] { return Offer{as_pointer(&r), as_pointer(image), unit_of(unit), as_pointer(attributes)}; },
      [&] {
        return gdip::GdipDrawImageRectRect(graphics(), image, r.x, r.y, r.width, r.height, 0, 0,
                                           static_cast<float>(s.width), static_cast<float>(s.height), unit_of(unit),
                                           attributes, nullptr, nullptr);
      });
}

bool Canvas::draw_image_scaled_i(GpImage* image, std::int32_t x, std::int32_t y, OptI width, OptI height,
                                 OptUnit unit, gdip::GpImageAttributes* attributes) {
  const ImageSize s = image_size_of(image);
  const auto w = static_cast<std::int32_t>(s.width);
  const auto h = static_cast<std::int32_t>(s.height);
  // Only the destination takes the requested size; w and h stay the image's own size because they
  // also describe the source rectangle, which must cover the whole image.
  const Int4Record r = make_int4_record(x, y, width.value_or(w), height.value_or(h));
  return draw_with(
      OP_DRAW_IMAGE_SCALED_I,
      [&] { return Offer{as_pointer(&r), as_pointer(image), unit_of(unit), as_pointer(attributes)}; },
      [&] {
        return gdip::GdipDrawImageRectRectI(graphics(), image, r.a, r.b, r.c, r.d, 0, 0, w, h, unit_of(unit),
                                            attributes, nullptr, nullptr);
      });
}

namespace {

// The destination size of draw_image_sized: a single size given keeps the aspect ratio.
std::array<double, 2> sized_destination(const ImageSize& s, std::optional<double> width, std::optional<double> height) {
  // The sizes are widened to double first, so the ratios below keep their fractions until the
  // callers convert the result.
  const double w = s.width;
  const double h = s.height;
  if (width && height) return {*width, *height};
  // The inner term is the image height as a percentage of the wanted height, and the width is
  // divided by that percentage. For a 200 x 100 image and height 50: 100 / 50 * 100 = 200, then
  // 200 / 200 * 100 = 100, giving 100 x 50.
  if (height) return {w / (h / *height * 100) * 100, *height};
  // The same calculation with the roles swapped: for a 200 x 100 image and width 50, 200 / 50 *
  // 100 = 400, then 100 / 400 * 100 = 25, giving 50 x 25.
  if (width) return {*width, h / (w / *width * 100) * 100};
  return {w, h};
}

}  // namespace

bool Canvas::draw_image_sized(GpImage* image, float x, float y, OptF width, OptF height, OptUnit unit,
                              gdip::GpImageAttributes* attributes) {
  const ImageSize s = image_size_of(image);
  const auto d = sized_destination(s, width, height);
  // r holds the position with the image's own size, not the destination size. Its width and height
  // serve as the source extent in the GDI+ call, while the size on the canvas comes from d.
  const RectF r = make_rectf(x, y, static_cast<float>(s.width), static_cast<float>(s.height));
  return draw_with(
      OP_DRAW_IMAGE_SIZED,
      [&] { return Offer{as_pointer(&r), as_pointer(image), unit_of(unit), as_pointer(attributes)}; },
      [&] {
        return gdip::GdipDrawImageRectRect(graphics(), image, x, y, static_cast<float>(d[0]),
                                           static_cast<float>(d[1]), 0, 0, r.width, r.height, unit_of(unit),
                                           attributes, nullptr, nullptr);
      });
}

bool Canvas::draw_image_sized_i(GpImage* image, std::int32_t x, std::int32_t y, OptI width, OptI height,
                                OptUnit unit, gdip::GpImageAttributes* attributes) {
  const ImageSize s = image_size_of(image);
  // The optional integers convert to optional doubles, and an absent one stays absent, so the
  // choice of case in sized_destination is the same as for the float variant.
  const auto d = sized_destination(s, width, height);
  const Int4Record r = make_int4_record(x, y, static_cast<std::int32_t>(s.width), static_cast<std::int32_t>(s.height));
  return draw_with(
      OP_DRAW_IMAGE_SIZED_I,
      [&] { return Offer{as_pointer(&r), as_pointer(image), unit_of(unit), as_pointer(attributes)}; },
      [&] {
        // The proportional size is cut to whole numbers only here, after the ratio is worked out.
        // A 100 x 33 image with width 50 gets a height of about 16.5, which is drawn as 16.
        return gdip::GdipDrawImageRectRectI(graphics(), image, x, y, static_cast<std::int32_t>(d[0]),
                                            static_cast<std::int32_t>(d[1]), 0, 0, r.c, r.d, unit_of(unit),
                                            attributes, nullptr, nullptr);
      });
}

bool Canvas::draw_image_points(GpImage* image, float x1, float y1, float x2, float y2, float x3, float y3,
                               OptUnit unit, gdip::GpImageAttributes* attributes) {
  const ImageSize s = image_size_of(image);
  // GDI+ reads the three points as the upper left, upper right and lower left corners of a
  // parallelogram and derives the fourth as p2 + p3 - p1. Points (0, 0), (100, 0) and (20, 50) put
  // the lower right corner at (120, 50). Changing the order of the points mirrors or rotates the
  // image.
  const gdip::GpPointF points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  return draw_with(
      OP_DRAW_IMAGE_POINTS,
      [&] { return Offer{as_pointer(points), as_pointer(image), unit_of(unit), as_pointer(attributes)}; },
      [&] {
        return gdip::GdipDrawImagePointsRect(graphics(), image, points, 3, 0, 0, static_cast<float>(s.width),
                                             static_cast<float>(s.height), unit_of(unit), attributes, nullptr,
                                             nullptr);
      });
}

bool Canvas::draw_image_points_i(GpImage* image, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                 std::int32_t x3, std::int32_t y3, OptUnit unit, gdip::GpImageAttributes* attributes) {
  const ImageSize s = image_size_of(image);
  // The order of corners is the same as in draw_image_points: upper left, upper right, lower left.
  const gdip::GpPoint points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  return draw_with(
      OP_DRAW_IMAGE_POINTS_I,
      [&] { return Offer{as_pointer(points), as_pointer(image), unit_of(unit), as_pointer(attributes)}; },
      [&] {
        return gdip::GdipDrawImagePointsRectI(graphics(), image, points, 3, 0, 0,
                                              static_cast<std::int32_t>(s.width), static_cast<std::int32_t>(s.height),
                                              unit_of(unit), attributes, nullptr, nullptr);
      });
}

// Draws a section of the image at a point without giving a destination size. The GDI+ call used
// has no parameter for image attributes, which is why this method takes none; draw_image_part
// accepts them.
bool Canvas::draw_image_part_at(GpImage* image, float x, float y, float sx, float sy, float sw, float sh,
                                OptUnit unit) {
  const RectF source = make_rectf(sx, sy, sw, sh);
  return draw_with(
      OP_DRAW_IMAGE_PART_AT,
      [&] { return Offer{as_pointer(&source), as_pointer(image), unit_of(unit), trunc_value(x), trunc_value(y)}; },
      [&] { return gdip::GdipDrawImagePointRect(graphics(), image, x, y, sx, sy, sw, sh, unit_of(unit)); });
}

bool Canvas::draw_image_part_at_i(GpImage* image, std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy,
                                  std::int32_t sw, std::int32_t sh, OptUnit unit) {
  // Only the source rectangle goes into a record; x and y travel in the Offer as plain values
  // because there is no destination size to go with them.
  const Int4Record source = make_int4_record(sx, sy, sw, sh);
  return draw_with(
      OP_DRAW_IMAGE_PART_AT_I, [&] { return Offer{as_pointer(&source), as_pointer(image), unit_of(unit), x, y}; },
      [&] { return gdip::GdipDrawImagePointRectI(graphics(), image, x, y, sx, sy, sw, sh, unit_of(unit)); });
}

// Copies a section of the image to (x, y), reusing sw and sh as the destination size. With pixel
// units the section is therefore not scaled; draw_image_part_scaled takes a separate destination
// size.
bool Canvas::draw_image_part(GpImage* image, float x, float y, float sx, float sy, float sw, float sh, OptUnit unit,
                             gdip::GpImageAttributes* attributes) {
  const RectF source = make_rectf(sx, sy, sw, sh);
  return draw_with(
      OP_DRAW_IMAGE_PART,
      [&] {
        // Source, image, unit and attributes take four entries, so both coordinates are packed
        // into the fifth. They are cut to integers for that, while the GDI+ call below uses the
        // float position.
        return Offer{as_pointer(&source), as_pointer(image), unit_of(unit), as_pointer(attributes),
                     pack_words(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y))};
      },
      [&] {
        return gdip::GdipDrawImageRectRect(graphics(), image, x, y, sw, sh, sx, sy, sw, sh, unit_of(unit),
                                           attributes, nullptr, nullptr);
      });
}

bool Canvas::draw_image_part_i(GpImage* image, std::int32_t x, std::int32_t y, std::int32_t sx, std::int32_t sy,
                               std::int32_t sw, std::int32_t sh, OptUnit unit, gdip::GpImageAttributes* attributes) {
  const Int4Record source = make_int4_record(sx, sy, sw, sh);
  return draw_with(
      OP_DRAW_IMAGE_PART_I,
      [&] {
        return Offer{as_pointer(&source), as_pointer(image), unit_of(unit), as_pointer(attributes), pack_words(x, y)};
      },
      [&] {
        return gdip::GdipDrawImageRectRectI(graphics(), image, x, y, sw, sh, sx, sy, sw, sh, unit_of(unit),
                                            attributes, nullptr, nullptr);
      });
}

// Maps the source rectangle onto the destination rectangle, scaling each axis on its own: a 50 x
// 50 section drawn into 100 x 25 is doubled in width and halved in height.
bool Canvas::draw_image_part_scaled(GpImage* image, float dx, float dy, float dw, float dh, float sx, float sy,
                                    float sw, float sh, OptUnit unit, gdip::GpImageAttributes* attributes) {
  const RectF destination = make_rectf(dx, dy, dw, dh);
  const RectF source = make_rectf(sx, sy, sw, sh);
  return draw_with(
      OP_DRAW_IMAGE_PART_SCALED,
      [&] {
        // With two rectangles to describe, the destination comes first and the source second,
        // ahead of the image, so the image is the third entry here and not the second as in the
        // methods with one rectangle.
        return Offer{as_pointer(&destination), as_pointer(&source), as_pointer(image), unit_of(unit),
                     as_pointer(attributes)};
      },
      [&] {
        return gdip::GdipDrawImageRectRect(graphics(), image, dx, dy, dw, dh, sx, sy, sw, sh, unit_of(unit),
                                           attributes, nullptr, nullptr);
      });
}

bool Canvas::draw_image_part_scaled_i(GpImage* image, std::int32_t dx, std::int32_t dy, std::int32_t dw,
                                      std::int32_t dh, std::int32_t sx, std::int32_t sy, std::int32_t sw,
                                      std::int32_t sh, OptUnit unit, gdip::GpImageAttributes* attributes) {
  // Both records exist for the Offer; the GDI+ call takes the separate parameters. A change to a
  // coordinate has to be made in both places, or the Offer would describe something other than
  // what is drawn.
  const Int4Record destination = make_int4_record(dx, dy, dw, dh);
  const Int4Record source = make_int4_record(sx, sy, sw, sh);
  return draw_with(
      OP_DRAW_IMAGE_PART_SCALED_I,
      [&] {
        return Offer{as_pointer(&destination), as_pointer(&source), as_pointer(image), unit_of(unit),
                     as_pointer(attributes)};
      },
      [&] {
        return gdip::GdipDrawImageRectRectI(graphics(), image, dx, dy, dw, dh, sx, sy, sw, sh, unit_of(unit),
                                            attributes, nullptr, nullptr);
      });
}

// Combines a source section with a parallelogram as the destination: the corners of the section go
// to the three points, in the order upper left, upper right, lower left, and the size of the
// section does not affect the size drawn.
bool Canvas::draw_image_part_points(GpImage* image, float x1, float y1, float x2, float y2, float x3, float y3,
                                    float sx, float sy, float sw, float sh, OptUnit unit,
                                    gdip::GpImageAttributes* attributes) {
  const gdip::GpPointF points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  const RectF source = make_rectf(sx, sy, sw, sh);
  return draw_with(
      OP_DRAW_IMAGE_PART_POINTS,
      [&] {
        return Offer{as_pointer(points), as_pointer(&source), as_pointer(image), unit_of(unit), as_pointer(attributes)};
      },
      [&] {
        return gdip::GdipDrawImagePointsRect(graphics(), image, points, 3, sx, sy, sw, sh, unit_of(unit),
                                             attributes, nullptr, nullptr);
      });
}

bool Canvas::draw_image_part_points_i(GpImage* image, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                      std::int32_t y2, std::int32_t x3, std::int32_t y3, std::int32_t sx,
                                      std::int32_t sy, std::int32_t sw, std::int32_t sh, OptUnit unit,
                                      gdip::GpImageAttributes* attributes) {
  const gdip::GpPoint points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  // The points array stands in for the destination rectangle as the first entry of the Offer, and
  // this source record follows it as the second.
  const Int4Record source = make_int4_record(sx, sy, sw, sh);
  return draw_with(
      OP_DRAW_IMAGE_PART_POINTS_I,
      [&] {
        return Offer{as_pointer(points), as_pointer(&source), as_pointer(image), unit_of(unit), as_pointer(attributes)};
      },
      [&] {
        return gdip::GdipDrawImagePointsRectI(graphics(), image, points, 3, sx, sy, sw, sh, unit_of(unit),
                                              attributes, nullptr, nullptr);
      });
}

// Calls the hook functions directly instead of going through draw_with, because the drawing takes
// several steps around a temporary attributes object. It returns nothing, and the source rectangle
// is in pixels since there is no unit parameter.
void Canvas::draw_image_alpha(GpImage* image, float dx, float dy, float dw, float dh, float sx, float sy, float sw,
                              float sh, OptF opacity) {
  // The opacity is on a scale of 0 to 255 and loses its fraction here, so 127.9 counts as 127. The
  // hook and the colour matrix both receive this same integer.
  const auto alpha = static_cast<std::int32_t>(opacity.value_or(0));
  // The records are built only when a hook is present. If fire_draw_hook returns true, the method
  // leaves before the attributes object is created, so that path has nothing to release.
  if (find_draw_hook()) {
    const RectF destination = make_rectf(dx, dy, dw, dh);
    const RectF source = make_rectf(sx, sy, sw, sh);
    if (fire_draw_hook(Offer{as_pointer(&destination),
                       as_pointer(&source), as_pointer(image), alpha, 0}, OP_DRAW_IMAGE_ALPHA))
      return;
  }
  gdip::GpImageAttributes* attributes = nullptr;
  gdip::GdipCreateImageAttributes(&attributes);
  set_alpha_matrix(attributes, alpha);
  gdip::GdipDrawImageRectRect(graphics(), image, dx, dy, dw, dh, sx, sy, sw, sh, gdip::UnitPixel, attributes,
                              nullptr, nullptr);
  // The attributes must live until the draw call has returned, and they belong to this method, so
  // they are released here once per call.
  gdip::GdipDisposeImageAttributes(attributes);
}

// --- Arrows ---

namespace {

// Passes the start point and the vector from start to end to arrow_head_points as integers. The
// difference is taken in float and truncated afterwards, which may differ from subtracting
// truncated points: from 0.6 to 2.4 the difference 1.8 becomes 1, whereas 2 - 0 would be 2.
std::array<gdip::GpPointF, 3> head_of(const gdip::GpPointF& start, const gdip::GpPointF& end,
                                      std::optional<std::int32_t> length) {
  return arrow_head_points(static_cast<std::int32_t>(start.X), static_cast<std::int32_t>(start.Y),
                           static_cast<std::int32_t>(end.X - start.X), static_cast<std::int32_t>(end.Y - start.Y),
                           length);
}

}  // namespace

// Offers the whole arrow first; if that is handled, neither shaft nor head is drawn here.
// Otherwise the shaft runs the full way from start to end with its float coordinates, and the head
// is outlined over it with the same pen.
void Canvas::draw_arrow(gdip::GpPen* pen, const gdip::GpPointF& start, const gdip::GpPointF& end, OptI head_length) {
  const bool drawn = handled(OP_DRAW_ARROW, [&] {
    // The pen's colour and width are read inside the callable, so they are queried only if an
    // Offer is built. The width is offered as a whole number: a 1.5 wide pen is reported as 1.
    float width = 0;
    gdip::ARGB colour = 0;
    gdip::GdipGetPenColor(pen, &colour);
    gdip::GdipGetPenWidth(pen, &width);
    return Offer{as_pointer(&start), as_pointer(&end), as_pointer(pen), trunc_value(width), colour};
  });
  if (drawn) return;
  draw_line(pen, start.X, start.Y, end.X, end.Y);
  const auto head = head_of(start, end, head_length);
  draw_polygon(pen, head);
}

// Works like draw_arrow, but the head is filled with the brush and the pen draws only the shaft.
// The Offer holds the brush and pen themselves, without reading the pen's properties.
void Canvas::fill_arrow(gdip::GpBrush* brush, gdip::GpPen* pen, const gdip::GpPointF& start,
                        const gdip::GpPointF& end, OptI head_length) {
  if (handled(OP_FILL_ARROW, [&] { return Offer{as_pointer(&start), as_pointer(&end), as_pointer(brush), as_pointer(pen)}; }))
    return;
  draw_line(pen, start.X, start.Y, end.X, end.Y);
  const auto head = head_of(start, end, head_length);
  fill_polygon(brush, head);
}

// Draws an arrow whose head is an outline of four edges, left unfilled. It makes no Offer of its
// own for the arrow as a whole and builds a temporary pen from the colour and width, so the caller
// supplies no GDI+ objects.
void Canvas::draw_dart_arrow(const gdip::GpPointF& start, const gdip::GpPointF& end, double angle, double side,
                             double notch, gdip::ARGB colour, std::int32_t pen_width) {
  const DartHead h = dart_head_points(start, end, angle, side, notch);
  gdip::GpPen* pen = nullptr;
  gdip::GdipCreatePen1(colour, static_cast<float>(pen_width), gdip::UnitPixel, &pen);
  // The shaft stops at p2, a corner of the head, instead of running on to the tip, so no shaft
  // line crosses from there to end.
  draw_line(pen, start.X, start.Y, h.p2.X, h.p2.Y);
  // The four lines from here trace the closed outline p1, end, p3, p2 and back to p1, with the tip
  // at end. They are separate lines, so the corners get line caps and not the joins a polygon
  // would have.
  draw_line(pen, h.p1.X, h.p1.Y, end.X, end.Y);
  draw_line(pen, end.X, end.Y, h.p3.X, h.p3.Y);
  draw_line(pen, h.p3.X, h.p3.Y, h.p2.X, h.p2.Y);
  draw_line(pen, h.p2.X, h.p2.Y, h.p1.X, h.p1.Y);
  // The pen is owned by this method and may be deleted only after the last line that uses it.
  gdip::GdipDeletePen(pen);
}

}  // namespace toolkit
