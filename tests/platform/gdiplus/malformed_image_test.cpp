// Damaged and hostile image bytes: each is refused with a status, never a crash, an
// out-of-bounds read or a giant allocation.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdiplus/gdiplus.h"

namespace gdip::testing {
namespace {

using Bytes = std::vector<BYTE>;

void put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<BYTE>(v));
  b.push_back(static_cast<BYTE>(v >> 8));
}
void put32(Bytes& b, unsigned v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

Status decode(const Bytes& bytes, GpBitmap** image) {
  win::IStream* stream = win::SHCreateMemStream(bytes.empty() ? nullptr : bytes.data(), static_cast<UINT>(bytes.size()));
  *image = nullptr;
  Status s = GdipCreateBitmapFromStream(stream, image);
  stream->Release();
  return s;
}

// A BMP file: file header, a BITMAPINFOHEADER with the given fields, then `tail`.
Bytes bmp(unsigned offset, unsigned header_size, int w, int h, unsigned bits, unsigned compression, unsigned used,
          const Bytes& tail) {
  Bytes b = {'B', 'M'};
  put32(b, 0);
  put32(b, 0);
  put32(b, offset);
  put32(b, header_size);
  put32(b, static_cast<unsigned>(w));
  put32(b, static_cast<unsigned>(h));
  put16(b, 1);
  put16(b, bits);
  put32(b, compression);
  put32(b, 0);
  put32(b, 0);
  put32(b, 0);
  put32(b, used);
  put32(b, 0);
  b.insert(b.end(), tail.begin(), tail.end());
  return b;
}

// An icon directory of one entry pointing at `length` bytes at `offset`, then `image`.
Bytes ico(unsigned count, unsigned length, unsigned offset, const Bytes& image) {
  Bytes b;
  put16(b, 0);
  put16(b, 1);
  put16(b, count);
  b.insert(b.end(), {16, 16, 0, 0});
  put16(b, 1);
  put16(b, 32);
  put32(b, length);
  put32(b, offset);
  b.insert(b.end(), image.begin(), image.end());
  return b;
}

// A GIF of `frames` 1 x 1 images (colour 0) on a logical screen of w x h.
Bytes gif(unsigned w, unsigned h, int frames = 1) {
  Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
  put16(b, w);
  put16(b, h);
  b.insert(b.end(), {0x80, 0, 0, 255, 0, 0, 0, 0, 255});  // two-colour global table
  for (int i = 0; i < frames; ++i) {
    b.insert(b.end(), {0x21, 0xF9, 4, 0, 10, 0, 0, 0});  // graphic control: a delay of 0.1 s
    b.push_back(0x2C);
    put16(b, static_cast<unsigned>(i));
    put16(b, 0);
    put16(b, 1);
    put16(b, 1);
    b.insert(b.end(), {0, 2, 2, 0x44, 0x01, 0});  // clear, 0, end of information
  }
  b.push_back(0x3B);
  return b;
}

std::uint32_t crc32(const BYTE* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return ~crc;
}

void put32_big_endian(BYTE* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<BYTE>(v >> (24 - 8 * i));
}

Bytes encoded(const CLSID& encoder) {
  GpBitmap* bitmap = nullptr;
  EXPECT_EQ(GdipCreateBitmapFromScan0(8, 8, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
  win::IStream* stream = win::SHCreateMemStream(nullptr, 0);
  EXPECT_EQ(GdipSaveImageToStream(bitmap, stream, &encoder, nullptr), Ok);
  win::STATSTG stat;
  stream->Stat(&stat, 0);
  Bytes out(stat.cbSize);
  stream->Seek(0, win::STREAM_SEEK_SET, nullptr);
  stream->Read(out.data(), static_cast<ULONG>(out.size()), nullptr);
  stream->Release();
  GdipDisposeImage(bitmap);
  return out;
}

// A JPEG whose frame header claims w x h, cut off after its scan header.
Bytes jpeg_claiming(unsigned w, unsigned h) {
  Bytes b = encoded(EncoderClsidJPEG);
  for (std::size_t i = 0; i + 9 < b.size(); ++i) {
    if (b[i] == 0xFF && b[i + 1] == 0xC0) {
      b[i + 5] = static_cast<BYTE>(h >> 8);
      b[i + 6] = static_cast<BYTE>(h);
      b[i + 7] = static_cast<BYTE>(w >> 8);
      b[i + 8] = static_cast<BYTE>(w);
    }
    if (b[i] == 0xFF && b[i + 1] == 0xDA) {
      b.resize(i + 2 + ((b[i + 2] << 8) | b[i + 3]) + 4);
      break;
    }
  }
  return b;
}

// A PNG whose header claims w x h (with a correct checksum) over the data of a small picture.
Bytes png_claiming(unsigned w, unsigned h) {
  Bytes b = encoded(EncoderClsidPNG);
  put32_big_endian(&b[16], w);  // IHDR: length, type, width, height, ...
  put32_big_endian(&b[20], h);
  put32_big_endian(&b[29], crc32(&b[12], 17));
  return b;
}

struct MalformedCase {
  const char* name;
  Bytes bytes;
};

// Small files that claim huge pictures: each must be refused before anything of that size is
// allocated (the budget is documented with the decoders).
std::vector<MalformedCase> huge_claims() {
  return {
      {"gif screen of 26368 x 14595", gif(26368, 14595)},
      {"jpeg claiming 30000 x 30000", jpeg_claiming(30000, 30000)},
      {"jpeg of 4000 x 4000 whose data ends after four bytes", jpeg_claiming(4000, 4000)},
      {"png claiming 20000 x 20000", png_claiming(20000, 20000)},
      {"gif of 40 one-pixel frames on a 4000 x 4000 screen", gif(4000, 4000, 40)},
  };
}

TEST(MalformedImages, AreRefusedWithAStatus) {
  Bytes png = encoded(EncoderClsidPNG);
  Bytes jpg = encoded(EncoderClsidJPEG);
  Bytes small_gif = gif(1, 1);
  std::vector<MalformedCase> cases = {
      {"empty", {}},
      {"png signature only", Bytes(png.begin(), png.begin() + 8)},
      {"png cut in its header", Bytes(png.begin(), png.begin() + 20)},
      {"png cut in its data", Bytes(png.begin(), png.end() - 20)},
      {"jpeg start marker only", {0xFF, 0xD8, 0xFF, 0xD9}},
      {"jpeg cut in its tables", Bytes(jpg.begin(), jpg.begin() + 30)},
      {"jpeg claiming 65500 x 65500", jpeg_claiming(65500, 65500)},
      {"jpeg claiming 40000 x 1", jpeg_claiming(40000, 1)},
      {"gif signature only", {'G', 'I', 'F', '8', '9', 'a'}},
      {"gif cut in its image", Bytes(small_gif.begin(), small_gif.end() - 4)},
      {"gif of a zero screen", gif(0, 0)},
      {"gif screen of 65535 x 65535", gif(65535, 65535)},
      {"gif screen of 40000 x 1", gif(40000, 1)},
      {"bmp header only", bmp(54, 40, 1, 1, 24, 0, 0, {})},
      {"bmp header size beyond the file", bmp(54, 0xFFFFFFF0u, 1, 1, 24, 0, 0, {0, 0, 0, 0})},
      {"bmp header size too small", bmp(54, 8, 1, 1, 24, 0, 0, {0, 0, 0, 0})},
      {"bmp pixel offset beyond the file", bmp(0xFFFFFF00u, 40, 1, 1, 24, 0, 0, {0, 0, 0, 0})},
      {"bmp pixel offset inside the file header", bmp(4, 40, 1, 1, 24, 0, 0, {0, 0, 0, 0})},
      {"bmp of zero width", bmp(54, 40, 0, 1, 24, 0, 0, {0, 0, 0, 0})},
      {"bmp of zero height", bmp(54, 40, 1, 0, 24, 0, 0, {0, 0, 0, 0})},
      {"bmp of smallest negative height", bmp(54, 40, 1, INT_MIN, 24, 0, 0, {0, 0, 0, 0})},
      {"bmp of huge size", bmp(54, 40, 0x7FFFFFFF, 0x7FFFFFFF, 32, 0, 0, {0, 0, 0, 0})},
      {"bmp of 3 bits per pixel", bmp(54, 40, 1, 1, 3, 0, 0, {0, 0, 0, 0})},
      {"bmp run-length encoded", bmp(54, 40, 1, 1, 8, 1, 0, {0, 0, 0, 0})},
      {"bmp bit fields cut off", bmp(54, 40, 1, 1, 16, 3, 0, {0, 0})},
      {"bmp palette claiming 4 billion colours", bmp(58, 40, 64, 64, 8, 0, 0xFFFFFFFFu, {0, 0, 0, 0})},
      {"bmp rows cut short", bmp(54, 40, 4, 4, 24, 0, 0, Bytes(40, 0))},
      {"ico of no images", ico(0, 0, 0, {})},
      {"ico directory longer than the file", ico(500, 40, 22, Bytes(40, 0))},
      {"ico image beyond the file", ico(1, 40, 0xFFFFFFF0u, Bytes(40, 0))},
      {"ico image longer than the file", ico(1, 0xFFFFFFFFu, 22, Bytes(40, 0))},
      {"ico of a cut png", ico(1, 20, 22, Bytes(png.begin(), png.begin() + 20))},
      {"ico of a dib header lying about its size", ico(1, 16, 22, {0xFF, 0xFF, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 32, 0})},
  };
  for (MalformedCase& c : huge_claims()) cases.push_back(std::move(c));
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.name);
    GpBitmap* image = nullptr;
    EXPECT_NE(decode(c.bytes, &image), Ok);
    EXPECT_EQ(image, nullptr);
    if (image != nullptr) GdipDisposeImage(image);
  }
}

// In a child process: caps the address space at what the process uses plus 128 MiB, decodes each
// case and exits with 0 when every one was refused.
[[noreturn, maybe_unused]] void decode_with_capped_memory(const std::vector<MalformedCase>& cases) {
  long pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  const rlim_t cap = static_cast<rlim_t>(pages) * 4096 + (rlim_t{128} << 20);
  rlimit limit{};
  limit.rlim_cur = cap;
  limit.rlim_max = cap;
  if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) std::exit(3);
  for (const MalformedCase& c : cases) {
    GpBitmap* bitmap = nullptr;
    if (decode(c.bytes, &bitmap) == Ok || bitmap != nullptr) {
      std::fprintf(stderr, "decoded: %s\n", c.name);
      std::exit(1);
    }
  }
  std::exit(0);
}

