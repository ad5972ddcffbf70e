// SkinWindow's window procedure: after the message hook, each message goes to its own small handler
// (window management, input routing, the toolkit's private messages); a handler's answer ends the
// call, and a message without one, or whose handler gives none, takes the default path.
#include <optional>
#include <string>
#include <vector>

#include "platform/win/user.h"
#include "toolkit/base/skin_look.h"
#include "toolkit/core/events.h"
#include "toolkit/core/menu_dismissal.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/screen_reach.h"
#include "toolkit/core/skin_shadow.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_seams.h"
#include "toolkit/core/window_table.h"

namespace toolkit {

// The handlers of the window procedure. Each takes the window object and the message and answers
// what the procedure returns, or nothing for the default path.
struct SkinWindow::Messages {
  // The window procedure's four arguments, bundled so that every handler has the same signature.
  // Handlers get it const, so one that wants to send a different message passes the number
  // separately, as to_focus_control allows.
  struct Message {
    win::HWND window;
    win::UINT message;
    win::WPARAM wparam;
    win::LPARAM lparam;
  };
  using Answer = std::optional<win::LRESULT>;
  using Handler = Answer (*)(SkinWindow&, const Message&);

  static constexpr win::UINT WM_IME_COMPOSITION = 0x010F;
  static constexpr win::UINT WM_HOTKEY = 0x0312;

  // Null means that a message has no handler; window_proc treats that like a handler without an
  // answer, and both end in default_path.
  static Handler handler_of(win::UINT message);

  // A message whose work is one member of the window, then the default path.
  template <void (SkinWindow::*work)(win::HWND, win::WPARAM, win::LPARAM)>
  static Answer passed_on(SkinWindow& w, const Message& m) {
    (w.*work)(m.window, m.wparam, m.lparam);
    return std::nullopt;
  }
  // Unlike passed_on, this also hands over the message number, for members that take it. The
  // member is a template argument, so each use is a plain function that fits the Handler pointer.
  template <void (SkinWindow::*work)(win::HWND, win::UINT, win::WPARAM, win::LPARAM)>
  static Answer passed_on_whole(SkinWindow& w, const Message& m) {
    (w.*work)(m.window, m.message, m.wparam, m.lparam);
    return std::nullopt;
  }

  // --- Window management ---

  static Answer created(SkinWindow& w, const Message& m) {
    // Attaching comes before the creation callback, so the callback runs with that step already
    // done.
    w.attach_hwnd(m.window);
    w.m_fields.on_created.call(m.window);
    return std::nullopt;
  }

  // DefWindowProc answers WM_CLOSE by destroying the window. When hide_with_effect gives false,
  // the answer 0 keeps the message from getting there and the window stays; otherwise
  // on_close_accepted does its work before the default path goes on to destroy it.
  static Answer close_asked(SkinWindow& w, const Message& m) {
    if (!window_behaviour().hide_with_effect(w, m.window)) return 0;
    w.on_close_accepted(m.window);
    return std::nullopt;
  }

  static Answer destroyed(SkinWindow& w, const Message& m) {
    w.on_destroy(m.window);
    return std::nullopt;
  }

  static Answer frame_destroyed(SkinWindow& w, const Message& m) {
    SkinWindowFields& f = w.m_fields;
    // A window embedded in a layered owner leaves a gap in the owner's picture. The sent message
    // makes a SkinWindow owner set repaint_pending at once, so the flag is already up when the
    // posted WM_PAINT arrives; in the other order on_paint could merely copy the old picture.
    if (f.is_embedded && get_prop(f.owner_hwnd, PROP_LAYERED) == 1) {
      win::SendMessageA(f.owner_hwnd, MSG_WINDOW_REDRAW, 0, 0);
      win::PostMessageA(f.owner_hwnd, win::WM_PAINT, 0, 0);
    }
    window_behaviour().release_on_destroy(w);
    // pump_messages_while ends when it reads 0 here. The comparison keeps a handle that belongs to
    // a different window, and the default path that follows works with the message's own handle.
    if (f.hwnd == m.window) f.hwnd = 0;
    return std::nullopt;
  }

