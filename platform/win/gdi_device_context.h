// GdiDeviceContext: what a DC handle stands for. A memory DC draws on the bitmap selected into it;
// a window DC on its window's paint image, seen from the client or the window origin; the screen
// DC has no pixels of its own. Each keeps its clip region (in DC coordinates) and the modes
// callers set.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/win/gdi_bitmap.h"
#include "platform/win/region.h"
#include "platform/win/surface.h"
#include "platform/win/types.h"

namespace win::detail {

class GdiDeviceContext {
 public:
  enum class Kind { Memory, Window, Screen };

  static std::shared_ptr<GdiDeviceContext> memory(std::shared_ptr<GdiBitmap> bitmap, HBITMAP handle);
  // `area` (DC coordinates) is the part of the image the DC may draw on, the client area for a
  // client DC; `changed` is called when the DC's pixels are to be shown anew.
  static std::shared_ptr<GdiDeviceContext> window(HWND hwnd, std::shared_ptr<OwnedImage> image,
                                                  POINT origin, RECT area, std::function<void()> changed);
  static std::shared_ptr<GdiDeviceContext> screen();

  Kind kind() const { return m_kind; }
  HWND hwnd() const { return m_hwnd; }

  // The bitmap of a memory DC and the handle it was selected with (which may have been deleted
  // since).
  const std::shared_ptr<GdiBitmap>& bitmap() const { return m_bitmap; }
  HBITMAP bitmap_handle() const { return m_bitmap_handle; }
  void select_bitmap(std::shared_ptr<GdiBitmap> bitmap, HBITMAP handle);

  // The pixels drawn on, and where the DC's (0, 0) lies in them.
  PixelBuffer buffer() const;
  POINT origin() const { return m_origin; }
  // The drawable surface in DC coordinates; empty when there are no pixels.
  RECT bounds() const;
  // Whatever must stay alive while someone draws on buffer().
  std::shared_ptr<void> pixel_owner() const;

  const std::optional<Region>& clip() const { return m_clip; }
  void set_clip(std::optional<Region> clip) { m_clip = std::move(clip); }
  // The clip region, or the whole surface when there is none: where the clip calls start from.
  Region clip_or_bounds() const;
  // The pixels drawing may touch, in DC coordinates: the surface within the clip region.
  Region visible() const;

  int bk_mode() const { return m_bk_mode; }
  void set_bk_mode(int mode) { m_bk_mode = mode; }
  int stretch_mode() const { return m_stretch_mode; }
  void set_stretch_mode(int mode) { m_stretch_mode = mode; }

  void pixels_changed() const {
    if (m_changed) m_changed();
  }

 private:
  GdiDeviceContext() = default;

  Kind m_kind = Kind::Memory;
  HWND m_hwnd = 0;
  std::shared_ptr<GdiBitmap> m_bitmap;
  HBITMAP m_bitmap_handle = 0;
  std::shared_ptr<OwnedImage> m_window_image;
  POINT m_origin;
  std::optional<RECT> m_area;
  std::function<void()> m_changed;
  std::optional<Region> m_clip;
  int m_bk_mode = 2;       // OPAQUE
  int m_stretch_mode = 1;  // BLACKONWHITE
};

}  // namespace win::detail
