// Device contexts, bitmaps and the objects selected into DCs.
#include "platform/win/gdi.h"

#include <cstring>
#include <cstdint>
#include <cstdlib>

#include "platform/win/gdi_detail.h"
#include "platform/win/gdi_objects.h"
#include "platform/win/surface.h"

namespace win {

namespace detail {

namespace {

// The one-pixel bitmap every new memory DC starts with.
struct StockBitmap {
  // `bitmap` must stay declared before `handle`: members are initialized in that order, and the
  // handle is made from it.
  std::shared_ptr<GdiBitmap> bitmap = GdiBitmap::create_stock();
  HBITMAP handle = handle_insert(HandleKind::Bitmap, bitmap);
};

const StockBitmap& stock_bitmap() {
  // Made on first use and then shared by all memory DCs.
  static const StockBitmap stock;
  return stock;
}

}  // namespace

int region_type(const Region& region) {
  if (region.empty()) return NULLREGION;
  return region.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

DcTarget dc_target(HDC dc) {
  auto context = find_dc(dc);
  if (!context) return DcTarget{};
  DcTarget target;
  target.buffer = context->buffer();
  // An empty target, with no buffer, is how callers learn that the DC cannot be drawn on.
  if (!target.buffer) return DcTarget{};
  target.origin = context->origin();
  target.keep_alive = context->pixel_owner();
  // A DC that reaches only part of its buffer (a client DC) is clipped even without a clip region.
  const RECT whole{-target.origin.x, -target.origin.y, target.buffer.width - target.origin.x,
                   target.buffer.height - target.origin.y};
  // `whole` is the buffer seen from the DC's origin: for origin (10, 20) and a buffer of 100x80 it
  // is (-10, -20, 90, 60). Clipping is skipped only when the DC has no clip region and reaches
  // exactly that far.
  if (context->clip() || context->bounds() != whole) {
    target.clipped = true;
    Region visible = context->visible();
    // The visible region is in DC coordinates and the target's clip in buffer coordinates, so a
    // local copy is shifted by the origin.
    visible.offset(target.origin.x, target.origin.y);
    target.clip = visible.rects();
  }
  return target;
}

bool is_dc(HDC dc) { return find_dc(dc) != nullptr; }

DcTarget bitmap_target(HBITMAP bitmap) {
  auto object = find_bitmap(bitmap);
  if (!object || !object->buffer()) return DcTarget{};
  DcTarget target;
  target.buffer = object->buffer();
  // Holds the bitmap, and so its pixels, for as long as the target is kept, even if the handle is
  // closed meanwhile.
  target.keep_alive = object;
  return target;
}

void dc_pixels_changed(HDC dc) {
  if (auto context = find_dc(dc)) context->pixels_changed();
}

void release_window_dc(HDC dc) {
  auto context = find_dc(dc);
  // Memory DCs are left alone here; DeleteDC ends those, as it must also release their bitmap.
  if (!context || context->kind() == GdiDeviceContext::Kind::Memory) return;
  // Reported while the DC still exists, before its handle goes.
  context->pixels_changed();
  handle_erase(dc, HandleKind::DeviceContext);
}

}  // namespace detail

using detail::find_bitmap;
using detail::find_dc;
using detail::find_region;
using detail::GdiBitmap;
using detail::GdiDeviceContext;

HDC CreateCompatibleDC(HDC dc) {
  // The given DC is only checked, and 0 is accepted; the new DC takes nothing from it.
  if (dc != 0 && !find_dc(dc)) return 0;
  const auto& stock = detail::stock_bitmap();
  return handle_insert(HandleKind::DeviceContext, GdiDeviceContext::memory(stock.bitmap, stock.handle));
}

BOOL DeleteDC(HDC dc) {
  auto context = find_dc(dc);
  if (!context) return FALSE;
  if (context->kind() != GdiDeviceContext::Kind::Memory) {
    detail::release_window_dc(dc);
    return TRUE;
  }
  // The bitmap goes back to its handle's owner, or is freed with the DC when its handle is closed.
  if (context->bitmap()) context->bitmap()->set_selected_into(0);
  // Clearing the bitmap's mark above matters as much as this: SelectObject refuses a bitmap that
  // still names a DC.
  context->select_bitmap(nullptr, 0);
  handle_erase(dc, HandleKind::DeviceContext);
  return TRUE;
}

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset) {
  // Cleared first, so each later failure leaves the caller a null pointer.
  if (bits) *bits = nullptr;
  if (dc != 0 && !find_dc(dc)) return 0;
  if (!info || usage != DIB_RGB_COLORS || section != 0 || offset != 0) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  // INT32_MIN is refused because its absolute value does not fit in 32 bits, which would make
  // std::abs below undefined.
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biBitCount != 32 ||
      h.biCompression != BI_RGB || h.biHeight == 0 || h.biHeight == INT32_MIN) {
    return 0;
  }
  // The sign of the height gives the row order: 480 is bottom-up, -480 is top-down, and both make
  // 480 rows.
  auto bitmap = GdiBitmap::create(h.biWidth, std::abs(h.biHeight), h.biHeight > 0, true);
  if (!bitmap) return 0;
  if (bits) *bits = bitmap->bits();
  return handle_insert(HandleKind::Bitmap, bitmap);
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (dc != 0 && !find_dc(dc)) return 0;
  auto bitmap = GdiBitmap::create(width, height, false, false);
  return bitmap ? handle_insert(HandleKind::Bitmap, bitmap) : 0;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  auto context = find_dc(dc);
  if (!context) return 0;
  switch (handle_kind(object)) {
    case HandleKind::Region:
      // For a region the result is SelectClipRgn's region type, not a previous object to be
      // selected back later.
      return static_cast<HGDIOBJ>(SelectClipRgn(dc, object));
    case HandleKind::Bitmap: {
      auto bitmap = find_bitmap(object);
      if (!bitmap || context->kind() != GdiDeviceContext::Kind::Memory) return 0;
      const HBITMAP previous = context->bitmap_handle();
      // Selecting the bitmap already in this DC succeeds and changes nothing. It must come before
      // the next test, which would refuse it as in use.
      if (bitmap == context->bitmap()) return previous;
      if (bitmap->selected_into() != 0) return 0;  // in another DC
      // The old bitmap is released before the new one is marked, so it can at once be selected
      // elsewhere.
      if (context->bitmap()) context->bitmap()->set_selected_into(0);
      bitmap->set_selected_into(dc);
      context->select_bitmap(bitmap, object);
      return previous;
    }
    default:
      return 0;
  }
}

