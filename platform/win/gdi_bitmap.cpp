/*
 * Allocates the pixels behind bitmap handles and describes them as a PixelBuffer, which comes out
 * empty for the stock bitmap.
 */
#include "platform/win/gdi_bitmap.h"

#include <new>

namespace win::detail {

namespace {
// The largest bitmap made: 32767 pixels a side and 2^28 pixels (1 GiB) in all.
constexpr int kMaxSide = 32767;
constexpr std::int64_t kMaxPixels = std::int64_t{1} << 28;
}  // namespace

std::shared_ptr<GdiBitmap> GdiBitmap::create(int width, int height, bool bottom_up, bool dib_section) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  const std::int64_t count = std::int64_t{width} * height;
  // The side limit alone is not enough: 32767 x 32767 passes it but makes 1,073,676,289 pixels,
  // about four times this cap.
  if (count > kMaxPixels) return nullptr;
  std::shared_ptr<GdiBitmap> bitmap(new GdiBitmap());
  // The trailing () zero-fills the array, and nothrow turns a failed allocation into the null
  // return below.
  bitmap->m_pixels.reset(new (std::nothrow) std::uint32_t[static_cast<std::size_t>(count)]());
  if (!bitmap->m_pixels) return nullptr;
  bitmap->m_width = width;
  bitmap->m_height = height;
  bitmap->m_bottom_up = bottom_up;
  bitmap->m_dib_section = dib_section;
  return bitmap;
}

std::shared_ptr<GdiBitmap> GdiBitmap::create_stock() {
  std::shared_ptr<GdiBitmap> bitmap(new GdiBitmap());
  bitmap->m_width = 1;
  bitmap->m_height = 1;
  bitmap->m_stock = true;
  return bitmap;
}

PixelBuffer GdiBitmap::buffer() const {
  if (!m_pixels) return PixelBuffer{};
  // The result only borrows the memory, so its user must keep the bitmap alive meanwhile.
  return PixelBuffer{reinterpret_cast<std::uint8_t*>(m_pixels.get()), m_width, m_height, m_width * 4,
                     m_bottom_up};
}

}  // namespace win::detail
