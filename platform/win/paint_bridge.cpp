/*
 * Forwards the window side's paint and region requests to GDI; a DC from paint_bridge_begin goes
 * back through paint_bridge_end, and a null DC is neither clipped nor released.
 */
#include "platform/win/paint_bridge.h"

#include "platform/win/gdi.h"
#include "platform/win/gdi_detail.h"

namespace win::detail {

HDC paint_bridge_begin(HWND hwnd, const RECT& paint_rect) {
  HDC dc = create_window_dc(hwnd, false);
  if (dc) IntersectClipRect(dc, paint_rect.left, paint_rect.top, paint_rect.right, paint_rect.bottom);
  return dc;
}

void paint_bridge_end(HWND, HDC dc) {
  if (dc) release_window_dc(dc);
}

bool paint_bridge_region_contains(HRGN region, POINT point) {
  return region_contains(region, point.x, point.y);
}

void paint_bridge_release_region(HRGN region) { DeleteObject(region); }

}  // namespace win::detail
