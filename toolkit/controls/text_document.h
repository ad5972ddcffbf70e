// TextDocument: the text edit's text with no window. It keeps the paragraphs and their wrapped
// lines, every character's advance width and the cache those widths are measured into; it turns
// character indices into (line, column) positions and back, inserts and deletes text across
// paragraphs, reads the text back whole or in ranges, and finds a text in it. The text edit
// (text_edit.h) is the view over it: the view owns the text rectangle, the view offsets, the caret,
// the selection, the input and the events, and hands the document, at each change, the rectangle
// to lay out in and the source of the font to measure in.
//
// Text. Every paragraph (the text between two hard line breaks, the breaks not stored) is UTF-16,
// one unit per character, so a double-byte character is one character and is never split by a
// wrap. Indices, columns, counts and widths are per character, all 32-bit. Text comes in and goes
// out as code page 936.
//
// Positions. A TextPosition is (paragraph, line, column): paragraph and line counted from 1, the
// column the number of characters of the line before the position. A character index counts the
// characters of the paragraph before a position. The selection start stores column + 1 of its
// first character (0 at a line start); the selection end the index within its line of the last
// selected character (0 = nothing of that line). A paragraph or line of 0 = none.
//
// Layout. Every character's advance width is measured once, when it is inserted (or for every
// character after a change of font size), and kept in its paragraph's char_widths; wrapping only
// adds kept widths, and a change wraps only the paragraphs it touches. The width of a run of
// characters is their running sum truncated to an integer after each addition. Lines are
// trunc(font size) high; a multi-line document wraps at the width of the rectangle it is given and
// stacks its paragraphs from the rectangle's top, a single-line one keeps one unwrapped line
// centred in the rectangle's height.
//
// Ownership. The object owns its paragraphs and its width cache. A copy takes the text, the
// layout and the settings; it starts with an empty width cache, which measures again as it goes.
//
// User-interface thread only (measuring makes a memory DC).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdiplus/gdiplus.h"
#include "toolkit/base/copy_policy.h"
#include "toolkit/core/font_record.h"

namespace toolkit {

class Canvas;

// A place in the text (see the file's contract); all 0 = none.
struct TextPosition {
  std::int32_t paragraph = 0;
  std::int32_t line = 0;
  std::int32_t column = 0;

  friend bool operator==(const TextPosition&, const TextPosition&) = default;
};

// One wrapped line of a paragraph.
struct TextLine {
  // Top of the line in content pixels.
  std::int32_t y = 0;
  // trunc(font size).
  std::int32_t height = 0;
  // 1-based indices of its first and last character in the paragraph (inclusive); both 0 in an
  // empty paragraph.
  std::int32_t first = 0;
  std::int32_t last = 0;
  // Characters on the line: last - first + 1, 0 in an empty paragraph.
  std::int32_t count = 0;

  friend bool operator==(const TextLine&, const TextLine&) = default;
};

// One paragraph: the text between two hard line breaks, its widths and its wrapped lines.
struct TextParagraph {
  // y of its first line in content pixels, and the sum of its line heights plus
  // (lines - 1) x line spacing.
  std::int32_t top = 0;
  std::int32_t height = 0;
  // One UTF-16 unit per character, no terminator.
  std::u16string text;
  // The advance width of every character: exactly as many entries as text has units.
  std::vector<float> char_widths;
  // At least one once wrapped.
  std::vector<TextLine> lines;

  std::int32_t char_count() const { return static_cast<std::int32_t>(text.size()); }
  std::int32_t line_count() const { return static_cast<std::int32_t>(lines.size()); }
  // Line l (1-based); the caller checks the range.
  TextLine& line(std::int32_t l) { return lines[static_cast<std::size_t>(l - 1)]; }
  const TextLine& line(std::int32_t l) const { return lines[static_cast<std::size_t>(l - 1)]; }
  // Width of character i (1-based); the caller checks the range.
  float width(std::int32_t i) const { return char_widths[static_cast<std::size_t>(i - 1)]; }
};

// A rectangle {left, top, right, bottom} in control pixels: the text rectangle and the line
// rectangles.
struct TextRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  friend bool operator==(const TextRect&, const TextRect&) = default;
};

