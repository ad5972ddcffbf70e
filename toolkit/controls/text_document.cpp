// The text edit's document: measuring, wrapping and placing paragraphs, positions, editing across
// paragraphs, reading and finding.
#include "toolkit/controls/text_document.h"

#include <algorithm>

#include "platform/gdiplus/gdip_handles.h"
#include "platform/win/codepage.h"
#include "platform/win/gdi.h"
#include "platform/win/gdi_handles.h"
#include "support/text_encoding.h"
#include "toolkit/core/fonts.h"
#include "toolkit/graphics/canvas.h"

namespace toolkit {
namespace {

// Holds a text as paragraphs and keeps each one's characters, widths and lines in step through
// edits. An edit changes the text and its widths together, measures the new characters through a
// shared width cache, wraps the touched paragraph by summing kept widths, and then stacks the
// tops. That order matters: wrapping reads the widths, and placing reads the heights that wrapping
// leaves. Conversions between indices and (line, column) read the wrapped lines, so their answers
// hold for the latest layout. Reading and finding rest on those conversions and go through UTF-16
// before returning code-page text or a selection.
constexpr double EPSILON = 1e-7;
constexpr std::u16string_view WIDE_CRLF = u"\r\n";

// The cast drops the fraction toward zero: 8.75 gives 8 and -0.5 gives 0. Line heights, running
// widths and x positions all go through it, so they round the same way.
std::int32_t trunc_int(double value) { return static_cast<std::int32_t>(value); }

// The generic typographic format with trailing spaces measured, so that a space has a width.
gdip::GdipPtr<gdip::GpStringFormat> measuring_format() {
  // GDI+ owns the generic format and shares it across the process, so the flag is set on a clone.
  // The clone belongs to the returned pointer.
  gdip::GpStringFormat* generic = nullptr;
  gdip::GdipStringFormatGetGenericTypographic(&generic);
  gdip::GpStringFormat* raw = nullptr;
  gdip::GdipCloneStringFormat(generic, &raw);
  gdip::GdipPtr<gdip::GpStringFormat> format(raw);
  std::int32_t flags = 0;
  gdip::GdipGetStringFormatFlags(format.get(), &flags);
  // The new flag is OR-ed into those read back, because setting flags replaces the whole set and
  // would drop the typographic ones.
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
  // The canvas lets go of the DC here, while the DC still exists: members are destroyed after this
  // body has run.
  ~MeasuringTools() { canvas.release(); }
  MeasuringTools(const MeasuringTools&) = delete;
  MeasuringTools& operator=(const MeasuringTools&) = delete;

  win::UniqueDc dc;
  Canvas canvas;
  gdip::GdipPtr<gdip::GpStringFormat> format;
  gdip::GdipPtr<gdip::GpFont> face;
};

// The pieces of a text between its CR LF pairs, empty pieces kept, one more empty piece after a
// final CR LF; one empty piece for an empty text.
std::vector<std::u16string> split_at_crlf(std::u16string_view text) {
  // The result holds one piece more than there are CR LF pairs, so it is not empty and callers may
  // take front() and back(). A lone CR or LF stays inside its piece.
  std::vector<std::u16string> pieces;
  std::size_t begin = 0;
  for (std::size_t at = text.find(WIDE_CRLF); at != std::u16string_view::npos; at = text.find(WIDE_CRLF, begin)) {
    pieces.emplace_back(text.substr(begin, at - begin));
    begin = at + WIDE_CRLF.size();
  }
  pieces.emplace_back(text.substr(begin));
  return pieces;
}

// UTF-16 CR LF pairs in a text.
std::int32_t crlf_count(std::u16string_view text) {
  std::int32_t count = 0;
  for (std::size_t at = text.find(WIDE_CRLF); at != std::u16string_view::npos; at = text.find(WIDE_CRLF, at + 2)) {
    ++count;
  }
  return count;
}

// Characters of a text after its last CR LF (all of them without one).
std::int32_t last_line_length(std::u16string_view text) {
  // For "ab\r\ncde" the pair is found at 2, and 7 - 2 - 2 leaves the 3 characters of "cde". A text
  // ending in CR LF gives 0.
  const std::size_t at = text.rfind(WIDE_CRLF);
  return static_cast<std::int32_t>(at == std::u16string_view::npos ? text.size() : text.size() - at - 2);
}

}  // namespace

// ---- Settings and paragraphs ------------------------------------------------------------------

void TextDocument::reset() {
  m_paragraphs.clear();
  m_font_size = 0;
  m_line_spacing = 0;
  m_paragraph_spacing = 0;
}

std::int32_t TextDocument::paragraph_line_count(std::int32_t p) const {
  return p >= 1 && p <= paragraph_count() ? paragraph(p).line_count() : 0;
}

// The line keeps first, last and count at 0, the mark of an empty paragraph. The height comes from
// the current font size, so that is set before this call.
void TextDocument::start_empty(std::int32_t top) {
  TextParagraph empty;
  empty.top = top;
  empty.height = trunc_int(m_font_size);
  empty.lines = {{.y = top, .height = empty.height}};
  m_paragraphs = {empty};
}

// ---- Measuring --------------------------------------------------------------------------------

float TextDocument::measure_text(std::u16string_view text, const FontSpec& font_spec, Canvas* canvas,
                                 gdip::GpStringFormat* format, gdip::GpFont* font) {
  // With a tool missing, a full temporary set is made, the gaps are filled from it, and the
  // function calls itself with all three. The set lives until that inner call has returned. A loop
  // over many characters should pass its own tools to avoid this cost each time.
  if (canvas == nullptr || format == nullptr || font == nullptr) {
    MeasuringTools tools(font_spec);
    return measure_text(text, font_spec, canvas != nullptr ? canvas : &tools.canvas,
                        format != nullptr ? format : tools.format.get(), font != nullptr ? font : tools.face.get());
  }
  RectF box;
  // A layout rectangle of zero size sets no bound in GDI+, so the text is measured on one line
  // without wrapping.
  const RectF layout{};
  canvas->measure_string_w(text, font, &layout, format, &box);
  return box.width;
}

bool TextDocument::measure(std::int32_t p, std::optional<std::int32_t> first, std::optional<std::int32_t> last,
                           TextFontSource& fonts) {
  if (p < 1 || p > paragraph_count()) return false;
  TextParagraph& at = paragraph(p);
  const std::int32_t n = at.char_count();
  if (n == 0) return false;
  std::int32_t from = 1;
  std::int32_t to = n;
  if (first || last) {
    from = first.value_or(0);
    to = last.value_or(0);
  }
  // The range is held to 1..n, and an empty one returns before the font source is asked, since
  // that question may settle the view's font.
  from = std::max(from, 1);
  to = std::min(to, n);
  if (from > to) return true;
  // Resizing keeps the widths already there, so measuring a part of the paragraph leaves the
  // others as they were.
  at.char_widths.resize(static_cast<std::size_t>(n));

  measure_chars(at, from, to, fonts.measuring_font());
  return true;
}

void TextDocument::measure_chars(TextParagraph& paragraph, std::int32_t first, std::int32_t last,
                                 const FontSpec& font) {
  // Both ways fill the same slots: character i, counted from 1, has its text and its width at i -
  // 1.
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
  // A cached width holds for one face, size and style. When any of them differs the whole cache is
  // replaced, with 256 pages still empty, one for each high byte.
  if (cache.face != font.face || cache.size != font.size || cache.style != font.style || cache.pages.empty()) {
    cache = {.face = font.face, .size = font.size, .style = font.style, .pages = std::vector<std::vector<float>>(256)};
  }
  // The tools are made only when a character is new.
  std::optional<MeasuringTools> tools;
  for (std::int32_t i = first; i <= last; ++i) {
    const char16_t unit = paragraph.text[static_cast<std::size_t>(i - 1)];
    // The high byte picks the page and the low byte the slot: U+4E2D is slot 0x2D of page 0x4E.
    // Every 16-bit unit therefore has a slot, and a page takes memory once one of its characters
    // is needed.
    std::vector<float>& page = cache.pages[unit >> 8];
    if (page.empty()) page.assign(256, -1.0F);
    float& width = page[unit & 0xFF];
    // Negative means not measured yet, so a character whose measured width is 0 still counts as
    // known. The reference writes the new width straight into the cache.
    if (width < 0) {
      if (!tools) tools.emplace(font);
      const std::u16string one(1, unit);
      width = measure_text(one, font, &tools->canvas, tools->format.get(), tools->face.get());
    }
    paragraph.char_widths[static_cast<std::size_t>(i - 1)] = width;
  }
}

std::u16string TextDocument::to_wide(std::string_view text) { return support::gbk_to_utf16(text, true); }

std::string TextDocument::narrow(std::u16string_view text) { return win::from_utf16(text); }

// ---- Wrapping and placing ---------------------------------------------------------------------

std::int32_t TextDocument::run_width(const TextParagraph& paragraph, std::int32_t first, std::int32_t count) {
  std::int32_t w = 0;
  // Truncating after each addition loses fractions along the way: widths 5.6 and 5.6 give 5, then
  // 10.6 becomes 10, where a single truncation at the end would give 11. wrap_lines adds the same
  // way, so the two agree on a run's width.
  for (std::int32_t i = first; i < first + count; ++i) w = trunc_int(w + static_cast<double>(paragraph.width(i)));
  return w;
}

// Walks the characters once, adding widths until the sum passes the area's width, and emits a line
// at each overflow. The y of the lines is left to place_tops, which has to run afterwards.
void TextDocument::wrap_lines(TextParagraph& paragraph, const TextRect& area) const {
  const std::int32_t line_height = trunc_int(m_font_size);
  const std::int32_t room = area.width();
  const std::int32_t n = paragraph.char_count();
  std::int32_t lines = 0;
  std::int32_t height = 0;
  // Sets the line count to the number emitted so far, so the first call drops the lines of the
  // previous layout and the last call leaves exactly the new ones. Spacing is added from the
  // second line on: two lines of 14 with spacing 2 make a height of 30.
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
    // A line that fills the width exactly still fits; it takes at least one pixel more to break
    // it.
    if (running - room <= EPSILON) continue;
    // True when the overflowing character is the first of its line. It is emitted alone, because
    // moving it to the next line would overflow there again and the loop would not end.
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
  // Characters after the last break form the final line. If the last character was emitted on its
  // own, end equals n and nothing is added.
  if (end < n) emit(end + 1, n);
  // An empty paragraph still gets one line, so that a caret position exists in it. Its first, last
  // and count are 0 and its old y is kept.
  if (n == 0) {
    paragraph.lines.resize(1);
    paragraph.lines.front() = {.y = paragraph.lines.front().y, .height = line_height};
    height = line_height;
  }
  paragraph.height = height;
}

// The answer tells whether all paragraphs were wrapped, not whether the call worked: wrapping one
// paragraph, or the line of a single-line document, also answers false.
bool TextDocument::wrap(std::int32_t p, const TextRect& area) {
  if (p > paragraph_count()) return false;
  if (!m_multi_line) {
    if (paragraph_count() < 1) return false;
    // In single-line mode the number asked for and the area's width play no part: paragraph 1
    // becomes one line, however long it is.
    TextParagraph& only = paragraph(1);
    const std::int32_t n = only.char_count();
    only.lines.resize(1);
    TextLine& line = only.lines.front();
    line.height = trunc_int(m_font_size);
    line.first = n > 0 ? 1 : 0;
    line.last = n;
    line.count = n;
    only.height = line.height;
    return false;
  }
  if (p >= 1) {
    wrap_lines(paragraph(p), area);
    return false;
  }
  for (TextParagraph& each : m_paragraphs) wrap_lines(each, area);
  return true;
}

std::int32_t TextDocument::place_tops(std::optional<std::int32_t> first, const TextRect& area) {
  if (paragraph_count() < 1) return 0;
  if (!m_multi_line) {
    TextParagraph& only = paragraph(1);
    // Centres with the untruncated font size: height 30 and size 12.5 give 8.75, so the top is 8
    // below the area's. An area lower than the font puts the top above it.
    only.top = trunc_int(area.top + (area.height() - static_cast<double>(m_font_size)) / 2.0);
    if (!only.lines.empty()) only.lines.front().y = only.top;
    return 1;
  }
  const std::int32_t from = std::max(first.value_or(1), 1);
  if (from > paragraph_count()) return 0;
  // Runs on to the last paragraph, since a changed height moves everything below it. Each top
  // comes from the paragraph before, so that one must already be wrapped and placed. A top of 0,
  // height 30 and paragraph spacing 4 put the next paragraph at 34.
  for (std::int32_t p = from; p <= paragraph_count(); ++p) {
    TextParagraph& at = paragraph(p);
    if (p == 1) {
      at.top = area.top;
    } else {
      const TextParagraph& previous = paragraph(p - 1);
      at.top = previous.top + previous.height + m_paragraph_spacing;
    }
    std::int32_t y = at.top;
    for (TextLine& line : at.lines) {
      line.y = y;
      y += line.height + m_line_spacing;
    }
  }
  return paragraph_count() - from + 1;
}

// ---- Positions ----------------------------------------------------------------------------------

std::int32_t TextDocument::position_to_index(std::int32_t p, std::int32_t l, std::int32_t c) const {
  if (!has_line(p, l)) return -1;
  const TextParagraph& at = paragraph(p);
  const std::int32_t f = at.line(l).first;
  // On a line whose first character is 4, column 2 is index 5, and column 0 is index 3, the end of
  // the line before. An empty paragraph has first 0, so there the column is the index itself.
  const std::int32_t index = f > 0 ? f + c - 1 : c;
  return std::min(index, at.char_count());
}

bool TextDocument::index_to_position(std::int32_t p, std::int32_t index, std::int32_t& line,
                                     std::int32_t& column) const {
  if (p < 1 || p > paragraph_count()) return false;
  const TextParagraph& in = paragraph(p);
  index = std::min(index, in.char_count());
  for (std::int32_t l = 1; l <= in.line_count(); ++l) {
    const TextLine& at = in.line(l);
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

std::int32_t TextDocument::char_x(std::int32_t p, std::int32_t l, std::int32_t n, std::int32_t edge,
                                  std::int32_t left, std::int32_t* char_width) const {
  if (!has_line(p, l)) return 0;
  const TextParagraph& in = paragraph(p);
  const TextLine& line = in.line(l);
  if (n > line.count) return 0;
  n = std::max(n, 0);
  if (char_width != nullptr) *char_width = 0;
  float sum = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    const std::int32_t g = line.first + i - 1;
    if (edge == 0) {
      // The left edge of character n is the sum of the widths before it, so each step adds the
      // width of the previous character and the first step adds nothing.
      if (i >= 2 && g >= 2) sum += in.width(g - 1);
    } else {
      sum += in.width(g);
    }
    if (i == n && char_width != nullptr) *char_width = trunc_int(in.width(g));
  }
  // The widths are summed as floats and truncated once, so over a long run the result can lie to
  // the right of what run_width gives.
  return trunc_int(left + static_cast<double>(sum));
}

std::int32_t TextDocument::column_at(std::int32_t p, std::int32_t l, std::int32_t left, std::int32_t x) const {
  const TextParagraph& in = paragraph(p);
  const TextLine& line = in.line(l);
  // The right edges of the line's characters, as char_x sums them.
  float sum = 0;
  for (std::int32_t u = 1; u <= line.count; ++u) {
    const float width = in.width(line.first + u - 1);
    sum += width;
    const std::int32_t v = trunc_int(left + static_cast<double>(sum));
    if (v == x) return u;
    // With two characters of width 10 from left 0, x 16 is 4 before the edge at 20, less than 5,
    // and gives column 2. At x 15 the distance is 5, not less than half, and the answer is column
    // 1.
    if (v > x) return v - x < trunc_int(width) / 2.0 ? u : u - 1;
  }
  return line.count;
}

TextPosition TextDocument::selection_start_at(TextIndex before) const {
  const std::int32_t p = before.paragraph;
  if (before.index <= 0) return {p, 1, 0};
  // At the end of a paragraph the next selected character is the first of the following paragraph,
  // so the start moves there. The last paragraph has no successor and goes on below.
  if (before.index >= paragraph(p).char_count() && p < paragraph_count()) return {p + 1, 1, 0};
  std::int32_t line = 1;
  std::int32_t column = 0;
  index_to_position(p, before.index + 1, line, column);
  // The column names the first selected character within its line; its line's first is 0.
  return {p, line, column <= 1 ? 0 : column};
}

TextIndex TextDocument::selection_first_char(TextPosition start) const {
  // The start column names the first selected character, or 0 for the line's first.
  const std::int32_t i = position_to_index(start.paragraph, start.line, start.column);
  // Column 0 converts to the index before the line's first character, hence the + 1. On a line
  // starting at 4, columns 0 and 1 both give character 4, and column 2 gives 5.
  return {start.paragraph, start.column == 0 ? i + 1 : i};
}

// ---- Editing ----------------------------------------------------------------------------------

void TextDocument::replace(std::u16string_view text, TextFontSource& fonts) {
  std::vector<std::u16string> pieces = m_multi_line ? split_at_crlf(text) : std::vector{without_crlf(text)};
  // The new paragraphs have no lines yet, so has_line answers false for them until wrap has run.
  m_paragraphs.assign(pieces.size(), TextParagraph{});
  // The font is asked for once and serves all the pieces, so they are measured alike.
  const FontSpec font = fonts.measuring_font();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    TextParagraph& at = m_paragraphs[i];
    at.text = std::move(pieces[i]);
    at.char_widths.resize(at.text.size());
    measure_chars(at, 1, at.char_count(), font);
  }
}

void TextDocument::clear(const TextRect& area) {
  m_paragraphs.clear();
  wrap(add_paragraph({}, std::nullopt), area);
  place_tops(1, area);
}

std::int32_t TextDocument::add_paragraph(std::u16string text, std::optional<std::int32_t> at) {
  std::int32_t number = paragraph_count() + 1;
  // Held to 1..count + 1: with three paragraphs, 0 becomes 1 and 9 becomes 4.
  if (at.has_value()) number = std::clamp(*at, 1, number);
  TextParagraph added;
  // Zero widths hold the places so that widths and text have equal length before anything is
  // measured. The size is read before the text is moved away.
  added.char_widths.assign(text.size(), 0.0f);
  added.text = std::move(text);
  m_paragraphs.insert(m_paragraphs.begin() + (number - 1), std::move(added));
  return number;
}

void TextDocument::insert_paragraph(std::u16string text, std::optional<std::int32_t> at, const TextRect& area,
                                    TextFontSource& fonts) {
  const std::int32_t number = add_paragraph(std::move(text), at);
  measure(number, std::nullopt, std::nullopt, fonts);
  wrap(number, area);
}

void TextDocument::insert_in_paragraph(std::int32_t p, std::int32_t index, std::u16string_view text,
                                       const TextRect& area, TextFontSource& fonts) {
  TextParagraph& into = paragraph(p);
  const auto n = static_cast<std::int32_t>(text.size());
  // The index counts the characters before the place, so it is also the offset for both inserts.
  // With index 2 and 3 new characters, characters 3 to 5 are then measured. The tops are left to
  // the caller, as the height may have changed.
  const std::int32_t at = std::clamp(index, 0, into.char_count());
  into.text.insert(static_cast<std::size_t>(at), text);
  into.char_widths.insert(into.char_widths.begin() + at, static_cast<std::size_t>(n), 0.0f);
  if (n > 0) measure(p, at + 1, at + n, fonts);
  wrap(p, area);
}

TextIndex TextDocument::insert(TextIndex at, std::u16string_view text, const TextRect& area, TextFontSource& fonts) {
  const std::int32_t number = at.paragraph;
  std::int32_t i = at.index;
  std::vector<std::u16string> pieces;
  if (!m_multi_line) {
    pieces.emplace_back(text);
  } else if (!text.empty()) {
    // An empty text leaves no pieces in a multi-line document, so count is 0, nothing is inserted
    // and the position comes back unchanged.
    pieces = split_at_crlf(text);
  }
  const auto count = static_cast<std::int32_t>(pieces.size());

  if (count >= 2) {
    // The paragraph is cut at the insertion point: the first piece ends the head, the new
    // paragraphs follow, and the last one takes the tail with the widths it had.
    TextParagraph& head = paragraph(number);
    const std::int32_t cut = std::min(i, head.char_count());
    // The tail is copied out before the head is shortened and before new paragraphs enter the
    // vector, which may move its storage and end the life of the head reference.
    std::u16string tail = head.text.substr(static_cast<std::size_t>(cut));
    std::vector<float> tail_widths(head.char_widths.begin() + cut, head.char_widths.end());
    head.text.resize(static_cast<std::size_t>(cut));
    head.char_widths.resize(static_cast<std::size_t>(cut));
    insert_in_paragraph(number, cut, pieces.front(), area, fonts);

    std::vector<TextParagraph> added(static_cast<std::size_t>(count - 1));
    for (std::int32_t k = 1; k < count; ++k) {
      TextParagraph& piece = added[static_cast<std::size_t>(k - 1)];
      piece.text = std::move(pieces[static_cast<std::size_t>(k)]);
      piece.char_widths.assign(piece.text.size(), 0.0f);
    }
    // Taken before the tail is appended: it marks both the end of the characters to measure and
    // the index that is returned.
    const auto last_piece = static_cast<std::int32_t>(added.back().text.size());
    m_paragraphs.insert(m_paragraphs.begin() + number, std::make_move_iterator(added.begin()),
                        std::make_move_iterator(added.end()));
    for (std::int32_t k = 1; k < count; ++k) {
      TextParagraph& piece = paragraph(number + k);
      if (k == count - 1) {
        piece.text += tail;
        piece.char_widths.insert(piece.char_widths.end(), tail_widths.begin(), tail_widths.end());
      }
      if (k < count - 1 || last_piece > 0) {
        // The last paragraph is measured up to the inserted piece alone, since its tail brought
        // its widths along.
        measure(number + k, 1, k < count - 1 ? piece.char_count() : last_piece, fonts);
      }
      wrap(number + k, area);
    }
    // Inserting "X\r\nY" at index 2 of "abcd" gives "abX" and "Ycd", and the answer is index 1 of
    // the second paragraph.
    i = last_piece;
  } else if (count == 1) {
    insert_in_paragraph(number, i, pieces.front(), area, fonts);
    i += static_cast<std::int32_t>(pieces.front().size());
  }
  place_tops(number, area);
  return {number + std::max(count, 1) - 1, i};
}

void TextDocument::set_paragraph_text(std::int32_t p, std::u16string text, const TextRect& area,
                                      TextFontSource& fonts) {
  TextParagraph& at = paragraph(p);
  at.text = std::move(text);
  at.char_widths.assign(at.text.size(), 0.0f);
  measure(p, std::nullopt, std::nullopt, fonts);
  wrap(p, area);
  place_tops(p, area);
}

bool TextDocument::delete_chars(std::int32_t p, std::int32_t first, std::int32_t last, bool inclusive,
                                const TextRect& area) {
  if (p < 1 || p > paragraph_count()) return false;
  TextParagraph& from = paragraph(p);
  // Checked before anything changes, so a refused call leaves text, widths and lines as they were.
  if (first > from.char_count() || last > from.char_count()) return false;
  // Without `inclusive`, first is an index before the deleted run: 2 and 4 delete characters 3 and
  // 4. A start past last deletes nothing, but the paragraph is still wrapped and the answer is
  // true.
  const std::int32_t start = std::max(inclusive ? first : first + 1, 1);
  if (start <= last) {
    from.text.erase(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(last - start + 1));
    from.char_widths.erase(from.char_widths.begin() + (start - 1), from.char_widths.begin() + last);
  }
  wrap(p, area);
  return true;
}

void TextDocument::delete_paragraphs(std::int32_t first, std::optional<std::int32_t> last, bool place, bool join,
                                     const TextRect& area) {
  if (first < 1 || first > paragraph_count() || paragraph_count() == 1) return;
  const std::int32_t end = std::min(std::max(last.value_or(first), first), paragraph_count());
  const bool joined = join && first > 1;
  if (joined) {
    TextParagraph& previous = paragraph(first - 1);
    const TextParagraph& source = paragraph(end);
    // Text and widths of the last removed paragraph are copied to the one before the range while
    // both still exist. The appended characters keep their widths, so wrapping needs no font.
    previous.text += source.text;
    previous.char_widths.insert(previous.char_widths.end(), source.char_widths.begin(), source.char_widths.end());
    wrap(first - 1, area);
  }
  m_paragraphs.erase(m_paragraphs.begin() + (first - 1), m_paragraphs.begin() + end);
  if (m_paragraphs.empty()) wrap(add_paragraph({}, std::nullopt), area);
  // Placing starts at the paragraph that took the text, or at the one that moved into the gap.
  // Removing the third of three leaves no third, so the number is held to the new count, 2.
  if (place) place_tops(std::min(joined ? first - 1 : first, paragraph_count()), area);
}

std::optional<TextRemoval> TextDocument::remove(TextPosition start, TextPosition end, const TextRect& area) {
  if (start.paragraph < 1 || start.line < 1 || start.paragraph > paragraph_count()) return std::nullopt;
  if (end.paragraph < start.paragraph) {
    end.paragraph = start.paragraph;
    if (end.line < start.line) {
      end.line = start.line;
      if (end.column < start.column) end.column = start.column;
    }
  }
  end.paragraph = std::min(end.paragraph, paragraph_count());
  const std::int32_t p1 = start.paragraph;
  // Both indices are worked out before any text goes, because they depend on the lines of the
  // current layout. The caller gets them as they were before the deletion.
  const TextRemoval removal{.paragraph = p1,
                            .first = selection_first_char(start).index,
                            .last = position_to_index(end.paragraph, end.line, end.column),
                            .within_paragraph = end.paragraph == p1};

  if (removal.within_paragraph) {
    // An end before the start within the paragraph gives a first above last, and nothing is
    // deleted.
    if (removal.first <= removal.last) delete_chars(p1, removal.first, removal.last, true, area);
  } else {
    TextParagraph& head = paragraph(p1);
    // What stays of the first paragraph is the part before the first selected character, and of
    // the last one the part after `last`. From "abc", "def", "ghi" with first 2 and last 1 of the
    // third, "a" and "hi" remain and join to "ahi".
    const std::int32_t keep = std::clamp(removal.first - 1, 0, head.char_count());
    head.text.resize(static_cast<std::size_t>(keep));
    head.char_widths.resize(static_cast<std::size_t>(keep));
    const TextParagraph& tail_source = paragraph(end.paragraph);
    const std::int32_t cut = std::clamp(removal.last, 0, tail_source.char_count());
    // Copied, because the erase below removes the paragraph it comes from.
    const std::u16string tail = tail_source.text.substr(static_cast<std::size_t>(cut));
    const std::vector<float> tail_widths(tail_source.char_widths.begin() + cut, tail_source.char_widths.end());
    // Removes paragraphs p1 + 1 to end.paragraph. The first paragraph is looked up again
    // afterwards by its number, which the erase does not change.
    m_paragraphs.erase(m_paragraphs.begin() + p1, m_paragraphs.begin() + end.paragraph);
    TextParagraph& joined = paragraph(p1);
    joined.text += tail;
    joined.char_widths.insert(joined.char_widths.end(), tail_widths.begin(), tail_widths.end());
    wrap(p1, area);
  }
  place_tops(p1, area);
  return removal;
}

// ---- Reading ----------------------------------------------------------------------------------

std::string TextDocument::paragraphs_text(std::optional<std::int32_t> n) const {
  const std::int32_t count = std::min(n.value_or(paragraph_count()), paragraph_count());
  std::u16string joined;
  for (std::int32_t p = 1; p <= count; ++p) {
    if (p > 1) joined += WIDE_CRLF;
    joined += paragraph(p).text;
  }
  // The whole text is joined in UTF-16 and converted once. A count of 0 or less gives an empty
  // string.
  return narrow(joined);
}

std::int32_t TextDocument::char_count(std::optional<std::int32_t> p) const {
  if (p.has_value()) return *p >= 1 && *p <= paragraph_count() ? paragraph(*p).char_count() : 0;
  std::int32_t total = 0;
  for (const TextParagraph& each : m_paragraphs) total += each.char_count();
  return total;
}

bool TextDocument::has_text() const {
  return std::any_of(m_paragraphs.begin(), m_paragraphs.end(), [](const TextParagraph& p) { return !p.text.empty(); });
}

std::string TextDocument::paragraph_chars(std::int32_t p, std::int32_t first, std::int32_t last) const {
  const std::u16string& text = paragraph(p).text;
  const std::int32_t from = std::max(first, 1);
  const std::int32_t to = std::min(last, static_cast<std::int32_t>(text.size()));
  // This test comes before the cut: an empty or reversed range would otherwise turn into a huge
  // unsigned length, or an offset past the end.
  if (from > to) return {};
  return narrow(
      std::u16string_view(text).substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1)));
}

