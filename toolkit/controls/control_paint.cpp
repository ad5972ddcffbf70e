#include "toolkit/controls/control_paint.h"

#include "platform/gdiplus/gdiplus.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/graphics/image_helpers.h"

namespace toolkit {

bool ControlPaint::begin(std::int32_t reason) {
  m_reason = reason;
  m_layer = m_control.rebuild_offscreen_dc(reason);
  if (m_layer == 0) return false;
  bool open = false;
  if (m_control.capture_pending()) {
    gdip::GpBitmap* raw = nullptr;
    gdip::GdipCreateBitmapFromScan0(m_control.width(), m_control.height(), 0, gdip::PixelFormat32bppARGB, nullptr,
                                    &raw);
    m_bitmap.reset(raw);
    open = m_bitmap != nullptr && m_canvas.create_from_image(m_bitmap.get());
  } else {
    open = m_canvas.create_from_hdc(m_layer, std::nullopt, m_control.get_index(), m_control.get_host_window());
  }
  if (!open) return false;
  gdip::GdipSetTextRenderingHint(m_canvas.graphics(), gdip::TextRenderingHintAntiAliasGridFit);
  m_control.set_custom_draw_args(0, 0, 0, 0, std::string());
  return true;
}

void ControlPaint::end() {
  if (m_canvas.graphics() == nullptr) return;
  if (m_bitmap != nullptr) {
    m_canvas.release();
    m_control.set_background_image(save_image_to_bytes(m_bitmap.get()));
    m_bitmap.reset();
    return;
  }
  // The frame and paint event see the open canvas; the window is brought up to date only once the
  // drawing is complete, for every reason but PAINT_QUIET.
  m_control.finish_paint(PAINT_QUIET, m_layer, m_canvas);
  m_canvas.release();
  if (m_reason != PAINT_QUIET) m_control.refresh();
}

}  // namespace toolkit
