#include <cstring>

#include "platform/gdiplus/gp_graphics.h"
#include "tests/platform/gdiplus/gdip_fixture.h"

namespace gdip::testing {
namespace {

using Drawing = Canvas;

TEST_F(Drawing, FillRectangleCoversItsPixelsWithAndWithoutAntialiasing) {
  struct Case {
    SmoothingMode mode;
    PixelOffsetMode offset;
  } cases[] = {{SmoothingModeNone, PixelOffsetModeDefault}, {SmoothingModeAntiAlias, PixelOffsetModeHalf}};
  for (const Case& c : cases) {
    ASSERT_EQ(GdipGraphicsClear(m_graphics, 0), Ok);
    ASSERT_EQ(GdipSetSmoothingMode(m_graphics, c.mode), Ok);
    ASSERT_EQ(GdipSetPixelOffsetMode(m_graphics, c.offset), Ok);
    fill_rect(0xFFFF0000, 10, 10, 20, 20);
    EXPECT_PIXEL(10, 10, 0xFFFF0000);
    EXPECT_PIXEL(29, 29, 0xFFFF0000);
    EXPECT_PIXEL(30, 30, 0);
    EXPECT_PIXEL(9, 20, 0);
  }
}

TEST_F(Drawing, AntialiasedEllipseHasSoftEdgeAliasedHasNone) {
  GpSolidFill* brush = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF0000FF, &brush), Ok);
  ASSERT_EQ(GdipSetSmoothingMode(m_graphics, SmoothingModeAntiAlias), Ok);
  ASSERT_EQ(GdipFillEllipse(m_graphics, brush, 4, 4, 56, 56), Ok);
  int partial = 0;
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 64; ++y) {
      ARGB a = pixel(x, y) >> 24;
      if (a > 0 && a < 255) ++partial;
    }
  EXPECT_GT(partial, 20);
  EXPECT_PIXEL(32, 32, 0xFF0000FF);
  EXPECT_PIXEL(5, 5, 0);
  ASSERT_EQ(GdipGraphicsClear(m_graphics, 0), Ok);
  ASSERT_EQ(GdipSetSmoothingMode(m_graphics, SmoothingModeNone), Ok);
  ASSERT_EQ(GdipFillEllipse(m_graphics, brush, 4, 4, 56, 56), Ok);
  for (int x = 0; x < 64; ++x)
    for (int y = 0; y < 64; ++y) {
      ARGB a = pixel(x, y) >> 24;
      ASSERT_TRUE(a == 0 || a == 255) << x << "," << y;
    }
  GdipDeleteBrush(brush);
}

TEST_F(Drawing, OnePixelPenDrawsOnThePixelsOfItsCoordinates) {
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(0xFF00FF00, 1, UnitPixel, &pen), Ok);
  ASSERT_EQ(GdipDrawRectangleI(m_graphics, pen, 10, 10, 20, 20), Ok);
  EXPECT_PIXEL(10, 20, 0xFF00FF00);
  EXPECT_PIXEL(30, 20, 0xFF00FF00);
  EXPECT_PIXEL(20, 10, 0xFF00FF00);
  EXPECT_PIXEL(20, 30, 0xFF00FF00);
  EXPECT_PIXEL(20, 20, 0);
  EXPECT_PIXEL(11, 20, 0);
  REAL width = 0;
  ARGB colour = 0;
  ASSERT_EQ(GdipGetPenWidth(pen, &width), Ok);
  ASSERT_EQ(GdipGetPenColor(pen, &colour), Ok);
  EXPECT_EQ(width, 1.0f);
  EXPECT_EQ(colour, 0xFF00FF00u);
  GdipDeletePen(pen);
}

