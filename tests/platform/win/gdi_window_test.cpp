// Window DCs and layered pushes, against the window manager on the headless desktop.
#include <gtest/gtest.h>

#include "platform/display/headless/headless.h"
#include "platform/win/gdi_detail.h"
#include "platform/win/surface.h"
#include "platform/win/win.h"
#include "tests/platform/win/gdi_test_support.h"
#include "tests/platform/win/window_fixture.h"

namespace win {
namespace {

using test::MemoryDc;

// Adds a window whose left and top borders differ, so a client offset that is swapped, dropped or
// added twice lands on the wrong pixel.
class GdiWindow : public test::WindowTest {
 protected:
  // A plain window of 40 x 40 whose client area starts 3 right and 5 down and ends 1 short.
  HWND make_framed() {
    // Set before make(), because this message is sent while the window is being created and fixes
    // where its client area lies.
    handlers[WM_NCCALCSIZE] = [](HWND, WPARAM, LPARAM l) -> LRESULT {
      // The rectangle comes in as the window's and goes out as the client area: (10, 20, 50, 60)
      // becomes (13, 25, 49, 59), which is 36 x 34.
      auto* r = reinterpret_cast<RECT*>(l);
      *r = RECT{r->left + 3, r->top + 5, r->right - 1, r->bottom - 1};
      return 0;
    };
    return make(0, WS_POPUP | WS_VISIBLE, RECT{10, 20, 50, 60});
  }
};

TEST_F(GdiWindow, ClientAndWindowDcsDrawAtTheirOrigins) {
  HWND h = make_framed();
  ASSERT_NE(h, 0u);
  // The image both DCs draw into, indexed from the window's corner and not the client area's, so
  // client (0, 0) is looked up at (3, 5).
  auto image = detail::window_paint_image(h);
  ASSERT_TRUE(image);

  HDC client = GetDC(h);
  ASSERT_NE(client, 0u);
  EXPECT_EQ(SetPixel(client, 0, 0, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(image->at(3, 5), 0x00010203u);
  // The client DC reaches the client area only: 36 x 34.
  RECT box;
  EXPECT_EQ(GetClipBox(client, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 36, 34}));
  // This point and the next map to (2, 5) and (39, 5), both inside the 40 x 40 image. It is the
  // client clip that refuses them, not the image bounds.
  EXPECT_EQ(GetPixel(client, -1, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(client, 36, 0), CLR_INVALID);
  detail::DcTarget target = detail::dc_target(client);
  ASSERT_TRUE(target);
  EXPECT_EQ(target.buffer.bits, reinterpret_cast<std::uint8_t*>(image->pixels.data()));
  EXPECT_EQ(target.origin, (POINT{3, 5}));
  EXPECT_TRUE(target.clipped);
  // The target's clip is in image coordinates, while GetClipBox answered in the DC's own: 3 + 36 =
  // 39 and 5 + 34 = 39.
  EXPECT_EQ(target.clip, (std::vector<RECT>{RECT{3, 5, 39, 39}}));

  HDC whole = GetWindowDC(h);
  ASSERT_NE(whole, 0u);
  EXPECT_EQ(GetPixel(whole, 3, 5), RGB(1, 2, 3));
  SetPixel(whole, 0, 0, RGB(7, 8, 9));
  EXPECT_EQ(image->at(0, 0), 0x00070809u);
  EXPECT_EQ(GetClipBox(whole, &box), SIMPLEREGION);
  EXPECT_EQ(box, (RECT{0, 0, 40, 40}));
  // Nothing needs cutting when the DC covers the whole image, so no clip list is in force.
  EXPECT_FALSE(detail::dc_target(whole).clipped);

  // Given back to its own window only, and once.
  EXPECT_EQ(ReleaseDC(h + 4, client), 0);
  // Succeeds only if the failed release above, made in the name of another window, left the DC
  // open.
  EXPECT_EQ(ReleaseDC(h, client), 1);
  EXPECT_EQ(ReleaseDC(h, client), 0);
  EXPECT_EQ(GetPixel(client, 0, 0), CLR_INVALID);
  EXPECT_TRUE(DeleteDC(whole)) << "deleting a window DC releases it";
  EXPECT_EQ(ReleaseDC(h, whole), 0);
}

TEST_F(GdiWindow, ReleasingOrReportingShowsTheWindowAnew) {
  HWND h = make_framed();
  HDC dc = GetDC(h);
  SetPixel(dc, 1, 1, RGB(0x10, 0x20, 0x30));
  ASSERT_EQ(ReleaseDC(h, dc), 1);
  detail::OwnedImage shown = display::headless::window_image(h);
  ASSERT_EQ(shown.width, 40);
  // Client (1, 1) is (4, 6) in the window. Alpha is masked off because SetPixel stores 0 there,
  // and this test does not fix what alpha is shown.
  EXPECT_EQ(shown.at(4, 6) & 0xFFFFFFu, 0x102030u);

  // Drawing straight into the pixels (as the GDI+ layer does) shows once reported.
  dc = GetDC(h);
  detail::DcTarget target = detail::dc_target(dc);
  // Direct access bypasses the DC's mapping, so the origin has to be added by hand: client (2, 2)
  // becomes (5, 7).
  target.buffer.at(target.origin.x + 2, target.origin.y + 2) = 0xFF445566u;
  // The DC is still held when the shown image is read, so the update can come only from this
  // report and not from a release.
  detail::dc_pixels_changed(dc);
  EXPECT_EQ(display::headless::window_image(h).at(5, 7), 0xFF445566u);
  ReleaseDC(h, dc);
}

TEST_F(GdiWindow, ScreenAndBadWindows) {
  HDC screen = GetDC(0);
  ASSERT_NE(screen, 0u);
  // The screen DC is a real handle that can be released, but it has no pixels behind it and its
  // clip is empty.
  EXPECT_EQ(GetPixel(screen, 0, 0), CLR_INVALID);
  RECT box;
  EXPECT_EQ(GetClipBox(screen, &box), NULLREGION);
  EXPECT_EQ(ReleaseDC(0, screen), 1);
  EXPECT_EQ(GetDC(0x7FFFFF00), 0u);
  EXPECT_EQ(GetWindowDC(0x7FFFFF00), 0u);
  HWND h = make(0, WS_POPUP, RECT{0, 0, 10, 10});
  DestroyWindow(h);
  EXPECT_EQ(GetDC(h), 0u);
}

TEST_F(GdiWindow, UpdateLayeredWindowPushesToLayeredWindowsOnly) {
  HWND plain = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
  HWND layered = make(WS_EX_LAYERED, WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
  MemoryDc src(4, 4);
  for (int y = 0; y < 4; ++y) {
    // Each pixel carries its own position, so a wrong offset shows in the value: (2, 1) holds
    // 0xFF000012. Alpha is full, which sets every source pixel apart from the transparent 0
    // expected past the edge.
    for (int x = 0; x < 4; ++x) src.at(x, y) = 0xFF000000u | static_cast<std::uint32_t>(y * 16 + x);
  }
  const POINT position{100, 200};
  const SIZE size{2, 2};
  const POINT from{1, 1};
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 128, AC_SRC_ALPHA};

  // The same arguments succeed on the next line, so the missing layered style is the only cause of
  // this refusal.
  EXPECT_FALSE(UpdateLayeredWindow(plain, 0, &position, &size, src.dc(), &from, 0, &blend, ULW_ALPHA));
  ASSERT_TRUE(UpdateLayeredWindow(layered, 0, &position, &size, src.dc(), &from, 0, &blend, ULW_ALPHA));
  detail::OwnedImage shown = display::headless::window_image(layered);
  ASSERT_EQ(shown.width, 2);
  ASSERT_EQ(shown.height, 2);
  // The shown image holds the source pixels unchanged: the constant alpha of 128 in the blend is
  // not multiplied into them.
  EXPECT_EQ(shown.at(0, 0), src.at(1, 1));
  EXPECT_EQ(shown.at(1, 1), src.at(2, 2));
  RECT r;
  GetWindowRect(layered, &r);
  EXPECT_EQ(r, (RECT{100, 200, 102, 202}));

  // A source rectangle reaching past the source's pixels pushes transparent pixels there.
  const POINT corner{3, 3};
  ASSERT_TRUE(UpdateLayeredWindow(layered, 0, nullptr, &size, src.dc(), &corner, 0, &blend, ULW_ALPHA));
  shown = display::headless::window_image(layered);
  EXPECT_EQ(shown.at(0, 0), src.at(3, 3));
  // Reading 2 x 2 pixels from (3, 3) finds one real pixel in the 4 x 4 source; the other three lie
  // outside and become 0.
  EXPECT_EQ(shown.at(1, 1), 0u);
  GetWindowRect(layered, &r);
  EXPECT_EQ(r, (RECT{100, 200, 102, 202})) << "no position keeps the window where it is";

  // Each of the four calls below breaks one thing: no flag, no size, a zero width, no source DC. A
  // missing source point is not among the faults, as it is accepted elsewhere in these tests.
  const SIZE empty{0, 2};
  EXPECT_FALSE(UpdateLayeredWindow(layered, 0, nullptr, &size, src.dc(), nullptr, 0, &blend, 0));
  EXPECT_FALSE(UpdateLayeredWindow(layered, 0, nullptr, nullptr, src.dc(), nullptr, 0, &blend, ULW_ALPHA));
  EXPECT_FALSE(UpdateLayeredWindow(layered, 0, nullptr, &empty, src.dc(), nullptr, 0, &blend, ULW_ALPHA));
  EXPECT_FALSE(UpdateLayeredWindow(layered, 0, nullptr, &size, 0, nullptr, 0, &blend, ULW_ALPHA));
}

TEST_F(GdiWindow, ADirtyRectangleTakesOnlyThatPartOfThePush) {
  HWND layered = make(WS_EX_LAYERED, WS_POPUP | WS_VISIBLE, RECT{0, 0, 4, 3});
  MemoryDc red(4, 3);
  MemoryDc blue(4, 3);
  red.fill(0xFFFF0000u);
  blue.fill(0xFF0000FFu);
  const SIZE size{4, 3};
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // Cut to the 4 x 3 window, this leaves columns 1 and 2 of rows 1 and 2, so four pixels turn blue
  // and the other eight stay red.
  const RECT dirty{1, 1, 3, 9};  // reaches past the bottom: cut to the window
  struct Case {
    const char* name;
    SIZE size;
    bool whole;  // a new size takes the whole push whatever the dirty rectangle
  };
  const Case cases[] = {{"same size", size, false}, {"new size", SIZE{4, 2}, true}};
  for (const Case& c : cases) {
    // Each case first pushes a full red 4 x 3 image with no dirty rectangle, so the second case
    // does not depend on what the first one left.
    UPDATELAYEREDWINDOWINFO info{sizeof(UPDATELAYEREDWINDOWINFO), 0, nullptr, &size, red.dc(), nullptr, 0, &blend,
                                 ULW_ALPHA, nullptr};
    ASSERT_TRUE(UpdateLayeredWindowIndirect(layered, &info)) << c.name;
    info.psize = &c.size;
    info.hdcSrc = blue.dc();
    info.prcDirty = &dirty;
    ASSERT_TRUE(UpdateLayeredWindowIndirect(layered, &info)) << c.name;
    const detail::OwnedImage shown = display::headless::window_image(layered);
    ASSERT_EQ(shown.height, c.size.cy) << c.name;
    for (int y = 0; y < shown.height; ++y) {
      for (int x = 0; x < shown.width; ++x) {
        // No lower limit on y is tested because the loop already stops at the shown height, where
        // the dirty rectangle is cut.
        const bool taken = c.whole || (x >= 1 && x < 3 && y >= 1);
        EXPECT_EQ(shown.at(x, y), taken ? 0xFF0000FFu : 0xFFFF0000u) << c.name << " " << x << "," << y;
      }
    }
  }
  UPDATELAYEREDWINDOWINFO wrong{};
  EXPECT_FALSE(UpdateLayeredWindowIndirect(layered, &wrong)) << "no record size";
  EXPECT_FALSE(UpdateLayeredWindowIndirect(layered, nullptr));
}

TEST_F(GdiWindow, ALayeredWindowCanPushItsOwnPaintImage) {
  // As a shadow window does: its own DC as the source, no position.
  HWND layered = make(WS_EX_LAYERED, WS_POPUP | WS_VISIBLE, RECT{5, 5, 8, 7});
  HDC dc = GetDC(layered);
  SetPixel(dc, 2, 1, RGB(9, 9, 9));
  const SIZE size{3, 2};
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // The source is the window's own paint image, so the push has to work when both belong to one
  // window. It comes before ReleaseDC, after which dc could no longer serve as a source.
  ASSERT_TRUE(UpdateLayeredWindow(layered, 0, nullptr, &size, dc, nullptr, 0, &blend, ULW_ALPHA));
  ReleaseDC(layered, dc);
  detail::OwnedImage shown = display::headless::window_image(layered);
  ASSERT_EQ(shown.width, 3);
  // Alpha stays 0 as SetPixel left it: the push copies the pixel and does not make it opaque.
  EXPECT_EQ(shown.at(2, 1), 0x00090909u);
}

}  // namespace
}  // namespace win
