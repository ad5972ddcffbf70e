// The family's image and window helpers: an encoded image's size, its grey copy with the alpha
// kept, and a window's screen rectangle as position and size.
#include "toolkit/listtable/list_table_images.h"

#include "tests/toolkit/listtable/list_table_fixture.h"
#include "toolkit/controls/decoded_image.h"

namespace toolkit::testing {
namespace {

using ListImagesTest = ListTableTest;

// The straight ARGB of pixel (0, 0) of an encoded image.
gdip::ARGB first_pixel(const Bytes& png) {
  const DecodedImage image(png);
  gdip::ARGB argb = 0;
  gdip::GdipBitmapGetPixel(static_cast<gdip::GpBitmap*>(image.handle()), 0, 0, &argb);
  return argb;
}

TEST_F(ListImagesTest, TheSizeOfAnEncodedImage) {
  const ImageExtent size = encoded_image_size(solid_png(30, 12, 0xFF112233));
  EXPECT_FLOAT_EQ(size.width, 30);
  EXPECT_FLOAT_EQ(size.height, 12);
  const ImageExtent none = encoded_image_size({});
  EXPECT_FLOAT_EQ(none.width, 0);
  EXPECT_FLOAT_EQ(none.height, 0);
}

TEST_F(ListImagesTest, TheGreyCopyTakesTheLumaAndKeepsTheAlpha) {
  struct Case {
    gdip::ARGB in, out;
  };
  // 255 x 0.299 = 76, 255 x 0.587 = 149, 255 x 0.114 = 29; white stays white.
  const Case cases[] = {{0xFFFF0000, 0xFF4C4C4C}, {0xFF00FF00, 0xFF959595}, {0xFF0000FF, 0xFF1D1D1D},
                        {0xFFFFFFFF, 0xFFFFFFFF}, {0x80FF0000, 0x804C4C4C}};
  for (const Case& c : cases) {
    const gdip::ARGB grey = first_pixel(grey_copy(solid_png(4, 4, c.in)));
    EXPECT_EQ(grey >> 24, c.out >> 24) << std::hex << c.in;
    for (const int shift : {16, 8, 0}) {
      EXPECT_NEAR(static_cast<int>((grey >> shift) & 0xFF), static_cast<int>((c.out >> shift) & 0xFF), 1)
          << std::hex << c.in;
    }
  }
  EXPECT_TRUE(grey_copy({}).empty());
}

TEST_F(ListImagesTest, AWindowsRectangleAsPositionAndSize) {
  const WindowBox box = window_rect_box(m_hwnd);
  EXPECT_EQ(box.left, 100);
  EXPECT_EQ(box.top, 100);
  EXPECT_EQ(box.width, 400);
  EXPECT_EQ(box.height, 300);
}

}  // namespace
}  // namespace toolkit::testing