TEST_F(Drawing, DashedLineLeavesGaps) {
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(0xFF000000, 2, UnitPixel, &pen), Ok);
  ASSERT_EQ(GdipSetPenDashStyle(pen, DashStyleDash), Ok);
  ASSERT_EQ(GdipDrawLineI(m_graphics, pen, 0, 20, 63, 20), Ok);
  // Dashes of 6 pixels, gaps of 2.
  EXPECT_PIXEL(2, 20, 0xFF000000);
  EXPECT_PIXEL(7, 20, 0);
  EXPECT_PIXEL(10, 20, 0xFF000000);
  EXPECT_EQ(GdipSetPenDashStyle(pen, static_cast<DashStyle>(9)), InvalidParameter);
  GdipDeletePen(pen);
}

TEST_F(Drawing, HatchBrushAlternatesColoursAndReportsThem) {
  GpHatch* hatch = nullptr;
  ASSERT_EQ(GdipCreateHatchBrush(HatchStyleHorizontal, 0xFFFF0000, 0xFF0000FF, &hatch), Ok);
  GpBrushType type;
  ASSERT_EQ(GdipGetBrushType(reinterpret_cast<GpBrush*>(hatch), &type), Ok);
  EXPECT_EQ(type, BrushTypeHatchFill);
  ARGB fore = 0;
  ASSERT_EQ(GdipGetHatchForegroundColor(hatch, &fore), Ok);
  EXPECT_EQ(fore, 0xFFFF0000u);
  ASSERT_EQ(GdipFillRectangleI(m_graphics, reinterpret_cast<GpBrush*>(hatch), 0, 0, 64, 64), Ok);
  EXPECT_PIXEL(5, 0, 0xFFFF0000);
  EXPECT_PIXEL(5, 3, 0xFF0000FF);
  EXPECT_PIXEL(5, 8, 0xFFFF0000);
  GdipDeleteBrush(reinterpret_cast<GpBrush*>(hatch));
}

// A 2 x 2 image: red, green / blue, white.
GpBitmap* quad_image() {
  GpBitmap* image = nullptr;
  GdipCreateBitmapFromScan0(2, 2, 0, PixelFormat32bppARGB, nullptr, &image);
  GdipBitmapSetPixel(image, 0, 0, 0xFFFF0000);
  GdipBitmapSetPixel(image, 1, 0, 0xFF00FF00);
  GdipBitmapSetPixel(image, 0, 1, 0xFF0000FF);
  GdipBitmapSetPixel(image, 1, 1, 0xFFFFFFFF);
  return image;
}

