/*
 * Lays out a string with Pango inside a GDI+ layout rectangle and records what measuring and
 * painting need. The constructor does the work in a fixed order: hot-key marks are removed, the
 * text becomes UTF-8, the Pango layout is configured, its lines are walked to find those that
 * show, and origin, bounds and clipping follow from them. draw and range_boxes reuse these
 * results, so both agree with bounds on which lines are visible. Pango counts UTF-8 bytes while
 * callers count UTF-16 units, and m_byte_of joins the two.
 */
#include "platform/gdiplus/text_layout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace gdip {
namespace {

// The share of the spare space that goes before the text: with 40 units spare, Near puts 0 there,
// Center 20 and Far 40.
double align_factor(StringAlignment a) {
  return a == StringAlignmentCenter ? 0.5 : a == StringAlignmentFar ? 1.0 : 0.0;
}

}  // namespace

// The offsets table, when asked for, gets one entry more than the text has units. For "a", the
// pair D83D DE00 and "b" it holds 0, 1, 1, 5, 6: both halves of a pair share the offset of their
// one 4-byte character.
std::string utf16_to_utf8(std::u16string_view text, std::vector<int>* offsets) {
  std::string out;
  if (offsets != nullptr) offsets->assign(text.size() + 1, 0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (offsets != nullptr) (*offsets)[i] = static_cast<int>(out.size());
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The low half is consumed here as well,
      // hence the extra step of i.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      if (offsets != nullptr) (*offsets)[i + 1] = static_cast<int>(out.size());
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      // Half a pair on its own has no valid UTF-8 form, so the replacement character takes its
      // place.
      c = 0xFFFD;
    }
    if (c == 0) c = 0xFFFD;  // Pango takes no NUL inside a text
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  if (offsets != nullptr) offsets->back() = static_cast<int>(out.size());
  return out;
}

