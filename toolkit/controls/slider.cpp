// TrackBar: creation, the value and its range, geometry and input. Painting is slider_paint.cpp.
#include "toolkit/controls/slider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/win/user.h"
#include "toolkit/base/optional_fields.h"

namespace toolkit {

namespace {

// The press behaviour's one part: the whole slider. Where the press went is a SliderPart.
// How far a thumb placed past the last place may go before it is put back there.
constexpr double PLACEMENT_TOLERANCE = 0.0000001;
// How far above an integer a value rounded up may lie and still be that integer.
constexpr double ROUND_UP_TOLERANCE = 0.0000001;

std::int32_t thumb_size_or_default(std::int32_t size) { return size < 1 ? DEFAULT_THUMB_SIZE : size; }

std::int32_t truncated(double value) { return static_cast<std::int32_t>(std::trunc(value)); }

}  // namespace

std::int32_t TrackBar::create(win::HWND host, const CreateOptions& o) {
  if (const auto answer = begin_create(host)) return *answer;
  Placement place = o.place.sized(CreateOptions::DEFAULT_SIZE);
  // The margin is added at both ends along the axis only: a horizontal slider asked for at left
  // 50, width 100 with margin 15 is created at left 35, width 130.
  if (o.settings.vertical) {
    place.top -= o.margin;
    place.height = *place.height + 2 * o.margin;
  } else {
    place.left -= o.margin;
    place.width = *place.width + 2 * o.margin;
  }
  // The settings go in before the position because clamped reads the range from them.
  m_state.settings = o.settings;
  m_margin = o.margin;
  m_state.position = clamped(o.position.value_or(o.settings.minimum));
  // A given hot diameter overrides both thumb sizes: 16 makes the thumb 16 x 16 whatever width and
  // height say, and a given 0 makes it 12 x 12.
  m_state.thumb_width = thumb_size_or_default(o.thumb_hot_diameter.value_or(o.thumb_width));
  m_state.thumb_height = thumb_size_or_default(o.thumb_hot_diameter.value_or(o.thumb_height));
  m_colours = o.colours;
  m_look = {.track_thickness = o.track_thickness,
            .fill_thickness = o.fill_thickness,
            .thumb_diameter = o.thumb_diameter,
            .thumb_hot_diameter = o.thumb_hot_diameter.value_or(SliderLook{}.thumb_hot_diameter)};
  // The first paint happens within create_control: lay out for the size it is given.
  layout(*place.width, *place.height);
  const SkinState no_skin;
  const std::int32_t index =
      create_control(host, {.place = place, .focusable = true, .skin = &no_skin, .type = CT_TRACKBAR});
  // Lays out again from the size the control itself reports; when creation fails, the layout for
  // the requested size stays.
  if (index > 0) layout(width(), height());
  return index;
}

std::int32_t TrackBar::create(win::HWND host) { return create(host, CreateOptions{}); }

// ---- the value ----

std::int32_t TrackBar::clamped(std::int64_t value) const {
  // The 64-bit parameter lets callers pass a position plus a step that would not fit 32 bits;
  // after both tests the cast loses nothing. The maximum is tested last, so with a minimum above
  // the maximum the answer is the maximum.
  if (value < m_state.settings.minimum) value = m_state.settings.minimum;
  if (value > m_state.settings.maximum) value = m_state.settings.maximum;
  return static_cast<std::int32_t>(value);
}

std::int32_t TrackBar::set_position(std::int32_t value) {
  const std::int32_t held = clamped(value);
  // The held value is compared, not the one given: with the range 1..10 and the position at 10, a
  // call with 50 returns 10 without painting.
  if (held == m_state.position) return m_state.position;
  m_state.position = held;
  place_thumb();
  paint(PAINT_FULL);
  return m_state.position;
}

// A position pushed in by the new limit fires no routine: at 8 in 1..10, a maximum of 5 makes it 5
// silently. The thumb is placed again even when the position stays, since the pixels per unit
// change with the range.
void TrackBar::set_maximum(std::int32_t value) {
  m_state.settings.maximum = value;
  m_state.position = clamped(m_state.position);
  place_thumb();
  paint(PAINT_FULL);
}

void TrackBar::set_minimum(std::int32_t value) {
  m_state.settings.minimum = value;
  m_state.position = clamped(m_state.position);
  place_thumb();
  paint(PAINT_FULL);
}

void TrackBar::step(bool toward_minimum) {
  // The position is widened before the step is added, so a sum beyond the 32-bit limits reaches
  // clamped intact and ends at the limit.
  move_to(static_cast<std::int64_t>(m_state.position) +
              (toward_minimum ? -m_state.settings.small_step : m_state.settings.small_step),
          ChangeSource::Keys);
}

void TrackBar::page(bool toward_minimum) {
  move_to(static_cast<std::int64_t>(m_state.position) +
              (toward_minimum ? -m_state.settings.page_step : m_state.settings.page_step),
          ChangeSource::Keys);
}

// The position and thumb are updated before the routine fires, so a routine that reads the slider
// sees the new state; painting last also shows whatever the routine changed. There is no
// comparison with the old value, so a step against a limit still fires.
void TrackBar::move_to(std::int64_t value, ChangeSource source) {
  m_state.position = clamped(value);
  place_thumb();
  fire_change(source);
  paint(PAINT_FULL);
}

void TrackBar::fire_change(ChangeSource source) {
  (source == ChangeSource::Keys ? m_state.change_event : m_track_event).fire(*this, m_state.position);
}

// ---- the look ----

void TrackBar::set_images(const Images& images) {
  m_thumb_skin.load_images(images.thumb, images.thumb_hover);
  m_track_skin.load_images(images.track, images.track_hover);
  m_fill_skin.load_images(images.fill, images.fill_hover);
  m_mark_skin.load_images(images.mark, images.mark_hover);
  // The band comes from the loaded image's size, so loading must come first. It is a start and a
  // size: a horizontal 100 x 8 image gives {5, 0, 90, 8}, a vertical 8 x 100 one {0, 5, 8, 90}.
  if (!images.stretch_whole) {
    for (SkinState* skin : {&m_track_skin, &m_fill_skin}) {
      const win::SIZE size = skin->normal_image_size();
      const Int4Record band = m_state.settings.vertical
                                  ? Int4Record{0, SKIN_END_PIXELS, size.cx, size.cy - 2 * SKIN_END_PIXELS}
                                  : Int4Record{SKIN_END_PIXELS, 0, size.cx - 2 * SKIN_END_PIXELS, size.cy};
      skin->set_rects(band, RectF{});
    }
  }
  const win::SIZE thumb = m_thumb_skin.normal_image_size();
  m_state.thumb_width = thumb_size_or_default(thumb.cx);
  m_state.thumb_height = thumb_size_or_default(thumb.cy);
  // Must be set before layout, which drops the track's inset in image mode.
  m_state.image_mode = true;
  layout(width(), height());
  paint(PAINT_FULL);
}

void TrackBar::set_colours(std::optional<std::int32_t> thumb_rim, std::optional<std::int32_t> track,
                           std::optional<std::int32_t> fill, std::optional<std::int32_t> mark) {
  store_given(m_colours.thumb_rim, thumb_rim);
  store_given(m_colours.track, track);
  store_given(m_colours.fill, fill);
  store_given(m_colours.mark, mark);
  paint(PAINT_FULL);
}

std::int32_t TrackBar::set_mark_start(std::int32_t value) {
  m_state.settings.mark_start = value;
  paint(PAINT_FULL);
  return m_state.settings.mark_start;
}

std::int32_t TrackBar::set_mark_length(std::int32_t value) {
  m_state.settings.mark_length = value;
  paint(PAINT_FULL);
  return m_state.settings.mark_length;
}

void TrackBar::on_window_end() {
  // This takes the defaults written in State (range 0..0, thumb size 0), not the starting values
  // given where m_state is declared. A later create fills in settings, position and thumb size
  // again.
  m_state = {};
  for (SkinState* skin : {&m_track_skin, &m_thumb_skin, &m_fill_skin}) skin->clear();
  // The mark's colour is read from the old record before the assignment replaces it.
  m_colours = {.thumb_rim = 0, .track = 0, .fill = 0, .mark = m_colours.mark};
}

// ---- geometry ----

void TrackBar::layout(std::int32_t width, std::int32_t height) {
  // In colour mode a horizontal 130 x 16 control gets inset 4 and across (16 - 4) / 2 = 6, so
  // track_rect is {4, 6, 126, 10}. A vertical 16 x 130 control gets the same four numbers, since
  // they are relative to the axis.
  const std::int32_t inset = m_state.image_mode ? 0 : SLIDER_TRACK_INSET;
  const std::int32_t length = m_state.settings.vertical ? height : width;
  const std::int32_t across = ((m_state.settings.vertical ? width : height) - TRACK_BAND) / 2;
  m_state.track_rect = {inset, across, length - inset, across + TRACK_BAND};
  place_thumb();
}

// Maps the position onto the track's length less the thumb's. With the track {4, 6, 126, 10}, a 12
// x 12 thumb and position 5 in 1..10, there are 110 pixels for 9 units; 4 + 4 x 12.22 = 52.89 is
// cut to 52, and the thumb is {52, 0, 64, 12}.
void TrackBar::place_thumb() {
  const std::int32_t start = m_state.track_rect.left;
  const std::int32_t end = m_state.track_rect.right;
  const std::int32_t size_along = m_state.settings.vertical ? m_state.thumb_height : m_state.thumb_width;
  const std::int32_t size_across = m_state.settings.vertical ? m_state.thumb_width : m_state.thumb_height;
  // Subtracted in 64 bits, as the distance between two 32-bit limits may not fit 32.
  const std::int64_t range = static_cast<std::int64_t>(m_state.settings.maximum) - m_state.settings.minimum;
  std::int32_t along = start;
  if (range != 0) {
    const double pixels_per_unit = static_cast<double>(end - start - size_along) / static_cast<double>(range);
    along =
        truncated(start + static_cast<double>(static_cast<std::int64_t>(m_state.position) - m_state.settings.minimum) *
                              pixels_per_unit);
  }
  // The start test comes first, so the end test below has the last word: a thumb longer than the
  // track is put at end - size_along, which lies before the track's start.
  if (m_state.position == m_state.settings.minimum || along < start) along = start;
  // An empty range puts the thumb at the track end.
  if (m_state.position >= m_state.settings.maximum || along - (end - size_along) > PLACEMENT_TOLERANCE)
    along = end - size_along;
  // Cut toward zero, not down: a thumb 15 across on a band starting at 6 gives -1.5 and so -1.
  const std::int32_t across = truncated(m_state.track_rect.top - size_across / 2.0);
  m_state.thumb_rect = m_state.settings.vertical ? win::RECT{across, along, across + size_across, along + size_along}
                                                 : win::RECT{along, across, along + size_along, across + size_across};
}

SliderPart TrackBar::hit_test(win::POINT window_point) const {
  const win::POINT p{to_local_x(window_point.x), to_local_y(window_point.y)};
  const win::RECT& t = m_state.thumb_rect;
  // The thumb is tested before the band because it overlaps it. All four edges count as inside,
  // including right and bottom.
  if (p.x >= t.left && p.x <= t.right && p.y >= t.top && p.y <= t.bottom) return SliderPart::Thumb;
  const std::int32_t a = along(p);
  const std::int32_t across = m_state.settings.vertical ? p.x : p.y;
  if (across < m_state.track_rect.top || across > m_state.track_rect.bottom) return SliderPart::None;
  const std::int32_t thumb_start = m_state.settings.vertical ? t.top : t.left;
  const std::int32_t thumb_end = m_state.settings.vertical ? t.bottom : t.right;
  // With the track from 4 to 126 and the thumb from 52 to 64, 4..51 is before and 65..126 is
  // after; band points beyond the track's ends are None.
  if (a >= m_state.track_rect.left && a < thumb_start) return SliderPart::TrackBefore;
  if (a > thumb_end && a <= m_state.track_rect.right) return SliderPart::TrackAfter;
  return SliderPart::None;
}

std::int32_t TrackBar::pixel_to_value(std::int32_t pixel, std::int32_t track_end, std::int32_t track_start,
                                      std::int32_t minimum, std::int32_t maximum) {
  const double length = static_cast<double>(track_end) - track_start;
  if (length == 0) return minimum;
  // `pixel` counts from the track's start; the two ends serve only for the length. For 0..100 on a
  // track from 0 to 200, pixel 51 gives 25.5, rounded up to 26. The result passes through float,
  // which holds whole numbers exactly only up to 16,777,216.
  const double value = (static_cast<double>(maximum) - minimum) / length * pixel + minimum;
  return round_up(static_cast<float>(value));
}

std::int32_t TrackBar::round_up(float x) {
  const double value = x;
  double whole = std::floor(value);
  // 3.2 has floor 3 and lies 0.2 above it, so it becomes 4; 0.00000005 is within the tolerance and
  // stays 0.
  if (whole - value < -ROUND_UP_TOLERANCE) whole += 1;
  // Tested before the clamp, which would let a NaN through to an integer cast that has no defined
  // result. Infinities end at the 32-bit limits.
  if (std::isnan(whole)) return 0;
  return static_cast<std::int32_t>(std::clamp(whole, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                              static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

// ---- input ----

void TrackBar::press_track(SliderPart part, win::POINT window_point) {
  if (!m_state.settings.seek_mode) {
    const std::int64_t page =
        part == SliderPart::TrackBefore ? -m_state.settings.page_step : m_state.settings.page_step;
    move_to(m_state.position + page, ChangeSource::Mouse);
    return;
  }
  const std::int32_t length = m_state.track_rect.right - m_state.track_rect.left;
  const std::int32_t at = along({to_local_x(window_point.x), to_local_y(window_point.y)});
  std::int64_t value = m_state.settings.minimum;
  if (length > 0) {
    // Seeking splits the track into one stretch per value, hence the + 1. For 1..10 on a track
    // from 4 to 126, a press at 70 gives 66 x 10 / 122 + 1 - 1 = 5.41, cut to 5; a press at 4
    // gives 0, which move_to holds at 1. A track without length seeks to the minimum.
    const double units_per_pixel =
        (static_cast<double>(m_state.settings.maximum) - m_state.settings.minimum + 1) / length;
    value = static_cast<std::int64_t>(
        std::trunc((at - m_state.track_rect.left) * units_per_pixel + m_state.settings.minimum - 1));
  }
  move_to(value, ChangeSource::Mouse);
}

void TrackBar::drag_to(win::POINT window_point) {
  const std::int32_t before = m_state.position;
  // Both points are in window coordinates, so their difference needs no conversion to the
  // control's own.
  const std::int32_t distance = along(window_point) - along(press_point());
  const std::int32_t size_along = m_state.settings.vertical ? m_state.thumb_height : m_state.thumb_width;
  const double room = m_state.track_rect.right - m_state.track_rect.left - size_along;
  const double range = static_cast<double>(m_state.settings.maximum) - m_state.settings.minimum;
  // A drag moves in whole units of the thumb's travel; without travel or range it moves nothing.
  std::int64_t value = m_state.press_position;
  // Counts from the value at the press, not the current one, so rounding does not build up and
  // returning to the press point restores the value. With 110 pixels of room and a range of 9, a
  // unit is 12.22 pixels: 30 pixels give 2.45, so 2 units, and -30 give -2.
  if (room != 0 && range != 0) value += static_cast<std::int64_t>(std::trunc(distance / (room / range)));
  m_state.position = clamped(value);
  place_thumb();
  if (m_state.position != before) fire_change(ChangeSource::Mouse);
  paint(PAINT_FULL);
}

std::optional<win::LRESULT> TrackBar::on_message(win::HWND, win::UINT message, win::WPARAM, win::LPARAM) {
  if (message == win::WM_SIZE) layout(width(), height());
  return std::nullopt;
}

InputResult TrackBar::on_key_down(const KeyEvent& event) {
  // The keys mean the same on both axes, and every key, used or not, is answered with
  // INPUT_PASSED.
  switch (static_cast<int>(event.key)) {
    case win::VK_LEFT:
    case win::VK_UP: step(true); break;
    case win::VK_RIGHT:
    case win::VK_DOWN: step(false); break;
    case win::VK_PRIOR: page(true); break;
    case win::VK_NEXT: page(false); break;
    default: break;
  }
  return INPUT_PASSED;
}

InputResult TrackBar::on_wheel(const WheelEvent& event) {
  // Only the sign of the delta counts: one event is one small step however large its delta.
  step(event.delta > 0);
  return INPUT_PASSED;
}

void TrackBar::on_press(std::int32_t) {
  m_state.press_part = hit_test(press_point());
  if (m_state.press_part == SliderPart::TrackBefore || m_state.press_part == SliderPart::TrackAfter) {
    press_track(m_state.press_part, press_point());
  }
  // Taken after the track press, which may have moved the value. press_part keeps the part first
  // hit, so a track press never turns into a drag, even if the thumb has arrived under the
  // pointer.
  m_state.press_position = m_state.position;
}

void TrackBar::on_double_press(std::int32_t) {
  // The part is kept local, so press_part and press_position stay as the last press left them.
  const SliderPart part = hit_test(press_point());
  if (part == SliderPart::TrackBefore || part == SliderPart::TrackAfter) press_track(part, press_point());
}

void TrackBar::on_pointer_move(const MouseEvent& event) {
  // Both tests are needed: press_part keeps its value after the press has ended, so pressed() is
  // what stops the drag.
  if (pressed() && m_state.press_part == SliderPart::Thumb) drag_to(event.window_at);
}

void TrackBar::on_hover(bool inside) {
  // The press is cancelled before painting, so the repaint shows the slider without it.
  if (!inside) cancel_press();
  paint(PAINT_FULL);
}

}  // namespace toolkit
