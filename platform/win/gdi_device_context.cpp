/*
 * Holds the drawing state behind a DC handle, built by one factory for each kind of DC. Drawing
 * code takes the pixels from buffer(), holds on to pixel_owner() while it uses them, and limits
 * itself to visible(). The clip and the bounds are in DC coordinates, while the origin places the
 * DC's (0, 0) within the pixels. A screen DC has no buffer, so its bounds and visible region come
 * out empty.
 */
#include "platform/win/gdi_device_context.h"

#include <algorithm>
#include <utility>

namespace win::detail {

std::shared_ptr<GdiDeviceContext> GdiDeviceContext::memory(std::shared_ptr<GdiBitmap> bitmap,
                                                           HBITMAP handle) {
  std::shared_ptr<GdiDeviceContext> dc(new GdiDeviceContext());
  dc->m_kind = Kind::Memory;
  dc->m_bitmap = std::move(bitmap);
  dc->m_bitmap_handle = handle;
  return dc;
}

std::shared_ptr<GdiDeviceContext> GdiDeviceContext::window(HWND hwnd, std::shared_ptr<OwnedImage> image,
                                                           POINT origin, RECT area,
                                                           std::function<void()> changed) {
  std::shared_ptr<GdiDeviceContext> dc(new GdiDeviceContext());
  dc->m_kind = Kind::Window;
  dc->m_hwnd = hwnd;
  dc->m_window_image = std::move(image);
  dc->m_origin = origin;
  dc->m_area = area;
  dc->m_changed = std::move(changed);
  return dc;
}

std::shared_ptr<GdiDeviceContext> GdiDeviceContext::screen() {
  std::shared_ptr<GdiDeviceContext> dc(new GdiDeviceContext());
  dc->m_kind = Kind::Screen;
  return dc;
}

void GdiDeviceContext::select_bitmap(std::shared_ptr<GdiBitmap> bitmap, HBITMAP handle) {
  m_bitmap = std::move(bitmap);
  m_bitmap_handle = handle;
}

PixelBuffer GdiDeviceContext::buffer() const {
  if (m_kind == Kind::Memory && m_bitmap) return m_bitmap->buffer();
  if (m_kind == Kind::Window && m_window_image) return m_window_image->buffer();
  return PixelBuffer{};
}

// Shifts the pixels' rectangle by the origin, then cuts it to the area. With a 200 x 100 image,
// origin (8, 30) and area (0, 0, 184, 62), it goes from (-8, -30, 192, 70) to (0, 0, 184, 62).
// When nothing is left the result is RECT{}, not an inverted rectangle.
RECT GdiDeviceContext::bounds() const {
  PixelBuffer b = buffer();
  if (!b) return RECT{};
  RECT r{-m_origin.x, -m_origin.y, b.width - m_origin.x, b.height - m_origin.y};
  if (m_area) {
    r = RECT{std::max(r.left, m_area->left), std::max(r.top, m_area->top), std::min(r.right, m_area->right),
             std::min(r.bottom, m_area->bottom)};
    if (r.left >= r.right || r.top >= r.bottom) return RECT{};
  }
  return r;
}

std::shared_ptr<void> GdiDeviceContext::pixel_owner() const {
  if (m_kind == Kind::Window) return m_window_image;
  return m_bitmap;
}

Region GdiDeviceContext::clip_or_bounds() const {
  return m_clip ? *m_clip : Region(bounds());
}

// Unlike clip_or_bounds(), this cuts a set clip to the surface, as a clip may reach beyond it.
Region GdiDeviceContext::visible() const {
  Region surface(bounds());
  return m_clip ? m_clip->combined(surface, Region::Op::And) : surface;
}

}  // namespace win::detail
