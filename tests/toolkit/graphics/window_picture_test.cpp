/*
 * Checks the picture helpers against small generated images whose pixels are known, so the
 * expected values can be worked out by hand. Marker detection and colour sampling run on encoded
 * bytes, format naming on a loaded handle; edge fading returns new encoded bytes, which are loaded
 * again and probed at chosen pixels. Images loaded here are disposed explicitly once their handles
 * are no longer read.
 */
#include "toolkit/core/window_picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/toolkit/graphics/graphics_test_support.h"
#include "toolkit/graphics/gdip_image.h"

namespace toolkit {
namespace {

using testing::make_image;

constexpr const char* JPEG_TEXT = "{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}";
// Fully opaque: the case with 0xFEFF00FF differs by a single step of alpha and must not count as a
// marker.
constexpr gdip::ARGB MAGENTA = 0xFFFF00FF;

// A 20 x 12 grey picture with one pixel of the given colour (none at (-1, -1)).
Bytes picture_with(int px, int py, gdip::ARGB colour = MAGENTA, const std::string& format = "") {
  return make_image(20, 12, [=](int x, int y) { return x == px && y == py ? colour : 0xFF808080u; }, format);
}

// Nearly the fade colour red: the band ends half a pixel short of it, blended gamma-corrected.
bool reddish(gdip::ARGB c) { return (c >> 24) == 0xFF && ((c >> 16) & 0xFF) >= 0xF0 && ((c >> 8) & 0xFF) < 0x50; }

// The PNG bytes followed by filler up to `size` bytes; decoders stop at the image's end.
Bytes padded(Bytes png, std::size_t size) {
  // A resize would cut a picture already longer than the size asked for, so the limits passed in
  // must exceed the length of the encoded PNG.
  png.resize(size, 0);
  return png;
}

TEST(WindowPicture, MarkersAreFoundOnlyInTheSecondRowOrColumnOfAPng) {
  struct Case {
    const char* name;
    Bytes picture;
    std::int32_t expected;
  };
  const Case cases[] = {
      {"marker in row 1", picture_with(5, 1), 1},
      {"marker in column 1", picture_with(1, 5), 1},
      {"marker in the last column of row 1", picture_with(19, 1), 1},
      {"marker in the last row of column 1", picture_with(1, 11), 1},
      {"magenta in column 0", picture_with(0, 5), 0},
      {"magenta in row 0", picture_with(5, 0), 0},
      {"semi-transparent magenta", picture_with(5, 1, 0xFEFF00FF), 0},
      {"no magenta", picture_with(-1, -1), 0},
      {"a JPEG with magenta in row 1", picture_with(5, 1, MAGENTA, JPEG_TEXT), 0},
      {"a one-pixel picture", make_image(1, 1, [](int, int) { return MAGENTA; }), 0},
      {"not a picture", Bytes{1, 2, 3}, 0},
      {"at the size limit", padded(picture_with(5, 1), MARKER_PICTURE_LIMIT), 1},
      {"past the size limit", padded(picture_with(5, 1), MARKER_PICTURE_LIMIT + 1), 0},
  };
  for (const Case& k : cases) EXPECT_EQ(has_nine_slice_markers(k.picture), k.expected) << k.name;
}

TEST(WindowPicture, FormatTextNamesTheDecodedFormat) {
  GdipImage png, jpeg;
  png.load_from_stream(picture_with(-1, -1));
  jpeg.load_from_stream(picture_with(-1, -1, MAGENTA, JPEG_TEXT));
  EXPECT_EQ(image_format_text(png.handle()), "{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}");
  EXPECT_EQ(image_format_text(jpeg.handle()), JPEG_TEXT);
  png.dispose();
  jpeg.dispose();
}

TEST(WindowPicture, ArgbToRgbDropsTheAlpha) {
  std::uint8_t alpha = 0;
  // Red 0x11 moves to the low byte and blue 0x33 to the high one, giving 0x332211; alpha 0x80
  // comes out only through the pointer.
  EXPECT_EQ(argb_to_rgb(0x80112233, &alpha), 0x332211u);
  EXPECT_EQ(alpha, 0x80);
  EXPECT_EQ(argb_to_rgb(0xFF112233, &alpha), 0x332211u);
  EXPECT_EQ(alpha, 0xFF);
}

TEST(WindowPicture, SampleColourIsOneSourcePixel) {
  Bytes uniform = make_image(7, 5, [](int, int) { return 0xFF102030u; });
  EXPECT_EQ(picture_sample_colour(uniform), 0x302010u);

  const gdip::ARGB quarters[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
  Bytes four = make_image(2, 2, [&](int x, int y) { return quarters[y * 2 + x]; });
  // Which of the four pixels is sampled is left open, but an average of them would match none and
  // fail.
  const std::uint32_t sampled = picture_sample_colour(four);
  bool one_of_them = false;
  for (gdip::ARGB q : quarters) one_of_them = one_of_them || argb_to_rgb(q, nullptr) == sampled;
  EXPECT_TRUE(one_of_them) << std::hex << sampled;

  // From a file: the bytes are replaced by the file's.
  const std::string name = ::testing::TempDir() + "sample_picture.png";
  {
    // The inner block closes the stream, so the whole file is written before it is read back.
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(uniform.data()), static_cast<std::streamsize>(uniform.size()));
  }
  Bytes replaced;
  EXPECT_EQ(picture_sample_colour(replaced, name), 0x302010u);
  EXPECT_EQ(replaced, uniform);
  std::remove(name.c_str());
}

TEST(WindowPicture, EdgesFadeIntoTheColour) {
  const Bytes white = make_image(100, 50, [](int, int) { return 0xFFFFFFFFu; });
  const std::uint32_t red = 0x0000FF;  // 0x00BBGGRR
  struct Case {
    std::optional<std::int32_t> fade_right;
    int faded_x, kept_x;
  };
  // No value fades the right edge, so x = 99 turns red and x = 2 stays white; 0 fades the left
  // edge, with the two sides swapped.
  for (const Case& k : {Case{std::nullopt, 99, 2}, Case{0, 0, 97}}) {
    GdipImage faded;
    ASSERT_EQ(faded.load_from_stream(fade_picture_edges(white, std::nullopt, red, k.fade_right)), gdip::Ok);
    gdip::UINT w = 0;
    gdip::GdipGetImageWidth(faded.handle(), &w);
    EXPECT_EQ(w, 100u);
    gdip::GpImage* image = faded.handle();
    // Row 5 lies above the bottom band, so only the side fade can colour it.
    EXPECT_PRED1(reddish, testing::pixel_of(image, k.faded_x, 5));
    EXPECT_PIXEL_NEAR(testing::pixel_of(image, k.kept_x, 5), 0xFFFFFFFF);
    EXPECT_PIXEL_NEAR(testing::pixel_of(image, 50, 5), 0xFFFFFFFF);
    // The bottom band of 30 pixels (30% of the width) runs from white to the colour.
    EXPECT_PRED1(reddish, testing::pixel_of(image, 50, 49));
    // 50 rows less a band of 30 puts its start at row 20, so row 19 is the last one untouched.
    EXPECT_PIXEL_NEAR(testing::pixel_of(image, 50, 19), 0xFFFFFFFF);
    // Row 35 is 15 rows into the 30. Green drops from 0xFF towards 0 as white turns red, so a
    // value between these wide limits shows a gradient and not a hard edge.
    const gdip::ARGB middle = testing::pixel_of(image, 50, 35);
    EXPECT_GT((middle >> 8) & 0xFF, 0x20u);
    EXPECT_LT((middle >> 8) & 0xFF, 0xE0u);
    faded.dispose();
  }
  // A band width given: 10 pixels.
  GdipImage narrow;
  narrow.load_from_stream(fade_picture_edges(white, 10, red));
  // With 10 pixels the band starts at x = 90, so x = 85 stays white.
  EXPECT_PIXEL_NEAR(testing::pixel_of(narrow.handle(), 85, 5), 0xFFFFFFFF);
  EXPECT_PRED1(reddish, testing::pixel_of(narrow.handle(), 99, 5));
  narrow.dispose();
}

}  // namespace
}  // namespace toolkit