std::string TextDocument::text_between(TextPosition start, TextPosition end) const {
  if (start.paragraph < 1 || end.paragraph < 1 || start.paragraph > end.paragraph) return {};
  if (end.paragraph > paragraph_count()) return {};
  const std::int32_t first = selection_first_char(start).index;
  const std::int32_t last = position_to_index(end.paragraph, end.line, end.column);
  if (start.paragraph == end.paragraph) return paragraph_chars(start.paragraph, first, last);
  // The first paragraph gives its rest, those between are taken whole, and the last gives its
  // characters up to the end. From "abc" and "def" with first 2 and last 1 comes "bc", CR LF, "d".
  std::string out = paragraph_chars(start.paragraph, first, paragraph(start.paragraph).char_count()) + "\r\n";
  for (std::int32_t p = start.paragraph + 1; p < end.paragraph; ++p) out += narrow(paragraph(p).text) + "\r\n";
  return out + paragraph_chars(end.paragraph, 1, last);
}

// ---- Finding ----------------------------------------------------------------------------------

std::optional<TextSelection> TextDocument::find(std::string_view needle, std::int32_t from, std::string_view searched,
                                                std::int32_t match_at) const {
  const std::u16string wanted = to_wide(needle);
  if (wanted.empty()) return std::nullopt;
  // Byte positions are turned into characters, so that a match never begins inside a character.
  auto characters_before = [&](std::int32_t byte) {
    const auto bytes =
        static_cast<std::size_t>(std::clamp<std::int32_t>(byte - 1, 0, static_cast<std::int32_t>(searched.size())));
    return to_wide(searched.substr(0, bytes)).size();
  };
  const std::u16string wide = to_wide(searched);
  // A given match position is taken without comparing the text there with the needle; the needle
  // then supplies the length of the match.
  const std::size_t at = match_at > 0 ? characters_before(match_at) : wide.find(wanted, characters_before(from));
  if (at == std::u16string::npos || at >= wide.size()) return std::nullopt;

  const std::u16string_view before = std::u16string_view(wide).substr(0, at);
  // The breaks before the match give its paragraph, and the characters after the last of them its
  // index there. In "ab\r\ncde" the needle "cd" is found at 4: paragraph 2, index 0, ending at
  // index 2.
  const std::int32_t p = crlf_count(before) + 1;
  const std::int32_t k = last_line_length(before);
  const std::int32_t end_p = p + crlf_count(wanted);
  // The searched text may differ from the document, so paragraph numbers and indices are checked
  // before they are used. As p is not above end_p, one test covers both numbers.
  if (end_p > paragraph_count()) return std::nullopt;
  // A needle with a break ends in a later paragraph, where its own last line gives the index:
  // "b\r\nc" ends at index 1.
  const std::int32_t end_index = end_p == p ? k + static_cast<std::int32_t>(wanted.size()) : last_line_length(wanted);
  if (k > paragraph(p).char_count() || end_index > paragraph(end_p).char_count()) return std::nullopt;

  TextSelection found{.start = selection_start_at({p, k})};
  found.end = {end_p, 1, 0};
  // An end index of 0 means the needle ended with CR LF; the end stays at column 0 and takes
  // nothing of that paragraph.
  if (end_index > 0) index_to_position(end_p, end_index, found.end.line, found.end.column);
  return found;
}

}  // namespace toolkit
