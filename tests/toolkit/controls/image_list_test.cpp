/*
 * Checks how an image list gets its frames, by splitting a strip at marker columns, cutting an
 * image at fixed sizes or adding encoded images one at a time, and how it joins them into a strip
 * again. The test images are painted from a colour function, so a pixel's colour tells which frame
 * or position it came from. They go into a list as encoded bytes, and the results are read as
 * counts and sizes or by decoding a frame and looking at its pixels. The list numbers frames from
 * 1 while frame_colour counts from 0, hence the i - 1 in the loops.
 */
#include "toolkit/controls/image_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/toolkit/graphics/graphics_test_support.h"
#include "toolkit/graphics/gdip_image.h"
#include "toolkit/graphics/image_size.h"

namespace toolkit {
namespace {

using testing::make_image;
using testing::pixel_of;

constexpr gdip::ARGB MAGENTA = 0xFFFF00FF;

// A distinct opaque colour for each frame number.
gdip::ARGB frame_colour(int n) {
  // For n from 0 to 5 each channel stays within its byte: red rises from 20 to 220 and green falls
  // from 200 to 50. At n = 6 red would be 260 and spill into the alpha bits.
  return 0xFF000000u | static_cast<gdip::ARGB>((n * 40 + 20) << 16 | (200 - n * 30) << 8 | 90);
}

// A w x h strip whose columns in `markers` are opaque magenta from top to bottom and whose other
// columns take the colour of the frame they belong to.
Bytes strip_with_markers(int w, int h, const std::vector<int>& markers) {
  return make_image(w, h, [&](int x, int) {
    if (std::find(markers.begin(), markers.end(), x) != markers.end()) return MAGENTA;
    // The frame number is the count of markers left of x. With markers {19, 38}, columns 0 to 18
    // get colour 0 and columns 20 to 37 colour 1. Between adjacent markers a number is skipped, as
    // the empty frame there counts too.
    const int n = static_cast<int>(std::count_if(markers.begin(), markers.end(), [&](int m) { return m < x; }));
    return frame_colour(n);
  });
}

struct Frame {
  GdipImage image;
  ImageSize size;
};

// Decodes frame `index` of the list for pixel reads.
void decode_frame(const ImageList& list, int index, Frame& out) {
  // ASSERT_EQ returns from the function it stands in, which must therefore be void; that is why
  // the frame comes back through `out`. A failure ends only this helper, and the calling test goes
  // on.
  ASSERT_EQ(out.image.load_from_stream(list.frame(index)), gdip::Ok) << "frame " << index;
  out.size = image_size_of(out.image.handle());
}

std::vector<int> widths_of(const ImageList& list) {
  std::vector<int> w;
  for (int i = 1; i <= list.count(); ++i) w.push_back(list.frame_width(i));
  return w;
}

TEST(ImageListStrip, FrameWidthsComeFromTheMarkerColumns) {
  struct Case {
    const char* name;
    int width;
    int height;
    std::vector<int> markers;
    std::vector<int> widths;
  };
  // Markers belong to no frame, so a width is the gap between two of them: 66 - 30 - 1 = 35. A
  // marker in the last column, such as 194 of 195, closes the last frame without opening another.
  // Column 0 stays part of the first frame even when magenta, so {0, 9} gives 9 and 10. The image
  // 2 pixels tall has no row 2, where markers are looked for.
  const Case cases[] = {
      {"six frames of a button strip", 195, 22, {30, 66, 96, 128, 164, 194}, {30, 35, 29, 31, 35, 29}},
      {"two frames", 39, 20, {19, 38}, {19, 18}},
      {"no marker: one frame of the whole image", 40, 10, {}, {40}},
      {"a marker in column 0 is not seen", 20, 10, {0, 9}, {9, 10}},
      {"columns after the last marker make one more frame", 30, 10, {9}, {9, 20}},
      {"two adjacent markers enclose an empty frame", 30, 10, {9, 10, 29}, {9, 0, 18}},
      {"an image less than 3 pixels tall never splits", 30, 2, {9, 19}, {30}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ImageList list;
    EXPECT_EQ(list.load(strip_with_markers(k.width, k.height, k.markers)), static_cast<int>(k.widths.size()));
    EXPECT_EQ(widths_of(list), k.widths);
    // The extent is that of the whole strip, marker columns included: 39 for frames of 19 and 18.
    EXPECT_EQ(list.width(), k.width);
    EXPECT_EQ(list.height(), k.height);
    for (int i = 1; i <= list.count(); ++i) {
      EXPECT_EQ(list.frame_height(i), k.height);
      // A frame of width 0 keeps its number but holds no bytes.
      EXPECT_EQ(list.frame(i).empty(), k.widths[static_cast<std::size_t>(i - 1)] == 0);
    }
  }
}

TEST(ImageListStrip, FramesHoldTheirOwnColumns) {
  ImageList list;
  ASSERT_EQ(list.load(strip_with_markers(39, 20, {19, 38})), 2);
  Frame second;
  decode_frame(list, 2, second);
  EXPECT_EQ(second.size.width, 18u);
  EXPECT_EQ(second.size.height, 20u);
  // Frame 2 is columns 20 to 37 of the strip. A shift by one column either way would bring a
  // magenta marker into one of the two pixels read here.
  EXPECT_EQ(pixel_of(second.image.handle(), 0, 0), frame_colour(1));
  EXPECT_EQ(pixel_of(second.image.handle(), 17, 19), frame_colour(1));
}

TEST(ImageListStrip, OnlyOpaqueKeyColourInRowTwoMarks) {
  // Column 10 is magenta except in row 2; column 20 is magenta at half alpha in row 2.
  const Bytes image = make_image(30, 8, [](int x, int y) {
    // Both columns fail in the one row that counts: column 10 has the wrong colour there, column
    // 20 the right colour at alpha 0x80. Were either accepted, load would answer more than 1.
    if (x == 10 && y != 2) return MAGENTA;
    if (x == 20) return y == 2 ? 0x80FF00FFu : MAGENTA;
    return 0xFF102030u;
  });
  ImageList list;
  EXPECT_EQ(list.load(image), 1);
  // Another key colour finds other markers.
  const Bytes green = make_image(30, 8, [](int x, int) { return x == 14 ? 0xFF00FF00u : 0xFF102030u; });
  EXPECT_EQ(list.load(green), 1);
  EXPECT_EQ(list.load(green, 0x00FF00), 2);
  EXPECT_EQ(list.key_colour(), 0x00FF00);
}

TEST(ImageListStrip, LoadEmptiesFirstAndSplitAppends) {
  ImageList list;
  EXPECT_EQ(list.key_colour(), 0);
  ASSERT_EQ(list.load(strip_with_markers(39, 20, {19, 38})), 2);
  EXPECT_EQ(list.key_colour(), IMAGE_LIST_KEY_COLOUR);
  // The two new frames follow the two old ones, but width and height become those of the newest
  // strip, 30 x 12, neither a sum nor a maximum.
  EXPECT_EQ(list.split_at_markers(strip_with_markers(30, 12, {9})), 4);
  EXPECT_EQ(widths_of(list), (std::vector<int>{19, 18, 9, 20}));
  EXPECT_EQ(list.width(), 30);
  EXPECT_EQ(list.height(), 12);
  // Empty or undecodable bytes add nothing, and the answer is still the total count. load differs:
  // load({}) leaves no frames behind.
  EXPECT_EQ(list.split_at_markers({}), 4);
  EXPECT_EQ(list.split_at_markers({1, 2, 3}), 4);
  EXPECT_EQ(list.load(strip_with_markers(30, 12, {9})), 2);
  EXPECT_EQ(list.load({}), 0);
  EXPECT_FALSE(list.is_loaded());
}

TEST(ImageListStrip, JoinAndLoadGiveBackTheSameFrames) {
  ImageList source;
  source.reset();  // a new list's key colour is 0: join would mark with black
  const int widths[] = {7, 12, 1, 20};
  for (int n = 0; n < 4; ++n) {
    ASSERT_EQ(source.add(make_image(widths[n], 9, [n](int, int) { return frame_colour(n); })), n + 1);
  }
  const Bytes strip = source.join();
  ASSERT_FALSE(strip.empty());
  GdipImage decoded;
  ASSERT_EQ(decoded.load_from_stream(strip), gdip::Ok);
  EXPECT_EQ(image_size_of(decoded.handle()).width, 4u + 7 + 12 + 1 + 20);
  EXPECT_EQ(image_size_of(decoded.handle()).height, 9u);
  // Each frame is followed by a full-height marker column.
  for (const int column : {7, 20, 22, 43}) {
    // The markers stand at 7, 7 + 1 + 12 = 20, 20 + 1 + 1 = 22 and 22 + 1 + 20 = 43, which leaves
    // column 21 as the whole of the one-pixel frame.
    EXPECT_EQ(pixel_of(decoded.handle(), column, 0), MAGENTA) << column;
    EXPECT_EQ(pixel_of(decoded.handle(), column, 8), MAGENTA) << column;
  }
  EXPECT_EQ(pixel_of(decoded.handle(), 21, 4), frame_colour(2));

  ImageList back;
  // The strip ends in a marker, so splitting it gives no empty fifth frame.
  ASSERT_EQ(back.load(strip), 4);
  EXPECT_EQ(widths_of(back), (std::vector<int>{7, 12, 1, 20}));
  for (int i = 1; i <= 4; ++i) {
    Frame f;
    decode_frame(back, i, f);
    EXPECT_EQ(pixel_of(f.image.handle(), f.size.width - 1, 8), frame_colour(i - 1)) << i;
  }
}

TEST(ImageListStrip, JoinUsesTheMarkerColourAndLeavesShortFramesTransparentBelow) {
  ImageList list;
  EXPECT_TRUE(list.join().empty());
  list.add(make_image(4, 3, [](int, int) { return 0xFF0000FFu; }));
  list.add(make_image(4, 6, [](int, int) { return 0xFF00FF00u; }));
  GdipImage strip;
  // Key colours hold red in the lowest byte, so 0x0000FF marks in red. The strip is 4 + 1 + 4 + 1
  // = 10 wide and as tall as its tallest frame.
  ASSERT_EQ(strip.load_from_stream(list.join(0x0000FF)), gdip::Ok);
  EXPECT_EQ(image_size_of(strip.handle()).width, 10u);
  EXPECT_EQ(image_size_of(strip.handle()).height, 6u);
  EXPECT_EQ(pixel_of(strip.handle(), 4, 5), 0xFFFF0000u);  // red marker, full height
  EXPECT_EQ(pixel_of(strip.handle(), 1, 5) >> 24, 0u);     // below the short frame
  EXPECT_EQ(pixel_of(strip.handle(), 6, 5), 0xFF00FF00u);
}

TEST(ImageListCuts, FixedSizeCutsCoverTheImage) {
  struct Case {
    const char* name;
    bool horizontal;
    int size;
    std::vector<int> widths;
    std::vector<int> heights;
  };
  const Case cases[] = {
      {"100 x 20 in widths of 25", true, 25, {25, 25, 25, 25}, {20, 20, 20, 20}},
      {"a last frame past the edge is cut at the edge", true, 30, {30, 30, 30, 10}, {20, 20, 20, 20}},
      {"heights of 8, top to bottom", false, 8, {100, 100, 100}, {8, 8, 4}},
  };
  const Bytes image = make_image(100, 20, [](int x, int y) { return frame_colour((x / 10 + y) % 5); });
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ImageList list;
    // A key other than the default shows that these two cuts leave it alone, whereas cut_frames
    // sets the default one.
    list.key_colour(0x123456);
    EXPECT_EQ(k.horizontal ? list.cut_horizontal(image, k.size) : list.cut_vertical(image, k.size),
              static_cast<int>(k.widths.size()));
    EXPECT_EQ(widths_of(list), k.widths);
    for (int i = 1; i <= list.count(); ++i) EXPECT_EQ(list.frame_height(i), k.heights[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(list.key_colour(), 0x123456);
    EXPECT_EQ(list.width(), 100);
    EXPECT_EQ(list.height(), 20);
    // The last frame starts where the one before it ended.
    Frame last;
    decode_frame(list, list.count(), last);
    const int x0 = k.horizontal ? k.size * (list.count() - 1) : 0;
    const int y0 = k.horizontal ? 0 : k.size * (list.count() - 1);
    // The colour encodes the position in the source image. Widths of 30 put the last frame at x =
    // 90, colour 9 % 5 = 4; heights of 8 put it at y = 16, colour 16 % 5 = 1.
    EXPECT_EQ(pixel_of(last.image.handle(), 0, 0), frame_colour((x0 / 10 + y0) % 5));
  }
}

TEST(ImageListCuts, NineSliceMarksCrossTheFrameCentre) {
  ImageList list;
  ASSERT_EQ(list.cut_horizontal(make_image(100, 20, [](int, int) { return 0xFF204060u; }), 25, true), 4);
  Frame f;
  decode_frame(list, 3, f);
  // The middle row of a frame 20 tall is row 10; the marks lie directly above and below it and
  // leave it as it was. Positions count from the frame's own corner, which for frame 3 is column
  // 50 of the image.
  EXPECT_EQ(pixel_of(f.image.handle(), 2, 9), MAGENTA);
  EXPECT_EQ(pixel_of(f.image.handle(), 2, 11), MAGENTA);
  EXPECT_EQ(pixel_of(f.image.handle(), 2, 10), 0xFF204060u);
  EXPECT_EQ(pixel_of(f.image.handle(), 2, 3), 0xFF204060u);
  EXPECT_EQ(pixel_of(f.image.handle(), 5, 2), 0xFF204060u);
  EXPECT_EQ(pixel_of(f.image.handle(), 20, 2), 0xFF204060u);
}

TEST(ImageListCuts, CountedCutsSkipFramesPastTheEdge) {
  ImageList list;
  list.key_colour(0x123456);
  const Bytes image = make_image(60, 10, [](int x, int) { return frame_colour(x / 20); });
  // Frames start at 0, 20 and 40; a fourth would start at 60, already past the last column, so
  // three of the four are made.
  EXPECT_EQ(list.cut_frames(image, 4, 20, 10), 3);
  EXPECT_EQ(list.key_colour(), IMAGE_LIST_KEY_COLOUR);
  EXPECT_EQ(list.width(), 60);
  EXPECT_EQ(list.height(), 10);
  Frame third;
  decode_frame(list, 3, third);
  EXPECT_EQ(pixel_of(third.image.handle(), 19, 9), frame_colour(2));
}

TEST(ImageListCuts, SizesBelowOneAreRefusedAndLoseNothing) {
  const Bytes image = make_image(40, 10, [](int, int) { return 0xFF336699u; });
  for (const int size : {0, -1, -25}) {
    SCOPED_TRACE(size);
    ImageList list;
    ASSERT_EQ(list.load(strip_with_markers(39, 20, {19, 38})), 2);
    // The 0 here means refusal, not an empty list: the two frames loaded before, and their height
    // of 20, must survive each call.
    EXPECT_EQ(list.cut_horizontal(image, size), 0);
    EXPECT_EQ(list.cut_vertical(image, size, true), 0);
    EXPECT_EQ(list.cut_frames(image, 2, size, 10), 0);
    EXPECT_EQ(list.cut_frames(image, 2, 10, size), 0);
    EXPECT_EQ(list.cut_frames(image, size, 10, 10), 0);
    EXPECT_EQ(widths_of(list), (std::vector<int>{19, 18}));
    EXPECT_EQ(list.height(), 20);
  }
  ImageList list;
  list.add(image);
  EXPECT_EQ(list.cut_horizontal({9, 9, 9}, 10), 0);
  EXPECT_EQ(list.count(), 1);
}

TEST(ImageListFrames, RemoveKeepsTheStripHeight) {
  ImageList list;
  ASSERT_EQ(list.load(strip_with_markers(39, 20, {19, 38})), 2);
  EXPECT_TRUE(list.remove(1));
  EXPECT_EQ(list.count(), 1);
  // Only the frame's own 19 columns are taken off, so the 20 left are the other frame's 18 plus
  // the two marker columns.
  EXPECT_EQ(list.width(), 39 - 19);
  EXPECT_EQ(list.height(), 20);
  EXPECT_EQ(list.frame_width(1), 18);
  EXPECT_FALSE(list.remove(0));
  EXPECT_FALSE(list.remove(2));
  // The last frame gone, the list has no extent; the next frame gives it its height.
  EXPECT_TRUE(list.remove(1));
  // Subtracting the last frame's 18 from 20 would leave 2; an empty list is set to 0 x 0 instead.
  EXPECT_EQ(list.width(), 0);
  EXPECT_EQ(list.height(), 0);
  EXPECT_EQ(list.add(make_image(5, 7, [](int, int) { return 0xFF000000u; })), 1);
  EXPECT_EQ(list.height(), 7);
  EXPECT_EQ(list.width(), 5);
}

TEST(ImageListFrames, AddReplaceAndLookUps) {
  ImageList list;
  EXPECT_EQ(list.add({}), 0);
  const Bytes small = make_image(5, 7, [](int, int) { return 0xFF112233u; });
  const Bytes wide = make_image(12, 3, [](int, int) { return 0xFF445566u; });
  EXPECT_EQ(list.add(small), 1);
  EXPECT_EQ(list.add(wide), 2);
  EXPECT_TRUE(list.is_loaded());
  // Added frames have no markers between them: the width is the sum 5 + 12, the height the larger
  // of 7 and 3.
  EXPECT_EQ(list.width(), 17);
  EXPECT_EQ(list.height(), 7);
  EXPECT_EQ(list.frame(2), wide);

  EXPECT_TRUE(list.replace(1, wide));
  // The width follows the exchange, 17 - 5 + 12 = 24, but the height stays 7 although both frames
  // are now only 3 tall.
  EXPECT_EQ(list.width(), 24);
  EXPECT_EQ(list.height(), 7);
  EXPECT_EQ(list.frame_width(1), 12);
  EXPECT_EQ(list.frame_height(1), 3);
  EXPECT_FALSE(list.replace(3, small));
  EXPECT_FALSE(list.replace(1, {}));
  EXPECT_EQ(list.frame(1), wide);

  // Bytes that do not decode are kept as a frame without size.
  EXPECT_EQ(list.add({1, 2, 3}), 3);
  EXPECT_EQ(list.frame_width(3), 0);
  EXPECT_EQ(list.width(), 24);

  for (const int index : {0, 4, -1}) {
    EXPECT_TRUE(list.frame(index).empty());
    EXPECT_EQ(list.frame_width(index), 0);
    EXPECT_EQ(list.frame_height(index), 0);
  }
  // Copies are deep.
  ImageList copy = list;
  list.reset();
  EXPECT_EQ(copy.count(), 3);
  EXPECT_EQ(copy.frame(2), wide);
}

}  // namespace
}  // namespace toolkit
