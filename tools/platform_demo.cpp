// The platform demo: two overlapping translucent layered windows, one of them moving on a timer
// for three seconds, then a screenshot of the desktop.
//
// On the headless display it runs on the virtual clock (the three seconds pass at once) and saves
// the composed virtual desktop as a PNG; on a real display it runs in real time, the windows show
// on the screen, and the screenshot is read back from the X screen. Either way it exits by itself.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/display/screen_capture.h"
#include "platform/win/clock.h"
#include "platform/win/win.h"

namespace {

using namespace win;

constexpr int kSize = 240;
constexpr UINT_PTR kMoveTimer = 1;
constexpr UINT kTickMs = 40;
constexpr DWORD kRunMs = 3000;

DWORD g_start = 0;

// Draws a disc of one colour, premultiplied, with the given alpha, into a fresh DIB section and
// pushes it to the layered window at `where`.
bool push_disc(HWND hwnd, POINT where, BYTE red, BYTE green, BYTE blue, BYTE alpha) {
  HDC mem = CreateCompatibleDC(0);
  BITMAPINFO info;
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = kSize;
  info.bmiHeader.biHeight = kSize;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(mem, &info, 0, &bits, 0, 0);
  if (!bitmap) {
    DeleteDC(mem);
    return false;
  }
  auto* pixels = static_cast<std::uint32_t*>(bits);
  const double radius = kSize / 2.0;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      double d = std::hypot(x + 0.5 - radius, y + 0.5 - radius);
      double edge = std::clamp(radius - d, 0.0, 1.0);  // one pixel of soft edge
      auto a = static_cast<std::uint32_t>(alpha * edge + 0.5);
      auto pre = [a](BYTE c) { return static_cast<std::uint32_t>((c * a + 127) / 255); };
      pixels[y * kSize + x] = (a << 24) | (pre(red) << 16) | (pre(green) << 8) | pre(blue);
    }
  }
  SelectObject(mem, bitmap);
  DeleteObject(bitmap);  // the DC keeps the pixels until it goes
  SIZE size{kSize, kSize};
  POINT from{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  BOOL ok = UpdateLayeredWindow(hwnd, 0, &where, &size, mem, &from, 0, &blend, ULW_ALPHA);
  DeleteDC(mem);
  return ok != FALSE;
}

LRESULT demo_proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_TIMER:
      if (wparam == kMoveTimer) {
        DWORD elapsed = GetTickCount() - g_start;
        if (elapsed >= kRunMs) {
          KillTimer(hwnd, kMoveTimer);
          PostQuitMessage(0);
          return 0;
        }
        // Across and back once, passing over the other disc.
        double phase = static_cast<double>(elapsed) / kRunMs;
        int x = 300 + static_cast<int>(260 * std::sin(phase * 3.14159265358979));
        SetWindowPos(hwnd, 0, x, 260, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return 0;
    case WM_DESTROY: return 0;
    default: return DefWindowProcA(hwnd, msg, wparam, lparam);
  }
}

}  // namespace

int main() {
  const bool headless = display::screen_is_virtual();
  if (headless) use_virtual_clock();

  WNDCLASSEXA wc;
  wc.lpfnWndProc = &demo_proc;
  wc.lpszClassName = "VelmoraPlatformDemo";
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  if (!RegisterClassExA(&wc)) {
    std::fprintf(stderr, "platform_demo: cannot register the window class\n");
    return 1;
  }
  const DWORD ex = WS_EX_LAYERED | WS_EX_TOOLWINDOW;
  HWND still = CreateWindowExA(ex, wc.lpszClassName, "Velmora demo", WS_POPUP | WS_VISIBLE, 0, 0, 1, 1, 0, 0, 0, nullptr);
  HWND moving = CreateWindowExA(ex | WS_EX_TOPMOST, wc.lpszClassName, "Velmora demo", WS_POPUP | WS_VISIBLE, 0, 0, 1, 1,
                                0, 0, 0, nullptr);
  if (!still || !moving || !push_disc(still, POINT{420, 200}, 255, 80, 40, 200) ||
      !push_disc(moving, POINT{300, 260}, 40, 140, 255, 160)) {
    std::fprintf(stderr, "platform_demo: cannot create the windows\n");
    return 1;
  }
  g_start = GetTickCount();
  SetTimer(moving, kMoveTimer, kTickMs, nullptr);

  MSG msg;
  while (GetMessageA(&msg, 0, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }

  RECT r;
  GetWindowRect(moving, &r);
  std::printf("The moving window ended at (%d, %d) after %u ms.\n", static_cast<int>(r.left), static_cast<int>(r.top),
              static_cast<unsigned>(GetTickCount() - g_start));
  std::string path = (std::filesystem::temp_directory_path() / "velmora-platform-demo.png").string();
  if (!display::save_screen_png(path)) {
    std::fprintf(stderr, "platform_demo: cannot write the screenshot %s\n", path.c_str());
    return 1;
  }
  std::printf("Screenshot of the %s: %s\n", headless ? "virtual desktop" : "screen", path.c_str());
  DestroyWindow(moving);
  DestroyWindow(still);
  return 0;
}
