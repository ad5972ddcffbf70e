// TextEdit: the operations that change the text (insert, delete by range, paragraph or selection),
// the input-mode filters of inserted text, and the hidden text of password mode.
#include <algorithm>

#include "platform/win/codepage.h"
#include "toolkit/controls/text_edit.h"
#include "toolkit/controls/text_edit_filters.h"

namespace toolkit {

namespace {

constexpr std::u16string_view WIDE_CRLF = u"\r\n";

// The pieces of a multi-line insertion: the text split at every CR LF, empty pieces kept, one
// more empty piece after a final CR LF; none for an empty text.
std::vector<std::u16string> split_at_crlf(std::u16string_view text) {
  std::vector<std::u16string> pieces;
  if (text.empty()) return pieces;
  std::size_t begin = 0;
  for (std::size_t at = text.find(WIDE_CRLF); at != std::u16string_view::npos; at = text.find(WIDE_CRLF, begin)) {
    pieces.emplace_back(text.substr(begin, at - begin));
    begin = at + WIDE_CRLF.size();
  }
  pieces.emplace_back(text.substr(begin));
  return pieces;
}

// The text without its CR LF pairs (a lone CR or LF stays).
std::u16string without_crlf(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 2) == WIDE_CRLF) {
      ++i;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace

void TextEdit::fire_change_event() {
  if (m_change_event) {
    support::invoke_with_args(m_change_event, {static_cast<support::Value>(get_host_window()), get_index()});
  }
}

std::u16string TextEdit::masked(std::size_t count) const {
  const std::u16string mask = to_wide_bytes(m_password_char.empty() ? TEXT_EDIT_DEFAULT_MASK : m_password_char);
  return std::u16string(count, mask.empty() ? u'*' : mask.front());
}

// ---- Paragraphs ---------------------------------------------------------------------------------

void TextEdit::insert_paragraph(std::u16string text, std::optional<std::int32_t> at) {
  std::int32_t number = paragraph_count() + 1;
  if (at.has_value()) number = std::clamp(*at, 1, number);
  TextParagraph paragraph;
  paragraph.char_widths.assign(text.size(), 0.0f);
  paragraph.text = std::move(text);
  m_paragraphs.insert(m_paragraphs.begin() + (number - 1), std::move(paragraph));
  measure_paragraph_range(number);
  wrap_paragraph(number);
}

void TextEdit::insert_in_paragraph(std::int32_t p, std::int32_t index, std::u16string_view text) {
  TextParagraph& paragraph = para(p);
  const auto n = static_cast<std::int32_t>(text.size());
  const std::int32_t at = std::clamp(index, 0, paragraph.char_count());
  paragraph.text.insert(static_cast<std::size_t>(at), text);
  paragraph.char_widths.insert(paragraph.char_widths.begin() + at, static_cast<std::size_t>(n), 0.0f);
  if (n > 0) measure_paragraph_range(p, at + 1, at + n);
  wrap_paragraph(p);
}

bool TextEdit::append_to_paragraph(std::string_view text, std::optional<std::int32_t> p) {
  const std::int32_t number = p.value_or(paragraph_count());
  if (number < 1 || number > paragraph_count()) return true;
  return insert_text(text, number, para(number).char_count());
}

void TextEdit::delete_paragraphs(std::int32_t first, std::optional<std::int32_t> last, bool relayout, bool join) {
  if (first < 1 || first > paragraph_count() || paragraph_count() == 1) return;
  const std::int32_t end = std::min(std::max(last.value_or(first), first), paragraph_count());
  const bool joined = join && first > 1;
  if (joined) {
    TextParagraph& previous = para(first - 1);
    const TextParagraph& source = para(end);
    previous.text += source.text;
    previous.char_widths.insert(previous.char_widths.end(), source.char_widths.begin(), source.char_widths.end());
    wrap_paragraph(first - 1);
  }
  m_paragraphs.erase(m_paragraphs.begin() + (first - 1), m_paragraphs.begin() + end);
  if (m_paragraphs.empty()) {
    insert_paragraph({});
  }
  if (relayout) update_paragraph_tops(std::min(joined ? first - 1 : first, paragraph_count()));
}

// ---- Password mode's hidden text ----------------------------------------------------------------

void TextEdit::hidden_text_insert(std::int32_t index, std::u16string_view text) {
  const auto at = static_cast<std::size_t>(std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(m_hidden_text.size())));
  m_hidden_text.insert(at, text);
}

void TextEdit::hidden_text_delete(std::int32_t first, std::int32_t last) {
  const auto size = static_cast<std::int32_t>(m_hidden_text.size());
  const std::int32_t from = std::max(first, 1);
  const std::int32_t to = std::min(last, size);
  if (from > to) return;
  m_hidden_text.erase(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

// ---- Inserting ----------------------------------------------------------------------------------

bool TextEdit::insert_text(std::string_view text, std::optional<std::int32_t> p, std::optional<std::int32_t> index) {
  m_last_inserted_text = std::string(text);
  const bool at_caret = !p.has_value() && !index.has_value();
  const std::int32_t number = p.value_or(m_caret.paragraph);
  if (number < 1 || number > paragraph_count()) return false;
  std::int32_t i = index.value_or(0);
  if (!p.has_value()) i = std::max(position_to_index(m_caret.paragraph, m_caret.line, m_caret.column), 0);
  if (i < 0 || i > para(number).char_count() + 1) return false;

  std::string filtered(text);
  if (m_input_mode == TextInputMode::Digits) {
    filtered = filter_lowercase_letters(filter_by_char_width(filtered, false), false);
  } else if (m_input_mode == TextInputMode::Letters) {
    filtered = filter_digits(filter_by_char_width(filtered, false), false);
  }
  if (filtered == "\r") filtered = "\r\n";

  std::vector<std::u16string> pieces;
  if (!m_multi_line) {
    std::u16string wide = without_crlf(to_wide_bytes(filtered));
    if (m_input_mode == TextInputMode::Password) {
      hidden_text_insert(i, wide);
      wide = masked(wide.size());
    }
    if (wide.empty()) return false;
    pieces.push_back(std::move(wide));
  } else {
    pieces = split_at_crlf(to_wide_bytes(filtered));
  }
  const auto count = static_cast<std::int32_t>(pieces.size());

  if (count >= 2) {
    // The paragraph is cut at the insertion point: the first piece ends the head, the new
    // paragraphs follow, and the last one takes the tail with the widths it had.
    TextParagraph& head = para(number);
    const std::int32_t cut = std::min(i, head.char_count());
    std::u16string tail = head.text.substr(static_cast<std::size_t>(cut));
    std::vector<float> tail_widths(head.char_widths.begin() + cut, head.char_widths.end());
    head.text.resize(static_cast<std::size_t>(cut));
    head.char_widths.resize(static_cast<std::size_t>(cut));
    insert_in_paragraph(number, cut, pieces.front());

    std::vector<TextParagraph> added(static_cast<std::size_t>(count - 1));
    for (std::int32_t k = 1; k < count; ++k) {
      TextParagraph& paragraph = added[static_cast<std::size_t>(k - 1)];
      paragraph.text = std::move(pieces[static_cast<std::size_t>(k)]);
      paragraph.char_widths.assign(paragraph.text.size(), 0.0f);
    }
    const auto last_piece = static_cast<std::int32_t>(added.back().text.size());
    m_paragraphs.insert(m_paragraphs.begin() + number, std::make_move_iterator(added.begin()),
                        std::make_move_iterator(added.end()));
    for (std::int32_t k = 1; k < count; ++k) {
      TextParagraph& paragraph = para(number + k);
      if (k == count - 1) {
        paragraph.text += tail;
        paragraph.char_widths.insert(paragraph.char_widths.end(), tail_widths.begin(), tail_widths.end());
      }
      if (k < count - 1 || last_piece > 0) measure_paragraph_range(number + k, 1, k < count - 1 ? paragraph.char_count() : last_piece);
      wrap_paragraph(number + k);
    }
    i = last_piece;
  } else if (count == 1) {
    insert_in_paragraph(number, i, pieces.front());
    i += static_cast<std::int32_t>(pieces.front().size());
  }
  update_paragraph_tops(number);

  if (at_caret) {
    if (count >= 2) m_caret = {number + count - 1, 1, 0};
    index_to_position(m_caret.paragraph, i, m_caret.line, m_caret.column);
  }
  update_scroll_range();
  update_visible_range(false);
  fire_change_event();
  return true;
}

// ---- Deleting -----------------------------------------------------------------------------------

void TextEdit::delete_range(TextPosition start, TextPosition end) {
  if (disabled() != 0 || start.paragraph < 1 || start.line < 1 || start.paragraph > paragraph_count()) return;
  if (end.paragraph < start.paragraph) {
    end.paragraph = start.paragraph;
    if (end.line < start.line) {
      end.line = start.line;
      if (end.column < start.column) end.column = start.column;
    }
  }
  end.paragraph = std::min(end.paragraph, paragraph_count());
  const std::int32_t p1 = start.paragraph;
  const std::int32_t first = selection_first_char(start).index;
  const std::int32_t last = position_to_index(end.paragraph, end.line, end.column);

  if (end.paragraph == p1) {
    if (m_input_mode == TextInputMode::Password) hidden_text_delete(first, last);
    if (first <= last) delete_chars(p1, first, last, false);
  } else {
    TextParagraph& head = para(p1);
    const std::int32_t keep = std::clamp(first - 1, 0, head.char_count());
    head.text.resize(static_cast<std::size_t>(keep));
    head.char_widths.resize(static_cast<std::size_t>(keep));
    const TextParagraph& tail_source = para(end.paragraph);
    const std::int32_t cut = std::clamp(last, 0, tail_source.char_count());
    const std::u16string tail = tail_source.text.substr(static_cast<std::size_t>(cut));
    const std::vector<float> tail_widths(tail_source.char_widths.begin() + cut, tail_source.char_widths.end());
    m_paragraphs.erase(m_paragraphs.begin() + p1, m_paragraphs.begin() + end.paragraph);
    TextParagraph& joined = para(p1);
    joined.text += tail;
    joined.char_widths.insert(joined.char_widths.end(), tail_widths.begin(), tail_widths.end());
    wrap_paragraph(p1);
  }
  update_paragraph_tops(p1);
  // The caret stands where the deleted text began.
  m_caret.paragraph = p1;
  index_to_position(p1, std::max(first - 1, 0), m_caret.line, m_caret.column);
  update_scroll_range();
  update_visible_range(false);
  fire_change_event();
}

void TextEdit::delete_selection(bool redraw) {
  if (!has_selection()) return;
  delete_range(m_selection_start, m_selection_end);
  m_selection_start = {};
  m_selection_end = {};
  if (redraw) draw(PAINT_FULL);
}

bool TextEdit::clear_selection() {
  if (!has_selection()) return false;
  m_selection_start = {};
  m_selection_end = {};
  return true;
}

}  // namespace toolkit