TEST_F(Drawing, TextureTilesOrClampsAndFollowsItsTransform) {
  GpBitmap* image = quad_image();
  GpTexture* tile = nullptr;
  ASSERT_EQ(GdipCreateTexture(image, WrapModeTile, &tile), Ok);
  ASSERT_EQ(GdipTranslateTextureTransform(tile, 1, 0, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipSetInterpolationMode(m_graphics, InterpolationModeNearestNeighbor), Ok);
  ASSERT_EQ(GdipFillRectangleI(m_graphics, reinterpret_cast<GpBrush*>(tile), 0, 0, 8, 8), Ok);
  // Shifted by one pixel: the green column comes first.
  EXPECT_PIXEL(0, 0, 0xFF00FF00);
  EXPECT_PIXEL(1, 0, 0xFFFF0000);
  EXPECT_PIXEL(4, 1, 0xFFFFFFFF);
  EXPECT_PIXEL(7, 7, 0xFF0000FF);

  GpTexture* clamp = nullptr;
  ASSERT_EQ(GdipCreateTexture(image, WrapModeClamp, &clamp), Ok);
  ASSERT_EQ(GdipFillRectangleI(m_graphics, reinterpret_cast<GpBrush*>(clamp), 20, 0, 10, 10), Ok);
  EXPECT_PIXEL(25, 5, 0);  // only the image's own area is painted, at the world origin
  GdipDeleteBrush(reinterpret_cast<GpBrush*>(tile));
  GdipDeleteBrush(reinterpret_cast<GpBrush*>(clamp));
  GdipDisposeImage(image);
}

TEST_F(Drawing, LinearGradientRunsBetweenItsPointsAndBlends) {
  GpPointF from{0, 0}, to{64, 0};
  GpLineGradient* line = nullptr;
  ASSERT_EQ(GdipCreateLineBrush(&from, &to, 0xFF000000, 0xFFFFFFFF, WrapModeTile, &line), Ok);
  ASSERT_EQ(GdipFillRectangleI(m_graphics, reinterpret_cast<GpBrush*>(line), 0, 0, 64, 10), Ok);
  EXPECT_PRED3(near_colour, pixel(1, 5), 0xFF000000u, 12);
  EXPECT_PRED3(near_colour, pixel(32, 5), 0xFF808080u, 12);
  EXPECT_PRED3(near_colour, pixel(62, 5), 0xFFFFFFFFu, 12);
  // A linear blend peaking in the middle: the ends keep the first colour.
  ASSERT_EQ(GdipSetLineLinearBlend(line, 0.5f, 1.0f), Ok);
  ASSERT_EQ(GdipFillRectangleI(m_graphics, reinterpret_cast<GpBrush*>(line), 0, 20, 64, 10), Ok);
  EXPECT_PRED3(near_colour, pixel(1, 25), 0xFF000000u, 16);
  EXPECT_PRED3(near_colour, pixel(32, 25), 0xFFFFFFFFu, 16);
  EXPECT_PRED3(near_colour, pixel(62, 25), 0xFF000000u, 16);
  ARGB colours[2];
  ASSERT_EQ(GdipGetLineColors(line, colours), Ok);
  EXPECT_EQ(colours[0], 0xFF000000u);
  EXPECT_EQ(colours[1], 0xFFFFFFFFu);
  GdipDeleteBrush(reinterpret_cast<GpBrush*>(line));
}

TEST_F(Drawing, PathGradientGoesFromCentreToSurroundWithFocus) {
  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
  ASSERT_EQ(GdipAddPathRectangle(path, 0, 0, 64, 64), Ok);
  GpPathGradient* brush = nullptr;
  ASSERT_EQ(GdipCreatePathGradientFromPath(path, &brush), Ok);
  ASSERT_EQ(GdipSetPathGradientCenterColor(brush, 0xFFFF0000), Ok);
  ARGB surround = 0xFF0000FF;
  INT count = 1;
  ASSERT_EQ(GdipSetPathGradientSurroundColorsWithCount(brush, &surround, &count), Ok);
  ASSERT_EQ(GdipFillRectangleI(m_graphics, reinterpret_cast<GpBrush*>(brush), 0, 0, 64, 64), Ok);
  EXPECT_PRED3(near_colour, pixel(32, 32), 0xFFFF0000u, 20);
  EXPECT_PRED3(near_colour, pixel(1, 32), 0xFF0000FFu, 20);
  ARGB mid = pixel(16, 32);
  EXPECT_GT((mid >> 16) & 0xFF, 60u);
  EXPECT_GT(mid & 0xFF, 60u);
  // With focus scales of one half, the inner half is all centre colour.
  ASSERT_EQ(GdipSetPathGradientFocusScales(brush, 0.5f, 0.5f), Ok);
  ASSERT_EQ(GdipFillRectangleI(m_graphics, reinterpret_cast<GpBrush*>(brush), 0, 0, 64, 64), Ok);
  EXPECT_PRED3(near_colour, pixel(20, 32), 0xFFFF0000u, 12);
  ARGB centre = 0;
  ASSERT_EQ(GdipGetPathGradientCenterColor(brush, &centre), Ok);
  EXPECT_EQ(centre, 0xFFFF0000u);
  INT n = 0;
  ASSERT_EQ(GdipGetPathGradientSurroundColorCount(brush, &n), Ok);
  EXPECT_EQ(n, 1);
  GdipDeleteBrush(reinterpret_cast<GpBrush*>(brush));
  GdipDeletePath(path);
}

TEST_F(Drawing, ClippingByRectanglePathAndRegionWithExclude) {
  ASSERT_EQ(GdipSetClipRectI(m_graphics, 10, 10, 20, 20, CombineModeReplace), Ok);
  ASSERT_EQ(GdipSetClipRectI(m_graphics, 15, 15, 5, 5, CombineModeExclude), Ok);
  fill_rect(0xFFFF0000, 0, 0, 64, 64);
  EXPECT_PIXEL(5, 5, 0);
  EXPECT_PIXEL(12, 12, 0xFFFF0000);
  EXPECT_PIXEL(17, 17, 0);
  EXPECT_PIXEL(35, 12, 0);

  ASSERT_EQ(GdipResetClip(m_graphics), Ok);
  ASSERT_EQ(GdipGraphicsClear(m_graphics, 0), Ok);
  ASSERT_EQ(GdipSetClipRectI(m_graphics, 10, 10, 20, 20, CombineModeReplace), Ok);
  ASSERT_EQ(GdipSetClipRectI(m_graphics, 20, 0, 30, 64, CombineModeIntersect), Ok);
  ASSERT_EQ(GdipGraphicsClear(m_graphics, 0xFFFFFF00), Ok);
  EXPECT_PIXEL(20, 10, 0xFFFFFF00);
  EXPECT_PIXEL(29, 29, 0xFFFFFF00);
  EXPECT_PIXEL(19, 15, 0);
  EXPECT_PIXEL(30, 15, 0);
  EXPECT_PIXEL(25, 30, 0);
  // A clip that leaves nothing draws nothing.
  ASSERT_EQ(GdipSetClipRectI(m_graphics, 40, 40, 5, 5, CombineModeIntersect), Ok);
  fill_rect(0xFF000000, 0, 0, 64, 64);
  EXPECT_PIXEL(25, 15, 0xFFFFFF00);

  ASSERT_EQ(GdipResetClip(m_graphics), Ok);
  ASSERT_EQ(GdipGraphicsClear(m_graphics, 0), Ok);
  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
  ASSERT_EQ(GdipAddPathEllipse(path, 0, 0, 64, 64), Ok);
  ASSERT_EQ(GdipSetClipPath(m_graphics, path, CombineModeReplace), Ok);
  fill_rect(0xFF00FF00, 0, 0, 64, 64);
  EXPECT_PIXEL(1, 1, 0);
  EXPECT_PIXEL(32, 32, 0xFF00FF00);

  ASSERT_EQ(GdipResetClip(m_graphics), Ok);
  ASSERT_EQ(GdipGraphicsClear(m_graphics, 0), Ok);
  GpRegion* region = nullptr;
  ASSERT_EQ(GdipCreateRegion(&region), Ok);
  GpRect hole{20, 20, 10, 10};
  ASSERT_EQ(GdipCombineRegionRectI(region, &hole, CombineModeExclude), Ok);
  ASSERT_EQ(GdipSetClipRegion(m_graphics, region, CombineModeReplace), Ok);
  fill_rect(0xFF0000FF, 0, 0, 64, 64);
  EXPECT_PIXEL(25, 25, 0);
  EXPECT_PIXEL(40, 40, 0xFF0000FF);
  GdipDeleteRegion(region);
  GdipDeletePath(path);
}

// Copying a shape in replaces the pixels the shape covers inside the clip, whatever the clip's
// form; the rest of the clip keeps what it had.
TEST_F(Drawing, SourceCopyReplacesOnlyTheShapeUnderEveryClip) {
  GpPath* ellipse = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &ellipse), Ok);
  ASSERT_EQ(GdipAddPathEllipse(ellipse, 0, 0, 64, 64), Ok);
  for (int clip = 0; clip < 3; ++clip) {
    SCOPED_TRACE(clip);
    ASSERT_EQ(GdipResetClip(m_graphics), Ok);
    ASSERT_EQ(GdipSetCompositingMode(m_graphics, CompositingModeSourceOver), Ok);
    ASSERT_EQ(GdipGraphicsClear(m_graphics, 0xFFFF0000), Ok);
    Status set = clip == 0   ? GdipSetClipRectI(m_graphics, 8, 8, 40, 40, CombineModeReplace)
                 : clip == 1 ? GdipSetClipRect(m_graphics, 8.5f, 8.5f, 40, 40, CombineModeReplace)
                             : GdipSetClipPath(m_graphics, ellipse, CombineModeReplace);
    ASSERT_EQ(set, Ok);
    ASSERT_EQ(GdipSetCompositingMode(m_graphics, CompositingModeSourceCopy), Ok);
    fill_rect(0x800000FF, 20, 20, 8, 8);
    EXPECT_PIXEL(24, 24, 0x800000FF);
    EXPECT_PIXEL(36, 36, 0xFFFF0000);
    EXPECT_PIXEL(2, 2, 0xFFFF0000);
  }
  GdipDeletePath(ellipse);
}

