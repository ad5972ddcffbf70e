#include "toolkit/core/rounded_rect_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/gdiplus/rounded_corners.h"

namespace toolkit {
namespace {

constexpr gdip::BYTE CLOSE_SUBPATH = 0x80;  // the point type flag that ends a closed figure

struct PathShape {
  std::vector<gdip::GpPointF> points;
  std::vector<gdip::BYTE> types;
  gdip::GpRectF bounds;
};

PathShape shape_of(float x, float y, float width, float height, float corner) {
  gdip::GpPath* path = nullptr;
  EXPECT_EQ(gdip::GdipCreatePath(gdip::FillModeAlternate, &path), gdip::Ok);
  add_rounded_rect_path(path, x, y, width, height, corner);
  PathShape shape;
  gdip::INT count = 0;
  gdip::GdipGetPointCount(path, &count);
  shape.points.resize(static_cast<std::size_t>(count));
  shape.types.resize(static_cast<std::size_t>(count));
  if (count > 0) {
    gdip::GdipGetPathPoints(path, shape.points.data(), count);
    gdip::GdipGetPathTypes(path, shape.types.data(), count);
  }
  gdip::GdipGetPathWorldBounds(path, &shape.bounds, nullptr, nullptr);
  gdip::GdipDeletePath(path);
  return shape;
}

TEST(AddRoundedRectPath, PlainRectangleForCornerZeroOrMinusOne) {
  for (float corner : {0.0f, -1.0f, 0.00000001f}) {
    PathShape shape = shape_of(10, 20, 100, 50, corner);
    ASSERT_EQ(shape.points.size(), 4u) << corner;
    EXPECT_FLOAT_EQ(shape.points[0].X, 10);
    EXPECT_FLOAT_EQ(shape.points[0].Y, 20);
    EXPECT_FLOAT_EQ(shape.points[2].X, 110);
    EXPECT_FLOAT_EQ(shape.points[2].Y, 70);
  }
}

TEST(AddRoundedRectPath, ArcDiameterHeldWithinOneToHundred) {
  struct Case {
    float corner;
    float diameter;
  };
  const Case cases[] = {{0.5f, 1}, {-5, 1}, {1, 1}, {20, 20}, {100, 100}, {250, 100}};
  const float x = 10, y = 20, width = 300, height = 250;
  for (const Case& c : cases) {
    PathShape shape = shape_of(x, y, width, height, c.corner);
    ASSERT_GT(shape.points.size(), 8u) << c.corner;
    // The first arc starts at the top of its box at the right edge: (right - d/2, top).
    EXPECT_NEAR(shape.points.front().X, x + width - c.diameter / 2, 0.01) << c.corner;
    EXPECT_NEAR(shape.points.front().Y, y, 0.01) << c.corner;
    // The last arc ends on the top edge, d/2 right of the left edge; the figure is closed.
    EXPECT_NEAR(shape.points.back().X, x + c.diameter / 2, 0.01) << c.corner;
    EXPECT_NEAR(shape.points.back().Y, y, 0.01) << c.corner;
    EXPECT_TRUE(shape.types.back() & CLOSE_SUBPATH) << c.corner;
    // The outline stays within the rectangle and touches its four edges.
    EXPECT_NEAR(shape.bounds.X, x, 0.01) << c.corner;
    EXPECT_NEAR(shape.bounds.Y, y, 0.01) << c.corner;
    EXPECT_NEAR(shape.bounds.Width, width, 0.01) << c.corner;
    EXPECT_NEAR(shape.bounds.Height, height, 0.01) << c.corner;
  }
}

// The outlines the start-up picture (its panel and its logo tile) and a pop-up menu fill: all four
// corners rounded, every edge straight and whole.
TEST(AddRoundedRectPath, FillsAllFourCornersRounded) {
  const gdip::testing::RoundedBox boxes[] = {{0, 0, 324, 150, 12}, {24, 35, 80, 80, 16}, {1, 1, 150, 96, 8}};
  gdip::GpBitmap* bitmap = nullptr;
  ASSERT_EQ(gdip::GdipCreateBitmapFromScan0(330, 160, 0, gdip::PixelFormat32bppARGB, nullptr, &bitmap), gdip::Ok);
  gdip::GpGraphics* graphics = nullptr;
  ASSERT_EQ(gdip::GdipGetImageGraphicsContext(bitmap, &graphics), gdip::Ok);
  gdip::GdipSetSmoothingMode(graphics, gdip::SmoothingModeAntiAlias);
  gdip::GdipSetPixelOffsetMode(graphics, gdip::PixelOffsetModeHalf);
  gdip::GpSolidFill* brush = nullptr;
  gdip::GdipCreateSolidFill(0xFF302A40, &brush);
  for (const gdip::testing::RoundedBox& b : boxes) {
    gdip::GpPath* path = nullptr;
    gdip::GdipCreatePath(gdip::FillModeAlternate, &path);
    add_rounded_rect_path(path, static_cast<float>(b.x), static_cast<float>(b.y), static_cast<float>(b.width),
                          static_cast<float>(b.height), b.diameter);
    gdip::GdipGraphicsClear(graphics, 0);
    gdip::GdipFillPath(graphics, brush, path);
    gdip::GdipFlush(graphics, gdip::FlushIntentionFlush);
    gdip::GdipDeletePath(path);
    const std::string what = std::to_string(b.width) + " x " + std::to_string(b.height) + ", corner " +
                             std::to_string(static_cast<int>(b.diameter));
    gdip::testing::expect_rounded_corners(bitmap, b, what);
  }
  gdip::GdipDeleteBrush(brush);
  gdip::GdipDeleteGraphics(graphics);
  gdip::GdipDisposeImage(bitmap);
}

}  // namespace
}  // namespace toolkit
