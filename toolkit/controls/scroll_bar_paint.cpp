// The scroll bars' drawing: the track, the thumb and the two arrows, each from its image painter
// when that is ready, otherwise from GDI+ paths in the part colours. l, m, o and t are the bar's
// x, y, width and height truncated, a the arrow size; the vertical bar is drawn along y, the
// horizontal one along x.
#include <cmath>

#include "platform/gdiplus/gdiplus.h"
#include "toolkit/base/color.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/controls/decoded_image.h"
#include "toolkit/controls/scroll_bar.h"
#include "toolkit/core/builtin_images.h"
#include "toolkit/core/rounded_rect_path.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/gdip_objects.h"
#include "toolkit/render/paint_cycle.h"

namespace toolkit {

namespace {

// Thumb heights at or below this count as zero, so draw_thumb skips them without an exact float
// comparison.
constexpr float TOLERANCE = 1e-7f;
constexpr std::uint32_t WHITE = 0xFFFFFF;
constexpr std::uint32_t BLACK = 0x000000;
// The corner of an arrow button's path.
constexpr float ARROW_CORNER = 1;

// Rounds toward zero, so 2.9 gives 2 and -2.9 gives -2; the drawing code uses it to land on whole
// pixels.
float trunc(float v) { return std::trunc(v); }

// A vertical capsule: the bottom cap, the top cap, closed.
void add_arc_path(gdip::GpPath* path, float x, float y, float width, float height) {
  // The cap's height is the whole-pixel width. With y 0, width 10 and height 40 the bottom cap's
  // box starts at 30 and the top cap's at 0. GDI+ sweeps clockwise from the right, so the bottom
  // arc ends on the left, a line joins it to the top arc, and closing the figure adds the right
  // side.
  const float d = trunc(width);
  gdip::GdipAddPathArc(path, x, y + height - d, width, d, 0, 180);
  gdip::GdipAddPathArc(path, x, y, width, d, 180, 180);
  gdip::GdipClosePathFigure(path);
}

// The capsule along the axis, or a rectangle.
void add_part_path(gdip::GpPath* path, ScrollAxis axis, bool rounded, const RectF& r) {
  // The figure is appended to whatever the path already holds, so callers hand in a fresh path for
  // each part.
  if (!rounded) {
    gdip::GdipAddPathRectangle(path, r.x, r.y, r.width, r.height);
  } else if (axis == ScrollAxis::Vertical) {
    add_arc_path(path, r.x, r.y, r.width, r.height);
  } else {
    add_arc_rect_path(path, r.x, r.y, r.width, r.height);
  }
}

// The painter's state for a part: pressed while hovered with the button held, hover while hovered.
void paint_state(SkinState& painter, Canvas& canvas, bool hovered, bool held) {
  // A held button alone is not enough: with the pointer off the part, it is painted normal even
  // while the button is down.
  if (hovered && held) {
    painter.paint_pressed(canvas);
  } else if (hovered) {
    painter.paint_hover(canvas);
  } else {
    painter.paint_normal(canvas);
  }
}

// Places a painter across the bar (centred on its breadth) and along it.
void place_painter(SkinState& painter, ScrollAxis axis, float l, float m, float o, float t, float start,
                   float span) {
  // The image keeps its own breadth and is stretched only along the bar. In a vertical bar at l
  // 100 with o 16, an image 10 wide goes to 100 + (16 - 10) / 2 = 103; one 20 wide goes to 98 and
  // overhangs equally on both sides. The bounds must be set before the painter paints.
  const win::SIZE image = painter.normal_image_size();
  if (axis == ScrollAxis::Vertical) {
    painter.set_bounds(static_cast<std::int32_t>(trunc(l + (o - static_cast<float>(image.cx)) / 2)),
                       static_cast<std::int32_t>(trunc(start)), image.cx, static_cast<std::int32_t>(trunc(span)));
  } else {
    painter.set_bounds(static_cast<std::int32_t>(trunc(start)),
                       static_cast<std::int32_t>(trunc(m + (t - static_cast<float>(image.cy)) / 2)),
                       static_cast<std::int32_t>(trunc(span)), image.cy);
  }
}

// A gradient across the part: vertical bar from left to right, horizontal bar from top to bottom.
gdip::GdipPtr<gdip::GpLineGradient> across_gradient(ScrollAxis axis, const RectF& from_to, gdip::ARGB from,
                                                    gdip::ARGB to) {
  // Only the extent across the bar is read, so callers may leave the other dimension of from_to at
  // 0.
  if (axis == ScrollAxis::Vertical) {
    return new_line_gradient(from_to.x, from_to.y, from_to.x + from_to.width, from_to.y, from, to);
  }
  return new_line_gradient(from_to.x, from_to.y, from_to.x, from_to.y + from_to.height, from, to);
}

}  // namespace

// Fills the colour table from the base colour, the axis and the rounded look, so those must be
// settled first. It overwrites colours given through set_colours, which therefore has to come
// after it.
void ScrollBar::default_colours() {
  const auto base = static_cast<std::uint32_t>(m_state.settings.base_colour);
  const bool vertical = m_axis == ScrollAxis::Vertical;
  const auto set = [this](ScrollColour which, std::uint32_t colour, std::int32_t alpha) {
    m_colours[static_cast<std::size_t>(which)] = color_to_argb(colour, alpha);
  };
  set(ScrollColour::TrackOutline, base, 80);
  set(ScrollColour::TrackFill, base, 40);
  set(ScrollColour::ThumbHoverFill, base, 200);
  set(ScrollColour::ThumbHoverLead, WHITE, 100);
  set(ScrollColour::ThumbHoverTrail, BLACK, 30);
  // The vertical bar's idle thumb shows only its outline until the owner gives these.
  for (const ScrollColour idle : {ScrollColour::ThumbIdleFill, ScrollColour::ThumbIdleLead, ScrollColour::ThumbIdleTrail}) {
    // A zero ARGB value has zero alpha, so filling with it leaves the canvas unchanged.
    m_colours[static_cast<std::size_t>(idle)] = 0;
  }
  // This must follow the clearing loop, which would otherwise wipe these three colours. The two
  // equal shade ends give the horizontal thumb a flat tint over opaque white.
  if (!vertical) {
    set(ScrollColour::ThumbIdleFill, WHITE, 255);
    set(ScrollColour::ThumbIdleLead, base, 60);
    set(ScrollColour::ThumbIdleTrail, base, 60);
  }
  set(ScrollColour::ThumbOutline, base, m_look.rounded ? 100 : 60);
  // Both arrows get the same defaults. Each arrow's seven colours are reached by offset from its
  // first one, so they must stay consecutive in ScrollColour and in the same order for both
  // arrows; draw_arrow relies on that layout too.
  for (const auto first : {ScrollColour::FirstPressedFrom, ScrollColour::SecondPressedFrom}) {
    const auto at = [first](std::int32_t offset) { return static_cast<ScrollColour>(static_cast<std::int32_t>(first) + offset); };
    set(at(0), BLACK, 40);
    set(at(1), WHITE, 250);
    set(at(2), WHITE, 250);
    set(at(3), WHITE, 100);
    set(at(4), BLACK, 80);
    set(at(5), WHITE, 100);
    set(at(6), BLACK, 60);
  }
}

// An empty entry keeps the current colour, so an owner can change a single part. Only a flag of
// exactly 1 redraws; with other values the new colours wait for the next painting.
void ScrollBar::set_colours(const ScrollColourChanges& colours, std::int32_t redraw_flag) {
  for (std::size_t i = 0; i < SCROLL_COLOUR_COUNT; ++i) {
    if (colours[i]) m_colours[i] = *colours[i];
  }
  if (redraw_flag == 1) redraw();
}

void ScrollBar::set_images(const ScrollImages& images) {
  // The painters are replaced as a set, so a part whose new painter is not ready falls back to its
  // drawn form.
  m_state.images = images;
  paint(PAINT_FULL);
}

void ScrollBar::paint(PaintReason reason) {
  // Drawing may lead back into paint; the flag makes such a nested call return at once instead of
  // recursing.
  if (m_state.painting) return;
  m_state.painting = true;
  // Clears the flag on each way out, including the early returns below. It is declared before the
  // ControlPaint, so it is destroyed after it and the flag still covers that object's cleanup.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{m_state.painting};
  if (m_state.settings.hover_reveal && m_state.hover_part == ScrollPart::None) {
    // Hidden until the pointer comes: the layer keeps what the last fade left in it.
    if (rebuild_offscreen_dc(reason, LayerStart::Covered) != 0 && reason.code() == PAINT_FULL) refresh();
    return;
  }
  ControlPaint paint(*this);
  // When begin refuses, nothing is drawn and end is not called.
  if (!paint.begin(reason)) return;
  draw(paint.canvas());
  paint.end();
}

// Draws the bar into a separate device context and queues that picture for a fade, where paint
// draws straight through ControlPaint. In hover-reveal mode with no part hovered, draw adds
// nothing, so the queued picture carries no bar and the fade leads to the hidden state.
void ScrollBar::paint_animated() {
  // With a capture pending the bar is painted directly and no fade is queued.
  if (capture_pending()) {
    paint(PAINT_FULL);
    return;
  }
  const win::HWND host = get_host_window();
  const win::HDC dc = new_control_dc();
  if (dc == 0) return;
  Canvas canvas;
  if (canvas.create_from_hdc(dc, std::nullopt, get_index(), host)) {
    set_custom_draw_args(0, 0, 0, 0, std::string());
    draw(canvas);
    // This step still needs the canvas's graphics object as well as the device context, so it
    // comes before the release.
    finish_control_paint(host, custom_draw_routine(), custom_draw_enabled() ? 1 : 0, get_index(), canvas.graphics(), dc);
    // The graphics object has to let go of the device context before the queue receives it.
    canvas.release();
  }
  // The queue takes the picture over and blends it into the layer.
  queue_animation(dc, {.period_ms = SCROLL_FADE_PERIOD_MS});
}

void ScrollBar::draw(Canvas& canvas) {
  const Settings& s = m_state.settings;
  // A maximum of 1 or less leaves nothing to scroll, so no part is drawn, not even the track.
  if ((s.hover_reveal && m_state.hover_part == ScrollPart::None) || s.maximum <= 1) return;
  const DrawLabels labels(*this, m_state.position, s.maximum, s.minimum, 0, SCROLL_DRAW_ARG_NAMES);
  gdip::GpGraphics* g = canvas.graphics();
  gdip::GdipSetInterpolationMode(g, gdip::InterpolationModeHighQualityBilinear);
  gdip::GdipSetSmoothingMode(g, gdip::SmoothingModeAntiAlias);
  const float l = trunc(m_state.bar.x);
  const float m = trunc(m_state.bar.y);
  const float o = trunc(m_state.bar.width);
  const float t = trunc(m_state.bar.height);
  draw_track(canvas, l, m, o, t);
  // The clamp is written back to the state, so draw_thumb and later readers see the enlarged
  // height while the thumb's y stays put. It has to precede draw_thumb, which tests the height.
  // The horizontal thumb's length is its width and is not clamped here.
  if (m_axis == ScrollAxis::Vertical && m_state.thumb.height < SCROLL_MIN_DRAWN_THUMB) {
    m_state.thumb.height = SCROLL_MIN_DRAWN_THUMB;
  }
  draw_thumb(canvas, l, m, o, t);
  if (m_look.arrow_size > 0) {
    draw_arrow(canvas, true, l, m, o, t);
    draw_arrow(canvas, false, l, m, o, t);
  }
}

void ScrollBar::draw_track(Canvas& canvas, float l, float m, float o, float t) {
  // An arrow size of 0 makes the image track start at the bar's own edge. With t 200 and a 16, the
  // vertical track starts at m + 16 and is 200 - 32 - 2 = 166 long; a horizontal bar 200 wide gets
  // 168.
  const auto a = static_cast<float>(m_look.arrow_size);
  const bool vertical = m_axis == ScrollAxis::Vertical;
  SkinState& painter = m_state.images.track;
  if (painter.is_ready()) {
    if (vertical) {
      place_painter(painter, m_axis, l, m, o, t, m + a, t - 2 * a - 2);
    } else {
      place_painter(painter, m_axis, l, m, o, t, l + a, o - 2 * a);
    }
    painter.paint_normal(canvas);
    return;
  }
  // With arrows the track runs between them; without, it is half as broad, centred.
  RectF track;
  // Without arrows, a vertical bar with o 16 gets a track 8 wide starting at l + 3; a horizontal
  // one with t 16 gets a track 8 high starting at m + 4.
  if (vertical) {
    track = m_look.arrow_size > 0 ? RectF{l, m + a, o, t - 2 * a - 2} : RectF{l + o / 4 - 1, m, o / 2, t - 2};
  } else {
    track = m_look.arrow_size > 0 ? RectF{l + a, m, o - 2 * a, t} : RectF{l, m + t / 4, o, t / 2};
  }
  // Only the square look with arrows has a track outline. The breadth is cut by one because a pen
  // line at x + width would fall on the pixel just past the track.
  if (!m_look.rounded && m_look.arrow_size > 0) {
    auto outline = new_pen(colour(ScrollColour::TrackOutline));
    if (vertical) {
      canvas.draw_rectangle(outline.get(), track.x, track.y, track.width - 1, track.height);
    } else {
      canvas.draw_rectangle(outline.get(), track.x, track.y, track.width, track.height - 1);
    }
  }
  auto path = new_path();
  add_part_path(path.get(), m_axis, m_look.rounded, track);
  auto fill = new_solid_fill(colour(ScrollColour::TrackFill));
  // The fill goes over the outline; the default fill is translucent, so the outline shows through
  // it.
  canvas.fill_path(fill.get(), path.get());
}

void ScrollBar::draw_thumb(Canvas& canvas, float l, float m, float o, float t) {
  // The vertical thumb's length and the horizontal thumb's breadth are both its height.
  if (disabled() != 0 || m_state.thumb.height <= TOLERANCE) return;
  const bool hovered = m_state.hover_part == ScrollPart::Thumb;
  SkinState& painter = m_state.images.thumb;
  if (painter.is_ready()) {
    // The painter's span is one pixel short of the thumb, like the path built below.
    place_painter(painter, m_axis, l, m, o, t, lead(m_state.thumb), length(m_state.thumb) - 1);
    paint_state(painter, canvas, hovered, m_state.button_down);
    return;
  }
  auto path = new_path();
  // The path is a pixel smaller each way so that the outline's far edges stay within the thumb: a
  // 12 by 40 thumb gives an 11 by 39 path.
  add_part_path(path.get(), m_axis, m_look.rounded,
                {m_state.thumb.x, m_state.thumb.y, m_state.thumb.width - 1, m_state.thumb.height - 1});
  // The gradient starts one pixel before the thumb so that its repeating pattern does not restart
  // on the part's first edge. For x 10 and width 12 it runs from 9 to 22, while the path spans 10
  // to 21.
  const RectF gradient = m_axis == ScrollAxis::Vertical
                             ? RectF{m_state.thumb.x - 1, m_state.thumb.y, m_state.thumb.width + 1, 0}
                             : RectF{m_state.thumb.x, m_state.thumb.y - 1, 0, m_state.thumb.height + 1};
  if (hovered) {
    auto fill = new_solid_fill(colour(ScrollColour::ThumbHoverFill));
    // The solid colour goes first; the shade's default alphas, 100 falling to 30, are meant to be
    // blended over it.
    canvas.fill_path(fill.get(), path.get());
    auto shade = across_gradient(m_axis, gradient, colour(ScrollColour::ThumbHoverLead),
                                 colour(ScrollColour::ThumbHoverTrail));
    canvas.fill_path(shade.get(), path.get());
  } else {
    // A thumb between arrows has no solid base when idle: the shade falls directly on the track.
    if (m_look.arrow_size == 0) {
      auto fill = new_solid_fill(colour(ScrollColour::ThumbIdleFill));
      canvas.fill_path(fill.get(), path.get());
    }
    auto shade = across_gradient(m_axis, gradient, colour(ScrollColour::ThumbIdleLead),
                                 colour(ScrollColour::ThumbIdleTrail));
    canvas.fill_path(shade.get(), path.get());
  }
  auto outline = new_pen(colour(ScrollColour::ThumbOutline));
  // The outline is stroked last so that the fills do not cover its inner half.
  canvas.draw_path(outline.get(), path.get());
}

void ScrollBar::draw_arrow(Canvas& canvas, bool first, float l, float m, float o, float t) {
  const RectF& arrow = first ? m_state.first_arrow : m_state.second_arrow;
  const bool hovered = m_state.hover_part == (first ? ScrollPart::FirstArrow : ScrollPart::SecondArrow);
  SkinState& painter = first ? m_state.images.first_arrow : m_state.images.second_arrow;
  // A ready image stands for the whole button, so neither the drawn frame nor the glyph is added.
  if (painter.is_ready()) {
    place_painter(painter, m_axis, l, m, o, t, lead(arrow), length(arrow) - 1);
    paint_state(painter, canvas, hovered, m_state.button_down);
    return;
  }
  // The second arrow's colours follow the first's at the same distance.
  const std::int32_t shift =
      first ? 0 : static_cast<std::int32_t>(ScrollColour::SecondPressedFrom) - static_cast<std::int32_t>(ScrollColour::FirstPressedFrom);
  // Callers name the first arrow's colour and get the matching one for the arrow being drawn.
  const auto own = [this, shift](ScrollColour which) {
    return colour(static_cast<ScrollColour>(static_cast<std::int32_t>(which) + shift));
  };
  auto path = new_path();
  add_rounded_rect_path(path.get(), arrow.x, arrow.y, arrow.width - 1, arrow.height - 1, ARROW_CORNER);
  // An idle arrow of a rounded bar matches neither branch, so only its glyph appears.
  if (hovered) {
    auto shade = m_state.button_down ? across_gradient(m_axis, arrow, own(ScrollColour::FirstPressedFrom),
                                                 own(ScrollColour::FirstPressedTo))
                               : across_gradient(m_axis, arrow, own(ScrollColour::FirstHoverFrom),
                                                 own(ScrollColour::FirstHoverTo));
    canvas.fill_path(shade.get(), path.get());
    auto outline = new_pen(own(ScrollColour::FirstOutline));
    canvas.draw_path(outline.get(), path.get());
  } else if (!m_look.rounded) {
    auto fill = new_solid_fill(own(ScrollColour::FirstIdleFill));
    canvas.fill_path(fill.get(), path.get());
    auto outline = new_pen(own(ScrollColour::FirstIdleOutline));
    canvas.draw_path(outline.get(), path.get());
  }
  // The glyph points toward its end of the bar.
  DecodedImage glyph(m_look.rounded ? builtin_images().arrow_image : builtin_images().scroll_bar_image);
  // The button is already painted by now, so an image that does not decode costs only the glyph.
  if (glyph.handle() == nullptr) return;
  const bool vertical = m_axis == ScrollAxis::Vertical;
  // The source image points down: it is used unturned at the bottom, a half turn points it up, a
  // clockwise quarter turn left and three quarter turns right. A replacement image must point down
  // too.
  const gdip::RotateFlipType turn = vertical ? (first ? gdip::Rotate180FlipNone : gdip::RotateNoneFlipNone)
                                             : (first ? gdip::Rotate90FlipNone : gdip::Rotate270FlipNone);
  gdip::GdipImageRotateFlip(glyph.handle(), turn);
  // Quarter turns swap the sides, so a 12 by 8 image takes up 8 by 12 in a horizontal bar.
  const auto gw = static_cast<float>(vertical ? glyph.width : glyph.height);
  const auto gh = static_cast<float>(vertical ? glyph.height : glyph.width);
  // In the rounded look the glyph moves one pixel toward its own end of the bar.
  const float nudge = m_look.rounded ? (first ? -1.0f : 1.0f) : 0.0f;
  // Truncating puts the glyph on whole pixels, which keeps it from being smeared: a 7-wide glyph
  // in a 16-wide arrow at x 0 goes to 4, not 4.5.
  const float x = trunc(arrow.x + (arrow.width - gw) / 2 + (vertical ? 0 : nudge));
  const float y = trunc(arrow.y + (arrow.height - gh) / 2 + (vertical ? nudge : 0));
  canvas.draw_image_scaled(glyph.handle(), x, y);
}

}  // namespace toolkit
