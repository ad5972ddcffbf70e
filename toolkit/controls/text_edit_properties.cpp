// TextEdit: the properties the other parts of the box work from (input mode and mask, limits,
// margins, spacing, colours), a paragraph's text, the number mode, a bound control, the icon, the
// scroll bar's values, and the event routines with their typed callbacks.
#include <algorithm>
#include <string>

#include "toolkit/controls/text_edit.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/core/window_record.h"
#include "toolkit/core/window_table.h"

namespace toolkit {

namespace {

// Setters write into three stores, m_settings, m_state and m_document, and return the value now in
// force where they return one, so many of them double as getters when the optional argument is
// left out. Changes that affect the layout, such as the number mode, a bound control or the icon,
// run update_scroll_range() before a full paint, in that order, so the picture is drawn from the
// new layout. Plain margins, limits and caret colours are only stored and show at a later paint.
// The typed callbacks are wrapped into handlers that turn an event's bare integers into pairs and
// flags.
constexpr std::int32_t LAST_INPUT_MODE = static_cast<std::int32_t>(TextInputMode::Letters);
constexpr std::int32_t LOW_BYTE = 0xFF;

}  // namespace

// ---- Input mode and mask ------------------------------------------------------------------------

TextInputMode TextEdit::set_input_mode(std::int32_t mode) {
  const auto password = static_cast<std::int32_t>(TextInputMode::Password);
  // A refused mode changes nothing, and the caller can tell from the returned mode. Password mode
  // is refused in a multi-line box, and so is any number above Letters.
  if (mode < 0 || mode > LAST_INPUT_MODE || (mode == password && m_document.multi_line())) return m_state.input_mode;
  // The text is read while the old mode and hidden_text are still in place. set_text() at the end
  // then stores it under the new mode, so the mode and the mask have to be set before that call.
  const std::string current = text();
  const bool was_password = m_state.input_mode == TextInputMode::Password;
  const bool is_password = mode == password;
  if (was_password && !is_password) m_state.hidden_text.clear();
  m_state.input_mode = static_cast<TextInputMode>(mode);
  if (is_password && !was_password && m_password_char.empty()) m_password_char = TEXT_EDIT_DEFAULT_MASK;
  // Entering password mode masks the text; leaving it shows the text again.
  if (was_password != is_password) set_text(current);
  return m_state.input_mode;
}

std::string TextEdit::password_char(std::optional<std::string> mask) {
  if (m_password_char.empty()) {
    m_password_char = TEXT_EDIT_DEFAULT_MASK;
  } else if (mask.has_value() && !mask->empty()) {
    // An empty mask counts as not given and leaves the current one in place.
    m_password_char = *mask;
  }
  return m_password_char;
}

// ---- Limits, margins, spacing and colours -------------------------------------------------------

std::int32_t TextEdit::set_max_length(std::int32_t count) {
  // A negative count becomes 0. Text already in the box is not shortened here.
  m_settings.max_length = std::max(count, 0);
  return m_settings.max_length;
}

std::int32_t TextEdit::horizontal_margin(std::optional<std::int32_t> pixels) {
  // Zero is treated like a missing value, so it reads the margin and cannot set it to 0;
  // top_margin() works the same way.
  if (pixels.value_or(0) != 0) m_settings.horizontal_margin = *pixels;
  return m_settings.horizontal_margin;
}

std::int32_t TextEdit::top_margin(std::optional<std::int32_t> pixels) {
  if (pixels.value_or(0) != 0) m_settings.top_margin = *pixels;
  return m_settings.top_margin;
}

std::int32_t TextEdit::set_spacing(std::optional<std::int32_t> line_spacing,
                                   std::optional<std::int32_t> paragraph_spacing) {
  // Only the low byte of the line spacing is kept: 300 becomes 44 and 256 becomes 0. The paragraph
  // spacing is passed on whole, and it is the value returned.
  if (line_spacing) m_document.set_line_spacing(*line_spacing & LOW_BYTE);
  if (paragraph_spacing) m_document.set_paragraph_spacing(*paragraph_spacing);
  return m_document.paragraph_spacing();
}

void TextEdit::set_selection_colours(std::optional<std::int32_t> colour, std::optional<std::int32_t> alpha,
                                     std::optional<std::int32_t> text_colour, std::optional<std::int32_t> text_alpha,
                                     bool redraw) {
  store_given(m_settings.selection_colour, colour);
  store_given(m_settings.selection_alpha, alpha);
  // Must follow the two stores above: a text colour or alpha that is not given takes the
  // highlight's current value, not its own earlier one. paint() also uses this pair for the inner
  // frame line of a box without a skin.
  m_selected_text_colour = text_colour.value_or(m_settings.selection_colour);
  m_selected_text_alpha = text_alpha.value_or(m_settings.selection_alpha);
  if (redraw) paint(PAINT_FULL);
}

std::int32_t TextEdit::caret_colour(std::optional<std::int32_t> colour) {
  store_given(m_settings.caret_colour, colour);
  return m_settings.caret_colour;
}

std::int32_t TextEdit::caret_alpha(std::optional<std::int32_t> alpha) {
  store_given(m_settings.caret_alpha, alpha);
  return m_settings.caret_alpha;
}

void TextEdit::set_accent_colour(std::int32_t colour, std::int32_t selection_alpha, std::int32_t caret_alpha) {
  // One colour goes to the frame, the highlight and the caret, but the selected text keeps its
  // own, and nothing is repainted here.
  m_state.border_colour = colour;
  m_settings.selection_colour = colour;
  m_settings.caret_colour = colour;
  m_settings.selection_alpha = selection_alpha;
  m_settings.caret_alpha = caret_alpha;
}

void TextEdit::set_disabled_text_colour(std::int32_t colour, std::int32_t alpha) {
  m_settings.disabled_text_colour = colour;
  m_settings.disabled_text_alpha = alpha;
}

// ---- A paragraph's text -------------------------------------------------------------------------

void TextEdit::set_paragraph_text(std::int32_t p, std::string_view text) {
  if (p < 1 || p > paragraph_count()) return;
  std::u16string wide = to_wide_bytes(text);
  if (m_state.input_mode == TextInputMode::Password) {
    // hidden_text is replaced as a whole and must take the real characters before the next line
    // overwrites them with the mask.
    m_state.hidden_text = wide;
    wide = masked(wide.size());
  }
  m_document.set_paragraph_text(p, std::move(wide), m_state.text_rect, *this);
  update_scroll_range();
  update_visible_range(false);
  // A caret in the paragraph keeps its index, within the new text.
  if (m_state.caret.paragraph == p) {
    const std::int32_t index = position_to_index(m_state.caret.paragraph, m_state.caret.line, m_state.caret.column);
    // A negative index becomes 0, the start of the paragraph. The lookup runs after the document
    // has taken the new text, so it works on the new lines.
    move_caret_to_index(p, std::max(index, 0));
  }
  // The selection's positions belong to the old text, so they are dropped before the paint reads
  // them.
  clear_selection();
  paint(PAINT_FULL);
}

// ---- Number mode --------------------------------------------------------------------------------

bool TextEdit::set_number_mode(std::optional<bool> on, std::optional<std::int32_t> minimum,
                               std::optional<std::int32_t> maximum) {
  if (!on.has_value() || m_document.multi_line()) return m_state.number_mode;
  m_state.number_mode = *on;
  // A limit that is left out goes back to its default and does not keep its earlier value: after a
  // range of 1 to 10, a call with only true starts again at 0. number_value is not adjusted here;
  // the next step clamps it.
  m_state.number_minimum = minimum.value_or(0);
  m_state.number_maximum = maximum.value_or(TEXT_EDIT_NUMBER_MAXIMUM);
  m_state.spin_width = m_state.number_mode ? TEXT_EDIT_SPIN_WIDTH : 0;
  update_scroll_range();
  paint(PAINT_FULL);
  return m_state.number_mode;
}

void TextEdit::step_number(win::HWND, std::int32_t, std::int32_t step) {
  if (m_state.number_mode) {
    // The step is subtracted: from 5 in a range of 0 to 10, step 1 gives 4 and step -1 gives 6.
    // std::clamp needs its upper bound not to be below the lower one, so with minimum 10 and
    // maximum 5 the value is held at 10.
    m_state.number_value = std::clamp(m_state.number_value - step, m_state.number_minimum, std::max(m_state.number_minimum, m_state.number_maximum));
    set_text(std::to_string(m_state.number_value));
  }
  // The event fires outside number mode too, and carries the raw step even when clamping left the
  // number unchanged.
  m_number_event.fire(*this, step);
}

// ---- A bound control and the icon ---------------------------------------------------------------

bool TextEdit::bind_control(std::int32_t index, std::optional<std::int32_t> y) {
  const WindowRecord* window = window_record_of(get_host_window());
  // Controls are numbered from 1, and a box accepts one binding: once bound_control is set,
  // further calls return false.
  if (window == nullptr || index < 1 || index > window->control_count() || m_state.bound_control >= 1) return false;
  // Without a y the middle of the text area is used: top 4 and height 24 give 16. It is taken
  // before update_scroll_range() runs, so it follows the layout as it was before the binding.
  m_state.bound_control_y = y.value_or(m_state.text_rect.top + m_state.text_rect.height() / 2);
  m_state.bound_control = index;
  update_scroll_range();
  paint(PAINT_FULL);
  return true;
}

bool TextEdit::set_background_image(const Bytes& image) {
  const bool rendered = m_state.background_image.render(image, 0.0f);
  // Layout and painting run even if rendering failed; the caller learns of that only from the
  // result.
  update_scroll_range();
  paint(PAINT_FULL);
  return rendered;
}

// ---- The scroll bar -----------------------------------------------------------------------------

void TextEdit::scroll_line_down() { scroll_by_wheel(true); }
void TextEdit::scroll_line_up() { scroll_by_wheel(false); }

void TextEdit::set_scroll_info(std::optional<std::int32_t> maximum, std::optional<std::int32_t> position,
                               std::optional<std::int32_t> small_step, std::optional<std::int32_t> page_step,
                               std::optional<std::int32_t> wheel_step) {
  m_scroll_bar.set_range(
      {.maximum = maximum, .small_step = small_step, .page_step = page_step, .position = position}, wheel_step);
}

// ---- Events as typed callbacks ------------------------------------------------------------------

void TextEdit::when_selection_changed(std::function<void(TextIndex, TextIndex)> callback) {
  // An empty function removes the handler, so the wrapper below never calls an empty callback.
  if (!callback) return m_state.selection_event.clear();
  m_state.selection_event.when([callback = std::move(callback)](std::int32_t start_paragraph, std::int32_t start_index,
                                                          std::int32_t end_paragraph, std::int32_t end_index) {
    callback({start_paragraph, start_index}, {end_paragraph, end_index});
  });
}

void TextEdit::when_wheel(std::function<void(std::int32_t, std::int32_t, bool)> callback) {
  when_scroll_shaped(m_wheel_event, std::move(callback));
}

void TextEdit::when_scrolled(std::function<void(std::int32_t, std::int32_t, bool)> callback) {
  when_scroll_shaped(m_scroll_event, std::move(callback));
}

void TextEdit::when_scroll_shaped(ControlEvent<std::int32_t, std::int32_t, std::int32_t>& event,
                                  std::function<void(std::int32_t, std::int32_t, bool)> callback) {
  if (!callback) return event.clear();
  event.when([callback = std::move(callback)](std::int32_t position, std::int32_t maximum, std::int32_t direction) {
    // The event carries the direction as an integer; any value other than 0 reaches the callback
    // as true.
    callback(position, maximum, direction != 0);
  });
}

}  // namespace toolkit