TEST_F(Drawing, WorldTransformMovesAndRotatesDrawing) {
  ASSERT_EQ(GdipTranslateWorldTransform(m_graphics, 30, 0, MatrixOrderPrepend), Ok);
  fill_rect(0xFFFF0000, 0, 0, 10, 10);
  EXPECT_PIXEL(35, 5, 0xFFFF0000);
  EXPECT_PIXEL(5, 5, 0);
  ASSERT_EQ(GdipResetWorldTransform(m_graphics), Ok);
  ASSERT_EQ(GdipGraphicsClear(m_graphics, 0), Ok);
  // A quarter turn about the origin, then moved right: x along +y.
  ASSERT_EQ(GdipRotateWorldTransform(m_graphics, 90, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipTranslateWorldTransform(m_graphics, 40, 0, MatrixOrderAppend), Ok);
  fill_rect(0xFF00FF00, 0, 0, 30, 10);
  EXPECT_PIXEL(35, 20, 0xFF00FF00);
  EXPECT_PIXEL(20, 5, 0);
}

TEST_F(Drawing, CurvesArcsPiesAndBeziersInk) {
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen1(0xFF000000, 3, UnitWorld, &pen), Ok);
  GpPointF points[] = {{5, 50}, {20, 10}, {40, 50}, {60, 10}};
  ASSERT_EQ(GdipDrawCurve(m_graphics, pen, points, 4), Ok);
  EXPECT_PIXEL(20, 10, 0xFF000000);
  ASSERT_EQ(GdipGraphicsClear(m_graphics, 0), Ok);
  ASSERT_EQ(GdipDrawArc(m_graphics, pen, 10, 10, 40, 40, 0, 90), Ok);
  EXPECT_PIXEL(50, 30, 0xFF000000);  // start of the arc, at angle 0
  EXPECT_PIXEL(30, 50, 0xFF000000);  // end, at 90 degrees (down)
  EXPECT_PIXEL(10, 30, 0);
  EXPECT_EQ(GdipDrawBeziers(m_graphics, pen, points, 3), InvalidParameter);
  GpSolidFill* brush = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF0000FF, &brush), Ok);
  ASSERT_EQ(GdipGraphicsClear(m_graphics, 0), Ok);
  ASSERT_EQ(GdipFillPie(m_graphics, brush, 0, 0, 64, 64, 0, 90), Ok);
  EXPECT_PIXEL(40, 40, 0xFF0000FF);
  EXPECT_PIXEL(20, 20, 0);
  GdipDeleteBrush(brush);
  GdipDeletePen(pen);
}