BOOL DeleteObject(HGDIOBJ object) {
  switch (handle_kind(object)) {
    case HandleKind::Bitmap: {
      auto bitmap = find_bitmap(object);
      // The stock bitmap reports success but keeps its handle, since every new memory DC starts
      // with it.
      if (bitmap && bitmap->is_stock()) return TRUE;
      // A selected bitmap keeps its pixels until its DC lets it go.
      return handle_erase(object, HandleKind::Bitmap) ? TRUE : FALSE;
    }
    case HandleKind::Region:
      return handle_erase(object, HandleKind::Region) ? TRUE : FALSE;
    default:
      return FALSE;
  }
}

int GetObjectA(HGDIOBJ object, int size, void* out) {
  auto bitmap = find_bitmap(object);
  if (!bitmap) return 0;
  constexpr int needed = static_cast<int>(sizeof(BITMAP));
  // A null `out` asks for the size needed; a buffer that is too small gets nothing and 0.
  if (!out) return needed;
  if (size < needed) return 0;
  BITMAP record;
  record.bmWidth = bitmap->width();
  record.bmHeight = bitmap->height();
  record.bmBitsPixel = static_cast<WORD>(bitmap->bits_per_pixel());
  // The one-pixel stock bitmap has a row of 2 bytes. Others take 4 bytes per pixel, so a width of
  // 100 gives 400.
  record.bmWidthBytes = bitmap->is_stock() ? 2 : bitmap->width() * 4;
  record.bmPlanes = 1;
  record.bmBits = bitmap->is_dib_section() ? bitmap->bits() : nullptr;
  std::memcpy(out, &record, sizeof record);
  return needed;
}

int SetBkMode(HDC dc, int mode) {
  auto context = find_dc(dc);
  // 0 is free to mean failure, as neither accepted mode has that value.
  if (!context || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int previous = context->bk_mode();
  context->set_bk_mode(mode);
  return previous;
}

int GetBkMode(HDC dc) {
  auto context = find_dc(dc);
  return context ? context->bk_mode() : 0;
}

int SetStretchBltMode(HDC dc, int mode) {
  auto context = find_dc(dc);
  // Accepts the whole range between the two named modes and leaves the old mode in place on
  // failure.
  if (!context || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  const int previous = context->stretch_mode();
  context->set_stretch_mode(mode);
  return previous;
}

int GetStretchBltMode(HDC dc) {
  auto context = find_dc(dc);
  return context ? context->stretch_mode() : 0;
}

}  // namespace win