// The same small files as in a damaged download: what they claim would not fit, yet each is
// refused with a status, not an exception. The child process caps its own address space at
// what it uses plus 128 MiB, far below any of the claimed pictures.
TEST(MalformedImages, HugeClaimsCostLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the cap allows";
#else
  // The good images these files are made from, and a small real animation, still decode.
  const std::vector<MalformedCase> cases = huge_claims();
  GpBitmap* image = nullptr;
  ASSERT_EQ(decode(gif(64, 64, 3), &image), Ok);
  UINT count = 0;
  ASSERT_EQ(GdipImageGetFrameCount(image, &FrameDimensionTime, &count), Ok);
  EXPECT_EQ(count, 3u);
  GdipDisposeImage(image);
  // Many small frames on a large screen cost their own sizes, not a screen each: every frame
  // adds its pixel to what the ones before left.
  ASSERT_EQ(decode(gif(3000, 2000, 100), &image), Ok);
  ASSERT_EQ(GdipImageGetFrameCount(image, &FrameDimensionTime, &count), Ok);
  EXPECT_EQ(count, 100u);
  for (UINT frame : {0u, 57u, 99u}) {
    SCOPED_TRACE(frame);
    ASSERT_EQ(GdipImageSelectActiveFrame(image, &FrameDimensionTime, frame), Ok);
    ARGB colour = 0;
    for (INT x : {0, static_cast<INT>(frame)}) {
      EXPECT_EQ(GdipBitmapGetPixel(image, x, 0, &colour), Ok);
      EXPECT_EQ(colour, 0xFFFF0000u);
    }
    EXPECT_EQ(GdipBitmapGetPixel(image, static_cast<INT>(frame) + 1, 0, &colour), Ok);
    EXPECT_EQ(colour >> 24, 0u);
  }
  GdipDisposeImage(image);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(decode_with_capped_memory(cases), ::testing::ExitedWithCode(0), "");
#endif
}

