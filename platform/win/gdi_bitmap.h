// GdiBitmap: the pixels behind a bitmap handle. The memory is allocated once, zero-filled, and
// never moves, so the pointer a DIB section hands out stays valid for the bitmap's life.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win/surface.h"
#include "platform/win/types.h"

namespace win::detail {

class GdiBitmap {
 public:
  // A 32-bit bitmap; null when the size is not positive or the memory cannot be had.
  static std::shared_ptr<GdiBitmap> create(int width, int height, bool bottom_up, bool dib_section);
  // The one-pixel bitmap a new memory DC starts with: shared by every DC, never freed, and with
  // no pixels to draw on.
  static std::shared_ptr<GdiBitmap> create_stock();

  int width() const { return m_width; }
  int height() const { return m_height; }
  bool bottom_up() const { return m_bottom_up; }
  bool is_stock() const { return m_stock; }
  bool is_dib_section() const { return m_dib_section; }
  int bits_per_pixel() const { return m_stock ? 1 : 32; }
  void* bits() const { return m_pixels.get(); }
  PixelBuffer buffer() const;

  // The DC the bitmap is selected into, 0 when none (the stock bitmap is in many and says 0).
  HDC selected_into() const { return m_selected_into; }
  void set_selected_into(HDC dc) { if (!m_stock) m_selected_into = dc; }

 private:
  GdiBitmap() = default;

  int m_width = 0;
  int m_height = 0;
  bool m_bottom_up = false;
  bool m_stock = false;
  bool m_dib_section = false;
  std::unique_ptr<std::uint32_t[]> m_pixels;
  HDC m_selected_into = 0;
};

}  // namespace win::detail
