// TrackBar painting: the panel, the track, the seek mark, the filled part up to the thumb's centre
// and the thumb, each from the colours (colour mode) or from its skin painter (image mode). Every
// brush, pen and path lives within the layer that uses it.
//
// The layers are written for a horizontal slider in (along, across) terms; Frame::rect turns them
// into the control's x and y, so a vertical slider is the same drawing with the axes exchanged.
#include <cmath>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "toolkit/base/color.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/controls/slider.h"
#include "toolkit/core/rounded_rect_path.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/gdip_objects.h"

namespace toolkit {

namespace {

using gdip::ARGB;

constexpr std::int32_t WHITE = 0xFFFFFF;
constexpr std::int32_t BLACK = 0x000000;

// The panel: its outline's and body's corner sizes and colours.
constexpr float PANEL_OUTLINE_CORNER = 5;
constexpr float PANEL_BODY_CORNER = 3;
constexpr std::int32_t PANEL_OUTLINE_ALPHA = 30;
constexpr std::int32_t PANEL_TOP_ALPHA = 160;
constexpr std::int32_t PANEL_BOTTOM_ALPHA = 30;
// The colour-mode track: a white ground under a tint of the track colour, a faint outline.
constexpr float TRACK_CORNER = 1;
constexpr std::int32_t TRACK_GROUND_ALPHA = 200;
constexpr std::int32_t TRACK_TINT_FROM_ALPHA = 80;
constexpr std::int32_t TRACK_TINT_TO_ALPHA = 60;
constexpr std::int32_t OUTLINE_ALPHA = 80;
// The colour-mode seek mark.
constexpr std::int32_t MARK_THICKNESS = 2;
constexpr std::int32_t MARK_OUTLINE_ALPHA = 150;
constexpr std::int32_t MARK_FILL_ALPHA = 200;
// The colour-mode filled part.
constexpr std::int32_t FILL_ALPHA = 200;
// The colour-mode thumb's rim.
constexpr std::int32_t THUMB_RIM_ALPHA = 100;

float truncf(double value) { return static_cast<float>(std::trunc(value)); }

// A gradient over a path from its centre colour to one colour at its edge.
gdip::GdipPtr<gdip::GpPathGradient> edge_gradient(gdip::GpPath* path, ARGB centre, ARGB edge) {
  gdip::GpPathGradient* raw = nullptr;
  gdip::GdipCreatePathGradientFromPath(path, &raw);
  gdip::GdipPtr<gdip::GpPathGradient> brush(raw);
  gdip::GdipSetPathGradientCenterColor(brush.get(), centre);
  std::int32_t count = 1;
  gdip::GdipSetPathGradientSurroundColorsWithCount(brush.get(), &edge, &count);
  return brush;
}

}  // namespace

// What every layer reads: the axes, the track and the thumb along the axis, the hover state.
struct TrackBar::Frame {
  bool vertical = false;
  float width = 0;
  float height = 0;
  // The track: start and end along the axis, its length, the band's start across.
  std::int32_t start = 0;
  std::int32_t end = 0;
  std::int32_t length = 0;
  std::int32_t band = 0;
  // The thumb along and across the axis.
  std::int32_t thumb_start = 0;
  std::int32_t thumb_end = 0;
  std::int32_t thumb_across = 0;
  std::int32_t thumb_across_end = 0;
  // The thumb's centre along the axis, from the track start.
  double centre = 0;
  std::int32_t margin = 0;
  bool hot = false;
  bool at_maximum = false;

