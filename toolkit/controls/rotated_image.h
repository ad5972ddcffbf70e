// RotatedImage: an image rendered once, optionally turned about its centre, into a memory device
// context holding a 32-bit bitmap of the image's own size, so that its owner can blend that bitmap
// onto a layer as often as it likes without decoding or rotating again. The parts of the box the
// turned image does not cover stay transparent; whatever the turn moves outside the box is cut off.
//
// The object owns its device context (and the bitmap in it) alone: it moves but never copies, and
// the context goes with free(), the next render or the object. User-interface thread only.
//
// rotate_world_about sets a rotation about a point on a GDI+ graphics; the picture-like controls
// use it too.
#pragma once

#include <cstdint>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/gdi_handles.h"
#include "toolkit/base/value_records.h"

namespace toolkit {

// The order in which rotate_world_about's steps combine with the graphics' world transform.
enum class MatrixOrder : std::int32_t { Prepend = 0, Append = 1 };

// Turns the world transform by `angle` degrees about (cx, cy) (clockwise on screen for a positive
// angle): prepended, the turn acts on drawing coordinates before the existing transform; appended,
// after it. Each step's status becomes last_gdip_status; true when the last step succeeded.
bool rotate_world_about(gdip::GpGraphics* graphics, float angle, float cx, float cy,
                        MatrixOrder order = MatrixOrder::Prepend);

class RotatedImage {
 public:
  // Frees what the object held, then renders the image turned by `angle` degrees (an angle within
  // 0.0000001 of 0 draws it unturned). False, and the object left empty, for bytes that are empty
  // or do not decode.
  bool render(const Bytes& image, float angle);
  // The same for an image the caller keeps; false for a null image.
  bool render_image(gdip::GpImage* image, float angle);
  // Deletes the device context; true when there was one. The object is empty afterwards.
  bool free();

  win::HDC dc() const { return m_dc.get(); }
  std::int32_t width() const { return m_width; }
  std::int32_t height() const { return m_height; }

 private:
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  win::UniqueDc m_dc;
};

}  // namespace toolkit
