#include "app/program/sketch.h"

#include <cstddef>

#include "platform/gdiplus/gdiplus.h"
#include "toolkit/core/rounded_rect_path.h"
#include "toolkit/graphics/image_helpers.h"

namespace app {

void append_u16(toolkit::Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void append_u32(toolkit::Bytes& out, std::uint32_t v) {
  append_u16(out, v & 0xFFFF);
  append_u16(out, v >> 16);
}

Sketch::Sketch(int width, int height) : m_width(width), m_height(height) {
  gdip::GpBitmap* bitmap = nullptr;
  gdip::GdipCreateBitmapFromScan0(width, height, 0, gdip::PixelFormat32bppARGB, nullptr, &bitmap);
  m_bitmap.reset(bitmap);
  gdip::GpGraphics* graphics = nullptr;
  if (bitmap != nullptr) gdip::GdipGetImageGraphicsContext(bitmap, &graphics);
  m_graphics.reset(graphics);
  if (graphics != nullptr) gdip::GdipSetSmoothingMode(graphics, gdip::SmoothingModeAntiAlias);
}

void Sketch::fill(float x, float y, float w, float h, gdip::ARGB colour) {
  gdip::GpSolidFill* brush = nullptr;
  gdip::GdipCreateSolidFill(colour, &brush);
  const gdip::GdipPtr<gdip::GpBrush> owned(brush);
  gdip::GdipSetSmoothingMode(m_graphics.get(), gdip::SmoothingModeNone);
  gdip::GdipFillRectangle(m_graphics.get(), brush, x, y, w, h);
  gdip::GdipSetSmoothingMode(m_graphics.get(), gdip::SmoothingModeAntiAlias);
}

void Sketch::rounded(float x, float y, float w, float h, float corner, gdip::ARGB top, gdip::ARGB bottom) {
  gdip::GpPath* path = nullptr;
  gdip::GdipCreatePath(gdip::FillModeAlternate, &path);
  const gdip::GdipPtr<gdip::GpPath> owned_path(path);
  toolkit::add_rounded_rect_path(path, x, y, w, h, corner);
  const gdip::GpPointF from{x, y};
  const gdip::GpPointF to{x, y + h};
  gdip::GpLineGradient* brush = nullptr;
  gdip::GdipCreateLineBrush(&from, &to, top, bottom, gdip::WrapModeTileFlipXY, &brush);
  const gdip::GdipPtr<gdip::GpBrush> owned_brush(brush);
  gdip::GdipFillPath(m_graphics.get(), brush, path);
}

void Sketch::stroke(std::initializer_list<gdip::GpPointF> points, gdip::ARGB colour, float width) {
  gdip::GpPen* pen = nullptr;
  gdip::GdipCreatePen1(colour, width, gdip::UnitPixel, &pen);
  const gdip::GdipPtr<gdip::GpPen> owned(pen);
  gdip::GdipDrawLines(m_graphics.get(), pen, points.begin(), static_cast<gdip::INT>(points.size()));
}

void Sketch::circle(float x, float y, float d, gdip::ARGB colour, bool filled) {
  if (filled) {
    gdip::GpSolidFill* brush = nullptr;
    gdip::GdipCreateSolidFill(colour, &brush);
    const gdip::GdipPtr<gdip::GpBrush> owned(brush);
    gdip::GdipFillEllipse(m_graphics.get(), brush, x, y, d, d);
    return;
  }
  gdip::GpPen* pen = nullptr;
  gdip::GdipCreatePen1(colour, 1.5F, gdip::UnitPixel, &pen);
  const gdip::GdipPtr<gdip::GpPen> owned(pen);
  gdip::GdipDrawEllipse(m_graphics.get(), pen, x, y, d, d);
}

toolkit::Bytes Sketch::png() const { return toolkit::save_image_to_bytes(m_bitmap.get()); }

void Sketch::fade(std::uint32_t alpha) {
  for (int row = 0; row < m_height; ++row) {
    for (int x = 0; x < m_width; ++x) {
      gdip::ARGB pixel = 0;
      gdip::GdipBitmapGetPixel(m_bitmap.get(), x, row, &pixel);
      const std::uint32_t faded = ((pixel >> 24) * alpha + 127) / 255;
      gdip::GdipBitmapSetPixel(m_bitmap.get(), x, row, (pixel & 0x00FFFFFFU) | (faded << 24));
    }
  }
}

toolkit::Bytes Sketch::icon_image() const {
  toolkit::Bytes out;
  append_u32(out, 40);
  append_u32(out, static_cast<std::uint32_t>(m_width));
  append_u32(out, static_cast<std::uint32_t>(2 * m_height));
  append_u16(out, 1);
  append_u16(out, 32);
  for (int i = 0; i < 6; ++i) append_u32(out, 0);
  for (int row = m_height - 1; row >= 0; --row) {
    for (int x = 0; x < m_width; ++x) {
      gdip::ARGB pixel = 0;
      gdip::GdipBitmapGetPixel(m_bitmap.get(), x, row, &pixel);
      append_u32(out, pixel);  // B, G, R, A in memory order
    }
  }
  const std::size_t mask_row = static_cast<std::size_t>((m_width + 31) / 32 * 4);
  out.insert(out.end(), mask_row * static_cast<std::size_t>(m_height), 0);
  return out;
}

void Sketch::polygon(std::initializer_list<gdip::GpPointF> points, gdip::ARGB colour) {
  gdip::GpPath* path = nullptr;
  gdip::GdipCreatePath(gdip::FillModeAlternate, &path);
  const gdip::GdipPtr<gdip::GpPath> owned_path(path);
  gdip::GdipAddPathPolygon(path, points.begin(), static_cast<gdip::INT>(points.size()));
  gdip::GpSolidFill* brush = nullptr;
  gdip::GdipCreateSolidFill(colour, &brush);
  const gdip::GdipPtr<gdip::GpBrush> owned_brush(brush);
  gdip::GdipFillPath(m_graphics.get(), brush, path);
}

}  // namespace app
