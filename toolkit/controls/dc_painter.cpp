#include "toolkit/controls/dc_painter.h"

#include <cmath>
#include <utility>

#include "platform/win/gdi.h"
#include "platform/win/gdi_handles.h"
#include "toolkit/controls/rotated_image.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/render/compositor.h"

namespace toolkit {
namespace {

std::int32_t truncated(double value) { return static_cast<std::int32_t>(std::trunc(value)); }

// Fills a width x height layer with copies of the source part, column by column; a failed copy ends
// its column.
win::UniqueDc tile(win::HDC source, std::int32_t source_x, std::int32_t source_y, std::int32_t source_width,
                   std::int32_t source_height, std::int32_t width, std::int32_t height) {
  win::UniqueDc layer(create_image_dc(width, height));
  for (std::int32_t column = 0; column < width; column += source_width)
    for (std::int32_t row = 0; row < height; row += source_height)
      if (!win::StretchBlt(layer.get(), column, row, source_width, source_height, source, source_x, source_y,
                           source_width, source_height, win::SRCCOPY))
        break;
  return layer;
}

}  // namespace

Int4Record place_picture(std::int32_t layout, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height, std::int32_t picture_width, std::int32_t picture_height) {
  const double right = static_cast<double>(x) + width - picture_width;
  const double bottom = static_cast<double>(y) + height - picture_height;
  const double centre = x + (static_cast<double>(width) - picture_width) / 2;
  const double middle = y + (static_cast<double>(height) - picture_height) / 2;
  const auto at = [&](double left, double top) {
    return Int4Record{truncated(left), truncated(top), picture_width, picture_height};
  };
  switch (static_cast<ImageLayout>(layout)) {
    case ImageLayout::TopRight: return at(right, y);
    case ImageLayout::Centre: return at(centre, middle);
    case ImageLayout::Stretch:
    case ImageLayout::Tile: return Int4Record{x, y, width, height};
    case ImageLayout::BottomLeft: return at(x, bottom);
    case ImageLayout::BottomRight: return at(right, bottom);
    case ImageLayout::BottomCentre: return at(centre, bottom);
    case ImageLayout::RightMiddle: return at(right, middle);
    case ImageLayout::TopCentre: return at(centre, y);
    case ImageLayout::LeftMiddle: return at(x, middle);
    case ImageLayout::TopLeft:
    default: return at(x, y);
  }
}

win::HDC DcPainter::attach(win::HDC dc) { return std::exchange(m_dc, dc); }

std::int32_t DcPainter::clip_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                  bool exclude) {
  return exclude ? win::ExcludeClipRect(m_dc, x, y, x + width, y + height)
                 : win::IntersectClipRect(m_dc, x, y, x + width, y + height);
}

std::int32_t DcPainter::clip_region(win::HRGN region, std::int32_t mode) {
  if (mode >= static_cast<std::int32_t>(ClipMode::And) && mode <= static_cast<std::int32_t>(ClipMode::Copy))
    return win::ExtSelectClipRgn(m_dc, region, mode);
  return win::SelectClipRgn(m_dc, region);
}

std::int32_t DcPainter::clip_path(gdip::GpPath* path, std::int32_t mode) {
  Canvas canvas;
  if (!canvas.create_from_hdc(m_dc)) return win::ERROR;
  gdip::GpRegion* raw = nullptr;
  gdip::GdipCreateRegionPath(path, &raw);
  const gdip::GdipPtr<gdip::GpRegion> region(raw);
  win::HRGN handle = 0;
  if (region) gdip::GdipGetRegionHRgn(region.get(), canvas.graphics(), &handle);
  const win::UniqueRegion owned(handle);
  const std::int32_t type = owned.get() != 0 ? clip_region(owned.get(), mode) : win::ERROR;
  canvas.release();
  return type;
}

void DcPainter::reset_clip() { win::SelectClipRgn(m_dc, 0); }

bool DcPainter::draw_image_in_rect(const RotatedImage& image, std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height, std::int32_t layout, std::int32_t alpha) {
  if (image.dc() == 0) return false;
  place(image.dc(), x, y, width, height, 0, 0, image.width(), image.height(), layout, alpha);
  return true;
}

bool DcPainter::draw_image_at(const RotatedImage& image, std::int32_t x, std::int32_t y, std::int32_t width,
                              std::int32_t height, std::int32_t alpha) {
  if (image.dc() == 0) return false;
  alpha_blend(m_dc, x, y, width, height, image.dc(), 0, 0, image.width(), image.height(), alpha);
  return true;
}

bool DcPainter::draw_image(const RotatedImage& image, std::int32_t x, std::int32_t y, std::int32_t alpha) {
  return draw_image_at(image, x, y, image.width(), image.height(), alpha);
}

bool DcPainter::draw_image_part(const RotatedImage& image, std::int32_t x, std::int32_t y, std::int32_t width,
                                std::int32_t height, std::int32_t source_x, std::int32_t source_y,
                                std::int32_t source_width, std::int32_t source_height, std::int32_t alpha) {
  if (image.dc() == 0) return false;
  return alpha_blend(m_dc, x, y, width, height, image.dc(), source_x, source_y, source_width, source_height,
                     alpha) != 0;
}

bool DcPainter::draw_image_part_in_rect(const RotatedImage& image, std::int32_t x, std::int32_t y,
                                        std::int32_t width, std::int32_t height, std::int32_t source_x,
                                        std::int32_t source_y, std::int32_t source_width,
                                        std::int32_t source_height, std::int32_t layout, std::int32_t alpha) {
  if (image.dc() == 0) return false;
  return place(image.dc(), x, y, width, height, source_x, source_y, source_width, source_height, layout, alpha);
}

bool DcPainter::place(win::HDC source, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                      std::int32_t source_x, std::int32_t source_y, std::int32_t source_width,
                      std::int32_t source_height, std::int32_t layout, std::int32_t alpha) const {
  if (static_cast<ImageLayout>(layout) == ImageLayout::Tile) {
    if (source_width <= 0 || source_height <= 0 || width <= 0 || height <= 0) return false;
    const win::UniqueDc layer = tile(source, source_x, source_y, source_width, source_height, width, height);
    return alpha_blend(m_dc, x, y, width, height, layer.get(), 0, 0, width, height, alpha) != 0;
  }
  const Int4Record box = place_picture(layout, x, y, width, height, source_width, source_height);
  return alpha_blend(m_dc, box.a, box.b, box.c, box.d, source, source_x, source_y, source_width, source_height,
                     alpha) != 0;
}

}  // namespace toolkit
