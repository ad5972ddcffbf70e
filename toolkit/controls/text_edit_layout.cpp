// The text box's layout: measuring characters, wrapping paragraphs into lines, placing paragraphs
// and lines, the visible range, positions and indices, hit tests, the caret point and the text
// rectangle with the placement of the member and bound controls.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "support/text_encoding.h"
#include "toolkit/controls/control_internal.h"
#include "toolkit/controls/text_edit.h"
#include "toolkit/core/events.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/canvas.h"

namespace toolkit {
namespace {

constexpr double EPSILON = 1e-7;

std::int32_t trunc_int(double value) { return static_cast<std::int32_t>(value); }

// The generic typographic format with trailing spaces measured, so that a space has a width.
gdip::GdipPtr<gdip::GpStringFormat> measuring_format() {
  gdip::GpStringFormat* generic = nullptr;
  gdip::GdipStringFormatGetGenericTypographic(&generic);
  gdip::GpStringFormat* raw = nullptr;
  gdip::GdipCloneStringFormat(generic, &raw);
  gdip::GdipPtr<gdip::GpStringFormat> format(raw);
  std::int32_t flags = 0;
  gdip::GdipGetStringFormatFlags(format.get(), &flags);
  gdip::GdipSetStringFormatFlags(format.get(), flags | gdip::StringFormatFlagsMeasureTrailingSpaces);
  return format;
}

// What a measuring run makes once and hands to every measurement: a screen-compatible memory DC
// with a canvas on it, the format and the font.
struct MeasuringTools {
  explicit MeasuringTools(const FontSpec& font)
      : dc(win::CreateCompatibleDC(0)),
        format(measuring_format()),
        face(create_font(font.face, static_cast<float>(font.size), font.style, gdip::UnitWorld)) {
    canvas.create_from_hdc(dc.get());
  }
  ~MeasuringTools() { canvas.release(); }
  MeasuringTools(const MeasuringTools&) = delete;
  MeasuringTools& operator=(const MeasuringTools&) = delete;

