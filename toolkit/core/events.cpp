/*
 * Carries messages and events to controls without going through Windows. Messages go straight to
 * the control's own procedure, found through the window table, and the rectangle query is built on
 * that path. Events take another way: the object supplies a handler, the message's parameters are
 * unpacked into the argument list for that event number, and the handler is called with it. Both
 * ways run program or control code before they return.
 */
#include "toolkit/core/events.h"

#include <array>

#include "platform/win/user.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/rect_buffers.h"
#include "toolkit/core/ui_object.h"
#include "toolkit/core/window_table.h"

namespace toolkit {

using support::Value;

win::LRESULT send_control_message(std::int32_t control_index, win::HWND window, win::UINT message, win::WPARAM wparam,
                                  win::LPARAM lparam, std::optional<win::HWND> override_window) {
  const std::int32_t w = window_index_of(window);
  if (w < 1 || control_index < 1) return -1;
  WindowRecord* record = WindowTable::global().record(w);
  // Control indices start at 1, so with three thunks the indices 1 to 3 pass and 4 is refused.
  if (record == nullptr || control_index > static_cast<std::int32_t>(record->control_thunks.size())) return -1;
  const support::Routine routine = record->thunks(control_index)->message.routine();
  const std::array<Value, 4> values{static_cast<Value>(override_window.value_or(window)), static_cast<Value>(message),
                                    static_cast<Value>(wparam), static_cast<Value>(lparam)};
  const win::LRESULT result = support::invoke_with_args(routine, values);
  const bool mouse_change = message == win::WM_LBUTTONDOWN || message == win::WM_LBUTTONUP ||
                            message == win::WM_MOUSEHOVER || message == win::WM_MOUSELEAVE;
  // Asked after the procedure has run, so the effect is judged by the style it left behind;
  // has_state_effect looks the record up again instead of using the pointer from before the call.
  // The refresh goes to the window itself, not to the override, and its answer is dropped: the
  // caller gets the result of its own message.
  if (mouse_change && has_state_effect(w, control_index) == 1) {
    send_control_message(control_index, window, MSG_REFRESH_STATE, 0, 0);
  }
  return result;
}

win::RECT query_control_rect(win::HWND window, std::int32_t control_index, std::int32_t local) {
  const win::LRESULT answer =
      send_control_message(control_index, window, local != 0 ? MSG_GET_LOCAL_RECT : MSG_GET_CONTROL_RECT, 0, 0);
  // Only an answer that is one of the toolkit's rectangle buffers is read.
  return rect_from_message(static_cast<win::LPARAM>(answer)).value_or(win::RECT{});
}

std::int32_t has_state_effect(std::int32_t window_index, std::int32_t control_index) {
  WindowRecord* record = WindowTable::global().record(window_index);
  if (record == nullptr) return 0;
  const ControlRecord* control = record->control(control_index);
  const StateEffectStyle& style = control != nullptr ? control->state_effect : record->state_effect;
  if (style.effect_size <= 0) return 0;
  // Kind 0 needs a non-zero normal colour, so black (0) counts as no effect even with a size of 3.
  // Kind 1 needs a glow that is not empty; for other kinds the positive size alone decides.
  if (style.effect_kind == 0 && style.normal_colour == 0) return 0;
  if (style.effect_kind == 1 && style.normal_glow.empty()) return 0;
  return 1;
}

std::int32_t event_key_state() {
  std::int32_t state = 0;
  // GetKeyState sets the top bit of its 16-bit answer while a key is down, which makes it
  // negative. Ctrl and Alt held together give 1 + 4 = 5.
  if (win::GetKeyState(win::VK_CONTROL) < 0) state += 1;
  if (win::GetKeyState(win::VK_SHIFT) < 0) state += 2;
  if (win::GetKeyState(win::VK_MENU) < 0) state += 4;
  return state;
}

std::vector<Value> event_arguments(std::int32_t event, win::HWND window, std::int32_t control_index, win::WPARAM wparam,
                                   win::LPARAM lparam, std::int32_t key_state) {
  const Value w = static_cast<Value>(window);
  const bool of_window = control_index == 0;
  const Value index = of_window ? w : control_index;
  switch (event) {
    case EVENT_LEFT_DOWN:
    case EVENT_LEFT_UP:
    case EVENT_RIGHT_DOWN:
    case EVENT_RIGHT_UP:
    case EVENT_DOUBLE_CLICK:
    case EVENT_RIGHT_DOUBLE_CLICK:
      // The halves are sign-extended, as a captured mouse can be left of or above the client area:
      // lparam 0x0005FFFF gives x = -1, y = 5.
      return {w, index, win::GET_X_LPARAM(lparam), win::GET_Y_LPARAM(lparam), key_state};
    case EVENT_CLICK:
      return {w, index};
    case EVENT_MOUSE_ENTER:
    case EVENT_MOUSE_LEAVE:
    case EVENT_FOCUS_GAINED:
    case EVENT_FOCUS_LOST:
    case EVENT_DESTROYED:
      if (of_window) return {w};
      return {w, control_index};
    case EVENT_KEY_DOWN:
    case EVENT_KEY_UP:
      if (of_window) return {w, static_cast<Value>(wparam), key_state};
      return {w, control_index, static_cast<Value>(wparam), key_state};
    case EVENT_RESIZED:
      // Sizes are read as unsigned halves, unlike positions: a width of 40000 stays 40000, where a
      // signed reading would give -25536.
      return {w, win::LOWORD(static_cast<win::DWORD_PTR>(lparam)), win::HIWORD(static_cast<win::DWORD_PTR>(lparam))};
    case EVENT_MOVED:
      return {w, win::GET_X_LPARAM(lparam), win::GET_Y_LPARAM(lparam)};
    case EVENT_TIMER:
      // The control index is passed even when it is 0, so a timer handler gets two values for a
      // window as well.
      return {w, control_index};
    default:
      return {};
  }
}

std::optional<Value> fire_event(UiObject& object, std::int32_t event, win::HWND window, win::WPARAM wparam,
                                win::LPARAM lparam, std::int32_t key_state) {
  const support::Routine handler = object.get_event_handler(event);
  // The empty optional lets a caller tell "no handler" from a handler that answered 0.
  if (!handler) return std::nullopt;
  const std::vector<Value> values = event_arguments(event, window, object.get_index(), wparam, lparam, key_state);
  return support::invoke_with_args(handler, values);
}

}  // namespace toolkit
