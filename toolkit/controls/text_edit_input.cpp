// TextEdit: typed input. Keys and typed characters, the mouse (press, drag, release, wheel), the
// caret moves, the Shift and mouse selections, the input method's characters (collected for a
// moment, then inserted in one piece) and its results, and the program's edit commands.
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/win/imm.h"
#include "platform/win/user.h"
#include "toolkit/controls/text_edit.h"
#include "toolkit/controls/text_edit_filters.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/text_helpers.h"
#include "toolkit/core/window_table.h"
#include "toolkit/window/window_cursors.h"

namespace toolkit {

namespace {

constexpr std::uint32_t KEY_LINE_FEED = 0x0A;

// A position before another in reading order.
bool comes_before(const TextPosition& a, const TextPosition& b) {
  if (a.paragraph != b.paragraph) return a.paragraph < b.paragraph;
  if (a.line != b.line) return a.line < b.line;
  return a.column < b.column;
}

// The code of a character as its messages carry it: a double-byte one with its lead byte high.
std::uint32_t character_code(std::string_view character) {
  // The bytes 0xB0 0xA1 give 0xB0A1, a single byte gives its own value, and an empty text gives 0.
  std::uint32_t code = 0;
  for (const char c : character) code = (code << 8) | static_cast<unsigned char>(c);
  return code;
}

// The characters of a code-page-936 text, each one or two bytes.
std::vector<std::string_view> characters_of(std::string_view text) {
  std::vector<std::string_view> out;
  // The step is the length of the view just added, so it is read only after push_back. The views
  // point into `text`, which must outlive the result.
  for (std::size_t i = 0; i < text.size(); i += out.back().size()) out.push_back(text.substr(i, character_bytes(text, i)));
  return out;
}

}  // namespace

// ---- Events -------------------------------------------------------------------------------------

void TextEdit::fire_selection_event() {
  if (!m_state.selection_event) return;
  const TextPosition& s = m_state.selection_start;
  const TextPosition& e = m_state.selection_end;
  // Line and column depend on the wrapping, so the handler is given character indexes within each
  // paragraph instead.
  m_state.selection_event.fire(*this, s.paragraph, position_to_index(s.paragraph, s.line, s.column), e.paragraph,
                         position_to_index(e.paragraph, e.line, e.column));
}

// Without a handler every character passes; with one, an answer of 0 refuses the character.
bool TextEdit::character_accepted(std::uint32_t code) {
  if (!m_char_event) return true;
  return m_char_event.fire(*this, code) != 0;
}

// ---- The caret ----------------------------------------------------------------------------------

void TextEdit::place_input_method_window() {
  const win::HWND host = get_host_window();
  const win::HIMC context = win::ImmGetContext(host);
  if (context == 0) return;
  win::COMPOSITIONFORM form;
  win::ImmGetCompositionWindow(context, &form);
  // A composition window already under a forced position is left where it is. Otherwise the caret
  // point, which is relative to the control, is shifted by the control's origin to become a point
  // in the host window.
  if ((form.dwStyle & win::CFS_FORCE_POSITION) == 0) {
    form.dwStyle = win::CFS_POINT;
    form.ptCurrentPos = {get_x() + static_cast<std::int32_t>(m_state.caret_point.X),
                         get_y() + static_cast<std::int32_t>(m_state.caret_point.Y)};
    win::ImmSetCompositionWindow(context, &form);
  }
  win::ImmReleaseContext(host, context);
}

// Drops the unfinished composition without taking a result from it. The context is released on the
// same path that obtained it, as every successful ImmGetContext requires.
void TextEdit::cancel_composition() {
  const win::HWND host = get_host_window();
  const win::HIMC context = win::ImmGetContext(host);
  if (context == 0) return;
  win::ImmNotifyIME(context, win::NI_COMPOSITIONSTR, win::CPS_CANCEL, 0);
  win::ImmReleaseContext(host, context);
}

void TextEdit::show_caret_now() {
  // set_caret has to come first: it computes the caret point that place_input_method_window reads.
  set_caret(m_state.caret.paragraph, m_state.caret.line, m_state.caret.column);
  m_state.caret_shown = true;
  draw_caret();
  place_input_method_window();
}

bool TextEdit::refresh_caret() {
  if (!caret_index()) return false;
  set_caret(m_state.caret.paragraph, m_state.caret.line, m_state.caret.column);
  show_caret();
  place_input_method_window();
  return true;
}

// An index past the end is cut to the end: 9 in a paragraph of five characters becomes 5. A
// paragraph that does not exist leaves the caret untouched and returns false.
bool TextEdit::move_caret_to_index(std::int32_t p, std::int32_t index) {
  if (p < 1 || p > paragraph_count()) return false;
  std::int32_t line = 1;
  std::int32_t column = 0;
  index_to_position(p, std::min(index, para(p).char_count()), line, column);
  m_state.caret = {p, line, column};
  return true;
}

bool TextEdit::place_caret(std::int32_t p, std::int32_t index) {
  if (!move_caret_to_index(p, index)) return false;
  // A box without the focus only stores the new place; gaining the focus computes the caret point
  // from it.
  if (has_focus()) refresh_caret();
  return true;
}

CaretStep TextEdit::caret_left(bool keep_one) {
  TextPosition& c = m_state.caret;
  if (--c.column >= (keep_one ? 1 : 0)) return CaretStep::SameLine;
  if (has_line(c.paragraph, c.line - 1)) {
    --c.line;
    c.column = para(c.paragraph).line(c.line).count;
    return CaretStep::OtherLine;
  }
  if (c.paragraph - 1 >= 1 && c.paragraph - 1 <= paragraph_count()) {
    --c.paragraph;
    c.line = para(c.paragraph).line_count();
    c.column = para(c.paragraph).line(c.line).count;
    return CaretStep::OtherParagraph;
  }
  // There is nothing before the caret, so the lowered column is put back to the start of the text.
  c = {1, 1, 0};
  return CaretStep::SameLine;
}

CaretStep TextEdit::caret_right(std::int32_t n) {
  TextPosition& c = m_state.caret;
  if (!has_line(c.paragraph, c.line)) return CaretStep::SameLine;
  // Column 4 of a five-character line still moves to 5, the place behind the last character; the
  // next step leaves the line. A larger `n` is not carried over: 4 steps from column 3 land on
  // column 0 of the next line.
  if (c.column + n <= para(c.paragraph).line(c.line).count) {
    c.column += n;
    return CaretStep::SameLine;
  }
  if (has_line(c.paragraph, c.line + 1)) {
    c = {c.paragraph, c.line + 1, 0};
    return CaretStep::OtherLine;
  }
  if (c.paragraph + 1 <= paragraph_count()) {
    c = {c.paragraph + 1, 1, 0};
    return CaretStep::OtherParagraph;
  }
  // At the end of the text the caret is held behind the last character.
  const TextParagraph& last = para(paragraph_count());
  c = {paragraph_count(), last.line_count(), last.line(last.line_count()).count};
  return CaretStep::SameLine;
}

CaretStep TextEdit::caret_up() {
  TextPosition& c = m_state.caret;
  CaretStep step = CaretStep::SameLine;
  if (has_line(c.paragraph, c.line - 1)) {
    --c.line;
  } else if (c.paragraph > 1 && c.paragraph <= paragraph_count()) {
    --c.paragraph;
    c.line = para(c.paragraph).line_count();
    step = CaretStep::OtherParagraph;
  } else {
    c.paragraph = 1;
    c.line = 1;
  }
  // The column is carried over by count, not by horizontal distance, and cut to the new line:
  // column 12 becomes 5 on a line of five characters. The earlier column is not remembered for the
  // next move.
  c.column = std::clamp(c.column, 0, para(c.paragraph).line(c.line).count);
  return step;
}

CaretStep TextEdit::caret_down() {
  TextPosition& c = m_state.caret;
  CaretStep step = CaretStep::SameLine;
  if (has_line(c.paragraph, c.line + 1)) {
    ++c.line;
  } else if (c.paragraph >= 1 && c.paragraph < paragraph_count()) {
    ++c.paragraph;
    c.line = 1;
    step = CaretStep::OtherParagraph;
  } else {
    c.paragraph = paragraph_count();
    c.line = para(c.paragraph).line_count();
  }
  c.column = std::clamp(c.column, 0, para(c.paragraph).line(c.line).count);
  return step;
}

// ---- Selections by mouse and Shift --------------------------------------------------------------

void TextEdit::drag_select_to(TextPosition to) {
  // During a drag m_state.caret is the fixed end of the selection. Moving it here would make each
  // mouse move select from the previous point rather than from the press.
  if (to == m_state.caret) {
    clear_selection();
  } else {
    select_between(m_state.caret, to);
  }
  // The caret is drawn at the mouse while the caret members keep the press.
  set_caret(to.paragraph, to.line, to.column);
  paint(PAINT_FULL);
}

void TextEdit::select_from_anchor(TextPosition to) {
  // The anchor is where the caret stood when Shift was pressed. A paragraph below 1 means there is
  // no anchor to select from.
  if (to == m_state.anchor || m_state.anchor.paragraph < 1) {
    clear_selection();
    return;
  }
  select_between(m_state.anchor, to);
}

void TextEdit::select_between(TextPosition one, TextPosition other) {
  // The two ends may come in either order, since a drag or Shift move can go backwards. They are
  // stored in reading order, which the deletion and the event then use as start and end.
  const bool forward = comes_before(one, other);
  const TextPosition& from = forward ? one : other;
  // Only the start is turned into an index and back into a position by the document; the end keeps
  // the line and column it was given.
  m_state.selection_start =
      m_document.selection_start_at({from.paragraph, position_to_index(from.paragraph, from.line, from.column)});
  m_state.selection_end = forward ? other : one;
  fire_selection_event();
}

// ---- After a change -----------------------------------------------------------------------------

void TextEdit::finish_caret_key(bool shift) {
  // The key has already moved the caret, so the selection runs from the anchor to the new place.
  // Painting is needed even when nothing scrolls, because the highlighted range has changed.
  if (shift) {
    select_from_anchor(m_state.caret);
    if (!scroll_to_position(m_state.caret.paragraph, m_state.caret.line, m_state.caret.column)) paint(PAINT_FULL);
  } else {
    if (clear_selection()) paint(PAINT_FULL);
    scroll_to_position(m_state.caret.paragraph, m_state.caret.line, m_state.caret.column);
  }
  show_caret_now();
}

void TextEdit::finish_deletion() {
  if (!scroll_to_position(m_state.caret.paragraph, m_state.caret.line, m_state.caret.column)) {
    // Without a scroll nothing else has refreshed the visible range, and the deletion may have
    // pulled other lines into view.
    update_visible_range();
    paint(PAINT_FULL);
  }
  show_caret_now();
}

void TextEdit::show_change_at_caret() {
  if (!scroll_to_position(m_state.caret.paragraph, m_state.caret.line, m_state.caret.column)) paint(PAINT_FULL);
  show_caret_now();
}

// ---- Keys ---------------------------------------------------------------------------------------

void TextEdit::press_key(std::uint32_t key) { on_key(key, modifiers_now()); }

void TextEdit::on_key(std::uint32_t key, Modifiers modifiers) {
  // The cases below use para(c.paragraph) unchecked, so a caret outside the document must stop
  // here.
  if (disabled() != 0 || m_state.caret.paragraph < 1 || m_state.caret.paragraph > paragraph_count()) return;
  // Characters still collected from the input method belong before this key, or Backspace would
  // remove an older character than the last one typed.
  insert_waiting_input();
  const bool read_only = m_state.input_mode == TextInputMode::ReadOnly;
  // Setting a key event handler turns the built-in Ctrl shortcuts off.
  const bool shortcuts = modifiers.ctrl && !m_key_event;
  TextPosition& c = m_state.caret;
  switch (key) {
    case win::VK_BACK: {
      if (read_only) return;
      if (has_selection()) {
        delete_selection(false);
      } else {
        // `i` counts the characters before the caret, so it is also the 1-based number of the
        // character to remove. With the caret after the third character, character 3 goes and the
        // caret takes index 2.
        const std::int32_t i = position_to_index(c.paragraph, c.line, c.column);
        std::int32_t index = std::max(i - 1, 0);
        if (i > 0) {
          if (m_state.input_mode == TextInputMode::Password) hidden_text_delete(i, i);
          delete_chars(c.paragraph, i, i);
        } else if (c.paragraph > 1) {
          // The length of the previous paragraph is read before the join, because it marks the
          // point where the two texts meet. After the join that paragraph is longer.
          index = para(c.paragraph - 1).char_count();
          delete_paragraphs(c.paragraph, std::nullopt, true, true);
          --c.paragraph;
          update_scroll_range();
          update_visible_range(false);
        }
        // The index is turned into a line and column only now, since the removal may have wrapped
        // the paragraph differently.
        index_to_position(c.paragraph, index, c.line, c.column);
      }
      fire_change_event();
      finish_deletion();
      return;
    }
    case win::VK_DELETE: {
      if (read_only) return;
      if (has_selection()) {
        delete_selection(false);
      } else {
        // The character after the caret has number i + 1, and the caret index itself stays the
        // same whatever is removed.
        const std::int32_t i = position_to_index(c.paragraph, c.line, c.column);
        if (m_state.input_mode == TextInputMode::Password) hidden_text_delete(i + 1, i + 1);
        // Nothing follows the caret in this paragraph, so the next one is joined to it. At the end
        // of the last paragraph neither branch applies.
        if (i + 1 > para(c.paragraph).char_count() && c.paragraph < paragraph_count()) {
          delete_paragraphs(c.paragraph + 1, std::nullopt, true, true);
          update_scroll_range();
          update_visible_range(false);
        } else if (i + 1 <= para(c.paragraph).char_count()) {
          delete_chars(c.paragraph, i + 1, i + 1);
        }
        index_to_position(c.paragraph, i, c.line, c.column);
        fire_change_event();
      }
      finish_deletion();
      return;
    }
    // Shift only records where a selection would begin; the move that follows selects from here.
    case win::VK_SHIFT: m_state.anchor = c; return;
    case win::VK_LEFT: caret_left(); break;
    case win::VK_RIGHT: caret_right(); break;
    case win::VK_UP: caret_up(); break;
    case win::VK_DOWN: caret_down(); break;
    case win::VK_HOME:
      // Without Ctrl, Home and End stay within the wrapped line, not the whole paragraph.
      if (modifiers.ctrl) c = {1, 1, 0};
      else c.column = 0;
      break;
    case win::VK_END:
      if (modifiers.ctrl) {
        const TextParagraph& last = para(paragraph_count());
        c = {paragraph_count(), last.line_count(), last.line(last.line_count()).count};
      } else if (has_line(c.paragraph, c.line)) {
        c.column = para(c.paragraph).line(c.line).count;
      }
      break;
    // These letters return even without Ctrl. Reaching finish_caret_key would clear the selection
    // before the typed character could replace it.
    case 'A': if (shortcuts) select_all(); return;
    case 'C': if (shortcuts) copy(); return;
    case 'V': if (shortcuts) paste(); return;
    case 'X': if (shortcuts) cut(); return;
    default: return;
  }
  finish_caret_key(modifiers.shift);
}

InputResult TextEdit::on_key_down(const KeyEvent& event) {
  if (!event.system) on_key(event.key, event.modifiers);
  return INPUT_PASSED;
}

// ---- Typed characters and the input method ------------------------------------------------------

std::string TextEdit::as_typed(const std::string& text, bool ctrl) {
  if (!ctrl) return text;
  // Ctrl+Enter (a line feed, or a carriage return from some keyboards) is Enter.
  const std::uint32_t code = character_code(text);
  // Any other character gives an empty text, which on_char takes as the sign of a shortcut.
  return code == KEY_LINE_FEED || code == win::VK_RETURN ? std::string(1, static_cast<char>(win::VK_RETURN)) : std::string();
}

bool TextEdit::accepts_typed(std::string_view character) const {
  // A double-byte character becomes a zero here and so fails the digit and letter tests. The
  // default case looks only at whether there is a character at all.
  const char c = character.size() == 1 ? character.front() : '\0';
  switch (m_state.input_mode) {
    case TextInputMode::ReadOnly: return false;
    case TextInputMode::Digits: return (c >= '0' && c <= '9') || c == '.' || c == '-';
    case TextInputMode::Letters: return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    default: return !character.empty();
  }
}

win::LRESULT TextEdit::on_char(const CharacterEvent& event, bool from_input_method) {
  if (disabled() != 0) return 1;
  const Modifiers held = modifiers_now();
  const std::string character = as_typed(event.text, held.ctrl);
  // Any other character with Ctrl is a shortcut's, not text.
  if (held.ctrl && character.empty()) return 0;
  if (held.alt) return 0;
  if (m_state.input_mode == TextInputMode::ReadOnly) return 1;
  const std::uint32_t code = character_code(character);
  // Backspace has already done its work as a key, so its character must not go into the text as
  // well.
  if (!from_input_method && (code == win::VK_BACK || code == win::VK_SHIFT || code == win::VK_CONTROL)) return 1;
  // The handler is asked after the read-only and Backspace checks but before those for Tab, Escape
  // and the input mode, so it also hears of characters that are not inserted afterwards.
  if (!character_accepted(code)) return 0;
  if (code == win::VK_TAB || code == win::VK_ESCAPE) return 0;
  if (!accepts_typed(character)) return from_input_method ? 1 : 0;
  // The selection goes before the character is inserted or collected, so the new text takes its
  // place. No paint is asked for, as the insertion paints later.
  delete_selection(false);
  if (from_input_method) {
    // The input method's characters come in bursts: they are inserted together once it pauses.
    m_state.pending_flag = true;
    // Only the first character of a burst starts the timer; the later ones are just added.
    if (m_state.pending_input.empty()) {
      m_state.pending_timer.start(*this, TEXT_EDIT_INPUT_METHOD_MS, [this] { on_input_method_tick(); });
    }
    m_state.pending_input += character;
    return 1;
  }
  insert_text(character);
  show_change_at_caret();
  return 1;
}

InputResult TextEdit::on_character(const CharacterEvent& event) {
  const bool from_input_method = event.message.message == win::WM_IME_CHAR;
  // Characters the input method gave before this one go in first: the text keeps the order it was
  // typed in, and the limit counts them.
  if (!from_input_method) insert_waiting_input();
  // At the length limit a character only replaces a selection; Return goes in as a whole line
  // break or not at all.
  if (!fits_whole(as_inserted(as_typed(event.text, modifiers_now().ctrl)))) return INPUT_PASSED;
  return InputResult::consumed_with(on_char(event, from_input_method));
}

void TextEdit::insert_pending_input() {
  // The buffer is emptied before the insertion, so a handler that leads back here finds nothing
  // waiting and cannot insert the same text twice.
  const std::string collected = std::exchange(m_state.pending_input, {});
  if (!insert_within_limit(collected)) return;
  show_change_at_caret();
  fire_change_event();
}

void TextEdit::insert_waiting_input() {
  if (m_state.pending_input.empty()) return;
  // The timer is stopped and the flag cleared first, so the next burst starts from a clean state
  // with its own timer.
  m_state.pending_timer.stop();
  m_state.pending_flag = false;
  insert_pending_input();
}

// If a character arrives between ticks 1 and 2, tick 2 finds the flag set and only clears it; tick
// 3 finds it clear and inserts the text. Without the focus a tick leaves the collected text
// waiting.
void TextEdit::on_input_method_tick() {
  if (!has_focus()) {
    hide_caret();
    return;
  }
  if (!m_state.pending_flag && !m_state.pending_input.empty()) {
    m_state.pending_timer.stop();
    insert_pending_input();
  }
  m_state.pending_flag = false;
}

InputResult TextEdit::on_composition(const CompositionEvent& event) {
  place_input_method_window();
  if (disabled() == 0) {
    // Characters collected earlier were typed before this result, so they go in ahead of it.
    insert_waiting_input();
    std::string accepted;
    for (const std::string_view character : characters_of(event.text)) {
      // The result is filtered character by character, not refused as a whole: in Letters mode
      // "a1b" still gives "ab", and in read-only mode nothing remains.
      if (accepts_typed(character)) accepted += character;
    }
    if (!accepted.empty() && insert_within_limit(accepted)) {
      refresh_caret();
      paint(PAINT_FULL);
    }
  }
  // The result is taken: the window makes no characters of it.
  return InputResult::answering(0);
}

// ---- The mouse and the focus --------------------------------------------------------------------

InputResult TextEdit::on_mouse_down(const MouseEvent& event) {
  if (event.button != MouseButton::Left) return INPUT_PASSED;
  std::int32_t x = event.at.x;
  const std::int32_t y = event.at.y;
  const TextRect& r = m_state.text_rect;
  // A press left of the text counts as one at its left edge.
  if (x <= r.left) x = r.left;
  const bool inside = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
  if (inside) {
    m_state.mouse_down = true;
    if (clear_selection()) paint(PAINT_FULL);
    // A press inside the rectangle but below the last line hits nothing and leaves the caret where
    // it was.
    if (const std::optional<TextPosition> hit = hit_test(x, y)) m_state.caret = *hit;
    set_control_cursor(get_host_window(), get_index());
  } else {
    m_state.caret = {1, 1, 0};
  }
  set_caret(m_state.caret.paragraph, m_state.caret.line, m_state.caret.column);
  show_caret();
  place_input_method_window();
  return INPUT_PASSED;
}

// Does nothing here. While the button is held, on_mouse_move calls it before it extends the
// selection.
void TextEdit::on_mouse_move_hook(std::int32_t, std::int32_t) {}

InputResult TextEdit::on_mouse_move(const MouseEvent& event) {
  if (m_state.mouse_down) {
    on_mouse_move_hook(event.at.x, event.at.y);
    if (const std::optional<TextPosition> hit = hit_test(event.at.x, event.at.y)) drag_select_to(*hit);
  }
  return INPUT_PASSED;
}

InputResult TextEdit::on_mouse_up(const MouseEvent& event) {
  if (event.button == MouseButton::Left) {
    release_claimed_control(get_host_window());
    // After a drag the caret moves from the press to the release point. Without a selection it
    // keeps the place the press gave it.
    if (const std::optional<TextPosition> hit = hit_test(event.at.x, event.at.y); hit && has_selection()) {
      m_state.caret = *hit;
    }
    m_state.mouse_down = false;
  }
  return INPUT_PASSED;
}

InputResult TextEdit::on_double_click(const MouseEvent& event) {
  if (event.button == MouseButton::Left) {
    release_claimed_control(get_host_window());
    // Ending the drag here keeps later mouse moves from selecting text.
    m_state.mouse_down = false;
    hide_caret();
  }
  return INPUT_PASSED;
}

InputResult TextEdit::on_wheel(const WheelEvent& event) {
  const bool down = event.delta <= 0;
  // The event comes before the scroll, so the handler gets the old position. A delta of 0 counts
  // as down.
  if (m_wheel_event) m_wheel_event.fire(*this, scroll_position(), scroll_bar_maximum(), down ? 1 : 0);
  if (down) scroll_line_down();
  else scroll_line_up();
  return INPUT_PASSED;
}

InputResult TextEdit::on_focus_gained(const FocusEvent&) {
  set_caret(m_state.caret.paragraph, m_state.caret.line, m_state.caret.column);
  paint(PAINT_FULL);
  show_caret();
  place_input_method_window();
  return INPUT_PASSED;
}

InputResult TextEdit::on_focus_lost(const FocusEvent&) {
  cancel_composition();
  hide_caret();
  paint(PAINT_FULL);
  return INPUT_PASSED;
}

InputResult TextEdit::on_pointer_entered(const PointerEvent&) {
  m_hovered = true;
  paint(PAINT_FULL);
  return INPUT_PASSED;
}

InputResult TextEdit::on_pointer_left(const PointerEvent&) {
  // Leaving the control ends a drag, so coming back does not go on selecting.
  m_state.mouse_down = false;
  m_hovered = false;
  release_claimed_control(get_host_window());
  paint(PAINT_FULL);
  return INPUT_PASSED;
}

// ---- The program's edit commands ----------------------------------------------------------------

void TextEdit::on_edit_command(win::UINT message) {
  switch (message) {
    case MSG_EDIT_COPY: copy(); break;
    case MSG_EDIT_CUT: cut(); break;
    case MSG_EDIT_PASTE: paste(); break;
    case MSG_EDIT_SELECT_ALL: select_all(); break;
    case MSG_EDIT_DELETE:
      // The mode is tested here because delete_selection and delete_range look only at whether the
      // box is disabled.
      if (m_state.input_mode != TextInputMode::ReadOnly) delete_selection(true);
      break;
    default: break;
  }
}

}  // namespace toolkit