  static Answer erase_background(SkinWindow& w, const Message& m) {
    w.on_erase_background(m.window, m.wparam);
    // A nonzero answer tells Windows that the background is done, so the class brush is not
    // painted over it. The default path is skipped, which is why on_erase_background stores
    // last_message itself.
    return 1;
  }

  static Answer paint(SkinWindow& w, const Message& m) {
    w.on_paint(m.window, m.lparam);
    // on_paint has already run BeginPaint and EndPaint and stored last_message, so nothing is left
    // for the default path.
    return 0;
  }

  static Answer text_set(SkinWindow& w, const Message&) {
    window_rendering().draw_window_title(w);
    return std::nullopt;
  }

  static Answer min_max_info(SkinWindow& w, const Message& m) {
    w.on_min_max_info(m.lparam);
    return std::nullopt;
  }

  // Both flags belong to the drag that has just ended. Left set, they could make a later
  // WM_CAPTURECHANGED look like the end of another move.
  static Answer size_move_ended(SkinWindow& w, const Message&) {
    w.m_fields.drag_armed = false;
    w.m_fields.loop_moved = false;
    return std::nullopt;
  }

  static Answer position_changing(SkinWindow& w, const Message& m) {
    w.on_window_pos_changing(m.window, m.lparam);
    return std::nullopt;
  }

  // The default path matters here: DefWindowProc produces WM_MOVE and WM_SIZE from this message,
  // so an answer would keep on_move_message and on_size_message from running.
  static Answer position_changed(SkinWindow& w, const Message& m) {
    w.on_window_pos_changed(m.window, m.lparam);
    return std::nullopt;
  }

  static Answer system_command(SkinWindow& w, const Message& m) {
    // The result counts only when on_system_command gives true. For SC_RESTORE it has then called
    // the default procedure itself, and taking the default path as well would run the command
    // twice.
    win::LRESULT result = 0;
    if (w.on_system_command(m.window, m.message, m.wparam, m.lparam, result)) return result;
    return std::nullopt;
  }

  // Restored from the minimised state: the windows it hosts paint again.
  static Answer query_open(SkinWindow& w, const Message& m) {
    SkinWindowFields& f = w.m_fields;
    f.is_minimized = false;
    // SC_MINIMIZE kept the earlier state in is_maximized, so a window minimised while maximised
    // comes back as maximised.
    f.maximized_shown = f.is_maximized;
    if (!f.is_embedded) {
      // on_erase_background and on_size_message read this flag, and on_size_message clears it once
      // the restored window has its size.
      f.restored_from_minimize = true;
      if (WindowRecord* record = window_record_of(m.window)) {
        const std::vector<win::HWND> hosted = record->hosted_windows;
        for (win::HWND child : hosted) {
          if (win::IsWindowVisible(child) != 0) win::PostMessageA(child, win::WM_PAINT, 0, 0);
        }
      }
    }
    sync_shadow_window(m.window, 1, 1);
    return std::nullopt;
  }

  // The default path leaves WM_TIMER in last_message, and stop_rest_timer relies on that to spare
  // the rest timer for the message after a tick.
  static Answer timer(SkinWindow& w, const Message& m) {
    w.on_timer_message(m.window, m.wparam);
    return std::nullopt;
  }

  // A window that follows its owner moves with it.
  static Answer screen_changed(SkinWindow& w, const Message& m) {
    const SkinWindowFields& f = w.m_fields;
    if (f.is_embedded || (f.follow_owner && f.owner_hwnd != 0)) return std::nullopt;
    // The callback can prevent the correction by answering 1; any other answer lets
    // keep_within_reach run.
    if (f.on_screen_changed.call(m.window) != 1) keep_within_reach(m.window);
    return std::nullopt;
  }

