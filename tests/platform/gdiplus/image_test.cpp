#include <gif_lib.h>

#include <cstring>
#include <vector>

#include "tests/platform/gdiplus/gdip_fixture.h"

namespace gdip::testing {
namespace {

using Images = Canvas;

std::vector<BYTE> save(GpImage* image, const CLSID& clsid, const EncoderParameters* params, Status* status) {
  win::IStream* stream = win::SHCreateMemStream(nullptr, 0);
  *status = GdipSaveImageToStream(image, stream, &clsid, params);
  win::STATSTG stat;
  stream->Stat(&stat, 0);
  std::vector<BYTE> bytes(stat.cbSize);
  stream->Seek(0, win::STREAM_SEEK_SET, nullptr);
  stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
  stream->Release();
  return bytes;
}

GpBitmap* load(const std::vector<BYTE>& bytes, Status* status) {
  win::IStream* stream = win::SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
  GpBitmap* image = nullptr;
  *status = GdipCreateBitmapFromStream(stream, &image);
  stream->Release();
  return image;
}

TEST_F(Images, EncodersByGuidWriteTheirSignaturesAndDecodeBack) {
  fill_rect(0xFFFF0000, 0, 0, 32, 64);
  fill_rect(0x800000FF, 32, 0, 32, 64);
  ULONG quality = 90;
  EncoderParameters params;
  params.Count = 1;
  params.Parameter[0].Guid = EncoderQuality;
  params.Parameter[0].NumberOfValues = 1;
  params.Parameter[0].Type = EncoderParameterValueTypeLong;
  params.Parameter[0].Value = &quality;
  struct Case {
    CLSID clsid;
    const EncoderParameters* params;
    std::vector<BYTE> signature;
    GUID format;
    bool keeps_alpha;
  } cases[] = {
      {EncoderClsidPNG, nullptr, {0x89, 0x50, 0x4E, 0x47}, ImageFormatPNG, true},
      {EncoderClsidJPEG, &params, {0xFF, 0xD8}, ImageFormatJPEG, false},
      {EncoderClsidBMP, nullptr, {'B', 'M'}, ImageFormatBMP, true},
  };
  for (const Case& c : cases) {
    Status status = GenericError;
    std::vector<BYTE> bytes = save(m_bitmap, c.clsid, c.params, &status);
    ASSERT_EQ(status, Ok);
    ASSERT_GE(bytes.size(), c.signature.size());
    EXPECT_TRUE(std::equal(c.signature.begin(), c.signature.end(), bytes.begin()));
    GpBitmap* back = load(bytes, &status);
    ASSERT_EQ(status, Ok);
    GUID format;
    ASSERT_EQ(GdipGetImageRawFormat(back, &format), Ok);
    EXPECT_TRUE(format == c.format);
    ARGB colour = 0;
    ASSERT_EQ(GdipBitmapGetPixel(back, 10, 10, &colour), Ok);
    EXPECT_PRED3(near_colour, colour, 0xFFFF0000u, 12);
    ASSERT_EQ(GdipBitmapGetPixel(back, 50, 10, &colour), Ok);
    if (c.keeps_alpha) {
      EXPECT_PRED3(near_colour, colour, 0x800000FFu, 4);
    }
    GdipDisposeImage(back);
  }
  Status status = Ok;
  CLSID unknown = make_guid(0x12345678, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
  EXPECT_TRUE(save(m_bitmap, unknown, nullptr, &status).empty());
  EXPECT_NE(status, Ok);
}

TEST(ImageCodecs, EncoderListNamesEachEncoderOnce) {
  UINT count = 0, size = 0;
  ASSERT_EQ(GdipGetImageEncodersSize(&count, &size), Ok);
  ASSERT_GE(count, 3u);
  std::vector<BYTE> buffer(size);
  auto* list = reinterpret_cast<ImageCodecInfo*>(buffer.data());
  ASSERT_EQ(GdipGetImageEncoders(count, size, list), Ok);
  bool png = false;
  for (UINT i = 0; i < count; ++i)
    if (list[i].FormatID == ImageFormatPNG) {
      png = list[i].Clsid == EncoderClsidPNG;
      EXPECT_EQ(std::u16string(list[i].MimeType), u"image/png");
      EXPECT_EQ(list[i].SigPattern[0], 0x89);
    }
  EXPECT_TRUE(png);
  // A count or size other than the one asked for is a generic error; no list at all is a bad
  // parameter.
  EXPECT_EQ(GdipGetImageEncoders(count, size - 1, list), GenericError);
  EXPECT_EQ(GdipGetImageEncoders(count, size + 1, list), GenericError);
  EXPECT_EQ(GdipGetImageEncoders(count - 1, size, list), GenericError);
  EXPECT_EQ(GdipGetImageEncoders(count, size, nullptr), InvalidParameter);
}

TEST(ImageCodecs, UndecodableBytesAreRefused) {
  std::vector<BYTE> junk = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  Status status = Ok;
  GpBitmap* image = load(junk, &status);
  EXPECT_EQ(status, UnknownImageFormat);
  EXPECT_EQ(image, nullptr);
  std::vector<BYTE> damaged = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0};
  EXPECT_EQ(load(damaged, &status), nullptr);
  EXPECT_NE(status, Ok);
}

struct GifWriter {
  std::vector<BYTE> bytes;
  static int write(GifFileType* gif, const GifByteType* data, int length) {
    auto* self = static_cast<GifWriter*>(gif->UserData);
    self->bytes.insert(self->bytes.end(), data, data + length);
    return length;
  }
};

// One frame of a written GIF: its rectangle, one colour (an index into red, green, blue), its
// disposal and delay.
struct GifFrameSpec {
  GifImageDesc place;
  int colour;
  int disposal = DISPOSAL_UNSPECIFIED;
  int delay = 0;
};

// A GIF of the given screen and frames, written with giflib.
std::vector<BYTE> write_gif(int width, int height, std::initializer_list<GifFrameSpec> frames) {
  GifWriter writer;
  int error = 0;
  GifFileType* gif = EGifOpen(&writer, GifWriter::write, &error);
  GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  gif->SWidth = width;
  gif->SHeight = height;
  gif->SColorResolution = 8;
  gif->SBackGroundColor = 0;
  gif->SColorMap = map;
  int at = 0;
  for (const GifFrameSpec& f : frames) {
    SavedImage* image = GifMakeSavedImage(gif, nullptr);
    image->ImageDesc = f.place;
    const auto area = static_cast<std::size_t>(f.place.Width) * static_cast<std::size_t>(f.place.Height);
    image->RasterBits = static_cast<GifByteType*>(malloc(area));
    memset(image->RasterBits, f.colour, area);
    GraphicsControlBlock control{};
    control.DisposalMode = f.disposal;
    control.DelayTime = f.delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    EGifGCBToSavedExtension(&control, gif, at++);
  }
  // Spewing closes the file but leaves the images and the colour map to their maker.
  SavedImage* images = gif->SavedImages;
  int count = gif->ImageCount;
  EGifSpew(gif);
  for (int i = 0; i < count; ++i) {
    free(images[i].RasterBits);
    GifFreeExtensions(&images[i].ExtensionBlockCount, &images[i].ExtensionBlocks);
  }
  free(images);
  GifFreeMapObject(map);
  return writer.bytes;
}

// A 4 x 2 GIF of two frames (red, then green) with delays of 10 and 25 hundredths.
std::vector<BYTE> two_frame_gif() {
  return write_gif(4, 2, {{.place = {0, 0, 4, 2, false, nullptr}, .colour = 0, .delay = 10},
                          {.place = {0, 0, 4, 2, false, nullptr}, .colour = 1, .delay = 25}});
}

TEST(ImageCodecs, GifFramesAndTheirDelays) {
  Status status = GenericError;
  GpBitmap* gif = load(two_frame_gif(), &status);
  ASSERT_EQ(status, Ok);
  UINT frames = 0;
  ASSERT_EQ(GdipImageGetFrameCount(gif, &FrameDimensionTime, &frames), Ok);
  EXPECT_EQ(frames, 2u);
  UINT size = 0;
  ASSERT_EQ(GdipGetPropertyItemSize(gif, PropertyTagFrameDelay, &size), Ok);
  std::vector<BYTE> buffer(size);
  auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
  ASSERT_EQ(GdipGetPropertyItem(gif, PropertyTagFrameDelay, size, item), Ok);
  ASSERT_EQ(item->length, 8u);
  std::uint32_t delays[2];
  std::memcpy(delays, item->value, 8);
  EXPECT_EQ(delays[0], 10u);
  EXPECT_EQ(delays[1], 25u);
  ARGB colour = 0;
  ASSERT_EQ(GdipBitmapGetPixel(gif, 1, 1, &colour), Ok);
  EXPECT_EQ(colour, 0xFFFF0000u);
  ASSERT_EQ(GdipImageSelectActiveFrame(gif, &FrameDimensionTime, 1), Ok);
  ASSERT_EQ(GdipBitmapGetPixel(gif, 1, 1, &colour), Ok);
  EXPECT_EQ(colour, 0xFF00FF00u);
  EXPECT_EQ(GdipImageSelectActiveFrame(gif, &FrameDimensionTime, 2), InvalidParameter);
  EXPECT_EQ(GdipGetPropertyItemSize(gif, 0x1234, &size), PropertyNotFound);
  GdipDisposeImage(gif);
}

// A frame that lies wholly off the screen draws nothing, whatever its disposal says, and the
// frames after it compose as if it were not there.
TEST(ImageCodecs, GifFramesOffTheScreenDrawAndDisposeOfNothing) {
  struct Case {
    const char* name;
    GifImageDesc off_screen;
    int disposal;
  };
  const Case cases[] = {
      {"right of the screen, restoring what was before", {10, 0, 1, 1, false, nullptr}, DISPOSE_PREVIOUS},
      {"below the screen, restoring what was before", {0, 5, 1, 1, false, nullptr}, DISPOSE_PREVIOUS},
      {"right of the screen, clearing to the background", {4, 1, 2, 1, false, nullptr}, DISPOSE_BACKGROUND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Status status = GenericError;
    GpBitmap* gif = load(write_gif(4, 2, {{.place = {0, 0, 4, 2, false, nullptr}, .colour = 0},
                                          {.place = c.off_screen, .colour = 2, .disposal = c.disposal},
                                          {.place = {1, 1, 1, 1, false, nullptr}, .colour = 1}}),
                         &status);
    ASSERT_EQ(status, Ok);
    for (UINT frame : {1u, 2u}) {
      ASSERT_EQ(GdipImageSelectActiveFrame(gif, &FrameDimensionTime, frame), Ok);
      ARGB colour = 0;
      ASSERT_EQ(GdipBitmapGetPixel(gif, 3, 1, &colour), Ok);
      EXPECT_EQ(colour, 0xFFFF0000u);
      ASSERT_EQ(GdipBitmapGetPixel(gif, 1, 1, &colour), Ok);
      EXPECT_EQ(colour, frame == 2 ? 0xFF00FF00u : 0xFFFF0000u);
    }
    GdipDisposeImage(gif);
  }
}

TEST_F(Images, PixelsSpeakStraightAlphaAndCloneRotateThumbnailKeepThem) {
  ASSERT_EQ(GdipBitmapSetPixel(m_bitmap, 3, 1, 0x80FF8040), Ok);
  EXPECT_PIXEL(3, 1, 0x80FF8040);
  EXPECT_EQ(GdipBitmapGetPixel(m_bitmap, 64, 0, nullptr), InvalidParameter);
  GpBitmap* part = nullptr;
  ASSERT_EQ(GdipCloneBitmapAreaI(2, 0, 4, 2, PixelFormat32bppARGB, m_bitmap, &part), Ok);
  ARGB c = 0;
  ASSERT_EQ(GdipBitmapGetPixel(part, 1, 1, &c), Ok);
  EXPECT_PRED3(near_colour, c, 0x80FF8040u, 2);
  GpBitmap* outside = nullptr;
  EXPECT_EQ(GdipCloneBitmapAreaI(60, 0, 8, 2, PixelFormat32bppARGB, m_bitmap, &outside), InvalidParameter);
  EXPECT_EQ(outside, nullptr);
  // A quarter turn clockwise: (1, 1) of the 4 x 2 part goes to (0, 1) of the 2 x 4 result.
  ASSERT_EQ(GdipImageRotateFlip(part, Rotate90FlipNone), Ok);
  UINT w = 0, h = 0;
  GdipGetImageWidth(part, &w);
  GdipGetImageHeight(part, &h);
  EXPECT_EQ(w, 2u);
  EXPECT_EQ(h, 4u);
  ASSERT_EQ(GdipBitmapGetPixel(part, 0, 1, &c), Ok);
  EXPECT_PRED3(near_colour, c, 0x80FF8040u, 2);
  GpImage* thumb = nullptr;
  ASSERT_EQ(GdipGetImageThumbnail(m_bitmap, 16, 8, &thumb, nullptr, nullptr), Ok);
  GdipGetImageWidth(thumb, &w);
  GdipGetImageHeight(thumb, &h);
  EXPECT_EQ(w, 16u);
  EXPECT_EQ(h, 8u);
  GdipDisposeImage(thumb);
  GdipDisposeImage(part);
}

TEST_F(Images, ColourMatrixScalesAlphaAndMakesGrey) {
  GpBitmap* source = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(8, 8, 0, PixelFormat32bppARGB, nullptr, &source), Ok);
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(source, &g), Ok);
  ASSERT_EQ(GdipGraphicsClear(g, 0xFFFF0000), Ok);
  GdipDeleteGraphics(g);

