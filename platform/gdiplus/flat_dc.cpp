// Graphics on a device context: drawing goes straight into the DC's pixels (a DIB section's own
// buffer), and the DC's owner hears of the change when the graphics is flushed or deleted.
#include <new>

#include "platform/gdiplus/cairo_support.h"
#include "platform/gdiplus/flat_support.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gp_graphics.h"
#include "platform/win/surface.h"

namespace gdip {

Status GdipCreateFromHDC(win::HDC dc, GpGraphics** graphics) {
  return detail::guarded([&]() -> Status {
    if (graphics == nullptr) return InvalidParameter;
    *graphics = nullptr;
    win::detail::DcTarget target = win::detail::dc_target(dc);
    if (!target) {
      if (!win::detail::is_dc(dc)) return OutOfMemory;
      // A new memory DC still holds its stock bitmap of one pixel: the graphics draws on one
      // pixel of its own, as drawing on that bitmap would.
      detail::SurfacePtr pixel = detail::make_surface(1, 1);
      if (!pixel) return OutOfMemory;
      auto* g = new (std::nothrow) GpGraphics(pixel.get(), false, win::POINT{0, 0}, false, {}, nullptr, dc);
      if (g == nullptr) return OutOfMemory;
      *graphics = g;
      return Ok;
    }
    const win::detail::PixelBuffer& b = target.buffer;
    if (b.stride < b.width * 4 || b.stride % 4 != 0) return InvalidParameter;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(b.bits, CAIRO_FORMAT_ARGB32, b.width, b.height, b.stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(surface);
      return OutOfMemory;
    }
    auto* g = new (std::nothrow) GpGraphics(surface, b.bottom_up, target.origin, target.clipped, target.clip,
                                            target.keep_alive, dc);
    cairo_surface_destroy(surface);
    if (g == nullptr) return OutOfMemory;
    g->m_on_flush = [dc] { win::detail::dc_pixels_changed(dc); };
    *graphics = g;
    return Ok;
  });
}

Status GdipCreateFromHDC2(win::HDC dc, win::HANDLE, GpGraphics** graphics) { return detail::guarded([&]() -> Status { return GdipCreateFromHDC(dc, graphics); }); }

}  // namespace gdip
