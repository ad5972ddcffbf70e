// Where GDI+ meets GDI: bitmaps from and to bitmap handles, clipping by a GDI region and regions
// handed back as GDI regions.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "platform/gdiplus/flat_support.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gp_graphics.h"
#include "platform/gdiplus/gp_image.h"
#include "platform/gdiplus/gp_region.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_detail.h"

namespace gdip {

Status GdipCreateBitmapFromHBITMAP(win::HBITMAP bitmap, win::HANDLE, GpBitmap** out) {
  return detail::guarded([&]() -> Status {
    if (out == nullptr) return InvalidParameter;
    *out = nullptr;
    win::detail::DcTarget source = win::detail::bitmap_target(bitmap);
    if (!source) return InvalidParameter;
    const win::detail::PixelBuffer& b = source.buffer;
    detail::SurfacePtr surface = detail::make_surface(b.width, b.height);
    if (!surface) return OutOfMemory;
    // The colour bytes are taken as they are and the alpha byte is dropped.
    for (int y = 0; y < b.height; ++y) {
      const std::uint32_t* in = b.row(y);
      std::uint32_t* row = detail::surface_row(surface.get(), y);
      for (int x = 0; x < b.width; ++x) row[x] = 0xFF000000u | (in[x] & 0x00FFFFFFu);
    }
    cairo_surface_mark_dirty(surface.get());
    *out = new (std::nothrow) GpImage(std::move(surface), PixelFormat32bppRGB, ImageFormatMemoryBMP);
    return *out != nullptr ? Ok : OutOfMemory;
  });
}

Status GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, win::HBITMAP* out, ARGB background) {
  return detail::guarded([&]() -> Status {
    if (bitmap == nullptr || out == nullptr) return InvalidParameter;
    *out = 0;
    int w = bitmap->width(), h = bitmap->height();
    win::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(win::BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = win::BI_RGB;
    void* bits = nullptr;
    win::HBITMAP made = win::CreateDIBSection(0, &info, win::DIB_RGB_COLORS, &bits, 0, 0);
    if (made == 0 || bits == nullptr) return OutOfMemory;
    // The image over the background colour, as premultiplied pixels.
    std::uint32_t under = detail::premultiply(background);
    cairo_surface_flush(bitmap->surface());
    for (int y = 0; y < h; ++y) {
      const std::uint32_t* in = detail::surface_row(bitmap->surface(), y);
      auto* row = static_cast<std::uint32_t*>(bits) + static_cast<std::ptrdiff_t>(y) * w;
      for (int x = 0; x < w; ++x) {
        std::uint32_t p = in[x], keep = 255 - (p >> 24), c = 0;
        for (int shift = 0; shift < 32; shift += 8)
          c |= std::min<std::uint32_t>(255, ((p >> shift) & 0xFF) + (((under >> shift) & 0xFF) * keep + 127) / 255) << shift;
        row[x] = c;
      }
    }
    *out = made;
    return Ok;
  });
}

Status GdipSetClipHrgn(GpGraphics* g, win::HRGN region, CombineMode mode) {
  return detail::guarded([&]() -> Status {
    if (g == nullptr || region == 0 || mode < CombineModeReplace || mode > CombineModeComplement) return InvalidParameter;
    // A GDI region is in device pixels: the world transform does not apply to it.
    GpRegion device;
    device.set_empty();
    for (const win::RECT& r : win::detail::region_rects(region))
      device.combine_rect({static_cast<REAL>(r.left), static_cast<REAL>(r.top), static_cast<REAL>(r.right - r.left),
                           static_cast<REAL>(r.bottom - r.top)},
                          CombineModeUnion);
    g->combine_clip_device(device, mode);
    return Ok;
  });
}

Status GdipGetRegionHRgn(GpRegion* region, GpGraphics* g, win::HRGN* out) {
  return detail::guarded([&]() -> Status {
    if (region == nullptr || out == nullptr) return InvalidParameter;
    *out = 0;
    GpRegion device = *region;
    if (g != nullptr) device.transform(g->m_world);
    if (device.is_infinite()) return Ok;  // GDI+ answers no region for an infinite one
    GpRectF box = device.bounds();
    // Beyond the reach of pixel coordinates, or of a mask to scan, there is no answer.
    constexpr double far = 1 << 30;
    if (!(std::fabs(box.X) < far && std::fabs(box.Y) < far && box.Width < far && box.Height < far)) return ValueOverflow;
    std::optional<GpRectF> r = device.as_rectangle();
    if (r && r->X == std::floor(r->X) && r->Y == std::floor(r->Y) && r->Width == std::floor(r->Width) &&
        r->Height == std::floor(r->Height)) {
      std::vector<win::RECT> one;
      if (r->Width > 0 && r->Height > 0)
        one.push_back({static_cast<win::LONG>(r->X), static_cast<win::LONG>(r->Y), static_cast<win::LONG>(r->X + r->Width),
                       static_cast<win::LONG>(r->Y + r->Height)});
      *out = win::detail::create_region(one);
      return *out != 0 ? Ok : OutOfMemory;
    }
    int x0 = static_cast<int>(std::floor(box.X)), y0 = static_cast<int>(std::floor(box.Y));
    int w = static_cast<int>(std::ceil(box.X + box.Width)) - x0, h = static_cast<int>(std::ceil(box.Y + box.Height)) - y0;
    std::vector<win::RECT> rects;
    if (w > 0 && h > 0) {
      cairo_matrix_t shift;
      cairo_matrix_init_translate(&shift, -x0, -y0);
      detail::SurfacePtr mask = device.rasterize(w, h, shift, false);
      if (!mask) return ValueOverflow;
      const unsigned char* data = cairo_image_surface_get_data(mask.get());
      int stride = cairo_image_surface_get_stride(mask.get());
      for (int y = 0; y < h; ++y) {
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < w;) {
          if (row[x] < 128) {
            ++x;
            continue;
          }
          int start = x;
          while (x < w && row[x] >= 128) ++x;
          rects.push_back({x0 + start, y0 + y, x0 + x, y0 + y + 1});
        }
      }
    }
    *out = win::detail::create_region(rects);
    return *out != 0 ? Ok : OutOfMemory;
  });
}

}  // namespace gdip