  win::UniqueDc dc;
  Canvas canvas;
  gdip::GdipPtr<gdip::GpStringFormat> format;
  gdip::GdipPtr<gdip::GpFont> face;
};

}  // namespace

// ---- Measuring --------------------------------------------------------------------------------

float TextEdit::measure_text(std::u16string_view text, Canvas* canvas, gdip::GpStringFormat* format,
                             gdip::GpFont* font) {
  if (canvas == nullptr || format == nullptr || font == nullptr) {
    MeasuringTools tools(resolve_theme_font());
    return measure_text(text, canvas != nullptr ? canvas : &tools.canvas,
                        format != nullptr ? format : tools.format.get(), font != nullptr ? font : tools.face.get());
  }
  RectF box;
  const RectF layout{};
  canvas->measure_string_w(text, font, &layout, format, &box);
  return box.width;
}

bool TextEdit::measure_paragraph_range(std::int32_t p, std::optional<std::int32_t> first,
                                       std::optional<std::int32_t> last) {
  if (p < 1 || p > paragraph_count()) return false;
  TextParagraph& paragraph = para(p);
  const std::int32_t n = paragraph.char_count();
  if (n == 0) return false;
  std::int32_t from = 1;
  std::int32_t to = n;
  if (first || last) {
    from = first.value_or(0);
    to = last.value_or(0);
  }
  from = std::max(from, 1);
  to = std::min(to, n);
  if (from > to) return true;
  paragraph.char_widths.resize(static_cast<std::size_t>(n));

  measure_chars(paragraph, from, to, resolve_theme_font());
  return true;
}

void TextEdit::measure_chars(TextParagraph& paragraph, std::int32_t first, std::int32_t last, const FontSpec& font) {
  if (font.face != default_face()) {
    // Another face is not measured: a double-byte character is as wide as the font is high, any
    // other half as wide.
    const auto size = static_cast<float>(font.size);
    for (std::int32_t i = first; i <= last; ++i) {
      const char16_t unit = paragraph.text[static_cast<std::size_t>(i - 1)];
      paragraph.char_widths[static_cast<std::size_t>(i - 1)] = (unit & 0xFF00) != 0 ? size : size / 2;
    }
    return;
  }
  WidthCache& cache = m_width_cache;
  if (cache.face != font.face || cache.size != font.size || cache.style != font.style || cache.pages.empty()) {
    cache = {.face = font.face, .size = font.size, .style = font.style, .pages = std::vector<std::vector<float>>(256)};
  }
  // The tools are made only when a character is new.
  std::optional<MeasuringTools> tools;
  for (std::int32_t i = first; i <= last; ++i) {
    const char16_t unit = paragraph.text[static_cast<std::size_t>(i - 1)];
    std::vector<float>& page = cache.pages[unit >> 8];
    if (page.empty()) page.assign(256, -1.0F);
    float& width = page[unit & 0xFF];
    if (width < 0) {
      if (!tools) tools.emplace(font);
      const std::u16string one(1, unit);
      width = measure_text(one, &tools->canvas, tools->format.get(), tools->face.get());
    }
    paragraph.char_widths[static_cast<std::size_t>(i - 1)] = width;
  }
}

std::u16string TextEdit::to_wide_bytes(std::string_view text) { return support::gbk_to_utf16(text, true); }

// ---- Wrapping and placing ---------------------------------------------------------------------

std::int32_t TextEdit::run_width(const TextParagraph& paragraph, std::int32_t first, std::int32_t count) const {
  std::int32_t w = 0;
  for (std::int32_t i = first; i < first + count; ++i) w = trunc_int(w + static_cast<double>(paragraph.width(i)));
  return w;
}

void TextEdit::wrap_lines(TextParagraph& paragraph) const {
  const std::int32_t line_height = trunc_int(m_font_size);
  const std::int32_t area = m_text_rect.width();
  const std::int32_t n = paragraph.char_count();
  std::int32_t lines = 0;
  std::int32_t height = 0;
  auto emit = [&](std::int32_t first, std::int32_t last) {
    ++lines;
    paragraph.lines.resize(static_cast<std::size_t>(lines));
    TextLine& line = paragraph.lines.back();
    line.height = line_height;
    line.first = first;
    line.last = last;
    line.count = last - first + 1;
    height += lines == 1 ? line_height : line_height + m_line_spacing;
  };
  std::int32_t end = 0;
  std::int32_t running = 0;
  for (std::int32_t k = 1; k <= n; ++k) {
    running = trunc_int(running + static_cast<double>(paragraph.width(k)));
    if (running - area <= EPSILON) continue;
    if (k - 1 <= end) {
      // Wider than the area on its own: a line of its own.
      emit(k, k);
    } else {
      // The overflowing character starts the next line.
      emit(end + 1, k - 1);
      --k;
    }
    end = paragraph.lines.back().last;
    running = 0;
  }
  if (end < n) emit(end + 1, n);
  if (n == 0) {
    paragraph.lines.resize(1);
    paragraph.lines.front() = {.y = paragraph.lines.front().y, .height = line_height};
    height = line_height;
  }
  paragraph.height = height;
}

void TextEdit::wrap_paragraph(std::int32_t p) {
  if (p > paragraph_count()) return;
  if (!m_multi_line) {
    if (paragraph_count() < 1) return;
    TextParagraph& only = para(1);
    const std::int32_t n = only.char_count();
    only.lines.resize(1);
    TextLine& line = only.lines.front();
    line.height = trunc_int(m_font_size);
    line.first = n > 0 ? 1 : 0;
    line.last = n;
    line.count = n;
    only.height = line.height;
    return;
  }
  if (p >= 1) {
    // The range depends on the tops, which the caller places after this wrap and follows with
    // the range's update: one paragraph's wrap leaves the range to it.
    wrap_lines(para(p));
    return;
  }
  for (TextParagraph& paragraph : m_paragraphs) wrap_lines(paragraph);
  update_scroll_range();
}

std::int32_t TextEdit::update_paragraph_tops(std::optional<std::int32_t> first) {
  if (paragraph_count() < 1) return 0;
  if (!m_multi_line) {
    TextParagraph& only = para(1);
    only.top = trunc_int(m_text_rect.top + (m_text_rect.height() - static_cast<double>(m_font_size)) / 2.0);
    if (!only.lines.empty()) only.lines.front().y = only.top;
    return 1;
  }
  const std::int32_t from = std::max(first.value_or(1), 1);
  if (from > paragraph_count()) return 0;
  for (std::int32_t p = from; p <= paragraph_count(); ++p) {
    TextParagraph& paragraph = para(p);
    if (p == 1) {
      paragraph.top = m_text_rect.top;
    } else {
      const TextParagraph& previous = para(p - 1);
      paragraph.top = previous.top + previous.height + m_paragraph_spacing;
    }
    std::int32_t y = paragraph.top;
    for (TextLine& line : paragraph.lines) {
      line.y = y;
      y += line.height + m_line_spacing;
    }
  }
  return paragraph_count() - from + 1;
}

// ---- Lines on the control ---------------------------------------------------------------------

TextRect TextEdit::line_rect(std::int32_t p, std::int32_t l) const {
  if (!has_line(p, l)) return {};
  const TextParagraph& paragraph = para(p);
  const TextLine& line = paragraph.line(l);
  const std::int32_t w = run_width(paragraph, line.first, line.count);
  std::int32_t left = m_text_rect.left - m_scroll_x;
  if (!m_multi_line && w - m_text_rect.width() < -EPSILON) {
    if (m_alignment == TextAlign::Right) left = trunc_int(m_text_rect.right - static_cast<double>(w));
    if (m_alignment == TextAlign::Centre) left = trunc_int(m_text_rect.left + (m_text_rect.width() - w) / 2.0);
  }
  const std::int32_t top = trunc_int(line.y - m_scroll_y - 1.0);
  return {.left = left, .top = top, .right = left + w, .bottom = top + line.height};
}

bool TextEdit::line_char_positions(std::int32_t p, std::int32_t l, std::vector<gdip::GpPointF>& out) const {
  if (!has_line(p, l)) return false;
  const TextParagraph& paragraph = para(p);
  const TextLine& line = paragraph.line(l);
  const TextRect r = line_rect(p, l);
  const std::int32_t start = m_multi_line ? m_text_rect.left : std::max(r.left, m_text_rect.left);
  std::int32_t before = 0;
  for (std::int32_t i = 1; i <= line.count; ++i) {
    out.push_back({static_cast<float>(start + before - m_scroll_x), static_cast<float>(r.bottom - 1.0)});
    before = trunc_int(before + static_cast<double>(paragraph.width(line.first + i - 1)));
  }
  return true;
}

void TextEdit::update_visible_range(bool down) {
  m_max_line_width = 0;
  const std::int32_t n = paragraph_count();
  if (n < 1) {
    m_first_visible = {};
    m_last_visible = {};
    return;
  }
  TextPosition& first = m_first_visible;
  if (first.paragraph > n) {
    first.paragraph = n;
    first.line = para(n).line_count();
  }
  if (first.paragraph < 1 || first.line < 1) {
    first = {1, 1, 0};
    down = true;
  }
  first.line = std::min(first.line, para(first.paragraph).line_count());

  // Every line looked at widens the widest visible line.
  auto look = [this](const TextPosition& at) {
    const TextRect r = line_rect(at.paragraph, at.line);
    m_max_line_width = std::max(m_max_line_width, r.right - r.left);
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
    while (look(first).bottom < m_text_rect.top) {
      if (!next(first)) {
        first.line = 1;
        break;
      }
    }
  } else {
    while (look(first).top > m_text_rect.top) {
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
    while (look(at).bottom <= m_text_rect.bottom) {
      if (!next(at)) break;
    }
  }
  m_last_visible = {at.paragraph, para(at.paragraph).line_count(), 0};
  if (m_max_line_width - m_text_rect.width() <= EPSILON) m_scroll_x = 0;
}

// ---- Editing inside one paragraph -------------------------------------------------------------

void TextEdit::delete_chars(std::int32_t p, std::int32_t first, std::int32_t last, bool relayout, bool inclusive) {
  if (p < 1 || p > paragraph_count()) return;
  TextParagraph& paragraph = para(p);
  if (first > paragraph.char_count() || last > paragraph.char_count()) return;
  const std::int32_t start = std::max(inclusive ? first : first + 1, 1);
  if (start <= last) {
    paragraph.text.erase(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(last - start + 1));
    paragraph.char_widths.erase(paragraph.char_widths.begin() + (start - 1), paragraph.char_widths.begin() + last);
  }
  wrap_paragraph(p);
  if (relayout) {
    update_paragraph_tops(p);
    update_scroll_range();
    update_visible_range();
  }
}

std::int32_t TextEdit::paragraph_line_count(std::int32_t p) const {
  return p >= 1 && p <= paragraph_count() ? para(p).line_count() : 0;
}

// ---- Positions ----------------------------------------------------------------------------------

std::int32_t TextEdit::position_to_index(std::int32_t p, std::int32_t l, std::int32_t c) const {
  if (!has_line(p, l)) return -1;
  const TextParagraph& paragraph = para(p);
  const std::int32_t f = paragraph.line(l).first;
  const std::int32_t index = f > 0 ? f + c - 1 : c;
  return std::min(index, paragraph.char_count());
}

bool TextEdit::index_to_position(std::int32_t p, std::int32_t index, std::int32_t& line, std::int32_t& column) const {
  if (p < 1 || p > paragraph_count()) return false;
  const TextParagraph& paragraph = para(p);
  index = std::min(index, paragraph.char_count());
  for (std::int32_t l = 1; l <= paragraph.line_count(); ++l) {
    const TextLine& at = paragraph.line(l);
    if (at.first <= index && index <= at.last) {
      line = l;
      column = at.first > 0 ? index - at.first + 1 : index - at.first;
      return true;
    }
  }
  line = 1;
  column = 0;
  return false;
}

std::int32_t TextEdit::char_x(std::int32_t p, std::int32_t l, std::int32_t n, std::int32_t edge,
                              std::int32_t* char_width) const {
  if (!has_line(p, l)) return 0;
  const TextParagraph& paragraph = para(p);
  const TextLine& line = paragraph.line(l);
  if (n > line.count) return 0;
  n = std::max(n, 0);
  if (char_width != nullptr) *char_width = 0;
  const std::int32_t left = line_rect(p, l).left;
  float sum = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t g = line.first + i - 1;
    if (edge == 0) {
      if (i >= 2 && g >= 2) sum += paragraph.width(g - 1);
    } else {
      sum += paragraph.width(g);
    }
    if (i == n && char_width != nullptr) *char_width = trunc_int(paragraph.width(g));
  }
  return trunc_int(left + static_cast<double>(sum));
}

std::optional<TextPosition> TextEdit::hit_test(std::int32_t x, std::int32_t y) const {
  const std::int32_t last = std::min(m_last_visible.paragraph, paragraph_count());
  for (std::int32_t p = std::max(m_first_visible.paragraph, 1); p <= last; ++p) {
    const TextParagraph& paragraph = para(p);
    for (std::int32_t l = 1; l <= paragraph.line_count(); ++l) {
      const TextRect r = line_rect(p, l);
      if (y < r.top || y > r.bottom) continue;
      const TextLine& line = paragraph.line(l);
      // The right edges of the line's characters, as char_x sums them.
      float sum = 0;
      for (std::int32_t u = 1; u <= line.count; ++u) {
        const float width = paragraph.width(line.first + u - 1);
        sum += width;
        const std::int32_t v = trunc_int(r.left + static_cast<double>(sum));
        if (v == x) return TextPosition{p, l, u};
        if (v > x) return TextPosition{p, l, v - x < trunc_int(width) / 2.0 ? u : u - 1};
      }
      return TextPosition{p, l, line.count};
    }
  }
  return std::nullopt;
}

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
  const std::int32_t x = position_to_index(p, l, c) == 0 ? std::max(m_text_rect.left, r.left) : char_x(p, l, c, 1);
  m_caret_point = {static_cast<float>(x), static_cast<float>(r.bottom - m_font_size)};
  m_caret_height = trunc_int(m_font_size);
  return m_caret_height;
}