// A closed curve is filled from one point up: one point and two points enclose nothing, so the
// call succeeds and nothing is inked; three points enclose their triangle's middle.
TEST_F(Drawing, ClosedCurvesFillFromOnePointUp) {
  GpSolidFill* brush = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFF0000FF, &brush), Ok);
  const GpPointF points[] = {{10, 10}, {50, 50}, {50, 10}};
  const GpPoint whole[] = {{10, 10}, {50, 50}, {50, 10}};
  struct Case {
    INT count;
    ARGB middle;  // at (40, 24), inside the three points' triangle
  };
  const Case cases[] = {{1, 0}, {2, 0}, {3, 0xFF0000FF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    ASSERT_EQ(GdipGraphicsClear(m_graphics, 0), Ok);
    EXPECT_EQ(GdipFillClosedCurve2(m_graphics, brush, points, c.count, 0.5F, FillModeAlternate), Ok);
    EXPECT_PIXEL(40, 24, c.middle);
    EXPECT_PIXEL(30, 30, c.count == 3 ? 0xFF0000FFu : 0u);  // on the line between the first two
    ASSERT_EQ(GdipGraphicsClear(m_graphics, 0), Ok);
    EXPECT_EQ(GdipFillClosedCurveI(m_graphics, brush, whole, c.count), Ok);
    EXPECT_PIXEL(40, 24, c.middle);
  }
  EXPECT_EQ(GdipFillClosedCurve2(m_graphics, brush, points, 0, 0.5F, FillModeAlternate), InvalidParameter);
  EXPECT_EQ(GdipFillClosedCurve2(m_graphics, brush, nullptr, 1, 0.5F, FillModeAlternate), InvalidParameter);
  GdipDeleteBrush(brush);
}

