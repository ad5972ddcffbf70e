/*
 * Checks the drawing canvas in two ways: through what it offers to a custom-draw routine, and
 * through the pixels it leaves on a bitmap. Each drawing operation first offers its code, shape
 * and four details to the routine of the control or window being painted; a non-zero answer skips
 * the GDI+ drawing, and 0 lets it go on. A recorder plays the routine and keeps the offers for
 * comparison. Further tests cover the flat-brush mode held in the window's record, image sizing
 * and opacity, and the geometry of arrow heads.
 */
#include "toolkit/graphics/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/toolkit/core/test_objects.h"
#include "tests/toolkit/graphics/graphics_test_support.h"
#include "platform/win/gdi.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/graphics/arrow_geometry.h"

namespace toolkit {
namespace {

using support::Value;
using testing::BitmapCanvas;
using testing::DrawRecorder;
using testing::ManagedWindow;
using testing::Offered;
using testing::TestControl;

constexpr gdip::ARGB PEN_ARGB = 0xFF112233;
// A detail whose value is an address made inside the operation: only its presence is checked.
constexpr Value ANY = std::numeric_limits<Value>::min();

// Turns an address into the integer form that offers carry, so pointers can be compared with the
// recorded places.
template <class T>
Value P(const T* p) {
  return as_pointer(p);
}

// What the shape of an offer must be: a float or integer record read at its address, or a value.
struct Shape {
  // The kind says which one of the fields below holds the expectation; the others keep their
  // defaults and are not compared.
  enum Kind { FLOAT, INT, RAW } kind = RAW;
  RectF f;
  Int4Record i;
  Value raw = 0;
};
Shape F(float a, float b, float c, float d) { return {Shape::FLOAT, {a, b, c, d}, {}, 0}; }
Shape I(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) { return {Shape::INT, {}, {a, b, c, d}, 0}; }
Shape R(Value v) { return {Shape::RAW, {}, {}, v}; }

// A window with one control whose custom-draw routine records every offer; a canvas on a memory
// DC painting that control, and the GDI+ objects the operations draw with.
class CanvasHookTest : public testing::FreshWindowTable {
 protected:
  // The record is given its routine, arguments and mouse state before the canvas is created for
  // that control. The cached bitmap comes last because it is built for the canvas's graphics
  // object.
  void SetUp() override {
    index = control.attach(window.hwnd());
    ControlRecord& record = *window.record()->control(index);
    record.custom_draw_routine = recorder.routine();
    record.custom_draw_enabled = true;
    // These four numbers and the text arrive unchanged in places 10 to 14 of an offer, and the
    // mouse state in place 16.
    record.custom_draw_args = {7, 8, 9, 10, "段索引|行索引"};
    record.mouse_state = MOUSE_STATE_PRESSED;
    dc = create_memory_dc({0, 0, 64, 64});
    ASSERT_TRUE(canvas.create_from_hdc(dc, std::nullopt, index, window.hwnd()));
    gdip::GdipCreatePen1(PEN_ARGB, 3, gdip::UnitPixel, &pen);
    gdip::GdipCreateSolidFill(0xFF00FF00, &brush);
    // The picture is deliberately not square, 20 by 10, so that swapped or wrongly derived widths
    // and heights show up in the image cases.
    image = testing::make_bitmap(20, 10, [](int, int) { return 0xFFFF0000u; });
    gdip::GdipCreatePath(gdip::FillModeAlternate, &path);
    gdip::GdipAddPathRectangle(path, 1, 1, 10, 10);
    gdip::GdipCreateRegion(&region);
    gdip::GdipCreateFontFamilyFromName(u"微软雅黑", nullptr, &family);
    gdip::GdipCreateFont(family, 12, 0, gdip::UnitPixel, &font);
    gdip::GdipCreateStringFormat(0, 0, &format);
    gdip::GdipCreateMatrix(&matrix);
    gdip::GdipCreateImageAttributes(&attributes);
    gdip::GdipCreateCachedBitmap(image, canvas.graphics(), &cached);
  }
  // The canvas is released first, while the DC it paints on still exists. Its release also calls
  // the recorder, and the recorder, declared after the canvas, would be destroyed before it. A
  // test that has already released the canvas is fine, since a second release does nothing and
  // answers false.
  void TearDown() override {
    canvas.release();
    delete_dc(dc);
    gdip::GdipDeletePen(pen);
    gdip::GdipDeleteBrush(brush);
    gdip::GdipDisposeImage(image);
    gdip::GdipDeletePath(path);
    gdip::GdipDeleteRegion(region);
    gdip::GdipDeleteFont(font);
    gdip::GdipDeleteFontFamily(family);
    gdip::GdipDeleteStringFormat(format);
    gdip::GdipDeleteMatrix(matrix);
    gdip::GdipDisposeImageAttributes(attributes);
    gdip::GdipDeleteCachedBitmap(cached);
  }