// ---- The text rectangle and the members placed around it ---------------------------------------

void TextEdit::update_scroll_range() {
  if (paragraph_count() < 1) return;
  const TextParagraph& end = m_paragraphs.back();
  const std::int32_t content_bottom = end.top + end.height;
  const std::int32_t w = width();
  const std::int32_t h = height();
  const double b = m_border_width;
  const double m = m_horizontal_margin;
  m_text_rect.left = trunc_int(b + m + 1.0);
  m_text_rect.top = trunc_int(b + m_top_margin + 1.0);
  m_text_rect.bottom = trunc_int(h - b - 1.0);
  m_text_rect.right = trunc_int(w - b - (m_scroll_bar_used ? m_scroll_bar_width - 1.0 : 0.0) - m_spin_width -
                                (m_spin_width > 0 ? 4 : 0) - m);
  if (m_background_image.width() > 0) {
    const std::int32_t icon = std::min(m_background_image.width(), m_text_rect.height());
    m_text_rect.left = trunc_int(m_text_rect.left + icon + 2.0);
  }
  if (m_bound_control >= 1) {
    const WindowRecord* record = window_record_of(get_host_window());
    if (record != nullptr && m_bound_control <= static_cast<std::int32_t>(record->controls.size())) {
      const win::RECT& bound = record->controls[static_cast<std::size_t>(m_bound_control - 1)].bounds;
      m_text_rect.right = trunc_int(m_text_rect.right - (bound.right - bound.left) - 2.0);
    }
    if (!m_bound_control_placed) {
      m_bound_control_placed = true;
      sync_bound_control();
    }
  }
  if (m_spin_width > 0 && !m_spin_placed) {
    m_spin_placed = true;
    place_spin_button({.left = trunc_int(m_text_rect.right + 3.0),
                       .top = m_text_rect.top,
                       .right = trunc_int(m_text_rect.right + 3.0) + m_spin_width,
                       .bottom = m_text_rect.bottom});
  } else if (m_spin_width == 0 && m_spin_button.get_index() > 0 && m_spin_button.visible() != 0) {
    // Number mode ended: its buttons go with it, and are placed again when it comes back.
    m_spin_button.set_visible(0);
    m_spin_placed = false;
  }

  const std::int32_t area = m_text_rect.height();
  const std::array<std::int32_t, 3> bar_before{scroll_bar_maximum(), scroll_bar_position(), m_scroll_bar.thumb_length()};
  if (content_bottom - area > EPSILON) {
    if (!m_scroll_bar_placed) {
      m_scroll_bar_placed = true;
      place_scroll_bar();
    }
    const std::int32_t maximum = content_bottom - area;
    const std::int32_t track = trunc_int(h - 2 * b - 2.0 - 2.0 * m_scroll_bar.arrow_size());
    const std::int32_t thumb = content_bottom > 0 ? std::max(10, trunc_int(static_cast<double>(track) * track /
                                                                            content_bottom))
                                                  : 10;
    set_scroll_bar_range(maximum, trunc_int(m_font_size));
    set_scroll_bar_thumb(thumb);
    if (m_scroll_bar.disabled() != 0 && m_scroll_bar_used) set_scroll_bar_disabled(false);
  } else {
    set_scroll_bar_range(1, std::nullopt, 1);
    m_scroll_y = 0;
    if (m_scroll_bar_used) {
      if (m_scroll_bar.disabled() == 0) set_scroll_bar_disabled(true);
      if (!m_scroll_bar_placed) {
        m_scroll_bar_placed = true;
        place_scroll_bar();
      }
    }
  }
  // The bar shows a new range or thumb at once.
  const std::array<std::int32_t, 3> bar_after{scroll_bar_maximum(), scroll_bar_position(), m_scroll_bar.thumb_length()};
  if (bar_after != bar_before && m_scroll_bar_used && m_scroll_bar.get_index() > 0) m_scroll_bar.redraw();
}

