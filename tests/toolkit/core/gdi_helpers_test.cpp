/*
 * Checks that the GDI helpers create bitmaps of the right shape and give back what they take. The
 * tests compare what the GDI calls report with the bitmap object inside the platform layer,
 * reached through the DC's handle. Leaks show as a difference between two counts of open bitmap
 * handles, one taken before a context is created and one after.
 */
#include "toolkit/core/gdi_helpers.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/win/gdi.h"
#include "platform/win/gdi_objects.h"

namespace toolkit {
namespace {

// The open bitmap handles, once the one-pixel bitmap every new memory DC starts with exists.
std::size_t open_bitmap_handles() {
  // Without this step the first context made after the baseline could add the shared stock bitmap
  // to the count and look like a leak.
  delete_dc(win::CreateCompatibleDC(0));
  return win::handles_of_kind(win::HandleKind::Bitmap).size();
}

// The bitmap a memory DC draws on, seen from inside the platform layer.
std::shared_ptr<win::detail::GdiBitmap> bitmap_of(win::HDC dc) {
  auto context = win::detail::find_dc(dc);
  return context ? context->bitmap() : nullptr;
}

TEST(CreateMemoryDc, HoldsABottomUpBitmapOfTheRectanglesSize) {
  struct Case {
    win::RECT rect;
    int width, height;
  };
  // Sizes are right minus left and bottom minus top, whatever the origin: 110 - 10 = 100 by 70 -
  // 20 = 50, and 5 - (-5) = 10 by 0 - (-5) = 5.
  const Case cases[] = {{{10, 20, 110, 70}, 100, 50}, {{0, 0, 1, 1}, 1, 1}, {{-5, -5, 5, 0}, 10, 5}};
  for (const Case& c : cases) {
    win::HDC dc = create_memory_dc(c.rect);
    ASSERT_NE(dc, 0u);
    auto bitmap = bitmap_of(dc);
    ASSERT_TRUE(bitmap);
    EXPECT_FALSE(bitmap->is_stock());
    EXPECT_EQ(bitmap->width(), c.width);
    EXPECT_EQ(bitmap->height(), c.height);
    EXPECT_TRUE(bitmap->bottom_up());
    EXPECT_TRUE(bitmap->is_dib_section());
    EXPECT_EQ(win::GetPixel(dc, c.width - 1, c.height - 1), 0u);  // zero-filled
    EXPECT_EQ(win::GetPixel(dc, c.width, 0), win::CLR_INVALID);
    EXPECT_EQ(delete_dc(dc), 1);
  }
}

TEST(CreateMemoryDc, ReleasingTheContextReleasesItsBitmap) {
  const auto open_bitmaps = open_bitmap_handles();
  win::HDC dc = create_memory_dc({0, 0, 64, 32});
  ASSERT_NE(dc, 0u);
  // No handle to the bitmap is left open: the context alone keeps it.
  EXPECT_EQ(win::handles_of_kind(win::HandleKind::Bitmap).size(), open_bitmaps);
  // A weak pointer, because a shared one would itself keep the bitmap alive past delete_dc.
  std::weak_ptr<win::detail::GdiBitmap> pixels = bitmap_of(dc);
  ASSERT_FALSE(pixels.expired());
  EXPECT_EQ(delete_dc(dc), 1);
  EXPECT_TRUE(pixels.expired());
  EXPECT_EQ(win::handles_of_kind(win::HandleKind::Bitmap).size(), open_bitmaps);
}

TEST(CreateMemoryDc, AnEmptyRectangleGivesAContextWithoutABitmapOfItsOwn) {
  // Zero width, zero height, and a right edge left of the left one (0 - 10 = -10).
  const win::RECT empty_rects[] = {{5, 5, 5, 50}, {5, 5, 50, 5}, {10, 10, 0, 20}};
  for (const win::RECT& rect : empty_rects) {
    const auto open_bitmaps = open_bitmap_handles();
    win::HDC dc = create_memory_dc(rect);
    ASSERT_NE(dc, 0u);
    auto bitmap = bitmap_of(dc);
    ASSERT_TRUE(bitmap);
    EXPECT_TRUE(bitmap->is_stock());
    EXPECT_EQ(win::handles_of_kind(win::HandleKind::Bitmap).size(), open_bitmaps);
    EXPECT_EQ(delete_dc(dc), 1);
  }
}

TEST(CreateDibSection, ThirtyTwoBitBottomUpOrNothing) {
  win::HBITMAP bitmap = create_dib_section(3, 2);
  ASSERT_NE(bitmap, 0u);
  win::BITMAP info;
  // GetObjectA answers the number of bytes it stored, so the full size means that the whole record
  // was filled.
  ASSERT_EQ(win::GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  EXPECT_EQ(info.bmBitsPixel, 32);
  EXPECT_EQ(info.bmPlanes, 1);
  EXPECT_NE(info.bmBits, nullptr);
  EXPECT_TRUE(win::DeleteObject(bitmap));
  EXPECT_EQ(create_dib_section(0, 5), 0u);
  EXPECT_EQ(create_dib_section(5, 0), 0u);
  // A negative height, which asks for a top-down bitmap in a BITMAPINFOHEADER, is refused like a
  // zero one.
  EXPECT_EQ(create_dib_section(5, -5), 0u);
}

TEST(DeleteDc, NullHandleAndAnswers) {
  // The answer tells whether a handle was given, not whether a context was really deleted.
  EXPECT_EQ(delete_dc(0), 0);
  win::HDC dc = win::CreateCompatibleDC(0);
  EXPECT_EQ(delete_dc(dc), 1);
  EXPECT_EQ(delete_dc(dc), 1);  // a stale handle: DeleteDC fails, the answer stays 1
}

}  // namespace
}  // namespace toolkit