  ManagedWindow window;
  TestControl control;
  std::int32_t index = 0;
  win::HDC dc = 0;
  Canvas canvas;
  DrawRecorder recorder;
  gdip::GpPen* pen = nullptr;
  gdip::GpSolidFill* brush = nullptr;
  gdip::GpBitmap* image = nullptr;
  gdip::GpPath* path = nullptr;
  gdip::GpRegion* region = nullptr;
  gdip::GpFontFamily* family = nullptr;
  gdip::GpFont* font = nullptr;
  gdip::GpStringFormat* format = nullptr;
  gdip::GpMatrix* matrix = nullptr;
  gdip::GpImageAttributes* attributes = nullptr;
  gdip::GpCachedBitmap* cached = nullptr;
};

TEST_F(CanvasHookTest, EveryOperationOffersItsCodeShapeAndDetailsAndIsSkippedWhenHandled) {
  Canvas& c = canvas;
  const Value pen_v = P(pen), brush_v = P(brush), image_v = P(image), pc = PEN_ARGB;
  // Arrays are offered by the caller's own address and not as a copy, so these have to stay in
  // place while the cases run. Most cases pass the number of points or rectangles as a detail.
  const gdip::GpPointF p3f[] = {{1, 1}, {20, 5}, {10, 30}};
  const gdip::GpPoint p3i[] = {{1, 1}, {20, 5}, {10, 30}};
  const gdip::GpPointF p4f[] = {{1, 1}, {20, 5}, {10, 30}, {40, 40}};
  const gdip::GpPoint p4i[] = {{1, 1}, {20, 5}, {10, 30}, {40, 40}};
  const gdip::GpRectF r2f[] = {{1, 1, 5, 5}, {10, 10, 5, 5}};
  const gdip::GpRect r2i[] = {{1, 1, 5, 5}, {10, 10, 5, 5}};
  const gdip::GpPointF start{2, 3}, end{30, 3};
  const std::string text = "中文";
  const std::u16string wide = u"中文";
  const RectF layout{1, 2, 50, 20};
  // One row of the table: the call to make and the offer it must produce. The details are compared
  // with places 6 to 9. records_status is false for the operations whose GDI+ status is not
  // checked after drawing.
  struct Case {
    DrawOp op;
    std::function<void()> call;
    Shape shape;
    std::array<Value, 4> details;
    bool records_status = true;
  };
  // Fractions are cut toward zero when a float becomes an integer detail: an angle of 45.9 is
  // offered as 45, -45.9 as -45, and a position of -1.7 as -1. Scaled images offer the size they
  // will cover, with a missing side taken from the picture, so width 30 gives 30 by 10. Sized
  // images offer the picture's own 20 by 10 whatever size was asked for.
  const Case cases[] = {
      {OP_DRAW_BEZIER, [&] { c.draw_bezier(pen, 1, 2, 3, 4, 5, 6, 7, 8); }, F(1, 2, 3, 4), {ANY, pen_v, 3, pc}},
      {OP_DRAW_BEZIER_I, [&] { c.draw_bezier_i(pen, 1, 2, 3, 4, 5, 6, 7, 8); }, I(1, 2, 3, 4), {ANY, pen_v, 3, pc}},
      {OP_DRAW_BEZIERS, [&] { c.draw_beziers(pen, p4f); }, R(P(p4f)), {pen_v, 3, pc, 4}},
      {OP_DRAW_BEZIERS_I, [&] { c.draw_beziers_i(pen, p4i); }, R(P(p4i)), {pen_v, 3, pc, 4}},
      {OP_DRAW_CLOSED_CURVE, [&] { c.draw_closed_curve(pen, p3f); }, R(P(p3f)), {pen_v, 3, pc, 3}},
      {OP_DRAW_CLOSED_CURVE2, [&] { c.draw_closed_curve2(pen, p3f, 1.5f); }, R(P(p3f)), {pen_v, 3, pc, 1}},
      {OP_DRAW_CLOSED_CURVE2_I, [&] { c.draw_closed_curve2_i(pen, p3i, 2.5f); }, R(P(p3i)), {pen_v, 3, pc, 2}},
      {OP_DRAW_CLOSED_CURVE_I, [&] { c.draw_closed_curve_i(pen, p3i); }, R(P(p3i)), {pen_v, 3, pc, 3}},
      {OP_DRAW_PIE, [&] { c.draw_pie(pen, 1, 2, 30, 40, 45.9f, 90.2f); }, F(1, 2, 30, 40), {45, 90, pen_v, pc}},
      {OP_DRAW_PIE_I, [&] { c.draw_pie_i(pen, 1, 2, 30, 40, -45.9f, 90); }, I(1, 2, 30, 40), {-45, 90, pen_v, pc}},
      {OP_DRAW_POINT, [&] { c.draw_point(pen, 5, 6); }, F(5, 6, 3.4f, 3.4f), {ANY, 3, pc, 0}},
      {OP_DRAW_POINT_I, [&] { c.draw_point_i(pen, 5, 6); }, I(5, 6, 3, 3), {ANY, 3, pc, 0}},
      {OP_DRAW_POLYGON, [&] { c.draw_polygon(pen, p3f); }, R(P(p3f)), {pen_v, 3, pc, 3}},
      {OP_DRAW_POLYGON_I, [&] { c.draw_polygon_i(pen, p3i); }, R(P(p3i)), {pen_v, 3, pc, 3}},
      {OP_DRAW_CACHED_BITMAP, [&] { c.draw_cached_bitmap(cached, 7.9f, -1.7f); }, R(7), {-1, P(cached), 0, 0}},
      {OP_DRAW_ARROW, [&] { c.draw_arrow(pen, start, end); }, R(P(&start)), {P(&end), pen_v, 3, pc}, false},
      {OP_FILL_ARROW, [&] { c.fill_arrow(brush, pen, start, end); }, R(P(&start)), {P(&end), brush_v, pen_v, 0},
       false},
      {OP_DRAW_RECTANGLE, [&] { c.draw_rectangle(pen, 1, 2, 3, 4); }, F(1, 2, 3, 4), {pen_v, 3, pc, 0}},
      {OP_DRAW_RECTANGLE_I, [&] { c.draw_rectangle_i(pen, 1, 2, 3, 4); }, I(1, 2, 3, 4), {pen_v, 3, pc, 0}},
      {OP_DRAW_RECTANGLES, [&] { c.draw_rectangles(pen, r2f); }, R(P(r2f)), {pen_v, 3, pc, 2}},
      {OP_DRAW_RECTANGLES_I, [&] { c.draw_rectangles_i(pen, r2i); }, R(P(r2i)), {pen_v, 3, pc, 2}},
      {OP_DRAW_DRIVER_STRING, [&] { c.draw_driver_string(text, font, brush, p3f, std::nullopt, matrix); },
       R(P(p3f)), {P(text.c_str()), brush_v, P(font), P(matrix)}},
      {OP_DRAW_DRIVER_STRING_W, [&] { c.draw_driver_string_w(wide, font, brush, p3f); }, R(P(p3f)),
       {P(wide.data()), brush_v, P(font), 0}},
      {OP_DRAW_PATH, [&] { c.draw_path(pen, path); }, R(P(path)), {pen_v, 3, pc, 0}},
      {OP_DRAW_CURVE, [&] { c.draw_curve(pen, p3f); }, R(P(p3f)), {pen_v, 3, pc, 3}},
      {OP_DRAW_CURVE_I, [&] { c.draw_curve_i(pen, p3i); }, R(P(p3i)), {pen_v, 3, pc, 3}},
      {OP_DRAW_CURVE2, [&] { c.draw_curve2(pen, p3f, 2.5f); }, R(P(p3f)), {pen_v, 3, pc, 2}},
      {OP_DRAW_CURVE2_I, [&] { c.draw_curve2_i(pen, p3i, 1.5f); }, R(P(p3i)), {pen_v, 3, pc, 1}},
      {OP_DRAW_CURVE3, [&] { c.draw_curve3(pen, p4f, 1, 2, 1.5f); }, R(P(p4f)), {2, 1, pen_v, pc}},
      {OP_DRAW_CURVE3_I, [&] { c.draw_curve3_i(pen, p4i, 1, 2, 2.5f); }, R(P(p4i)), {2, 2, pen_v, pc}},
      {OP_DRAW_IMAGE_ALPHA, [&] { c.draw_image_alpha(image, 1, 2, 3, 4, 5, 6, 7, 8, 127.9f); }, F(1, 2, 3, 4),
       {ANY, image_v, 127, 0}, false},
      {OP_DRAW_IMAGE_AT, [&] { c.draw_image_at(image, 1.5f, 2.5f); }, F(1.5f, 2.5f, 20, 10), {image_v, 2, 0, 0}},
      {OP_DRAW_IMAGE_AT_I, [&] { c.draw_image_at_i(image, 1, 2, 2, attributes); }, I(1, 2, 20, 10),
       {image_v, 2, P(attributes), 0}},
      {OP_DRAW_IMAGE_POINTS, [&] { c.draw_image_points(image, 1, 2, 3, 4, 5, 6); }, F(1, 2, 3, 4),
       {image_v, 2, 0, 0}},
      {OP_DRAW_IMAGE_POINTS_I, [&] { c.draw_image_points_i(image, 1, 2, 3, 4, 5, 6, 2, attributes); },
       I(1, 2, 3, 4), {image_v, 2, P(attributes), 0}},
      {OP_DRAW_IMAGE_PART_POINTS, [&] { c.draw_image_part_points(image, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10); },
       F(1, 2, 3, 4), {ANY, image_v, 2, 0}},
      {OP_DRAW_IMAGE_PART_POINTS_I, [&] { c.draw_image_part_points_i(image, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10); },
       I(1, 2, 3, 4), {ANY, image_v, 2, 0}},
      {OP_DRAW_IMAGE_PART, [&] { c.draw_image_part(image, -1.7f, 3.2f, 1, 2, 3, 4); }, F(1, 2, 3, 4),
       {image_v, 2, 0, pack_words(-1, 3)}},
      {OP_DRAW_IMAGE_PART_I, [&] { c.draw_image_part_i(image, 5, 6, 1, 2, 3, 4); }, I(1, 2, 3, 4),
       {image_v, 2, 0, pack_words(5, 6)}},
      {OP_DRAW_IMAGE_PART_AT, [&] { c.draw_image_part_at(image, 5.9f, 6.1f, 1, 2, 3, 4); }, F(1, 2, 3, 4),
       {image_v, 2, 5, 6}},
      {OP_DRAW_IMAGE_PART_AT_I, [&] { c.draw_image_part_at_i(image, 5, 6, 1, 2, 3, 4); }, I(1, 2, 3, 4),
       {image_v, 2, 5, 6}},
      {OP_DRAW_IMAGE_SCALED, [&] { c.draw_image_scaled(image, 1, 2, 30.0f); }, F(1, 2, 30, 10), {image_v, 2, 0, 0}},
      {OP_DRAW_IMAGE_SCALED_I, [&] { c.draw_image_scaled_i(image, 1, 2, std::nullopt, 40); }, I(1, 2, 20, 40),
       {image_v, 2, 0, 0}},
      {OP_DRAW_IMAGE_SIZED, [&] { c.draw_image_sized(image, 1, 2, std::nullopt, 5.0f); }, F(1, 2, 20, 10),
       {image_v, 2, 0, 0}},
      {OP_DRAW_IMAGE_SIZED_I, [&] { c.draw_image_sized_i(image, 1, 2, 10); }, I(1, 2, 20, 10), {image_v, 2, 0, 0}},
      {OP_DRAW_IMAGE_PART_SCALED, [&] { c.draw_image_part_scaled(image, 1, 2, 3, 4, 5, 6, 7, 8); }, F(1, 2, 3, 4),
       {ANY, image_v, 2, 0}},
      {OP_DRAW_IMAGE_PART_SCALED_I, [&] { c.draw_image_part_scaled_i(image, 1, 2, 3, 4, 5, 6, 7, 8, 2, attributes); },
       I(1, 2, 3, 4), {ANY, image_v, 2, P(attributes)}},
      {OP_DRAW_IMAGE, [&] { c.draw_image(image, -1.7f, 2.9f); }, R(-1), {2, image_v, 0, 0}},
      {OP_DRAW_IMAGE_I, [&] { c.draw_image_i(image, 3, 4); }, R(3), {4, image_v, 0, 0}},
      {OP_DRAW_ELLIPSE, [&] { c.draw_ellipse(pen, 1, 2, 3, 4); }, F(1, 2, 3, 4), {pen_v, 3, pc, 0}},
      {OP_DRAW_ELLIPSE_I, [&] { c.draw_ellipse_i(pen, 1, 2, 3, 4); }, I(1, 2, 3, 4), {pen_v, 3, pc, 0}},
      {OP_DRAW_STRING, [&] { c.draw_string(text, font, brush, &layout, format); }, F(1, 2, 50, 20),
       {P(text.c_str()), brush_v, P(font), P(format)}},
      {OP_DRAW_STRING_W, [&] { c.draw_string_w(wide, font, brush, &layout); }, F(1, 2, 50, 20),
       {P(wide.data()), brush_v, P(font), 0}},
      {OP_DRAW_ARC, [&] { c.draw_arc(pen, 1, 2, 30, 40, 45.9f, 90.2f); }, F(1, 2, 30, 40), {45, 90, pen_v, pc}},
      {OP_DRAW_ARC_I, [&] { c.draw_arc_i(pen, 1, 2, 30, 40, 45.9f, -90.2f); }, I(1, 2, 30, 40),
       {45, -90, pen_v, pc}},
      {OP_DRAW_LINE, [&] { c.draw_line(pen, 1, 2, 3, 4); }, F(1, 2, 3, 4), {pen_v, 3, pc, 0}},
      {OP_DRAW_LINE_I, [&] { c.draw_line_i(pen, 1, 2, 3, 4); }, I(1, 2, 3, 4), {pen_v, 3, pc, 0}},
      {OP_DRAW_LINES, [&] { c.draw_lines(pen, p3f); }, R(P(p3f)), {pen_v, 3, pc, 3}},
      {OP_DRAW_LINES_I, [&] { c.draw_lines_i(pen, p4i); }, R(P(p4i)), {pen_v, 3, pc, 4}},
      {OP_FILL_CLOSED_CURVE, [&] { c.fill_closed_curve(brush, p3f); }, R(P(p3f)), {brush_v, 0, 3, 0}},
      {OP_FILL_CLOSED_CURVE_I, [&] { c.fill_closed_curve_i(brush, p3i); }, R(P(p3i)), {brush_v, 0, 3, 0}},
      {OP_FILL_CLOSED_CURVE2, [&] { c.fill_closed_curve2(brush, p3f, 1.5f, 1); }, R(P(p3f)), {brush_v, 1, 1, 3}},
      {OP_FILL_CLOSED_CURVE2_I, [&] { c.fill_closed_curve2_i(brush, p4i, 2.5f); }, R(P(p4i)), {brush_v, 2, 0, 4}},
      {OP_FILL_PIE, [&] { c.fill_pie(brush, 1, 2, 30, 40, 45.9f, 90.2f); }, F(1, 2, 30, 40), {45, 90, brush_v, 0}},
      {OP_FILL_PIE_I, [&] { c.fill_pie_i(brush, 1, 2, 30, 40, 45.9f, 90.2f); }, I(1, 2, 30, 40),
       {45, 90, brush_v, 0}},
      {OP_FILL_POLYGON, [&] { c.fill_polygon(brush, p3f, 1); }, R(P(p3f)), {brush_v, 0, 3, 1}},
      {OP_FILL_POLYGON_I, [&] { c.fill_polygon_i(brush, p4i); }, R(P(p4i)), {brush_v, 0, 4, 0}},
      {OP_FILL_RECTANGLE, [&] { c.fill_rectangle(brush, 1, 2, 3, 4); }, F(1, 2, 3, 4), {brush_v, 0, 0, 0}},
      {OP_FILL_RECTANGLE_I, [&] { c.fill_rectangle_i(brush, 1, 2, 3, 4); }, I(1, 2, 3, 4), {brush_v, 0, 0, 0}},
      {OP_FILL_RECTANGLES, [&] { c.fill_rectangles(brush, r2f); }, R(P(r2f)), {brush_v, 0, 2, 0}},
      {OP_FILL_RECTANGLES_I, [&] { c.fill_rectangles_i(brush, r2i); }, R(P(r2i)), {brush_v, 0, 2, 0}},
      {OP_FILL_PATH, [&] { c.fill_path(brush, path); }, R(P(path)), {brush_v, 0, 0, 0}},
      {OP_FILL_REGION, [&] { c.fill_region(brush, region); }, R(P(region)), {brush_v, 0, 0, 0}},
      {OP_FILL_ELLIPSE, [&] { c.fill_ellipse(brush, 1, 2, 3, 4); }, F(1, 2, 3, 4), {brush_v, 0, 0, 0}},
      {OP_FILL_ELLIPSE_I, [&] { c.fill_ellipse_i(brush, 1, 2, 3, 4); }, I(1, 2, 3, 4), {brush_v, 0, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.op);
    // The recorder must know beforehand whether place 5 is an address it may read. For a plain
    // value, such as the x of 7 in the cached bitmap case, reading it as a record would access an
    // invalid address.
    recorder.read_shape(k.shape.kind != Shape::RAW);
    // Answered non-zero: the routine drew, the canvas makes no GDI+ call.
    recorder.forget();
    recorder.answer(1);
    // 77 is a marker that the canvas itself would not store here, so finding it unchanged shows
    // that no GDI+ status was recorded.
    last_gdip_status = 77;
    k.call();
    // Exactly one offer is expected even for arrows and points, because their inner operations are
    // reached only when the routine declines.
    ASSERT_EQ(recorder.calls().size(), 1u);
    EXPECT_EQ(last_gdip_status, 77);
    const Offered& o = recorder.calls()[0];
    // The size is asserted before any place is read; places count from 1, so 16 values reach as
    // far as at(16).
    ASSERT_EQ(o.values.size(), 16u);
    EXPECT_EQ(o.op(), k.op);
    EXPECT_EQ(o.at(1), static_cast<Value>(window.hwnd()));
    EXPECT_EQ(o.at(2), index);
    EXPECT_EQ(o.at(3), P(canvas.graphics()));
    EXPECT_EQ(o.at(4), static_cast<Value>(dc));
    switch (k.shape.kind) {
      case Shape::FLOAT:
        EXPECT_EQ(o.shape_f(), k.shape.f);
        break;
      case Shape::INT:
        EXPECT_EQ(o.shape_i(), k.shape.i);
        break;
      case Shape::RAW:
        EXPECT_EQ(o.at(5), k.shape.raw);
        break;
    }
    for (int d = 0; d < 4; ++d) {
      // For a record built inside the operation the address cannot be known here, so the check is
      // only that it is not null.
      if (k.details[static_cast<std::size_t>(d)] == ANY) {
        EXPECT_NE(o.at(6 + d), 0) << "detail " << d + 1;
      } else {
        EXPECT_EQ(o.at(6 + d), k.details[static_cast<std::size_t>(d)]) << "detail " << d + 1;
      }
    }
    // The first and last of the four numbers set in SetUp, 7 and 10, show where the block begins
    // and ends.
    EXPECT_EQ(o.at(10), 7);
    EXPECT_EQ(o.at(13), 10);
    EXPECT_STREQ(reinterpret_cast<const char*>(o.at(14)), "段索引|行索引");
    EXPECT_EQ(o.at(16), MOUSE_STATE_PRESSED);

    // Answered 0: the routine saw it first, then the canvas drew it.
    recorder.forget();
    recorder.answer(0);
    last_gdip_status = 77;
    k.call();
    // More than one offer is allowed here: a declined arrow goes on to offer its line and its
    // polygon, and a declined point its ellipse.
    ASSERT_GE(recorder.calls().size(), 1u);
    EXPECT_EQ(recorder.calls()[0].op(), k.op);
    // A changed marker proves that drawing went on to GDI+ after the routine answered 0.
    if (k.records_status) {
      EXPECT_NE(last_gdip_status, 77);
    }
  }
}

// Without an answer from the routine the point is drawn as a filled ellipse in the same rectangle,
// which brings a second offer. Circles have no code of their own: they reach the routine as
// ellipses.
TEST_F(CanvasHookTest, PointIsOfferedAgainAsAnEllipseFillAndCirclesAsEllipses) {
  canvas.draw_point(pen, 4, 5);
  ASSERT_EQ(recorder.calls().size(), 2u);
  EXPECT_EQ(recorder.calls()[1].op(), OP_FILL_ELLIPSE);
  EXPECT_EQ(recorder.calls()[1].shape_f(), (RectF{4, 5, 3.4f, 3.4f}));

  recorder.forget();
  // The two coordinates are the corner of the bounding box and not the centre, and the third
  // number is used as both width and height. The integer forms cut it, so 30.9 becomes 30 and 5.5
  // becomes 5.
  canvas.draw_circle(pen, 10, 20, 30);
  canvas.draw_circle_i(pen, 10, 20, 30.9f);
  canvas.fill_circle_i(brush, 1, 2, 5.5f);
  ASSERT_EQ(recorder.calls().size(), 3u);
  EXPECT_EQ(recorder.calls()[0].op(), OP_DRAW_ELLIPSE);
  EXPECT_EQ(recorder.calls()[0].shape_f(), (RectF{10, 20, 30, 30}));
  EXPECT_EQ(recorder.calls()[1].op(), OP_DRAW_ELLIPSE_I);
  EXPECT_EQ(recorder.calls()[1].shape_i(), (Int4Record{10, 20, 30, 30}));
  EXPECT_EQ(recorder.calls()[2].op(), OP_FILL_ELLIPSE_I);
  EXPECT_EQ(recorder.calls()[2].shape_i(), (Int4Record{1, 2, 5, 5}));
}

TEST_F(CanvasHookTest, ReleaseOfAControlCanvasSaysDrawingIsFinished) {
  // Kept beforehand because release sets the canvas's pointer to null, while the finishing call
  // still reports the old one.
  const gdip::GpGraphics* graphics = canvas.graphics();
  EXPECT_TRUE(canvas.release());
  ASSERT_EQ(recorder.calls().size(), 1u);
  const Offered& o = recorder.calls()[0];
  // The finishing call has 17 values, one more than a drawing offer, and its text in place 14 is
  // what identifies it.
  ASSERT_EQ(o.values.size(), 17u);
  EXPECT_EQ(o.at(1), static_cast<Value>(window.hwnd()));
  EXPECT_EQ(o.at(2), index);
  EXPECT_EQ(o.at(3), P(graphics));
  EXPECT_EQ(o.at(4), static_cast<Value>(dc));
  EXPECT_STREQ(reinterpret_cast<const char*>(o.at(14)), DRAWING_FINISHED_TEXT);
  EXPECT_EQ(o.at(15), 0);
  EXPECT_EQ(canvas.graphics(), nullptr);
  EXPECT_EQ(canvas.hook_window_index(), 0);
  // A second release has nothing to give back.
  EXPECT_FALSE(canvas.release());
  EXPECT_EQ(recorder.calls().size(), 1u);
}

TEST_F(CanvasHookTest, WindowContextUsesTheWindowsRoutineAndArgsAndNoFinishedCall) {
  DrawRecorder window_recorder;
  WindowRecord& w = *window.record();
  w.custom_draw_routine = window_recorder.routine();
  w.custom_draw_enabled = true;
  w.custom_draw_args = {1, 2, 3, 4, "列索引"};
  // Control 0 means the window itself: its first argument, 1, and its text come through. An index
  // beyond the controls still reaches the window's routine, but with 0 for the argument, the text
  // and the state.
  struct Case {
    Value control;
    Value expected_value1;
    std::int32_t expected_state;
  };
  // The window itself, and a control index past the window's controls (the window decides, but
  // carries no labels and no state).
  for (const Case& k : {Case{0, 1, 0}, Case{index + 5, 0, 0}}) {
    Canvas c;
    ASSERT_TRUE(c.create_from_hdc(dc, std::nullopt, k.control, window.hwnd()));
    window_recorder.forget();
    EXPECT_TRUE(c.fill_rectangle(brush, 0, 0, 4, 4));
    ASSERT_EQ(window_recorder.calls().size(), 1u);
    const Offered& o = window_recorder.calls()[0];
    EXPECT_EQ(o.at(2), k.control);
    EXPECT_EQ(o.at(10), k.expected_value1);
    EXPECT_EQ(o.at(16), k.expected_state);
    if (k.control == 0) {
      EXPECT_STREQ(reinterpret_cast<const char*>(o.at(14)), "列索引");
    } else {
      EXPECT_EQ(o.at(14), 0);
    }
    // The log is cleared between the fill and the release, so what is counted next is the
    // finishing call alone.
    window_recorder.forget();
    c.release();
    // The window's own context ends silently, while the context with a control index that matches
    // no control still gets its finishing call.
    EXPECT_EQ(window_recorder.calls().size(), k.control == 0 ? 0u : 1u);
  }
  // The control's recorder must stay empty throughout, although its routine is enabled and the DC
  // is the same one.
  EXPECT_TRUE(recorder.calls().empty());
}

// In each of the three cases the fill must still succeed: the missing offer must not turn into
// missing drawing.
TEST_F(CanvasHookTest, NothingIsOfferedWithoutAnEnabledRoutineADcOrAWindowContext) {
  // A disabled routine.
  window.record()->control(index)->custom_draw_enabled = false;
  EXPECT_TRUE(canvas.fill_rectangle(brush, 0, 0, 4, 4));
  // Enabled again so that the next case depends on the zero DC alone and not on the disabled
  // routine.
  window.record()->control(index)->custom_draw_enabled = true;
  // A context with a zero DC.
  canvas.set_hook_context(0, window.hwnd(), window.index(), index, 0);
  EXPECT_TRUE(canvas.fill_rectangle(brush, 0, 0, 4, 4));
  // A canvas made on a bitmap.
  BitmapCanvas on_bitmap(8, 8);
  EXPECT_TRUE(on_bitmap.canvas().fill_rectangle(brush, 0, 0, 4, 4));
  EXPECT_EQ(on_bitmap.canvas().hook_window(), 0u);
  EXPECT_TRUE(recorder.calls().empty());
}

// With a last argument of 1 the control index is read as the id of a routine object, and the
// control's record is not consulted. Id 0 therefore means that nobody is asked, even though the
// window has a control with an enabled routine.
TEST_F(CanvasHookTest, HookModeOneTakesTheRoutineFromTheControlIndex) {
  DrawRecorder menu;
  Canvas none;
  ASSERT_TRUE(none.create_from_hdc(dc, std::nullopt, 0, window.hwnd(), 1));
  EXPECT_TRUE(none.draw_line(pen, 0, 0, 5, 5));
  none.release();
  EXPECT_TRUE(menu.calls().empty());

  Canvas c;
  ASSERT_TRUE(c.create_from_hdc(dc, std::nullopt, menu.routine().id(), window.hwnd(), 1));
  EXPECT_TRUE(c.draw_line(pen, 0, 0, 5, 5));
  ASSERT_EQ(menu.calls().size(), 1u);
  const Offered& o = menu.calls()[0];
  EXPECT_EQ(o.op(), OP_DRAW_LINE);
  // These places carry a control's arguments, text and mouse state elsewhere. Here there is no
  // record to take them from, so they stay 0.
  for (int place : {10, 11, 12, 13, 14, 16}) EXPECT_EQ(o.at(place), 0) << place;
  c.release();
  ASSERT_EQ(menu.calls().size(), 2u);
  EXPECT_STREQ(reinterpret_cast<const char*>(menu.calls()[1].at(14)), DRAWING_FINISHED_TEXT);
  EXPECT_TRUE(recorder.calls().empty());
}

TEST_F(CanvasHookTest, CreateFromWindowTwiceGivesTheFirstDcBack) {
  Canvas c;
  ASSERT_TRUE(c.create_from_window(window.hwnd(), std::nullopt, std::nullopt, index));
  EXPECT_EQ(c.hook_window_index(), window.index());
  EXPECT_EQ(c.hook_control_index(), index);
  // Remembered now because the second create replaces it, and the check below needs the old
  // handle.
  const win::HDC first = c.hook_dc();
  EXPECT_NE(first, 0u);
  ASSERT_TRUE(c.create_from_window(window.hwnd(), 1));
  // The second call names no control, so the index from the first call must not linger.
  EXPECT_EQ(c.hook_control_index(), 0);
  // The first DC was released by the second create.
  EXPECT_EQ(win::ReleaseDC(window.hwnd(), first), 0);
  EXPECT_TRUE(c.release());
  EXPECT_FALSE(c.release());
}

// --- Flat brushes ---

class FlatBrushTest : public CanvasHookTest {
 protected:
  // Fills (0, 0, 40, 10) with the brush under the flat-brush mode; answers the fill's result.
  bool fill(gdip::GpBrush* b, std::int32_t mode) {
    // The mode lives in the window's record and is set right before each fill, so one canvas can
    // be used for every mode.
    window.record()->flat_brush_mode = mode;
    return target.canvas().fill_rectangle(b, 0, 0, 40, 10);
  }
  void SetUp() override {
    CanvasHookTest::SetUp();
    // The control's routine is switched off so that fills go straight to drawing and the result
    // depends on the brush handling alone.
    window.record()->control(index)->custom_draw_enabled = false;
    // A canvas made on a bitmap has no window, and without one the flat-brush mode would not
    // apply. This ties it to the fixture's window while the pixels still land in the bitmap.
    target.canvas().set_hook_context(dc, window.hwnd(), window.index(), index, 0);
  }
  BitmapCanvas target{40, 10};
};

TEST_F(FlatBrushTest, GradientsPaintAsOneColourAndTexturesNotAtAll) {
  const gdip::GpPointF from{0, 0}, to{40, 0};
  gdip::GpLineGradient* red_blue = nullptr;
  gdip::GdipCreateLineBrush(&from, &to, 0xFFFF0000, 0xFF0000FF, gdip::WrapModeTile, &red_blue);
  // The first colour is 0, so the flat form has to fall back to the second, blue.
  gdip::GpLineGradient* none_blue = nullptr;
  gdip::GdipCreateLineBrush(&from, &to, 0, 0xFF0000FF, gdip::WrapModeTile, &none_blue);
  const gdip::GpPointF corners[] = {{0, 0}, {40, 0}, {40, 10}};
  gdip::GpPathGradient* path_gradient = nullptr;
  gdip::GdipCreatePathGradient(corners, 3, gdip::WrapModeClamp, &path_gradient);
  // The centre is set to 0 and so is the first surround colour below. The green in second place is
  // the first usable one, and that is the colour the flat fill must take.
  gdip::GdipSetPathGradientCenterColor(path_gradient, 0);
  const gdip::ARGB surround[] = {0, 0xFF00FF00, 0xFF0000FF};
  gdip::INT count = 3;
  gdip::GdipSetPathGradientSurroundColorsWithCount(path_gradient, surround, &count);
  gdip::GpHatch* hatch = nullptr;
  gdip::GdipCreateHatchBrush(gdip::HatchStyleCross, 0xFFFFFF00, 0xFF000000, &hatch);
  gdip::GpTexture* texture = nullptr;
  gdip::GdipCreateTexture(image, gdip::WrapModeTile, &texture);

  // Two pixels near opposite ends are compared: equal values mean one flat colour, while different
  // values mean the gradient was kept.
  struct Case {
    const char* name;
    gdip::GpBrush* brush;
    std::int32_t mode;
    bool drawn;
    gdip::ARGB left;   // at (2, 5)
    gdip::ARGB right;  // at (37, 5)
  };
  // In mode 0 the gradient runs over 40 pixels. The middle of pixel 2 lies at 2.5 / 40 = 0.0625,
  // so about 16 of 255 has already turned from red to blue; pixel 37 mirrors that at the other
  // end.
  const Case cases[] = {
      {"gradient as its first colour", red_blue, 2, true, 0xFFFF0000, 0xFFFF0000},
      {"gradient without a first colour", none_blue, 2, true, 0xFF0000FF, 0xFF0000FF},
      {"path gradient as its first surround colour", path_gradient, 2, true, 0xFF00FF00, 0xFF00FF00},
      {"hatch as its foreground", hatch, 3, true, 0xFFFFFF00, 0xFFFFFF00},
      {"texture not at all", texture, 2, false, 0, 0},
      {"mode 1 skips a hatch", hatch, 1, false, 0, 0},
      {"solid brush unchanged", brush, 1, true, 0xFF00FF00, 0xFF00FF00},
      {"mode 0 keeps the gradient", red_blue, 0, true, 0xFFF0000F, 0xFF0F00F0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Cleared to transparent each time, because the cases that draw nothing expect 0 and would
    // otherwise see the previous fill.
    gdip::GdipGraphicsClear(target.canvas().graphics(), 0);
    last_gdip_status = 77;
    EXPECT_EQ(fill(k.brush, k.mode), k.drawn);
    // A skipped brush makes the fill answer false without recording any GDI+ status, so the marker
    // stays.
    if (!k.drawn) {
      EXPECT_EQ(last_gdip_status, 77);
    }
    EXPECT_PIXEL_NEAR(target.pixel(2, 5), k.left);
    EXPECT_PIXEL_NEAR(target.pixel(37, 5), k.right);
  }
  // The solid brush is not in this list because it belongs to the fixture, whose TearDown deletes
  // it.
  for (gdip::GpBrush* b : std::initializer_list<gdip::GpBrush*>{red_blue, none_blue, path_gradient, hatch, texture})
    gdip::GdipDeleteBrush(b);
}

TEST_F(FlatBrushTest, ACanvasWithoutALiveWindowKeepsEveryBrush) {
  gdip::GpTexture* texture = nullptr;
  gdip::GdipCreateTexture(image, gdip::WrapModeTile, &texture);
  window.record()->flat_brush_mode = 1;
  BitmapCanvas plain(40, 10);
  // Both outputs start with values the call must change, so the checks below prove that
  // resolve_brush writes them even when it hands the same brush back.
  bool made = true;
  std::int32_t type = -1;
  EXPECT_EQ(plain.canvas().resolve_brush(texture, &made, &type), texture);
  EXPECT_FALSE(made);
  EXPECT_EQ(type, gdip::BrushTypeTextureFill);
  // Mode 1 is set on the fixture's window and would skip a brush that is not solid, but this
  // canvas is tied to no window, so the texture is drawn.
  EXPECT_TRUE(plain.canvas().fill_rectangle(texture, 0, 0, 40, 10));
  EXPECT_PIXEL_NEAR(plain.pixel(5, 5), 0xFFFF0000);
  gdip::GdipDeleteBrush(texture);
}

// --- Images ---

TEST(CanvasImages, SizedKeepsTheAspectRatioScaledDoesNot) {
  gdip::GpBitmap* image = testing::make_bitmap(20, 10, [](int, int) { return 0xFF0000FFu; });
  struct Case {
    const char* name;
    std::function<bool(Canvas&)> draw;
    int last_x, last_y;  // the last covered pixel of the destination from (0, 0)
  };
  // The picture is 20 by 10. Sized with height 5 gives the width 20 * 5 / 10 = 10, so the last
  // covered pixel is (9, 4). With both sides given they are used as they are. Scaled with width 30
  // keeps the height 10 and so stretches the picture.
  const Case cases[] = {
      {"sized by height", [&](Canvas& c) { return c.draw_image_sized(image, 0, 0, std::nullopt, 5.0f); }, 9, 4},
      {"sized by width", [&](Canvas& c) { return c.draw_image_sized_i(image, 0, 0, 10); }, 9, 4},
      {"sized by both", [&](Canvas& c) { return c.draw_image_sized(image, 0, 0, 30.0f, 6.0f); }, 29, 5},
      {"scaled by width only", [&](Canvas& c) { return c.draw_image_scaled(image, 0, 0, 30.0f); }, 29, 9},
      {"scaled to its own size", [&](Canvas& c) { return c.draw_image_scaled_i(image, 0, 0); }, 19, 9},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A fresh target for each case keeps the checks for uncovered pixels free of earlier drawing.
    // At 40 by 20 it has room for the widest case plus the two pixels probed beyond it.
    BitmapCanvas target(40, 20);
    EXPECT_TRUE(k.draw(target.canvas()));
    // The edge pixel of a stretched image may be blended: covered means mostly opaque blue.
    EXPECT_PIXEL_NEAR(target.pixel(k.last_x - 1, k.last_y - 1), 0xFF0000FF);
    EXPECT_GE(target.pixel(k.last_x, k.last_y) >> 24, 0x80u);
    // The probes stand two pixels past the last covered one, which leaves a pixel for blending at
    // the edge.
    EXPECT_PIXEL_NEAR(target.pixel(k.last_x + 2, k.last_y), 0);
    EXPECT_PIXEL_NEAR(target.pixel(k.last_x, k.last_y + 2), 0);
  }
  gdip::GdipDisposeImage(image);
}

TEST(CanvasImages, AlphaScalesTheOpacityAndPartsDrawTheirSource) {
  // The left half is red and the right half green, so the colour found tells which part of the
  // source was drawn.
  gdip::GpBitmap* image = testing::make_bitmap(20, 10, [](int x, int) { return x < 10 ? 0xFFFF0000u : 0xFF00FF00u; });
  BitmapCanvas target(40, 20);
  // The opacity runs up to 255 and is cut to a whole number: 127.9 becomes 127, or 0x7F, which is
  // the alpha expected from the opaque source.
  target.canvas().draw_image_alpha(image, 0, 0, 20, 10, 0, 0, 20, 10, 127.9f);
  EXPECT_PIXEL_NEAR(target.pixel(2, 2), 0x7FFF0000);
  target.canvas().draw_image_alpha(image, 0, 10, 20, 10, 0, 0, 20, 10, 255.0f);
  EXPECT_PIXEL_NEAR(target.pixel(2, 12), 0xFFFF0000);
  // The green half of the source at (25, 0) at its own size.
  EXPECT_TRUE(target.canvas().draw_image_part_i(image, 25, 0, 10, 0, 10, 10));
  // The part covers x from 25 to 34, so pixel 26 lies inside it and pixel 36 just beyond.
  EXPECT_PIXEL_NEAR(target.pixel(26, 5), 0xFF00FF00);
  EXPECT_PIXEL_NEAR(target.pixel(36, 5), 0);
  gdip::GdipDisposeImage(image);
}

TEST(CanvasImages, AnInvalidImageFailsWithItsStatus) {
  BitmapCanvas target(8, 8);
  // A null picture has no size to read, so the call answers false and leaves the reason in
  // last_gdip_status.
  EXPECT_FALSE(target.canvas().draw_image_scaled(nullptr, 0, 0, 4.0f, 4.0f));
  EXPECT_NE(last_gdip_status, gdip::Ok);
}

// --- Arrows ---

TEST(ArrowGeometry, HeadCornersLieThirtyDegreesEitherSideTowardTheStart) {
  struct Case {
    std::int32_t dx, dy;
    gdip::GpPointF tip, c1, c2;
  };
  // Without a given length the head is 10 long: 10 * cos 30 = 8.66 back and 10 * sin 30 = 5 to
  // each side, rounded to the nearest pixel, so 110 - 8.66 becomes 101. A zero distance has no
  // direction; the tip is then the start, and the corners lie 5 away along a fixed diagonal.
  const Case cases[] = {
      {10, 0, {110, 50}, {101, 55}, {101, 45}},
      {0, 10, {100, 60}, {95, 51}, {105, 51}},
      {0, 0, {100, 50}, {105, 45}, {95, 55}},
      {-10, 0, {90, 50}, {99, 45}, {99, 55}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.dx << "," << k.dy);
    const auto h = arrow_head_points(100, 50, k.dx, k.dy);
    EXPECT_EQ(h[0].X, k.tip.X);
    EXPECT_EQ(h[0].Y, k.tip.Y);
    EXPECT_EQ(h[1].X, k.c1.X);
    EXPECT_EQ(h[1].Y, k.c1.Y);
    EXPECT_EQ(h[2].X, k.c2.X);
    EXPECT_EQ(h[2].Y, k.c2.Y);
  }
  // Any direction: both corners within a pixel of the head length, at 30 degrees from the shaft.
  for (int degrees = 5; degrees < 360; degrees += 25) {
    const double t = degrees * 3.14159265358979 / 180;
    // The end is rounded to whole pixels because the function takes integers, so the direction is
    // computed again below from dx and dy and not from the angle.
    const auto dx = static_cast<std::int32_t>(std::lround(40 * std::cos(t)));
    const auto dy = static_cast<std::int32_t>(std::lround(40 * std::sin(t)));
    const auto h = arrow_head_points(0, 0, dx, dy, 20);
    // The direction from the tip back to the start, against which both corners are measured.
    const double back = std::atan2(-dy, -dx);
    for (int corner : {1, 2}) {
      const double vx = h[static_cast<std::size_t>(corner)].X - h[0].X;
      const double vy = h[static_cast<std::size_t>(corner)].Y - h[0].Y;
      EXPECT_NEAR(std::hypot(vx, vy), 20, 1.0) << degrees;
      // Wraps the difference into -pi to pi; otherwise two directions on either side of the atan2
      // jump would seem almost a full turn apart.
      const double off = std::remainder(std::atan2(vy, vx) - back, 2 * 3.14159265358979);
      // Rounding a corner can shift it by up to about 0.7 pixel, which at length 20 is about 0.035
      // radian, so 0.06 leaves room for that and still pins the angle.
      EXPECT_NEAR(std::abs(off), 3.14159265358979 / 6, 0.06) << degrees;
    }
  }
}

TEST_F(CanvasHookTest, ArrowLineEndsAtTheEndPointAndItsHeadAtTheTruncatedDistance) {
  const gdip::GpPointF start{10.7f, 20}, end{20.2f, 20};
  canvas.draw_arrow(pen, start, end);
  // The routine declines, so the arrow's own offer is followed by those of its two parts, the
  // shaft and the head.
  ASSERT_EQ(recorder.calls().size(), 3u);
  EXPECT_EQ(recorder.calls()[0].op(), OP_DRAW_ARROW);
  EXPECT_EQ(recorder.calls()[1].op(), OP_DRAW_LINE);
  EXPECT_EQ(recorder.calls()[1].shape_f(), (RectF{10.7f, 20, 20.2f, 20}));
  EXPECT_EQ(recorder.calls()[2].op(), OP_DRAW_POLYGON);
  // The polygon's first point is the tip: 10 + trunc(9.5).
  EXPECT_EQ(recorder.calls()[2].shape_f().x, 19);
  EXPECT_EQ(recorder.calls()[2].shape_f().y, 20);

  recorder.forget();
  // The filled form offers the same sequence but ends in a filled polygon, whose first detail is
  // the brush that was passed in.
  canvas.fill_arrow(brush, pen, start, end, 6);
  ASSERT_EQ(recorder.calls().size(), 3u);
  EXPECT_EQ(recorder.calls()[2].op(), OP_FILL_POLYGON);
  EXPECT_EQ(recorder.calls()[2].at(6), P(brush));
}

TEST(ArrowGeometry, DartHeadSidesAndNotch) {
  const gdip::GpPointF b{50, 50};
  const double angle = 25, side = 12, notch = 5;
  // Four starts lie straight along the axes and four in the different quadrants, so vertical
  // shafts and every sign of the slope are covered.
  const gdip::GpPointF starts[] = {{50, 90}, {50, 10}, {90, 50}, {10, 50}, {80, 70}, {80, 20}, {20, 75}, {15, 30}};
  for (const gdip::GpPointF& a : starts) {
    SCOPED_TRACE(::testing::Message() << a.X << "," << a.Y);
    const DartHead h = dart_head_points(a, b, angle, side, notch);
    const double len = std::hypot(a.X - b.X, a.Y - b.Y);
    // The unit vector points from the tip back along the shaft, the way in which both the notch
    // and the side corners lie.
    const double ux = (a.X - b.X) / len, uy = (a.Y - b.Y) / len;
    // The notch lies on the shaft, `notch` from the tip.
    EXPECT_NEAR(h.p2.X, b.X + notch * ux, 1e-3);
    EXPECT_NEAR(h.p2.Y, b.Y + notch * uy, 1e-3);
    for (const gdip::GpPointF& p : {h.p1, h.p3}) {
      const double vx = p.X - b.X, vy = p.Y - b.Y;
      EXPECT_NEAR(std::hypot(vx, vy), side, 1e-3);
      // The dot product over the side length is the cosine of the angle to the shaft, so its arc
      // cosine has to return the 25 degrees passed in.
      EXPECT_NEAR(std::acos((vx * ux + vy * uy) / side) * 180 / 3.1415926535, angle, 1e-2);
    }
    // The two sides lie on either side of the shaft.
    const double cross1 = (h.p1.X - b.X) * uy - (h.p1.Y - b.Y) * ux;
    const double cross3 = (h.p3.X - b.X) * uy - (h.p3.Y - b.Y) * ux;
    // The sign of a cross product tells the side of the shaft, so a negative product means the two
    // corners are on opposite sides.
    EXPECT_LT(cross1 * cross3, 0);
  }
}

TEST_F(CanvasHookTest, DartIsFiveLineStrokesInOrder) {
  const gdip::GpPointF a{50, 90}, b{50, 50};
  const DartHead h = dart_head_points(a, b, 30, 10, 4);
  // The tip is at y 50 and the start lies below it, so a notch of 4 gives 50 + 4 = 54.
  EXPECT_EQ(h.p2.Y, 54);
  canvas.draw_dart_arrow(a, b, 30, 10, 4, 0xFF0000FF, 2);
  // The shaft stops at the notch and not at the tip. The other four strokes run round the head:
  // first side to tip, tip to second side, second side to notch, notch back to first side.
  const RectF expected[] = {{a.X, a.Y, h.p2.X, h.p2.Y},
                            {h.p1.X, h.p1.Y, b.X, b.Y},
                            {b.X, b.Y, h.p3.X, h.p3.Y},
                            {h.p3.X, h.p3.Y, h.p2.X, h.p2.Y},
                            {h.p2.X, h.p2.Y, h.p1.X, h.p1.Y}};
  ASSERT_EQ(recorder.calls().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(recorder.calls()[i].op(), OP_DRAW_LINE);
    EXPECT_EQ(recorder.calls()[i].shape_f(), expected[i]) << i;
    // A line offers its pen's width in place 7 and its colour in place 8, so these show that the
    // pen was made from the colour and width arguments.
    EXPECT_EQ(static_cast<gdip::ARGB>(recorder.calls()[i].at(8)), 0xFF0000FFu);
    EXPECT_EQ(recorder.calls()[i].at(7), 2);
  }
}

TEST(CanvasArrows, ArrowPixelsShowTheShaftAndTheHead) {
  BitmapCanvas target(60, 30);
  gdip::GpPen* pen = nullptr;
  gdip::GdipCreatePen1(0xFF000000, 1, gdip::UnitPixel, &pen);
  gdip::GpSolidFill* fill = nullptr;
  gdip::GdipCreateSolidFill(0xFFFF0000, &fill);
  // The tip is at x 55 and the head is 20 long, so its corners lie near x 38 at y 5 and y 25. At x
  // 45 the head reaches about 6 to each side, which puts (45, 19) inside and (45, 26) outside.
  target.canvas().fill_arrow(fill, pen, {5, 15}, {55, 15}, 20);
  // Shaft, the filled head just behind the tip, and nothing beside the shaft far from the head.
  EXPECT_PIXEL_NEAR(target.pixel(15, 15), 0xFF000000);
  EXPECT_PIXEL_NEAR(target.pixel(45, 19), 0xFFFF0000);
  // Four pixels below the shaft and well before the head begins, so nothing may be painted there.
  EXPECT_PIXEL_NEAR(target.pixel(15, 19), 0);
  EXPECT_PIXEL_NEAR(target.pixel(45, 26), 0);
  gdip::GdipDeletePen(pen);
  gdip::GdipDeleteBrush(fill);
}

}  // namespace
}  // namespace toolkit
