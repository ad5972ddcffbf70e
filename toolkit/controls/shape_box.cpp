/*
 * Draws a line, rectangle, rounded rectangle or ellipse with an optional picture, solid or
 * gradient fill, and a plain, dashed, relief or shadowed border. Creation and the setters store
 * what to draw in the shared state, and paint hands a canvas to draw, which picks the relief or
 * the lined route. Both routes build a path in the control's own coordinates, let fill_figure fill
 * it, and then stroke the border. fill_figure leaves the canvas clipped to the path, so each route
 * must reset the clip before stroking.
 */
#include "toolkit/controls/shape_box.h"

#include <cmath>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/user.h"
#include "toolkit/base/color.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/controls/picture_box.h"
#include "toolkit/core/rounded_rect_path.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/canvas.h"

namespace toolkit {
namespace {

// The relief outline's two tones: black and white at these alphas.
constexpr std::int32_t RELIEF_DARK_ALPHA = 80;
// The light tone has the higher alpha; draw_relief swaps the two between the outer and inner
// outlines to turn sunken into raised.
constexpr std::int32_t RELIEF_LIGHT_ALPHA = 150;
constexpr std::uint32_t RELIEF_BLACK = 0x000000;
constexpr std::uint32_t RELIEF_WHITE = 0xFFFFFF;
// The alpha of the outline the soft shadow is blurred from.
constexpr std::int32_t SHADOW_LINE_ALPHA = 254;

// Lines enclose no area, so fill_figure gives them neither a gradient nor a solid fill.
bool is_line(std::int32_t kind) { return kind == SHAPE_HORIZONTAL_LINE || kind == SHAPE_VERTICAL_LINE; }

gdip::GdipPtr<gdip::GpPath> new_path() {
  // The handle starts null, so a failed creation gives an empty pointer; the other creators here
  // work the same way.
  gdip::GpPath* raw = nullptr;
  gdip::GdipCreatePath(gdip::FillModeAlternate, &raw);
  return gdip::GdipPtr<gdip::GpPath>(raw);
}

gdip::GdipPtr<gdip::GpPen> new_pen(std::uint32_t argb, float width) {
  gdip::GpPen* raw = nullptr;
  // World units make the pen's width follow the canvas's transform.
  gdip::GdipCreatePen1(argb, width, gdip::UnitWorld, &raw);
  return gdip::GdipPtr<gdip::GpPen>(raw);
}

// An area figure (rectangle, rounded rectangle or ellipse) at (x, y, w, h); other kinds add nothing.
void add_area(gdip::GpPath* path, std::int32_t kind, float x, float y, float w, float h, float corner) {
  switch (kind) {
    case SHAPE_RECTANGLE: gdip::GdipAddPathRectangle(path, x, y, w, h); break;
    case SHAPE_ROUNDED_RECTANGLE: add_rounded_rect_path(path, x, y, w, h, corner); break;
    case SHAPE_ELLIPSE: gdip::GdipAddPathEllipse(path, x, y, w, h); break;
    default: break;
  }
}

gdip::DashStyle dash_of(std::int32_t style) {
  switch (style) {
    case BORDER_DASH: return gdip::DashStyleDash;
    case BORDER_DOT: return gdip::DashStyleDot;
    case BORDER_DASH_DOT: return gdip::DashStyleDashDot;
    case BORDER_DASH_DOT_DOT: return gdip::DashStyleDashDotDot;
    // The shadow styles land here as well, so their borders are solid lines.
    default: return gdip::DashStyleSolid;
  }
}

// The gradient's brush over a w x h figure; null for a direction outside the six.
gdip::GdipPtr<gdip::GpLineGradient> gradient_brush(const ShapeBox::Gradient& gr, float w, float h) {
  // Only the low eight bits of an alpha count: 255 stays 255, while 300 becomes 44.
  const std::uint32_t one = color_to_argb(static_cast<std::uint32_t>(gr.colour1), gr.alpha1 & 0xFF);
  const std::uint32_t two = color_to_argb(static_cast<std::uint32_t>(gr.colour2), gr.alpha2 & 0xFF);
  const gdip::GpPointF from{0, 0};
  const gdip::GpPointF down{0, h};
  const gdip::GpPointF across{w, 0};
  // The line always starts at the control's origin; the up and left directions swap the colours
  // instead of the points.
  bool reversed = false;
  bool middle = false;
  const gdip::GpPointF* to = nullptr;
  switch (gr.direction) {
    case GRADIENT_DOWN: to = &down; break;
    case GRADIENT_UP: to = &down; reversed = true; break;
    case GRADIENT_RIGHT: to = &across; break;
    case GRADIENT_LEFT: to = &across; reversed = true; break;
    case GRADIENT_ACROSS_MIDDLE: to = &across; middle = true; break;
    case GRADIENT_DOWN_MIDDLE: to = &down; middle = true; break;
    // With no brush, fill_figure still draws the picture and leaves out the gradient.
    default: return nullptr;
  }
  gdip::GpLineGradient* raw = nullptr;
  gdip::GdipCreateLineBrush(&from, to, reversed ? two : one, reversed ? one : two, gdip::WrapModeTile, &raw);
  gdip::GdipPtr<gdip::GpLineGradient> brush(raw);
  // The first 0.5 puts the peak halfway, the second limits it to half of the second colour. Over a
  // width of 200, x 0 and x 200 show the first colour and x 100 an even mix of both.
  if (brush && middle) gdip::GdipSetLineLinearBlend(brush.get(), 0.5f, 0.5f);
  return brush;
}

// A new transparent 32-bit ARGB bitmap of w x h.
gdip::GdipPtr<gdip::GpBitmap> new_bitmap(std::int32_t w, std::int32_t h) {
  gdip::GpBitmap* raw = nullptr;
  // With no pixel pointer and a stride of 0, GDI+ allocates the pixels itself and frees them with
  // the bitmap.
  gdip::GdipCreateBitmapFromScan0(w, h, 0, gdip::PixelFormat32bppARGB, nullptr, &raw);
  return gdip::GdipPtr<gdip::GpBitmap>(raw);
}

}  // namespace

void ShapeBox::release_members() {
  // Drops this control's own image before the base class releases its part.
  m_state.image.clear();
  ControlBase::release_members();
}

std::int32_t ShapeBox::create(win::HWND host, const CreateOptions& o) {
  // A value from begin_create ends the call before any option is stored, so the state stays as it
  // was.
  if (const auto answer = begin_create(host)) return *answer;
  m_state.shape = o.shape;
  m_state.border_colour = o.border_colour;
  m_state.border_style = o.border_style;
  m_state.border_width = o.border_width;
  m_state.image = o.image;
  m_state.image_mode = o.image_mode;
  m_state.corner_size = o.corner_size;
  m_state.fill_colour = o.fill_colour;
  m_state.fill_alpha = o.fill_alpha;
  m_state.shadow_colour = o.shadow_colour;
  // A zero or negative alpha means "not given" here and becomes 250; set_border_colour stores its
  // alpha without this default.
  m_state.border_alpha = o.border_alpha <= 0 ? 250 : o.border_alpha;
  // The shadow size is settled here from the style. It stays 0 for the other styles, which puts
  // lines drawn by draw_lined right at the control's edge.
  m_state.shadow_size =
      o.border_style == BORDER_SHADOW_INSIDE || o.border_style == BORDER_SHADOW_OUTSIDE ? SHAPE_SHADOW_SIZE : 0;
  // The state is filled before this call so that any painting during creation finds it complete.
  return create_control(host, overlay_box_options(o, CT_SHAPE));
}

std::int32_t ShapeBox::create(win::HWND host) { return create(host, CreateOptions{}); }

void ShapeBox::set_border_colour(std::int32_t colour, std::int32_t alpha) {
  // A negative colour makes draw return at once, so it hides the whole figure and not just the
  // border.
  m_state.border_colour = colour;
  m_state.border_alpha = alpha;
  redraw();
}

void ShapeBox::set_gradient(const Gradient& gradient, bool redraw_now) {
  // The gradient takes the place of the solid fill for area figures; reset is what switches it off
  // again.
  m_state.gradient_on = true;
  m_state.gradient = gradient;
  if (redraw_now) redraw();
}

Bytes ShapeBox::set_image(const Bytes& image) {
  m_state.image = image;
  redraw();
  // The caller gets its own copy of the bytes now stored.
  return m_state.image;
}

// Puts all drawing settings back to their defaults without redrawing.
void ShapeBox::reset() { m_state = {}; }

void ShapeBox::paint(PaintReason reason) {
  ControlPaint paint(*this);
  if (!paint.begin(reason)) return;
  draw(paint.canvas());
  paint.end();
}

void ShapeBox::draw(Canvas& canvas) {
  // These checks cover the whole figure: a width below 1 also suppresses the fill and picture of a
  // shape whose style has no border.
  if (m_state.border_style < 0 || m_state.shape < 0 || m_state.border_colour < 0 || m_state.border_width < 1) return;
  gdip::GpGraphics* g = canvas.graphics();
  if (g == nullptr) return;
  gdip::GdipSetInterpolationMode(g, gdip::InterpolationModeHighQualityBicubic);
  gdip::GdipSetSmoothingMode(g, gdip::SmoothingModeAntiAlias);
  // The skin lives for this one drawing, and fill_figure passes on its address, so it must outlast
  // both routes below.
  SkinState skin;
  refresh_shadow(&skin);
  const gdip::GdipPtr<gdip::GpPath> path = new_path();
  if (m_state.border_style == BORDER_RELIEF_SUNKEN || m_state.border_style == BORDER_RELIEF_RAISED) {
    draw_relief(canvas, skin, path.get());
  } else {
    draw_lined(canvas, skin, path.get());
  }
}

// Lays the picture down first and the colour over it, clipped to the path. picture_alone decides
// whether a picture shows when there is no solid fill: the lined route allows it, the relief route
// does not. A gradient shows the picture either way.
void ShapeBox::fill_figure(Canvas& canvas, SkinState& skin, gdip::GpPath* path, bool picture_alone) {
  gdip::GpGraphics* g = canvas.graphics();
  const auto w = static_cast<float>(width());
  const auto h = static_cast<float>(height());
  const ImageInRect picture{.width = w,
                            .height = h,
                            .overlay_colour = back_colour(),
                            .overlay_alpha = second_colour_value(),
                            .image = &m_state.image,
                            .mode = m_state.image_mode,
                            .skin = &skin};
  if (m_state.gradient_on && !is_line(m_state.shape)) {
    const auto brush = gradient_brush(m_state.gradient, w, h);
    gdip::GdipSetClipPath(g, path, gdip::CombineModeReplace);
    draw_image_in_rect(canvas, picture);
    if (brush) canvas.fill_path(brush.get(), path);
    return;
  }
  // The clip is set before the early return, so callers must reset it even when nothing was
  // filled.
  gdip::GdipSetClipPath(g, path, gdip::CombineModeReplace);
  // A negative colour means no fill; 0 is black and does fill.
  const bool solid = m_state.fill_colour >= 0 && m_state.fill_alpha > 0 && !is_line(m_state.shape);
  if (!solid && !picture_alone) return;
  draw_image_in_rect(canvas, picture);
  if (!solid) return;
  // Set again so that the fill does not depend on the clip the picture drawing left behind.
  gdip::GdipSetClipPath(g, path, gdip::CombineModeReplace);
  gdip::GpSolidFill* raw = nullptr;
  gdip::GdipCreateSolidFill(color_to_argb(static_cast<std::uint32_t>(m_state.fill_colour), m_state.fill_alpha & 0xFF), &raw);
  const gdip::GdipPtr<gdip::GpSolidFill> fill(raw);
  canvas.fill_path(fill.get(), path);
}

// Strokes two outlines one pixel apart in opposite tones: dark outside and light inside looks
// sunken, the reverse raised. The border colour and width are not used here, though draw still
// requires valid ones.
void ShapeBox::draw_relief(Canvas& canvas, SkinState& skin, gdip::GpPath* path) {
  const auto w = static_cast<float>(width());
  const auto h = static_cast<float>(height());
  const auto corner = static_cast<float>(m_state.corner_size);
  switch (m_state.shape) {
    case SHAPE_HORIZONTAL_LINE: gdip::GdipAddPathLine(path, 0, 0, w, 0); break;
    case SHAPE_VERTICAL_LINE: gdip::GdipAddPathLine(path, 0, 0, 0, h); break;
    case SHAPE_ELLIPSE: add_area(path, m_state.shape, 0, 0, w - 2, h - 2, corner); break;
    default: add_area(path, m_state.shape, 0, 0, w - 1, h - 1, corner); break;
  }
  fill_figure(canvas, skin, path, false);
  // Without this the clip would cut off the half of the pen that lies outside the path.
  gdip::GdipResetClip(canvas.graphics());
  const bool sunken = m_state.border_style == BORDER_RELIEF_SUNKEN;
  const std::uint32_t dark = color_to_argb(RELIEF_BLACK, RELIEF_DARK_ALPHA);
  const std::uint32_t light = color_to_argb(RELIEF_WHITE, RELIEF_LIGHT_ALPHA);
  const auto outer = new_pen(sunken ? dark : light, 2);
  canvas.draw_path(outer.get(), path);
  // Emptied so that the inner pen does not also retrace the outer figure.
  gdip::GdipResetPath(path);
  switch (m_state.shape) {
    case SHAPE_HORIZONTAL_LINE: gdip::GdipAddPathLine(path, 0, 1, w, 1); break;
    case SHAPE_VERTICAL_LINE: gdip::GdipAddPathLine(path, 1, 0, 1, h); break;
    // Insets by one pixel on each side: at w 100 the outer ellipse spans 0 to 98 and this one 1 to
    // 97. The rectangles go from 0 to 99 and 1 to 98.
    case SHAPE_ELLIPSE: add_area(path, m_state.shape, 1, 1, w - 4, h - 4, corner); break;
    case SHAPE_RECTANGLE:
    case SHAPE_ROUNDED_RECTANGLE: add_area(path, m_state.shape, 1, 1, w - 3, h - 3, corner - 3); break;
    // Other kinds have no inner figure, so the second stroke is skipped.
    default: return;
  }
  const auto inner = new_pen(sunken ? light : dark, 1);
  canvas.draw_path(inner.get(), path);
}

void ShapeBox::draw_lined(Canvas& canvas, SkinState& skin, gdip::GpPath* path) {
  gdip::GpGraphics* g = canvas.graphics();
  const auto w = static_cast<float>(width());
  const auto h = static_cast<float>(height());
  const auto s = static_cast<float>(m_state.shadow_size);
  const auto corner = static_cast<float>(m_state.corner_size);
  const auto pen = new_pen(color_to_argb(static_cast<std::uint32_t>(m_state.border_colour), m_state.border_alpha & 0xFF),
                           static_cast<float>(m_state.border_width));
  gdip::GdipSetPenDashStyle(pen.get(), dash_of(m_state.border_style));
  // Lines are moved in by the shadow size, which leaves room for the shadow on both sides.
  if (m_state.shape == SHAPE_HORIZONTAL_LINE) {
    gdip::GdipAddPathLine(path, 0, s, w, s);
  } else if (m_state.shape == SHAPE_VERTICAL_LINE) {
    gdip::GdipAddPathLine(path, s, 0, s, h);
  } else if (m_state.border_style == BORDER_SHADOW_OUTSIDE) {
    // The plain rectangle keeps its full inner size; the rounded ones lose the pixel of the pen.
    const float less = m_state.shape == SHAPE_RECTANGLE ? 0.0f : 1.0f;
    // The figure is inset on all four sides, since the shadow falls in the margin around it. With
    // w 100 and s 4, a rectangle is 92 wide and the other figures 91.
    add_area(path, m_state.shape, s, s, w - less - 2 * s, h - less - 2 * s, corner);
  } else if (m_state.border_style == BORDER_SHADOW_INSIDE) {
    // The shadow lies within the figure, so it starts at the origin and gives up s only at the
    // right and bottom.
    add_area(path, m_state.shape, 0, 0, w - s, h - s, corner);
  } else {
    add_area(path, m_state.shape, 0, 0, w - 1, h - 1, corner);
  }
  fill_figure(canvas, skin, path, true);
  // draw_shadow may subtract from the current clip, so it has to start from an unrestricted one.
  gdip::GdipResetClip(g);
  if (m_state.border_style == BORDER_SHADOW_INSIDE || m_state.border_style == BORDER_SHADOW_OUTSIDE) {
    draw_shadow(canvas, path, m_state.shadow_size, m_state.shadow_colour, width(), height(),
                m_state.border_style == BORDER_SHADOW_INSIDE);
    gdip::GdipResetClip(g);
  }
  // Stroked last so that the border stays sharp on top of the shadow.
  if (m_state.border_style != BORDER_NONE) canvas.draw_path(pen.get(), path);
}

void ShapeBox::draw_shadow(Canvas& canvas, gdip::GpPath* path, std::int32_t size, std::int32_t colour,
                           std::int32_t width, std::int32_t height, bool inside) {
  // Checked before the divisions below, where a size of 0 would divide by zero.
  if (size < 1 || width < 1 || height < 1) return;
  const std::int32_t sw = width / size;
  const std::int32_t sh = height / size;
  // A control narrower or lower than the shadow size would need an empty small bitmap, so it gets
  // no shadow.
  if (sw < 1 || sh < 1) return;
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  // The outline at full size, shrunk twice into a bitmap a size-th as large, and stretched back.
  const auto outline = new_bitmap(width, height);
  const auto small = new_bitmap(sw, sh);
  const auto blurred = new_bitmap(width, height);
  if (!outline || !small || !blurred) return;
  {
    // Each canvas lives in its own block, so it is finished with its bitmap before the next step
    // reads that bitmap as a source.
    Canvas c;
    if (!c.create_from_image(outline.get())) return;
    gdip::GdipSetInterpolationMode(c.graphics(), gdip::InterpolationModeHighQualityBicubic);
    gdip::GdipSetSmoothingMode(c.graphics(), gdip::SmoothingModeAntiAlias);
    const auto pen = new_pen(color_to_argb(static_cast<std::uint32_t>(colour), SHADOW_LINE_ALPHA), 1);
    c.draw_path(pen.get(), path);
  }
  {
    Canvas c;
    if (!c.create_from_image(small.get())) return;
    gdip::GdipSetInterpolationMode(c.graphics(), gdip::InterpolationModeHighQualityBicubic);
    gdip::GdipSetSmoothingMode(c.graphics(), gdip::SmoothingModeAntiAlias);
    // The second pass blends over the first and strengthens the faint shrunken line: a pixel at
    // 20% coverage rises to 1 - 0.8 * 0.8 = 36%.
    for (int pass = 0; pass < 2; ++pass) {
      c.draw_image_scaled(outline.get(), 0, 0, static_cast<float>(sw), static_cast<float>(sh));
    }
  }
  {
    Canvas c;
    if (!c.create_from_image(blurred.get())) return;
    gdip::GdipSetInterpolationMode(c.graphics(), gdip::InterpolationModeHighQuality);
    gdip::GdipSetCompositingQuality(c.graphics(), gdip::CompositingQualityGammaCorrected);
    // Stretching the small bitmap back to full size is what spreads the line into a soft band.
    c.draw_image_scaled(small.get(), 0, 0, w, h);
  }
  gdip::GpGraphics* g = canvas.graphics();
  // The blurred band lies on both sides of the outline; the clip keeps the half inside the path or
  // the half outside it.
  gdip::GdipSetClipPath(g, path, inside ? gdip::CombineModeReplace : gdip::CombineModeExclude);
  canvas.draw_image_scaled(blurred.get(), 0, 0, w, h);
  gdip::GdipResetClip(g);
}

}  // namespace toolkit
