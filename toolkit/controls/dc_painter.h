// DcPainter: clipping and image blits on a device context it borrows. The images are
// RotatedImage pictures (already drawn into a 32-bit memory DC); every blit blends with the
// picture's own per-pixel alpha times a constant alpha. The painter owns nothing: the attached DC
// stays its owner's, and copies of the painter share it.
#pragma once

#include <cstdint>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/types.h"
#include "toolkit/base/value_records.h"

namespace toolkit {

class RotatedImage;

// Where a picture goes in a target rectangle. It keeps its size except when stretched or tiled;
// any value not listed is TopLeft.
enum class ImageLayout : std::int32_t {
  TopLeft = 0,
  TopRight = 1,
  Centre = 2,
  Stretch = 3,
  Tile = 4,
  BottomLeft = 5,
  BottomRight = 6,
  BottomCentre = 7,
  RightMiddle = 8,
  TopCentre = 9,
  LeftMiddle = 10,
};

// How a region combines with the clip: Select makes it the clip; the others are the GDI modes.
enum class ClipMode : std::int32_t { Select = 0, And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };

// The box (x, y, width, height) a picture of picture_width x picture_height takes in the target
// rectangle under the layout (an int, so that unlisted values read as TopLeft).
Int4Record place_picture(std::int32_t layout, std::int32_t x, std::int32_t y, std::int32_t width,
                         std::int32_t height, std::int32_t picture_width, std::int32_t picture_height);

class DcPainter {
 public:
  static constexpr std::int32_t OPAQUE = 255;

  // Attaches the DC; answers the one attached before (0 for a fresh painter).
  win::HDC attach(win::HDC dc);
  win::HDC dc() const { return m_dc; }
  DcPainter clone() const { return *this; }

  // Intersects the clip with (x, y, x + width, y + height), or excludes that rectangle from it.
  // Each clip operation answers the type of the new clip region.
  std::int32_t clip_rect(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                         bool exclude = false);
  std::int32_t clip_region(win::HRGN region, std::int32_t mode = static_cast<std::int32_t>(ClipMode::Select));
  // The path's area, combined as clip_region does; ERROR when the path gives no region.
  std::int32_t clip_path(gdip::GpPath* path, std::int32_t mode = static_cast<std::int32_t>(ClipMode::Select));
  // Removes the clip.
  void reset_clip();

  // The blits answer false, drawing nothing, for an image without a DC.
  // The whole image placed in the rectangle by the layout.
  bool draw_image_in_rect(const RotatedImage& image, std::int32_t x, std::int32_t y, std::int32_t width,
                          std::int32_t height, std::int32_t layout = 0, std::int32_t alpha = OPAQUE);
  // The whole image stretched into the rectangle.
  bool draw_image_at(const RotatedImage& image, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, std::int32_t alpha = OPAQUE);
  // The whole image at its own size.
  bool draw_image(const RotatedImage& image, std::int32_t x, std::int32_t y, std::int32_t alpha = OPAQUE);
  // The source part stretched into the rectangle; the blend's success.
  bool draw_image_part(const RotatedImage& image, std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height, std::int32_t source_x, std::int32_t source_y, std::int32_t source_width,
                       std::int32_t source_height, std::int32_t alpha = OPAQUE);
  // The source part placed in the rectangle by the layout (tiles are copies of the part); the
  // blend's success. A part without width or height tiles nothing.
  bool draw_image_part_in_rect(const RotatedImage& image, std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height, std::int32_t source_x, std::int32_t source_y,
                               std::int32_t source_width, std::int32_t source_height, std::int32_t layout = 0,
                               std::int32_t alpha = OPAQUE);

 private:
  bool place(win::HDC source, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
             std::int32_t source_x, std::int32_t source_y, std::int32_t source_width, std::int32_t source_height,
             std::int32_t layout, std::int32_t alpha) const;

  win::HDC m_dc = 0;
};

}  // namespace toolkit
