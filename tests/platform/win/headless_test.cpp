/*
 * Drives windows on the headless desktop and judges them by the pixels of a composed screenshot.
 * Content reaches a window by a pushed layered image, by its paint image, by BeginPaint drawing or
 * by UpdateLayeredWindow, and is then read back at screen coordinates, or from a saved PNG. Pixels
 * are 32-bit ARGB with premultiplied colour in layered windows. Each screenshot is a snapshot, so
 * it is taken again after a change.
 */
#include <png.h>

#include <cstdio>
#include <filesystem>

#include "platform/win/surface.h"
#include "tests/platform/win/window_fixture.h"

namespace win::test {
namespace {

using Desktop = WindowTest;

// The pixel is stored as given, so callers pass colour already multiplied by its alpha.
detail::OwnedImage solid(int w, int h, std::uint32_t pixel) {
  detail::OwnedImage image(w, h);
  std::fill(image.pixels.begin(), image.pixels.end(), pixel);
  return image;
}

TEST_F(Desktop, ComposesTwoOverlappingTranslucentWindowsInZOrder) {
  // Red at half alpha (premultiplied 0x80800000), under blue at full alpha with constant alpha
  // 128, both over the black desktop.
  HWND red = make(WS_EX_LAYERED, WS_POPUP | WS_VISIBLE, RECT{0, 0, 1, 1});
  HWND blue = make(WS_EX_LAYERED | WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE, RECT{0, 0, 1, 1});
  POINT red_at{100, 100};
  POINT blue_at{150, 120};
  ASSERT_TRUE(detail::window_set_layered_image(red, &red_at, solid(100, 80, 0x80800000u), 255));
  ASSERT_TRUE(detail::window_set_layered_image(blue, &blue_at, solid(100, 80, 0xFF0000FFu), 128));
  RECT r;
  GetWindowRect(blue, &r);
  EXPECT_EQ(r, (RECT{150, 120, 250, 200}));  // the pushed image gives place and size

  detail::OwnedImage screen = display::headless::screenshot();
  ASSERT_EQ(screen.width, 1920);
  ASSERT_EQ(screen.height, 1080);
  struct Probe {
    const char* name;
    POINT at;
    std::uint32_t expected;
  };
  // Red covers x 100 to 199 and y 100 to 179, blue x 150 to 249 and y 120 to 199, so only the last
  // point lies in both. There blue contributes 255 * 128 / 255 = 0x80, and red's 0x80 is scaled by
  // 127 / 255 to 0x40.
  const Probe probes[] = {
      {"desktop", {50, 50}, 0xFF000000u},
      {"red alone", {110, 110}, 0xFF800000u},
      {"blue alone", {240, 190}, 0xFF000080u},
      {"blue over red", {160, 130}, 0xFF400080u},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(screen.at(p.at.x, p.at.y), p.expected);
  }
  // Bringing red above the topmost blue is not possible with HWND_TOP; HWND_TOPMOST does it.
  SetWindowPos(red, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  screen = display::headless::screenshot();
  EXPECT_EQ(screen.at(160, 130), 0xFF800040u);  // red at half over blue at half over black
  // Hidden and minimized windows are not shown; a non-layered window is refused a pushed image.
  ShowWindow(red, SW_HIDE);
  // Blue starts at x 150, so with red hidden only the black desktop is left at this point.
  EXPECT_EQ(display::headless::screenshot().at(110, 110), 0xFF000000u);
  HWND plain = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 10, 10});
  EXPECT_FALSE(detail::window_set_layered_image(plain, nullptr, solid(10, 10, 0xFFFFFFFFu), 255));
}

TEST_F(Desktop, PaintedWindowsShowTheirPaintImageOpaque) {
  HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{10, 10, 30, 30});
  auto image = detail::window_paint_image(h);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 20);
  EXPECT_EQ(detail::window_client_origin(h), (POINT{0, 0}));
  image->at(5, 5) = 0x0000FF00u;  // alpha bytes do not matter for a window that is not layered
  detail::window_paint_image_changed(h);
  // The window sits at (10, 10), so its pixel (5, 5) appears at (15, 15).
  EXPECT_EQ(display::headless::screenshot().at(15, 15), 0xFF00FF00u);
  // The paint image follows the window's size and keeps its pixels.
  MoveWindow(h, 10, 10, 40, 40, TRUE);
  EXPECT_EQ(detail::window_paint_image(h)->width, 40);
  EXPECT_EQ(detail::window_paint_image(h)->at(5, 5), 0x0000FF00u);
}

