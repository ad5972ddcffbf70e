/*
 * Turns a window's mouse, size and move messages into messages for its windowless controls and
 * calls of the program's event handlers. Controls are numbered from 1, and 0 stands for the window
 * body or for none. The routers share the hover, last hover, focus and last pressed control in
 * SkinWindowFields, and read the mouse owner from cursor_claimed of the window's record. A left
 * press hit-tests, stores the hover and pressed control and moves the focus; the release compares
 * those fields to tell a click from a plain release. The other routers take the hover control as
 * stored before them.
 */
#include "toolkit/window/input_routing.h"

#include "platform/win/user.h"
#include "toolkit/core/events.h"
#include "toolkit/core/input_events.h"
#include "toolkit/base/geometry_records.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"
#include "toolkit/render/hit_testing.h"
#include "toolkit/window/window_commands.h"

namespace toolkit {

using support::Value;

namespace {


// Null for a window without a record; the two helpers below turn that into no change and into
// false.
ControlRecord* control_of(win::HWND hwnd, std::int32_t index) {
  WindowRecord* record = window_record_of(hwnd);
  return record != nullptr ? record->control(index) : nullptr;
}

void set_mouse_state(win::HWND hwnd, std::int32_t index, std::int32_t state) {
  if (ControlRecord* c = control_of(hwnd, index)) c->mouse_state = state;
}

bool takes_input(win::HWND hwnd, std::int32_t index) {
  const ControlRecord* c = control_of(hwnd, index);
  return c != nullptr && c->focusable != 0;
}

// An unmanaged window counts as having no owner, so its messages take the hover path.
std::int32_t mouse_owner(win::HWND hwnd) {
  WindowRecord* record = window_record_of(hwnd);
  return record != nullptr ? record->cursor_claimed : 0;
}

// Calls a mouse-button handler with (window, control or the window, x, y, key state).
Value call_button_handler(const support::Routine& handler, win::HWND hwnd, std::int32_t control, win::LPARAM lparam) {
  // Control 0 is the window body; its handler gets the window handle both as window and as target.
  const Value target = control != 0 ? control : static_cast<Value>(hwnd);
  const win::POINT at = point_of(lparam);
  return support::invoke_with_args(handler, {static_cast<Value>(hwnd), target, at.x, at.y, event_key_state()});
}

// The shared algorithm of the double click and the right button.
bool route_other_button(SkinWindow& window, win::HWND hwnd, win::UINT message, win::WPARAM wparam,
                        win::LPARAM lparam, std::int32_t event) {
  const std::int32_t hover = window.fields().hover_control;
  // The control sees the message before the program does, and its answer of 0 ends the routing
  // without a handler call. With hover 4, an answer of 1 and a handler that returns 0, both have
  // run and the result is false.
  if (hover >= 1 && send_control_message(hover, hwnd, message, wparam, lparam) == 0) return false;
  const support::Routine handler = hover >= 1 ? control_event_handler(window, hover, event)
                                              : window.get_event_handler(event);
  if (!handler) return true;
  return call_button_handler(handler, hwnd, hover, lparam) != 0;
}

void broadcast_to_controls(win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  WindowRecord* record = window_record_of(hwnd);
  if (record == nullptr) return;
  // The count is read once, so controls added during the broadcast are not reached; each slot is
  // looked up afresh and skipped when null.
  const std::int32_t count = record->control_count();
  for (std::int32_t i = 1; i <= count; ++i) {
    const ControlRecord* c = record->control(i);
    if (c != nullptr) send_control_message(c->index, hwnd, message, wparam, lparam);
  }
}

}  // namespace

void route_mouse_move(SkinWindow& window, win::HWND hwnd, win::LPARAM lparam, win::WPARAM wparam) {
  SkinWindowFields& f = window.fields();
  const std::int32_t owner = mouse_owner(hwnd);
  // While a control owns the mouse the hover bookkeeping below stands still. A hover change in
  // that time is reported by the first move after the ownership ends.
  if (owner >= 1) {
    send_control_message(owner, hwnd, win::WM_MOUSEMOVE, wparam, lparam);
    return;
  }
  const std::int32_t hover = f.hover_control;
  if (hover >= 1) {
    const ControlRecord* c = control_of(hwnd, hover);
    if (c != nullptr && c->visible != 0) send_control_message(hover, hwnd, win::WM_MOUSEMOVE, wparam, lparam);
  }
  // Leave and hover messages go out on a change alone. With last hover 2 and hover 5, control 5
  // gets the move, then 2 the leave, then 5 the hover; with hover 0, control 2 gets just the
  // leave.
  if (f.last_hover_control == hover) return;
  if (f.last_hover_control >= 1) {
    // The state is stored before the message, so a control that draws itself in response finds the
    // new one.
    set_mouse_state(hwnd, f.last_hover_control, MOUSE_STATE_NORMAL);
    send_control_message(f.last_hover_control, hwnd, win::WM_MOUSELEAVE, wparam, lparam);
  }
  if (hover >= 1) {
    set_mouse_state(hwnd, hover, MOUSE_STATE_HOVER);
    send_control_message(hover, hwnd, win::WM_MOUSEHOVER, wparam, lparam);
  }
  // Stores the local copy, the control that was just told, even if a message above changed
  // hover_control. Without this, each further move would repeat the leave and hover messages.
  f.last_hover_control = hover;
}

void route_mouse_wheel(SkinWindow& window, win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  const std::int32_t owner = mouse_owner(hwnd);
  const std::int32_t target = owner >= 1 ? owner : window.fields().hover_control;
  if (target >= 1) send_control_message(target, hwnd, message, wparam, lparam);
}

namespace {

bool route_left_down(SkinWindow& window, win::HWND hwnd, win::UINT message, win::WPARAM wparam,
                     win::LPARAM lparam) {
  SkinWindowFields& f = window.fields();
  const win::POINT at = point_of(lparam);
  // The press is hit-tested anew instead of relying on the last move, and the result is also what
  // the release will compare against.
  f.hover_control = control_from_point(window, at.x, at.y);
  f.last_pressed_control = f.hover_control;
  const std::int32_t owner = mouse_owner(hwnd);
  // A press on the body takes the focus from the controls. It then runs on to the window's own
  // handler below, even while a control owns the mouse.
  if (f.hover_control == 0) {
    if (owner >= 1) set_mouse_state(hwnd, owner, MOUSE_STATE_NORMAL);
    send_control_message(f.focus_control, hwnd, win::WM_KILLFOCUS, 0, 0);
    f.hover_control = 0;
    f.focus_control = 0;
  } else if (owner >= 1) {
    // Over any control, the press belongs to the mouse owner, not to the control hit, and focus
    // and drag_armed stay as they are. The program's handler runs before the control's message
    // here, the reverse of the path without an owner, and its 0 keeps the message from the
    // control.
    const support::Routine handler = control_event_handler(window, owner, EVENT_LEFT_DOWN);
    if (handler) {
      set_mouse_state(hwnd, owner, MOUSE_STATE_PRESSED);
      if (call_button_handler(handler, hwnd, owner, lparam) == 0) return false;
    }
    return send_control_message(owner, hwnd, message, wparam, lparam) != 0;
  }

  support::Routine handler;
  const std::int32_t hover = f.hover_control;
  if (hover >= 1) {
    // Without the keyboard focus on the window, the stored focus control is out of date. Clearing
    // it makes a press on that same control, say 3, differ from focus_control 0, so it gets
    // WM_SETFOCUS again.
    if (win::GetFocus() != hwnd) f.focus_control = 0;
    handler = control_event_handler(window, hover, EVENT_LEFT_DOWN);
    if (takes_input(hwnd, hover)) {
      win::SetFocus(hwnd);
      if (hover != f.focus_control) {
        const std::int32_t old = f.focus_control;
        // The field changes before either message, so code run by them already reads the new focus
        // control. The old control is told first, then the new one.
        f.focus_control = hover;
        if (old >= 1 && takes_input(hwnd, old)) {
          set_mouse_state(hwnd, old, MOUSE_STATE_NORMAL);
          send_control_message(old, hwnd, win::WM_KILLFOCUS, wparam, lparam);
        }
        // A passing state for the focus message; the pressed state replaces it below, before the
        // button message is sent.
        set_mouse_state(hwnd, hover, MOUSE_STATE_HOVER);
        send_control_message(hover, hwnd, win::WM_SETFOCUS, 1, lparam);
      }
    }
  } else {
    handler = window.get_event_handler(EVENT_LEFT_DOWN);
  }

  if (hover == 0) {
    f.drag_armed = true;
  } else {
    // A control that takes input keeps the press for itself; one that does not, such as a plain
    // label, lets the window be dragged by it as the body does.
    f.drag_armed = takes_input(hwnd, hover) ? 0 : 1;
    set_mouse_state(hwnd, hover, MOUSE_STATE_PRESSED);
    if (send_control_message(hover, hwnd, message, wparam, lparam) == 0) return false;
  }
  if (!handler) return true;
  return call_button_handler(handler, hwnd, hover, lparam) != 0;
}

bool route_left_up(SkinWindow& window, win::HWND hwnd, win::UINT message, win::WPARAM wparam,
                   win::LPARAM lparam) {
  SkinWindowFields& f = window.fields();
  if (message == win::WM_CAPTURECHANGED) {
    // The end of a system move or size loop: its lparam is a window handle, not a position. It is
    // a release wherever the cursor is now.
    win::POINT p{0, 0};
    win::GetCursorPos(&p);
    win::ScreenToClient(hwnd, &p);
    message = win::WM_LBUTTONUP;
    wparam = 0;
    // Packs the position as a button message carries it, x in the low word and y in the high word.
    // The mask keeps the sign bits of a negative x out of y: (-5, 20) becomes 0x0014FFFB.
    lparam = static_cast<win::LPARAM>((static_cast<std::uint32_t>(p.y) << 16) | (static_cast<std::uint32_t>(p.x) & 0xFFFF));
  }
  const std::int32_t owner = mouse_owner(hwnd);
  // The release is not hit-tested; this is the control stored by the last press or by whoever
  // updated the field since.
  const std::int32_t hover = f.hover_control;
  if (owner >= 1) {
    // The owner's answer is not looked at. Its click handler, if it has one, takes the place of
    // any left-up event; otherwise the left-up handler of the hover control or the body runs. With
    // owner 2 and hover 5, that is the click of 2 or else the left-up of 5.
    send_control_message(owner, hwnd, message, wparam, lparam);
    const support::Routine click = control_event_handler(window, owner, EVENT_CLICK);
    if (click) {
      support::invoke_with_args(click, {static_cast<Value>(hwnd), owner});
      release_pressed_control(window);
      return true;
    }
    const support::Routine up = hover >= 1 ? control_event_handler(window, hover, EVENT_LEFT_UP)
                                           : window.get_event_handler(EVENT_LEFT_UP);
    if (control_of(hwnd, hover) != nullptr) set_mouse_state(hwnd, hover, MOUSE_STATE_RELEASED);
    if (!up) return true;
    // The reset comes before the left-up handler, which therefore runs with the pressed control
    // already forgotten. The click paths reset after their handler instead.
    release_pressed_control(window);
    return call_button_handler(up, hwnd, hover, lparam) != 0;
  }
  if (hover >= 1) {
    set_mouse_state(hwnd, hover, MOUSE_STATE_RELEASED);
    const support::Routine up = control_event_handler(window, hover, EVENT_LEFT_UP);
    if (send_control_message(hover, hwnd, message, wparam, lparam) == 0) {
      release_pressed_control(window);
      return false;
    }
    // A click: the release ends a press that began on this very control, which holds the focus.
    if (f.focus_control == hover && f.last_pressed_control == hover && !up) {
      send_control_message(hover, hwnd, MSG_CONTROL_CLICK, wparam, lparam);
      const support::Routine click = control_event_handler(window, hover, EVENT_CLICK);
      if (click) {
        support::invoke_with_args(click, {static_cast<Value>(hwnd), f.focus_control});
        f.focus_control = 0;
        release_pressed_control(window);
      }
      return true;
    }
    // Reached when the release is no click: a press on 3 released with hover 5 gets at most the
    // left-up event of 5. A control with a left-up handler also ends here, since that handler
    // rules out the click.
    if (!up) return true;
    release_pressed_control(window);
    return call_button_handler(up, hwnd, hover, lparam) != 0;
  }
  const support::Routine up = window.get_event_handler(EVENT_LEFT_UP);
  // The body's click needs no focused control and no left-up handler. Its handler's result is
  // dropped, and default handling goes on.
  if (f.focus_control == 0 && !up) {
    const support::Routine click = window.get_event_handler(EVENT_CLICK);
    if (click) {
      support::invoke_with_args(click, {static_cast<Value>(hwnd), static_cast<Value>(hwnd)});
      release_pressed_control(window);
    }
    return true;
  }
  if (!up) return true;
  release_pressed_control(window);
  return call_button_handler(up, hwnd, 0, lparam) != 0;
}

}  // namespace

bool route_button(SkinWindow& window, MouseButtonAction action, win::HWND hwnd, win::UINT message, win::WPARAM wparam,
                  win::LPARAM lparam) {
  switch (action) {
    case MouseButtonAction::LeftDown: return route_left_down(window, hwnd, message, wparam, lparam);
    case MouseButtonAction::LeftUp: return route_left_up(window, hwnd, message, wparam, lparam);
    case MouseButtonAction::LeftDoubleClick:
      return route_other_button(window, hwnd, message, wparam, lparam, EVENT_DOUBLE_CLICK);
    case MouseButtonAction::RightDown:
      return route_other_button(window, hwnd, message, wparam, lparam, EVENT_RIGHT_DOWN);
    case MouseButtonAction::RightUp:
      return route_other_button(window, hwnd, message, wparam, lparam, EVENT_RIGHT_UP);
    case MouseButtonAction::RightDoubleClick:
      return route_other_button(window, hwnd, message, wparam, lparam, EVENT_RIGHT_DOUBLE_CLICK);
  }
  // An action outside the enumeration is left to default handling.
  return true;
}

void release_pressed_control(SkinWindow& window) {
  SkinWindowFields& f = window.fields();
  // 0 means the press was on the body or has been dealt with already, so a second call leaves the
  // focus alone.
  if (f.last_pressed_control == 0) return;
  set_focus_control(window, f.last_pressed_control);
  f.last_pressed_control = 0;
}

support::Routine control_event_handler(SkinWindow& window, std::int32_t index, std::int32_t event) {
  WindowRecord* record = window_record_of(window.hwnd());
  // Valid numbers run from 1 to the count of thunks: with 4 of them, 0 and 5 give an empty
  // routine, which callers test before use. The lookup itself is a call into the control's own
  // routine.
  if (record == nullptr || index < 1 || index > static_cast<std::int32_t>(record->control_thunks.size())) return {};
  const Value id = support::invoke_with_args(record->thunks(index)->event_lookup.routine(), {event});
  return support::Routine::from_id(id);
}

win::RECT control_rect(SkinWindow& window, std::int32_t index) {
  const ControlRecord* c = control_of(window.hwnd(), index);
  return c != nullptr ? c->bounds : win::RECT{};
}

void on_size(SkinWindow& window, win::HWND hwnd, win::WPARAM wparam, win::LPARAM lparam) {
  const support::Routine handler = window.get_event_handler(EVENT_RESIZED);
  const std::vector<std::int32_t>& anchored = window.fields().anchored_controls;
  // Anchored layout and broadcast exclude each other, and anchors come first. The layout message
  // takes width and height apart: an lparam of 0x01E00280 sends 640 and 480.
  if (!anchored.empty() && anchored.front() >= 1) {
    send_window_message(hwnd, MSG_APPLY_LAYOUT, static_cast<win::WPARAM>(win::LOWORD(static_cast<win::DWORD_PTR>(lparam))),
                        static_cast<win::LPARAM>(win::HIWORD(static_cast<win::DWORD_PTR>(lparam))));
  } else if (get_prop(hwnd, PROP_FOREIGN_INDEX) >= 1) {
    broadcast_to_controls(hwnd, MSG_SIZE_BROADCAST, wparam, lparam);
  }
  // The program's event comes last, after the controls were told of the new size.
  if (handler) {
    const win::POINT size = point_of(lparam);
    support::invoke_with_args(handler, {static_cast<Value>(hwnd), size.x, size.y});
  }
}

void on_move(SkinWindow& window, win::HWND hwnd, win::WPARAM wparam, win::LPARAM lparam) {
  const support::Routine handler = window.get_event_handler(EVENT_MOVED);
  // Unlike a resize, a move needs no layout, since control positions are relative to the window.
  if (get_prop(hwnd, PROP_FOREIGN_INDEX) >= 1) broadcast_to_controls(hwnd, MSG_MOVE_BROADCAST, wparam, lparam);
  if (handler) {
    const win::POINT at = point_of(lparam);
    support::invoke_with_args(handler, {static_cast<Value>(hwnd), at.x, at.y});
  }
}

}  // namespace toolkit