  static Answer files_dropped(SkinWindow& w, const Message& m) {
    if (w.m_fields.on_drop_files) return w.on_drop_files(m.window, m.wparam, m.lparam);
    return std::nullopt;
  }

  // A maximised dialog frame is not resized from its left, right or bottom edge.
  static Answer frame_button_down(SkinWindow& w, const Message& m) {
    // For WM_NCLBUTTONDOWN, wparam is a hit-test code, from which DefWindowProc starts its sizing
    // loop. The answer 0 comes before that loop can begin; other codes, such as the caption's,
    // still pass.
    SkinWindowFields& f = w.m_fields;
    if (!f.layered && f.maximized_shown && has_dialog_frame(m.window) == 1 &&
        (m.wparam == static_cast<win::WPARAM>(win::HTLEFT) || m.wparam == static_cast<win::WPARAM>(win::HTRIGHT) ||
         m.wparam == static_cast<win::WPARAM>(win::HTBOTTOM))) {
      f.last_message = m.message;
      return 0;
    }
    return std::nullopt;
  }

  // last_message alone would not do: a WM_MOVE or WM_WINDOWPOSCHANGED after the last WM_MOVING
  // overwrites it before the capture is released. The flag survives such messages until
  // capture_changed or size_move_ended clears it.
  static Answer moving(SkinWindow& w, const Message&) {
    w.m_fields.loop_moved = true;
    return std::nullopt;
  }

  // The end of a move loop: its last WM_MOVING is followed by the move it asked for.
  static Answer capture_changed(SkinWindow& w, const Message& m) {
    // The system's move loop swallows the button release, so the window gets no WM_LBUTTONUP for
    // it. This handler makes up for that by routing a LeftUp action, with the parameters of
    // WM_CAPTURECHANGED, so that the controls see the press end.
    SkinWindowFields& f = w.m_fields;
    const bool after_move = f.last_message == win::WM_MOVING || f.loop_moved;
    f.loop_moved = false;
    // This covers a move command that ended without a WM_MOVING, such as a press on the caption
    // without movement: the command is the last message, the drag is still armed and the button is
    // already up. After a double click no release is made up.
    const bool after_command = f.last_message == win::WM_SYSCOMMAND && f.drag_armed &&
                               is_key_down(win::VK_LBUTTON) == 0 && !f.double_clicked;
    if (after_move || after_command) {
      f.drag_armed = false;
      window_behaviour().route_button(w, MouseButtonAction::LeftUp, m.window, m.message, m.wparam, m.lparam);
    }
    return std::nullopt;
  }

