// A GDI+ image. Every image here is a bitmap: one or more frames of premultiplied ARGB32 pixels
// (Cairo image surfaces), the active frame, the format it was decoded from, the pixel format it
// reports and, for animations, the frame delays and loop count.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdiplus/cairo_support.h"
#include "platform/gdiplus/types.h"

namespace gdip {
namespace detail {
struct FrameSequence;
}

class GpImage {
 public:
  GpImage(detail::SurfacePtr frame, PixelFormat format, const GUID& raw_format);
  virtual ~GpImage() = default;

  cairo_surface_t* surface() const { return m_frames[m_active].get(); }
  int width() const { return cairo_image_surface_get_width(surface()); }
  int height() const { return cairo_image_surface_get_height(surface()); }
  // Straight-alpha ARGB at (x, y) of the active frame, and its change.
  ARGB pixel(int x, int y) const;
  void set_pixel(int x, int y, ARGB argb);
  // The active frame replaced (rotations change its size).
  void replace_surface(detail::SurfacePtr s) { m_frames[m_active] = std::move(s); }
  std::size_t frame_count() const;
  // Makes frame `index` the active one; an animation's frame is composed anew (changes made to
  // the frame shown before are not kept). False when memory for it runs out.
  bool select_frame(std::size_t index);

  std::vector<detail::SurfacePtr> m_frames;
  std::size_t m_active = 0;
  PixelFormat m_pixel_format;
  GUID m_raw_format;
  bool m_animated = false;                 // frames along the time dimension
  std::vector<std::uint32_t> m_delays;     // per frame, hundredths of a second
  std::uint16_t m_loop_count = 0;
  // An animation composed when a frame is selected: m_frames then holds the one composed frame.
  std::shared_ptr<const detail::FrameSequence> m_sequence;
  std::size_t m_sequence_frame = 0;
  bool m_locked = false;                   // LockBits holds its pixels until UnlockBits
};

// The flat interface passes bitmaps where images are expected and the other way round.
using GpBitmap = GpImage;

}  // namespace gdip
