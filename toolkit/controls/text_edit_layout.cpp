// The text box's layout: the document measured, wrapped and placed in the box's font and text
// rectangle; line rectangles, the visible range, hit tests, the caret point and the text rectangle
// with the placement of the member and bound controls.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/win/user.h"
#include "toolkit/controls/control_internal.h"
#include "toolkit/controls/text_edit.h"
#include "toolkit/core/events.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/canvas.h"

namespace toolkit {
namespace {

// Sizes that differ by no more than this count as equal.
constexpr double EPSILON = 1e-7;

// Cuts toward zero: 2.9 becomes 2 and -2.9 becomes -2.
std::int32_t trunc_int(double value) { return static_cast<std::int32_t>(value); }

}  // namespace

// ---- The document in the box's font and text rectangle ---------------------------------------

float TextEdit::measure_text(std::u16string_view text, Canvas* canvas, gdip::GpStringFormat* format,
                             gdip::GpFont* font) {
  // Canvas, format and font count only as a complete set. If one is missing, the theme font is
  // resolved and passed along; otherwise that work is spared.
  const bool given = canvas != nullptr && format != nullptr && font != nullptr;
  return TextDocument::measure_text(text, given ? FontSpec{} : resolve_theme_font(), canvas, format, font);
}

bool TextEdit::measure_paragraph_range(std::int32_t p, std::optional<std::int32_t> first,
                                       std::optional<std::int32_t> last) {
  return m_document.measure(p, first, last, *this);
}

std::u16string TextEdit::to_wide_bytes(std::string_view text) { return TextDocument::to_wide(text); }

void TextEdit::wrap_paragraph(std::int32_t p) {
  if (m_document.wrap(p, m_state.text_rect)) update_scroll_range();
}

std::int32_t TextEdit::update_paragraph_tops(std::optional<std::int32_t> first) {
  return m_document.place_tops(first, m_state.text_rect);
}

// ---- Lines on the control ---------------------------------------------------------------------

TextRect TextEdit::line_rect(std::int32_t p, std::int32_t l) const {
  // A line that does not exist gives an all-zero rectangle, so callers that need to tell the
  // difference check has_line themselves.
  if (!has_line(p, l)) return {};
  const TextParagraph& paragraph = para(p);
  const TextLine& line = paragraph.line(l);
  const std::int32_t w = TextDocument::run_width(paragraph, line.first, line.count);
  std::int32_t left = m_state.text_rect.left - m_state.scroll_x;
  // Alignment applies only to a single-line text narrower than its rectangle; a wider one starts
  // at the left edge so that it can be scrolled. Centred, a width of 40 in a rectangle from 10 to
  // 110 starts at 10 + 30 = 40.
  if (!m_document.multi_line() && w - m_state.text_rect.width() < -EPSILON) {
    if (m_alignment == TextAlign::Right) left = trunc_int(m_state.text_rect.right - static_cast<double>(w));
    if (m_alignment == TextAlign::Centre) left = trunc_int(m_state.text_rect.left + (m_state.text_rect.width() - w) / 2.0);
  }
  // The line's y is in document coordinates: y 50 with scroll_y 20 gives a top of 29.
  const std::int32_t top = trunc_int(line.y - m_state.scroll_y - 1.0);
  return {.left = left, .top = top, .right = left + w, .bottom = top + line.height};
}

bool TextEdit::line_char_positions(std::int32_t p, std::int32_t l, std::vector<gdip::GpPointF>& out) const {
  if (!has_line(p, l)) return false;
  const TextParagraph& paragraph = para(p);
  const TextLine& line = paragraph.line(l);
  const TextRect r = line_rect(p, l);
  // In an unaligned single line r.left already has the scroll taken off. The maximum brings it
  // back to the rectangle's edge, so the loop subtracts the scroll only once: edge 5 and scroll 20
  // give -15, not -35.
  const std::int32_t start = m_document.multi_line() ? m_state.text_rect.left : std::max(r.left, m_state.text_rect.left);
  std::int32_t before = 0;
  for (std::int32_t i = 1; i <= line.count; ++i) {
    // Points are appended without clearing `out`. Each is the left edge of a character, one pixel
    // above the bottom of the line.
    out.push_back({static_cast<float>(start + before - m_state.scroll_x), static_cast<float>(r.bottom - 1.0)});
    // The sum is cut to a whole pixel after every character, so fractions do not add up along the
    // line.
    before = trunc_int(before + static_cast<double>(paragraph.width(line.first + i - 1)));
  }
  return true;
}

void TextEdit::update_visible_range(bool down) {
  m_state.max_line_width = 0;
  const std::int32_t n = paragraph_count();
  if (n < 1) {
    m_state.first_visible = {};
    m_state.last_visible = {};
    return;
  }
  TextPosition& first = m_state.first_visible;
  // The search starts from the previous first line, which an edit may have removed, so it is first
  // brought back into the document.
  if (first.paragraph > n) {
    first.paragraph = n;
    first.line = para(n).line_count();
  }
  // An unset position, as replace_text leaves it, starts at the top of the text and can only
  // search downward.
  if (first.paragraph < 1 || first.line < 1) {
    first = {1, 1, 0};
    down = true;
  }
  first.line = std::min(first.line, para(first.paragraph).line_count());

  // Every line looked at widens the widest visible line.
  auto look = [this](const TextPosition& at) {
    const TextRect r = line_rect(at.paragraph, at.line);
    m_state.max_line_width = std::max(m_state.max_line_width, r.right - r.left);
    return r;
  };
  // The next line in reading order; false at the end of the text.
  auto next = [this, n](TextPosition& at) {
    if (at.line < para(at.paragraph).line_count()) {
      ++at.line;
    } else if (at.paragraph < n) {
      ++at.paragraph;
      at.line = 1;
    } else {
      return false;
    }
    return true;
  };

  if (down) {
    // Going down skips the lines that end above the rectangle; going up walks back until a line
    // starts at or above its top. The caller picks the direction, because each loop moves only one
    // way.
    while (look(first).bottom < m_state.text_rect.top) {
      if (!next(first)) {
        first.line = 1;
        break;
      }
    }
  } else {
    while (look(first).top > m_state.text_rect.top) {
      if (first.line > 1) {
        --first.line;
      } else if (first.paragraph > 1) {
        --first.paragraph;
        first.line = para(first.paragraph).line_count();
      } else {
        break;
      }
    }
  }

  TextPosition at = first;
  if (next(at)) {
    // The loop stops at the first line whose bottom passes the rectangle, so a line that is only
    // partly visible still belongs to the range.
    while (look(at).bottom <= m_state.text_rect.bottom) {
      if (!next(at)) break;
    }
  }
  // The range ends with the whole paragraph: its last line is stored even if that line is below
  // the rectangle. hit_test uses only the paragraph numbers.
  m_state.last_visible = {at.paragraph, para(at.paragraph).line_count(), 0};
  // Once the widest visible line fits, a leftover horizontal scroll would only push text out of
  // view.
  if (m_state.max_line_width - m_state.text_rect.width() <= EPSILON) m_state.scroll_x = 0;
}

// ---- Editing and positions, by the document -----------------------------------------------------

void TextEdit::delete_chars(std::int32_t p, std::int32_t first, std::int32_t last, bool relayout, bool inclusive) {
  if (!m_document.delete_chars(p, first, last, inclusive, m_state.text_rect)) return;
  if (relayout) {
    // The order matters: the scroll range reads the top and height of the last paragraph, and the
    // visible range reads the text rectangle the scroll range rebuilds. With relayout off, the
    // caller has to do this.
    update_paragraph_tops(p);
    update_scroll_range();
    update_visible_range();
  }
}

std::int32_t TextEdit::paragraph_line_count(std::int32_t p) const { return m_document.paragraph_line_count(p); }

std::int32_t TextEdit::position_to_index(std::int32_t p, std::int32_t l, std::int32_t c) const {
  return m_document.position_to_index(p, l, c);
}

bool TextEdit::index_to_position(std::int32_t p, std::int32_t index, std::int32_t& line, std::int32_t& column) const {
  return m_document.index_to_position(p, index, line, column);
}

std::int32_t TextEdit::char_x(std::int32_t p, std::int32_t l, std::int32_t n, std::int32_t edge,
                              std::int32_t* char_width) const {
  if (!has_line(p, l)) return 0;
  return m_document.char_x(p, l, n, edge, line_rect(p, l).left, char_width);
}

std::optional<TextPosition> TextEdit::hit_test(std::int32_t x, std::int32_t y) const {
  // Only the paragraphs of the current visible range are searched, so update_visible_range must
  // have run since the last change of layout.
  const std::int32_t last = std::min(m_state.last_visible.paragraph, paragraph_count());
  for (std::int32_t p = std::max(m_state.first_visible.paragraph, 1); p <= last; ++p) {
    for (std::int32_t l = 1; l <= para(p).line_count(); ++l) {
      const TextRect r = line_rect(p, l);
      // Top and bottom both count as inside, so a row shared by two lines goes to the upper one.
      // The x is not tested; column_at turns it into a column.
      if (y < r.top || y > r.bottom) continue;
      return TextPosition{p, l, m_document.column_at(p, l, r.left, x)};
    }
  }
  return std::nullopt;
}

// Computes only the point and height at which the caret is drawn; m_state.caret stays as it is,
// which drag_select_to depends on. The height is returned, or 0 when the paragraph does not exist
// or has no lines.
std::int32_t TextEdit::set_caret(std::int32_t p, std::int32_t l, std::int32_t c) {
  if (p < 1 || p > paragraph_count()) return 0;
  const TextParagraph& paragraph = para(p);
  if (paragraph.line_count() < 1) return 0;
  if (l > paragraph.line_count()) {
    l = paragraph.line_count();
    c = paragraph.line(l).count;
  } else if (l < 1) {
    l = 1;
    c = 0;
  }
  c = std::min(c, paragraph.line(l).count);
  const TextRect r = line_rect(p, l);
  // At index 0 there is no character to stand behind, so the line's left edge is used, but never
  // one left of the text rectangle.
  const std::int32_t x = position_to_index(p, l, c) == 0 ? std::max(m_state.text_rect.left, r.left) : char_x(p, l, c, 1);
  m_state.caret_point = {static_cast<float>(x), static_cast<float>(r.bottom - m_document.font_size())};
  m_state.caret_height = trunc_int(m_document.font_size());
  return m_state.caret_height;
}

// ---- The text rectangle and the members placed around it ---------------------------------------

void TextEdit::update_scroll_range() {
  if (paragraph_count() < 1) return;
  const TextParagraph& end = m_document.paragraphs().back();
  const std::int32_t content_bottom = end.top + end.height;
  const std::int32_t w = width();
  const std::int32_t h = height();
  const double b = m_state.border_width;
  const double m = m_settings.horizontal_margin;
  // The rectangle is worked out anew from the control's size on each call, so the reductions below
  // do not pile up. A width of 200 with border 1, margin 3, a used 16-pixel bar and no spin
  // buttons gives a right edge of 200 - 1 - 15 - 3 = 181.
  m_state.text_rect.left = trunc_int(b + m + 1.0);
  m_state.text_rect.top = trunc_int(b + m_settings.top_margin + 1.0);
  m_state.text_rect.bottom = trunc_int(h - b - 1.0);
  m_state.text_rect.right = trunc_int(w - b - (m_state.scroll_bar_used ? m_state.scroll_bar_width - 1.0 : 0.0) - m_state.spin_width -
                                (m_state.spin_width > 0 ? 4 : 0) - m);
  if (m_state.background_image.width() > 0) {
    // The image takes no more width than the rectangle is high, and the text starts 2 pixels after
    // it.
    const std::int32_t icon = std::min(m_state.background_image.width(), m_state.text_rect.height());
    m_state.text_rect.left = trunc_int(m_state.text_rect.left + icon + 2.0);
  }
  if (m_state.bound_control >= 1) {
    const WindowRecord* record = window_record_of(get_host_window());
    // bound_control is a 1-based number in the window's control list. If the window has no record
    // or the number is past the list, no room is set aside.
    if (record != nullptr && m_state.bound_control <= static_cast<std::int32_t>(record->controls.size())) {
      const win::RECT& bound = record->controls[static_cast<std::size_t>(m_state.bound_control - 1)].bounds;
      m_state.text_rect.right = trunc_int(m_state.text_rect.right - (bound.right - bound.left) - 2.0);
    }
    if (!m_state.bound_control_placed) {
      // The flag is set before the call, so a layout caused by the move would not place the
      // control again. The spin buttons and the scroll bar follow the same pattern.
      m_state.bound_control_placed = true;
      sync_bound_control();
    }
  }
  if (m_state.spin_width > 0 && !m_state.spin_placed) {
    m_state.spin_placed = true;
    place_spin_button({.left = trunc_int(m_state.text_rect.right + 3.0),
                       .top = m_state.text_rect.top,
                       .right = trunc_int(m_state.text_rect.right + 3.0) + m_state.spin_width,
                       .bottom = m_state.text_rect.bottom});
  } else if (m_state.spin_width == 0 && m_spin_button.get_index() > 0 && m_spin_button.visible() != 0) {
    // Number mode ended: its buttons go with it, and are placed again when it comes back.
    m_spin_button.set_visible(0);
    m_state.spin_placed = false;
  }

  const std::int32_t area = m_state.text_rect.height();
  // The bar's state is noted before any change and compared at the end, so it is redrawn only when
  // something differs.
  const std::array<std::int32_t, 3> bar_before{scroll_bar_maximum(), scroll_bar_position(), m_scroll_bar.thumb_length()};
  if (content_bottom - area > EPSILON) {
    if (!m_state.scroll_bar_placed) {
      m_state.scroll_bar_placed = true;
      place_scroll_bar();
    }
    // The maximum is the height that does not fit: content of 500 in an area of 200 can scroll by
    // 300.
    const std::int32_t maximum = content_bottom - area;
    const std::int32_t track = trunc_int(h - 2 * b - 2.0 - 2.0 * m_scroll_bar.arrow_size());
    // The thumb takes the share of the track that the track has of the content, but at least 10
    // pixels: 180 * 180 / 500 gives 64. Multiplying as double keeps the square of a long track
    // from overflowing.
    const std::int32_t thumb = content_bottom > 0 ? std::max(10, trunc_int(static_cast<double>(track) * track /
                                                                            content_bottom))
                                                  : 10;
    set_scroll_bar_range(maximum, trunc_int(m_document.font_size()));
    set_scroll_bar_thumb(thumb);
    if (m_scroll_bar.disabled() != 0 && m_state.scroll_bar_used) set_scroll_bar_disabled(false);
  } else {
    // Everything fits, so the text returns to the top. A bar that is in use is disabled but keeps
    // its place, and so the text width does not change.
    set_scroll_bar_range(1, std::nullopt, 1);
    m_state.scroll_y = 0;
    if (m_state.scroll_bar_used) {
      if (m_scroll_bar.disabled() == 0) set_scroll_bar_disabled(true);
      if (!m_state.scroll_bar_placed) {
        m_state.scroll_bar_placed = true;
        place_scroll_bar();
      }
    }
  }
  // The bar shows a new range or thumb at once.
  const std::array<std::int32_t, 3> bar_after{scroll_bar_maximum(), scroll_bar_position(), m_scroll_bar.thumb_length()};
  if (bar_after != bar_before && m_state.scroll_bar_used && m_scroll_bar.get_index() > 0) m_scroll_bar.redraw();
}

void TextEdit::sync_bound_control() {
  if (m_state.bound_control < 1) return;
  const win::HWND host = get_host_window();
  const WindowRecord* record = window_record_of(host);
  if (record == nullptr || m_state.bound_control > static_cast<std::int32_t>(record->controls.size())) return;
  const win::RECT& bound = record->controls[static_cast<std::size_t>(m_state.bound_control - 1)].bounds;
  const std::int32_t w = bound.right - bound.left;
  const std::int32_t h = bound.bottom - bound.top;
  win::RECT& moved = move_rect_buffer();
  moved.left = width() - m_state.border_width - w - 2;
  // A position of at least 1 is used as given; otherwise the control is centred on the text
  // rectangle: top 4, area height 30 and control height 20 give 9.
  moved.top = m_state.bound_control_y >= 1 ? m_state.bound_control_y : m_state.text_rect.top + (m_state.text_rect.height() - h) / 2;
  moved.right = moved.left + w;
  moved.bottom = moved.top + h;
  // This WM_MOVE carries a pointer to the rectangle in its last parameter, not the packed
  // coordinates of the system's own message.
  send_control_message(m_state.bound_control, host, win::WM_MOVE, 0, reinterpret_cast<win::LPARAM>(&moved));
}

// ---- A whole text at once ----------------------------------------------------------------------

void TextEdit::replace_text(std::string_view text) {
  m_document.replace(to_wide_bytes(text), *this);
  // The caret, selection, scroll and first visible line all refer to the old text, so they are
  // reset before the new layout reads them.
  m_state.caret = {1, 1, 0};
  m_state.selection_start = {};
  m_state.selection_end = {};
  m_state.scroll_y = 0;
  m_state.scroll_x = 0;
  m_state.first_visible = {};
  set_scroll_bar_position(1);
  // Each step uses the result of the one before: the wrapped lines give the paragraph tops, those
  // give the scroll range and text rectangle, and these give the visible range. The caret point
  // comes last, from the finished lines.
  wrap_paragraph(0);
  update_paragraph_tops();
  update_scroll_range();
  update_visible_range();
  set_caret(1, 1, 0);
}

}  // namespace toolkit
