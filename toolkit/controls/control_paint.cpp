#include "toolkit/controls/control_paint.h"

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "toolkit/base/color.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/core/fonts.h"
#include "toolkit/render/caption_title.h"

namespace toolkit {

ControlPaint::~ControlPaint() {
  if (m_holds_control) m_control.m_painting = false;
}

bool ControlPaint::begin(PaintReason reason, LayerStart start) {
  if (m_rules.plain_only && !reason.is_plain()) return false;
  if (m_rules.exclusive) {
    if (m_control.m_painting) return false;
    m_control.m_painting = true;
    m_holds_control = true;
  }
  m_reason = reason;
  bool kept = false;
  m_layer = m_control.rebuild_offscreen_dc(reason, m_control.capture_pending() ? LayerStart::Cleared : start, &kept);
  // The layer holds the last frame as shown unless something else drew on it since, or draws on
  // it after the paint (a custom-draw routine).
  m_layer_kept = kept && m_layer == m_control.layer_shown() && !m_control.custom_draw_routine();
  m_control.set_layer_shown(0);
  if (m_layer == 0) return false;
  if (m_control.capture_pending()) m_capture.reset(m_control.new_control_dc());
  if (target() == 0) return false;
  m_begun = true;
  // A custom-draw routine sees every operation, the paint event and the end of the drawing through
  // the canvas: made now for it. Otherwise the canvas waits for a paint that draws through it.
  if (m_control.custom_draw_routine() && !open_canvas()) {
    m_begun = false;
    return false;
  }
  m_control.set_custom_draw_args(0, 0, 0, 0, std::string());
  return true;
}

bool ControlPaint::open_canvas() {
  if (!m_canvas.create_from_hdc(target(), std::nullopt, m_control.get_index(), m_control.get_host_window())) {
    return false;
  }
  gdip::GdipSetTextRenderingHint(m_canvas.graphics(), gdip::TextRenderingHintAntiAliasGridFit);
  return true;
}

Canvas& ControlPaint::canvas() {
  if (m_begun && m_canvas.graphics() == nullptr) open_canvas();
  return m_canvas;
}

void ControlPaint::end(std::optional<std::span<const win::RECT>> changed) {
  if (!m_begun) return;
  m_begun = false;
  if (m_capture) {
    m_canvas.release();
    m_control.store_capture(m_capture.release());
    return;
  }
  // The frame and paint event see the open canvas; the window is brought up to date only once the
  // drawing is complete.
  m_control.finish_paint(m_layer, m_canvas);
  m_canvas.release();
  if (m_reason.is_quiet()) return;
  const ControlRecord* record = m_control.control_record();
  if (record == nullptr) return;
  // Only a layer that kept the last frame (and is still the control's) can be shown in parts.
  const bool in_parts = changed && m_layer_kept && record->layer_dc == m_layer;
  if (in_parts && changed->empty()) {
    m_control.set_layer_shown(m_layer);
    return;
  }
  const win::HDC shown = record->layer_dc;
  if (m_control.refresh(in_parts ? *changed : std::span<const win::RECT>{})) m_control.set_layer_shown(shown);
}

bool ThemedPaint::begin(PaintReason reason) {
  if (!ControlPaint::begin(reason)) return false;
  m_font = m_control.resolve_theme_font();
  m_control.refresh_shadow(&m_skin);
  m_width = m_control.width();
  m_height = m_control.height();
  return true;
}

DrawLabels::DrawLabels(ControlBase& control, std::optional<std::int32_t> value1, std::optional<std::int32_t> value2,
                       std::optional<std::int32_t> value3, std::optional<std::int32_t> value4,
                       const std::string& names)
    : m_control(control) {
  m_control.set_custom_draw_args(value1, value2, value3, value4, names);
}

DrawLabels::~DrawLabels() { m_control.set_custom_draw_args(0, 0, 0, 0, std::string()); }

void draw_control_caption(Canvas& canvas, const std::string& text, const FontSpec& font, const CaptionDraw& draw) {
  if (font.glow) {
    draw_glow_text(canvas, text, draw.glow_rect, draw.colour, font.glow_colour,
                   {.glow_radius = font.glow_radius,
                    .face = font.face,
                    .style = font.style,
                    .size = static_cast<float>(font.size),
                    .align = draw.align,
                    .line_align = draw.line_align,
                    .format = draw.format});
    return;
  }
  gdip::GpSolidFill* brush_raw = nullptr;
  gdip::GdipCreateSolidFill(color_to_argb(static_cast<std::uint32_t>(draw.plain_colour.value_or(draw.colour)), draw.alpha),
                            &brush_raw);
  const gdip::GdipPtr<gdip::GpSolidFill> brush(brush_raw);
  const gdip::GdipPtr<gdip::GpFont> face(create_font(font.face, static_cast<float>(font.size), font.style, draw.font_unit));
  if (face != nullptr) canvas.draw_string(text, face.get(), brush.get(), &draw.plain_rect, draw.format);
}

}  // namespace toolkit