// A character index within a paragraph: (paragraph, characters before the place).
struct TextIndex {
  std::int32_t paragraph = 0;
  std::int32_t index = 0;

  friend bool operator==(const TextIndex&, const TextIndex&) = default;
};

// A selection as stored: a start by the selection-start convention and an end position.
struct TextSelection {
  TextPosition start;
  TextPosition end;

  friend bool operator==(const TextSelection&, const TextSelection&) = default;
};

// What a deletion between two positions took: characters first..last of `paragraph` when it
// stayed within one paragraph; otherwise the text from `first` of `paragraph` to character `last`
// of a later paragraph, the two ends joined.
struct TextRemoval {
  std::int32_t paragraph = 0;
  std::int32_t first = 0;
  std::int32_t last = 0;
  bool within_paragraph = true;
};

// Where the document finds the font it measures new characters in. It is asked only when a
// character is about to be measured (the view's font may be settled by that question).
class TextFontSource {
 public:
  virtual FontSpec measuring_font() = 0;

 protected:
  virtual ~TextFontSource() = default;
};

class TextDocument {
 public:
  // ---- Settings of the layout -------------------------------------------------------------------

  // A multi-line document wraps and keeps a paragraph per line break; a single-line one keeps one
  // paragraph on one line.
  bool multi_line() const { return m_multi_line; }
  void set_multi_line(bool multi_line) { m_multi_line = multi_line; }
  // Pixels; every line is trunc(font size) high.
  float font_size() const { return m_font_size; }
  void set_font_size(float size) { m_font_size = size; }
  // Gap between the lines of one paragraph, and between paragraphs.
  std::int32_t line_spacing() const { return m_line_spacing; }
  std::int32_t paragraph_spacing() const { return m_paragraph_spacing; }
  void set_line_spacing(std::int32_t pixels) { m_line_spacing = pixels; }
  void set_paragraph_spacing(std::int32_t pixels) { m_paragraph_spacing = pixels; }
  // No paragraph, no spacing, font size 0; the mode and the width cache stay.
  void reset();

  // ---- Paragraphs -------------------------------------------------------------------------------

  const std::vector<TextParagraph>& paragraphs() const { return m_paragraphs; }
  // Paragraphs as given, laid out as they are.
  void set_paragraphs(std::vector<TextParagraph> paragraphs) { m_paragraphs = std::move(paragraphs); }
  std::int32_t paragraph_count() const { return static_cast<std::int32_t>(m_paragraphs.size()); }
  // Paragraph p (1-based); the caller checks the range.
  TextParagraph& paragraph(std::int32_t p) { return m_paragraphs[static_cast<std::size_t>(p - 1)]; }
  const TextParagraph& paragraph(std::int32_t p) const { return m_paragraphs[static_cast<std::size_t>(p - 1)]; }
  bool has_line(std::int32_t p, std::int32_t l) const {
    return p >= 1 && p <= paragraph_count() && l >= 1 && l <= paragraph(p).line_count();
  }
  // The lines of paragraph p; 0 for no such paragraph.
  std::int32_t paragraph_line_count(std::int32_t p) const;
  // One empty paragraph of one empty line at `top`, before any layout.
  void start_empty(std::int32_t top);

  // ---- Measuring ----------------------------------------------------------------------------------