  // A rectangle given along and across the axis, in the control's x and y.
  RectF rect(double along, double across, double along_size, double across_size) const {
    const auto a = static_cast<float>(along);
    const auto c = static_cast<float>(across);
    const auto as = static_cast<float>(along_size);
    const auto cs = static_cast<float>(across_size);
    return vertical ? RectF{c, a, cs, as} : RectF{a, c, as, cs};
  }
  // The size of an image across the axis.
  std::int32_t across_size(win::SIZE image) const { return vertical ? image.cx : image.cy; }
};

void TrackBar::paint(PaintReason reason) {
  ControlPaint paint(*this, {.plain_only = true, .exclusive = true});
  if (!paint.begin(reason)) return;
  {
    const DrawLabels labels(*this, m_state.position, m_state.settings.maximum, m_state.settings.minimum, std::nullopt,
                            SLIDER_DRAW_ARG_NAMES);
    draw(paint.canvas());
  }
  paint.end();
}

void TrackBar::draw(Canvas& canvas) {
  gdip::GpGraphics* g = canvas.graphics();
  if (g == nullptr) return;
  gdip::GdipSetSmoothingMode(g, gdip::SmoothingModeAntiAlias);
  gdip::GdipSetInterpolationMode(g, gdip::InterpolationModeHighQualityBilinear);
  const win::RECT& t = m_state.thumb_rect;
  Frame f;
  f.vertical = m_state.settings.vertical;
  f.width = static_cast<float>(width());
  f.height = static_cast<float>(height());
  f.start = m_state.track_rect.left;
  f.end = m_state.track_rect.right;
  f.length = f.end - f.start;
  f.band = m_state.track_rect.top;
  f.thumb_start = m_state.settings.vertical ? t.top : t.left;
  f.thumb_end = m_state.settings.vertical ? t.bottom : t.right;
  f.thumb_across = m_state.settings.vertical ? t.left : t.top;
  f.thumb_across_end = m_state.settings.vertical ? t.right : t.bottom;
  f.centre = f.thumb_start - f.start + (f.thumb_end - f.thumb_start) / 2.0;
  f.margin = m_margin;
  f.hot = hovered();
  f.at_maximum = m_state.position == m_state.settings.maximum;
  draw_panel(canvas, f);
  draw_track(canvas, f);
  draw_mark(canvas, f);
  draw_fill(canvas, f);
  draw_thumb(canvas, f);
}

void TrackBar::paint_skin(Canvas& canvas, SkinState& skin, const RectF& dest, const std::optional<RectF>& clip) {
  skin.set_bounds(static_cast<std::int32_t>(dest.x), static_cast<std::int32_t>(dest.y),
                  static_cast<std::int32_t>(dest.width), static_cast<std::int32_t>(dest.height));
  gdip::GpGraphics* g = canvas.graphics();
  if (clip) gdip::GdipSetClipRect(g, clip->x, clip->y, clip->width, clip->height, gdip::CombineModeIntersect);
  if (hovered()) {
    skin.paint_hover(canvas);
  } else {
    skin.paint_normal(canvas);
  }
  if (clip) gdip::GdipResetClip(g);
}

void TrackBar::draw_panel(Canvas& canvas, const Frame& f) {
  if (!m_state.settings.show_panel) return;
  auto outline = new_path();
  add_rounded_rect_path(outline.get(), 0, 0, f.width - 1, f.height - 1, PANEL_OUTLINE_CORNER);
  auto pen = new_pen(argb(BLACK, PANEL_OUTLINE_ALPHA));
  canvas.draw_path(pen.get(), outline.get());
  auto body = new_path();
  add_rounded_rect_path(body.get(), 1, 1, f.width - 2, f.height - 2, PANEL_BODY_CORNER);
  auto shade = f.vertical ? new_line_gradient(0, 0, f.width - 1, 0, argb(WHITE, PANEL_TOP_ALPHA), argb(BLACK, PANEL_BOTTOM_ALPHA))
                          : new_line_gradient(0, 0, 0, f.height - 1, argb(WHITE, PANEL_TOP_ALPHA), argb(BLACK, PANEL_BOTTOM_ALPHA));
  canvas.fill_path(shade.get(), body.get());
}

RectF TrackBar::skin_place(const Frame& f, const SkinState& skin, bool hot) {
  const std::int32_t thickness = f.across_size(hot ? skin.hover_image_size() : skin.normal_image_size());
  std::int32_t across = f.band;
  std::int32_t across_size = TRACK_BAND;
  if (thickness > TRACK_BAND) {
    across = static_cast<std::int32_t>(std::trunc(f.band + (TRACK_BAND - thickness) / 2.0));
    across_size = thickness;
  }
  return f.rect(f.start + f.margin, across, f.length - 2 * f.margin, across_size);
}

void TrackBar::draw_track(Canvas& canvas, const Frame& f) {
  if (m_state.image_mode) {
    // Only the part after the thumb's centre shows the track image.
    const RectF dest = skin_place(f, m_track_skin, f.hot);
    const float dest_across = f.vertical ? dest.x : dest.y;
    const float dest_thickness = f.vertical ? dest.width : dest.height;
    const float from = truncf(f.centre);
    paint_skin(canvas, m_track_skin, dest, f.rect(from, dest_across, truncf(f.end - from - f.margin), dest_thickness));
    return;
  }
  const std::int32_t thickness = m_look.track_thickness;
  const RectF r = f.rect(f.start, f.band + (TRACK_BAND - thickness) / 2, f.length, thickness);
  auto path = new_path();
  add_rounded_rect_path(path.get(), r.x, r.y, r.width, r.height, TRACK_CORNER);
  auto ground = new_solid_fill(argb(WHITE, TRACK_GROUND_ALPHA));
  canvas.fill_path(ground.get(), path.get());
  const float to_x = f.vertical ? r.x + r.width : r.x;
  const float to_y = f.vertical ? r.y : r.y + r.height;
  auto tint = new_line_gradient(r.x, r.y, to_x, to_y, argb(m_colours.track, TRACK_TINT_FROM_ALPHA),
                                argb(m_colours.track, TRACK_TINT_TO_ALPHA));
  canvas.fill_path(tint.get(), path.get());
  auto pen = new_pen(argb(BLACK, OUTLINE_ALPHA));
  canvas.draw_path(pen.get(), path.get());
}

void TrackBar::draw_mark(Canvas& canvas, const Frame& f) {
  if (!m_state.settings.seek_mode) return;
  // The length is in value units, scaled to the track; a maximum of 0 has no scale and no mark.
  const std::int32_t length =
      m_state.settings.maximum != 0
          ? static_cast<std::int32_t>(
                std::trunc(static_cast<double>(m_state.settings.mark_length) * f.length / m_state.settings.maximum))
          : 0;
  if (m_state.image_mode) {
    if (!m_mark_skin.is_ready()) return;
    // The image starts at the track start.
    const RectF dest = f.rect(f.start, f.band, length, TRACK_BAND);
    paint_skin(canvas, m_mark_skin, dest, dest);
    return;
  }
  const std::int32_t start = m_state.settings.mark_start + f.start - 1;
  const RectF r = f.rect(start + 2, f.band + 1, length - 3, MARK_THICKNESS);
  auto pen = new_pen(argb(m_colours.mark, MARK_OUTLINE_ALPHA));
  canvas.draw_rectangle(pen.get(), r.x, r.y, r.width, r.height);
  auto fill = new_solid_fill(argb(m_colours.mark, MARK_FILL_ALPHA));
  canvas.fill_rectangle(fill.get(), r.x, r.y, r.width, r.height);
}

void TrackBar::draw_fill(Canvas& canvas, const Frame& f) {
  if (m_state.image_mode) {
    const RectF dest = skin_place(f, m_fill_skin, f.hot);
    const float dest_along = f.vertical ? dest.y : dest.x;
    const float dest_across = f.vertical ? dest.x : dest.y;
    const float dest_thickness = f.vertical ? dest.width : dest.height;
    const float shown = f.at_maximum ? static_cast<float>(f.length) : truncf(f.centre - f.margin);
    paint_skin(canvas, m_fill_skin, dest, f.rect(dest_along, dest_across, shown, dest_thickness));
    return;
  }
  // From the track start to the thumb's centre; the whole track at the maximum.
  const std::int32_t thickness = m_look.fill_thickness;
  const double reach =
      f.at_maximum ? f.length : std::trunc(f.thumb_start - f.start - 1 + (f.thumb_end - f.thumb_start) / 2.0);
  RectF r = f.rect(f.start, f.band + (TRACK_BAND - thickness) / 2, reach, thickness);
  if (f.vertical) {
    r.y += 1;
    r.height -= 1;
  }
  auto pen = new_pen(argb(m_colours.fill, FILL_ALPHA));
  canvas.draw_rectangle(pen.get(), r.x, r.y, r.width, r.height);
  auto fill = new_solid_fill(argb(m_colours.fill, FILL_ALPHA));
  canvas.fill_rectangle(fill.get(), r.x, r.y, r.width, r.height);
}

void TrackBar::draw_thumb(Canvas& canvas, const Frame& f) {
  const std::int32_t size_along = f.thumb_end - f.thumb_start;
  const std::int32_t size_across = f.thumb_across_end - f.thumb_across;
  if (m_state.image_mode) {
    const win::SIZE image = f.hot ? m_thumb_skin.hover_image_size() : m_thumb_skin.normal_image_size();
    const std::int32_t image_along = f.vertical ? image.cy : image.cx;
    const std::int32_t image_across = f.across_size(image);
    const double along = std::trunc(f.thumb_start + (size_along - image_along) / 2.0);
    const double across = std::trunc(f.thumb_across + (size_across - image_across + 1) / 2.0 + 1);
    paint_skin(canvas, m_thumb_skin, f.rect(along, across, size_along, size_across), std::nullopt);
    return;
  }
  // A disc centred across on the band's centre line and along on the thumb, kept on the track.
  const std::int32_t d = f.hot ? m_look.thumb_hot_diameter : m_look.thumb_diameter;
  const double across = std::trunc(f.band + TRACK_BAND / 2.0 - d / 2.0);
  double along = std::trunc(f.thumb_start + (size_along - d) / 2.0);
  if (f.thumb_end >= f.end) along = f.end - d + 1;
  if (f.thumb_start <= f.start) along = f.start;
  const RectF r = f.rect(along, across, d, d);
  auto disc = new_path();
  gdip::GdipAddPathEllipse(disc.get(), r.x, r.y, r.width, r.height);
  auto white = new_solid_fill(argb(WHITE, 255));
  canvas.fill_path(white.get(), disc.get());
  auto rim = edge_gradient(disc.get(), argb(WHITE, 255), argb(m_colours.thumb_rim, THUMB_RIM_ALPHA));
  canvas.fill_path(rim.get(), disc.get());
  auto pen = new_pen(argb(BLACK, OUTLINE_ALPHA));
  canvas.draw_path(pen.get(), disc.get());
}

}  // namespace toolkit