// A GIF of one w x h frame of colour 0 that its scan data really fills, made with the library's
// encoder: the frame is all one colour, so the file stays small.
Bytes filled_gif(int w, int h) {
  struct Sink {
    static int write(GifFileType* gif, const GifByteType* data, int length) {
      auto* out = static_cast<Bytes*>(gif->UserData);
      out->insert(out->end(), data, data + length);
      return length;
    }
  };
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, &Sink::write, &error);
  if (gif == nullptr) return out;
  const GifColorType colours[2] = {{0, 0, 255}, {255, 255, 255}};
  ColorMapObject* map = GifMakeMapObject(2, colours);
  std::vector<GifPixelType> row(static_cast<std::size_t>(w), 0);
  bool ok = EGifPutScreenDesc(gif, w, h, 1, 0, map) == GIF_OK && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < h; ++y) ok = EGifPutLine(gif, row.data(), w) == GIF_OK;
  GifFreeMapObject(map);
  EGifCloseFile(gif, &error);
  if (!ok) out.clear();
  return out;
}

// The peak resident size of this process, in KiB.
long peak_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A frame that claims more than the pixel budget is refused before its scan data is read: the
// file below really fills its 72-megapixel frame, which a decoder that read first and measured
// afterwards would hold in memory before refusing it.
TEST(MalformedImages, AFilledFrameBeyondTheBudgetIsRefusedBeforeItIsRead) {
  const Bytes file = filled_gif(9000, 8000);
  ASSERT_FALSE(file.empty());
  ASSERT_LT(file.size(), 1u << 20);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const long before = peak_kib();
        GpBitmap* image = nullptr;
        const bool refused = decode(file, &image) != Ok && image == nullptr;
        const long grown_mib = (peak_kib() - before) / 1024;
        std::fprintf(stderr, "refused %d, peak grew %ld MiB\n", refused ? 1 : 0, grown_mib);
        std::exit(refused && grown_mib < 32 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Rectangles and widths whose sums or products do not fit an INT are refused, not wrapped.
TEST(MalformedImages, SizesBeyondIntRangeAreRefused) {
  GpBitmap* bitmap = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
  const GpRect rects[] = {{1, 0, INT_MAX, 1}, {0, 1, 1, INT_MAX}, {INT_MAX, 0, 1, 1}, {0, 0, 0, 1}};
  for (const GpRect& r : rects) {
    SCOPED_TRACE(::testing::Message() << r.X << "," << r.Y << " " << r.Width << "x" << r.Height);
    BitmapData data{};
    EXPECT_EQ(GdipBitmapLockBits(bitmap, &r, ImageLockModeRead, PixelFormat32bppARGB, &data), InvalidParameter);
    GpBitmap* part = nullptr;
    EXPECT_EQ(GdipCloneBitmapAreaI(r.X, r.Y, r.Width, r.Height, PixelFormat32bppARGB, bitmap, &part), InvalidParameter);
    EXPECT_EQ(part, nullptr);
    GpTexture* texture = nullptr;
    EXPECT_EQ(GdipCreateTexture2I(bitmap, WrapModeTile, r.X, r.Y, r.Width, r.Height, &texture), OutOfMemory);
  }
  GdipDisposeImage(bitmap);

  // An effect's area reaching past INT on both sides covers the whole bitmap.
  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppARGB, nullptr, &bitmap), Ok);
  ASSERT_EQ(GdipBitmapSetPixel(bitmap, 3, 3, 0xFFFF0000), Ok);
  GpEffect* effect = nullptr;
  ASSERT_EQ(GdipCreateEffect(HueSaturationLightnessEffectGuid, &effect), Ok);
  HueSaturationLightnessParams params{0, 0, -100};
  ASSERT_EQ(GdipSetEffectParameters(effect, &params, sizeof params), Ok);
  win::RECT everything{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  EXPECT_EQ(GdipBitmapApplyEffect(bitmap, effect, &everything, 0, nullptr, nullptr), Ok);
  ARGB colour = 0;
  EXPECT_EQ(GdipBitmapGetPixel(bitmap, 3, 3, &colour), Ok);
  EXPECT_EQ(colour, 0xFF000000u);
  GdipDeleteEffect(effect);
  GdipDisposeImage(bitmap);

  BYTE scan[16] = {};
  bitmap = nullptr;
  EXPECT_EQ(GdipCreateBitmapFromScan0(INT_MAX / 2, 1, 4, PixelFormat32bppARGB, scan, &bitmap), InvalidParameter);
  EXPECT_EQ(GdipCreateBitmapFromScan0(INT_MAX / 2, 1, 4, PixelFormat24bppRGB, scan, &bitmap), InvalidParameter);
  EXPECT_EQ(bitmap, nullptr);
}

}  // namespace
}  // namespace gdip::testing