  // The width of a UTF-16 text in a font, measured with trailing spaces on the canvas, format and
  // font given; what is not given is made for the measurement from `font_spec`.
  static float measure_text(std::u16string_view text, const FontSpec& font_spec, Canvas* canvas = nullptr,
                            gdip::GpStringFormat* format = nullptr, gdip::GpFont* font = nullptr);
  // Measures characters first..last of paragraph p into its char_widths (all when neither is
  // given; only one given measures nothing). False for no such paragraph or an empty one.
  bool measure(std::int32_t p, std::optional<std::int32_t> first, std::optional<std::int32_t> last,
               TextFontSource& fonts);
  // Code page 936 text to UTF-16 without terminator.
  static std::u16string to_wide(std::string_view text);
  // UTF-16 text back to code page 936.
  static std::string narrow(std::u16string_view text);
  // The text without its CR LF pairs (a lone CR or LF stays), as a single-line document keeps it:
  // UTF-16 text, or code-page text (whose double-byte characters hold no CR or LF byte).
  template <typename Char>
  static std::basic_string<Char> without_crlf(std::basic_string_view<Char> text) {
    std::basic_string<Char> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == Char('\r') && i + 1 < text.size() && text[i + 1] == Char('\n')) {
        ++i;
        continue;
      }
      out.push_back(text[i]);
    }
    return out;
  }

  // ---- Layout -----------------------------------------------------------------------------------

  // The width of `count` characters of a paragraph from character `first` (running truncated sum).
  static std::int32_t run_width(const TextParagraph& paragraph, std::int32_t first, std::int32_t count);
  // Breaks paragraph p into lines at the width of `area` (0 or less: every paragraph); a
  // single-line document lays out its one line. True when every paragraph of a multi-line
  // document was wrapped.
  bool wrap(std::int32_t p, const TextRect& area);
  // The tops of the paragraphs from `first` (all when not given) and of their lines within
  // `area`; answers the number placed.
  std::int32_t place_tops(std::optional<std::int32_t> first, const TextRect& area);

  // ---- Positions ----------------------------------------------------------------------------------

  // (paragraph, line, column) to a character index; -1 for no such paragraph or line.
  std::int32_t position_to_index(std::int32_t p, std::int32_t l, std::int32_t c) const;
  // A character index to (line, column); false (line 1, column 0) when no line holds it, and
  // nothing written for no such paragraph.
  bool index_to_position(std::int32_t p, std::int32_t index, std::int32_t& line, std::int32_t& column) const;
  // The x of the left (edge 0) or right (edge 1) edge of the n-th character of line l of paragraph
  // p, for the line starting at x `left`: `left` plus the widths before (or up to) it, truncated
  // once. `char_width` receives that character's width (truncated). 0 for no such line or an n
  // past the line.
  std::int32_t char_x(std::int32_t p, std::int32_t l, std::int32_t n, std::int32_t edge, std::int32_t left,
                      std::int32_t* char_width = nullptr) const;
  // The column of line l of paragraph p (which must exist) nearest x, for the line starting at x
  // `left`: after the character whose right edge is at x, or whose right edge follows x by less
  // than half its width; before it otherwise; the line's end past its last character.
  std::int32_t column_at(std::int32_t p, std::int32_t l, std::int32_t left, std::int32_t x) const;
  // The first character (1-based) that a selection start names.
  TextIndex selection_first_char(TextPosition start) const;
  // The selection start for a selection whose first character follows index `before` (a start at
  // a line's or paragraph's end goes to the next line's start).
  TextPosition selection_start_at(TextIndex before) const;

  // ---- Editing ------------------------------------------------------------------------------------
  //
  // Each keeps the paragraphs' text, widths and lines in step, measuring new characters and
  // wrapping only the paragraphs it touches in `area`.

  // The whole text (UTF-16): multi-line, a paragraph per CR LF; single-line, the CR LF pairs
  // removed. Every character measured; nothing wrapped or placed.
  void replace(std::u16string_view text, TextFontSource& fonts);
  // One empty paragraph, wrapped and placed.
  void clear(const TextRect& area);
  // UTF-16 text before character index `at` of its paragraph (which must exist; the index is held
  // within the paragraph): multi-line, a new paragraph at every CR LF; single-line, the text as
  // one run (the caller removed its CR LF pairs). The paragraphs from the insertion's are placed
  // again. Answers the index after the inserted text.
  TextIndex insert(TextIndex at, std::u16string_view text, const TextRect& area, TextFontSource& fonts);
  // A new paragraph of UTF-16 text as number `at` (the end when not given or past the end, the
  // first when below 1), measured and wrapped; its tops are the caller's.
  void insert_paragraph(std::u16string text, std::optional<std::int32_t> at, const TextRect& area,
                        TextFontSource& fonts);
  // UTF-16 text into paragraph p (which must exist) before character index `index` (the start
  // below 1, the end from the paragraph's count on): the new characters are measured and the
  // paragraph wrapped.
  void insert_in_paragraph(std::int32_t p, std::int32_t index, std::u16string_view text, const TextRect& area,
                           TextFontSource& fonts);
  // Paragraph p's text replaced (p must exist), measured, wrapped, and the tops from it placed.
  void set_paragraph_text(std::int32_t p, std::u16string text, const TextRect& area, TextFontSource& fonts);
  // Deletes characters first..last of paragraph p (first + 1..last when `inclusive` is false) and
  // wraps it again. False, with nothing done, for no such paragraph or a first or last past its
  // end.
  bool delete_chars(std::int32_t p, std::int32_t first, std::int32_t last, bool inclusive, const TextRect& area);
  // Removes paragraphs first..last (last not given or below first: first alone). With `join` and
  // first > 1, the text of `last` is first appended to paragraph first - 1. Nothing for a first
  // out of range or a document of one paragraph; when none is left, one empty paragraph remains.
  // With `place`, the tops are placed again from the paragraph that changed.
  void delete_paragraphs(std::int32_t first, std::optional<std::int32_t> last, bool place, bool join,
                         const TextRect& area);
  // Deletes the text between a selection start and an end position (the file's contract; an end
  // before the start is taken as the start) and places the tops from the start's paragraph. None
  // for a start outside the text.
  std::optional<TextRemoval> remove(TextPosition start, TextPosition end, const TextRect& area);

  // ---- Reading --------------------------------------------------------------------------------------

  // Paragraphs 1..n joined by CR LF (all of them when n is not given).
  std::string paragraphs_text(std::optional<std::int32_t> n = std::nullopt) const;
  // The characters of paragraph p (0 for no such paragraph), or of all paragraphs (no breaks).
  std::int32_t char_count(std::optional<std::int32_t> p = std::nullopt) const;
  // True when any paragraph holds text.
  bool has_text() const;
  // True when the document is one empty paragraph.
  bool is_one_empty_paragraph() const { return paragraph_count() == 1 && paragraph(1).text.empty(); }
  // Characters first..last (1-based, inclusive, held to the paragraph) of paragraph p, which must
  // exist.
  std::string paragraph_chars(std::int32_t p, std::int32_t first, std::int32_t last) const;
  // The text from a selection start to an end position, CR LF between paragraphs; empty when the
  // end comes first or lies outside the text.
  std::string text_between(TextPosition start, TextPosition end) const;

  // ---- Finding ------------------------------------------------------------------------------------

  // Finds `needle` in `searched` (code page 936, paragraphs joined by CR LF, the document's text
  // or one of its length) from byte `from` (1-based) on, or takes the match at byte `match_at`
  // when above 0. The match as a selection of this document; none when nothing matched or the
  // match lies outside the document.
  std::optional<TextSelection> find(std::string_view needle, std::int32_t from, std::string_view searched,
                                    std::int32_t match_at) const;

 private:
  // A new paragraph of unmeasured, unwrapped text as number `at` (as insert_paragraph); answers
  // its number.
  std::int32_t add_paragraph(std::u16string text, std::optional<std::int32_t> at);
  // Wraps one paragraph in multi-line mode.
  void wrap_lines(TextParagraph& paragraph, const TextRect& area) const;
  // Measures characters first..last of a paragraph (in range) in the font given.
  void measure_chars(TextParagraph& paragraph, std::int32_t first, std::int32_t last, const FontSpec& font);

  std::vector<TextParagraph> m_paragraphs;
  bool m_multi_line = false;
  float m_font_size = 0;
  std::int32_t m_line_spacing = 0;
  std::int32_t m_paragraph_spacing = 0;

  // The widths measured so far in the font they were measured in, so that a character is measured
  // once however often it is typed or pasted; another font starts it again. A page of 256
  // characters (by the high byte) is made when one of its characters is first measured; a
  // negative width is one not measured yet.
  struct WidthCache {
    std::string face;
    std::int32_t size = 0;
    std::int32_t style = 0;
    std::vector<std::vector<float>> pages;
  };
  Fresh<WidthCache> m_width_cache;
};

}  // namespace toolkit
