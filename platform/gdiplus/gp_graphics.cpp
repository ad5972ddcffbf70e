#include "platform/gdiplus/gp_graphics.h"

#include <pango/pangocairo.h>

#include "platform/gdiplus/font_system.h"

namespace gdip {

GpGraphics::GpGraphics(cairo_surface_t* surface, bool bottom_up, win::POINT origin, bool dc_clipped,
                       std::vector<win::RECT> dc_clip, std::shared_ptr<void> keep_alive, win::HDC dc)
    : m_dc(dc), m_surface(cairo_surface_reference(surface)), m_cr(cairo_create(surface)),
      m_width(cairo_image_surface_get_width(surface)), m_height(cairo_image_surface_get_height(surface)),
      m_origin(origin), m_dc_clipped(dc_clipped), m_dc_clip(std::move(dc_clip)), m_keep_alive(std::move(keep_alive)) {
  cairo_matrix_init_identity(&m_world);
  if (bottom_up) cairo_matrix_init(&m_to_memory, 1, 0, 0, -1, 0, m_height);
  else cairo_matrix_init_identity(&m_to_memory);
}

GpGraphics::~GpGraphics() {
  flush();
  if (m_pango != nullptr) g_object_unref(m_pango);
  cairo_destroy(m_cr);
  cairo_surface_destroy(m_surface);
}

cairo_matrix_t GpGraphics::world_to_memory(Layer layer) const {
  double shift = layer == Layer::Shape ? pixel_shift() : 0.0;
  cairo_matrix_t to_buffer;
  cairo_matrix_init_translate(&to_buffer, m_origin.x + shift, m_origin.y + shift);
  return detail::then(detail::then(m_world, to_buffer), m_to_memory);
}

double GpGraphics::pixel_shift() const {
  // Pixel centres at whole coordinates, unless the offset mode puts them at halves. A little
  // under half a pixel keeps shape edges off the pixel centres, so that flipped rows cover the
  // same pixels.
  if (m_pixel_offset == PixelOffsetModeHalf || m_pixel_offset == PixelOffsetModeHighQuality) return 0.0;
  return 0.5 - 1.0 / 64;
}

cairo_surface_t* GpGraphics::clip_mask() {
  if (m_mask_valid) return m_mask.get();
  m_mask_valid = true;
  m_mask.reset();
  if (m_clip.is_infinite() && !m_dc_clipped) return nullptr;
  GpRegion combined = m_clip;
  cairo_matrix_t to_buffer;
  cairo_matrix_init_translate(&to_buffer, m_origin.x, m_origin.y);
  combined.transform(to_buffer);
  if (m_dc_clipped) {
    GpRegion dc;
    dc.set_empty();
    for (const win::RECT& r : m_dc_clip)
      dc.combine_rect({static_cast<REAL>(r.left), static_cast<REAL>(r.top), static_cast<REAL>(r.right - r.left),
                       static_cast<REAL>(r.bottom - r.top)},
                      CombineModeUnion);
    combined.combine_region(dc, CombineModeIntersect);
  }
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  m_mask = combined.rasterize(m_width, m_height, identity, false);
  return m_mask.get();
}

void GpGraphics::draw(Layer layer, const std::function<void(cairo_t*)>& op) {
  cairo_surface_t* mask = clip_mask();
  cairo_save(m_cr);
  cairo_operator_t paint_operator =
      m_compositing_mode == CompositingModeSourceCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER;
  if (mask != nullptr) cairo_push_group(m_cr);
  cairo_matrix_t m = world_to_memory(layer);
  cairo_set_matrix(m_cr, &m);
  bool smooth = m_smoothing == SmoothingModeAntiAlias || m_smoothing == SmoothingModeAntiAlias8x8 ||
                m_smoothing == SmoothingModeHighQuality;
  cairo_set_antialias(m_cr, smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(m_cr, mask != nullptr ? CAIRO_OPERATOR_OVER : paint_operator);
  op(m_cr);
  if (mask != nullptr) {
    cairo_pop_group_to_source(m_cr);
    cairo_set_matrix(m_cr, &m_to_memory);
    cairo_set_operator(m_cr, paint_operator);
    cairo_mask_surface(m_cr, mask, 0, 0);
  }
  cairo_restore(m_cr);
}

void GpGraphics::clear(ARGB colour) {
  CompositingMode saved = m_compositing_mode;
  m_compositing_mode = CompositingModeSourceCopy;
  draw(Layer::Image, [colour](cairo_t* cr) {
    detail::set_source_argb(cr, colour);
    cairo_paint(cr);
  });
  m_compositing_mode = saved;
}

void GpGraphics::combine_clip(const GpRegion& region, CombineMode mode) {
  GpRegion device = region;
  device.transform(m_world);
  combine_clip_device(device, mode);
}

void GpGraphics::combine_clip_device(const GpRegion& region, CombineMode mode) {
  if (mode == CombineModeReplace) m_clip = region;
  else m_clip.combine_region(region, mode);
  m_mask_valid = false;
}

void GpGraphics::reset_clip() {
  m_clip.set_infinite();
  m_mask_valid = false;
}

void GpGraphics::flush() {
  cairo_surface_flush(m_surface);
  if (m_on_flush) m_on_flush();
}

PangoContext* GpGraphics::pango_context() {
  if (m_pango == nullptr) m_pango = pango_font_map_create_context(detail::FontSystem::instance().font_map());
  cairo_font_options_t* options = cairo_font_options_create();
  bool mono = m_text_hint == TextRenderingHintSingleBitPerPixel || m_text_hint == TextRenderingHintSingleBitPerPixelGridFit;
  cairo_font_options_set_antialias(options, mono ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  bool grid = m_text_hint == TextRenderingHintSingleBitPerPixelGridFit || m_text_hint == TextRenderingHintAntiAliasGridFit ||
              m_text_hint == TextRenderingHintClearTypeGridFit;
  cairo_font_options_set_hint_style(options, grid ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(m_pango, options);
  cairo_font_options_destroy(options);
  return m_pango;
}

}  // namespace gdip
