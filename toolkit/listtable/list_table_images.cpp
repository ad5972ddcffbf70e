/*
 * Decodes encoded images to read their size or to redraw them in grey, and reads a window's place
 * on the screen. The functions share no state, and each frees the GDI+ objects it makes through
 * owning handles.
 */
#include "toolkit/listtable/list_table_images.h"

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/user.h"
#include "toolkit/controls/decoded_image.h"
#include "toolkit/graphics/image_helpers.h"

namespace toolkit {

namespace {

// The luma weights of the red, green and blue inputs.
constexpr float RED_WEIGHT = 0.299F;
// The three weights add up to 1, so white stays white and no sum exceeds the input range.
constexpr float GREEN_WEIGHT = 0.587F;
constexpr float BLUE_WEIGHT = 0.114F;

}  // namespace

ImageExtent encoded_image_size(const Bytes& bytes) {
  const DecodedImage image(bytes);
  return {static_cast<float>(image.width), static_cast<float>(image.height)};
}

// The grey comes from a colour matrix applied while the image is drawn onto a new bitmap of the
// same size.
Bytes grey_copy(const Bytes& bytes) {
  const DecodedImage image(bytes);
  if (image.handle() == nullptr) return {};
  gdip::ColorMatrix m;
  for (int i = 0; i < 5; ++i) m.m[i][i] = 1;
  const float weights[3] = {RED_WEIGHT, GREEN_WEIGHT, BLUE_WEIGHT};
  for (int input = 0; input < 3; ++input) {
    // All three outputs of an input get the same weight, so they come out equal: pure red 255
    // gives about 76 in each. The alpha row keeps its 1 on the diagonal.
    for (int output = 0; output < 3; ++output) m.m[input][output] = weights[input];
  }
  gdip::GpImageAttributes* raw_attributes = nullptr;
  gdip::GdipCreateImageAttributes(&raw_attributes);
  const gdip::GdipPtr<gdip::GpImageAttributes> attributes(raw_attributes);
  gdip::GdipSetImageAttributesColorMatrix(raw_attributes, gdip::ColorAdjustTypeDefault, 1, &m, nullptr,
                                          gdip::ColorMatrixFlagsDefault);
  gdip::GpBitmap* raw_bitmap = nullptr;
  // With no pixel buffer given, GDI+ allocates and owns the pixels.
  gdip::GdipCreateBitmapFromScan0(image.width, image.height, 0, gdip::PixelFormat32bppARGB, nullptr, &raw_bitmap);
  const gdip::GdipPtr<gdip::GpBitmap> bitmap(raw_bitmap);
  if (raw_bitmap == nullptr) return {};
  gdip::GpGraphics* raw_graphics = nullptr;
  gdip::GdipGetImageGraphicsContext(raw_bitmap, &raw_graphics);
  {
    // The block ends the graphics object before the bitmap is saved, so the drawing is finished by
    // then.
    const gdip::GdipPtr<gdip::GpGraphics> graphics(raw_graphics);
    gdip::GdipDrawImageRectRectI(raw_graphics, image.handle(), 0, 0, image.width, image.height, 0, 0, image.width,
                                 image.height, gdip::UnitPixel, raw_attributes, nullptr, nullptr);
  }
  return save_image_to_bytes(raw_bitmap);
}

WindowBox window_rect_box(win::HWND window) {
  win::RECT r{};
  win::GetWindowRect(window, &r);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

}  // namespace toolkit
