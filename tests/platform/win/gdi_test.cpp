/*
 * Exercises DIB sections, memory DCs and the state a DC carries, with no window involved. Many
 * tests build a MemoryDc, which selects a 32-bit DIB into a fresh DC, then write through the DC or
 * the DIB's raw pointer and read back, so address, row order and channel order must agree. The
 * ownership tests mostly make and delete handles by hand, because the order of SelectObject,
 * DeleteObject and DeleteDC is what they check. Refusals are recognised by each call's own failure
 * value, such as 0, FALSE or CLR_INVALID.
 */
#include "platform/win/gdi.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/win/surface.h"
#include "tests/platform/win/gdi_test_support.h"

namespace win {
namespace {

using test::make_dib;
using test::MemoryDc;

TEST(DibSection, HeightSignDecidesRowOrderAndPixelsStartZero) {
  struct Case {
    int height;
    int memory_row_of_top;  // where the top row lies in the DIB's memory
  };
  // Both heights give three rows of two pixels. With 3 the top row is last in memory, so pixel (1,
  // 0) is at index 2 * 2 + 1 = 5; with -3 it is at index 1.
  for (const Case c : {Case{3, 2}, Case{-3, 0}}) {
    SCOPED_TRACE(c.height);
    MemoryDc m(2, c.height);
    ASSERT_NE(m.bits(), nullptr);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(m.bits()[i], 0u);
    // The top-left pixel as drawn through the DC...
    EXPECT_EQ(SetPixel(m.dc(), 1, 0, RGB(1, 2, 3)), RGB(1, 2, 3));
    // ...is found through the pointer in the DIB's own row order, BGRA with alpha 0.
    EXPECT_EQ(m.bits()[c.memory_row_of_top * 2 + 1], 0x00010203u);
    // And what is written through the pointer is what the DC reads.
    m.bits()[c.memory_row_of_top * 2] = 0xFF102030u;
    // A COLORREF keeps red in its low byte while the DIB keeps blue there, so the read swaps the
    // two and drops the alpha.
    EXPECT_EQ(GetPixel(m.dc(), 0, 0), RGB(0x10, 0x20, 0x30));

    BITMAP record;
    // GetObjectA answers the number of bytes it filled in, so a full record is the success value.
    ASSERT_EQ(GetObjectA(m.bitmap(), sizeof record, &record), static_cast<int>(sizeof record));
    EXPECT_EQ(record.bmWidth, 2);
    // The height is reported as 3 for the top-down DIB too: the sign is lost here, and code that
    // needs the row order must get it elsewhere.
    EXPECT_EQ(record.bmHeight, 3);
    EXPECT_EQ(record.bmWidthBytes, 8);
    EXPECT_EQ(record.bmBitsPixel, 32);
    EXPECT_EQ(record.bmPlanes, 1);
    EXPECT_EQ(record.bmBits, m.bits());
  }
}

TEST(DibSection, RefusesWhatItCannotMake) {
  struct Case {
    const char* what;
    // Each case changes one argument of a request that is otherwise valid, so a failure points at
    // that argument alone. The lambdas capture nothing, which lets them convert to a plain
    // function pointer.
    void (*spoil)(BITMAPINFO&, UINT&);
  };
  const Case cases[] = {
      {"24 bits", [](BITMAPINFO& i, UINT&) { i.bmiHeader.biBitCount = 24; }},
      {"bit fields", [](BITMAPINFO& i, UINT&) { i.bmiHeader.biCompression = 3; }},
      {"zero height", [](BITMAPINFO& i, UINT&) { i.bmiHeader.biHeight = 0; }},
      {"zero width", [](BITMAPINFO& i, UINT&) { i.bmiHeader.biWidth = 0; }},
      {"negative width", [](BITMAPINFO& i, UINT&) { i.bmiHeader.biWidth = -4; }},
      {"two planes", [](BITMAPINFO& i, UINT&) { i.bmiHeader.biPlanes = 2; }},
      {"short header", [](BITMAPINFO& i, UINT&) { i.bmiHeader.biSize = 12; }},
      {"palette colours", [](BITMAPINFO&, UINT& usage) { usage = 1; }},
      {"too large", [](BITMAPINFO& i, UINT&) { i.bmiHeader.biWidth = 1 << 20; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{40, 4, 4, 1, 32, BI_RGB};
    UINT usage = DIB_RGB_COLORS;
    c.spoil(info, usage);
    // Starts non-null so that the check below proves a refused call writes null here, rather than
    // leaving the variable untouched.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(0, &info, usage, &bits, 0, 0), 0u);
    EXPECT_EQ(bits, nullptr);
  }
  EXPECT_EQ(CreateDIBSection(0, nullptr, DIB_RGB_COLORS, nullptr, 0, 0), 0u);
}

// The layer idiom: select the bitmap, delete its handle and the one it replaced, later delete
// the DC alone.
TEST(GdiOwnership, DeletingTheDcFreesABitmapWhoseHandleWasDeleted) {
  HDC dc = CreateCompatibleDC(0);
  ASSERT_NE(dc, 0u);
  void* bits = nullptr;
  HBITMAP bitmap = make_dib(4, 4, &bits);
  // The replaced bitmap is kept because it is needed below, where deleting it must succeed without
  // harming it.
  HGDIOBJ initial = SelectObject(dc, bitmap);
  ASSERT_NE(initial, 0u);
  // Deleting succeeds although the bitmap is still selected. Only the handle goes; the DC's
  // selection now holds the pixels.
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_TRUE(DeleteObject(initial));  // the stock bitmap: accepted, kept

  // The handle is stale at once...
  EXPECT_EQ(GetObjectA(bitmap, sizeof(BITMAP), nullptr), 0);
  HDC other = CreateCompatibleDC(0);
  EXPECT_EQ(SelectObject(other, bitmap), 0u);
  EXPECT_FALSE(DeleteObject(bitmap));
  // ...while the DC keeps drawing on the pixels, which stay where they were.
  static_cast<std::uint32_t*>(bits)[0] = 0xFF0000FFu;
  // A height of 4 makes the DIB bottom-up, so the first pixel in memory is the left end of the
  // last row, y = 3.
  EXPECT_EQ(GetPixel(dc, 0, 3), RGB(0, 0, 255));

  // Held weakly so that the test does not keep the pixels alive itself. The temporary target is
  // gone at the end of this statement, leaving the DC as the one owner, which the expiry after
  // DeleteDC confirms.
  std::weak_ptr<void> pixels = detail::dc_target(dc).keep_alive;
  ASSERT_FALSE(pixels.expired());
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(pixels.expired());
  DeleteDC(other);
}

TEST(GdiOwnership, DeletingTheDcKeepsABitmapWhoseHandleIsOpen) {
  void* bits = nullptr;
  HBITMAP bitmap = make_dib(2, 2, &bits);
  HDC dc = CreateCompatibleDC(0);
  SelectObject(dc, bitmap);
  SetPixel(dc, 0, 0, RGB(9, 8, 7));
  // This also ends the selection: the bitmap can go into another DC below, which would be refused
  // if the dead DC still claimed it.
  EXPECT_TRUE(DeleteDC(dc));

  BITMAP record;
  ASSERT_NE(GetObjectA(bitmap, sizeof record, &record), 0);
  EXPECT_EQ(record.bmBits, bits);
  HDC again = CreateCompatibleDC(0);
  EXPECT_NE(SelectObject(again, bitmap), 0u);
  EXPECT_EQ(GetPixel(again, 0, 0), RGB(9, 8, 7));
  DeleteDC(again);
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiOwnership, ABitmapIsSelectedIntoOneDcAtATime) {
  HBITMAP bitmap = make_dib(2, 2, nullptr);
  HDC a = CreateCompatibleDC(0);
  HDC b = CreateCompatibleDC(0);
  HGDIOBJ stock = SelectObject(a, bitmap);
  // The refusal must leave b as it was. The last selection into b shows this by answering the
  // stock bitmap as the one replaced.
  EXPECT_EQ(SelectObject(b, bitmap), 0u);
  EXPECT_EQ(SelectObject(a, bitmap), bitmap) << "selecting it again changes nothing";
  // Selecting the stock bitmap back frees it for another DC.
  EXPECT_EQ(SelectObject(a, stock), bitmap);
  EXPECT_EQ(SelectObject(b, bitmap), stock);
  DeleteDC(a);
  DeleteDC(b);
  DeleteObject(bitmap);
}

TEST(GdiOwnership, StaleAndWrongKindHandlesAreRefused) {
  // Supplies live handles for the other arguments, so that in each call below the stale DC is the
  // only reason to refuse.
  MemoryDc m(2, 2);
  HDC dc = CreateCompatibleDC(0);
  ASSERT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  EXPECT_EQ(SelectObject(dc, m.bitmap()), 0u);
  EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, m.dc(), 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(m.dc(), 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
  EXPECT_EQ(CreateCompatibleDC(dc), 0u);
  EXPECT_FALSE(detail::dc_target(dc));

  // From here the handles are live but of the wrong kind: a DC is not selectable or deletable as
  // an object, nor a bitmap as a DC.
  EXPECT_EQ(SelectObject(m.dc(), m.dc()), 0u);
  EXPECT_FALSE(DeleteObject(m.dc()));
  EXPECT_FALSE(DeleteDC(m.bitmap()));
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), 0);
}

TEST(GetPixel, AnswersThePremultipliedColourOrInvalid) {
  MemoryDc m(3, -2);
  m.at(1, 1) = 0x80402010u;  // half-transparent, premultiplied
  // The stored channels come back as they are, not divided by alpha. Undoing the premultiplication
  // would turn red 0x40 at alpha 0x80 into about 0x80.
  EXPECT_EQ(GetPixel(m.dc(), 1, 1), RGB(0x40, 0x20, 0x10));
  EXPECT_EQ(GetPixel(m.dc(), 0, 0), 0u);  // transparent reads as black
  // One point just past each edge: left, right, bottom and top. Valid x is 0 to 2 and valid y is 0
  // to 1.
  for (const POINT p : {POINT{-1, 0}, POINT{3, 0}, POINT{0, 2}, POINT{0, -1}}) {
    EXPECT_EQ(GetPixel(m.dc(), p.x, p.y), CLR_INVALID) << p.x << "," << p.y;
    EXPECT_EQ(SetPixel(m.dc(), p.x, p.y, 0), CLR_INVALID);
  }
  // Outside the clip region too.
  ExcludeClipRect(m.dc(), 1, 1, 2, 2);
  // The excluded rectangle's right and bottom edges are exclusive, so (1, 1, 2, 2) removes this
  // one pixel and its neighbour (2, 1) stays readable.
  EXPECT_EQ(GetPixel(m.dc(), 1, 1), CLR_INVALID);
  EXPECT_EQ(GetPixel(m.dc(), 2, 1), 0u);
  // A DC with nothing but its initial bitmap has no pixels to read.
  HDC bare = CreateCompatibleDC(0);
  EXPECT_EQ(GetPixel(bare, 0, 0), CLR_INVALID);
  DeleteDC(bare);
}

TEST(DcState, ModesAnswerThePreviousValue) {
  MemoryDc m(1, 1);
  EXPECT_EQ(GetBkMode(m.dc()), OPAQUE);
  EXPECT_EQ(SetBkMode(m.dc(), TRANSPARENT), OPAQUE);
  // An unknown mode answers 0 and must leave the stored mode alone, as the next line checks.
  EXPECT_EQ(SetBkMode(m.dc(), 7), 0);
  EXPECT_EQ(GetBkMode(m.dc()), TRANSPARENT);
  EXPECT_EQ(SetStretchBltMode(m.dc(), HALFTONE), BLACKONWHITE);
  EXPECT_EQ(GetStretchBltMode(m.dc()), HALFTONE);
}

TEST(DcTarget, GivesTheBitmapItsOrderAndTheClipInBufferCoordinates) {
  MemoryDc m(4, 3);
  detail::DcTarget target = detail::dc_target(m.dc());
  ASSERT_TRUE(target);
  EXPECT_EQ(target.buffer.bits, reinterpret_cast<std::uint8_t*>(m.bits()));
  EXPECT_TRUE(target.buffer.bottom_up);
  EXPECT_EQ(target.buffer.width, 4);
  EXPECT_EQ(target.buffer.height, 3);
  EXPECT_EQ(target.origin, (POINT{0, 0}));
  EXPECT_FALSE(target.clipped);

  IntersectClipRect(m.dc(), 1, 1, 10, 10);
  // Fetched again to see the new clip. The rectangle asked for runs to 10, 10 and is cut to the 4
  // x 3 bitmap, giving right 4 and bottom 3.
  target = detail::dc_target(m.dc());
  EXPECT_TRUE(target.clipped);
  ASSERT_EQ(target.clip.size(), 1u);
  EXPECT_EQ(target.clip[0], (RECT{1, 1, 4, 3}));

  HDC bare = CreateCompatibleDC(0);
  EXPECT_FALSE(detail::dc_target(bare));
  DeleteDC(bare);
}

TEST(DcTarget, PixelsChangedOnAMemoryDcIsHarmless) {
  MemoryDc m(1, 1);
  // Neither a memory DC nor a zero handle has a window to show anew, so callers may report changes
  // without first asking what kind of DC they hold.
  detail::dc_pixels_changed(m.dc());
  detail::dc_pixels_changed(0);
  EXPECT_EQ(GetPixel(m.dc(), 0, 0), 0u);
}

TEST(CompatibleBitmap, IsZeroedAndDrawable) {
  HDC dc = CreateCompatibleDC(0);
  // The DC still holds its initial bitmap at this point, yet the new bitmap stores full colour, as
  // the RGB(4, 5, 6) round trip below shows.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 2);
  ASSERT_NE(bitmap, 0u);
  BITMAP record;
  ASSERT_NE(GetObjectA(bitmap, sizeof record, &record), 0);
  EXPECT_EQ(record.bmWidth, 3);
  // Unlike a DIB section, this bitmap gives out no pixel pointer, so its contents are checked
  // through the DC alone.
  EXPECT_EQ(record.bmBits, nullptr);
  SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 2, 1), 0u);
  EXPECT_EQ(SetPixel(dc, 2, 1, RGB(4, 5, 6)), RGB(4, 5, 6));
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(4, 5, 6));
  EXPECT_EQ(CreateCompatibleBitmap(dc, 0, 5), 0u);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

}  // namespace
}  // namespace win
