#include "toolkit/controls/text_edit.h"

#include "platform/win/user.h"
#include "toolkit/core/private_messages.h"

namespace toolkit {

TextEdit::TextEdit() { reset_members(); }

TextEdit::~TextEdit() = default;

void TextEdit::reset_members() {
  m_document.reset();
  if (m_blink_timer != 0) stop_timer(m_blink_timer);
  if (m_pending_timer != 0) stop_timer(m_pending_timer);
  m_blink_timer = 0;
  m_pending_timer = 0;
  m_clean_frame_dc.discard();
  m_hidden_text.clear();
  m_scroll_bar_used = false;
  m_scroll_y = 0;
  m_frame_dc = 0;
  m_text_rect = {};
  m_first_visible = {};
  m_last_visible = {};
  m_caret = {};
  m_border_width = 0;
  m_border_colour = 0;
  m_corner_radius = 0;
  m_scroll_bar_width = 0;
  m_scroll_bar_placed = false;
  m_caret_point = {0, 0};
  m_caret_height = 0;
  m_caret_shown = false;
  m_pending_input.clear();
  m_pending_flag = false;
  m_selection_start = {};
  m_selection_end = {};
  m_mouse_down = false;
  m_max_line_width = 0;
  m_scroll_x = 0;
  m_anchor = {};
  m_change_event.clear();
  m_selection_event.clear();
  m_input_mode = TextInputMode::Any;
  m_spin_width = 0;
  m_number_minimum = 0;
  m_number_maximum = 0;
  m_number_value = 0;
  m_spin_placed = false;
  m_number_mode = false;
  m_bound_control = 0;
  m_bound_control_y = 0;
  m_bound_control_placed = false;
  m_background_image.free();
}

void TextEdit::release_members() {
  reset_members();
  ControlBase::release_members();
}

std::optional<win::LRESULT> TextEdit::on_message(win::HWND, win::UINT message, win::WPARAM, win::LPARAM) {
  switch (message) {
    case win::WM_DESTROY: reset_members(); break;
    case win::WM_SIZE: on_size(); break;
    case MSG_FONT_APPLIED:
      on_size();
      m_scroll_bar.redraw();
      break;
    default: on_edit_command(message); break;
  }
  return std::nullopt;
}

}  // namespace toolkit