TextLayout::TextLayout(PangoContext* context, std::u16string_view text, const GpFont& font, const GpRectF& rect,
                       const GpStringFormat* format)
    : m_rect(rect) {
  // Stands in when no format is given. It must live as long as f, which may refer to it.
  const GpStringFormat fallback;
  const GpStringFormat& f = format != nullptr ? *format : fallback;

  // Hot-key prefixes: "&x" shows x (underlined with Show), "&&" shows one "&".
  std::u16string shown;
  // Index in shown for each unit of text, with -1 kept for the "&" marks that are dropped. With
  // Show, "A&&B&C" becomes "A&BC", shown_of is 0, 1, -1, 2, -1, 3 and then 4 for the end, and
  // underlined holds 3.
  std::vector<int> shown_of(text.size() + 1, -1);
  std::vector<std::size_t> underlined;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (f.m_hotkey != HotkeyPrefixNone && text[i] == u'&') {
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        shown_of[i] = static_cast<int>(shown.size());
        shown += u'&';
        ++i;
        continue;
      }
      if (i + 1 < text.size() && f.m_hotkey == HotkeyPrefixShow) underlined.push_back(shown.size());
      // A single "&" is dropped under Show and Hide alike; at the very end of the text it has
      // nothing to underline.
      continue;
    }
    shown_of[i] = static_cast<int>(shown.size());
    shown += text[i];
  }
  shown_of[text.size()] = static_cast<int>(shown.size());
  std::vector<int> byte_of_shown;
  std::string utf8 = utf16_to_utf8(shown, &byte_of_shown);
  // Joins the two maps, text to shown and shown to bytes, so that later lookups start from the
  // caller's own indices.
  m_byte_of.assign(text.size() + 1, -1);
  for (std::size_t i = 0; i <= text.size(); ++i)
    if (shown_of[i] >= 0) m_byte_of[i] = byte_of_shown[static_cast<std::size_t>(shown_of[i])];

  m_layout = pango_layout_new(context);
  pango_layout_set_text(m_layout, utf8.data(), static_cast<int>(utf8.size()));
  PangoFontDescription* description = font.description();
  pango_layout_set_font_description(m_layout, description);
  // The layout keeps its own copy of the description.
  pango_font_description_free(description);
  PangoAttrList* attributes = pango_attr_list_new();
  // A new attribute covers the whole text unless its indices are set, as they are for hot keys
  // below. The list takes ownership of what is inserted.
  if ((font.m_style & FontStyleUnderline) != 0) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if ((font.m_style & FontStyleStrikeout) != 0) pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
  for (std::size_t k : underlined) {
    PangoAttribute* a = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    a->start_index = static_cast<guint>(byte_of_shown[k]);
    std::size_t next = k + 1;
    // Both halves of a pair have the same byte offset, so stopping at the second half would give
    // an empty underline.
    if (next < shown.size() && shown[k] >= 0xD800 && shown[k] < 0xDC00) ++next;
    a->end_index = static_cast<guint>(byte_of_shown[std::min(next, shown.size())]);
    pango_attr_list_insert(attributes, a);
  }
  pango_layout_set_attributes(m_layout, attributes);
  pango_attr_list_unref(attributes);

  double em = font.pixel_size();
  // An em of 12 gives 2 on each side, which leaves 96 of a rectangle 100 wide.
  double pad = f.m_typographic ? 0.0 : em / 6.0;
  double available = rect.Width - 2 * pad;
  bool wrap = rect.Width > 0 && (f.m_flags & StringFormatFlagsNoWrap) == 0;
  // Ellipses end the one line of unwrapped text, or the last line that fits the height; wrapped
  // text of unlimited height never needs one.
  bool ellipsis = rect.Width > 0 && f.m_trimming >= StringTrimmingEllipsisCharacter && (!wrap || rect.Height > 0);
  bool width_set = wrap || ellipsis;
  // A rectangle narrower than its padding makes available negative, which Pango would read as no
  // width at all; hence the floor of 1.
  if (width_set) pango_layout_set_width(m_layout, static_cast<int>(std::max(available, 1.0) * PANGO_SCALE));
  // Lines break between words, and inside a word too long for a line.
  if (wrap) pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
  if (ellipsis) {
    pango_layout_set_ellipsize(m_layout, f.m_trimming == StringTrimmingEllipsisPath ? PANGO_ELLIPSIZE_MIDDLE : PANGO_ELLIPSIZE_END);
    // Without a height Pango ellipsizes each paragraph to a single line; with one it wraps and
    // puts the ellipsis where the height runs out.
    if (wrap) pango_layout_set_height(m_layout, static_cast<int>(rect.Height * PANGO_SCALE));
  }
  pango_layout_set_alignment(m_layout, f.m_align == StringAlignmentCenter ? PANGO_ALIGN_CENTER
                                       : f.m_align == StringAlignmentFar  ? PANGO_ALIGN_RIGHT
                                                                          : PANGO_ALIGN_LEFT);

  // Which lines show, and how wide they are.
  bool line_limit = (f.m_flags & StringFormatFlagsLineLimit) != 0;
  bool trailing = (f.m_flags & StringFormatFlagsMeasureTrailingSpaces) != 0;
  double limit = rect.Height > 0 ? rect.Height * PANGO_SCALE : -1;
  int left = 0, right = 0;
  bool any = false;
  int last_end = 0;
  PangoLayoutIter* iter = pango_layout_get_iter(m_layout);
  do {
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    if (limit > 0) {
      double bottom = logical.y + logical.height;
      if (line_limit ? bottom > limit + PANGO_SCALE / 2 : logical.y >= limit) break;
    }
    PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
    int line_right = logical.x + logical.width;
    if (!trailing) {
      int content_end = line->start_index + line->length;
      // Stepping back by bytes works because these characters are single bytes that never occur
      // inside a longer UTF-8 sequence.
      while (content_end > line->start_index && (utf8[static_cast<std::size_t>(content_end) - 1] == ' ' ||
                                                 utf8[static_cast<std::size_t>(content_end) - 1] == '\n' ||
                                                 utf8[static_cast<std::size_t>(content_end) - 1] == '\r'))
        --content_end;
      if (content_end < line->start_index + line->length) {
        int x = 0;
        pango_layout_line_index_to_x(line, content_end, FALSE, &x);
        // The x position is relative to the line's start, so the line's own offset is added. A
        // line of blanks only gets no width.
        line_right = logical.x + (content_end == line->start_index ? 0 : x);
      }
    }
    // The first line sets both edges, so the initial zeros never take part in the minimum and
    // maximum.
    if (!any) {
      left = logical.x;
      right = line_right;
      any = true;
    } else {
      left = std::min(left, logical.x);
      right = std::max(right, line_right);
    }
    ++m_visible_lines;
    m_visible_height = logical.y + logical.height;
    last_end = line->start_index + line->length;
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  // Pango gives even an empty text one line of the font's height; here an empty text measures
  // nothing.
  if (text.empty()) {
    m_visible_lines = 0;
    m_visible_height = 0;
    left = right = 0;
  }
  for (std::size_t i = 0; i < text.size(); ++i)
    if (m_byte_of[i] < 0 || m_byte_of[i] < last_end) m_fitted = static_cast<int>(i) + 1;

  double text_width = (right - left) / static_cast<double>(PANGO_SCALE);
  double height = m_visible_height / PANGO_SCALE;
  // With a width set, Pango has already aligned the lines inside it and only the padding is added.
  // Otherwise the alignment is done here, and left is taken off so that the leftmost line starts
  // at the computed place. In a rectangle of width 0, centred text ends up centred on X.
  if (width_set) m_x = rect.X + pad;
  else m_x = rect.X + pad + (available - text_width) * align_factor(f.m_align) - left / static_cast<double>(PANGO_SCALE);
  // With a height of 0 the difference is negative, so Center puts the middle of the text on Y and
  // Far puts its bottom there.
  m_y = rect.Y + (rect.Height - height) * align_factor(f.m_line_align);
  if (rect.Height > 0 && height > rect.Height && f.m_line_align == StringAlignmentNear) m_y = rect.Y;

  double box_x = m_x + left / static_cast<double>(PANGO_SCALE) - pad;
  double box_w = text.empty() ? 0 : text_width + 2 * pad;
  // Wrapped text plus its padding never reports a box wider than the rectangle.
  if (wrap && rect.Width > 0 && box_w > rect.Width) {
    box_x = rect.X;
    box_w = rect.Width;
  }
  // A last line that shows only in part counts up to the rectangle's edge: 60 of text in a height
  // of 50 reports 50.
  double box_h = rect.Height > 0 ? std::min<double>(height, rect.Height) : height;
  double box_y = rect.Height > 0 && height > rect.Height ? rect.Y : m_y;
  m_bounds = {static_cast<REAL>(box_x), static_cast<REAL>(box_y), static_cast<REAL>(box_w), static_cast<REAL>(box_h)};
  m_clip = rect.Width > 0 && rect.Height > 0 && (f.m_flags & StringFormatFlagsNoClip) == 0;
}

