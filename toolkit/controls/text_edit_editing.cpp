// TextEdit: the operations that change the text at the box's level (the document does the text
// itself): the input-mode filters of inserted text, the hidden text of password mode, the caret,
// the view and the change event.
#include <algorithm>

#include "platform/win/codepage.h"
#include "toolkit/controls/text_edit.h"
#include "toolkit/controls/text_edit_filters.h"
#include "toolkit/core/text_helpers.h"

namespace toolkit {

void TextEdit::fire_change_event() { m_state.change_event.fire(*this); }

// Only the first UTF-16 unit of the converted mask is repeated, so the result has exactly `count`
// units and matches the hidden text index for index. An asterisk is used when the conversion
// yields nothing.
std::u16string TextEdit::masked(std::size_t count) const {
  const std::u16string mask = to_wide_bytes(m_password_char.empty() ? TEXT_EDIT_DEFAULT_MASK : m_password_char);
  return std::u16string(count, mask.empty() ? u'*' : mask.front());
}

// ---- Paragraphs ---------------------------------------------------------------------------------

void TextEdit::insert_paragraph(std::u16string text, std::optional<std::int32_t> at) {
  m_document.insert_paragraph(std::move(text), at, m_state.text_rect, *this);
}

void TextEdit::insert_in_paragraph(std::int32_t p, std::int32_t index, std::u16string_view text) {
  m_document.insert_in_paragraph(p, index, text, m_state.text_rect, *this);
}

// Without `p` the text goes to the last paragraph. Both numbers are handed to insert_text, so it
// does not treat this as an insertion at the caret and leaves the caret members alone.
bool TextEdit::append_to_paragraph(std::string_view text, std::optional<std::int32_t> p) {
  const std::int32_t number = p.value_or(paragraph_count());
  if (number < 1 || number > paragraph_count()) return true;
  return insert_text(text, number, para(number).char_count());
}

// Unlike delete_range, this leaves the scroll range, the visible range and the change event to the
// caller, as the key handler does after joining paragraphs.
void TextEdit::delete_paragraphs(std::int32_t first, std::optional<std::int32_t> last, bool relayout, bool join) {
  m_document.delete_paragraphs(first, last, relayout, join, m_state.text_rect);
}

// ---- Password mode's hidden text ----------------------------------------------------------------

void TextEdit::hidden_text_insert(std::int32_t index, std::u16string_view text) {
  // The index counts the characters before the insertion point: 0 is in front of the first one,
  // and anything past the end is appended.
  const auto at = static_cast<std::size_t>(std::clamp<std::int32_t>(index, 0, static_cast<std::int32_t>(m_state.hidden_text.size())));
  m_state.hidden_text.insert(at, text);
}

// Both ends are 1-based and inclusive: 3 to 4 in a text of six erases two characters from offset
// 2. A range wholly past the end gives from > to and erases nothing, which the Delete key relies
// on at the end of the text.
void TextEdit::hidden_text_delete(std::int32_t first, std::int32_t last) {
  const auto size = static_cast<std::int32_t>(m_state.hidden_text.size());
  const std::int32_t from = std::max(first, 1);
  const std::int32_t to = std::min(last, size);
  if (from > to) return;
  m_state.hidden_text.erase(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1));
}

// ---- Inserting ----------------------------------------------------------------------------------

std::string TextEdit::as_inserted(std::string_view text) const {
  std::string filtered(text);
  if (m_state.input_mode == TextInputMode::Digits) {
    // The width filter must run first. The letter filter works byte by byte, and the trail byte of
    // a double-byte character can lie between "a" and "z"; dropping it alone would leave half a
    // character.
    filtered = filter_lowercase_letters(filter_by_char_width(filtered, false), false);
  } else if (m_state.input_mode == TextInputMode::Letters) {
    filtered = filter_digits(filter_by_char_width(filtered, false), false);
  }
  if (filtered == "\r") filtered = "\r\n";
  return m_document.multi_line() ? filtered : TextDocument::without_crlf(std::string_view(filtered));
}

std::string TextEdit::fitting_start(std::string_view inserted, std::int32_t room) const {
  std::string piece = first_text_chars(inserted, room);
  // A line break goes in whole or not at all: the cut never ends between its CR and LF, nor
  // leaves a CR alone that would go in as a whole line break.
  const bool cut_inside_line_break = piece.size() < inserted.size() && inserted[piece.size()] == '\n';
  // If the piece is "ab\r" and "\n" comes next in the text, it shrinks to "ab". A piece that is
  // just "\r" is dropped too, because as_inserted would turn it into something else.
  if (!piece.empty() && piece.back() == '\r' && (cut_inside_line_break || as_inserted(piece) != piece)) piece.pop_back();
  return piece;
}

