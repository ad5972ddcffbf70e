#include <gtest/gtest.h>

#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/global_memory.h"
#include "tests/platform/win/gdi_test_support.h"

namespace gdip::testing {
namespace {

Status fill(GpGraphics* g, ARGB colour, INT x, INT y, INT w, INT h) {
  GpSolidFill* brush = nullptr;
  GdipCreateSolidFill(colour, &brush);
  Status s = GdipFillRectangleI(g, brush, x, y, w, h);
  GdipDeleteBrush(brush);
  return s;
}

// A DIB section's pixels are the surface drawn on, whichever way its rows run.
TEST(DeviceContext, DrawsIntoTheDibSectionOfBothRowOrders) {
  for (int height : {16, -16}) {
    win::test::MemoryDc dc(16, height);
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipCreateFromHDC(dc.dc(), &g), Ok);
    ASSERT_EQ(fill(g, 0xFFFF0000, 2, 3, 4, 2), Ok);
    ASSERT_EQ(GdipDeleteGraphics(g), Ok);
    EXPECT_EQ(dc.at(2, 3), 0xFFFF0000u) << height;
    EXPECT_EQ(dc.at(5, 4), 0xFFFF0000u) << height;
    EXPECT_EQ(dc.at(2, 2), 0u) << height;
    EXPECT_EQ(dc.at(2, 5), 0u) << height;
    EXPECT_EQ(dc.at(6, 3), 0u) << height;
  }
}

// A new memory DC holds only its stock bitmap of one pixel: a graphics on it draws on one pixel.
TEST(DeviceContext, ANewMemoryDcGivesAGraphicsOfOnePixel) {
  const win::HDC dc = win::CreateCompatibleDC(0);
  ASSERT_NE(dc, win::HDC{});
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(fill(g, 0xFFFF0000, 0, 0, 4, 4), Ok);
  EXPECT_EQ(GdipDeleteGraphics(g), Ok);
  win::DeleteDC(dc);
  // A handle that is no DC still gives no graphics.
  g = nullptr;
  EXPECT_EQ(GdipCreateFromHDC(dc, &g), OutOfMemory);
  EXPECT_EQ(g, nullptr);
}

TEST(DeviceContext, HonoursTheClipOfTheDeviceContextAndSeesEarlierPixels) {
  win::test::MemoryDc dc(16, 16);
  dc.fill(0xFF0000FF);
  win::ExcludeClipRect(dc.dc(), 0, 0, 8, 16);
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipCreateFromHDC2(dc.dc(), 0, &g), Ok);
  ASSERT_EQ(fill(g, 0x80FF0000, 0, 0, 16, 16), Ok);
  GdipDeleteGraphics(g);
  EXPECT_EQ(dc.at(3, 3), 0xFF0000FFu);
  // Half red over blue, premultiplied.
  std::uint32_t p = dc.at(12, 3);
  EXPECT_EQ(p >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 128, 2);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 127, 2);
  GpGraphics* none = nullptr;
  EXPECT_NE(GdipCreateFromHDC(0, &none), Ok);
  EXPECT_EQ(none, nullptr);
}

TEST(DeviceContext, BitmapsToAndFromBitmapHandles) {
  win::test::MemoryDc dc(4, 2);
  dc.at(1, 1) = 0x80402010;  // premultiplied, with alpha
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromHBITMAP(dc.bitmap(), 0, &bitmap), Ok);
  ARGB c = 0;
  ASSERT_EQ(GdipBitmapGetPixel(bitmap, 1, 1, &c), Ok);
  EXPECT_EQ(c, 0xFF402010u);  // alpha dropped
  // Such a bitmap has no alpha to set either.
  ASSERT_EQ(GdipBitmapSetPixel(bitmap, 0, 0, 0x80FF0000), Ok);
  ASSERT_EQ(GdipBitmapGetPixel(bitmap, 0, 0, &c), Ok);
  EXPECT_EQ(c, 0xFFFF0000u);
  GdipDisposeImage(bitmap);

  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 2, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
  ASSERT_EQ(GdipBitmapSetPixel(bitmap, 0, 0, 0x80FF0000), Ok);
  win::HBITMAP handle = 0;
  ASSERT_EQ(GdipCreateHBITMAPFromBitmap(bitmap, &handle, 0), Ok);
  win::BITMAP info;
  ASSERT_NE(win::GetObjectA(handle, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 4);
  EXPECT_EQ(info.bmHeight, 2);
  auto* bits = static_cast<std::uint32_t*>(info.bmBits);
  EXPECT_NEAR(static_cast<int>(bits[0] >> 24), 128, 1);
  EXPECT_NEAR(static_cast<int>((bits[0] >> 16) & 0xFF), 128, 1);
  win::DeleteObject(handle);
  GdipDisposeImage(bitmap);
}