  GpImageAttributes* attributes = nullptr;
  ASSERT_EQ(GdipCreateImageAttributes(&attributes), Ok);
  ColorMatrix half{};
  for (int i = 0; i < 5; ++i) half.m[i][i] = 1;
  half.m[3][3] = 0.5f;
  ASSERT_EQ(GdipSetImageAttributesColorMatrix(attributes, ColorAdjustTypeBitmap, 1, &half, nullptr, ColorMatrixFlagsDefault), Ok);
  ASSERT_EQ(GdipDrawImageRectRectI(m_graphics, source, 0, 0, 8, 8, 0, 0, 8, 8, UnitPixel, attributes, nullptr, nullptr), Ok);
  EXPECT_PIXEL(4, 4, 0x80FF0000);

  ColorMatrix grey{};
  for (int i = 0; i < 3; ++i) {
    grey.m[0][i] = 0.299f;
    grey.m[1][i] = 0.587f;
    grey.m[2][i] = 0.114f;
  }
  grey.m[3][3] = 1;
  grey.m[4][4] = 1;
  ASSERT_EQ(GdipSetImageAttributesColorMatrix(attributes, ColorAdjustTypeBitmap, 1, &grey, nullptr, ColorMatrixFlagsDefault), Ok);
  ASSERT_EQ(GdipDrawImageRectRectI(m_graphics, source, 20, 0, 16, 16, 0, 0, 8, 8, UnitPixel, attributes, nullptr, nullptr), Ok);
  EXPECT_PIXEL(28, 8, 0xFF4C4C4C);
  EXPECT_PIXEL(40, 8, 0);
  GdipDisposeImageAttributes(attributes);
  GdipDisposeImage(source);
}

TEST_F(Images, HueSaturationLightnessEffectChangesAPixel) {
  fill_rect(0xFFFF0000, 0, 0, 64, 64);
  GpEffect* effect = nullptr;
  ASSERT_EQ(GdipCreateEffect(HueSaturationLightnessEffectGuid, &effect), Ok);
  struct Case {
    HueSaturationLightnessParams params;
    ARGB expected;
  } cases[] = {
      {{120, 0, 0}, 0xFF00FF00},   // red turned a third of the way round
      {{0, -100, 0}, 0xFF808080},  // no saturation: grey of the same lightness
      {{0, 0, 100}, 0xFFFFFFFF},   // full lightness: white
      {{0, 0, -100}, 0xFF000000},  // no lightness: black
  };
  for (const Case& c : cases) {
    ASSERT_EQ(GdipGraphicsClear(m_graphics, 0xFFFF0000), Ok);
    GdipFlush(m_graphics, FlushIntentionFlush);
    ASSERT_EQ(GdipSetEffectParameters(effect, &c.params, sizeof c.params), Ok);
    ASSERT_EQ(GdipBitmapApplyEffect(m_bitmap, effect, nullptr, 0, nullptr, nullptr), Ok);
    EXPECT_PRED3(near_colour, pixel(5, 5), c.expected, 3) << c.params.hueLevel;
  }
  HueSaturationLightnessParams bad{0, 101, 0};
  EXPECT_EQ(GdipSetEffectParameters(effect, &bad, sizeof bad), InvalidParameter);
  EXPECT_EQ(GdipSetEffectParameters(effect, &bad, 8), InvalidParameter);
  GdipDeleteEffect(effect);
  GpEffect* other = nullptr;
  EXPECT_NE(GdipCreateEffect(EncoderQuality, &other), Ok);
}

TEST(MemoryStream, GrowsOnWriteAndSeeksWithinBounds) {
  win::IStream* stream = win::SHCreateMemStream(nullptr, 0);
  ASSERT_NE(stream, nullptr);
  ULONG written = 0;
  ASSERT_EQ(stream->Write("abcdef", 6, &written), win::S_OK);
  EXPECT_EQ(written, 6u);
  std::uint64_t position = 0;
  ASSERT_EQ(stream->Seek(-2, win::STREAM_SEEK_END, &position), win::S_OK);
  EXPECT_EQ(position, 4u);
  char buffer[8] = {};
  ULONG read = 0;
  EXPECT_EQ(stream->Read(buffer, 8, &read), win::S_FALSE);
  EXPECT_EQ(read, 2u);
  EXPECT_EQ(std::string(buffer, 2), "ef");
  EXPECT_EQ(stream->Seek(-1, win::STREAM_SEEK_SET, nullptr), win::E_INVALIDARG);
  EXPECT_EQ(stream->Release(), 0u);
}

}  // namespace
}  // namespace gdip::testing
