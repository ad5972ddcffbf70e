// The text box's painting: background, frame, selection highlight, the visible lines with their
// selected characters in their own colour, the icon; and the caret, drawn over a clean copy of the
// painted layer and blinking on a 500 ms timer while the box has the focus.
#include <algorithm>
#include <cmath>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/win/gdi.h"
#include "toolkit/base/color.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/controls/dc_painter.h"
#include "toolkit/controls/text_edit.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/rounded_rect_path.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/gdip_objects.h"

namespace toolkit {
namespace {

// Turns the box's stored layout into pixels. paint() first takes the border width and corner
// radius from the skin, since later steps read them, then draws back to front on the control's
// layer and ends by copying that layer to m_state.clean_frame_dc. The caret methods draw no text:
// they copy that frame back and put a line over it, so changed content has to pass through paint()
// first. The selection is worked out twice from the same two positions, as pixel rectangles for
// the highlight and as fractions of a line's width for the text colour.
constexpr double EPSILON = 1e-7;
// Alphas of the plain text, a glow, and the frame's outer line without a skin.
constexpr std::int32_t TEXT_ALPHA = 254;
constexpr std::int32_t OUTER_FRAME_ALPHA = 200;
// The face drawn with the softest hints.
constexpr const char* SOFT_FACE = "仿宋";
// The custom-draw names of the two values a line announces.
constexpr const char* LINE_DRAW_NAMES = "段索引|行索引";
// draw_text_run's defaults.
constexpr std::int32_t GLOW_RADIUS = 4;

// The outline of the text area beside a scroll bar: the left corners cut by r / 2, the right ones
// square.
void add_left_chamfered_rect_path(gdip::GpPath* path, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                                  std::int32_t r) {
  // GDI+ joins successive lines of an open figure, so the three lines below get their cut corners
  // from the joins and must stay in this order. With x = y = 0, w = 100, h = 20, r = 8 they run
  // (100,0)-(4,0), (0,4)-(0,16) and (4,20)-(100,20); the right side is closed when the path is
  // used as a clip.
  const float half = static_cast<float>(r) / 2;
  const auto fx = static_cast<float>(x);
  const auto fy = static_cast<float>(y);
  const auto fw = static_cast<float>(w);
  const auto fh = static_cast<float>(h);
  gdip::GdipAddPathLine(path, fx + fw, fy, fx + half, fy);
  gdip::GdipAddPathLine(path, fx, fy + half, fx, fy + fh - half);
  gdip::GdipAddPathLine(path, fx + half, fy + fh, fx + fw, fy + fh);
}

// The modes stay on the shared graphics after the call, so they also hold for whatever is drawn
// next on the same canvas.
void set_font_render_hint(Canvas& canvas, const FontSpec& font) {
  gdip::GpGraphics* g = canvas.graphics();
  if (font.face == SOFT_FACE) {
    gdip::GdipSetTextRenderingHint(g, gdip::TextRenderingHintAntiAlias);
    gdip::GdipSetSmoothingMode(g, gdip::SmoothingModeAntiAlias);
    gdip::GdipSetPixelOffsetMode(g, gdip::PixelOffsetModeHighQuality);
    gdip::GdipSetCompositingQuality(g, gdip::CompositingQualityAssumeLinear);
    gdip::GdipSetInterpolationMode(g, gdip::InterpolationModeHighQuality);
    return;
  }
  gdip::GdipSetTextRenderingHint(g, gdip::TextRenderingHintAntiAliasGridFit);
  if (font.face == default_face()) gdip::GdipSetSmoothingMode(g, gdip::SmoothingModeAntiAlias);
}

// A 32-bit bitmap with a canvas on it, both released together.
struct Layer {
  Layer(std::int32_t w, std::int32_t h) {
    gdip::GpBitmap* raw = nullptr;
    // GDI+ refuses a bitmap without width or height, and the shrunken layer can come out as zero:
    // a box 3 pixels high divided by radius 4 gives 0. Hence the floor of 1.
    gdip::GdipCreateBitmapFromScan0(std::max(w, 1), std::max(h, 1), 0, gdip::PixelFormat32bppARGB, nullptr, &raw);
    bitmap.reset(raw);
    canvas.create_from_image(bitmap.get());
  }
  // The body runs before the members are destroyed, so the canvas lets go of the bitmap while the
  // bitmap still exists.
  ~Layer() { canvas.release(); }
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  void smooth_scaling() {
    gdip::GpGraphics* g = canvas.graphics();
    gdip::GdipSetSmoothingMode(g, gdip::SmoothingModeAntiAlias);
    gdip::GdipSetInterpolationMode(g, gdip::InterpolationModeHighQualityBicubic);
    gdip::GdipSetCompositingQuality(g, gdip::CompositingQualityAssumeLinear);
    gdip::GdipSetPixelOffsetMode(g, gdip::PixelOffsetModeNone);
  }