  static Answer null_message(SkinWindow& w, const Message& m) {
    // pump_messages_while posts SC_CLOSE itself when it meets WM_NULL and sets close_posted before
    // dispatching the message to here, so the check avoids a second close command. Without that
    // pump, a modal window posts it here.
    if (w.m_fields.modal && !w.m_fields.close_posted) {
      win::PostMessageA(m.window, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
    }
    return std::nullopt;
  }

  // --- Input ---

  // The message goes to the focused control, if there is one.
  static void to_focus_control(SkinWindow& w, const Message& m, win::UINT message) {
    // Control indexes start at 1, so 0 or less means that no control has the focus and nothing is
    // sent. The control's result is dropped.
    const std::int32_t focus = w.m_fields.focus_control;
    if (focus > 0) send_control_message(focus, m.window, message, m.wparam, m.lparam);
  }

  static Answer for_focus_control(SkinWindow& w, const Message& m) {
    to_focus_control(w, m, m.message);
    return std::nullopt;
  }

  // A press routed to the controls; 0 when they took it.
  static Answer routed(SkinWindow& w, const Message& m, MouseButtonAction action) {
    // Stored before routing, so code called by route_button already finds the current message
    // here; when the controls take the press, the default path does not run to store it.
    w.m_fields.last_message = m.message;
    // route_button gives false when a control took the press. The 0 then keeps the default
    // procedure and the after phase of the hook from seeing it.
    if (!window_behaviour().route_button(w, action, m.window, m.message, m.wparam, m.lparam)) return 0;
    return std::nullopt;
  }

  template <MouseButtonAction action>
  static Answer button(SkinWindow& w, const Message& m) {
    return routed(w, m, action);
  }

  static Answer mouse_activate(SkinWindow&, const Message& m) {
    // For WM_MOUSEACTIVATE, wparam is the top-level parent of the window under the pointer, so
    // that one is activated rather than this window.
    if (take_menu_dismissed()) win::SetActiveWindow(static_cast<win::HWND>(m.wparam));
    return std::nullopt;
  }

  // A focused control that takes the result itself answers 0: then no characters are made of it.
  static Answer ime_composition(SkinWindow& w, const Message& m) {
    // If the control answers anything but 0, it has had the message and the default path still
    // runs, where DefWindowProc goes on to produce the characters. With no focused control nothing
    // is sent.
    SkinWindowFields& f = w.m_fields;
    if (f.focus_control > 0 && send_control_message(f.focus_control, m.window, m.message, m.wparam, m.lparam) == 0) {
      // The answer 0 bypasses default_path, so its hook call and its note of last_message are
      // repeated here.
      run_message_hook(w.message_hook(), w.message_hook_phase(), MESSAGE_HOOK_AFTER, m.window, f.hover_control,
                       m.message, m.wparam, m.lparam);
      f.last_message = m.message;
      return 0;
    }
    return std::nullopt;
  }

  static Answer mouse_hover(SkinWindow& w, const Message& m) {
    SkinWindowFields& f = w.m_fields;
    // Set here and cleared on WM_MOUSELEAVE, the flag keeps on_mouse_move from asking for tracking
    // again while the pointer stays. As that request uses a hover time of one millisecond, this
    // message serves as the moment of entry.
    f.hover_tracked = true;
    if (f.window_cursor != 0 && f.window_cursor != win::GetClassLongA(m.window, win::GCL_HCURSOR)) {
      // The class cursor is shared by all windows of the class and shows only at the next
      // WM_SETCURSOR, hence the SetCursor call for the present moment. The comparison avoids
      // writing the same cursor on each entry.
      win::SetClassLongA(m.window, win::GCL_HCURSOR, static_cast<win::LONG>(f.window_cursor));
      win::SetCursor(f.window_cursor);
    }
    fire_event(w, EVENT_MOUSE_ENTER, m.window);
    return std::nullopt;
  }

  static Answer left_down(SkinWindow& w, const Message& m) {
    SkinWindowFields& f = w.m_fields;
    const std::int32_t x = win::GET_X_LPARAM(m.lparam);
    const std::int32_t y = win::GET_Y_LPARAM(m.lparam);
    // The control is looked up again at the press point, because hover_control may be out of date
    // if no mouse move came first.
    f.hover_control = window_rendering().control_from_point(w, x, y);
    f.double_clicked = false;
    return routed(w, m, MouseButtonAction::LeftDown);
  }

  static Answer left_up(SkinWindow& w, const Message& m) {
    SkinWindowFields& f = w.m_fields;
    // "Qv_hProc" keeps the window's procedure member (for an adopted window, its previous one).
    if (const win::LONG_PTR own = f.wndproc_thunk ? f.wndproc_thunk.window_proc().id() : f.previous_proc;
        own != 0 && get_prop(m.window, PROP_PREVIOUS_PROC) != own) {
      // default_procedure reads this property for a window without a class name of its own, so it
      // is put back whenever it differs. A procedure value of 0 is never written.
      set_prop(m.window, PROP_PREVIOUS_PROC, own);
    }
    // Windows sends down, up, double click, up. The second release finds double_clicked set and is
    // not routed as a click of its own; the next WM_LBUTTONDOWN clears the flag.
    if (f.double_clicked) return std::nullopt;
    f.drag_armed = false;
    return routed(w, m, MouseButtonAction::LeftUp);
  }

  static Answer left_double_click(SkinWindow& w, const Message& m) {
    w.m_fields.double_clicked = true;
    return routed(w, m, MouseButtonAction::LeftDoubleClick);
  }

  static Answer set_cursor(SkinWindow& w, const Message& m) {
    w.m_fields.last_message = m.message;
    to_focus_control(w, m, m.message);
    return std::nullopt;
  }

  static Answer activated(SkinWindow& w, const Message& m) {
    SkinWindowFields& f = w.m_fields;
    f.last_message = m.message;
    // The high word of wparam tells whether the window is minimised, so only the low word is
    // compared: 0x00010000 is a minimised window being deactivated, and its low word 0 equals
    // WA_INACTIVE.
    if ((m.wparam & 0xFFFF) == win::WA_INACTIVE) {
      to_focus_control(w, m, win::WM_KILLFOCUS);
      fire_event(w, EVENT_FOCUS_LOST, m.window);
    } else {
      if (f.focus_control > 0) {
        // SetFocus leads to WM_SETFOCUS only if the focus really moves. The direct send below
        // reaches the control even when the window had the focus already.
        win::SetFocus(m.window);
        send_control_message(f.focus_control, m.window, win::WM_SETFOCUS, m.wparam, m.lparam);
      }
      fire_event(w, EVENT_FOCUS_GAINED, m.window);
    }
    return std::nullopt;
  }

  // A window whose look changes with the focus is drawn again.
  static void redraw_for_focus(SkinWindow& w, win::HWND window) {
    if (has_state_effect(window_index_of(window), 0) == 1) window_rendering().redraw(w, true);
  }

  static Answer focus_gained(SkinWindow& w, const Message& m) {
    w.m_fields.last_message = m.message;
    // The look is stored before redraw_for_focus runs, so the new picture can use it. focus_lost
    // does the same with SKIN_LOOK_HOVER, which here stands for a window without the focus.
    set_prop(m.window, PROP_SKIN_LOOK, SKIN_LOOK_NORMAL);
    win::SetForegroundWindow(m.window);
    // The focus is asked for again only if SetForegroundWindow left it somewhere else.
    if (win::GetFocus() != m.window) win::SetFocus(m.window);
    to_focus_control(w, m, m.message);
    redraw_for_focus(w, m.window);
    return std::nullopt;
  }

  static Answer focus_lost(SkinWindow& w, const Message& m) {
    set_prop(m.window, PROP_SKIN_LOOK, SKIN_LOOK_HOVER);
    to_focus_control(w, m, m.message);
    redraw_for_focus(w, m.window);
    return std::nullopt;
  }

  static Answer ime_char(SkinWindow& w, const Message& m) {
    if (w.m_fields.focus_control <= 0) return std::nullopt;
    send_control_message(w.m_fields.focus_control, m.window, m.message, m.wparam, m.lparam);
    w.m_fields.last_message = m.message;
    // DefWindowProc would turn WM_IME_CHAR into WM_CHAR, which for_focus_control also forwards,
    // and the control would get the character twice. The answer 1 prevents that.
    return 1;
  }

  static Answer key(SkinWindow& w, const Message& m) {
    // on_key gives false when the key was consumed and has then stored last_message itself.
    if (!w.on_key(m.window, m.message, m.wparam, m.lparam)) return 0;
    return std::nullopt;
  }

  static Answer mouse_wheel(SkinWindow& w, const Message& m) {
    window_behaviour().route_mouse_wheel(w, m.window, m.message, m.wparam, m.lparam);
    return std::nullopt;
  }

  // --- Private messages ---

  static Answer move_focus(SkinWindow& w, const Message& m) {
    w.m_fields.last_message = m.message;
    return window_behaviour().focus_control(w, static_cast<std::int32_t>(m.wparam)) ? 1 : 0;
  }

  // These queries always answer, so they skip the default path. A value of 0 is a real answer: the
  // optional keeps it apart from no answer.
  static Answer background_colour(SkinWindow& w, const Message&) { return w.m_fields.background_colour; }
  static Answer opacity(SkinWindow& w, const Message&) { return w.m_fields.opacity; }
  static Answer focused(SkinWindow& w, const Message&) { return w.focused_control(); }
  static Answer hover_control(SkinWindow& w, const Message&) { return w.m_fields.hover_control; }
  static Answer focus_control(SkinWindow& w, const Message&) { return w.m_fields.focus_control; }
  static Answer self(SkinWindow& w, const Message&) { return w.id(); }

  static Answer redraw_asked(SkinWindow& w, const Message& m) {
    // Nothing is painted here. The flag makes the next WM_PAINT compose or present the picture
    // instead of copying the old one, so senders follow this message with a paint message.
    w.m_fields.repaint_pending = true;
    w.m_fields.last_message = m.message;
    return 0;
  }

  static Answer set_focus_control(SkinWindow& w, const Message& m) {
    // Just the index changes, with no focus message to the old or new control; move_focus and
    // focus_and_raise go through the behaviour's focus_control instead.
    w.m_fields.focus_control = static_cast<std::int32_t>(m.wparam);
    return std::nullopt;
  }

  static Answer set_hover_control(SkinWindow& w, const Message& m) {
    w.m_fields.hover_control = static_cast<std::int32_t>(m.wparam);
    return std::nullopt;
  }

  static Answer stored_text(SkinWindow& w, const Message&) {
    // The pointer leads into the window's own string: the caller must not free it, and it is good
    // only until the stored text next changes.
    return reinterpret_cast<win::LRESULT>(w.m_fields.window_text.c_str());
  }

  static Answer store_text(SkinWindow& w, const Message& m) {
    // A null pointer stores an empty text, as a string cannot be built from null. The copy is
    // finished before the old text is replaced, so even the pointer given out by stored_text can
    // be passed in.
    w.m_fields.window_text = m.wparam != 0 ? std::string(reinterpret_cast<const char*>(m.wparam)) : std::string();
    return std::nullopt;
  }

  static Answer refresh_state(SkinWindow& w, const Message& m) {
    // Bounds are applied before the redraw, so the picture is made for the new size. apply_layout
    // sends 0 and 0, which means a redraw alone.
    if (m.lparam == 1) window_behaviour().apply_bounds(w);
    window_rendering().redraw(w, m.wparam == 1);
    return std::nullopt;
  }

  static Answer focus_and_raise(SkinWindow& w, const Message& m) {
    w.m_fields.last_message = m.message;
    // If the control does not accept the focus, the window is neither raised nor focused and
    // last_pressed_control keeps its value.
    if (!window_behaviour().focus_control(w, static_cast<std::int32_t>(m.wparam))) return 0;
    win::SetForegroundWindow(m.window);
    win::SetFocus(m.window);
    w.m_fields.last_pressed_control = static_cast<std::int32_t>(m.wparam);
    return 1;
  }

  static Answer update_shadow(SkinWindow& w, const Message& m) {
    w.on_frame_update(m.window);
    return std::nullopt;
  }

  static Answer custom_draw(SkinWindow& w, const Message& m) {
    // With wparam 0 the message is a query for the control whose index is in lparam; otherwise the
    // request is carried out and the default path follows.
    if (m.wparam == 0) return w.get_custom_draw(static_cast<std::int32_t>(m.lparam));
    w.answer_custom_draw_message(m.window, m.wparam, m.lparam);
    return std::nullopt;
  }

  // The layout messages work in a fixed order: this one first, since it empties the list of
  // anchored controls, then one anchor_control for each control, then apply_layout at every change
  // of size.
  static Answer save_layout_origin(SkinWindow& w, const Message&) {
    w.save_layout_origin();
    return std::nullopt;
  }

  static Answer anchor_control(SkinWindow& w, const Message& m) {
    w.anchor_control(m.window, static_cast<std::int32_t>(m.wparam));
    return std::nullopt;
  }

  static Answer apply_layout(SkinWindow& w, const Message& m) {
    w.apply_layout(m.window, static_cast<std::int32_t>(static_cast<std::intptr_t>(m.wparam)),
                   static_cast<std::int32_t>(m.lparam));
    return std::nullopt;
  }

  static Answer set_mouse_rest_handler(SkinWindow& w, const Message& m) {
    // wparam holds the routine's id. The timer is not started here but by the next on_mouse_move
    // without keys or buttons held.
    w.m_fields.on_mouse_rest.set(support::Routine::from_id(static_cast<support::Value>(m.wparam)));
    return std::nullopt;
  }

  static Answer apply_window_cursor(SkinWindow& w, const Message& m) {
    win::SetClassLongA(m.window, win::GCL_HCURSOR, static_cast<win::LONG>(w.m_fields.window_cursor));
    return std::nullopt;
  }
};

SkinWindow::Messages::Handler SkinWindow::Messages::handler_of(win::UINT message) {
  using M = Messages;
  // A number that occurs twice does not compile, so a new private message must differ from every
  // value already listed, Windows' own included.
  switch (message) {
    // Window management.
    case win::WM_CREATE: return &M::created;
    case win::WM_CLOSE: return &M::close_asked;
    case win::WM_DESTROY: return &M::destroyed;
    case win::WM_NCDESTROY: return &M::frame_destroyed;
    case win::WM_SHOWWINDOW: return &M::passed_on<&SkinWindow::on_show_message>;
    case win::WM_ERASEBKGND: return &M::erase_background;
    case win::WM_PAINT: return &M::paint;
    case win::WM_SETTEXT: return &M::text_set;
    case win::WM_GETMINMAXINFO: return &M::min_max_info;
    case win::WM_EXITSIZEMOVE: return &M::size_move_ended;
    case win::WM_WINDOWPOSCHANGING: return &M::position_changing;
    case win::WM_WINDOWPOSCHANGED: return &M::position_changed;
    case win::WM_MOVE: return &M::passed_on_whole<&SkinWindow::on_move_message>;
    case win::WM_SIZE: return &M::passed_on_whole<&SkinWindow::on_size_message>;
    case win::WM_SYSCOMMAND: return &M::system_command;
    case win::WM_QUERYOPEN: return &M::query_open;
    case win::WM_TIMER: return &M::timer;
    case win::WM_DROPFILES: return &M::files_dropped;
    case win::WM_DISPLAYCHANGE: return &M::screen_changed;
    case win::WM_NCLBUTTONDOWN: return &M::frame_button_down;
    case win::WM_MOVING: return &M::moving;
    case win::WM_CAPTURECHANGED: return &M::capture_changed;
    case win::WM_NULL: return &M::null_message;
    // Input.
    case win::WM_MOUSEACTIVATE: return &M::mouse_activate;
    case WM_IME_COMPOSITION: return &M::ime_composition;
    case win::WM_CHAR:
    case WM_HOTKEY: return &M::for_focus_control;
    case win::WM_MOUSEMOVE: return &M::passed_on<&SkinWindow::on_mouse_move>;
    case win::WM_MOUSEHOVER: return &M::mouse_hover;
    case win::WM_MOUSELEAVE: return &M::passed_on<&SkinWindow::on_mouse_leave>;
    case win::WM_LBUTTONDOWN: return &M::left_down;
    case win::WM_LBUTTONUP: return &M::left_up;
    case win::WM_LBUTTONDBLCLK: return &M::left_double_click;
    case win::WM_RBUTTONDOWN: return &M::button<MouseButtonAction::RightDown>;
    case win::WM_RBUTTONUP: return &M::button<MouseButtonAction::RightUp>;
    case win::WM_RBUTTONDBLCLK: return &M::button<MouseButtonAction::RightDoubleClick>;
    case win::WM_SETCURSOR: return &M::set_cursor;
    case win::WM_ACTIVATE: return &M::activated;
    case win::WM_SETFOCUS: return &M::focus_gained;
    case win::WM_KILLFOCUS: return &M::focus_lost;
    case win::WM_IME_CHAR: return &M::ime_char;
    case win::WM_KEYDOWN:
    case win::WM_SYSKEYDOWN:
    case win::WM_KEYUP:
    case win::WM_SYSKEYUP: return &M::key;
    case win::WM_MOUSEWHEEL: return &M::mouse_wheel;
    // The toolkit's private messages.
    case MSG_MOVE_FOCUS: return &M::move_focus;
    case MSG_GET_WINDOW_BACKGROUND: return &M::background_colour;
    case MSG_GET_WINDOW_OPACITY: return &M::opacity;
    case MSG_QUERY_FOCUS_CONTROL: return &M::focused;
    case MSG_WINDOW_REDRAW: return &M::redraw_asked;
    case MSG_GET_HOVER_CONTROL: return &M::hover_control;
    case MSG_GET_FOCUS_CONTROL: return &M::focus_control;
    case MSG_SET_FOCUS_CONTROL: return &M::set_focus_control;
    case MSG_SET_HOVER_CONTROL: return &M::set_hover_control;
    case MSG_GET_STORED_TEXT: return &M::stored_text;
    case MSG_SET_STORED_TEXT: return &M::store_text;
    case MSG_REFRESH_STATE: return &M::refresh_state;
    case MSG_FOCUS_CONTROL: return &M::focus_and_raise;
    case MSG_UPDATE_SHADOW: return &M::update_shadow;
    case MSG_CUSTOM_DRAW: return &M::custom_draw;
    case MSG_GET_SELF:
    case MSG_GET_VARIABLE_POINTER:
    case MSG_GET_OBJECT_POINTER: return &M::self;
    case MSG_SAVE_LAYOUT_ORIGIN: return &M::save_layout_origin;
    case MSG_ANCHOR_CONTROL: return &M::anchor_control;
    case MSG_APPLY_LAYOUT: return &M::apply_layout;
    case MSG_SET_MOUSE_REST_HANDLER: return &M::set_mouse_rest_handler;
    case MSG_APPLY_WINDOW_CURSOR: return &M::apply_window_cursor;
    default: return nullptr;
  }
}

win::LRESULT SkinWindow::window_proc(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  // A handler that gives no answer must leave this object alive, because default_path goes on to
  // use its fields.
  SkinWindowFields& f = m_fields;
  // The hook's result is dropped, so it can watch a message, and change state the handlers read,
  // but not stop it.
  run_message_hook(message_hook(), message_hook_phase(), MESSAGE_HOOK_BEFORE, window, f.hover_control, message, wparam,
                   lparam);
  if (message == win::WM_LBUTTONDBLCLK) {
    caption_double_click(lparam);
  } else if (message == MSG_HAS_CURSOR) {
    // This query and the next are answered before the rest timer is looked at and without touching
    // last_message, so asking them does not disturb the mouse state.
    return f.window_cursor != 0 ? 1 : 0;
  } else if (message == MSG_GET_HOVER) {
    return f.hover_control;
  } else {
    stop_rest_timer(window, message);
  }
  if (const Messages::Handler handle = Messages::handler_of(message)) {
    if (const Messages::Answer answer = handle(*this, {window, message, wparam, lparam})) return *answer;
  }
  return default_path(window, message, wparam, lparam);
}

}  // namespace toolkit
