// ControlBase: typed input. The dispatch of the mouse, wheel, key, character, focus and pointer
// messages a control receives to its typed handlers (decoded by core/input_events.cpp), the typed
// handlers' common handling, and the typed callbacks over the numbered event routines.
#include "platform/win/user.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/controls/control_internal.h"
#include "toolkit/core/events.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"

namespace toolkit {

namespace {

// A key routine's shape, (window, control index, key, key state), around a typed key callback.
auto key_callback(std::function<bool(std::uint32_t, Modifiers)> callback) {
  // Drops the window and index, turns the raw key state into Modifiers, and maps the callback's
  // true to 1 and false to 0 as the routine's answer.
  return [callback = std::move(callback)](win::HWND, std::int32_t, std::uint32_t key, std::int32_t state) {
    return callback(key, modifiers_of_key_state(state)) ? 1 : 0;
  };
}

}  // namespace

// --- Dispatch ---------------------------------------------------------------------------------------

std::optional<win::LRESULT> ControlBase::dispatch_input(win::HWND window, win::UINT message, win::WPARAM wparam,
                                                        win::LPARAM lparam) {
  const InputMessage m{.window = window, .message = message, .wparam = wparam, .lparam = lparam};
  // Mouse and key messages are recognised by their decoders first, and the switch below takes the
  // rest. The control's position is passed in so that the event's point is relative to the
  // control, as is_on_control expects.
  if (std::optional<MouseEvent> mouse = decode_mouse(m, {get_x(), get_y()})) {
    InputResult result;
    switch (message) {
      case win::WM_MOUSEMOVE: result = on_mouse_move(*mouse); break;
      case win::WM_LBUTTONDBLCLK:
      case win::WM_RBUTTONDBLCLK:
      case win::WM_MBUTTONDBLCLK: result = on_double_click(*mouse); break;
      case win::WM_LBUTTONUP:
      case win::WM_RBUTTONUP:
      case win::WM_MBUTTONUP: result = on_mouse_up(*mouse); break;
      default: result = on_mouse_down(*mouse); break;
    }
    // The member pointer names the common handling that runs unless the typed handler consumed the
    // event.
    return finish_input(result, *mouse, &ControlBase::common_mouse);
  }
  if (std::optional<KeyEvent> key = decode_key(m)) {
    if (key->down) return finish_input(on_key_down(*key), *key, &ControlBase::common_key_down);
    return finish_input(on_key_up(*key), *key, &ControlBase::common_key_up);
  }
  switch (message) {
    case win::WM_CHAR:
    case win::WM_IME_CHAR:
      // The decoder keeps state between messages: for a two-byte character the first message
      // yields nothing and the second yields the event, so on_character runs once.
      if (std::optional<CharacterEvent> character = m_characters.feed(m)) {
        return finish_input(on_character(*character), *character, &ControlBase::common_character);
      }
      // A lead byte waits for its trail byte: the message has only the common handling.
      return begin_common_handling(m);
    case win::WM_IME_COMPOSITION:
      // A composition message that does not decode is reported as not handled, without running the
      // hooks.
      if (std::optional<CompositionEvent> composition = decode_composition(m)) {
        return finish_input(on_composition(*composition), *composition, &ControlBase::common_composition);
      }
      return std::nullopt;
    case win::WM_MOUSEWHEEL: {
      const WheelEvent wheel = decode_wheel(m);
      return finish_input(on_wheel(wheel), wheel, &ControlBase::common_wheel);
    }
    case win::WM_SETFOCUS: return finish_input(on_focus_gained({m}), FocusEvent{m}, &ControlBase::common_focus_gained);
    case win::WM_KILLFOCUS:
      // Drops a waiting lead byte, which would otherwise pair with the first byte typed after
      // focus returns.
      m_characters.reset();
      return finish_input(on_focus_lost({m}), FocusEvent{m}, &ControlBase::common_focus_lost);
    case win::WM_MOUSEHOVER:
      return finish_input(on_pointer_entered({m}), PointerEvent{m}, &ControlBase::common_pointer_entered);
    case win::WM_MOUSELEAVE:
      return finish_input(on_pointer_left({m}), PointerEvent{m}, &ControlBase::common_pointer_left);
    default: return std::nullopt;
  }
}

// A consumed event ends here with the handler's answer, or 1: no hooks, event routines or
// after_input. Otherwise the common handling runs first, then after_input, and a handler's own
// answer still wins, so an unconsumed 0 is returned even when the common handling gave 1.
template <class Event>
win::LRESULT ControlBase::finish_input(const InputResult& result, const Event& event,
                                       win::LRESULT (ControlBase::*common)(const Event&)) {
  if (result.consumed) return result.answer.value_or(1);
  const win::LRESULT answer = (this->*common)(event);
  after_input(event.message);
  return result.answer.value_or(answer);
}

// The step shared by the common handlers: the message hook runs first, then the prologue. The 1 is
// the answer for messages that need nothing more.
win::LRESULT ControlBase::begin_common_handling(const InputMessage& m) {
  run_message_hook(message_hook(), message_hook_phase(), MESSAGE_HOOK_AFTER, m.window, get_index(), m.message,
                   m.wparam, m.lparam);
  message_prologue(m.window, m.message, m.wparam, m.lparam);
  return 1;
}

// --- The common handling ----------------------------------------------------------------------------

// Mouse buttons, moves and characters have nothing in common but the hooks: the window's routing
// fires their events.
win::LRESULT ControlBase::common_mouse(const MouseEvent& event) { return begin_common_handling(event.message); }
win::LRESULT ControlBase::common_character(const CharacterEvent& event) {
  return begin_common_handling(event.message);
}
win::LRESULT ControlBase::common_composition(const CompositionEvent& event) {
  return begin_common_handling(event.message);
}

// Passes the original message on, not the decoded event, so the parent can decode it for itself.
// Its answer is ignored and this control returns 1.
win::LRESULT ControlBase::common_wheel(const WheelEvent& event) {
  begin_common_handling(event.message);
  if (m_wheel_to_parent && parent_control() > 0) {
    send_control_message(parent_control(), get_host_window(), event.message.message, event.message.wparam,
                         event.message.lparam);
  }
  return 1;
}

// The event routine can decide the message's answer; 1 stands in when fire_event returns none. The
// raw wparam is passed on as the key, next to the current key state.
win::LRESULT ControlBase::common_key_down(const KeyEvent& event) {
  begin_common_handling(event.message);
  return fire_event(*this, EVENT_KEY_DOWN, get_host_window(), event.message.wparam, event.message.lparam,
                    event_key_state())
      .value_or(1);
}

win::LRESULT ControlBase::common_key_up(const KeyEvent& event) {
  begin_common_handling(event.message);
  return fire_event(*this, EVENT_KEY_UP, get_host_window(), event.message.wparam, event.message.lparam,
                    event_key_state())
      .value_or(1);
}

// When a child window of the message's window holds the focus, the host's previous-procedure
// property is switched to the plain default procedure; common_focus_lost puts the saved one back.
// The host then takes the focus, and the event fires last.
win::LRESULT ControlBase::common_focus_gained(const FocusEvent& event) {
  begin_common_handling(event.message);
  const win::HWND host = get_host_window();
  const win::HWND window = event.message.window;
  // Must be read before SetFocus below, which moves the focus to the host and would hide that a
  // child had it.
  const win::HWND focus = win::GetFocus();
  const win::HANDLE def_proc = static_cast<win::HANDLE>(control_def_window_proc().id());
  if (m_saved_host_proc != def_proc && focus != window && focus != 0 && win::GetParent(focus) == window) {
    set_prop(host, PROP_PREVIOUS_PROC, control_def_window_proc().id());
  }
  win::SetFocus(host);
  win::SetForegroundWindow(host);
  fire_event(*this, EVENT_FOCUS_GAINED, host);
  return 1;
}

win::LRESULT ControlBase::common_focus_lost(const FocusEvent& event) {
  begin_common_handling(event.message);
  const win::HWND host = get_host_window();
  // Zero means no procedure was saved, and the property is then left as it is.
  if (m_saved_host_proc != 0) win::SetPropA(host, PROP_PREVIOUS_PROC, m_saved_host_proc);
  fire_event(*this, EVENT_FOCUS_LOST, host);
  return 1;
}

win::LRESULT ControlBase::common_pointer_entered(const PointerEvent& event) {
  begin_common_handling(event.message);
  const win::HWND host = get_host_window();
  // The control's cursor is applied only if it has one and the host answers 0 to MSG_HAS_CURSOR.
  // SetClassLongA changes the window class, so the cursor does not end with this control and has
  // to be put back when the pointer leaves.
  if (cursor() != 0 && send_window_message(host, MSG_HAS_CURSOR, 0, 0) == 0) {
    win::SetClassLongA(event.message.window, win::GCL_HCURSOR, static_cast<win::LONG>(cursor()));
  }
  fire_event(*this, EVENT_MOUSE_ENTER, host);
  return 1;
}

win::LRESULT ControlBase::common_pointer_left(const PointerEvent& event) {
  begin_common_handling(event.message);
  const win::HWND window = event.message.window;
  // Puts back the class cursor kept in the window property, whether or not entering changed it; a
  // property of 0 leaves the class alone.
  if (const std::int32_t normal = get_prop(window, PROP_CLASS_CURSOR); normal != 0) {
    win::SetClassLongA(window, win::GCL_HCURSOR, normal);
  }
  fire_event(*this, EVENT_MOUSE_LEAVE, get_host_window());
  return 1;
}

// --- Typed callbacks --------------------------------------------------------------------------------

bool ControlBase::is_on_control(const MouseEvent& event) {
  // Right and bottom edges are outside: at a width of 100, x runs from 0 to 99.
  return event.at.x >= 0 && event.at.y >= 0 && event.at.x < width() && event.at.y < height();
}

// The routine gets only the window and the control index, the two arguments fire puts first.
void ControlBase::fire_click_routine() {
  if (const support::Routine click = get_event_handler(EVENT_CLICK)) fire(click);
}

// Extra values follow the window and index in the order given. An empty routine is not called and
// yields 0.
support::Value ControlBase::fire(const support::Routine& routine, std::initializer_list<support::Value> values) const {
  if (!routine) return 0;
  std::vector<support::Value> args{static_cast<support::Value>(get_host_window()), get_index()};
  args.insert(args.end(), values.begin(), values.end());
  return support::invoke_with_args(routine, std::span<const support::Value>(args));
}

void ControlBase::when_clicked(std::function<void()> callback) {
  set_event_callback(EVENT_CLICK, [callback = std::move(callback)](win::HWND) { callback(); });
}

// The callback's bool reaches the key event as 1 or 0 through key_callback.
void ControlBase::when_key_down(std::function<bool(std::uint32_t, Modifiers)> callback) {
  set_event_callback(EVENT_KEY_DOWN, key_callback(std::move(callback)));
}

void ControlBase::when_key_up(std::function<bool(std::uint32_t, Modifiers)> callback) {
  set_event_callback(EVENT_KEY_UP, key_callback(std::move(callback)));
}

void ControlBase::when_focus_changed(std::function<void(bool)> callback) {
  // This handler takes a copy because the next line moves the callback away; in the opposite order
  // it would be left without the function.
  set_event_callback(EVENT_FOCUS_GAINED, [callback](win::HWND) { callback(true); });
  set_event_callback(EVENT_FOCUS_LOST, [callback = std::move(callback)](win::HWND) { callback(false); });
}

}  // namespace toolkit
