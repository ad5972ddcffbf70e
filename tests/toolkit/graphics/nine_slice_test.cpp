#include "toolkit/graphics/nine_slice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "tests/toolkit/graphics/graphics_test_support.h"
#include "toolkit/graphics/gdip_image.h"
#include "toolkit/graphics/skin_state.h"

namespace toolkit {
namespace {

using testing::BitmapCanvas;
using testing::make_image;

using Marks = std::vector<std::pair<int, int>>;

// A distinct opaque colour for every pixel.
gdip::ARGB plain(int x, int y) {
  return 0xFF000000u | static_cast<gdip::ARGB>(x * 12) << 16 | static_cast<gdip::ARGB>(y * 20) << 8 | 0x40u;
}

// A w x h image of plain pixels with markers at the given places (of the given alpha).
Bytes marked(int w, int h, const Marks& marks, std::uint32_t alpha = 0xFF) {
  return make_image(w, h, [&](int x, int y) {
    const bool mark = std::find(marks.begin(), marks.end(), std::make_pair(x, y)) != marks.end();
    return mark ? (alpha << 24 | 0xFF00FFu) : plain(x, y);
  });
}

TEST(NineSlice, TheExampleImageGivesItsNineRectanglesAndPackedSize) {
  SkinState s;
  SkinStateRecord r;
  EXPECT_EQ(s.parse_nine_slice(marked(20, 12, {{5, 1}, {14, 1}, {1, 4}, {1, 8}}), r), (12u << 16) | 20u);
  EXPECT_FALSE(r.unsliced);
  const std::vector<RectF> expected = {{0, 0, 4, 3},  {0, 9, 4, 3},  {15, 0, 5, 3}, {15, 9, 5, 3}, {0, 5, 4, 3},
                                       {6, 0, 8, 3},  {15, 5, 5, 3}, {6, 9, 8, 3},  {6, 5, 8, 3}};
  EXPECT_EQ(r.source_rects, expected);
  EXPECT_FALSE(r.image.empty());
}

TEST(NineSlice, MarkerScansFromTheCentre) {
  struct Case {
    const char* name;
    int w, h;
    Marks marks;
    std::uint32_t alpha;
    std::int32_t unsliced;
    // The rectangles that tell the bands apart: top-left, top-right, top edge, bottom-right.
    RectF top_left, top_right, top_edge, bottom_right;
  };
  const Case cases[] = {
      {"no marker", 20, 12, {}, 0xFF, 1, {}, {}, {}, {}},
      {"semi-transparent magenta", 20, 12, {{5, 1}, {14, 1}}, 0xFE, 1, {}, {}, {}, {}},
      {"a run across the centre: the two nearest", 20, 12, {{8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}}, 0xFF, 0,
       {0, 0, 9, 12}, {12, 0, 8, 12}, {11, 0, 0, 12}, {}},
      {"three markers: the fifth step finds 6 and 15", 20, 12, {{3, 1}, {6, 1}, {15, 1}}, 0xFF, 0, {0, 0, 5, 12},
       {16, 0, 4, 12}, {7, 0, 8, 12}, {}},
      {"one marker right of the centre", 20, 12, {{14, 1}}, 0xFF, 0, {0, 0, 13, 12}, {15, 0, 5, 12}, {}, {}},
      {"one marker left of the centre", 20, 12, {{5, 1}}, 0xFF, 0, {0, 0, 4, 12}, {6, 0, 14, 12}, {}, {}},
      {"vertical markers only", 20, 12, {{1, 4}, {1, 8}}, 0xFF, 0, {0, 0, 20, 3}, {}, {}, {0, 9, -1, 3}},
      {"a marker in the last column is found", 20, 12, {{19, 1}}, 0xFF, 0, {0, 0, 18, 12}, {20, 0, 0, 12}, {}, {}},
      {"column 0 never counts", 21, 12, {{0, 1}}, 0xFF, 1, {}, {}, {}, {}},
      {"an image one pixel high has no marker row", 20, 1, {{5, 0}}, 0xFF, 1, {}, {}, {}, {}},
      {"an image one pixel wide has no marker column", 1, 12, {{0, 5}}, 0xFF, 1, {}, {}, {}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SkinState s;
    SkinStateRecord r;
    EXPECT_EQ(s.parse_nine_slice(marked(k.w, k.h, k.marks, k.alpha), r),
              static_cast<std::uint32_t>(k.h) << 16 | static_cast<std::uint32_t>(k.w));
    EXPECT_EQ(r.unsliced, k.unsliced);
    ASSERT_EQ(r.source_rects.size(), 9u);
    EXPECT_EQ(r.source_rects[0], k.top_left);
    EXPECT_EQ(r.source_rects[2], k.top_right);
    EXPECT_EQ(r.source_rects[5], k.top_edge);
    EXPECT_EQ(r.source_rects[3], k.bottom_right);
  }
}

TEST(NineSlice, UndecodableImageParsesAsNothing) {
  SkinState s;
  SkinStateRecord r;
  EXPECT_EQ(s.parse_nine_slice({1, 2, 3}, r), 0u);
  EXPECT_TRUE(r.unsliced);
}

TEST(NineSlice, TheMarkerProbeNeverReadsOutsideTheImage) {
  gdip::GpBitmap* b = testing::make_bitmap(4, 3, [](int x, int y) { return x == 3 && y == 1 ? 0xFFFF00FFu : 0xFF000000u; });
  const std::pair<int, int> outside[] = {{4, 1}, {-1, 1}, {1, 3}, {1, -1}, {100, 100}};
  for (auto [x, y] : outside) EXPECT_FALSE(is_skin_marker(b, x, y)) << x << "," << y;
  EXPECT_TRUE(is_skin_marker(b, 3, 1));
  EXPECT_FALSE(is_skin_marker(b, 2, 1));
  EXPECT_FALSE(is_skin_marker(nullptr, 0, 0));
  gdip::GdipDisposeImage(b);
}

// The 20 x 12 example painted twice its size: corners at their own size, edges and centre
// repeated from the top-left of each part.
TEST(NineSlice, SlicedPaintingKeepsCornersAndRepeatsTheBands) {
  SkinState s;
  ASSERT_EQ(s.load_images(marked(20, 12, {{5, 1}, {14, 1}, {1, 4}, {1, 8}})), 1);
  s.set_bounds(0, 0, 40, 24);
  BitmapCanvas target(40, 24);
  s.paint_normal(target.canvas());
  struct Probe {
    int dx, dy, sx, sy;
  };
  const Probe probes[] = {
      {0, 0, 0, 0},    {3, 2, 3, 2},                    // top-left corner
      {39, 2, 19, 2},  {35, 0, 15, 0},                  // top-right corner
      {39, 23, 19, 11}, {0, 23, 0, 11},                 // bottom corners
      {4, 2, 6, 2},    {12, 2, 6, 2},   {13, 2, 7, 2},  // top edge repeats every 8 columns
      {4, 3, 6, 5},    {12, 6, 6, 5},   {20, 9, 6, 5},  // centre repeats in both directions
      {0, 9, 0, 5},    {39, 12, 19, 5},                 // left and right edges
      {4, 21, 6, 9},   {36, 21, 16, 9},                 // bottom edge; the corner from column 15 on
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(::testing::Message() << p.dx << "," << p.dy);
    EXPECT_PIXEL_NEAR(target.pixel(p.dx, p.dy), plain(p.sx, p.sy));
  }
}

TEST(NineSlice, UnslicedImageIsDrawnWholeAtItsOwnSizeWithoutBounds) {
  SkinState s;
  ASSERT_EQ(s.load_images(make_image(6, 4, plain)), 1);
  EXPECT_TRUE(s.record(0).unsliced);
  s.set_bounds(10, 20, 0, 0);
  BitmapCanvas target(30, 30);
  s.paint_normal(target.canvas());
  EXPECT_PIXEL_NEAR(target.pixel(10, 20), plain(0, 0));
  EXPECT_PIXEL_NEAR(target.pixel(15, 23), plain(5, 3));
  EXPECT_PIXEL_NEAR(target.pixel(16, 23), 0);
  EXPECT_PIXEL_NEAR(target.pixel(15, 24), 0);
}

TEST(NineSlice, BandedImageStretchesOnlyItsSideColumns) {
  gdip::GpBitmap* image = testing::make_bitmap(30, 30, plain);
  BitmapCanvas target(60, 30);
  gdip::GpImageAttributes* attributes = nullptr;
  gdip::GdipCreateImageAttributes(&attributes);
  draw_banded_image(target.canvas().graphics(), image, 0, 0, 60, 30, 10, 10, 10, 10, std::nullopt, attributes);
  // The caller's attributes are still the caller's to use and to dispose of.
  EXPECT_EQ(gdip::GdipSetImageAttributesWrapMode(attributes, gdip::WrapModeTile, 0, 0), gdip::Ok);
  gdip::GdipDisposeImageAttributes(attributes);
  struct Probe {
    int dx, dy;
    gdip::ARGB colour;
  };
  const Probe probes[] = {
      {5, 5, plain(5, 5)},    {55, 5, plain(25, 5)},  {55, 25, plain(25, 25)},  // corners
      {10, 5, plain(10, 5)},  {29, 15, plain(29, 15)},                          // the band from column 10 on
      {35, 5, 0},             {49, 15, 0},            {45, 25, 0},              // past the image: empty
  };
  for (const Probe& p : probes) EXPECT_PIXEL_NEAR(target.pixel(p.dx, p.dy), p.colour) << p.dx << "," << p.dy;
  gdip::GdipDisposeImage(image);

  // Without attributes of the caller's the painter makes and disposes of its own.
  BitmapCanvas again(60, 30);
  gdip::GpBitmap* second = testing::make_bitmap(30, 30, plain);
  draw_banded_image(again.canvas().graphics(), second, 0, 0, 60, 30, 10, 10, 10, 10);
  EXPECT_PIXEL_NEAR(again.pixel(5, 5), plain(5, 5));
  gdip::GdipDisposeImage(second);
}

TEST(NineSlice, CornerSliceDrawsNothingWithoutCornerOrPieces) {
  BitmapCanvas target(10, 10);
  std::vector<RectF> pieces;
  EXPECT_EQ(draw_corner_nine_slice(target.canvas(), make_image(4, 4, plain), pieces, 0, {0, 0, 10, 10}), 0);
  EXPECT_TRUE(pieces.empty());
  EXPECT_PIXEL_NEAR(target.pixel(1, 1), 0);
}

TEST(NineSlice, CornerPiecesAndTheirPainting) {
  const Bytes image = make_image(12, 12, plain);
  std::vector<RectF> pieces;
  cut_corner_pieces(image, 3, pieces);
  const std::vector<RectF> expected = {{0, 0, 3, 3}, {9, 0, 3, 3}, {0, 9, 3, 3}, {9, 9, 3, 3}, {0, 3, 3, 6},
                                       {3, 0, 6, 3}, {9, 3, 3, 6}, {3, 9, 6, 3}, {3, 3, 6, 6}};
  EXPECT_EQ(pieces, expected);

  BitmapCanvas target(24, 24);
  pieces.clear();
  EXPECT_EQ(draw_corner_nine_slice(target.canvas(), image, pieces, 3, {0, 0, 24, 24}), 1);
  EXPECT_EQ(pieces.size(), 9u);
  EXPECT_PIXEL_NEAR(target.pixel(0, 0), plain(0, 0));
  EXPECT_PIXEL_NEAR(target.pixel(23, 23), plain(11, 11));
  EXPECT_PIXEL_NEAR(target.pixel(21, 0), plain(9, 0));
  EXPECT_PIXEL_NEAR(target.pixel(0, 22), plain(0, 10));
}

TEST(NineSlice, MarginsStretchTheMiddleAndKeepTheEdges) {
  // Left half red, right half blue; drawn twice as wide.
  gdip::GpBitmap* image = testing::make_bitmap(16, 16, [](int x, int) { return x < 8 ? 0xFFFF0000u : 0xFF0000FFu; });
  BitmapCanvas target(32, 16);
  draw_nine_slice(target.canvas(), image, std::nullopt, std::nullopt, 32, 16, {0, 0, 8, 0});
  EXPECT_PIXEL_NEAR(target.pixel(20, 8), 0xFFFF0000);
  EXPECT_PIXEL_NEAR(target.pixel(25, 8), 0xFF0000FF);
  gdip::GdipDisposeImage(image);
}

}  // namespace
}  // namespace toolkit
