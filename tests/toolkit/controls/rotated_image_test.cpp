/*
 * Turns a small picture by several angles and reads single pixels back from the resulting device
 * context to see which part landed where. The render tests share one four-colour picture, so the
 * colour at a probe tells which quarter it came from. The ownership tests follow the device
 * context through failed renders, free and moves, where an emptied object reports a zero handle.
 * The last test uses rotate_world_about directly, drawing the same rectangle on two canvases with
 * the two matrix orders.
 */
#include "toolkit/controls/rotated_image.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "tests/toolkit/graphics/graphics_test_support.h"
#include "tests/toolkit/render/render_fixture.h"

namespace toolkit {
namespace {

using testing::BLUE;
using testing::GREEN;
using testing::RED;
using testing::WHITE;

constexpr std::uint32_t CLEAR = 0;

// 100 x 50, one colour per quarter: red top left, green top right, blue bottom left, white
// bottom right.
Bytes quarters() {
  // The quarters meet at x 50 and y 25, and those lines belong to the right and bottom quarters.
  // Probes keep away from them, so blending along a border cannot change a result.
  return testing::make_image(100, 50, [](int x, int y) {
    if (y < 25) return x < 50 ? RED : GREEN;
    return x < 50 ? BLUE : WHITE;
  });
}

struct Probe {
  int x;
  int y;
  std::uint32_t colour;
};

TEST(RotatedImage, TurnsAboutTheCentreOfItsOwnBox) {
  struct Case {
    const char* name;
    float angle;
    std::vector<Probe> probes;
  };
  // At 90 degrees a point at (dx, dy) from the centre (50, 25) goes to (-dy, dx). Red at (30, 5)
  // is (-20, -20) from it and lands at (70, 5); the probe at (10, 25) would need source row 65,
  // below the picture, so it is clear.
  const Case cases[] = {
      {"unturned", 0, {{10, 10, RED}, {90, 10, GREEN}, {10, 40, BLUE}, {90, 40, WHITE}}},
      {"a turn too small to count", 0.0000001f, {{10, 10, RED}, {90, 10, GREEN}, {10, 40, BLUE}, {90, 40, WHITE}}},
      // A quarter turn clockwise: the left edge goes to the top, and the 50-pixel band across the
      // centre is all that stays of the image.
      {"90 degrees",
       90,
       {{30, 5, BLUE}, {70, 5, RED}, {30, 45, WHITE}, {70, 45, GREEN}, {10, 25, CLEAR}, {90, 25, CLEAR}}},
      {"45 degrees",
       45,
       {{50, 15, RED}, {60, 25, GREEN}, {40, 25, BLUE}, {1, 1, CLEAR}, {98, 48, CLEAR}, {1, 48, CLEAR}}},
  };
  const Bytes image = quarters();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RotatedImage r;
    ASSERT_TRUE(r.render(image, k.angle));
    EXPECT_EQ(r.width(), 100);
    EXPECT_EQ(r.height(), 50);
    ASSERT_NE(r.dc(), 0u);
    for (const Probe& p : k.probes) EXPECT_EQ(testing::pixel_of(r.dc(), p.x, p.y), p.colour) << p.x << "," << p.y;
  }
}

TEST(RotatedImage, FailedRendersLeaveTheObjectEmpty) {
  RotatedImage r;
  EXPECT_FALSE(r.free());
  ASSERT_TRUE(r.render(quarters(), 30));
  for (const Bytes& bad : {Bytes{}, Bytes{1, 2, 3, 4}}) {
    // Filled anew before each bad input: on an object that was already empty, the zeros below
    // would prove nothing.
    ASSERT_TRUE(r.render(quarters(), 0));
    EXPECT_FALSE(r.render(bad, 0));
    EXPECT_EQ(r.dc(), 0u);
    EXPECT_EQ(r.width(), 0);
    EXPECT_EQ(r.height(), 0);
  }
  EXPECT_FALSE(r.render_image(nullptr, 0));
  ASSERT_TRUE(r.render(quarters(), 0));
  EXPECT_TRUE(r.free());
  EXPECT_FALSE(r.free());
}

TEST(RotatedImage, OneOwnerForTheDeviceContext) {
  static_assert(!std::is_copy_constructible_v<RotatedImage>);
  static_assert(!std::is_copy_assignable_v<RotatedImage>);
  RotatedImage first;
  ASSERT_TRUE(first.render(quarters(), 0));
  // Kept as a plain value, to compare after the move and to probe once the owner is gone.
  const win::HDC dc = first.dc();
  RotatedImage second(std::move(first));
  EXPECT_EQ(second.dc(), dc);
  EXPECT_EQ(first.dc(), 0u);  // NOLINT: the moved-from object is empty by contract
  EXPECT_FALSE(first.free());
  EXPECT_EQ(testing::pixel_of(second.dc(), 10, 10), RED);
  {
    RotatedImage third = std::move(second);
    EXPECT_EQ(third.width(), 100);
  }
  // Gone with the object that held it.
  EXPECT_EQ(testing::pixel_of(dc, 10, 10), 0xDEADBEEFu);
}

TEST(RotatedImage, RenderImageLeavesTheCallersImage) {
  // The test owns this bitmap: render_image must leave it alive, and it is disposed of at the end.
  gdip::GpBitmap* bitmap = testing::make_bitmap(20, 10, [](int, int) { return GREEN; });
  RotatedImage r;
  ASSERT_TRUE(r.render_image(bitmap, 180));
  EXPECT_EQ(testing::pixel_of(r.dc(), 3, 3), GREEN);
  gdip::GdipDisposeImage(bitmap);
}

TEST(RotateWorldAbout, PrependAndAppendAgreeOnAnIdentityTransform) {
  auto draw = [](MatrixOrder order, testing::BitmapCanvas& target) {
    EXPECT_TRUE(rotate_world_about(target.canvas().graphics(), 90, 20, 10, order));
    gdip::GpSolidFill* brush = nullptr;
    gdip::GdipCreateSolidFill(RED, &brush);
    target.canvas().fill_rectangle(brush, 0, 0, 20, 10);
    gdip::GdipDeleteBrush(brush);
  };
  // One canvas for each order, so that both turns start from an untouched transform. Only then do
  // prepending and appending give the same product.
  testing::BitmapCanvas prepended(40, 20);
  testing::BitmapCanvas appended(40, 20);
  draw(MatrixOrder::Prepend, prepended);
  draw(MatrixOrder::Append, appended);
  // The 20 x 10 rectangle turned a quarter about (20, 10) covers x 20..30 and y -10..10.
  for (const Probe& p : {Probe{25, 5, RED}, Probe{15, 5, CLEAR}, Probe{25, 15, CLEAR}, Probe{35, 5, CLEAR}}) {
    EXPECT_EQ(prepended.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    EXPECT_EQ(appended.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
  }
}

}  // namespace
}  // namespace toolkit
