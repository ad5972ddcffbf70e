// The GDI calls that reach windows: window DCs and the push of a layered window's pixels. The
// window manager keeps the pixels; this side only draws on them and tells it so.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/win/gdi.h"
#include "platform/win/gdi_detail.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/surface.h"
#include "platform/win/user.h"

namespace win {

using detail::find_dc;
using detail::GdiDeviceContext;

namespace detail {

HDC create_window_dc(HWND hwnd, bool whole_window) {
  auto image = window_paint_image(hwnd);
  if (!image) return 0;
  const POINT origin = whole_window ? POINT{} : window_client_origin(hwnd);
  // A client DC reaches the client area only; a window DC the whole image.
  RECT area{0, 0, image->width, image->height};
  if (!whole_window && !GetClientRect(hwnd, &area)) return 0;
  return handle_insert(HandleKind::DeviceContext,
                       GdiDeviceContext::window(hwnd, std::move(image), origin, area,
                                                [hwnd] { window_paint_image_changed(hwnd); }));
}

}  // namespace detail

HDC GetDC(HWND hwnd) {
  if (hwnd == 0) return handle_insert(HandleKind::DeviceContext, GdiDeviceContext::screen());
  return detail::create_window_dc(hwnd, false);
}

HDC GetWindowDC(HWND hwnd) {
  if (hwnd == 0) return GetDC(0);
  return detail::create_window_dc(hwnd, true);
}

int ReleaseDC(HWND hwnd, HDC dc) {
  auto context = find_dc(dc);
  if (!context || context->kind() == GdiDeviceContext::Kind::Memory || context->hwnd() != hwnd) return 0;
  detail::release_window_dc(dc);
  return 1;
}

BOOL UpdateLayeredWindow(HWND hwnd, HDC dst, const POINT* position, const SIZE* size, HDC src,
                         const POINT* src_point, COLORREF colour_key, const BLENDFUNCTION* blend, DWORD flags) {
  const UPDATELAYEREDWINDOWINFO info{sizeof(UPDATELAYEREDWINDOWINFO), dst, position, size, src, src_point,
                                     colour_key, blend, flags, nullptr};
  return UpdateLayeredWindowIndirect(hwnd, &info);
}

BOOL UpdateLayeredWindowIndirect(HWND hwnd, const UPDATELAYEREDWINDOWINFO* info) {
  return UpdateLayeredWindowRects(hwnd, info, nullptr, 0);
}

BOOL UpdateLayeredWindowRects(HWND hwnd, const UPDATELAYEREDWINDOWINFO* info, const RECT* rects, UINT count) {
  if (!info || info->cbSize != sizeof(UPDATELAYEREDWINDOWINFO)) return FALSE;
  const SIZE* size = info->psize;
  const BLENDFUNCTION* blend = info->pblend;
  const DWORD flags = info->dwFlags;
  if (!(flags & (ULW_ALPHA | ULW_OPAQUE)) || !size || size->cx <= 0 || size->cy <= 0) return FALSE;
  if (blend && blend->BlendOp != AC_SRC_OVER) return FALSE;
  auto source = find_dc(info->hdcSrc);
  if (!source) return FALSE;

  // The pixels pushed: the source's from the source point, transparent where the source has none.
  detail::LayeredPush push;
  push.pixels = source->buffer();
  const auto owner = source->pixel_owner();
  const POINT from = info->pptSrc ? *info->pptSrc : POINT{};
  push.from = POINT{from.x + source->origin().x, from.y + source->origin().y};
  push.size = *size;
  push.opaque = (flags & ULW_OPAQUE) || (blend && !(blend->AlphaFormat & AC_SRC_ALPHA));
  push.constant_alpha = (blend && !(flags & ULW_OPAQUE)) ? blend->SourceConstantAlpha : 255;
  if (info->prcDirty) push.dirty = *info->prcDirty;
  if (rects != nullptr && count > 0) {
    // The rectangles' box is the part that changed; only they are taken from it.
    RECT box = rects[0];
    for (UINT i = 1; i < count; ++i) {
      box = RECT{std::min(box.left, rects[i].left), std::min(box.top, rects[i].top),
                 std::max(box.right, rects[i].right), std::max(box.bottom, rects[i].bottom)};
    }
    push.dirty = box;
    push.dirty_parts = std::span<const RECT>(rects, count);
  }
  return detail::window_set_layered_image(hwnd, info->pptDst, push) ? TRUE : FALSE;
}

namespace detail {

void copy_pushed_pixels(const LayeredPush& push, OwnedImage& image, const RECT& area) {
  const PixelBuffer& pixels = push.pixels;
  for (int y = area.top; y < area.bottom; ++y) {
    std::uint32_t* out = &image.at(0, y);
    const std::int64_t sy = std::int64_t{push.from.y} + y;
    // The columns [first, last) that have source pixels; the rest are transparent.
    std::int64_t first = area.right;
    std::int64_t last = area.right;
    if (pixels && sy >= 0 && sy < pixels.height) {
      first = std::clamp<std::int64_t>(-std::int64_t{push.from.x}, area.left, area.right);
      last = std::clamp<std::int64_t>(pixels.width - std::int64_t{push.from.x}, first, area.right);
    }
    std::fill(out + area.left, out + first, 0u);
    std::fill(out + last, out + area.right, 0u);
    if (first >= last) continue;
    const std::uint32_t* in = pixels.row(static_cast<int>(sy)) + (push.from.x + first);
    if (push.opaque) {
      for (std::int64_t x = first; x < last; ++x) out[x] = in[x - first] | 0xFF000000u;
    } else {
      std::memcpy(out + first, in, static_cast<std::size_t>(last - first) * sizeof(std::uint32_t));
    }
  }
}

}  // namespace detail

}  // namespace win
