/*
 * Checks what the toolkit's start-up leaves behind and that its built-in pictures decode as
 * expected. One test reads back the shared GDI+ token, cursors, fonts and window class. The other
 * decodes each picture through GDI+ into a small owning wrapper and compares sizes and single
 * pixels. Both call ui_startup first, since GDI+ has to be running before a bitmap can be made.
 */
#include "toolkit/window/toolkit_startup.h"

#include <gtest/gtest.h>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/stream.h"
#include "platform/win/user.h"
#include "toolkit/core/builtin_images.h"
#include "toolkit/core/fonts.h"

namespace toolkit {
namespace {

// A decoded built-in picture, disposed with the object.
class Decoded {
 public:
  explicit Decoded(const Bytes& png) {
    win::IStream* stream = win::SHCreateMemStream(png.data(), static_cast<win::UINT>(png.size()));
    gdip::GdipCreateBitmapFromStream(stream, &m_bitmap);
    stream->Release();
    // Without a bitmap the size stays 0 x 0, which matches no expected size, so a failed decode
    // shows as a failed comparison.
    if (m_bitmap != nullptr) {
      gdip::GdipGetImageWidth(m_bitmap, &m_width);
      gdip::GdipGetImageHeight(m_bitmap, &m_height);
    }
  }
  // The object owns its bitmap; a copy would dispose it twice.
  Decoded(const Decoded&) = delete;
  Decoded& operator=(const Decoded&) = delete;
  ~Decoded() {
    if (m_bitmap != nullptr) gdip::GdipDisposeImage(m_bitmap);
  }
  win::SIZE size() const { return {static_cast<win::LONG>(m_width), static_cast<win::LONG>(m_height)}; }
  gdip::ARGB pixel(int x, int y) const {
    gdip::ARGB colour = 0;
    gdip::GdipBitmapGetPixel(m_bitmap, x, y, &colour);
    return colour;
  }

 private:
  gdip::GpBitmap* m_bitmap = nullptr;
  win::UINT m_width = 0;
  win::UINT m_height = 0;
};

TEST(ToolkitStartupTest, StartsOnceAndPreparesTheSharedThings) {
  EXPECT_EQ(ui_startup(), 0);
  EXPECT_TRUE(start_gdiplus());
  const win::ULONG_PTR token = gdiplus_token();
  EXPECT_NE(token, 0u);
  // A repeated start still answers true but must keep the first token.
  EXPECT_TRUE(start_gdiplus());
  EXPECT_EQ(gdiplus_token(), token);
  EXPECT_EQ(size_cursor(), win::LoadCursorA(0, win::IDC_SIZEWE));
  EXPECT_EQ(hand_cursor(), win::LoadCursorA(0, win::IDC_HAND));
  EXPECT_EQ(paint_done_text(), "绘画完毕");
  EXPECT_TRUE(default_face() == "微软雅黑" || default_face() == "黑体" || default_face() == "宋体");
  EXPECT_EQ(default_font().size, 12);
  EXPECT_EQ(default_font().glow_colour, 0xFFFFFF);
  // The shadow class is registered.
  win::WNDCLASSEXA wc;
  EXPECT_NE(win::GetClassInfoExA(0, "QVckyy", &wc), 0);
}

TEST(ToolkitStartupTest, BuiltInPicturesHaveTheirSizesAndTheCaptionSheetsTheirFrames) {
  ui_startup();
  const BuiltinImages& b = builtin_images();
  struct Case {
    const Bytes* png;
    win::SIZE size;
  } const cases[] = {{&b.arrow_image, {7, 5}},         {&b.check_box_mark_image, {13, 12}},
                     {&b.dropdown_arrow_image, {10, 10}}, {&b.menu_radio_image, {14, 14}},
                     {&b.menu_check_image, {14, 14}},   {&b.scroll_bar_image, {14, 14}},
                     {&b.progress_images[0], {161, 28}}, {&b.progress_images[1], {90, 24}},
                     {&b.progress_images[2], {126, 23}}, {&b.caption_sprites, {925, 20}},
                     {&b.caption_sprites_alt, {554, 20}}, {&b.glow_line_image, {481, 7}}};
  for (const Case& c : cases) {
    Decoded picture(*c.png);
    EXPECT_EQ(picture.size().cx, c.size.cx);
    EXPECT_EQ(picture.size().cy, c.size.cy);
  }
  // Style 0: 26 frames of 28 pixels, then 4 of 42, one key-colour column between frames.
  Decoded sheet(b.caption_sprites);
  for (int frame = 1; frame < 30; ++frame) {
    // The stride is 29 up to frame 26 and 43 after it: frame 1 gives column 28, frame 26 gives
    // 753, frame 27 gives 796. The last frame has no separator, hence 754 + 4 * 43 - 1 = 925
    // columns and a loop that stops at 29.
    const int column = frame <= 26 ? frame * 29 - 1 : 26 * 29 + (frame - 26) * 43 - 1;
    SCOPED_TRACE(frame);
    EXPECT_EQ(sheet.pixel(column, 0), 0xFF7F007Fu);
    // The neighbour on the left must differ, so a sheet shifted left by a column fails.
    EXPECT_NE(sheet.pixel(column - 1, 0), 0xFF7F007Fu);
  }
  Decoded alt(b.caption_sprites_alt);
  EXPECT_EQ(alt.pixel(39, 5), 0xFFFF00FFu);
  EXPECT_EQ(alt.pixel(3 * 40 + 28, 5), 0xFFFF00FFu);
}

}  // namespace
}  // namespace toolkit