TEST_F(Desktop, BeginPaintDrawsOnlyInsideTheUpdateArea) {
  HWND h = make(0, WS_POPUP | WS_VISIBLE, RECT{0, 0, 20, 20});
  // Works off the first paint before the handler is set; otherwise the whole window would be due
  // for painting and the pixels outside the small rectangle could turn red too.
  pump();
  handlers[WM_PAINT] = [](HWND hwnd, WPARAM, LPARAM) -> LRESULT {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    // Tries all 400 pixels on purpose: the clipping of the paint DC has to drop those outside the
    // invalid rectangle.
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) SetPixel(dc, x, y, RGB(255, 0, 0));
    }
    EndPaint(hwnd, &ps);
    return 0;
  };
  RECT part{5, 5, 10, 10};
  InvalidateRect(h, &part, FALSE);
  pump();
  EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
  detail::OwnedImage screen = display::headless::screenshot();
  // RGB(255, 0, 0) keeps red in its low byte, while the screenshot has it above green and blue,
  // hence 0xFFFF0000.
  EXPECT_EQ(screen.at(7, 7), 0xFFFF0000u);
  EXPECT_EQ(screen.at(2, 2), 0xFF000000u);
  EXPECT_EQ(screen.at(12, 7), 0xFF000000u);
}

TEST_F(Desktop, UpdateLayeredWindowFromAMemoryDc) {
  HWND h = make(WS_EX_LAYERED, WS_POPUP | WS_VISIBLE, RECT{0, 0, 1, 1});
  HDC mem = CreateCompatibleDC(0);
  BITMAPINFO info;
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biWidth = 8;
  info.bmiHeader.biHeight = 8;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(mem, &info, 0, &bits, 0, 0);
  ASSERT_NE(bitmap, 0u);
  std::fill_n(static_cast<std::uint32_t*>(bits), 64, 0xFF00FF00u);
  SelectObject(mem, bitmap);
  // The bitmap is deleted while still selected into mem, and the update below must still read its
  // pixels through that DC.
  DeleteObject(bitmap);
  POINT at{30, 40};
  SIZE size{8, 8};
  POINT from{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ASSERT_TRUE(UpdateLayeredWindow(h, 0, &at, &size, mem, &from, 0, &blend, ULW_ALPHA));
  DeleteDC(mem);
  // Screen (33, 44) is pixel (3, 4) of the image placed at (30, 40).
  EXPECT_EQ(display::headless::screenshot().at(33, 44), 0xFF00FF00u);
  EXPECT_EQ(WindowFromPoint(POINT{33, 44}), h);
}

TEST_F(Desktop, SavesTheScreenAndOneWindowAsPng) {
  HWND h = make(WS_EX_LAYERED, WS_POPUP | WS_VISIBLE, RECT{0, 0, 1, 1});
  POINT at{5, 5};
  detail::window_set_layered_image(h, &at, solid(4, 3, 0x80008000u), 255);
  // The process id keeps test processes running at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("velmora_headless_" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(dir);
  std::string window_path = (dir / "window.png").string();
  ASSERT_TRUE(display::headless::save_window_png(h, window_path));
  ASSERT_TRUE(display::headless::save_screenshot_png((dir / "screen.png").string()));
  EXPECT_FALSE(display::headless::save_screenshot_png((dir / "missing" / "x.png").string()));

  png_image read{};
  read.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&read, window_path.c_str()));
  read.format = PNG_FORMAT_RGBA;
  // The size macro depends on the format, so the format is set first: 4 * 3 pixels of 4 bytes give
  // 48.
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(read));
  ASSERT_TRUE(png_image_finish_read(&read, nullptr, pixels.data(), 0, nullptr));
  EXPECT_EQ(read.width, 4u);
  EXPECT_EQ(read.height, 3u);
  // Stored straight: half-transparent full green.
  EXPECT_EQ(pixels[0], 0);
  // The pushed green 0x80 is divided by its alpha on saving: 128 * 255 / 128 = 255.
  EXPECT_EQ(pixels[1], 255);
  EXPECT_EQ(pixels[2], 0);
  EXPECT_EQ(pixels[3], 128);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace win::test
