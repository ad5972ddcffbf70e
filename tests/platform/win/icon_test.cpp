// Icons from the images of icon files, and the icons a window keeps for WM_GETICON.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/cursor_files.h"
#include "tests/platform/win/window_fixture.h"

namespace win::test {
namespace {

using Icons = WindowTest;

// A 32-bit icon image of w x h: the header of doubled height, rows bottom-up, an empty mask.
std::vector<BYTE> icon_image(int w, int h, std::uint32_t bottom_left_argb) {
  std::vector<BYTE> b;
  auto u16 = [&](std::uint32_t v) {
    b.push_back(static_cast<BYTE>(v));
    b.push_back(static_cast<BYTE>(v >> 8));
  };
  auto u32 = [&](std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  u32(40);
  u32(static_cast<std::uint32_t>(w));
  u32(static_cast<std::uint32_t>(2 * h));
  u16(1);
  u16(32);
  for (int i = 0; i < 6; ++i) u32(0);
  for (int i = 0; i < w * h; ++i) u32(i == 0 ? bottom_left_argb : 0xFF000000);
  b.insert(b.end(), static_cast<std::size_t>((w + 31) / 32 * 4 * h), 0);
  return b;
}

TEST_F(Icons, IconsAreMadeFromTheirImagesAndFreedOnce) {
  const std::vector<BYTE> image = icon_image(16, 16, 0xFF00FF00);
  const HICON icon = CreateIconFromResource(image.data(), static_cast<DWORD>(image.size()), TRUE, 0x00030000);
  ASSERT_NE(icon, 0u);
  // Not a cursor: a cursor's image would start after a hot spot.
  EXPECT_EQ(DestroyCursor(icon), FALSE);
  EXPECT_EQ(CreateIconFromResourceEx(image.data(), static_cast<DWORD>(image.size()), TRUE, 0x00030000, 32, 32, 0),
            0u);  // another size than the image's
  EXPECT_EQ(CreateIconFromResource(image.data(), 30, TRUE, 0x00030000), 0u);
  EXPECT_EQ(CreateIconFromResource(image.data(), static_cast<DWORD>(image.size()) - 1, TRUE, 0x00030000), 0u);
  EXPECT_EQ(DestroyIcon(icon), TRUE);
  EXPECT_EQ(DestroyIcon(icon), FALSE);
}

TEST_F(Icons, AWindowKeepsItsSmallAndBigIcons) {
  const HWND hwnd = make(0, WS_POPUP, {0, 0, 50, 50});
  EXPECT_EQ(SendMessageA(hwnd, WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_EQ(SendMessageA(hwnd, WM_SETICON, ICON_BIG, 0x1234), 0);
  EXPECT_EQ(SendMessageA(hwnd, WM_GETICON, ICON_SMALL2, 0), 0x1234);  // no small one: the big one
  EXPECT_EQ(SendMessageA(hwnd, WM_SETICON, ICON_SMALL, 0x5678), 0);
  EXPECT_EQ(SendMessageA(hwnd, WM_SETICON, ICON_SMALL, 0x9ABC), 0x5678);  // answers the one replaced
  EXPECT_EQ(SendMessageA(hwnd, WM_GETICON, ICON_SMALL, 0), 0x9ABC);
  EXPECT_EQ(SendMessageA(hwnd, WM_GETICON, ICON_SMALL2, 0), 0x9ABC);
  EXPECT_EQ(SendMessageA(hwnd, WM_GETICON, ICON_BIG, 0), 0x1234);
  DestroyWindow(hwnd);
}

// A cursor file whose path is held in the code page (a folder of Chinese characters, '\' between
// the pieces) is read from the folder of that name on disk.
TEST_F(Icons, ACursorFileIsReadFromAPathHeldInTheCodePage) {
  const std::vector<BYTE> image = icon_image(16, 16, 0xFF00FF00);
  std::vector<BYTE> file = {0, 0, 2, 0, 1, 0, 16, 16, 0, 0, 3, 0, 4, 0};
  const auto u32 = [&file](std::size_t v) {
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<BYTE>(v >> (8 * i)));
  };
  u32(image.size());
  u32(22);
  file.insert(file.end(), image.begin(), image.end());
  const std::string base = ::testing::TempDir() + "cursor_" + std::to_string(::getpid());
  const std::string folder = base + from_utf16(u"\u5149\u6807", CP_UTF8);  // 光标
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  std::ofstream(folder + "/arrow.cur", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

  const HCURSOR cursor = LoadCursorFromFileA((base + from_utf16(u"\u5149\u6807") + "\\arrow.cur").c_str());
  std::remove((folder + "/arrow.cur").c_str());
  ::rmdir(folder.c_str());
  ASSERT_NE(cursor, 0u);
  EXPECT_EQ(DestroyCursor(cursor), TRUE);
}

}  // namespace
}  // namespace win::test
