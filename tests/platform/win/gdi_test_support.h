// A memory DC over a 32-bit DIB section for the GDI tests, with the pixels reachable through the
// DIB's own pointer in top-down order.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "platform/win/gdi.h"

namespace win::test {

inline HBITMAP make_dib(int width, int height, void** bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(0, &info, DIB_RGB_COLORS, bits, 0, 0);
}

// height > 0 makes a bottom-up DIB, height < 0 a top-down one; at() hides the difference.
class MemoryDc {
 public:
  MemoryDc(int width, int height) : m_width(width), m_height(std::abs(height)), m_bottom_up(height > 0) {
    m_dc = CreateCompatibleDC(0);
    void* bits = nullptr;
    m_bitmap = make_dib(width, height, &bits);
    m_bits = static_cast<std::uint32_t*>(bits);
    SelectObject(m_dc, m_bitmap);
  }
  ~MemoryDc() {
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;

  HDC dc() const { return m_dc; }
  HBITMAP bitmap() const { return m_bitmap; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  std::uint32_t* bits() const { return m_bits; }
  std::uint32_t& at(int x, int y) const {
    const int row = m_bottom_up ? m_height - 1 - y : y;
    return m_bits[row * m_width + x];
  }
  void fill(std::uint32_t pixel) const {
    for (int i = 0; i < m_width * m_height; ++i) m_bits[i] = pixel;
  }

 private:
  int m_width;
  int m_height;
  bool m_bottom_up;
  HDC m_dc = 0;
  HBITMAP m_bitmap = 0;
  std::uint32_t* m_bits = nullptr;
};

}  // namespace win::test
