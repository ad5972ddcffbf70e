// A GDI+ graphics object: Cairo drawing onto an image's pixels or onto a device context's pixels
// (the very buffer of a DIB section, bottom-up ones through a flipped device matrix), with the
// world transform, the clip region and the quality settings GDI+ keeps.
//
// Spaces: world -(world transform)-> device (the graphics' pixels; a DC's logical coordinates)
// -(DC origin)-> buffer (top-down rows) -(flip when bottom-up)-> memory.
#pragma once

// Before glib, whose TRUE and FALSE are macros.
#include "platform/win/types.h"

#include <cairo.h>
#include <pango/pango.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/gdiplus/cairo_support.h"
#include "platform/gdiplus/gp_region.h"
#include "platform/gdiplus/types.h"

namespace gdip {

class GpGraphics {
 public:
  enum class Layer { Shape, Image, Text };

  // Draws on `surface` (a reference is taken). For a DC: its origin in the buffer, its clip
  // rectangles (buffer coordinates), whether its rows are bottom-up, and what keeps them alive.
  GpGraphics(cairo_surface_t* surface, bool bottom_up, win::POINT origin, bool dc_clipped,
             std::vector<win::RECT> dc_clip, std::shared_ptr<void> keep_alive, win::HDC dc);
  ~GpGraphics();
  GpGraphics(const GpGraphics&) = delete;
  GpGraphics& operator=(const GpGraphics&) = delete;

  // Draws one thing: `op` builds and paints it on a context whose matrix maps world to memory;
  // the result goes through the clip.
  void draw(Layer layer, const std::function<void(cairo_t*)>& op);
  // Fills the clip area with a colour, replacing what was there.
  void clear(ARGB colour);
  // World to memory, with the half-pixel shift of the pixel offset mode for shapes.
  cairo_matrix_t world_to_memory(Layer layer) const;
  // How far shapes move right and down for the pixel offset mode.
  double pixel_shift() const;
  // The clip in world coordinates combined with `region` (in world coordinates).
  void combine_clip(const GpRegion& region, CombineMode mode);
  // The clip combined with a region in device coordinates.
  void combine_clip_device(const GpRegion& region, CombineMode mode);
  void reset_clip();
  // The clip region in device coordinates (infinite when unclipped).
  const GpRegion& clip() const { return m_clip; }
  void flush();
  PangoContext* pango_context();
  int device_width() const { return m_width; }
  int device_height() const { return m_height; }

  cairo_matrix_t m_world;
  SmoothingMode m_smoothing = SmoothingModeNone;
  InterpolationMode m_interpolation = InterpolationModeBilinear;
  CompositingMode m_compositing_mode = CompositingModeSourceOver;
  CompositingQuality m_compositing_quality = CompositingQualityDefault;
  PixelOffsetMode m_pixel_offset = PixelOffsetModeDefault;
  TextRenderingHint m_text_hint = TextRenderingHintSystemDefault;
  win::HDC m_dc = 0;
  std::function<void()> m_on_flush;  // tells a DC's owner that its pixels changed

 private:
  // Brings the clip's box and mask up to date after a change.
  void update_clip();

  cairo_surface_t* m_surface;
  cairo_t* m_cr;
  int m_width;
  int m_height;
  cairo_matrix_t m_to_memory;  // buffer to memory
  win::POINT m_origin;
  bool m_dc_clipped;
  std::vector<win::RECT> m_dc_clip;
  std::shared_ptr<void> m_keep_alive;
  GpRegion m_clip;
  bool m_clip_valid = false;
  bool m_clipped = false;      // by the clip region or the DC's own clip
  win::RECT m_clip_box{};      // buffer pixels that can be drawn on
  detail::SurfacePtr m_mask;   // coverage within the box; none when the whole box is drawable
  PangoContext* m_pango = nullptr;
};

}  // namespace gdip
