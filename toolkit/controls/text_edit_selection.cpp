// TextEdit: the text as a whole and in parts, the selection, finding, and the clipboard.
#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/win/clipboard.h"
#include "platform/win/global_memory.h"
#include "toolkit/controls/text_edit.h"
#include "toolkit/core/text_helpers.h"

namespace toolkit {

namespace {

// The answer of paragraph_text for no such paragraph.
constexpr char NO_PARAGRAPH_TEXT[] = "-1";
// The answer of line_char_count for no such line, which keeps it apart from an empty line, whose
// count is 0.
constexpr std::uint16_t NO_LINE_COUNT = 0xFFFF;

// Puts code-page-936 text on the clipboard as CF_TEXT, replacing what it held.
void put_on_clipboard(win::HWND owner, const std::string& text) {
  if (!win::OpenClipboard(owner)) return;
  win::EmptyClipboard();
  // SetClipboardData needs a movable block, and CF_TEXT ends with a zero byte, hence the extra one
  // in the size.
  const win::HGLOBAL block = win::GlobalAlloc(win::GMEM_MOVEABLE, text.size() + 1);
  if (void* memory = win::GlobalLock(block)) {
    std::memcpy(memory, text.c_str(), text.size() + 1);
    win::GlobalUnlock(block);
    // Once SetClipboardData succeeds the system owns the block and it must not be freed here.
    // After a failure it is still ours.
    if (win::SetClipboardData(win::CF_TEXT, block) == 0) win::GlobalFree(block);
  } else if (block != 0) {
    win::GlobalFree(block);
  }
  win::CloseClipboard();
}

// The clipboard's CF_TEXT; empty when it holds none or cannot be opened.
std::string clipboard_text(win::HWND owner) {
  if (!win::OpenClipboard(owner)) return {};
  std::string text;
  const win::HANDLE block = win::GetClipboardData(win::CF_TEXT);
  if (const void* memory = win::GlobalLock(block)) {
    // The block can be larger than its text, or lack the final zero, so the search for the end
    // stops at the block's size. The block belongs to the clipboard: the text is copied out before
    // the clipboard is closed, and the block is not freed.
    text = std::string(static_cast<const char*>(memory), strnlen(static_cast<const char*>(memory), win::GlobalSize(block)));
    win::GlobalUnlock(block);
  }
  win::CloseClipboard();
  return text;
}

}  // namespace

// ---- The whole text -----------------------------------------------------------------------------

std::string TextEdit::paragraphs_text(std::optional<std::int32_t> n) const { return m_document.paragraphs_text(n); }

std::string TextEdit::text() const {
  // In password mode the typed text is kept in hidden_text, so the paragraphs are not asked for
  // it.
  if (m_state.input_mode == TextInputMode::Password) return TextDocument::narrow(m_state.hidden_text);
  return paragraphs_text();
}

// Replaces the whole text and answers the argument itself, not what the box holds afterwards. The
// clear comes first and puts the caret at the start of an empty document.
std::string TextEdit::set_text(const std::string& text, bool redraw) {
  clear();
  insert_text(text);
  set_caret(m_state.caret.paragraph, m_state.caret.line, m_state.caret.column);
  if (redraw) paint(PAINT_FULL);
  return text;
}

// Empties the box but does not paint; set_text does that when asked. The selection goes first,
// while the paragraphs it refers to still exist, and the scroll range and visible lines are worked
// out from the emptied document.
void TextEdit::clear() {
  clear_selection();
  if (m_state.input_mode == TextInputMode::Password) m_state.hidden_text.clear();
  m_state.caret = {1, 1, 0};
  m_document.clear(m_state.text_rect);
  update_scroll_range();
  update_visible_range(false);
}

std::string TextEdit::paragraph_text(std::int32_t p) const {
  if (p < 1 || p > paragraph_count()) return NO_PARAGRAPH_TEXT;
  return TextDocument::narrow(para(p).text);
}

std::string TextEdit::line_text(std::int32_t p, std::int32_t l) const {
  if (p < 1 || p > paragraph_count()) return {};
  if (l == 0) return TextDocument::narrow(para(p).text);
  if (!has_line(p, l)) return {};
  const TextLine& line = para(p).line(l);
  // An empty line has no characters for first and last to name, so it is answered without using
  // them.
  return line.count > 0 ? m_document.paragraph_chars(p, line.first, line.last) : std::string();
}

std::int32_t TextEdit::line_count(std::int32_t p) const {
  return p >= 1 && p <= paragraph_count() ? paragraph_line_count(p) : -1;
}

std::uint16_t TextEdit::line_char_count(std::int32_t p, std::int32_t l) const {
  if (!has_line(p, l)) return NO_LINE_COUNT;
  // A longer line answers the most the answer holds rather than its count's low 16 bits.
  return static_cast<std::uint16_t>(
      std::min<std::int32_t>(para(p).line(l).count, std::numeric_limits<std::uint16_t>::max()));
}

std::int32_t TextEdit::char_count(std::optional<std::int32_t> p) const { return m_document.char_count(p); }

bool TextEdit::has_text() const { return m_document.has_text(); }

// ---- The caret by index -------------------------------------------------------------------------

std::optional<TextIndex> TextEdit::caret_index() const {
  if (m_state.caret.paragraph <= 0 || m_state.caret.line <= 0) return std::nullopt;
  return TextIndex{m_state.caret.paragraph, position_to_index(m_state.caret.paragraph, m_state.caret.line, m_state.caret.column)};
}

// An index past the end of the paragraph is cut to its last position. The caret is stored even
// without the focus; only showing it depends on having the focus.
bool TextEdit::set_caret_index(std::int32_t p, std::int32_t index) {
  if (p < 1 || p > paragraph_count()) return false;
  std::int32_t line = 1;
  std::int32_t column = 0;
  index_to_position(p, std::min(index, para(p).char_count()), line, column);
  m_state.caret = {p, line, column};
  if (has_focus()) {
    set_caret(p, line, column);
    show_caret();
  } else {
    hide_caret();
  }
  return true;
}

// ---- The selection ------------------------------------------------------------------------------

std::string TextEdit::text_between(TextPosition start, TextPosition end) const {
  return m_document.text_between(start, end);
}

std::string TextEdit::selected_text() const {
  if (!has_selection()) return {};
  return m_document.text_between(m_state.selection_start, m_state.selection_end);
}

// Characters count from 1. The start and end limits matter only in the first and last selected
// paragraphs. For a selection from character 5 of paragraph 2 to character 3 of paragraph 4,
// character 4 of paragraph 2 is outside, the whole of paragraph 3 is inside, and character 4 of
// paragraph 4 is outside.
bool TextEdit::is_char_selected(std::int32_t p, std::int32_t k) const {
  if (!has_selection() || p < m_state.selection_start.paragraph || p > m_state.selection_end.paragraph) return false;
  const std::int32_t first = m_document.selection_first_char(m_state.selection_start).index;
  const std::int32_t last = position_to_index(m_state.selection_end.paragraph, m_state.selection_end.line, m_state.selection_end.column);
  const bool from_first = p > m_state.selection_start.paragraph || k >= first;
  const bool to_last = p < m_state.selection_end.paragraph || k <= last;
  return from_first && to_last && k >= 1 && k <= para(p).char_count();
}

// Stores the two ends as given, without ordering or checking them, and does not paint. A disabled
// box or an empty document keeps the selection it had.
void TextEdit::set_selection(TextPosition start, TextPosition end) {
  if (disabled() != 0 || m_document.is_one_empty_paragraph()) return;
  m_state.selection_start = start;
  m_state.selection_end = end;
}

bool TextEdit::select_all() {
  if (disabled() != 0 || paragraph_count() < 1 || m_document.is_one_empty_paragraph()) return false;
  const std::int32_t last = paragraph_count();
  const std::int32_t last_line = para(last).line_count();
  m_state.selection_start = {1, 1, 1};
  // Selection columns name characters, so the start is column 1 and the end is the last line's
  // count. If paragraph 3 is the last and its second and final line has 7 characters, the end is
  // 3, 2, 7.
  m_state.selection_end = {last, last_line, para(last).line(last_line).count};
  paint(PAINT_FULL);
  return true;
}

std::optional<TextSelection> TextEdit::find_and_select(std::string_view needle, std::int32_t from,
                                                       std::string_view haystack, std::int32_t match_at) {
  // Holds the box's own text when no haystack is given. It has to stay alive until the search is
  // over, because searched is only a view of it.
  const std::string whole = haystack.empty() ? text() : std::string();
  const std::string_view searched = haystack.empty() ? std::string_view(whole) : haystack;
  const std::optional<TextSelection> found = m_document.find(needle, from, searched, match_at);
  if (found) set_selection(found->start, found->end);
  return found;
}

// ---- The clipboard ------------------------------------------------------------------------------

void TextEdit::copy() {
  const std::string selected = selected_text();
  // With nothing selected the clipboard keeps what it had.
  if (!selected.empty()) put_on_clipboard(get_host_window(), selected);
}

void TextEdit::cut() {
  if (m_state.input_mode == TextInputMode::ReadOnly) return;
  const std::string selected = selected_text();
  if (selected.empty()) return;
  // The text was taken before the deletion, which removes the selection it came from.
  put_on_clipboard(get_host_window(), selected);
  delete_selection(false);
  set_caret(m_state.caret.paragraph, m_state.caret.line, m_state.caret.column);
  fire_change_event();
  paint(PAINT_FULL);
}

// How many characters may still go in, or empty when max_length is 0 and there is no limit.
// Selected text counts as free because the insertion replaces it: with a limit of 10, 8 characters
// in the box and 3 of them selected, the room is 5. It can be zero or less when the box is full.
std::optional<std::int32_t> TextEdit::room_for_text() const {
  if (m_settings.max_length == 0) return std::nullopt;
  return m_settings.max_length - (text_char_count(text()) - text_char_count(selected_text()));
}

bool TextEdit::insert_within_limit(std::string_view text) {
  // Converted before it is measured, so the limit applies to the form that really goes in.
  std::string piece = as_inserted(text);
  if (const std::optional<std::int32_t> room = room_for_text()) {
    if (*room <= 0) return false;
    if (text_char_count(piece) > *room) piece = fitting_start(piece, *room);
  }
  // Both early answers come before delete_selection, so a refused insertion leaves the selected
  // text in place.
  if (piece.empty()) return false;
  delete_selection(false);
  return insert_text(piece);
}

void TextEdit::paste() {
  if (m_state.input_mode == TextInputMode::ReadOnly || m_state.caret.paragraph < 1 || m_state.caret.line < 1) return;
  // The caret and view are updated only if something was inserted, while the change event below is
  // fired either way.
  if (insert_within_limit(clipboard_text(get_host_window()))) show_change_at_caret();
  fire_change_event();
}

}  // namespace toolkit
