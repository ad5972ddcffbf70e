/*
 * Runs drawing operations on a Cairo context through a world transform, a clip and the quality
 * settings. Changes to the clip only mark it stale; the next draw rebuilds a pixel box and, for
 * clips that are not whole-pixel rectangles, a coverage mask. draw then sets up matrix,
 * antialiasing and operator, calls the operation and, with a mask, composes its result from a
 * group. Drawing does not notify the DC's owner; that happens in flush, which the destructor also
 * calls.
 */
#include "platform/gdiplus/gp_graphics.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gdiplus/font_system.h"

namespace gdip {

GpGraphics::GpGraphics(cairo_surface_t* surface, bool bottom_up, win::POINT origin, bool dc_clipped,
                       std::vector<win::RECT> dc_clip, std::shared_ptr<void> keep_alive, win::HDC dc)
    : m_dc(dc), m_surface(cairo_surface_reference(surface)), m_cr(cairo_create(surface)),
      m_width(cairo_image_surface_get_width(surface)), m_height(cairo_image_surface_get_height(surface)),
      m_origin(origin), m_dc_clipped(dc_clipped), m_dc_clip(std::move(dc_clip)), m_keep_alive(std::move(keep_alive)) {
  cairo_matrix_init_identity(&m_world);
  // Maps y to height - y: in a buffer 10 rows high, the top edge 0 lands on 10, the end of memory.
  if (bottom_up) cairo_matrix_init(&m_to_memory, 1, 0, 0, -1, 0, m_height);
  else cairo_matrix_init_identity(&m_to_memory);
}

GpGraphics::~GpGraphics() {
  // The flush callback runs here too, so whatever it uses must outlive this object.
  flush();
  if (m_pango != nullptr) g_object_unref(m_pango);
  cairo_destroy(m_cr);
  cairo_surface_destroy(m_surface);
}

cairo_matrix_t GpGraphics::world_to_memory(Layer layer) const {
  double shift = layer == Layer::Shape ? pixel_shift() : 0.0;
  cairo_matrix_t to_buffer;
  cairo_matrix_init_translate(&to_buffer, m_origin.x + shift, m_origin.y + shift);
  // The shift is added before the flip, so shapes move down on screen in bottom-up buffers too.
  return detail::then(detail::then(m_world, to_buffer), m_to_memory);
}

double GpGraphics::pixel_shift() const {
  // Pixel centres at whole coordinates, unless the offset mode puts them at halves. A little
  // under half a pixel keeps shape edges off the pixel centres, so that flipped rows cover the
  // same pixels.
  if (m_pixel_offset == PixelOffsetModeHalf || m_pixel_offset == PixelOffsetModeHighQuality) return 0.0;
  // With 10 rows, an edge at 3 moves to 3.484375 and flips to 6.515625; neither falls on a pixel
  // centre, which lies at .5.
  return 0.5 - 1.0 / 64;
}

void GpGraphics::update_clip() {
  if (m_clip_valid) return;
  // Set before the early returns below, which also leave a finished state; the mask is dropped
  // first so that no old one survives them.
  m_clip_valid = true;
  m_mask.reset();
  m_clipped = !m_clip.is_infinite() || m_dc_clipped;
  if (!m_clipped) return;
  // Work on a copy: m_clip stays in device coordinates, while the box and mask need buffer
  // coordinates.
  GpRegion combined = m_clip;
  cairo_matrix_t to_buffer;
  cairo_matrix_init_translate(&to_buffer, m_origin.x, m_origin.y);
  combined.transform(to_buffer);
  if (m_dc_clipped) {
    GpRegion dc;
    // Starting from empty means that a clipped DC without rectangles lets nothing through.
    dc.set_empty();
    for (const win::RECT& r : m_dc_clip)
      dc.combine_rect({static_cast<REAL>(r.left), static_cast<REAL>(r.top), static_cast<REAL>(r.right - r.left),
                       static_cast<REAL>(r.bottom - r.top)},
                      CombineModeUnion);
    combined.combine_region(dc, CombineModeIntersect);
  }
  // A rectangle on whole pixels clips directly; anything else goes through a coverage mask.
  if (std::optional<GpRectF> r = combined.as_rectangle()) {
    double x0 = std::clamp<double>(r->X, 0, m_width), y0 = std::clamp<double>(r->Y, 0, m_height);
    // The far edges are clamped from x0 and y0 up, so a rectangle outside the buffer gives an
    // empty box, not an inverted one.
    double x1 = std::clamp<double>(r->X + r->Width, x0, m_width), y1 = std::clamp<double>(r->Y + r->Height, y0, m_height);
    if (x0 == std::floor(x0) && y0 == std::floor(y0) && x1 == std::floor(x1) && y1 == std::floor(y1)) {
      m_clip_box = {static_cast<win::LONG>(x0), static_cast<win::LONG>(y0), static_cast<win::LONG>(x1), static_cast<win::LONG>(y1)};
      // No mask is made here; draw then clips by the box alone.
      return;
    }
  }
  cairo_matrix_t identity;
  cairo_matrix_init_identity(&identity);
  m_mask = combined.rasterize(m_width, m_height, identity, false);
  cairo_surface_flush(m_mask.get());
  const unsigned char* data = cairo_image_surface_get_data(m_mask.get());
  int stride = cairo_image_surface_get_stride(m_mask.get());
  // An inverted box, which the first covered pixel turns into a real one; if no pixel is covered,
  // it stays inverted and is emptied below.
  m_clip_box = {m_width, m_height, 0, 0};
  for (int y = 0; y < m_height; ++y)
    for (int x = 0; x < m_width; ++x)
      if (data[static_cast<std::ptrdiff_t>(y) * stride + x] != 0) {
        m_clip_box.left = std::min<win::LONG>(m_clip_box.left, x);
        m_clip_box.top = std::min<win::LONG>(m_clip_box.top, y);
        m_clip_box.right = std::max<win::LONG>(m_clip_box.right, x + 1);
        m_clip_box.bottom = std::max<win::LONG>(m_clip_box.bottom, y + 1);
      }
  if (m_clip_box.left >= m_clip_box.right) m_clip_box = {};
}

void GpGraphics::draw(Layer layer, const std::function<void(cairo_t*)>& op) {
  update_clip();
  if (m_clipped && (m_clip_box.left >= m_clip_box.right || m_clip_box.top >= m_clip_box.bottom)) return;
  cairo_save(m_cr);
  cairo_operator_t paint_operator =
      m_compositing_mode == CompositingModeSourceCopy ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER;
  if (m_clipped) {
    // The box bounds the work (and the group below) to the pixels that can change.
    cairo_set_matrix(m_cr, &m_to_memory);
    cairo_rectangle(m_cr, m_clip_box.left, m_clip_box.top, m_clip_box.right - m_clip_box.left,
                    m_clip_box.bottom - m_clip_box.top);
    cairo_clip(m_cr);
  }
  bool masked = m_mask != nullptr;
  if (masked) {
    // The operation draws into a group, so that the mask is applied once to the finished result
    // and not to each paint call.
    cairo_push_group(m_cr);
    if (paint_operator == CAIRO_OPERATOR_SOURCE) {
      // The whole group is copied through the mask: it starts as the pixels themselves, so
      // that what the shape does not cover stays as it was.
      cairo_identity_matrix(m_cr);
      cairo_set_source_surface(m_cr, m_surface, 0, 0);
      cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
      cairo_paint(m_cr);
    }
  }
  cairo_matrix_t m = world_to_memory(layer);
  cairo_set_matrix(m_cr, &m);
  bool smooth = m_smoothing == SmoothingModeAntiAlias || m_smoothing == SmoothingModeAntiAlias8x8 ||
                m_smoothing == SmoothingModeHighQuality;
  cairo_set_antialias(m_cr, smooth ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
  cairo_set_operator(m_cr, paint_operator);
  op(m_cr);
  if (masked) {
    cairo_pop_group_to_source(m_cr);
    // The mask's rows are in buffer order, so it needs the same flip as the box.
    cairo_set_matrix(m_cr, &m_to_memory);
    // Popping the group brought back the state from before the push, so the operator has to be set
    // again. With SOURCE, a mask value of one half mixes group and old pixels equally.
    cairo_set_operator(m_cr, paint_operator);
    cairo_mask_surface(m_cr, m_mask.get(), 0, 0);
  }
  cairo_restore(m_cr);
}

void GpGraphics::clear(ARGB colour) {
  CompositingMode saved = m_compositing_mode;
  // Source copy lets a translucent or fully transparent colour replace the pixels instead of
  // blending over them.
  m_compositing_mode = CompositingModeSourceCopy;
  draw(Layer::Image, [colour](cairo_t* cr) {
    detail::set_source_argb(cr, colour);
    cairo_paint(cr);
  });
  m_compositing_mode = saved;
}

void GpGraphics::combine_clip(const GpRegion& region, CombineMode mode) {
  GpRegion device = region;
  // The region is fixed in device coordinates now, so later changes of the world transform do not
  // move the clip.
  device.transform(m_world);
  combine_clip_device(device, mode);
}

void GpGraphics::combine_clip_device(const GpRegion& region, CombineMode mode) {
  if (mode == CombineModeReplace) m_clip = region;
  else m_clip.combine_region(region, mode);
  m_clip_valid = false;
}

void GpGraphics::reset_clip() {
  m_clip.set_infinite();
  m_clip_valid = false;
}

void GpGraphics::flush() {
  // Cairo's pending drawing must reach the pixels before the owner is told of the change.
  cairo_surface_flush(m_surface);
  if (m_on_flush) m_on_flush();
}

PangoContext* GpGraphics::pango_context() {
  // Made on first use and kept; the destructor releases it, so callers must not. The font options
  // are set on each call, so a changed text hint takes effect.
  if (m_pango == nullptr) m_pango = pango_font_map_create_context(detail::FontSystem::instance().font_map());
  cairo_font_options_t* options = cairo_font_options_create();
  bool mono = m_text_hint == TextRenderingHintSingleBitPerPixel || m_text_hint == TextRenderingHintSingleBitPerPixelGridFit;
  cairo_font_options_set_antialias(options, mono ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_GRAY);
  // Unrounded metrics keep glyph advances fractional, so text widths scale evenly.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  bool grid = m_text_hint == TextRenderingHintSingleBitPerPixelGridFit || m_text_hint == TextRenderingHintAntiAliasGridFit ||
              m_text_hint == TextRenderingHintClearTypeGridFit;
  cairo_font_options_set_hint_style(options, grid ? CAIRO_HINT_STYLE_SLIGHT : CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(m_pango, options);
  cairo_font_options_destroy(options);
  return m_pango;
}

}  // namespace gdip
