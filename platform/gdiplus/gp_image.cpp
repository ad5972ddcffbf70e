/*
 * Keeps an image's frames, either all stored or composed one at a time from a sequence, and reads
 * and writes single pixels of the active one.
 */
#include "platform/gdiplus/gp_image.h"

#include "platform/gdiplus/image_codec.h"

namespace gdip {

GpImage::GpImage(detail::SurfacePtr frame, PixelFormat format, const GUID& raw_format)
    : m_pixel_format(format), m_raw_format(raw_format) {
  m_frames.push_back(std::move(frame));
}

std::size_t GpImage::frame_count() const { return m_sequence ? m_sequence->frames.size() : m_frames.size(); }

bool GpImage::select_frame(std::size_t index) {
  if (!m_sequence) {
    // The index is stored as given; it must be below frame_count().
    m_active = index;
    return true;
  }
  detail::SurfacePtr composed = m_sequence->compose(index);
  // On failure the frame shown before stays in place.
  if (!composed) return false;
  m_frames[0] = std::move(composed);
  m_sequence_frame = index;
  return true;
}

ARGB GpImage::pixel(int x, int y) const {
  cairo_surface_flush(surface());
  std::uint32_t p = detail::surface_row(surface(), y)[x];
  // Formats without alpha read as opaque, whatever the stored alpha byte holds.
  if (m_pixel_format == PixelFormat32bppRGB || m_pixel_format == PixelFormat24bppRGB) return p | 0xFF000000u;
  return detail::unpremultiply(p);
}

void GpImage::set_pixel(int x, int y, ARGB argb) {
  cairo_surface_flush(surface());
  if (m_pixel_format == PixelFormat32bppRGB || m_pixel_format == PixelFormat24bppRGB) argb |= 0xFF000000u;
  detail::surface_row(surface(), y)[x] = detail::premultiply(argb);
  cairo_surface_mark_dirty(surface());
}

}  // namespace gdip