TEST_F(Drawing, FillRegionUsesTheWorldTransform) {
  GpRegion* region = nullptr;
  GpRectF r{0, 0, 10, 10};
  ASSERT_EQ(GdipCreateRegionRect(&r, &region), Ok);
  ASSERT_EQ(GdipTranslateWorldTransform(m_graphics, 20, 20, MatrixOrderPrepend), Ok);
  GpSolidFill* brush = nullptr;
  ASSERT_EQ(GdipCreateSolidFill(0xFFFF00FF, &brush), Ok);
  ASSERT_EQ(GdipFillRegion(m_graphics, reinterpret_cast<GpBrush*>(brush), region), Ok);
  EXPECT_PIXEL(25, 25, 0xFFFF00FF);
  EXPECT_PIXEL(5, 5, 0);
  GdipDeleteBrush(reinterpret_cast<GpBrush*>(brush));
  GdipDeleteRegion(region);
}

// A device context's buffer, bottom-up as a DIB section with a positive height keeps it.
TEST(DeviceBuffer, BottomUpRowsAreDrawnTheRightWayUp) {
  for (bool bottom_up : {false, true}) {
    std::vector<std::uint32_t> pixels(16 * 8, 0);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                   CAIRO_FORMAT_ARGB32, 16, 8, 64);
    {
      GpGraphics g(surface, bottom_up, win::POINT{2, 1}, false, {}, nullptr, 0);
      GpSolidFill* brush = nullptr;
      ASSERT_EQ(GdipCreateSolidFill(0xFFFF0000, &brush), Ok);
      // Logical (0, 0) lies at buffer (2, 1): the rectangle covers buffer rows 1..2, columns 2..5.
      ASSERT_EQ(GdipFillRectangleI(&g, reinterpret_cast<GpBrush*>(brush), 0, 0, 4, 2), Ok);
      GdipDeleteBrush(reinterpret_cast<GpBrush*>(brush));
    }
    cairo_surface_destroy(surface);
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(bottom_up ? 7 - y : y) * 16 + x]; };
    EXPECT_EQ(at(2, 1), 0xFFFF0000u) << bottom_up;
    EXPECT_EQ(at(5, 2), 0xFFFF0000u) << bottom_up;
    EXPECT_EQ(at(2, 0), 0u) << bottom_up;
    EXPECT_EQ(at(2, 3), 0u) << bottom_up;
    EXPECT_EQ(at(1, 1), 0u) << bottom_up;
  }
}

TEST(DeviceBuffer, ClipRectanglesOfTheDeviceContextHold) {
  std::vector<std::uint32_t> pixels(16 * 8, 0);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                 CAIRO_FORMAT_ARGB32, 16, 8, 64);
  {
    GpGraphics g(surface, true, win::POINT{0, 0}, true, {win::RECT{0, 0, 8, 8}}, nullptr, 0);
    ASSERT_EQ(GdipGraphicsClear(&g, 0xFF00FF00), Ok);
  }
  cairo_surface_destroy(surface);
  EXPECT_EQ(pixels[3], 0xFF00FF00u);
  EXPECT_EQ(pixels[12], 0u);
}

}  // namespace
}  // namespace gdip::testing