  gdip::GdipPtr<gdip::GpBitmap> bitmap;
  Canvas canvas;
};

// Glowing text at per-character positions: the text in the glow colour, shrunk by the radius and
// spread back to a soft halo one pixel down and right, then the text itself over it.
void draw_text_run(Canvas& target, std::u16string_view text, std::int32_t w, std::int32_t h,
                   const std::vector<gdip::GpPointF>& positions, std::int32_t colour, std::int32_t glow_colour,
                   const FontSpec& font) {
  // The radius is also the divisor of the shrink below, so zero and negative values must not get
  // past this line.
  const std::int32_t radius = font.glow_radius > 0 ? font.glow_radius : GLOW_RADIUS;
  const gdip::GdipPtr<gdip::GpFont> face(
      create_font(font.face.empty() ? default_face() : font.face, static_cast<float>(font.size), font.style, 0));
  if (face == nullptr) return;
  auto brush = new_solid_fill(argb(glow_colour, TEXT_ALPHA));
  // The layer takes the caller's full size, the whole box in draw_line, because the positions are
  // in the box's coordinates and not relative to the line. Each glowing line therefore costs a
  // bitmap as large as the box.
  Layer glow(w, h);
  gdip::GdipSetTextRenderingHint(glow.canvas.graphics(), gdip::TextRenderingHintAntiAliasGridFit);
  glow.canvas.draw_driver_string_w(text, face.get(), brush.get(), positions);
  {
    // The blur comes from scaling alone: a 200 by 40 box at radius 4 shrinks to 50 by 10 and is
    // stretched back to 200 by 40. The sharp glow text is still in the larger layer, so the halo
    // is added over it and does not replace it.
    Layer small(w / radius, h / radius);
    small.smooth_scaling();
    small.canvas.draw_image_scaled(glow.bitmap.get(), 0, 0, static_cast<float>(w / radius),
                                   static_cast<float>(h / radius));
    glow.smooth_scaling();
    glow.canvas.draw_image_scaled(small.bitmap.get(), 1, 1, static_cast<float>(w), static_cast<float>(h));
  }
  gdip::GdipSetTextRenderingHint(target.graphics(), gdip::TextRenderingHintAntiAliasGridFit);
  target.draw_image_at(glow.bitmap.get(), 0, 0);
  // One brush serves both passes, so it may change colour only after the glow has been drawn with
  // it.
  gdip::GdipSetSolidFillColor(brush.get(), argb(colour, TEXT_ALPHA));
  target.draw_driver_string_w(text, face.get(), brush.get(), positions);
}

}  // namespace

// ---- The paint ----------------------------------------------------------------------------------

void TextEdit::paint(PaintReason reason) {
  ControlPaint paint(*this);
  // When begin() declines, nothing is drawn and the clean frame keeps its earlier picture.
  if (!paint.begin(reason)) return;
  m_state.frame_dc = paint.layer();
  const std::int32_t w = width();
  const std::int32_t h = height();
  SkinState skin;
  refresh_shadow(&skin);
  Canvas& canvas = paint.canvas();
  gdip::GpGraphics* g = canvas.graphics();
  gdip::GdipSetTextRenderingHint(g, gdip::TextRenderingHintAntiAliasGridFit);
  gdip::GdipSetSmoothingMode(g, gdip::SmoothingModeHighQuality);
  auto path = new_path();

  // These two values are stored before any drawing because the frame, the text clip, the highlight
  // and the icon read them from m_state. The clip keeps the background from showing outside the
  // skin's rounded corners.
  if (skin.is_ready()) {
    m_state.border_width = skin.border_width();
    m_state.corner_radius = skin.corner_radius();
    const auto b = static_cast<float>(m_state.border_width);
    add_rounded_rect_path(path.get(), b, b, static_cast<float>(w) - 2 * b, static_cast<float>(h) - 2 * b,
                          static_cast<float>(m_state.corner_radius));
    gdip::GdipSetClipPath(g, path.get(), gdip::CombineModeReplace);
  }
  {
    // second_colour() goes in where the other argb calls pass an alpha, so it decides how opaque
    // the background is.
    auto background = new_solid_fill(argb(back_colour(), second_colour()));
    canvas.fill_rectangle(background.get(), 0, 0, static_cast<float>(w), static_cast<float>(h));
  }
  // The border lies in the strip that the inset clip cuts off, so the clip has to go before the
  // frame is drawn.
  gdip::GdipResetClip(g);

  if (m_state.border_width > 0) {
    if (skin.is_ready()) {
      skin.set_bounds(0, 0, w, h);
      // The order of the tests is the priority: disabled wins over focus, and focus wins over the
      // mouse, so a focused box looks the same with or without the pointer on it.
      if (disabled() != 0) {
        skin.paint_disabled(canvas);
      } else if (has_focus()) {
        skin.paint_pressed(canvas);
      } else if (m_hovered) {
        skin.paint_hover(canvas);
      } else {
        skin.paint_normal(canvas);
      }
    } else {
      auto pen = new_pen(argb(m_state.border_colour, OUTER_FRAME_ALPHA));
      // GDI+ draws the far edges of a rectangle at x + width and y + height. For a box 100 wide
      // the outer line covers columns 0 to 99 and the inner one, with w - 3, columns 1 to 98.
      canvas.draw_rectangle_i(pen.get(), 0, 0, w - 1, h - 1);
      gdip::GdipSetPenColor(pen.get(), argb(m_selected_text_colour, m_selected_text_alpha));
      canvas.draw_rectangle_i(pen.get(), 1, 1, w - 3, h - 3);
    }
  }

  const TextRect& t = m_state.text_rect;
  // From here on drawing is clipped to the text area, which lets half-visible lines and oversized
  // highlight rectangles be drawn without trimming. Beside a scroll bar the right side stays
  // square.
  if (skin.is_ready() && m_state.corner_radius > 0) {
    gdip::GdipResetPath(path.get());
    if (m_state.scroll_bar_used) {
      add_left_chamfered_rect_path(path.get(), t.left, t.top, t.width(), t.height(), m_state.corner_radius - 1);
    } else {
      add_rounded_rect_path(path.get(), static_cast<float>(t.left), static_cast<float>(t.top),
                            static_cast<float>(t.width()), static_cast<float>(t.height()),
                            static_cast<float>(m_state.corner_radius - 1));
    }
    gdip::GdipSetClipPath(g, path.get(), gdip::CombineModeReplace);
  } else {
    gdip::GdipSetClipRectI(g, t.left, t.top, t.width(), t.height(), gdip::CombineModeReplace);
  }

  const std::vector<RectF> highlight = selection_rects();
  if (!highlight.empty()) {
    gdip::GpRegion* raw = nullptr;
    // The region starts from an empty rectangle and collects the union of all parts. Rectangles of
    // neighbouring lines can overlap, and filling them one by one with a translucent brush would
    // darken the overlap.
    const gdip::GpRectF none{0, 0, 0, 0};
    gdip::GdipCreateRegionRect(&none, &raw);
    const gdip::GdipPtr<gdip::GpRegion> region(raw);
    for (const RectF& r : highlight) {
      const gdip::GpRectF rect{r.x, r.y, r.width, r.height};
      gdip::GdipCombineRegionRect(region.get(), &rect, gdip::CombineModeUnion);
    }
    gdip::GdipSetPixelOffsetMode(g, gdip::PixelOffsetModeHighQuality);
    auto fill = new_solid_fill(argb(m_settings.selection_colour, m_settings.selection_alpha));
    canvas.fill_region(fill.get(), region.get());
    gdip::GdipSetPixelOffsetMode(g, gdip::PixelOffsetModeDefault);
  }

  const FontSpec font = resolve_theme_font();
  // A first visible paragraph below 1 means there is nothing to show, as paragraphs count from 1.
  if (m_state.first_visible.paragraph >= 1) {
    for (std::int32_t p = m_state.first_visible.paragraph; p <= m_state.last_visible.paragraph; ++p) {
      draw_paragraph(p, canvas, font);
    }
  }
  path.reset();

  if (m_state.background_image.width() > 0 && !paint.capturing()) {
    DcPainter painter;
    painter.attach(paint.layer());
    std::int32_t iw = m_state.background_image.width();
    std::int32_t ih = m_state.background_image.height();
    // An image taller than the text area becomes a square of the area's height: 32 by 32 in an
    // area 20 high is drawn as 20 by 20. Only the height is tested.
    if (ih > t.height()) iw = ih = t.height();
    painter.draw_image_at(m_state.background_image, m_state.border_width + 1,
                          static_cast<std::int32_t>(std::floor(t.top + (t.height() - ih) / 2.0)), iw, ih);
  }

  // Both values are taken before end() finishes the paint, because the copy below still needs
  // them.
  const bool capturing = paint.capturing();
  const win::HDC layer = paint.layer();
  paint.end();
  if (capturing) return;
  // The copy is taken before any caret is drawn on this picture, which is what lets draw_caret()
  // erase an old caret. A capture returns earlier and leaves the existing copy alone.
  m_state.clean_frame_dc = win::UniqueDc(new_control_dc());
  win::BitBlt(m_state.clean_frame_dc.get(), 0, 0, w, h, layer, 0, 0, win::SRCCOPY);
}

void TextEdit::draw_paragraph(std::int32_t p, Canvas& canvas, const FontSpec& font) {
  if (p < 1 || p > paragraph_count()) return;
  std::int32_t from = 1;
  std::int32_t to = para(p).line_count();
  // If one paragraph is both first and last visible, only its start is narrowed; the lines after
  // the visible ones go to draw_line(), which drops those outside the text area.
  if (p == m_state.first_visible.paragraph) {
    from = m_state.first_visible.line;
  } else if (p == m_state.last_visible.paragraph) {
    to = std::min(m_state.last_visible.line, to);
  }
  for (std::int32_t l = from; l <= to; ++l) draw_line(p, l, canvas, font);
}

void TextEdit::draw_line(std::int32_t p, std::int32_t l, Canvas& canvas, const FontSpec& font) {
  if (!has_line(p, l)) return;
  const TextRect r = line_rect(p, l);
  const TextRect& t = m_state.text_rect;
  // Both early returns come before the custom-draw arguments are set, so a skipped line announces
  // nothing and leaves nothing to reset.
  if (r.top > t.bottom || r.left > t.right || r.right < t.left || r.bottom < t.top) return;
  set_custom_draw_args(p, l, 0, 0, LINE_DRAW_NAMES);

  const TextParagraph& paragraph = para(p);
  const TextLine& line = paragraph.line(l);
  // line.first counts from 1 and substr from 0: a line with first 6 and count 5 is substr(5, 5).
  // An empty line skips substr altogether.
  const std::u16string_view text =
      line.count > 0 ? std::u16string_view(paragraph.text).substr(static_cast<std::size_t>(line.first - 1),
                                                                  static_cast<std::size_t>(line.count))
                     : std::u16string_view();
  std::vector<gdip::GpPointF> positions;
  line_char_positions(p, l, positions);
  const bool is_disabled = disabled() != 0;
  const gdip::ARGB base = is_disabled ? argb(m_settings.disabled_text_colour, m_settings.disabled_text_alpha)
                                      : argb(font.colour, TEXT_ALPHA);
  set_font_render_hint(canvas, font);

  if (!text.empty()) {
    // The glow branch draws the whole line in one colour; the selection fractions are used only in
    // the other branch.
    if (font.glow) {
      draw_text_run(canvas, text, width(), height(), positions, font.colour, font.glow_colour, font);
    } else {
      const gdip::GdipPtr<gdip::GpFont> face(
          create_font(font.face, static_cast<float>(font.size), font.style, gdip::UnitPixel));
      const float sx = selection_start_x(p, l);
      const float ex = selection_end_x(p, l);
      // Both fractions must be present. -1 marks a line outside the selection, and
      // selection_end_x() alone is not enough, as it gives 1 for lines above the start in the
      // first of several paragraphs.
      if (sx >= -EPSILON && ex >= -EPSILON) {
        // The selected characters change colour with hard edges inside one gradient brush.
        auto brush = new_line_gradient(static_cast<float>(r.left - 1), static_cast<float>(r.top),
                                       static_cast<float>(r.right), static_cast<float>(r.top),
                                       argb(0, TEXT_ALPHA), argb(0xFFFFFF, TEXT_ALPHA));
        const gdip::ARGB c = argb(font.colour, TEXT_ALPHA);
        const gdip::ARGB s = argb(m_selected_text_colour, m_selected_text_alpha);
        const gdip::ARGB colours[] = {c, c, s, s, c, c};
        const float stops[] = {0, sx, sx, ex, ex, 1.0F};
        gdip::GdipSetLinePresetBlend(brush.get(), colours, stops, 6);
        if (face != nullptr) canvas.draw_driver_string_w(text, face.get(), brush.get(), positions);
      } else {
        auto brush = new_solid_fill(base);
        if (face != nullptr) canvas.draw_driver_string_w(text, face.get(), brush.get(), positions);
      }
    }
  }
  set_custom_draw_args(0, 0, 0, 0, std::string());
}

// ---- The selection ------------------------------------------------------------------------------

float TextEdit::selection_start_x(std::int32_t p, std::int32_t l) const {
  const TextPosition& s = m_state.selection_start;
  const TextPosition& e = m_state.selection_end;
  if (p < s.paragraph || p > e.paragraph) return -1;
  if (p == s.paragraph) {
    if (l == s.line) {
      const TextRect r = line_rect(s.paragraph, s.line);
      // A line without width would divide by zero; it counts as selected from its left edge, and
      // selection_end_x() answers 1 for it.
      if (r.right == r.left) return 0;
      return static_cast<float>(char_x(s.paragraph, s.line, s.column, 0) - r.left) /
             static_cast<float>(r.right - r.left);
    }
    if (s.paragraph == e.paragraph) return s.line < l && l <= e.line ? 0 : -1;
    return l > s.line ? 0 : -1;
  }
  return p == e.paragraph && l > e.line ? -1 : 0;
}

float TextEdit::selection_end_x(std::int32_t p, std::int32_t l) const {
  const TextPosition& s = m_state.selection_start;
  const TextPosition& e = m_state.selection_end;
  if (p < s.paragraph || p > e.paragraph) return -1;
  if (p == e.paragraph) {
    if (l == e.line) {
      const TextRect r = line_rect(e.paragraph, e.line);
      if (r.right == r.left) return 1;
      // The end asks char_x with 1 and the start with 0. selection_rects() uses the same pair, so
      // the recoloured text and the highlight meet at the same x.
      return static_cast<float>(char_x(e.paragraph, e.line, e.column, 1) - r.left) /
             static_cast<float>(r.right - r.left);
    }
    if (e.paragraph == s.paragraph) return s.line <= l && l < e.line ? 1 : -1;
    return l < e.line ? 1 : -1;
  }
  return 1;
}

void TextEdit::reserved_hook() {}

std::vector<RectF> TextEdit::selection_rects() const {
  std::vector<RectF> rects;
  const TextPosition& s = m_state.selection_start;
  const TextPosition& e = m_state.selection_end;
  // A zero paragraph or line at either end stands for no selection. The tests after it must come
  // before the clipping, which reads lines by number.
  if (s.paragraph == 0 || s.line == 0 || e.paragraph == 0 || e.line == 0) return rects;
  if (m_state.last_visible.paragraph < s.paragraph || e.paragraph < m_state.first_visible.paragraph) return rects;
  if (!has_line(s.paragraph, s.line) || !has_line(e.paragraph, e.line)) return rects;

  // The selection clipped to the visible range.
  TextPosition from = s;
  if (from.paragraph < m_state.first_visible.paragraph) {
    from = {m_state.first_visible.paragraph, 1, 0};
  } else if (from.paragraph == m_state.first_visible.paragraph && from.line < m_state.first_visible.line) {
    from = {m_state.first_visible.paragraph, m_state.first_visible.line, 0};
  }
  TextPosition to = e;
  if (to.paragraph > m_state.last_visible.paragraph ||
      (to.paragraph == m_state.last_visible.paragraph && to.line > m_state.last_visible.line)) {
    // The end moves to the last visible line, with that line's character count as its column, so
    // the whole line is covered.
    to = {m_state.last_visible.paragraph, m_state.last_visible.line, para(m_state.last_visible.paragraph).line(m_state.last_visible.line).count};
  }

  const float extra = m_state.border_width > 0 ? 2.0F : 0.0F;
  const std::int32_t xs = char_x(from.paragraph, from.line, from.column, 0);
  const std::int32_t xe = char_x(to.paragraph, to.line, to.column, 1);
  // A missing left or right stands for the line's own edge, so only the lines holding the
  // selection's ends pass an x.
  auto add = [&](std::int32_t p, std::int32_t l, std::optional<std::int32_t> left, std::optional<std::int32_t> right,
                 bool widen_empty) {
    const TextRect r = line_rect(p, l);
    const float x0 = static_cast<float>(left.value_or(r.left));
    float x1 = static_cast<float>(right.value_or(r.right));
    // An empty line in a paragraph between the first and last would have no width and vanish from
    // the highlight; it gets half the font size instead, 8 pixels at size 16.
    if (widen_empty && r.right == r.left) x1 = x0 + m_document.font_size() / 2;
    rects.push_back({x0, static_cast<float>(r.top), x1 - x0, static_cast<float>(r.bottom - r.top) + extra});
  };

  if (from.paragraph == to.paragraph) {
    if (from.line == to.line) {
      add(from.paragraph, from.line, xs, xe, false);
      return rects;
    }
    add(from.paragraph, from.line, xs, std::nullopt, false);
    for (std::int32_t l = from.line + 1; l < to.line; ++l) add(from.paragraph, l, std::nullopt, std::nullopt, false);
    add(to.paragraph, to.line, std::nullopt, xe, false);
    return rects;
  }
  for (std::int32_t p = from.paragraph; p <= to.paragraph; ++p) {
    const std::int32_t first_line = p == from.paragraph ? from.line : 1;
    const std::int32_t last_line = p == to.paragraph ? to.line : para(p).line_count();
    for (std::int32_t l = first_line; l <= last_line; ++l) {
      const bool starts = p == from.paragraph && l == from.line;
      const bool ends = p == to.paragraph && l == to.line;
      add(p, l, starts ? std::optional(xs) : std::nullopt, ends ? std::optional(xe) : std::nullopt,
          p != from.paragraph && p != to.paragraph);
    }
    // Once a paragraph's last rectangle begins below the text area, later paragraphs cannot be
    // seen and are not worked out.
    if (rects.back().y - m_state.text_rect.bottom > EPSILON) break;
  }
  return rects;
}

// ---- The caret ----------------------------------------------------------------------------------

void TextEdit::draw_caret() {
  const win::HDC layer = offscreen_dc();
  // Without a layer or a clean copy, as before the first full paint, there is nothing to restore
  // and the caret is not drawn.
  if (layer == 0 || m_state.clean_frame_dc.get() == 0) return;
  const std::int32_t w = width();
  const std::int32_t h = height();
  // Restoring the whole frame removes the previous caret wherever it stood, so no old position has
  // to be remembered.
  win::BitBlt(layer, 0, 0, w, h, m_state.clean_frame_dc.get(), 0, 0, win::SRCCOPY);
  if (m_state.caret_shown) {
    Canvas canvas;
    canvas.create_from_hdc(layer);
    auto pen = new_pen(argb(m_settings.caret_colour, m_settings.caret_alpha));
    // The line reaches one pixel beyond the caret height, two with a glow: a height of 16 at Y = 4
    // ends at 21 or 22.
    const std::int32_t tail = resolve_theme_font().glow ? 2 : 1;
    canvas.draw_line(pen.get(), m_state.caret_point.X, m_state.caret_point.Y, m_state.caret_point.X,
                     m_state.caret_point.Y + static_cast<float>(m_state.caret_height + tail));
    canvas.release();
  }
  win::SelectClipRgn(layer, 0);
  refresh();
}

void TextEdit::show_caret() {
  // The caret is shown at once and the timer starts afresh, so it stays solid for a full interval
  // after each call instead of blinking out early. Without a host window it is drawn but does not
  // blink.
  m_state.caret_shown = true;
  m_state.blink_timer.stop();
  draw_caret();
  if (host_window_index() == 0) return;
  if (!has_focus()) {
    hide_caret();
    return;
  }
  m_state.blink_timer.start(*this, CARET_BLINK_MS, [this] { blink_caret(); });
}

void TextEdit::hide_caret() {
  m_state.blink_timer.stop();
  m_state.caret_shown = false;
  draw_caret();
}

void TextEdit::blink_caret() {
  // The timer ends itself here: the first tick after the focus is lost stops it and wipes the
  // caret.
  if (!has_focus()) {
    hide_caret();
    return;
  }
  m_state.caret_shown = !m_state.caret_shown;
  draw_caret();
}

}  // namespace toolkit
