// The GDI calls that reach windows: window DCs and the push of a layered window's pixels. The
// window manager keeps the pixels; this side only draws on them and tells it so.
#include <algorithm>
#include <cstdint>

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

BOOL UpdateLayeredWindow(HWND hwnd, HDC /*dst*/, const POINT* position, const SIZE* size, HDC src,
                         const POINT* src_point, COLORREF /*colour_key*/, const BLENDFUNCTION* blend,
                         DWORD flags) {
  if (!(flags & (ULW_ALPHA | ULW_OPAQUE)) || !size || size->cx <= 0 || size->cy <= 0) return FALSE;
  if (blend && blend->BlendOp != AC_SRC_OVER) return FALSE;
  auto source = find_dc(src);
  if (!source) return FALSE;

  // The pixels pushed: the source's from src_point, transparent where the source has none.
  detail::OwnedImage image(size->cx, size->cy);
  const detail::PixelBuffer pixels = source->buffer();
  const auto owner = source->pixel_owner();
  const POINT from = src_point ? *src_point : POINT{};
  const POINT origin = source->origin();
  const bool opaque = (flags & ULW_OPAQUE) || (blend && !(blend->AlphaFormat & AC_SRC_ALPHA));
  if (pixels) {
    for (int y = 0; y < image.height; ++y) {
      const int sy = from.y + origin.y + y;
      if (sy < 0 || sy >= pixels.height) continue;
      const int first = std::max(0, -(from.x + origin.x));
      const int last = std::min(image.width, pixels.width - (from.x + origin.x));
      const std::uint32_t* row = pixels.row(sy);
      for (int x = first; x < last; ++x) {
        const std::uint32_t pixel = row[from.x + origin.x + x];
        image.at(x, y) = opaque ? (pixel | 0xFF000000u) : pixel;
      }
    }
  }
  const BYTE alpha = (blend && !(flags & ULW_OPAQUE)) ? blend->SourceConstantAlpha : 255;
  return detail::window_set_layered_image(hwnd, position, image, alpha) ? TRUE : FALSE;
}

}  // namespace win
