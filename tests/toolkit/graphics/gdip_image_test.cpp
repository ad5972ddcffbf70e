#include "toolkit/graphics/gdip_image.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win/global_memory.h"
#include "tests/toolkit/graphics/graphics_test_support.h"
#include "toolkit/base/last_gdip_status.h"
#include "toolkit/graphics/memory_stream.h"

namespace toolkit {
namespace {

using testing::make_image;

const Bytes SOME_BYTES = {1, 2, 3, 4, 5, 6, 7, 8};

TEST(MemoryStream, EmptyBytesGiveAZeroLengthBlockThatAnEncoderGrows) {
  MemoryStream s;
  ASSERT_NE(s.create_from_bytes({}), nullptr);
  EXPECT_NE(s.hglobal(), 0u);
  EXPECT_EQ(s.size(), 0u);
  EXPECT_TRUE(s.to_bytes().empty());

  gdip::GpBitmap* bitmap = testing::make_bitmap(4, 4, [](int, int) { return 0xFF123456u; });
  ASSERT_EQ(gdip::GdipSaveImageToStream(bitmap, s.stream(), &gdip::EncoderClsidPNG, nullptr), gdip::Ok);
  const Bytes written = s.to_bytes();
  EXPECT_EQ(written.size(), s.size());
  ASSERT_GE(written.size(), 8u);
  EXPECT_EQ(written[1], 'P');
  gdip::GdipDisposeImage(bitmap);
}

TEST(MemoryStream, SizeLimitsTheCopyAndToBytesGivesTheWholeBlock) {
  MemoryStream s;
  s.create_from_bytes(SOME_BYTES, 3);
  EXPECT_EQ(s.size(), 3u);
  EXPECT_EQ(s.to_bytes(), (Bytes{1, 2, 3}));
  s.create_from_bytes(SOME_BYTES);
  EXPECT_EQ(s.to_bytes(), SOME_BYTES);
}

TEST(MemoryStream, ANewBlockFreesTheOneHeldBefore) {
  MemoryStream s;
  s.create_from_bytes(SOME_BYTES);
  const win::HGLOBAL first = s.hglobal();
  s.create_from_bytes({9, 9});
  EXPECT_NE(s.hglobal(), first);
  // The first block is gone: its handle no longer names a block.
  EXPECT_EQ(win::GlobalSize(first), 0u);
  EXPECT_EQ(s.to_bytes(), (Bytes{9, 9}));
}

TEST(MemoryStream, ReleaseFreesTheBlockOnlyWithFlagOneAndAStream) {
  struct Case {
    std::optional<std::int32_t> flag;
    bool drop_stream_first;
    bool block_kept;
  };
  const Case cases[] = {
      {1, false, false},
      {2, false, true},
      {std::nullopt, false, true},
      // Without a stream nothing happens, whatever the flag says.
      {1, true, true},
  };
  for (const Case& k : cases) {
    MemoryStream s;
    s.create_from_bytes(SOME_BYTES);
    if (k.drop_stream_first) s.release(0);
    s.release(k.flag);
    EXPECT_EQ(s.stream(), nullptr);
    EXPECT_EQ(s.hglobal() != 0, k.block_kept);
    if (k.block_kept) {
      EXPECT_EQ(s.to_bytes(), SOME_BYTES);
    }
  }
}

TEST(MemoryStream, AdoptsAStreamMadeElsewhere) {
  const win::HGLOBAL block = win::GlobalAlloc(win::GHND, 4);
  win::IStream* stream = nullptr;
  ASSERT_EQ(win::CreateStreamOnHGlobal(block, 0, &stream), win::S_OK);
  stream->Write("abc", 3, nullptr);
  MemoryStream s;
  s.create_from_bytes(SOME_BYTES);
  EXPECT_EQ(s.hglobal_from_stream(stream), 1);
  EXPECT_EQ(s.stream(), stream);
  EXPECT_EQ(s.hglobal(), block);
  EXPECT_EQ(s.to_bytes(), (Bytes{'a', 'b', 'c', 0}));
  s.destroy();
  EXPECT_EQ(s.hglobal(), 0u);
}

TEST(MemoryStream, CopiesOwnTheirBlocks) {
  MemoryStream s;
  s.create_from_bytes(SOME_BYTES);
  MemoryStream copy = s.copy();
  EXPECT_NE(copy.hglobal(), s.hglobal());
  EXPECT_NE(copy.stream(), nullptr);
  s.destroy();
  EXPECT_EQ(copy.to_bytes(), SOME_BYTES);
}

TEST(GdipImage, LoadsDrawableBitmapsAndReportsTheStatus) {
  GdipImage image;
  EXPECT_EQ(image.load_from_stream(make_image(6, 3, [](int, int) { return 0xFF00FF00u; })), gdip::Ok);
  EXPECT_EQ(last_gdip_status, gdip::Ok);
  gdip::UINT w = 0;
  gdip::GdipGetImageWidth(image.handle(), &w);
  EXPECT_EQ(w, 6u);
  EXPECT_EQ(testing::pixel_of(image.handle(), 5, 2), 0xFF00FF00u);
  image.dispose();

  GdipImage broken;
  EXPECT_NE(broken.load_from_stream({1, 2, 3}), gdip::Ok);
  EXPECT_NE(last_gdip_status, gdip::Ok);
  EXPECT_EQ(broken.handle(), nullptr);
  EXPECT_NE(GdipImage().load_from_stream({}), gdip::Ok);
}

TEST(GdipImage, DisposeGivesTheBitmapBackOnceAndLoadingAgainMakesANewOne) {
  GdipImage image;
  image.load_from_stream(make_image(2, 2, [](int, int) { return 0xFFFF0000u; }));
  const win::HGLOBAL first_block = image.source().hglobal();
  ASSERT_NE(image.handle(), nullptr);
  image.dispose();
  // Nothing stale is left for a second dispose to free again.
  EXPECT_EQ(image.handle(), nullptr);
  EXPECT_EQ(image.source().hglobal(), 0u);
  EXPECT_EQ(win::GlobalSize(first_block), 0u);
  image.dispose();
  EXPECT_EQ(image.handle(), nullptr);

  EXPECT_EQ(image.load_from_stream(make_image(3, 1, [](int, int) { return 0xFF0000FFu; })), gdip::Ok);
  EXPECT_NE(image.handle(), nullptr);
  EXPECT_NE(image.source().hglobal(), 0u);
  EXPECT_EQ(testing::pixel_of(image.handle(), 2, 0), 0xFF0000FFu);
  image.dispose();

  // A never-loaded image: nothing changes.
  GdipImage empty;
  empty.dispose();
  EXPECT_EQ(empty.handle(), nullptr);
}

TEST(GdipImage, CopiesAndSetHandleOwnTheirBitmaps) {
  GdipImage image;
  image.load_from_stream(make_image(2, 2, [](int, int) { return 0xFFFF0000u; }));
  GdipImage copy = image.copy();
  EXPECT_NE(copy.handle(), image.handle());
  image.dispose();
  EXPECT_EQ(testing::pixel_of(copy.handle(), 1, 1), 0xFFFF0000u);

  GdipImage adopted;
  adopted.set_handle(testing::make_bitmap(1, 1, [](int, int) { return 0xFF000000u; }));
  EXPECT_EQ(testing::pixel_of(adopted.handle(), 0, 0), 0xFF000000u);
  EXPECT_EQ(adopted.source().hglobal(), 0u);
}

// A GIF of three 2 x 2 frames (red, green, blue) with the given delays in hundredths.
Bytes three_frame_gif(const int (&delays)[3]) {
  struct Sink {
    Bytes bytes;
  } sink;
  auto write = [](GifFileType* gif, const GifByteType* data, int length) {
    auto* s = static_cast<Sink*>(gif->UserData);
    s->bytes.insert(s->bytes.end(), data, data + length);
    return length;
  };
  int error = 0;
  GifFileType* gif = EGifOpen(&sink, write, &error);
  GifColorType palette[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
  ColorMapObject* map = GifMakeMapObject(4, palette);
  EGifPutScreenDesc(gif, 2, 2, 8, 3, map);
  for (int frame = 0; frame < 3; ++frame) {
    GraphicsControlBlock control{};
    control.DelayTime = delays[frame];
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t n = EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), extension);
    EGifPutImageDesc(gif, 0, 0, 2, 2, false, nullptr);
    GifPixelType row[2] = {static_cast<GifPixelType>(frame), static_cast<GifPixelType>(frame)};
    EGifPutLine(gif, row, 2);
    EGifPutLine(gif, row, 2);
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return sink.bytes;
}

TEST(GdipImage, AGifLoadsWithItsFrameCountAndDelays) {
  const int delays[3] = {5, 20, 40};
  GdipImage image;
  ASSERT_EQ(image.load_from_stream(three_frame_gif(delays)), gdip::Ok);
  gdip::UINT frames = 0;
  ASSERT_EQ(gdip::GdipImageGetFrameCount(image.handle(), &gdip::FrameDimensionTime, &frames), gdip::Ok);
  EXPECT_EQ(frames, 3u);
  gdip::UINT size = 0;
  ASSERT_EQ(gdip::GdipGetPropertyItemSize(image.handle(), gdip::PropertyTagFrameDelay, &size), gdip::Ok);
  std::vector<std::max_align_t> buffer(size / sizeof(std::max_align_t) + 1);
  auto* item = reinterpret_cast<gdip::PropertyItem*>(buffer.data());
  ASSERT_EQ(gdip::GdipGetPropertyItem(image.handle(), gdip::PropertyTagFrameDelay, size, item), gdip::Ok);
  ASSERT_EQ(item->length, 12u);
  std::uint32_t got[3];
  std::memcpy(got, item->value, sizeof got);
  EXPECT_EQ(got[0], 5u);
  EXPECT_EQ(got[1], 20u);
  EXPECT_EQ(got[2], 40u);
  const gdip::ARGB colours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  for (gdip::UINT frame = 0; frame < 3; ++frame) {
    ASSERT_EQ(gdip::GdipImageSelectActiveFrame(image.handle(), &gdip::FrameDimensionTime, frame), gdip::Ok);
    EXPECT_EQ(testing::pixel_of(image.handle(), 1, 1), colours[frame]) << frame;
  }
  image.dispose();
}

}  // namespace
}  // namespace toolkit
