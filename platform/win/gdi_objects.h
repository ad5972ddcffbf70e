// Look-ups shared by GDI's sources: the objects behind DC, bitmap and region handles.
#pragma once

#include <memory>

#include "platform/win/gdi_bitmap.h"
#include "platform/win/gdi_device_context.h"
#include "platform/win/handles.h"
#include "platform/win/region.h"

namespace win::detail {

inline std::shared_ptr<GdiDeviceContext> find_dc(HDC dc) {
  return handle_find<GdiDeviceContext>(dc, HandleKind::DeviceContext);
}
inline std::shared_ptr<GdiBitmap> find_bitmap(HBITMAP bitmap) {
  return handle_find<GdiBitmap>(bitmap, HandleKind::Bitmap);
}
inline std::shared_ptr<Region> find_region(HRGN region) {
  return handle_find<Region>(region, HandleKind::Region);
}

// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int region_type(const Region& region);

}  // namespace win::detail
