/*
 * Lays out, paints and hit-tests a two-part step button and turns pointer events into step calls.
 * The hot part in `m_state` joins the halves: the pointer handlers set it, `step` reads it to
 * choose the sign, and `draw_part` reads it to choose the shading. `lay_out` fills `m_parts`,
 * which both drawing and hit testing use, so it has to run before either gives a useful answer.
 * Drawing then goes from `paint` through `draw_part`, which picks, turns and places an arrow and
 * hands it to `colour_matrix_image`.
 */
#include "toolkit/controls/spin_button.h"

#include <cmath>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/win/user.h"
#include "toolkit/base/color.h"
#include "toolkit/controls/control_paint.h"
#include "toolkit/core/builtin_images.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/graphics/gdip_image.h"
#include "toolkit/graphics/gdip_objects.h"
#include "toolkit/graphics/image_size.h"

namespace toolkit {

namespace {

// The look of a part: the white wash under the plain look, the gradient's alphas from top to
// bottom by state, the outline.
constexpr std::int32_t WASH_ALPHA = 180;
struct GradientAlphas {
  std::int32_t top;
  std::int32_t bottom;
};
// Pressed runs from the stronger alpha down to the weaker, the reverse of the other two states, so
// a held part looks sunken.
constexpr GradientAlphas PRESSED_ALPHAS{180, 100};
constexpr GradientAlphas HOVER_ALPHAS{50, 100};
constexpr GradientAlphas NORMAL_ALPHAS{100, 180};
constexpr std::int32_t OUTLINE_ALPHA = 80;

// The larger arrow: a 10 x 10 triangle pointing right, mid grey, its rows covering these many
// pixels from column 3, the last pixel of each row half covered.
constexpr int LARGE_ARROW_SIZE = 10;
constexpr int LARGE_ARROW_COLUMN = 3;
// The widest rows cover 7 pixels from column 3, so they end at column 9, the bitmap's last; a
// wider row or a later start column would run outside it.
constexpr int LARGE_ARROW_ROWS[LARGE_ARROW_SIZE] = {1, 2, 4, 6, 7, 7, 6, 4, 2, 1};
constexpr gdip::ARGB LARGE_ARROW_COLOUR = 0xFF777777;
constexpr gdip::ARGB LARGE_ARROW_EDGE = 0x80777777;

// Which arrow a part shows and how it is turned (the small arrow points down, the larger one right).
struct ArrowLook {
  bool large = false;
  gdip::RotateFlipType turn = gdip::RotateNoneFlipNone;
};

// The larger arrow appears only when stacked with the style flag, turned 270 degrees to point up
// and 90 to point down. Side by side, the flag keeps the small arrow but makes it point up and
// down instead of left and right.
ArrowLook arrow_look(SpinOrientation orientation, SpinPart part, bool style_flag) {
  const bool first = part == SpinPart::First;
  if (orientation == SpinOrientation::Stacked) {
    if (style_flag) return {true, first ? gdip::Rotate270FlipNone : gdip::Rotate90FlipNone};
    return {false, first ? gdip::Rotate180FlipNone : gdip::RotateNoneFlipNone};
  }
  if (style_flag) return {false, first ? gdip::Rotate180FlipNone : gdip::RotateNoneFlipNone};
  return {false, first ? gdip::Rotate90FlipNone : gdip::Rotate270FlipNone};
}

// Rounds halves upwards, for negative values too: 7.5 gives 8 and -2.5 gives -2, where a plain
// cast would cut towards zero.
std::int32_t nearest(double v) { return static_cast<std::int32_t>(std::floor(v + 0.5)); }

// Where a part's arrow of w x h goes in the part's rectangle r.
win::POINT arrow_origin(SpinOrientation orientation, SpinPart part, bool style_flag, const win::RECT& r, int w,
                        int h) {
  // The formulas lean on `lay_out`: the first part starts at 0, 0, stacked parts have left 0 and
  // side-by-side parts have top 0, so those terms are left out. A layout with an offset first part
  // would need them back.
  const bool first = part == SpinPart::First;
  if (orientation == SpinOrientation::Stacked) {
    if (first) {
      const std::int32_t x = nearest((r.right - w) / 2.0) - 1;
      // With the style flag the arrow sits one pixel from the edge facing the other part; without
      // it, it is centred in the height.
      return {x, style_flag ? r.bottom - h - 1 : nearest((r.bottom - h) / 2.0) - 1};
    }
    const std::int32_t x = nearest((r.right - r.left - w) / 2.0) - 1;
    return {x, style_flag ? r.top + 1 : r.top + nearest((r.bottom - r.top - h) / 2.0)};
  }
  const std::int32_t y = nearest((r.bottom - h) / 2.0);
  if (style_flag) return {first ? r.right - w - 1 : r.left + 1, y};
  return {first ? nearest((r.right - w) / 2.0) : r.left + nearest((r.right - r.left - w) / 2.0), y};
}

void load_large_arrow(GdipImage& image) {
  gdip::GpBitmap* bitmap = nullptr;
  // With no pixel data passed in, GDI+ allocates the bitmap itself with clear pixels, so only the
  // covered ones need setting.
  gdip::GdipCreateBitmapFromScan0(LARGE_ARROW_SIZE, LARGE_ARROW_SIZE, 0, gdip::PixelFormat32bppARGB, nullptr,
                                  &bitmap);
  // On failure the image keeps no handle, and `draw_part` then leaves the arrow out.
  if (bitmap == nullptr) return;
  for (int y = 0; y < LARGE_ARROW_SIZE; ++y) {
    const int covered = LARGE_ARROW_ROWS[y];
    for (int i = 0; i < covered; ++i) {
      // A one-pixel row stays fully covered; otherwise its only pixel would be the half-covered
      // edge and the triangle's tips would fade.
      gdip::GdipBitmapSetPixel(bitmap, LARGE_ARROW_COLUMN + i, y,
                               i + 1 == covered && covered > 1 ? LARGE_ARROW_EDGE : LARGE_ARROW_COLOUR);
    }
  }
  image.set_handle(bitmap);
}

// How much of its alpha a highlighted pixel gains in red, green and blue.
struct Tint {
  float red, green, blue;
};

Tint tint_of(std::optional<HighlightTint> tint) {
  if (!tint) return {0.8F, 0, 0};
  switch (*tint) {
    case HighlightTint::Red: return {1, 0, 0};
    case HighlightTint::Green: return {0, 1, 0};
    case HighlightTint::Blue: return {0, 0, 1};
    case HighlightTint::Mixed: break;
  }
  // Reached by Mixed, and by a value outside the enumeration.
  return {1, 0.3F, 0.5F};
}

}  // namespace

void colour_matrix_image(Canvas& canvas, gdip::GpImage* image, float x, float y, float box_width, float box_height,
                         bool highlight, std::optional<HighlightTint> tint) {
  const ImageSize size = image_size_of(image);
  const auto w = static_cast<float>(size.width);
  const auto h = static_cast<float>(size.height);
  const float left = x + box_width / 2 - w / 2;
  const float top = y + box_height / 2 - h / 2;
  if (!highlight) {
    canvas.draw_image_scaled(image, left, top);
    return;
  }
  constexpr int ALPHA_ROW = 3;
  const Tint t = tint_of(tint);
  gdip::ColorMatrix m;
  for (int i = 0; i < 5; ++i) m.m[i][i] = 1;
  // The alpha row adds a share of the pixel's alpha to each colour. With Red, an opaque grey of
  // 119, 119, 119 gets 119 + 255 in red, which is cut off at 255, giving 255, 119, 119. Fully
  // clear pixels gain nothing, so the tint keeps to the image's shape.
  m.m[ALPHA_ROW][0] = t.red;
  m.m[ALPHA_ROW][1] = t.green;
  m.m[ALPHA_ROW][2] = t.blue;
  gdip::GpImageAttributes* raw = nullptr;
  gdip::GdipCreateImageAttributes(&raw);
  const gdip::GdipPtr<gdip::GpImageAttributes> attributes(raw);
  gdip::GdipSetImageAttributesColorMatrix(attributes.get(), gdip::ColorAdjustTypeBitmap, 1, &m, nullptr,
                                          gdip::ColorMatrixFlagsDefault);
  canvas.draw_image_part_scaled(image, left, top, w, h, 0, 0, w, h, std::nullopt, attributes.get());
}

std::int32_t SpinButton::create(win::HWND host, const CreateOptions& o) {
  if (const auto answer = begin_create(host)) return *answer;
  m_state.look = o.look;
  // Creation puts the gap back to its default, so a gap set beforehand is lost; the split and the
  // style flag are left as they were.
  m_gap = SPIN_DEFAULT_GAP;
  // Fills in the default size where none was given, which is what makes reading width and height
  // below valid.
  const Placement place = o.place.sized(CreateOptions::DEFAULT_SIZE);
  // Laid out before the creating paint, so a new button shows its parts at once.
  lay_out(*place.width, *place.height);
  return create_control(host, {.place = place, .visible = o.visible, .type = CT_SPIN});
}

bool SpinButton::set_style_flag(bool flag) {
  if (flag != m_style_flag) {
    m_style_flag = flag;
    paint(PAINT_FULL);
  }
  return m_style_flag;
}

std::int32_t SpinButton::set_gap(std::int32_t gap) {
  m_gap = gap;
  return m_gap;
}

void SpinButton::layout_parts() { lay_out(width(), height()); }

// Works in halves of the gap around the middle less one pixel. A 60 x 25 button side by side with
// gap 2 gets a first part from 0 to trunc(30 - 1 - 1) = 28 and a second from trunc(29 + 1) = 30 to
// 60.
void SpinButton::lay_out(std::int32_t w, std::int32_t h) {
  const double g = m_gap / 2.0;
  const auto trunc = [](double v) { return static_cast<std::int32_t>(v); };
  if (m_state.look.orientation == SpinOrientation::Stacked) {
    const std::int32_t a = trunc(h / 2.0 - 1.0);
    m_parts[0] = {0, 0, w, trunc(h / 2.0 - 1.0 - g)};
    m_parts[1] = {0, trunc(a + g), w, h};
    // A split fixes both heights from the outer edges inwards, overriding the gap: height 25 with
    // split 10 gives 0 to 10 and 15 to 25.
    if (m_split != 0) {
      m_parts[0].bottom = m_split;
      m_parts[1].top = h - m_split;
    }
  } else {
    const std::int32_t a = trunc(w / 2.0 - 1.0);
    m_parts[0] = {0, 0, trunc(w / 2.0 - 1.0 - g), h};
    m_parts[1] = {trunc(a + g), 0, w, h};
  }
}

win::RECT SpinButton::part_rect(SpinPart part) const { return m_parts[part == SpinPart::First ? 0 : 1]; }

// Both edges count as inside, so in the 60-pixel example only x = 29 lies in the gap. The first
// part is tested first and wins a shared edge, as with gap 0.
SpinPart SpinButton::spin_part_at(win::POINT at) const {
  const auto inside = [at](const win::RECT& r) {
    return at.x >= r.left && at.x <= r.right && at.y >= r.top && at.y <= r.bottom;
  };
  if (inside(m_parts[0])) return SpinPart::First;
  if (inside(m_parts[1])) return SpinPart::Second;
  return SpinPart::None;
}

SpinPart SpinButton::hit_test(win::POINT window_point) const {
  return spin_part_at({window_point.x - get_x(), window_point.y - get_y()});
}

void SpinButton::step() {
  // Over the gap there is no hot part, so a held press keeps ticking here without calling the
  // routine.
  if (!m_state.step_event || m_state.hot_part == SpinPart::None) return;
  const std::int32_t step = m_state.hot_part == SpinPart::First ? SPIN_FIRST_PART_STEP : SPIN_SECOND_PART_STEP;
  m_state.step_event.fire(*this, step);
}

// --- Input ----------------------------------------------------------------------------------------

void SpinButton::step_at_pointer() {
  // The hot part must be set before the paint and the step, since both read it. Painting comes
  // first, so the pressed look is drawn before the routine runs.
  m_state.hot_part = hit_test(press_point());
  paint(PAINT_FULL);
  step();
}

void SpinButton::pointer_off() {
  // The press is ended before the paint, which would otherwise still be asked for while the button
  // counts as pressed.
  cancel_press();
  m_state.hot_part = SpinPart::None;
  paint(PAINT_FULL);
}

// Repaints only when the part changes, so moves within one part cost nothing. While held, the new
// hot part is also what the next repeat steps by.
void SpinButton::on_pointer_move(const MouseEvent& event) {
  const SpinPart part = spin_part_at(event.at);
  if (pressed() && !is_on_control(event)) {
    // The held mouse brings the moves beyond the control: off it, the press ends as on a leave.
    pointer_off();
  } else if (part != m_state.hot_part) {
    m_state.hot_part = part;
    paint(PAINT_FULL);
  }
}

void SpinButton::on_press(std::int32_t) { step_at_pointer(); }

// The second press of a quick pair steps as the first did, once.
void SpinButton::on_double_press(std::int32_t) { step_at_pointer(); }

// The hot part is kept, so the part under the pointer goes from the pressed look to the hover
// look.
void SpinButton::on_release(std::int32_t, bool) { paint(PAINT_FULL); }

// Entering does not pick a part; that waits for `on_pointer_move`, which knows the position.
void SpinButton::on_hover(bool inside) {
  if (inside) {
    paint(PAINT_FULL);
  } else {
    pointer_off();
  }
}

// Takes the hot part as the last move left it, without a new hit test or a paint.
void SpinButton::on_repeat(std::int32_t) { step(); }

std::optional<win::LRESULT> SpinButton::on_message(win::HWND, win::UINT message, win::WPARAM wparam,
                                                   win::LPARAM) {
  switch (message) {
    case win::WM_SIZE: layout_parts(); break;
    case win::WM_SHOWWINDOW:
      // A hidden button shows no part hot (the layer ended its press).
      if (wparam == 0) m_state.hot_part = SpinPart::None;
      break;
    default: break;
  }
  return std::nullopt;
}

// --- Painting -------------------------------------------------------------------------------------

void SpinButton::paint(PaintReason reason) {
  // Only the two part rectangles are drawn here; nothing is painted into the gap.
  ControlPaint paint(*this);
  if (!paint.begin(reason)) return;
  for (const SpinPart part : {SpinPart::First, SpinPart::Second}) draw_part(paint.canvas(), part);
  paint.end();
}

void SpinButton::draw_part(Canvas& canvas, SpinPart part) const {
  const win::RECT& r = m_parts[part == SpinPart::First ? 0 : 1];
  const auto left = static_cast<float>(r.left);
  const auto top = static_cast<float>(r.top);
  const auto w = static_cast<float>(r.right - r.left);
  const auto h = static_cast<float>(r.bottom - r.top);
  if (!m_style_flag) {
    const auto wash = new_solid_fill(color_to_argb(0xFFFFFF, WASH_ALPHA));
    canvas.fill_rectangle(wash.get(), left, top, w, h);
  }
  const bool hot = m_state.hot_part == part;
  // Both states need the part to be hot, so while one part is held the other keeps the normal
  // shading.
  const GradientAlphas alphas = hot && pressed() ? PRESSED_ALPHAS : hot && hovered() ? HOVER_ALPHAS : NORMAL_ALPHAS;
  const auto colour = static_cast<std::uint32_t>(m_state.look.colour);
  const auto shade = new_line_gradient(left, top, left, static_cast<float>(r.bottom),
                                       color_to_argb(colour, alphas.top), color_to_argb(colour, alphas.bottom));
  canvas.fill_rectangle(shade.get(), left, top, w, h);
  const auto outline = new_pen(color_to_argb(0, OUTLINE_ALPHA));
  // GDI+ draws the right and bottom lines at x + width and y + height, so one pixel less keeps the
  // outline inside the part.
  canvas.draw_rectangle(outline.get(), left, top, w - 1, h - 1);

  const ArrowLook look = arrow_look(m_state.look.orientation, part, m_style_flag);
  // Loaded afresh for each part, because the turn below changes the image in place; a kept image
  // would be turned further with each paint.
  GdipImage arrow;
  if (look.large) {
    load_large_arrow(arrow);
  } else {
    arrow.load_from_stream(builtin_images().arrow_image);
  }
  if (arrow.handle() == nullptr) return;
  gdip::GdipImageRotateFlip(arrow.handle(), look.turn);
  // Read after the turn, since a quarter turn swaps width and height.
  const ImageSize size = image_size_of(arrow.handle());
  const win::POINT at = arrow_origin(m_state.look.orientation, part, m_style_flag, r, static_cast<int>(size.width),
                                     static_cast<int>(size.height));
  // The box is the arrow's own size, so the arrow lands at `at`.
  const bool highlight = m_style_flag && hot && hovered();
  colour_matrix_image(canvas, arrow.handle(), static_cast<float>(at.x), static_cast<float>(at.y),
                      static_cast<float>(size.width), static_cast<float>(size.height), highlight, HighlightTint::Red);
}

}  // namespace toolkit
