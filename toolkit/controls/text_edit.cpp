/*
 * Returns the edit state to its defaults on release and at the window's end, and routes messages:
 * size and font changes to a relayout, others to the edit commands.
 */
#include "toolkit/controls/text_edit.h"

#include "platform/win/user.h"
#include "toolkit/core/private_messages.h"

namespace toolkit {

TextEdit::TextEdit() = default;

TextEdit::~TextEdit() = default;

void TextEdit::reset_members() {
  m_document.reset();
  // The assignment stops both timers.
  m_state = {};
}

void TextEdit::release_members() {
  // Goes first, so the timers stop before the base releases its part.
  reset_members();
  ControlBase::release_members();
}

std::optional<win::LRESULT> TextEdit::on_message(win::HWND, win::UINT message, win::WPARAM, win::LPARAM) {
  switch (message) {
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