TextLayout::~TextLayout() {
  if (m_layout != nullptr) g_object_unref(m_layout);
}

void TextLayout::draw(cairo_t* cr) const {
  cairo_save(cr);
  // The clip is set before the translation because m_rect is in world coordinates.
  if (m_clip) {
    cairo_rectangle(cr, m_rect.X, m_rect.Y, m_rect.Width, m_rect.Height);
    cairo_clip(cr);
  }
  cairo_translate(cr, m_x, m_y);
  // Brings the layout in line with the matrix and font settings of this context, which may differ
  // from those it was measured with.
  pango_cairo_update_layout(cr, m_layout);
  PangoLayoutIter* iter = pango_layout_get_iter(m_layout);
  int shown = 0;
  do {
    // Stops where the constructor's walk stopped, and at once for an empty text.
    if (shown++ >= m_visible_lines) break;
    PangoRectangle logical;
    pango_layout_iter_get_line_extents(iter, nullptr, &logical);
    int baseline = pango_layout_iter_get_baseline(iter);
    // Pango draws a single line from its baseline, not from its top.
    cairo_move_to(cr, logical.x / static_cast<double>(PANGO_SCALE), baseline / static_cast<double>(PANGO_SCALE));
    pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter));
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  cairo_restore(cr);
}

std::vector<GpRectF> TextLayout::range_boxes(const CharacterRange& range) const {
  std::vector<GpRectF> out;
  // A range reaching outside the text is cut to it: First -2 with Length 5 covers units 0 to 2. A
  // negative length gives no boxes.
  int first = std::max(0, range.First);
  int last = std::min(static_cast<int>(m_byte_of.size()) - 1, range.First + range.Length);
  for (int i = first; i < last; ++i) {
    int byte = m_byte_of[static_cast<std::size_t>(i)];
    if (byte < 0) continue;
    if (i > first && byte == m_byte_of[static_cast<std::size_t>(i) - 1]) continue;  // second half of a pair
    PangoRectangle pos;
    pango_layout_index_to_pos(m_layout, byte, &pos);
    // Both values are in Pango units; characters on lines that do not show get no box.
    if (pos.y >= m_visible_height) continue;
    // The width is negative for right-to-left characters, whose position is their right edge.
    double x0 = std::min(pos.x, pos.x + pos.width) / static_cast<double>(PANGO_SCALE);
    GpRectF r{static_cast<REAL>(m_x + x0), static_cast<REAL>(m_y + pos.y / static_cast<double>(PANGO_SCALE)),
              static_cast<REAL>(std::abs(pos.width) / static_cast<double>(PANGO_SCALE)),
              static_cast<REAL>(pos.height / static_cast<double>(PANGO_SCALE))};
    // Joins a character to the box before it when they touch on the same line: X 10 width 6 and X
    // 16 width 5 become X 10 width 11. The half unit absorbs rounding.
    if (!out.empty() && out.back().Y == r.Y && std::fabs(out.back().X + out.back().Width - r.X) < 0.5f) {
      out.back().Width = r.X + r.Width - out.back().X;
    } else {
      out.push_back(r);
    }
  }
  return out;
}

}  // namespace gdip
