#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdiplus/gdiplus.h"

namespace gdip::testing {
namespace {

void put16(std::vector<BYTE>& b, unsigned v) {
  b.push_back(static_cast<BYTE>(v));
  b.push_back(static_cast<BYTE>(v >> 8));
}
void put32(std::vector<BYTE>& b, unsigned v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// A BITMAPINFOHEADER for a w x h image of `bits` per pixel.
std::vector<BYTE> info_header(int w, int h, int bits, unsigned colours) {
  std::vector<BYTE> b;
  put32(b, 40);
  put32(b, static_cast<unsigned>(w));
  put32(b, static_cast<unsigned>(h));
  put16(b, 1);
  put16(b, static_cast<unsigned>(bits));
  put32(b, 0);
  put32(b, 0);
  put32(b, 0);
  put32(b, 0);
  put32(b, colours);
  put32(b, 0);
  return b;
}

struct Decoded {
  Status status;
  GpBitmap* image;
};

Decoded decode(const std::vector<BYTE>& bytes) {
  win::IStream* stream = win::SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
  Decoded d{GenericError, nullptr};
  d.status = GdipCreateBitmapFromStream(stream, &d.image);
  stream->Release();
  return d;
}

ARGB at(GpBitmap* image, INT x, INT y) {
  ARGB c = 0;
  EXPECT_EQ(GdipBitmapGetPixel(image, x, y, &c), Ok);
  return c;
}

TEST(Decoders, BmpOfPaletteAndTrueColourRowsBottomUpAndTopDown) {
  // 8 bits with a palette of two colours, 2 x 2, bottom-up: the first row in the file is the bottom.
  std::vector<BYTE> pal = {'B', 'M'};
  std::vector<BYTE> header = info_header(2, 2, 8, 2);
  put32(pal, 0);
  put32(pal, 0);
  put32(pal, 14 + 40 + 8);
  pal.insert(pal.end(), header.begin(), header.end());
  pal.insert(pal.end(), {0, 0, 255, 0, 255, 0, 0, 0});  // red, blue (BGRA)
  pal.insert(pal.end(), {1, 0, 0, 0, 0, 1, 0, 0});      // bottom: blue red; top: red blue
  Decoded d = decode(pal);
  ASSERT_EQ(d.status, Ok);
  EXPECT_EQ(at(d.image, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(at(d.image, 1, 0), 0xFF0000FFu);
  EXPECT_EQ(at(d.image, 0, 1), 0xFF0000FFu);
  GUID format;
  GdipGetImageRawFormat(d.image, &format);
  EXPECT_TRUE(format == ImageFormatBMP);
  GdipDisposeImage(d.image);

  // 24 bits, 1 x 2, top-down (negative height), rows padded to 4 bytes.
  std::vector<BYTE> rgb = {'B', 'M'};
  header = info_header(1, -2, 24, 0);
  put32(rgb, 0);
  put32(rgb, 0);
  put32(rgb, 14 + 40);
  rgb.insert(rgb.end(), header.begin(), header.end());
  rgb.insert(rgb.end(), {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0});
  d = decode(rgb);
  ASSERT_EQ(d.status, Ok);
  EXPECT_EQ(at(d.image, 0, 0), 0xFF302010u);
  EXPECT_EQ(at(d.image, 0, 1), 0xFF605040u);
  GdipDisposeImage(d.image);

  rgb.resize(rgb.size() - 3);  // pixels cut short
  EXPECT_NE(decode(rgb).status, Ok);
}

std::vector<BYTE> icon_file(const std::vector<BYTE>& image, int w, int h) {
  std::vector<BYTE> ico;
  put16(ico, 0);
  put16(ico, 1);
  put16(ico, 1);
  ico.push_back(static_cast<BYTE>(w));
  ico.push_back(static_cast<BYTE>(h));
  ico.push_back(0);
  ico.push_back(0);
  put16(ico, 1);
  put16(ico, 32);
  put32(ico, static_cast<unsigned>(image.size()));
  put32(ico, 22);
  ico.insert(ico.end(), image.begin(), image.end());
  return ico;
}

TEST(Decoders, IconsOfDibWithMaskAndOfPng) {
  // 24-bit 2 x 1 icon: height doubled, pixels then the AND mask (second pixel masked out).
  std::vector<BYTE> dib = info_header(2, 2, 24, 0);
  dib.insert(dib.end(), {0, 0, 255, 0, 255, 0, 0, 0});  // red, blue, padding
  dib.insert(dib.end(), {0x40, 0, 0, 0});              // mask row: 01000000
  Decoded d = decode(icon_file(dib, 2, 1));
  ASSERT_EQ(d.status, Ok);
  EXPECT_EQ(at(d.image, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(at(d.image, 1, 0), 0u);
  GUID format;
  GdipGetImageRawFormat(d.image, &format);
  EXPECT_TRUE(format == ImageFormatIcon);

  // The same picture as PNG inside the icon.
  win::IStream* stream = win::SHCreateMemStream(nullptr, 0);
  ASSERT_EQ(GdipSaveImageToStream(d.image, stream, &EncoderClsidPNG, nullptr), Ok);
  win::STATSTG stat;
  stream->Stat(&stat, 0);
  std::vector<BYTE> png(stat.cbSize);
  stream->Seek(0, win::STREAM_SEEK_SET, nullptr);
  stream->Read(png.data(), static_cast<ULONG>(png.size()), nullptr);
  stream->Release();
  GdipDisposeImage(d.image);
  d = decode(icon_file(png, 2, 1));
  ASSERT_EQ(d.status, Ok);
  EXPECT_EQ(at(d.image, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(at(d.image, 1, 0), 0u);
  GdipGetImageRawFormat(d.image, &format);
  EXPECT_TRUE(format == ImageFormatIcon);
  GdipDisposeImage(d.image);
}

TEST(Decoders, ScanLinesOfEveryFormatAndLockedBits) {
  std::uint32_t straight[2] = {0x80FF0000, 0xFF00FF00};
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 1, 8, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(straight), &bitmap), Ok);
  EXPECT_EQ(at(bitmap, 0, 0), 0x80FF0000u);
  BitmapData data;
  GpRect all{0, 0, 2, 1};
  ASSERT_EQ(GdipBitmapLockBits(bitmap, &all, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppPARGB, &data), Ok);
  auto* pixels = static_cast<std::uint32_t*>(data.Scan0);
  EXPECT_NEAR(static_cast<int>((pixels[0] >> 16) & 0xFF), 128, 1);  // premultiplied
  pixels[1] = 0x80800000;                                             // half red, premultiplied
  ASSERT_EQ(GdipBitmapUnlockBits(bitmap, &data), Ok);
  EXPECT_PRED2([](ARGB a, ARGB b) { return a == b || a == (b | 0x00010000); }, at(bitmap, 1, 0), 0x80FF0000u);
  GdipDisposeImage(bitmap);

  std::uint32_t no_alpha[1] = {0x00123456};
  ASSERT_EQ(GdipCreateBitmapFromScan0(1, 1, 4, PixelFormat32bppRGB, reinterpret_cast<BYTE*>(no_alpha), &bitmap), Ok);
  EXPECT_EQ(at(bitmap, 0, 0), 0xFF123456u);
  GdipDisposeImage(bitmap);
  EXPECT_EQ(GdipCreateBitmapFromScan0(0, 1, 0, PixelFormat32bppARGB, nullptr, &bitmap), InvalidParameter);
  EXPECT_EQ(GdipCreateBitmapFromScan0(4, 1, 8, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(no_alpha), &bitmap),
            InvalidParameter);  // a stride shorter than a row
}

// A locked bitmap cannot be locked again until it is unlocked; with ImageLockModeUserInputBuf
// the pixels go to and come from the caller's buffer, at the caller's stride.
TEST(Decoders, LockStatesAndTheCallersBuffer) {
  std::uint32_t pixels[4] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 2, 8, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(pixels), &bitmap), Ok);
  BitmapData first{}, second{};
  ASSERT_EQ(GdipBitmapLockBits(bitmap, nullptr, ImageLockModeRead, PixelFormat32bppARGB, &first), Ok);
  EXPECT_EQ(GdipBitmapLockBits(bitmap, nullptr, ImageLockModeRead, PixelFormat32bppARGB, &second), WrongState);
  ASSERT_EQ(GdipBitmapUnlockBits(bitmap, &first), Ok);

  std::uint32_t buffer[2][3] = {};  // rows of three pixels for an area two wide
  BitmapData data{};
  data.Scan0 = buffer;
  data.Stride = sizeof buffer[0];
  const GpRect all{0, 0, 2, 2};
  ASSERT_EQ(GdipBitmapLockBits(bitmap, &all, ImageLockModeRead | ImageLockModeWrite | ImageLockModeUserInputBuf,
                               PixelFormat32bppARGB, &data),
            Ok);
  EXPECT_EQ(data.Scan0, static_cast<void*>(buffer));
  EXPECT_EQ(data.Stride, static_cast<INT>(sizeof buffer[0]));
  EXPECT_EQ(buffer[0][1], 0xFF405060u);
  EXPECT_EQ(buffer[1][0], 0xFF708090u);
  EXPECT_EQ(buffer[0][2], 0u);  // past the area: untouched
  buffer[1][1] = 0xFF00FF00;
  ASSERT_EQ(GdipBitmapUnlockBits(bitmap, &data), Ok);
  EXPECT_EQ(at(bitmap, 1, 1), 0xFF00FF00u);
  EXPECT_EQ(at(bitmap, 0, 0), 0xFF102030u);

  BitmapData narrow{};
  narrow.Scan0 = buffer;
  narrow.Stride = 4;  // shorter than a row
  EXPECT_EQ(GdipBitmapLockBits(bitmap, &all, ImageLockModeRead | ImageLockModeUserInputBuf, PixelFormat32bppARGB,
                               &narrow),
            InvalidParameter);
  GdipDisposeImage(bitmap);
}

// A write-only lock of the caller's buffer reads nothing into it: the caller's pixels stay as
// they are during the lock and are what the unlock writes, in the format of the lock.
TEST(Decoders, AWriteOnlyLockOfTheCallersBufferWritesItsPixels) {
  struct Case {
    PixelFormat format;
    std::uint32_t written;
    ARGB expected;
  };
  const Case cases[] = {
      {PixelFormat32bppARGB, 0xFF00FF00, 0xFF00FF00},
      {PixelFormat32bppPARGB, 0x80800000, 0x80FF0000},  // half red, premultiplied
      {PixelFormat32bppRGB, 0x000000FF, 0xFF0000FF},
  };
  // Premultiplying and back may round the red channel up by one.
  const auto rounded_alike = [](ARGB a, ARGB b) { return a == b || a == (b | 0x00010000); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    std::uint32_t pixels[4] = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0};
    GpBitmap* bitmap = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromScan0(2, 2, 8, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(pixels), &bitmap), Ok);
    std::uint32_t buffer[2] = {c.written, c.written};  // one row of the lower half
    BitmapData data{};
    data.Scan0 = buffer;
    data.Stride = sizeof buffer;
    const GpRect lower{0, 1, 2, 1};
    ASSERT_EQ(GdipBitmapLockBits(bitmap, &lower, ImageLockModeWrite | ImageLockModeUserInputBuf, c.format, &data), Ok);
    EXPECT_EQ(buffer[0], c.written);
    EXPECT_EQ(buffer[1], c.written);
    ASSERT_EQ(GdipBitmapUnlockBits(bitmap, &data), Ok);
    EXPECT_PRED2(rounded_alike, at(bitmap, 0, 1), c.expected);
    EXPECT_PRED2(rounded_alike, at(bitmap, 1, 1), c.expected);
    EXPECT_EQ(at(bitmap, 0, 0), 0xFF102030u);  // outside the area: as it was
    GdipDisposeImage(bitmap);
  }
}

TEST(Startup, OnlyKnownVersionsStart) {
  GdiplusStartupInput input;
  win::ULONG_PTR token = 0;
  EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
  GdiplusShutdown(token);
  input.GdiplusVersion = 3;
  EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), UnsupportedGdiplusVersion);
  void* block = GdipAlloc(16);
  ASSERT_NE(block, nullptr);
  GdipFree(block);
}

}  // namespace
}  // namespace gdip::testing