void TextEdit::sync_bound_control() {
  if (m_bound_control < 1) return;
  const win::HWND host = get_host_window();
  const WindowRecord* record = window_record_of(host);
  if (record == nullptr || m_bound_control > static_cast<std::int32_t>(record->controls.size())) return;
  const win::RECT& bound = record->controls[static_cast<std::size_t>(m_bound_control - 1)].bounds;
  const std::int32_t w = bound.right - bound.left;
  const std::int32_t h = bound.bottom - bound.top;
  win::RECT& moved = move_rect_buffer();
  moved.left = width() - m_border_width - w - 2;
  moved.top = m_bound_control_y >= 1 ? m_bound_control_y : m_text_rect.top + (m_text_rect.height() - h) / 2;
  moved.right = moved.left + w;
  moved.bottom = moved.top + h;
  send_control_message(m_bound_control, host, win::WM_MOVE, 0, reinterpret_cast<win::LPARAM>(&moved));
}

// ---- A whole text at once ----------------------------------------------------------------------

void TextEdit::replace_text(std::string_view text) {
  std::u16string wide = to_wide_bytes(text);
  std::vector<std::u16string> pieces;
  if (m_multi_line) {
    std::size_t from = 0;
    for (std::size_t at = wide.find(u"\r\n"); at != std::u16string::npos; at = wide.find(u"\r\n", from)) {
      pieces.push_back(wide.substr(from, at - from));
      from = at + 2;
    }
    pieces.push_back(wide.substr(from));
  } else {
    for (std::size_t at = wide.find(u"\r\n"); at != std::u16string::npos; at = wide.find(u"\r\n", at)) {
      wide.erase(at, 2);
    }
    pieces.push_back(std::move(wide));
  }
  m_paragraphs.assign(pieces.size(), TextParagraph{});
  const FontSpec font = resolve_theme_font();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    TextParagraph& paragraph = m_paragraphs[i];
    paragraph.text = std::move(pieces[i]);
    paragraph.char_widths.resize(paragraph.text.size());
    measure_chars(paragraph, 1, paragraph.char_count(), font);
  }
  m_caret = {1, 1, 0};
  m_selection_start = {};
  m_selection_end = {};
  m_scroll_y = 0;
  m_scroll_x = 0;
  m_first_visible = {};
  set_scroll_bar_position(1);
  wrap_paragraph(0);
  update_paragraph_tops();
  update_scroll_range();
  update_visible_range();
  set_caret(1, 1, 0);
}

}  // namespace toolkit
