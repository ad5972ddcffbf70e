// The text box's view: the vertical offset that follows the member scroll bar, the horizontal
// offset, scrolling a position into view, and the full relayout after a change of size or font.
#include <algorithm>

#include "toolkit/controls/text_edit.h"

namespace toolkit {
namespace {

// The offsets and widths compared with this are whole pixels, so a difference counts as soon as it
// reaches 1 and equal values never do.
constexpr double EPSILON = 1e-7;

}  // namespace

// ---- The member scroll bar ----------------------------------------------------------------------

void TextEdit::set_scroll_bar_position(std::int32_t position, bool redraw) { m_scroll_bar.position(position, redraw); }

void TextEdit::set_scroll_bar_range(std::optional<std::int32_t> maximum, std::optional<std::int32_t> small_step,
                                    std::optional<std::int32_t> position) {
  m_scroll_bar.set_range({.maximum = maximum, .small_step = small_step, .position = position});
}

void TextEdit::set_scroll_bar_disabled(bool disabled) { m_scroll_bar.set_disabled(disabled ? 1 : 0); }

void TextEdit::set_scroll_bar_thumb(std::int32_t length) { m_scroll_bar.set_thumb_length(static_cast<float>(length)); }

// Places the bar just inside the right border, with one free pixel above and below it. In a box
// 100 high with a border of 1 it starts at 2 and is 96 high, so it ends at 98, one short of the
// border row at 99.
void TextEdit::place_scroll_bar() {
  if (!m_state.scroll_bar_used) return;
  const std::int32_t b = m_state.border_width;
  m_scroll_bar.set_bounds({width() - b - m_state.scroll_bar_width, b + 1, m_state.scroll_bar_width, height() - 2 * b - 2});
}

void TextEdit::place_spin_button(const TextRect& bounds) {
  m_spin_button.set_bounds({bounds.left, bounds.top, bounds.width(), bounds.height()});
  if (m_spin_button.visible() == 0) m_spin_button.set_visible(1);
}

void TextEdit::scroll_by_wheel(bool down) { m_scroll_bar.scroll(ScrollMode::Wheel, down ? 1 : 0); }

TextScrollBarState TextEdit::get_scroll_info() {
  VScrollBar& bar = m_scroll_bar;
  const std::int32_t left = bar.left();
  const std::int32_t top = bar.top();
  return {.maximum = bar.maximum(),
          .position = bar.position(),
          .small_step = bar.small_step(),
          .page_step = bar.page_step(),
          .wheel_step = bar.get_wheel_step(),
          .thumb_length = bar.thumb_length(),
          .arrow_size = bar.arrow_size(),
          .disabled = bar.disabled() != 0,
          .visible = bar.visible() != 0,
          .bounds = {.left = left, .top = top, .right = left + bar.width(), .bottom = top + bar.height()}};
}

// ---- The vertical view --------------------------------------------------------------------------

bool TextEdit::move_view_to(std::int32_t position) {
  // Bar positions count from 1 and scroll_y from 0. With scroll_y at 30, position 41 gives a delta
  // of 10 and a new scroll_y of 40; a positive delta tells update_visible_range that the view
  // moved down.
  const std::int32_t delta = (position - 1) - m_state.scroll_y;
  if (delta == 0) return false;
  m_state.scroll_y = position - 1;
  update_visible_range(delta > 0);
  return true;
}

// Handles a move of the bar. The view follows the clamped position, while listeners get the
// position exactly as it was received.
void TextEdit::fire_scroll_event(win::HWND, std::int32_t, std::int32_t position) {
  const std::int32_t received = position;
  const std::int32_t maximum = m_scroll_bar.maximum();
  // The inner max keeps the upper bound from falling below 1, because std::clamp is undefined when
  // its bounds are reversed.
  position = std::clamp(position, 1, std::max(maximum, 1));
  // Worked out before move_view_to, which overwrites the scroll_y it is compared with. The value 0
  // covers both an upward move and no move.
  const std::int32_t direction = (position - 1) > m_state.scroll_y ? 1 : 0;
  if (move_view_to(position)) {
    set_caret(m_state.caret.paragraph, m_state.caret.line, m_state.caret.column);
    paint(PAINT_FULL);
  }
  m_scroll_event.fire(*this, received, maximum, direction);
}

// An empty or zero position only asks. The answer is read back from the bar, so it is what the bar
// holds and not an echo of the argument.
std::int32_t TextEdit::scroll_position(std::optional<std::int32_t> position, bool guard) {
  if (position && *position != 0) {
    m_scroll_bar.event_guard(guard);
    set_scroll_bar_position(*position);
  }
  return m_scroll_bar.position();
}

// ---- The horizontal view ------------------------------------------------------------------------

void TextEdit::hold_horizontal_offset(std::int32_t offset) {
  m_state.scroll_x = offset;
  const std::int32_t widest = m_state.max_line_width - m_state.text_rect.width();
  // The cap comes before the floor because widest is negative when the text is narrower than the
  // view. With lines of 150 in a view of 200, an offset of 30 first becomes -50 and then 0; with
  // lines of 500, an offset of 350 is held at 300.
  if (m_state.scroll_x - widest > EPSILON) m_state.scroll_x = widest;
  m_state.scroll_x = std::max(m_state.scroll_x, 0);
  set_caret(m_state.caret.paragraph, m_state.caret.line, m_state.caret.column);
}

void TextEdit::set_horizontal_offset(std::int32_t position) {
  hold_horizontal_offset(position - 1);
  paint(PAINT_FULL);
}

// Brings a character into view in three steps: vertically to its line, then back up if blank space
// shows below the text, then horizontally. The order matters, since each step measures with the
// offsets the one before has left. True means that something moved and a full paint was made.
bool TextEdit::scroll_to_position(std::int32_t p, std::int32_t l, std::int32_t c) {
  if (disabled() != 0 || !has_line(p, l)) return false;
  bool changed = false;
  const TextRect r = line_rect(p, l);
  if (r.bottom > m_state.text_rect.bottom || r.top < m_state.text_rect.top) {
    std::int32_t v = 0;
    if (r.top < m_state.text_rect.top) {
      // The bar goes back by the hidden part of the line. If the line starts 20 pixels above the
      // view and the bar is at 31, the new position is 11.
      v = std::max(scroll_bar_position() - (m_state.text_rect.top - r.top), 1);
    } else {
      const TextLine& line = para(p).line(l);
      v = line.y + line.height - m_state.text_rect.height();
    }
    set_scroll_bar_position(v);
    // The position is read back from the bar, so the view follows the value it accepted. If the
    // view is already there, move_view_to finds no delta and does nothing.
    move_view_to(scroll_bar_position());
    changed = true;
  }
  const TextParagraph& end = m_document.paragraphs().back();
  const TextRect q = line_rect(paragraph_count(), end.line_count());
  const std::int32_t gap = m_state.text_rect.bottom - q.bottom - 2;
  // The last line ends well above the bottom although the view is scrolled, so the text is pulled
  // down to fill the space. With the view's bottom at 200 and the last line's at 150 the gap is
  // 48, and a bar at 61 goes to 13.
  if (gap > 1 && m_state.scroll_y > 0) {
    set_scroll_bar_position(std::max(scroll_bar_position() - gap, 1));
    m_state.scroll_y = scroll_bar_position() - 1;
    update_visible_range(false);
    changed = true;
  }

  const std::int32_t x1 = char_x(p, l, c, 1);
  const std::int32_t x0 = char_x(p, l, c, 0);
  if (x1 > m_state.text_rect.right) {
    const std::int32_t widest = m_state.max_line_width - m_state.text_rect.width();
    // Scrolls just far enough to show the right side plus one pixel. With an offset of 10, x1 at
    // 230 and the view's edge at 200, the offset becomes 41, unless the widest line ends sooner.
    hold_horizontal_offset(std::max(std::min(m_state.scroll_x + x1 - m_state.text_rect.right + 1, widest), 0));
    changed = true;
  } else if (x0 < m_state.text_rect.left) {
    hold_horizontal_offset(std::max(m_state.scroll_x - (m_state.text_rect.left - x0), 0));
    changed = true;
  } else if (m_state.max_line_width - m_state.text_rect.width() < -EPSILON) {
    m_state.scroll_x = 0;
  }
  if (changed) paint(PAINT_FULL);
  return changed;
}

// ---- Size and font --------------------------------------------------------------------------------

void TextEdit::on_size() {
  m_state.scroll_bar_placed = false;
  m_state.spin_placed = false;
  m_state.bound_control_placed = false;
  // The caret is remembered as an index within its paragraph, because wrapping to a new width can
  // change its line and column but not the characters before it. The value -1 stands for no caret.
  const std::int32_t caret_index =
      m_state.caret.paragraph >= 1 ? position_to_index(m_state.caret.paragraph, m_state.caret.line, m_state.caret.column) : -1;
  update_scroll_range();
  wrap_paragraph(0);
  update_paragraph_tops();
  update_scroll_range();
  // A range that shrank below the position lowers it, and the view with it.
  if (m_document.multi_line() && scroll_bar_position() > scroll_bar_maximum()) {
    m_state.scroll_y = scroll_bar_maximum() - 1;
    set_scroll_bar_position(scroll_bar_maximum(), false);
  }
  // Runs after any correction of scroll_y, so that the visible lines are chosen for the final
  // offset.
  update_visible_range(false);
  if (m_state.caret.paragraph >= 1) {
    index_to_position(m_state.caret.paragraph, std::max(caret_index, 0), m_state.caret.line, m_state.caret.column);
    set_caret(m_state.caret.paragraph, m_state.caret.line, m_state.caret.column);
  }
}

}  // namespace toolkit
