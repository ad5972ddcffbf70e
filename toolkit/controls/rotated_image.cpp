#include "toolkit/controls/rotated_image.h"

#include <cmath>

#include "toolkit/core/gdi_helpers.h"
#include "toolkit/base/last_gdip_status.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/gdip_image.h"
#include "toolkit/graphics/image_size.h"

namespace toolkit {
namespace {

// Angles closer to 0 than this draw the image unturned.
constexpr float NO_TURN = 0.0000001f;

}  // namespace

bool rotate_world_about(gdip::GpGraphics* graphics, float angle, float cx, float cy, MatrixOrder order) {
  const auto step = order == MatrixOrder::Prepend ? gdip::MatrixOrderPrepend : gdip::MatrixOrderAppend;
  // Prepended steps act in reverse order of their calls, appended ones in order; either way the
  // drawing is moved to the centre, turned and moved back.
  const float first = order == MatrixOrder::Prepend ? 1.0f : -1.0f;
  last_gdip_status = gdip::GdipTranslateWorldTransform(graphics, first * cx, first * cy, step);
  last_gdip_status = gdip::GdipRotateWorldTransform(graphics, angle, step);
  last_gdip_status = gdip::GdipTranslateWorldTransform(graphics, -first * cx, -first * cy, step);
  return last_gdip_status == gdip::Ok;
}

bool RotatedImage::free() {
  const bool had = static_cast<bool>(m_dc);
  m_dc.reset();
  m_width = 0;
  m_height = 0;
  return had;
}

bool RotatedImage::render(const Bytes& image, float angle) {
  free();
  if (image.empty()) return false;
  GdipImage decoded;
  decoded.load_from_stream(image);
  return render_image(decoded.handle(), angle);
}

bool RotatedImage::render_image(gdip::GpImage* image, float angle) {
  free();
  if (image == nullptr) return false;
  const ImageSize size = image_size_of(image);
  if (size.width == 0 || size.height == 0) return false;
  m_width = static_cast<std::int32_t>(size.width);
  m_height = static_cast<std::int32_t>(size.height);
  m_dc.reset(create_memory_dc(win::RECT{0, 0, m_width, m_height}));
  Canvas canvas;
  if (canvas.create_from_hdc(m_dc.get())) {
    const float w = static_cast<float>(m_width);
    const float h = static_cast<float>(m_height);
    if (std::fabs(angle) > NO_TURN) rotate_world_about(canvas.graphics(), angle, w / 2, h / 2);
    canvas.draw_image_scaled(image, 0, 0, w, h);
    canvas.release();
  }
  return true;
}

}  // namespace toolkit
