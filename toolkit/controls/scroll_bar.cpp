// The scroll bars' model, geometry and input; their drawing is in scroll_bar_paint.cpp.
#include "toolkit/controls/scroll_bar.h"

#include <cmath>

#include "platform/win/user.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/core/events.h"
#include "toolkit/core/private_messages.h"

namespace toolkit {

namespace {

// Slack for comparing float coordinates, so that a point or thumb lying on an edge still counts as
// on it after rounding. It is far below a pixel and moves no visible border.
constexpr double TOLERANCE = 1e-7;

// The cast drops the fraction toward zero, so 84.9 gives 84 and -0.5 gives 0. The value has to fit
// in 32 bits, because the cast is undefined beyond that.
std::int32_t truncated(double v) { return static_cast<std::int32_t>(v); }

win::RECT integer_rect(const RectF& r) {
  // The far edges are truncated from the sum, not added up from truncated parts: x 1.6 with width
  // 2.6 ends at 4, not at 1 + 2 = 3.
  return {truncated(r.x), truncated(r.y), truncated(r.x + r.width), truncated(r.y + r.height)};
}

// All four edges belong to the rectangle, so neighbouring parts can both contain a border point;
// the order of the tests in part_at settles which one gets it.
bool contains(const RectF& r, float x, float y) {
  return x >= r.x - TOLERANCE && x <= r.x + r.width + TOLERANCE && y >= r.y - TOLERANCE &&
         y <= r.y + r.height + TOLERANCE;
}

// Every two-sided clamp tests the minimum first.
std::int32_t clamp_to(std::int32_t value, std::int32_t minimum, std::int32_t maximum) {
  // The order matters only when the range is reversed: with minimum 5 and maximum 3, a value of 1
  // or 4 gives 5 and a value of 6 gives 3.
  if (value < minimum) return minimum;
  if (value > maximum) return maximum;
  return value;
}

}  // namespace

ScrollBar::ScrollBar(ScrollAxis axis)
    : CopiesFrom({.capture = true, .repeat_delay_ms = SCROLL_REPEAT_DELAY_MS, .repeat_interval_ms = SCROLL_REPEAT_INTERVAL_MS}),
      m_axis(axis) {
  // Set in the body because length() picks width or height by m_axis, which has to be initialised
  // first.
  length(m_state.thumb) = SCROLL_DEFAULT_THUMB_LENGTH;
}

std::int32_t ScrollBar::create_bar(win::HWND host, const CreateOptions& o, std::int32_t type, bool visible) {
  // An answer here ends the creation before any value of the bar has been touched.
  if (const auto answer = creation_answer(host)) return *answer;
  const bool vertical = m_axis == ScrollAxis::Vertical;
  const DefaultSize size = vertical ? DefaultSize{SCROLL_DEFAULT_BREADTH, SCROLL_DEFAULT_LENGTH}
                                    : DefaultSize{SCROLL_DEFAULT_LENGTH, SCROLL_DEFAULT_BREADTH};
  const SkinState fresh_style;
  const std::int32_t index =
      create_control(host, {.place = o.place.sized(size), .visible = visible, .skin = &fresh_style, .type = type});
  if (index == 0) return 0;
  // The options go in before the calls at the end, which read them: default_colours takes the base
  // colour, layout the arrow size, and place_thumb the range, the position and the first arrow
  // that layout has set.
  m_state.settings = o.settings;
  m_state.position = o.position;
  m_look = o.look;
  if (vertical && m_look.arrow_size < 0) m_look.arrow_size = 0;
  // The window's end puts m_state back to zero, so a bar created again needs its wheel step, and
  // the thumb length below, given anew.
  m_state.wheel_step = 1;
  m_state.hover_part = ScrollPart::None;
  length(m_state.thumb) = SCROLL_DEFAULT_THUMB_LENGTH;
  if (!vertical) m_state.thumb.height = static_cast<float>(height());
  default_colours();
  layout();
  place_thumb();
  return index;
}

// ---- model ----

std::int32_t ScrollBar::set_range(const Range& r) {
  // The thumb still shows the old range afterwards; it moves when place_thumb next runs, for
  // instance through a later position() call.
  store_given(m_state.settings.minimum, r.minimum);
  store_given(m_state.settings.maximum, r.maximum);
  store_given(m_state.settings.small_step, r.small_step);
  store_given(m_state.settings.page_step, r.page_step);
  store_given(m_state.position, r.position);
  return 1;
}

std::int32_t ScrollBar::small_step(std::optional<std::int32_t> value) {
  store_given(m_state.settings.small_step, value);
  return m_state.settings.small_step;
}

std::int32_t ScrollBar::page_step(std::optional<std::int32_t> value) {
  store_given(m_state.settings.page_step, value);
  return m_state.settings.page_step;
}

bool ScrollBar::event_guard(std::optional<bool> value) {
  store_given(m_event_guard, value);
  return m_event_guard;
}

void ScrollBar::store_position(std::int32_t value, bool clamp) {
  m_state.position = clamp ? clamp_to(value, m_state.settings.minimum, m_state.settings.maximum) : value;
  place_thumb();
}

// Turns the mode into a signed step, applies it within the range, places the thumb and leaves the
// routine, the repaint and the answer to finish_step. None and Drag skip the move and go straight
// to that ending.
std::int32_t ScrollBar::scroll(ScrollMode mode, std::int32_t direction) {
  std::int32_t step = 0;
  switch (mode) {
    case ScrollMode::StepBack: step = -m_state.settings.small_step; break;
    case ScrollMode::StepForward: step = m_state.settings.small_step; break;
    case ScrollMode::Page: step = direction == 0 ? -m_state.settings.page_step : m_state.settings.page_step; break;
    case ScrollMode::Wheel:
      // The horizontal bar has no wheel step: the step only tells the owner.
      if (m_axis == ScrollAxis::Vertical) step = direction == 0 ? -m_state.wheel_step : m_state.wheel_step;
      break;
    case ScrollMode::None:
    case ScrollMode::Drag: break;
  }
  if (mode != ScrollMode::None && mode != ScrollMode::Drag) {
    m_state.position += step;
    // A step toward the minimum is only raised to it, one toward the maximum only lowered to it;
    // the wheel clamps on both sides.
    const bool back = mode == ScrollMode::StepBack || (mode == ScrollMode::Page && direction == 0);
    if (mode == ScrollMode::Wheel) {
      m_state.position = clamp_to(m_state.position, m_state.settings.minimum, m_state.settings.maximum);
    } else if (back) {
      // Only the lower end is tested. If 150 was stored in a range of 1 to 100, a small step of 1
      // back gives 149, still above the maximum, while a step forward gives 151 and is lowered to
      // 100.
      if (m_state.position < m_state.settings.minimum) m_state.position = m_state.settings.minimum;
    } else if (m_state.position > m_state.settings.maximum) {
      m_state.position = m_state.settings.maximum;
    }
    place_thumb();
  }
  return finish_step(mode);
}

// hit_test converts window coordinates itself and so gets the raw point; the local copy serves the
// drag and the paging direction. On the thumb, the move is measured from the anchor stored last.
std::int32_t ScrollBar::scroll_at(win::POINT window_point) {
  const win::POINT local{to_local_x(window_point.x), to_local_y(window_point.y)};
  switch (hit_test(window_point.x, window_point.y)) {
    case ScrollPart::Thumb: return drag_to(along(local));
    case ScrollPart::Track: return scroll(ScrollMode::Page, pages_forward(local) ? 1 : 0);
    case ScrollPart::FirstArrow: return scroll(ScrollMode::StepBack);
    case ScrollPart::SecondArrow: return scroll(ScrollMode::StepForward);
    case ScrollPart::None: break;
  }
  return scroll(ScrollMode::None);
}

// The routine is called even when clamping left the position where it was, as with a step forward
// at the maximum. The guard is used up only when a routine is bound and the mode is not None;
// otherwise it stays set for a later step.
std::int32_t ScrollBar::finish_step(ScrollMode mode) {
  if (m_state.change_event && mode != ScrollMode::None) {
    if (!m_event_guard) m_state.change_event.fire(*this, m_state.position);
    m_event_guard = false;
  }
  paint(PAINT_FULL);
  // Read after the routine has been called, so a position the routine itself sets counts. A
  // position outside the range answers 1, since only equality with an end gives 0.
  return m_state.position == m_state.settings.minimum || m_state.position == m_state.settings.maximum ? 0 : 1;
}

// ---- geometry ----

std::int32_t ScrollBar::free_length() const {
  // A bar of 200 with arrows of 15 and a thumb of 30 leaves 140. A short bar goes negative (50
  // leaves -10), so callers test for more than 0 before using the result.
  return truncated(static_cast<double>(length(m_state.bar)) - 2.0 * m_look.arrow_size - length(m_state.thumb));
}

void ScrollBar::layout() {
  m_state.bar.width = static_cast<float>(width());
  m_state.bar.height = static_cast<float>(height());
  const auto a = static_cast<float>(m_look.arrow_size);
  // Along the axis: the arrows at both ends, the second one pixel short of the far edge.
  m_state.first_arrow = m_state.bar;
  // Copying the bar gives both arrows its full breadth; only their start and length along the axis
  // then change.
  m_state.second_arrow = m_state.bar;
  length(m_state.first_arrow) = a;
  // With length 200 and arrow size 15 the second arrow starts at 184 and ends at 199.
  lead(m_state.second_arrow) = lead(m_state.bar) + length(m_state.bar) - a - 1;
  length(m_state.second_arrow) = a;
  // Across it: the thumb one pixel inside the bar on either side.
  if (m_axis == ScrollAxis::Vertical) {
    m_state.thumb.x = m_state.bar.x + 1;
    m_state.thumb.width = m_state.bar.width - 2;
  } else {
    m_state.thumb.y = m_state.bar.y + 1;
    m_state.thumb.height = m_state.bar.height - 2;
  }
}

// Relies on layout having run, since it measures from the first arrow's rectangle and the bar's
// length.
void ScrollBar::place_thumb() {
  if (m_state.placing) return;
  m_state.placing = true;
  const std::int32_t free = free_length();
  const std::int32_t span = m_state.settings.maximum - m_state.settings.minimum;
  // Positions are counted from 1, not from the minimum. A bar with no range or no free length
  // keeps its thumb at the start of the track.
  double offset = 0;
  if (span != 0 && free > 0) {
    const double steps = static_cast<double>(m_state.position) - 1;
    // For a vertical bar of 200, arrows 15, thumb 30, range 1 to 100 and position 50: 49 * (140 /
    // 99) is 69.3, floored to 69, so the start is 84 and the thumb goes to 83. The two axes
    // multiply and divide in a different order; rounding can differ between them, and floor can
    // turn that into a whole pixel.
    offset = m_axis == ScrollAxis::Vertical ? std::floor(steps * (static_cast<double>(free) / span))
                                            : std::floor(steps * free / span);
  }
  const double start = static_cast<double>(lead(m_state.first_arrow)) + length(m_state.first_arrow) + offset;
  lead(m_state.thumb) = static_cast<float>(m_axis == ScrollAxis::Vertical ? start - 1 : start);
  const double first_place = m_look.arrow_size + 1.0;
  // Keeps the thumb one pixel clear of the first arrow. With arrow size 15, position 1 comes out
  // at 14 on the vertical bar and 15 on the horizontal one, and both are raised to 16. Positions
  // below 1, whose offset is negative, end here too.
  if (lead(m_state.thumb) < first_place - TOLERANCE) lead(m_state.thumb) = static_cast<float>(first_place);
  m_state.placing = false;
}

std::int32_t ScrollBar::thumb_length() const { return truncated(length(m_state.thumb)); }

void ScrollBar::set_thumb_length(float value) { length(m_state.thumb) = value; }

void ScrollBar::set_length(std::int32_t value) {
  if (m_axis == ScrollAxis::Vertical) {
    set_height(value);
  } else {
    set_width(value);
  }
  // Has to follow the resize, because layout reads the control's new size. The thumb's place still
  // belongs to the old length until place_thumb runs.
  layout();
}

ScrollPartRects ScrollBar::part_rects() const {
  return {integer_rect(m_state.bar), integer_rect(m_state.first_arrow), integer_rect(m_state.second_arrow),
          integer_rect(m_state.thumb)};
}

// The order decides overlaps: the thumb lies over the track and is tested first, and the bar,
// which spans the arrows as well, comes last, so Track means what the others left over.
ScrollPart ScrollBar::part_at(float x, float y) const {
  if (contains(m_state.thumb, x, y)) return ScrollPart::Thumb;
  if (contains(m_state.first_arrow, x, y)) return ScrollPart::FirstArrow;
  if (contains(m_state.second_arrow, x, y)) return ScrollPart::SecondArrow;
  if (contains(m_state.bar, x, y)) return ScrollPart::Track;
  return ScrollPart::None;
}

ScrollPart ScrollBar::hit_test(std::int32_t window_x, std::int32_t window_y) {
  return part_at(static_cast<float>(to_local_x(window_x)), static_cast<float>(to_local_y(window_y)));
}

// ---- drag and hover ----

void ScrollBar::begin_drag(win::POINT window_point) {
  // Only the anchor is stored, so pressing the thumb does not move it; drag_to later adds the
  // distance travelled from here.
  m_state.drag_anchor = static_cast<std::int32_t>(along({to_local_x(window_point.x), to_local_y(window_point.y)}));
}

// Works from the thumb to the position, the reverse of place_thumb, and does not call it: the
// thumb keeps the pointer's place instead of jumping to that of the whole-number position.
std::int32_t ScrollBar::drag_to(float pointer) {
  m_state.dragging = true;
  const std::int32_t free = free_length();
  const auto a = static_cast<float>(m_look.arrow_size);
  // The thumb follows the pointer's travel since the last step, within the track.
  const float before = lead(m_state.thumb);
  lead(m_state.thumb) += pointer - static_cast<float>(m_state.drag_anchor);
  // For a bar of 200 with thumb 30 and arrows 15 this is 155, where the thumb's end meets the
  // start of the second arrow's 15 pixels.
  const float last_place = length(m_state.bar) - length(m_state.thumb) - a;
  if (lead(m_state.thumb) < a - TOLERANCE) {
    lead(m_state.thumb) = a;
  } else if (lead(m_state.thumb) > last_place + TOLERANCE) {
    lead(m_state.thumb) = last_place;
  }
  // Every step renews the anchor, so the thumb stays under the pointer whether or not the value
  // changed.
  m_state.drag_anchor = static_cast<std::int32_t>(pointer);
  // With the thumb at 83, arrow size 15, 140 free and range 1 to 100, 68 * (100 / 140) is 48.6 and
  // gives 48. At the track's start the result is 0, which the clamp below raises to 1. Without
  // free length the position stays, which also avoids dividing by zero.
  const std::int32_t value = free > 0 ? truncated((static_cast<double>(lead(m_state.thumb)) - a) *
                                                  ((m_state.settings.maximum - m_state.settings.minimum + 1.0) / free))
                                      : m_state.position;
  // An unchanged value calls no routine, but the thumb may have moved by less than one position's
  // worth of pixels and then still needs drawing.
  if (value == m_state.position) {
    if (lead(m_state.thumb) != before) paint(PAINT_FULL);
    return 0;
  }
  m_state.position = clamp_to(value, m_state.settings.minimum, m_state.settings.maximum);
  return finish_step(ScrollMode::Drag);
}

void ScrollBar::set_hover_part(ScrollPart part) {
  // Only repeated moves over the track are dropped; staying on the thumb or an arrow repaints with
  // each move.
  if (part == m_state.previous_hover_part && part == ScrollPart::Track) return;
  m_state.hover_part = part;
  if (m_state.settings.hover_reveal) {
    paint_animated();
  } else {
    paint(PAINT_FULL);
  }
  // Updated last, so during the repaint above this field still holds the part hovered before.
  m_state.previous_hover_part = part;
}

void ScrollBar::redraw() {
  layout();
  if (m_axis == ScrollAxis::Vertical) {
    paint(PAINT_FULL);
  } else {
    // The horizontal bar applies its bounds again, which repaints it when it is visible.
    apply_bounds();
  }
}

// ---- input ----

std::int32_t ScrollBar::part_at(win::POINT at) {
  const ScrollPart part = part_at(static_cast<float>(at.x), static_cast<float>(at.y));
  // The press code uses 0 for no part while ScrollPart::None is -1; on_press and on_double_press
  // translate 0 back.
  return part == ScrollPart::None ? 0 : static_cast<std::int32_t>(part);
}

void ScrollBar::on_press(std::int32_t part) {
  m_state.button_down = true;
  if (m_state.settings.hover_reveal) stop_animations();
  switch (part == 0 ? ScrollPart::None : static_cast<ScrollPart>(part)) {
    case ScrollPart::Thumb:
      begin_drag(press_point());
      m_state.pressed = ScrollMode::Drag;
      break;
    case ScrollPart::FirstArrow:
    case ScrollPart::SecondArrow:
    case ScrollPart::Track:
      // step_of has to run before the scroll call, as it sets page_forward for a track press.
      // Arrow steps ignore the direction passed.
      m_state.pressed = step_of(static_cast<ScrollPart>(part), press_at());
      scroll(m_state.pressed, m_state.page_forward ? 1 : 0);
      break;
    case ScrollPart::None: m_state.pressed = ScrollMode::None; break;
  }
}

void ScrollBar::on_double_press(std::int32_t part) {
  // Neither button_down nor pressed is set here, so no repeat or drag follows. The thumb gives
  // None and nothing happens.
  const ScrollMode mode = step_of(part == 0 ? ScrollPart::None : static_cast<ScrollPart>(part), press_at());
  if (mode != ScrollMode::None) scroll(mode, m_state.page_forward ? 1 : 0);
}

ScrollMode ScrollBar::step_of(ScrollPart part, win::POINT at) {
  switch (part) {
    case ScrollPart::FirstArrow: return ScrollMode::StepBack;
    case ScrollPart::SecondArrow: return ScrollMode::StepForward;
    case ScrollPart::Track:
      // Fixed once per press: repeats reuse it, so paging does not turn round when the thumb
      // passes the pointer.
      m_state.page_forward = pages_forward(at);
      return ScrollMode::Page;
    case ScrollPart::Thumb:
    case ScrollPart::None: break;
  }
  return ScrollMode::None;
}

// With the thumb starting at 83, a press at 150 pages forward and one at 40 pages back.
bool ScrollBar::pages_forward(win::POINT at) const { return along(at) >= lead(m_state.thumb) - TOLERANCE; }

void ScrollBar::on_release(std::int32_t, bool) {
  // Called before the press is cleared, so the routine still sees button_down() and pressed_part()
  // as they were while held.
  m_release_event.fire(*this);
  m_state.button_down = false;
  m_state.pressed = ScrollMode::None;
  paint(PAINT_FULL);
}

void ScrollBar::on_pointer_move(const MouseEvent& event) {
  // During a drag only the coordinate along the axis counts and the hover part is left alone, so
  // the pointer may stray sideways off the bar.
  if (m_state.pressed == ScrollMode::Drag && m_state.button_down) {
    drag_to(along(event.at));
  } else {
    set_hover_part(part_at(static_cast<float>(event.at.x), static_cast<float>(event.at.y)));
  }
}

void ScrollBar::on_hover(bool inside) {
  if (inside) return;
  // The pointer left the window while a press held the mouse: the press ends here, with its
  // repeat, so that no timer outlives it and the next press starts afresh.
  m_state.button_down = false;
  m_state.pressed = ScrollMode::None;
  cancel_press();
  set_hover_part(ScrollPart::None);
}

InputResult ScrollBar::on_wheel(const WheelEvent& event) {
  // Only the sign of the delta is used: a positive one goes one wheel step toward the minimum,
  // whatever its size.
  if (m_axis == ScrollAxis::Vertical) scroll(ScrollMode::Wheel, event.delta > 0 ? 0 : 1);
  return INPUT_PASSED;
}

void ScrollBar::on_repeat(std::int32_t) {
  // A tick arriving after the press has ended must not move the bar.
  if (!m_state.button_down) return;
  if (m_state.pressed == ScrollMode::StepBack || m_state.pressed == ScrollMode::StepForward) {
    scroll(m_state.pressed);
  } else if (m_state.pressed == ScrollMode::Page) {
    scroll(ScrollMode::Page, m_state.page_forward ? 1 : 0);
  }
}

std::optional<win::LRESULT> ScrollBar::on_message(win::HWND, win::UINT message, win::WPARAM wparam, win::LPARAM) {
  switch (message) {
    // The parts follow the new size at once; the thumb keeps its place along the axis.
    case win::WM_SIZE: layout(); break;
    case MSG_VISIBILITY_CHANGED:
      // The owner (a parent control) learns that its bar has appeared.
      if (wparam == 1 && parent_control() > 0) {
        send_control_message(parent_control(), get_host_window(), MSG_VISIBILITY_CHANGED, 1, 0);
      }
      break;
    default: break;
  }
  return std::nullopt;
}

// ---- the two bars ----

std::int32_t VScrollBar::create(win::HWND host, const CreateOptions& options) {
  return create_bar(host, options, CT_VSCROLL, options.visible);
}

std::int32_t VScrollBar::position(std::int32_t value, bool redraw_now, std::optional<bool> guard) {
  if (guard) event_guard(*guard);
  // The answer below is the clamped value: 150 in a range of 1 to 100 stores and returns 100.
  store_position(value, true);
  if (redraw_now && visible() != 0) redraw();
  return ScrollBar::position();
}

std::int32_t VScrollBar::set_range(const Range& range, std::optional<std::int32_t> wheel_step) {
  store_given(m_state.wheel_step, wheel_step);
  return ScrollBar::set_range(range);
}

std::int32_t VScrollBar::wheel_step(std::optional<std::int32_t> value) {
  store_given(m_state.wheel_step, value);
  return m_state.wheel_step;
}

std::int32_t HScrollBar::create(win::HWND host, const CreateOptions& options) {
  return create_bar(host, options, CT_HSCROLL, true);
}

std::int32_t HScrollBar::position(std::int32_t value, bool redraw_now, std::optional<bool> guard) {
  if (guard) event_guard(*guard);
  // Here 150 in a range of 1 to 100 is stored and returned as 150.
  store_position(value, false);
  // Needs no visibility test of its own, because apply_bounds repaints only a visible bar.
  if (redraw_now) redraw();
  return ScrollBar::position();
}

}  // namespace toolkit