bool TextEdit::fits_whole(std::string_view inserted) const {
  // A max_length of 0 means no limit, and returns before the optional from room_for_text is
  // dereferenced below.
  if (m_settings.max_length == 0) return true;
  const std::int32_t length = text_char_count(inserted);
  // Replacing a selection at least as long never makes the text longer.
  return length <= text_char_count(selected_text()) || length <= *room_for_text();
}

bool TextEdit::insert_text(std::string_view text, std::optional<std::int32_t> p, std::optional<std::int32_t> index) {
  // The raw text is recorded before any check, so it is kept even when the insertion is refused or
  // the filters change it.
  m_last_inserted_text = std::string(text);
  const bool at_caret = !p.has_value() && !index.has_value();
  const std::int32_t number = p.value_or(m_state.caret.paragraph);
  if (number < 1 || number > paragraph_count()) return false;
  std::int32_t i = index.value_or(0);
  // Without a paragraph the caret decides the place. With a paragraph but no index, the text goes
  // in at the start of that paragraph.
  if (!p.has_value()) i = std::max(position_to_index(m_state.caret.paragraph, m_state.caret.line, m_state.caret.column), 0);
  if (i < 0 || i > para(number).char_count() + 1) return false;

  std::u16string wide = to_wide_bytes(as_inserted(text));
  if (!m_document.multi_line()) {
    if (m_state.input_mode == TextInputMode::Password) {
      // The real characters go to the hidden text and the document gets as many mask characters at
      // the same index. The two must stay equally long, since deletions later use document indexes
      // on the hidden text.
      hidden_text_insert(i, wide);
      wide = masked(wide.size());
    }
    if (wide.empty()) return false;
  }
  const TextIndex end = m_document.insert({number, i}, wide, m_state.text_rect, *this);

  if (at_caret) {
    // The paragraph is settled first, because index_to_position wraps the end index into a line
    // and column of the paragraph the caret then names. Inserted line breaks can make it a later
    // one.
    if (end.paragraph != number) m_state.caret = {end.paragraph, 1, 0};
    index_to_position(m_state.caret.paragraph, end.index, m_state.caret.line, m_state.caret.column);
  }
  // The scroll range comes first: it rebuilds the text rectangle that the visible range is
  // measured against. The event comes last, so its handler finds the layout up to date.
  update_scroll_range();
  update_visible_range(false);
  fire_change_event();
  return true;
}

// ---- Deleting -----------------------------------------------------------------------------------

void TextEdit::delete_range(TextPosition start, TextPosition end) {
  if (disabled() != 0) return;
  const std::optional<TextRemoval> removed = m_document.remove(start, end, m_state.text_rect);
  if (!removed) return;
  // Here `first` and `last` are character numbers inside one paragraph, the only form
  // hidden_text_delete can use.
  if (removed->within_paragraph && m_state.input_mode == TextInputMode::Password) {
    hidden_text_delete(removed->first, removed->last);
  }
  const std::int32_t p1 = removed->paragraph;
  const std::int32_t first = removed->first;
  // The caret stands where the deleted text began.
  m_state.caret.paragraph = p1;
  // `first` is the 1-based number of the first deleted character, so deleting characters 3 to 5
  // puts the caret at index 2.
  index_to_position(p1, std::max(first - 1, 0), m_state.caret.line, m_state.caret.column);
  update_scroll_range();
  update_visible_range(false);
  fire_change_event();
}

void TextEdit::delete_selection(bool redraw) {
  if (!has_selection()) return;
  delete_range(m_state.selection_start, m_state.selection_end);
  // The old positions describe text that may be gone, so they are reset before painting. This also
  // happens when delete_range changed nothing.
  m_state.selection_start = {};
  m_state.selection_end = {};
  if (redraw) paint(PAINT_FULL);
}

// Tells whether there was a selection, so that callers repaint only when something on screen
// changes.
bool TextEdit::clear_selection() {
  if (!has_selection()) return false;
  m_state.selection_start = {};
  m_state.selection_end = {};
  return true;
}

}  // namespace toolkit
