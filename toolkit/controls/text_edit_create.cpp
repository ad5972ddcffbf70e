// The text box's creation on a host window and its font.
#include <cmath>

#include "toolkit/controls/text_edit.h"
#include "toolkit/core/fonts.h"

namespace toolkit {
namespace {

constexpr double EPSILON = 1e-7;
// The standard cursor of a text area, the I-beam.
constexpr std::int32_t TEXT_CURSOR = 3;
// The frame of a box without a ready skin, and the room its scroll bar's arrows take.
constexpr std::int32_t PLAIN_FRAME_WIDTH = 2;
constexpr std::int32_t SCROLL_ARROW_SIZE = 15;
constexpr std::int32_t SPIN_BUTTON_COLOUR = 0xC0C0C0;

}  // namespace

std::int32_t TextEdit::create(win::HWND host) { return create(host, CreateOptions{}); }

std::int32_t TextEdit::create(win::HWND host, const CreateOptions& o) {
  if (const auto answer = begin_create(host)) return *answer;
  m_settings = o.settings;
  if (m_settings.horizontal_margin == 0) m_settings.horizontal_margin = TEXT_EDIT_DEFAULT_MARGIN;
  if (m_settings.caret_colour == 0) m_settings.caret_colour = TEXT_EDIT_CARET_COLOUR;
  if (m_settings.caret_alpha == 0) m_settings.caret_alpha = TEXT_EDIT_CARET_ALPHA;
  // A negative limit is none, as the setter has it: held as given, it would refuse every character.
  set_max_length(m_settings.max_length);
  if (o.input_mode == static_cast<std::int32_t>(TextInputMode::Password)) {
    m_password_char = o.password_char.empty() ? TEXT_EDIT_DEFAULT_MASK : o.password_char;
  }
  m_state.hidden_text.clear();
  m_state.scroll_bar_width = o.scroll_bar_width;
  m_document.set_multi_line(o.multi_line);

  if (o.skin != nullptr && o.skin->is_ready()) {
    m_state.border_width = o.skin->border_width();
    m_state.corner_radius = o.skin->corner_radius();
  } else if (o.border) {
    m_state.border_width = PLAIN_FRAME_WIDTH;
    m_state.border_colour = o.border_colour;
  } else {
    m_state.border_width = 0;
    m_state.border_colour = -1;
  }
  const std::int32_t spacing = o.spacing.value_or(1);
  m_document.set_line_spacing((spacing & 0xFF) != 0 ? spacing & 0xFF : 1);
  m_document.set_paragraph_spacing(o.spacing.value_or(0));
  m_selected_text_colour = o.back_colour;
  m_selected_text_alpha = 255;

  if (m_document.multi_line()) {
    m_state.scroll_bar_used = o.scroll_bar;
    m_state.input_mode = o.input_mode == static_cast<std::int32_t>(TextInputMode::Password)
                       ? TextInputMode::Any
                       : static_cast<TextInputMode>(o.input_mode);
  } else {
    m_state.scroll_bar_used = false;
    m_alignment = static_cast<TextAlign>(o.alignment);
    m_state.input_mode = static_cast<TextInputMode>(o.input_mode);
  }

  const std::int32_t index = create_control(host, {.place = o.place.sized(CreateOptions::DEFAULT_SIZE),
                                                   .caption = o.text,
                                                   .back_colour = o.back_colour,
                                                   .second_colour = o.background_alpha,
                                                   .focusable = true,
                                                   .visible = true,
                                                   .skin = o.skin,
                                                   .type = CT_TEXT_EDIT,
                                                   .border_width = m_state.border_width,
                                                   .corner_radius = m_state.corner_radius});
  set_cursor(TEXT_CURSOR);
  m_document.set_font_size(static_cast<float>(resolve_theme_font().size));

  // The scroll bar: a disabled child at the right inside the frame, shown while used; its moves
  // scroll the view.
  const Placement place = o.place.sized(CreateOptions::DEFAULT_SIZE);
  const std::int32_t w = *place.width;
  const std::int32_t h = *place.height;
  m_scroll_bar.create(host, {.place = {.parent = index,
                                       .left = w - m_state.border_width - m_state.scroll_bar_width,
                                       .top = m_state.border_width + 1,
                                       .width = m_state.scroll_bar_width,
                                       .height = h - 2 * m_state.border_width - 2},
                             .settings = {.base_colour = o.scroll_bar_colour, .hover_reveal = false},
                             .look = {.rounded = o.scroll_bar_rounded,
                                      .arrow_size = o.scroll_bar_arrows ? SCROLL_ARROW_SIZE : 0},
                             .visible = false});
  m_scroll_bar.set_range({}, static_cast<std::int32_t>(m_document.font_size()));
  m_scroll_bar.set_disabled(1);
  if (m_state.scroll_bar_used) m_scroll_bar.set_visible(1);
  m_scroll_bar.when_position_changed(
      [this](std::int32_t position) { fire_scroll_event(get_host_window(), get_index(), position); });

  // The spin button: a hidden stacked pair that number mode places and shows; its steps step the
  // number.
  m_spin_button.create(host, {.place = {.parent = index},
                              .visible = false,
                              .look = {.orientation = SpinOrientation::Stacked, .colour = SPIN_BUTTON_COLOUR}});
  m_spin_button.set_style_flag(true);
  m_spin_button.when_stepped([this](std::int32_t step) { step_number(get_host_window(), get_index(), step); });

  m_document.start_empty(m_state.text_rect.top);
  m_state.caret = {1, 1, 0};
  update_scroll_range();
  update_paragraph_tops(1);
  update_visible_range();
  if (!o.text.empty()) {
    // Through the editing path, so that the input mode's filter and password mode's mask apply
    // and the caret ends after the text; shown at once.
    insert_text(o.text);
    update_scroll_range();
    paint(PAINT_FULL);
  }
  return index;
}

void TextEdit::set_font(const FontValues& values) {
  const FontSpec now = resolve_theme_font();
  // The face is always the default one; the values not given stay.
  reset_font({.face = default_face(),
              .colour = values.colour.value_or(now.colour),
              .size = values.size.value_or(now.size),
              .style = values.style.value_or(now.style),
              .glow = values.glow.value_or(now.glow),
              .glow_colour = values.glow_colour.value_or(now.glow_colour),
              .glow_radius = values.glow_radius.value_or(now.glow_radius)});
  const std::int32_t old_size = now.size;
  const std::int32_t new_size = resolve_theme_font().size;
  m_document.set_font_size(static_cast<float>(new_size));
  if (std::abs(new_size - old_size) > EPSILON) {
    for (std::int32_t p = 1; p <= paragraph_count(); ++p) measure_paragraph_range(p);
  }
  on_size();
}

}  // namespace toolkit