TEST(DeviceContext, GdiRegionsClipAndComeBack) {
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(16, 16, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(bitmap, &g), Ok);
  win::HRGN hole = win::CreateRectRgn(4, 4, 8, 8);
  // The world transform does not move a GDI region.
  ASSERT_EQ(GdipTranslateWorldTransform(g, 1, 0, MatrixOrderPrepend), Ok);
  ASSERT_EQ(GdipSetClipHrgn(g, hole, CombineModeExclude), Ok);
  ASSERT_EQ(GdipResetWorldTransform(g), Ok);
  ASSERT_EQ(fill(g, 0xFF00FF00, 0, 0, 16, 16), Ok);
  ARGB c = 0;
  GdipBitmapGetPixel(bitmap, 4, 4, &c);
  EXPECT_EQ(c, 0u);
  GdipBitmapGetPixel(bitmap, 8, 4, &c);
  EXPECT_EQ(c, 0xFF00FF00u);
  win::DeleteObject(hole);

  GpRegion* region = nullptr;
  GpRect r{2, 3, 5, 4};
  ASSERT_EQ(GdipCreateRegionRectI(&r, &region), Ok);
  win::HRGN back = 0;
  ASSERT_EQ(GdipGetRegionHRgn(region, nullptr, &back), Ok);
  win::RECT box;
  win::GetRgnBox(back, &box);
  EXPECT_EQ(box, (win::RECT{2, 3, 7, 7}));
  win::DeleteObject(back);
  GdipDeleteRegion(region);
  GdipDeleteGraphics(g);
  GdipDisposeImage(bitmap);
}

// Regions wider than any pixel mask: a rectangle comes back whole, a shape too large to scan
// is refused; neither reads outside a mask.
TEST(RegionToGdi, RegionsBeyondMaskSizes) {
  GpRegion* region = nullptr;
  GpRect wide{-5, 1, 40000, 3};
  ASSERT_EQ(GdipCreateRegionRectI(&wide, &region), Ok);
  win::HRGN back = 0;
  ASSERT_EQ(GdipGetRegionHRgn(region, nullptr, &back), Ok);
  win::RECT box{};
  win::GetRgnBox(back, &box);
  EXPECT_EQ(box, (win::RECT{-5, 1, 39995, 4}));
  win::DeleteObject(back);

  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
  ASSERT_EQ(GdipAddPathEllipse(path, 0, 0, 50000, 50000), Ok);
  GpRegion* round = nullptr;
  ASSERT_EQ(GdipCreateRegionPath(path, &round), Ok);
  back = 0;
  EXPECT_NE(GdipGetRegionHRgn(round, nullptr, &back), Ok);
  EXPECT_EQ(back, 0);
  GpRectF far{0, 0, 1e12f, 1e12f};
  ASSERT_EQ(GdipCombineRegionRect(round, &far, CombineModeXor), Ok);
  EXPECT_NE(GdipGetRegionHRgn(round, nullptr, &back), Ok);
  GdipDeleteRegion(round);
  GdipDeletePath(path);
  GdipDeleteRegion(region);
}

TEST(GlobalBlockStream, SavedImageFillsTheBlockExactly) {
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(8, 8, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
  win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE | win::GMEM_ZEROINIT, 0);
  win::IStream* stream = nullptr;
  ASSERT_EQ(win::CreateStreamOnHGlobal(block, win::FALSE, &stream), win::S_OK);
  ASSERT_EQ(GdipSaveImageToStream(bitmap, stream, &EncoderClsidPNG, nullptr), Ok);
  win::HGLOBAL same = 0;
  ASSERT_EQ(win::GetHGlobalFromStream(stream, &same), win::S_OK);
  EXPECT_EQ(same, block);
  stream->Release();
  std::size_t size = win::GlobalSize(block);
  ASSERT_GT(size, 8u);
  auto* bytes = static_cast<const BYTE*>(win::GlobalLock(block));
  EXPECT_EQ(bytes[0], 0x89);
  EXPECT_EQ(bytes[1], 'P');
  // A stream over the same block reads the image back.
  std::vector<BYTE> copy(bytes, bytes + size);
  win::GlobalUnlock(block);
  ASSERT_EQ(win::CreateStreamOnHGlobal(block, win::TRUE, &stream), win::S_OK);
  GpImage* loaded = nullptr;
  ASSERT_EQ(GdipLoadImageFromStream(stream, &loaded), Ok);
  stream->Release();  // frees the block
  EXPECT_EQ(win::GlobalSize(block), 0u);
  GdipDisposeImage(loaded);
  GdipDisposeImage(bitmap);
  win::IStream* other = win::SHCreateMemStream(nullptr, 0);
  EXPECT_EQ(win::GetHGlobalFromStream(other, &same), win::E_INVALIDARG);
  other->Release();
}

}  // namespace
}  // namespace gdip::testing
