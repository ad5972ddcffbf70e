/*
 * Hands a window message on to one control when its number is in a single process-wide list. The
 * list is searched anew for each message, so a number added to it takes effect from the next
 * message on.
 */
#include "toolkit/window/message_forwarding.h"

#include <algorithm>

#include "toolkit/core/events.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_table.h"

namespace toolkit {

std::vector<win::UINT>& forwarded_messages() {
  static std::vector<win::UINT> messages;
  return messages;
}

void forward_message(SkinWindow& window, win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  const std::vector<win::UINT>& listed = forwarded_messages();
  if (std::find(listed.begin(), listed.end(), message) == listed.end()) return;
  const WindowRecord* record = window_record_of(hwnd);
  if (record == nullptr) return;
  const SkinWindowFields& f = window.fields();
  std::int32_t target = 0;
  // The first match wins: with cursor_claimed 3, focus_control 5 and hover_control 7, control 3
  // gets the message.
  if (record->cursor_claimed >= 1) {
    target = record->cursor_claimed;
  } else if (f.focus_control >= 1) {
    target = f.focus_control;
  } else if (f.hover_control >= 1) {
    target = f.hover_control;
  }
  if (target == 0) return;
  send_control_message(target, hwnd, message, wparam, lparam);
}

}  // namespace toolkit
