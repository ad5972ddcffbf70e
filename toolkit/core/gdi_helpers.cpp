/*
 * Composed images start in a memory context that holds one 32-bit bitmap and end as the content of
 * a layered window. create_memory_dc takes its pixels from create_dib_section and hands the bitmap
 * over to the context, so callers keep one handle and give it back through delete_dc. Both update
 * functions funnel into push_layered, which replaces left-out values with the window's present
 * geometry and makes a single system call.
 */
#include "toolkit/core/gdi_helpers.h"

#include "platform/win/gdi.h"
#include "platform/win/user.h"

namespace toolkit {

win::HBITMAP create_dib_section(int width, int height, void** bits) {
  // A negative height would turn the rows top-down; no size is no bitmap.
  if (width <= 0 || height <= 0) return 0;
  win::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(win::BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = win::BI_RGB;
  return win::CreateDIBSection(0, &info, win::DIB_RGB_COLORS, bits, 0, 0);
}

win::HDC create_memory_dc(const win::RECT& rect, void** bits) {
  // Cleared first because create_dib_section returns for an empty size without touching the
  // pointer.
  if (bits != nullptr) *bits = nullptr;
  win::HBITMAP bitmap = create_dib_section(rect.right - rect.left, rect.bottom - rect.top, bits);
  win::HDC dc = win::CreateCompatibleDC(0);
  if (!dc) {
    if (bitmap) win::DeleteObject(bitmap);
    if (bits != nullptr) *bits = nullptr;
    return 0;
  }
  if (bitmap) {
    win::HGDIOBJ previous = win::SelectObject(dc, bitmap);
    // If the bitmap could not be selected, the DeleteObject below frees its pixels, so the caller
    // must not keep their address.
    if (!previous && bits != nullptr) *bits = nullptr;
    // The context keeps the bitmap: deleting our handle now leaves the pixels to the context,
    // which frees them with itself. The replaced one-pixel bitmap goes too.
    win::DeleteObject(bitmap);
    if (previous) win::DeleteObject(previous);
  }
  return dc;
}

int delete_dc(win::HDC dc) {
  if (!dc) return 0;
  win::DeleteDC(dc);
  return 1;
}

namespace {

void push_layered(win::HWND window, win::HDC source, std::optional<int> alpha, std::optional<int> x,
                  std::optional<int> y, std::optional<int> width, std::optional<int> height,
                  std::optional<int> source_x, std::optional<int> source_y, const win::RECT* dirty,
                  std::span<const win::RECT> parts) {
  win::RECT rect;
  win::GetWindowRect(window, &rect);
  win::POINT position{x.value_or(rect.left), y.value_or(rect.top)};
  win::SIZE size{width.value_or(rect.right - rect.left), height.value_or(rect.bottom - rect.top)};
  win::POINT source_point{source_x.value_or(0), source_y.value_or(0)};
  // Only the low byte counts: 255 is opaque, 256 wraps to 0 and -1 becomes 255. AC_SRC_ALPHA adds
  // the per-pixel alpha, which expects premultiplied colours.
  win::BLENDFUNCTION blend{win::AC_SRC_OVER, 0, static_cast<win::BYTE>(alpha.value_or(255) & 0xFF), win::AC_SRC_ALPHA};
  // The structure holds pointers to the locals above, so they must outlive the call below.
  const win::UPDATELAYEREDWINDOWINFO info{sizeof(win::UPDATELAYEREDWINDOWINFO), 0, &position, &size, source,
                                          &source_point, 0, &blend, win::ULW_ALPHA, dirty};
  win::UpdateLayeredWindowRects(window, &info, parts.data(), static_cast<win::UINT>(parts.size()));
}

}  // namespace

void update_layered_window(win::HWND window, win::HDC source, std::optional<int> alpha, std::optional<int> x,
                           std::optional<int> y, std::optional<int> width, std::optional<int> height,
                           std::optional<int> source_x, std::optional<int> source_y, const win::RECT* dirty) {
  push_layered(window, source, alpha, x, y, width, height, source_x, source_y, dirty, {});
}

void update_layered_window_parts(win::HWND window, win::HDC source, std::span<const win::RECT> parts) {
  push_layered(window, source, {}, {}, {}, {}, {}, {}, {}, nullptr, parts);
}

}  // namespace toolkit
