// Owning pointers for GDI+ objects: GdipPtr<T> is a std::unique_ptr whose deleter calls the flat
// interface's Delete or Dispose call for T, so an object made with a Create call is freed on every
// path. get() hands the pointer to the flat calls; release() gives it up unfreed.
#pragma once

#include <memory>

#include "platform/gdiplus/gdiplus.h"

namespace gdip {

struct GdipDeleter {
  void operator()(GpGraphics* p) const { GdipDeleteGraphics(p); }
  void operator()(GpMatrix* p) const { GdipDeleteMatrix(p); }
  void operator()(GpPen* p) const { GdipDeletePen(p); }
  void operator()(GpBrush* p) const { GdipDeleteBrush(p); }
  void operator()(GpPath* p) const { GdipDeletePath(p); }
  void operator()(GpRegion* p) const { GdipDeleteRegion(p); }
  void operator()(GpImage* p) const { GdipDisposeImage(p); }
  void operator()(GpCachedBitmap* p) const { GdipDeleteCachedBitmap(p); }
  void operator()(GpImageAttributes* p) const { GdipDisposeImageAttributes(p); }
  void operator()(GpEffect* p) const { GdipDeleteEffect(p); }
  void operator()(GpFontFamily* p) const { GdipDeleteFontFamily(p); }
  void operator()(GpFont* p) const { GdipDeleteFont(p); }
  void operator()(GpStringFormat* p) const { GdipDeleteStringFormat(p); }
};

// GdipPtr<GpBitmap>, GdipPtr<GpSolidFill> and the like pick the call of their base class.
template <typename T>
using GdipPtr = std::unique_ptr<T, GdipDeleter>;

}  // namespace gdip
