// The device-context painter: where each layout puts a picture, tiling, blits of parts and the
// clip operations, on layers of the headless back end.
#include "toolkit/controls/dc_painter.h"

#include <gtest/gtest.h>

#include "platform/win/gdi.h"
#include "platform/win/gdi_handles.h"
#include "tests/toolkit/graphics/graphics_test_support.h"
#include "tests/toolkit/render/render_fixture.h"
#include "toolkit/controls/rotated_image.h"
#include "toolkit/render/compositor.h"

namespace toolkit {
namespace {

using testing::BLUE;
using testing::RED;

constexpr std::uint32_t CLEAR = 0;

// A 10 x 10 red picture whose top-left pixel is blue, so that tiles can be told apart.
RotatedImage marked_picture() {
  RotatedImage image;
  EXPECT_TRUE(image.render(testing::make_image(10, 10, [](int x, int y) { return x == 0 && y == 0 ? BLUE : RED; }), 0));
  return image;
}

// A transparent 60 x 60 layer with a painter attached.
struct Target {
  win::UniqueDc layer{create_image_dc(60, 60)};
  DcPainter painter;
  Target() { painter.attach(layer.get()); }
  std::uint32_t at(int x, int y) const { return testing::pixel_of(layer.get(), x, y); }
  // The box of pixels that are not clear.
  Int4Record drawn() const {
    Int4Record box{60, 60, -1, -1};
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 60; ++x)
        if (at(x, y) != CLEAR) box = {std::min(box.a, x), std::min(box.b, y), std::max(box.c, x), std::max(box.d, y)};
    return box;
  }
};

TEST(DcPainter, EachLayoutPlacesTheWholePicture) {
  struct Case {
    std::int32_t layout;
    Int4Record rect;       // x, y, width, height
    Int4Record expected;   // left, top, right, bottom of what is drawn
  };
  const Case cases[] = {
      {0, {5, 5, 20, 20}, {5, 5, 14, 14}},
      {1, {5, 5, 20, 20}, {15, 5, 24, 14}},
      {2, {0, 0, 31, 31}, {10, 10, 19, 19}},  // 10.5 truncated
      {3, {5, 5, 20, 30}, {5, 5, 24, 34}},
      {5, {5, 5, 20, 20}, {5, 15, 14, 24}},
      {6, {5, 5, 20, 20}, {15, 15, 24, 24}},
      {7, {5, 5, 20, 20}, {10, 15, 19, 24}},
      {8, {5, 5, 20, 20}, {15, 10, 24, 19}},
      {9, {5, 5, 20, 20}, {10, 5, 19, 14}},
      {10, {5, 5, 20, 20}, {5, 10, 14, 19}},
      {42, {5, 5, 20, 20}, {5, 5, 14, 14}},
      {-1, {5, 5, 20, 20}, {5, 5, 14, 14}},
  };
  const RotatedImage image = marked_picture();
  for (const Case& c : cases) {
    Target t;
    EXPECT_TRUE(t.painter.draw_image_in_rect(image, c.rect.a, c.rect.b, c.rect.c, c.rect.d, c.layout));
    EXPECT_EQ(t.drawn(), c.expected) << "layout " << c.layout;
  }
}

TEST(DcPainter, TilingRepeatsThePictureFromTheCorner) {
  const RotatedImage image = marked_picture();
  Target t;
  EXPECT_TRUE(t.painter.draw_image_in_rect(image, 5, 5, 25, 15, static_cast<std::int32_t>(ImageLayout::Tile)));
  EXPECT_EQ(t.drawn(), (Int4Record{5, 5, 29, 19}));
  for (const auto& [x, y] : {std::pair{5, 5}, {15, 5}, {25, 5}, {5, 15}, {25, 15}}) EXPECT_EQ(t.at(x, y), BLUE) << x << "," << y;
  EXPECT_EQ(t.at(6, 6), RED);
  EXPECT_EQ(t.at(29, 19), RED);
}

TEST(DcPainter, PartsAreStretchedOrPlacedAndTiledFromThePart) {
  const RotatedImage image = marked_picture();
  {
    Target t;
    EXPECT_TRUE(t.painter.draw_image_part(image, 0, 0, 20, 20, 0, 0, 1, 1));
    EXPECT_EQ(t.drawn(), (Int4Record{0, 0, 19, 19}));
    EXPECT_EQ(t.at(19, 19), BLUE);
  }
  {
    Target t;
    EXPECT_TRUE(t.painter.draw_image_part_in_rect(image, 0, 0, 20, 20, 5, 5, 4, 4, 6));
    EXPECT_EQ(t.drawn(), (Int4Record{16, 16, 19, 19}));
  }
  {
    Target t;  // tiles of the blue pixel alone
    EXPECT_TRUE(t.painter.draw_image_part_in_rect(image, 0, 0, 3, 3, 0, 0, 1, 1, 4));
    EXPECT_EQ(t.at(2, 2), BLUE);
  }
}

TEST(DcPainter, APartWithoutSizeTilesNothing) {
  const RotatedImage image = marked_picture();
  Target t;
  EXPECT_FALSE(t.painter.draw_image_part_in_rect(image, 0, 0, 20, 20, 0, 0, 0, 5, 4));
  EXPECT_FALSE(t.painter.draw_image_part_in_rect(image, 0, 0, 20, 20, 0, 0, 5, 0, 4));
  EXPECT_EQ(t.drawn(), (Int4Record{60, 60, -1, -1}));
}

TEST(DcPainter, WholeImagesAtTheirSizeOrStretchedWithConstantAlpha) {
  const RotatedImage image = marked_picture();
  Target t;
  EXPECT_TRUE(t.painter.draw_image(image, 40, 40));
  EXPECT_EQ(t.at(40, 40), BLUE);
  EXPECT_EQ(t.at(49, 49), RED);
  EXPECT_EQ(t.at(50, 50), CLEAR);
  EXPECT_TRUE(t.painter.draw_image_at(image, 0, 0, 20, 20, 128));
  EXPECT_PIXEL_NEAR(t.at(19, 19), 0x80800000);  // premultiplied red at half
  EXPECT_EQ(t.drawn(), (Int4Record{0, 0, 49, 49}));
}

TEST(DcPainter, AnImageWithoutADeviceContextDrawsNothing) {
  const RotatedImage empty;
  Target t;
  EXPECT_FALSE(t.painter.draw_image(empty, 0, 0));
  EXPECT_FALSE(t.painter.draw_image_at(empty, 0, 0, 10, 10));
  EXPECT_FALSE(t.painter.draw_image_in_rect(empty, 0, 0, 10, 10, 4));
  EXPECT_FALSE(t.painter.draw_image_part(empty, 0, 0, 10, 10, 0, 0, 5, 5));
  EXPECT_FALSE(t.painter.draw_image_part_in_rect(empty, 0, 0, 10, 10, 0, 0, 5, 5, 4));
  EXPECT_EQ(t.drawn(), (Int4Record{60, 60, -1, -1}));
}

TEST(DcPainter, AttachAnswersThePreviousContextAndCopiesShareIt) {
  DcPainter painter;
  EXPECT_EQ(painter.dc(), 0u);
  const win::UniqueDc first(create_image_dc(4, 4));
  const win::UniqueDc second(create_image_dc(4, 4));
  EXPECT_EQ(painter.attach(first.get()), 0u);
  EXPECT_EQ(painter.attach(second.get()), first.get());
  EXPECT_EQ(painter.clone().dc(), second.get());
}

TEST(DcPainter, ClipsLimitTheBlitsUntilReset) {
  const RotatedImage image = marked_picture();
  const auto fill = [&](Target& t) { t.painter.draw_image_in_rect(image, 0, 0, 60, 60, 3); };
  {
    Target t;
    t.painter.clip_rect(10, 10, 20, 20);
    fill(t);
    EXPECT_EQ(t.drawn(), (Int4Record{10, 10, 29, 29}));
  }
  {
    Target t;
    t.painter.clip_rect(0, 0, 30, 60, true);
    fill(t);
    EXPECT_EQ(t.drawn(), (Int4Record{30, 0, 59, 59}));
  }
  {
    Target t;
    const win::UniqueRegion region(win::CreateRectRgn(0, 0, 10, 10));
    EXPECT_EQ(t.painter.clip_region(region.get()), win::SIMPLEREGION);
    const win::UniqueRegion more(win::CreateRectRgn(50, 50, 60, 60));
    EXPECT_NE(t.painter.clip_region(more.get(), static_cast<std::int32_t>(ClipMode::Or)), win::ERROR);
    fill(t);
    EXPECT_EQ(t.drawn(), (Int4Record{0, 0, 59, 59}));
    EXPECT_EQ(t.at(30, 30), CLEAR);
    t.painter.reset_clip();
    fill(t);
    EXPECT_NE(t.at(30, 30), CLEAR);
  }
}

TEST(DcPainter, APathWithoutAModeBecomesTheClip) {
  const RotatedImage image = marked_picture();
  Target t;
  t.painter.clip_rect(0, 0, 5, 5);
  gdip::GpPath* raw = nullptr;
  gdip::GdipCreatePath(gdip::FillModeAlternate, &raw);
  const gdip::GdipPtr<gdip::GpPath> path(raw);
  gdip::GdipAddPathRectangle(path.get(), 20, 20, 10, 10);
  EXPECT_NE(t.painter.clip_path(path.get()), win::ERROR);
  t.painter.draw_image_in_rect(image, 0, 0, 60, 60, 3);
  EXPECT_EQ(t.drawn(), (Int4Record{20, 20, 29, 29}));
}

}  // namespace
}  // namespace toolkit
