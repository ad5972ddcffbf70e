// The parts of SkinWindow's window procedure that its message handlers (skin_window_messages.cpp)
// call: the message hook, window management, input routing, the private messages' work and the
// default path; and the window's own message pump.
#include <algorithm>
#include <cmath>

#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "toolkit/core/caption_frames.h"
#include "toolkit/core/events.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/owner_following.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/skin_shadow.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_seams.h"
#include "toolkit/core/window_table.h"

namespace toolkit {

namespace {

using support::Value;

// Despite its prefix this is the hit-test message, not an index for GetSystemMetrics.
constexpr win::UINT SM_NCHITTEST = win::WM_NCHITTEST;

// The cast to 16 bits keeps the sign. A pointer 5 pixels left of the window arrives as 0xFFFB,
// which gives -5 here and would be 65531 without the cast. The high half works alike.
std::int32_t signed_low(win::LPARAM value) { return static_cast<std::int16_t>(value & 0xFFFF); }
std::int32_t signed_high(win::LPARAM value) { return static_cast<std::int16_t>((value >> 16) & 0xFFFF); }

win::HWND prop_hwnd(win::HWND window, const char* name) { return static_cast<win::HWND>(get_prop(window, name)); }

}  // namespace

// A hook is registered for one phase. window_proc calls this with the phase before the handler and
// default_path with the one after, and the call whose phase does not match does nothing. A result
// of 0 can therefore mean either that the hook did not run or that it returned 0.
win::LRESULT run_message_hook(const support::Routine& routine, std::int32_t phase, std::int32_t current_phase,
                              win::HWND window, std::int32_t control_index, win::UINT message, win::WPARAM wparam,
                              win::LPARAM lparam) {
  if (!routine || phase != current_phase) return 0;
  return support::invoke_code_pointer(routine, static_cast<Value>(window), control_index, static_cast<Value>(message),
                                      static_cast<Value>(wparam), lparam);
}

win::LRESULT SkinWindow::default_procedure(win::HWND window, win::UINT message, win::WPARAM wparam,
                                           win::LPARAM lparam) {
  // An empty class name marks an adopted window, whose earlier procedure is kept in a property. It
  // is called through CallWindowProcA because such a value can be a handle that only that function
  // understands.
  if (m_fields.class_name.empty()) {
    return win::CallWindowProcA(static_cast<win::LONG_PTR>(get_prop(window, PROP_PREVIOUS_PROC)), window, message,
                                wparam, lparam);
  }
  return win::DefWindowProcA(window, message, wparam, lparam);
}

win::LRESULT SkinWindow::default_path(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  // The hook runs before last_message is updated, so it still finds the message before this one
  // there.
  run_message_hook(message_hook(), message_hook_phase(), MESSAGE_HOOK_AFTER, window, m_fields.hover_control, message,
                   wparam, lparam);
  // Stored before the default procedure runs, because that can send further messages or enter a
  // whole move loop. capture_changed depends on it: during the loop started by a WM_SYSCOMMAND it
  // can still find that command here.
  m_fields.last_message = message;
  window_behaviour().forward_listed_message(*this, window, message, wparam, lparam);
  return default_procedure(window, message, wparam, lparam);
}

// --- Closing and destroying ---------------------------------------------------------------------------

void SkinWindow::on_close_accepted(win::HWND window) {
  SkinWindowFields& f = m_fields;
  // For an adopted window default_procedure takes its target from this property, so it is written
  // again before WM_CLOSE goes on to that procedure.
  if (f.class_name.empty() && f.previous_proc != 0) set_prop(window, PROP_PREVIOUS_PROC, f.previous_proc);
  if (f.modal && !f.modal_released) {
    // The flag is set and the list moved out before any window is enabled. EnableWindow sends
    // messages, and a nested close arriving then finds the release already done.
    f.modal_released = true;
    const std::vector<win::HWND> disabled = std::move(f.disabled_windows);
    f.disabled_windows.clear();
    // The other windows are enabled while this one still exists. Were it destroyed first, Windows
    // would find them disabled and could activate a window of another program instead.
    for (win::HWND h : disabled) win::EnableWindow(h, 1);
  }
  if (const support::Routine& closed = closed_routine()) support::invoke_with_args(closed, {static_cast<Value>(window)});
}

void SkinWindow::on_destroy(win::HWND window) {
  // The event comes first, while the window's record and controls are still there for the handler
  // to use.
  if (const support::Routine handler = get_event_handler(EVENT_DESTROYED)) {
    support::invoke_with_args(handler, {static_cast<Value>(window)});
  }
  const std::int32_t index = window_index_of(window);
  WindowRecord* record = WindowTable::global().record(index);
  if (record == nullptr) return;
  // Sending WM_DESTROY runs control code that may change the table, so no record or control
  // pointer is kept across it. Indexes are carried instead, and the record is looked up again
  // before and after each send; the loop ends if it has gone.
  for (std::int32_t i = 1; i <= record->control_count(); ++i) {
    record = WindowTable::global().record(index);
    if (record == nullptr || i > record->control_count()) break;
    const ControlRecord* control = record->control(i);
    // Controls with a parent control, and slots without a valid index, are passed over.
    if (control->parent_index != 0 || control->index <= 0) continue;
    const std::int32_t control_index = control->index;
    send_control_message(control_index, window, win::WM_DESTROY, 0, 0);
    record = WindowTable::global().record(index);
    if (record == nullptr) break;
    if (ControlRecord* c = record->control(i); c != nullptr && c->layer_dc != 0) {
      delete_dc(c->layer_dc);
      // Zeroed so that a later pass does not delete the same device context again.
      c->layer_dc = 0;
    }
  }
}

// --- Showing and painting -------------------------------------------------------------------------

void SkinWindow::on_show_message(win::HWND window, win::WPARAM wparam, win::LPARAM lparam) {
  SkinWindowFields& f = m_fields;
  place_relative_to_owner(window, 1, 1, wparam != 0 ? 1 : 0);
  on_show_window(window, wparam, lparam);
  if (wparam != 0) {
    // The shadow shows once the window it belongs to has been composed.
    if (get_prop(window, PROP_FIRST_SHOWN) == 1) sync_shadow_window(window, 1, 1);
  } else {
    sync_shadow_window(window, 0, 1);
  }
  // With a layered owner it is the owner that is asked to paint, and only after its own first
  // showing. With another owner the window paints itself: in full once it has been created,
  // otherwise by presenting what it has. This applies to hiding as well as showing.
  if (!f.is_embedded) return;
  if (get_prop(f.owner_hwnd, PROP_LAYERED) == 1) {
    if (get_prop(f.owner_hwnd, PROP_FIRST_SHOWN) == 1) {
      send_window_message(f.owner_hwnd, MSG_WINDOW_REDRAW, 0, 0);
      win::PostMessageA(f.owner_hwnd, win::WM_PAINT, 0, PAINT_PRESENT_ONLY);
    }
  } else {
    f.repaint_pending = true;
    win::PostMessageA(window, win::WM_PAINT, 0, f.is_created ? PAINT_REPAINT : PAINT_PRESENT_ONLY);
  }
}

void SkinWindow::on_erase_background(win::HWND window, win::WPARAM wparam) {
  SkinWindowFields& f = m_fields;
  const win::HDC dc = static_cast<win::HDC>(wparam);
  win::SetBkMode(dc, win::TRANSPARENT);
  // After a restore, a window that is not layered gets the composed picture already at this stage,
  // so its old content shows before WM_PAINT arrives.
  if (get_prop(window, PROP_LAYERED) != 1 && f.restored_from_minimize) {
    get_dc_excluding_children(window, dc);
    win::BitBlt(dc, 0, 0, f.window_width, f.window_height, prop_hwnd(window, PROP_COMPOSITION_DC), 0, 0, win::SRCCOPY);
  }
  f.last_message = win::WM_ERASEBKGND;
}

// A pending repaint composes or presents the picture through the rendering; without one the
// finished picture is copied from the composition context. lparam chooses between the two pending
// forms and is filled in by the toolkit's own posted WM_PAINT messages.
void SkinWindow::on_paint(win::HWND window, win::LPARAM lparam) {
  SkinWindowFields& f = m_fields;
  win::PAINTSTRUCT ps;
  // BeginPaint is called on both branches, even when nothing is drawn, since it validates the
  // update region; without it Windows would send WM_PAINT again and again.
  const win::HDC paint_dc = win::BeginPaint(window, &ps);
  if (f.repaint_pending) {
    // While not_layered is set nothing is drawn, yet the request counts as done. on_size_message
    // clears the flag, raises repaint_pending again and posts a new WM_PAINT.
    if (!f.not_layered) {
      if (lparam == PAINT_PRESENT_ONLY) {
        window_rendering().present(*this, window);
      } else {
        window_rendering().repaint(*this, window);
      }
    }
    win::EndPaint(window, &ps);
    f.repaint_pending = false;
  } else {
    win::RECT client;
    win::GetClientRect(window, &client);
    const win::HDC dc = get_dc_excluding_children(window, paint_dc);
    win::BitBlt(dc, 0, 0, client.right, client.bottom, prop_hwnd(window, PROP_COMPOSITION_DC), 0, 0, win::SRCCOPY);
    win::EndPaint(window, &ps);
  }
  f.last_message = win::WM_PAINT;
}

// --- Geometry ------------------------------------------------------------------------------------------

void SkinWindow::on_window_pos_changing(win::HWND window, win::LPARAM lparam) {
  SkinWindowFields& f = m_fields;
  auto* pos = reinterpret_cast<win::WINDOWPOS*>(lparam);
  if (pos == nullptr) return;
  // The work is done on a copy that is written back in one branch only; elsewhere Windows keeps
  // the position it proposed.
  win::WINDOWPOS local = *pos;
  // Without a positive width and height there is no size to compare, so the remembered size stays
  // and nothing is painted.
  if (local.cx <= 0 || local.cy <= 0) return;
  // Both comparisons need the old size and so come before the fields are overwritten. From 300 by
  // 200, a change to 300 by 250 gives changed and size_grew; a change to 300 by 150 gives changed
  // alone.
  const bool changed = local.cx != f.window_width || local.cy != f.window_height;
  f.size_grew = local.cx > f.window_width || local.cy > f.window_height ? 1 : 0;
  if (local.y < 0 && f.clamp_negative_top) {
    win::RECT client;
    win::GetClientRect(window, &client);
    local.cy = client.bottom;
    *pos = local;
  }
  // Windows has not resized the window yet, but the new size is stored now so that the callback
  // and the painting below already work with it.
  f.window_width = local.cx;
  f.window_height = local.cy;
  WindowRendering& rendering = window_rendering();
  if (changed && win::IsWindowVisible(window) != 0) {
    f.on_resizing.call(window, local.cx, local.cy);
    if (f.is_embedded) {
      // An owner with a foreign index, or one the toolkit knows neither as foreign nor in its
      // window table, ends the work here: the embedded window is not painted at this point.
      const bool foreign = get_prop(f.owner_hwnd, PROP_FOREIGN_INDEX) > 0;
      const bool unmanaged = get_prop(f.owner_hwnd, PROP_FOREIGN_INDEX) == 0 && window_index_of(f.owner_hwnd) == 0;
      if (foreign || unmanaged) return;
      if (win::IsWindowVisible(window) != 0) rendering.paint_window(*this, false, false);
    } else {
      rendering.paint_window(*this, false, false);
    }
  } else {
    // This branch takes pure moves and also hidden windows. A hidden window that grows is still
    // painted, so its picture has the new size when it is shown.
    if (f.size_grew) rendering.paint_window(*this, false, false);
    f.on_moving.call(window, local.x, local.y);
  }
}

void SkinWindow::on_window_pos_changed(win::HWND window, win::LPARAM lparam) {
  SkinWindowFields& f = m_fields;
  const auto* pos = reinterpret_cast<const win::WINDOWPOS*>(lparam);
  if (pos == nullptr) return;
  // The rectangle stays zero without a followed owner, so the offsets below equal the position
  // itself. With an owner whose left edge is at 200, a window at 500 gets the offset 300.
  win::RECT owner_rect{};
  if (f.owner_hwnd != 0 && f.follow_owner) {
    win::GetWindowRect(f.owner_hwnd, &owner_rect);
    if (get_prop(f.owner_hwnd, PROP_SKINNED) == 1 && window_index_of(f.owner_hwnd) > 0 && f.owner_embed_index > 0) {
      WindowRecord* owner = window_record_of(f.owner_hwnd);
      if (owner != nullptr && f.owner_embed_index <= static_cast<std::int32_t>(owner->embedded_windows.size())) {
        // owner_embed_index counts from 1 and has just been checked against the list's size, so it
        // is reduced by one for the vector.
        EmbeddedWindow& entry = owner->embedded_windows[static_cast<std::size_t>(f.owner_embed_index - 1)];
        entry.offset_x = pos->x - owner_rect.left;
        entry.offset_y = pos->y - owner_rect.top;
      }
    } else if (get_prop(f.owner_hwnd, PROP_FOREIGN_INDEX) > 0 && f.drag_armed) {
      // The vertical offset goes into the high half and the horizontal one into the low half. The
      // mask keeps a negative horizontal offset from filling the high half with ones: -10 across
      // and 20 down give 0x0014FFF6.
      const win::WPARAM packed = (static_cast<win::WPARAM>(pos->y - owner_rect.top) << 16) |
                                 static_cast<win::WPARAM>((pos->x - owner_rect.left) & 0xFFFF);
      win::SendMessageA(f.owner_hwnd, MSG_EMBEDDED_MOVED, packed, static_cast<win::LPARAM>(window));
    }
  }
  // x and y keep the position Windows reported, left and top the distance from the followed owner.
  // This is stored before the window is placed relative to its owner and the shadow is brought
  // into line.
  set_geometry({.x = pos->x,
                .y = pos->y,
                .left = pos->x - owner_rect.left,
                .top = pos->y - owner_rect.top,
                .width = pos->cx,
                .height = pos->cy});
  if (f.is_embedded && get_prop(f.owner_hwnd, PROP_FOREIGN_INDEX) > 0) f.repaint_pending = true;
  place_relative_to_owner(window);
  sync_shadow_window(window);
}

void SkinWindow::on_move_message(win::HWND window, win::UINT, win::WPARAM wparam, win::LPARAM lparam) {
  SkinWindowFields& f = m_fields;
  window_behaviour().on_move(*this, window, wparam, lparam);
  if (f.is_embedded && get_prop(f.owner_hwnd, PROP_FIRST_SHOWN) == 1) {
    // A layered owner is told to repaint, as in frame_destroyed: the flag first by a sent message,
    // then the posted paint. With any other owner this window and those embedded in it are redrawn
    // instead.
    if (get_prop(f.owner_hwnd, PROP_LAYERED) == 1) {
      win::SendMessageA(f.owner_hwnd, MSG_WINDOW_REDRAW, 0, 0);
      win::PostMessageA(f.owner_hwnd, win::WM_PAINT, 0, 0);
    } else {
      f.repaint_pending = true;
      win::InvalidateRect(window, nullptr, 0);
      redraw_embedded_windows(window);
    }
  } else if (!f.layered && !f.rounded) {
    WindowRendering& rendering = window_rendering();
    if (rendering.pixel_at(*this, 0, 0) == 0x404040) rendering.redraw(*this, true);
  }
}

void SkinWindow::place_caption_bar(std::int32_t client_width) {
  CaptionBar* bar = caption_bar();
  if (bar == nullptr || !bar->has_host_window(*this)) return;
  const std::int32_t b = m_fields.border_width;
  const std::int32_t w = bar->width(*this);
  // The bar sits at the right edge, inside the border but overlapping it by 2 pixels. With a
  // client width of 800, a bar of 90 and a border of 4, x is 708, and y is 2 for the strip style
  // or 1 for the framed one. Without a border x is 710. Other styles leave the bar where it is.
  const std::int32_t x = client_width - w - b + (b > 0 ? 2 : 0);
  if (m_fields.caption_button_style == CAPTION_STYLE_STRIP) {
    bar->set_position(*this, x, b - (b > 0 ? 2 : 0));
  } else if (m_fields.caption_button_style == CAPTION_STYLE_FRAMED) {
    bar->set_position(*this, x, b - (b > 0 ? 3 : 1));
  }
}

void SkinWindow::on_size_message(win::HWND window, win::UINT, win::WPARAM wparam, win::LPARAM lparam) {
  SkinWindowFields& f = m_fields;
  WindowRendering& rendering = window_rendering();
  // The title, the region and the caption bar follow the new size before the size behaviour and
  // the repainting that build on them. For WM_SIZE the low word of lparam is the new client width.
  rendering.layout_title_rect(*this);
  rendering.apply_region(*this);
  place_caption_bar(signed_low(lparam));
  window_behaviour().on_size(*this, window, wparam, lparam);
  const bool visible = win::IsWindowVisible(window) != 0;
  if (f.layered && visible) {
    f.repaint_pending = true;
    win::PostMessageA(window, win::WM_PAINT, 0, 0);
  } else if (visible && !f.layered && !f.is_embedded) {
    f.repaint_pending = true;
    if (WindowRecord* record = window_record_of(window)) {
      // A copy is walked because the messages sent below run the hosted windows' code, which may
      // change the record's list.
      const std::vector<win::HWND> hosted = record->hosted_windows;
      for (win::HWND child : hosted) {
        if (win::IsWindowVisible(child) == 0) continue;
        // After a restore, the hosted windows that are direct children are activated rather than
        // redrawn; others are left alone. In the normal case each visible one marks itself for
        // repainting before it is invalidated.
        if (f.restored_from_minimize) {
          if (win::GetParent(child) == window) activate_child_windows(child, 1);
        } else {
          win::SendMessageA(child, MSG_WINDOW_REDRAW, 0, 0);
          win::InvalidateRect(child, nullptr, 0);
        }
      }
    }
    // Cleared after the loop, which still needs it, so that the next size change takes the normal
    // way.
    f.restored_from_minimize = false;
    if (f.not_layered) {
      f.not_layered = false;
      win::PostMessageA(window, win::WM_PAINT, 0, 0);
    }
  } else if (f.is_embedded && visible) {
    // The embedded window marks itself in every case; its owner is asked to repaint only if it is
    // layered and has been shown.
    f.repaint_pending = true;
    if (get_prop(f.owner_hwnd, PROP_LAYERED) == 1 && get_prop(f.owner_hwnd, PROP_FIRST_SHOWN) == 1) {
      win::SendMessageA(f.owner_hwnd, MSG_WINDOW_REDRAW, 0, 0);
      win::PostMessageA(f.owner_hwnd, win::WM_PAINT, 0, 0);
    }
  }
  if (f.layered && refresh_shadow() == 1) rendering.redraw(*this, true);
}

void SkinWindow::on_min_max_info(win::LPARAM lparam) {
  SkinWindowFields& f = m_fields;
  auto* info = reinterpret_cast<win::MINMAXINFO*>(lparam);
  if (info == nullptr) return;
  win::MINMAXINFO local = *info;
  // While maximised, the work area caps both the maximised and the tracking size, so the window
  // does not cover the taskbar. Without this state or enabled limits, the values Windows supplied
  // go back unchanged.
  if (f.maximized_shown) {
    local.ptMaxSize = {work_area_width(), work_area_height()};
    local.ptMaxTrackSize = local.ptMaxSize;
    local.ptMinTrackSize = {f.min_width, f.min_height};
    // For other windows the maximised position proposed by Windows stays.
    if (!f.layered && has_dialog_frame(f.hwnd) == 1) local.ptMaxPosition = {0, 0};
  } else if (f.size_limits_enabled) {
    local.ptMinTrackSize = {f.min_width, f.min_height};
    local.ptMaxTrackSize = {f.max_width, f.max_height};
    local.ptMaxSize = local.ptMaxTrackSize;
  }
  *info = local;
}

bool SkinWindow::on_system_command(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam,
                                   win::LRESULT& result) {
  SkinWindowFields& f = m_fields;
  CaptionBar* bar = caption_bar();
  const bool has_bar = bar != nullptr && bar->has_host_window(*this);
  const std::int32_t style = f.caption_button_style;
  const bool redraw_bar = f.layered;
  // Windows uses the low four bits of the command for itself. A maximise from a caption double
  // click arrives as 0xF032, and without the mask it would not match SC_MAXIMIZE, which is 0xF030.
  switch (wparam & 0xFFF0) {
    case win::SC_MAXIMIZE:
      f.is_minimized = false;
      f.maximized_shown = true;
      if (has_bar) bar->set_button(*this, f.maximize_button_index, caption_look(caption_restore_layout(style), redraw_bar));
      sync_shadow_window(window, 0, 1);
      return false;
    case win::SC_RESTORE:
      // When the window comes back from the minimised state, the button keeps its look, because
      // the window returns to whichever state it had before. This test must precede the line that
      // clears is_minimized.
      if (has_bar && !f.is_minimized) {
        bar->set_button(*this, f.maximize_button_index, caption_look(caption_button_layout(style, CAPTION_MAXIMIZE), redraw_bar));
      }
      f.is_minimized = false;
      f.maximized_shown = f.is_maximized;
      sync_shadow_window(window, 1, 1);
      f.last_message = message;
      // The procedure is called directly, after the fields and the shadow are set. Returning true
      // then ends the message, so neither the after hook nor the forwarding of listed messages in
      // default_path runs for a restore.
      result = default_procedure(window, message, wparam, lparam);
      return true;
    case win::SC_MINIMIZE:
      // Saved before maximized_shown is cleared, because SC_RESTORE and query_open read it to
      // bring the maximised state back.
      f.is_maximized = f.maximized_shown;
      f.is_minimized = true;
      f.maximized_shown = false;
      sync_shadow_window(window, 0, 1);
      return false;
    case win::SC_CLOSE:
      // DefWindowProc would turn SC_CLOSE into WM_CLOSE, so the answer given here stops the close
      // before it starts.
      if (!f.close_allowed) {
        f.last_message = message;
        result = 1;
        return true;
      }
      return false;
    default:
      return false;
  }
}

void SkinWindow::on_timer_message(win::HWND window, win::WPARAM wparam) {
  SkinWindowFields& f = m_fields;
  if (wparam == f.fade_timer_id) {
    window_rendering().draw_fade_step(*this, f.fade_alpha);
    // The end is found by equality, so the fade must run through multiples of 25. Counted from 0,
    // it draws 0, 25 and so on up to 250, which makes eleven steps before the timer is stopped.
    if (f.fade_alpha == 250) {
      win::KillTimer(window, f.fade_timer_id);
      window_rendering().end_background_fade(*this);
    }
    // The test against 0 keeps a timer with the id 0 from being taken for a rest timer that is not
    // running.
    f.fade_alpha += 25;
  } else if (f.rest_timer_id != 0 && wparam == f.rest_timer_id) {
    on_mouse_rest_tick(window);
  }
}

win::LRESULT SkinWindow::on_drop_files(win::HWND window, win::WPARAM wparam, win::LPARAM lparam) {
  SkinWindowFields& f = m_fields;
  const win::HDROP drop = static_cast<win::HDROP>(wparam);
  // With the index 0xFFFFFFFF, DragQueryFileA returns the number of files instead of a name.
  const win::UINT count = win::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  const win::POINT at = mouse_offset(get_x(), get_y());
  f.hover_control = window_rendering().control_from_point(*this, at.x, at.y);
  for (win::UINT i = 0; i < count; ++i) {
    // The name is read at its full length, however long.
    const win::UINT length = win::DragQueryFileA(drop, i, nullptr, 0);
    // The reported length leaves out the closing zero, for which one more byte is reserved. For
    // "abc.txt" the length is 7 and the buffer 8; resizing cuts the zero off again.
    std::string name(static_cast<std::size_t>(length) + 1, '\0');
    const win::UINT copied = win::DragQueryFileA(drop, i, name.data(), length + 1);
    name.resize(std::min(copied, length));
    // The callback gets a pointer into a string that ends with this round of the loop, so it must
    // copy a name it wants to keep.
    f.on_drop_files.call(window, reinterpret_cast<Value>(name.c_str()), lparam, f.hover_control);
    process_pending_messages();
  }
  // Released only after the loop, since each name is read through this handle.
  win::DragFinish(drop);
  f.last_message = win::WM_DROPFILES;
  return 563;
}

// --- Input ---------------------------------------------------------------------------------------------

void SkinWindow::caption_double_click(win::LPARAM lparam) {
  SkinWindowFields& f = m_fields;
  // lparam's high word is the vertical position, so only a double click within the zone at the top
  // counts, and only if the window has a maximise button.
  if ((f.caption_buttons & CAPTION_MAXIMIZE) == 0 || param_high_word(lparam) > f.maximize_zone_height) return;
  if (!f.is_maximized) {
    // The flag is turned before the command runs. The order matters most for a restore, because
    // the SC_RESTORE branch copies is_maximized into maximized_shown.
    f.is_maximized = true;
    window_behaviour().run_command(*this, WindowCommand::Maximize);
  } else {
    f.is_maximized = false;
    window_behaviour().run_command(*this, WindowCommand::Restore);
  }
}

void SkinWindow::stop_rest_timer(win::HWND window, win::UINT message) {
  SkinWindowFields& f = m_fields;
  if (!f.on_mouse_rest || f.rest_timer_id == 0) return;
  // These messages do not count as activity: the ticks themselves, numbers from 1000 up, hit
  // tests, and whatever comes right after a tick. So the first mouse move after a WM_TIMER leaves
  // the timer running and a second one stops it.
  if (message == win::WM_TIMER || message >= 1000 || f.last_message == win::WM_TIMER || message == SM_NCHITTEST) return;
  win::KillTimer(window, f.rest_timer_id);
  f.rest_timer_id = 0;
}

void SkinWindow::on_mouse_move(win::HWND window, win::WPARAM wparam, win::LPARAM lparam) {
  SkinWindowFields& f = m_fields;
  WindowBehaviour& behaviour = window_behaviour();
  // Windows ends hover tracking once it has reported it, so it is requested only while
  // hover_tracked is false. Mouse moves before WM_MOUSEHOVER arrives simply ask again.
  if (!f.hover_tracked) {
    win::TRACKMOUSEEVENT track;
    track.dwFlags = win::TME_HOVER | win::TME_LEAVE;
    track.hwndTrack = window;
    track.dwHoverTime = 1;
    win::TrackMouseEvent(&track);
  }
  WindowRecord* record = window_record_of(window);
  // A control that has claimed the cursor stays the hovered one: no hit test is made and the
  // border cursor is left alone. A missing record counts as no claim.
  const std::int32_t claimed = record != nullptr ? record->cursor_claimed : 0;
  if (claimed == 0) {
    const std::int32_t hit = window_rendering().control_from_point(*this, signed_low(lparam), signed_high(lparam));
    if (hit != f.hover_control) f.hover_control = hit;
    if (!f.mouse_captured && !f.drag_armed) behaviour.update_border_cursor(*this, window, lparam);
  }
  behaviour.route_mouse_move(*this, window, lparam, wparam);
  // Routing runs control code that may change the window table or claim the cursor, so the record
  // is looked up again before the drag is decided.
  record = window_record_of(window);
  // The comparison is exact, so a drag needs the left button alone: with the control key held as
  // well, wparam is 9 instead of 1 and no drag starts.
  if (record != nullptr && record->cursor_claimed == 0 && f.drag_armed && wparam == win::MK_LBUTTON) {
    behaviour.drag_or_resize(*this, window, lparam);
  }
  if (f.on_mouse_rest && wparam == 0) {
    // Each move without keys or buttons starts the count again, even if the timer itself keeps
    // running.
    f.rest_elapsed = 0;
    if (f.rest_timer_id == 0) {
      f.rest_timer_id = win::SetTimer(window, static_cast<win::UINT_PTR>(f.on_mouse_rest.routine().id()), 10, nullptr);
    }
  }
  f.last_mouse_keys = wparam;
  f.last_message = win::WM_MOUSEMOVE;
}

void SkinWindow::on_mouse_leave(win::HWND window, win::WPARAM wparam, win::LPARAM lparam) {
  SkinWindowFields& f = m_fields;
  // Leaving ends the tracking, so the next mouse move must request it anew.
  f.hover_tracked = false;
  f.drag_armed = false;
  if (WindowRecord* record = window_record_of(window); record != nullptr && record->cursor_claimed > 0) {
    // The control learns that the pointer has left before its claim is released. The release takes
    // the window handle, not the record, which the control's code may have changed.
    send_control_message(record->cursor_claimed, window, win::WM_MOUSELEAVE, wparam, lparam);
    release_claimed_control(window);
  }
  fire_event(*this, EVENT_MOUSE_LEAVE, window);
  capture_mouse(0, 0, window);
  f.hover_control = 0;
  // With no control hovered any more, one last routed move lets the controls react to the pointer
  // having gone.
  window_behaviour().route_mouse_move(*this, window, lparam, wparam);
}

void SkinWindow::on_mouse_rest_tick(win::HWND window) {
  SkinWindowFields& f = m_fields;
  f.rest_elapsed += 10;
  win::POINT at = cursor_pos_in_window(window);
  if (f.hover_control > 0) {
    // Over a control the position is given relative to it: the pointer at 120, 80 over a control
    // that starts at 100, 50 is reported as 20, 30. Elsewhere it is relative to the window.
    const win::RECT r = query_control_rect(window, f.hover_control);
    at.x -= r.left;
    at.y -= r.top;
  }
  // The interval is added before the call and taken off again here, so the first tick reports 0
  // and the second 10.
  f.on_mouse_rest.call(window, f.hover_control, at.x, at.y, f.rest_elapsed - 10);
}

// A focused control gets the key first, and the window's own key events fire only without one.
// False means that somebody answered 0 and consumed the key; last_message is then stored here,
// since the default path is not taken.
bool SkinWindow::on_key(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  SkinWindowFields& f = m_fields;
  const bool down = message == win::WM_KEYDOWN || message == win::WM_SYSKEYDOWN;
  if (down) f.key_down_seen = true;
  if (f.focus_control > 0) {
    if (send_control_message(f.focus_control, window, message, wparam, lparam) == 0) {
      f.last_message = message;
      return false;
    }
  } else if (down) {
    // Without a value from the event nobody has decided, and the key goes on; only an explicit 0
    // consumes it.
    if (const std::optional<Value> r = fire_event(*this, EVENT_KEY_DOWN, window, wparam, lparam, event_key_state());
        r && *r == 0) {
      f.last_message = message;
      return false;
    }
  } else if (get_event_handler(EVENT_KEY_UP) && f.key_down_seen) {
    f.key_down_seen = false;
    if (const std::optional<Value> r = fire_event(*this, EVENT_KEY_UP, window, wparam, lparam, event_key_state());
        r && *r == 0) {
      f.last_message = message;
      return false;
    }
  }
  // The focus moves on when Tab is released, and only if the key was not consumed above, so a
  // control that needs Tab for itself can keep it by answering 0.
  if (!down && wparam == static_cast<win::WPARAM>(win::VK_TAB)) window_behaviour().focus_next_control(*this);
  return true;
}

// --- Private messages ------------------------------------------------------------------------------------

void SkinWindow::on_frame_update(win::HWND window) {
  SkinWindowFields& f = m_fields;
  SkinState skin;
  // The border values are left as they are when the shadow is not refreshed, the skin is not ready
  // or the window is shown maximised.
  if (refresh_shadow(&skin) != 1 || skin.is_ready() != 1 || f.maximized_shown) return;
  // For a skin border of 6 a layered window gets a width of 5. The clip border is then 5 as well,
  // or 4 for a rounded window. A window that is not layered gets 0 and no corner clipping.
  f.border_width = skin.border_width() - 1;
  if (!f.layered) f.border_width = 0;
  set_prop(window, PROP_CLIP_BORDER, f.border_width);
  if (f.border_width > 0) {
    if (f.rounded) {
      set_prop(window, PROP_CLIP_BORDER, f.border_width - 1);
      if (f.border_option != 0) set_prop(window, PROP_CLIP_CORNER, f.corner_radius);
    } else {
      set_prop(window, PROP_CLIP_BORDER, f.border_width);
      set_prop(window, PROP_CLIP_CORNER, skin.corner_radius());
    }
  }
  if (!f.layered) refresh_shadow(nullptr, 1);
  // Both steps come last, as the caption bar's position is worked out from the border width set
  // above.
  window_rendering().layout_title_rect(*this);
  place_caption_bar(UiObject::width());
}

void SkinWindow::save_layout_origin() {
  SkinWindowFields& f = m_fields;
  // The bounds are taken only while the origin is still empty, so later calls keep the first size
  // as the basis of all edge layouts. The list below is emptied in any case.
  if (f.layout_origin.left == 0 && f.layout_origin.top == 0 && f.layout_origin.right == 0) f.layout_origin = get_bounds();
  f.anchored_controls.clear();
}

namespace {

enum class AnchorMode { Proportional, PartlyProportional, Edge };

// The values are tested only for being nonzero. In the order x, y, width, height, 1 1 1 1 is
// proportional and 1 0 0 0 partly so. 0 0 1 1 and also 1 0 1 1 are edge anchors, as is a control
// without any.
AnchorMode anchor_mode(const AnchorRecord& a) {
  if (a.anchor_x != 0 && a.anchor_y != 0 && a.anchor_width != 0 && a.anchor_height != 0) return AnchorMode::Proportional;
  if ((a.anchor_x != 0 || a.anchor_y != 0) && (a.anchor_width == 0 || a.anchor_height == 0)) {
    return AnchorMode::PartlyProportional;
  }
  return AnchorMode::Edge;
}

win::RECT client_rect(win::HWND window) {
  win::RECT rc;
  win::GetClientRect(window, &rc);
  return rc;
}

}  // namespace

void SkinWindow::anchor_control(win::HWND window, std::int32_t index) {
  m_fields.anchored_controls.push_back(index);
  WindowRecord* record = window_record_of(window);
  if (record == nullptr) return;
  ControlRecord* control = record->control(index);
  // Edge anchors work in pixels rather than ratios, and apply_layout measures those at its first
  // pass.
  if (control == nullptr || anchor_mode(control->anchor) == AnchorMode::Edge) return;
  const win::RECT rc = client_rect(window);
  // An empty client area gives no ratios; they are taken at the first layout pass instead.
  if (rc.right <= 0 || rc.bottom <= 0) return;
  const win::RECT cr = query_control_rect(window, index);
  // The record is fetched again after the query, so the result is not written through a pointer
  // that may have become stale.
  record = window_record_of(window);
  control = record != nullptr ? record->control(index) : nullptr;
  if (control == nullptr) return;
  const auto w = static_cast<float>(rc.right);
  const auto h = static_cast<float>(rc.bottom);
  // Position and size become shares of the client area: a control at 50 in a client width of 200
  // is stored as 0.25.
  control->anchor.anchor_geometry = {static_cast<float>(cr.left) / w, static_cast<float>(cr.top) / h,
                                     static_cast<float>(cr.right - cr.left) / w,
                                     static_cast<float>(cr.bottom - cr.top) / h};
}

void SkinWindow::apply_layout(win::HWND window, std::int32_t new_width, std::int32_t new_height) {
  const std::int32_t index = window_index_of(window);
  if (WindowTable::global().record(index) == nullptr) return;
  const win::RECT w = [&] {
    win::RECT r;
    win::GetWindowRect(window, &r);
    return r;
  }();
  const win::RECT o = m_fields.layout_origin;
  // A copy is walked because messages are processed between controls, and one of them may register
  // anchors or empty the list.
  const std::vector<std::int32_t> anchored = m_fields.anchored_controls;
  for (std::int32_t control_index : anchored) {
    WindowRecord* record = WindowTable::global().record(index);
    ControlRecord* control = record != nullptr ? record->control(control_index) : nullptr;
    if (control == nullptr) continue;
    const AnchorMode mode = anchor_mode(control->anchor);
    RectF g = control->anchor.anchor_geometry;
    // A width or height of practically zero means that the geometry has not been taken yet. Once
    // stored it is not measured again, so every pass starts from the same values and rounding does
    // not add up.
    if (!(g.width > 0.0000001f) || !(g.height > 0.0000001f)) {
      const win::RECT cr = query_control_rect(window, control_index);
      const win::RECT rc = client_rect(window);
      if (mode != AnchorMode::Edge) {
        // Ratios that could not be taken when the control was registered (an empty client area);
        // while the client area is still empty the control stays where it is.
        if (rc.right <= 0 || rc.bottom <= 0) continue;
        const auto cw = static_cast<float>(rc.right);
        const auto ch = static_cast<float>(rc.bottom);
        g = {static_cast<float>(cr.left) / cw, static_cast<float>(cr.top) / ch,
             static_cast<float>(cr.right - cr.left) / cw, static_cast<float>(cr.bottom - cr.top) / ch};
      } else {
        g = {static_cast<float>(cr.left), static_cast<float>(cr.top), static_cast<float>(cr.right - cr.left),
             static_cast<float>(cr.bottom - cr.top)};
      }
      record = WindowTable::global().record(index);
      control = record != nullptr ? record->control(control_index) : nullptr;
      if (control == nullptr) continue;
      control->anchor.anchor_geometry = g;
    }
    // A copy is used from here on, because each message sent below may change the control's
    // record.
    const AnchorRecord a = control->anchor;
    auto send = [&](win::UINT message, double value) {
      send_control_message(control_index, window, message, static_cast<win::WPARAM>(static_cast<std::int32_t>(value)),
                           0);
    };
    if (mode != AnchorMode::Edge) {
      const win::RECT rc = client_rect(window);
      const bool all = mode == AnchorMode::Proportional;
      // Fully proportional controls get all four values, partly proportional ones only those with
      // an anchor. Fractions are cut off: 0.25 of a client width of 333 is 83.25 and becomes 83.
      if (all || a.anchor_x != 0) send(MSG_SET_LEFT, std::trunc(rc.right * static_cast<double>(g.x)));
      if (all || a.anchor_y != 0) send(MSG_SET_TOP, std::trunc(rc.bottom * static_cast<double>(g.y)));
      if (all || a.anchor_width != 0) send(MSG_SET_WIDTH, std::trunc(rc.right * static_cast<double>(g.width)));
      if (all || a.anchor_height != 0) send(MSG_SET_HEIGHT, std::trunc(rc.bottom * static_cast<double>(g.height)));
    } else {
      // The control moves by as much as the window has grown. With an origin from 100 to 500 and a
      // new width of 460, a control stored at 300 goes to 300 + 100 + (460 - 500) = 360, which is
      // 60 to the right.
      if (a.anchor_x != 0) send(MSG_SET_LEFT, std::trunc(g.x + o.left + (new_width - o.right)));
      if (a.anchor_y != 0) send(MSG_SET_TOP, std::trunc(g.y + o.top + (new_height - o.bottom)));
      // The size grows by the same kind of difference, but measured on the window's present
      // rectangle: a control 200 wide becomes 260 when a window first 400 wide is now 460.
      if (a.anchor_width != 0) send(MSG_SET_WIDTH, std::trunc(g.width + (w.right - w.left) - (o.right - o.left)));
      if (a.anchor_height != 0) send(MSG_SET_HEIGHT, std::trunc(g.height + (w.bottom - w.top) - (o.bottom - o.top)));
    }
    // Messages are processed after each control, and the window may change or go meanwhile. That
    // is why every round looks the record up again by its index.
    process_pending_messages();
  }
  send_window_message(window, MSG_REFRESH_STATE, 0, 0);
}

// --- The window's own message pump ---------------------------------------------------------------------

void SkinWindow::pump_messages_while() {
  win::MSG msg;
  for (;;) {
    // Read anew in each round, since any dispatched message may destroy the window;
    // frame_destroyed then sets the field to 0 and the pump ends.
    const win::HWND window = m_fields.hwnd;
    if (window == 0) return;
    if (win::PeekMessageA(&msg, window, 0, 0, win::PM_REMOVE) == 0) {
      // PeekMessageA also delivers messages sent from other threads, so the window can vanish
      // during the call even though no message was returned.
      if (m_fields.hwnd == 0 || win::IsWindow(window) == 0) return;
      // Nothing can come any more: the loop ends rather than waiting for ever.
      if (win::WaitMessage() == 0) return;
      // What woke the thread belongs to another window: it is carried out, so that the wait does
      // not turn into a busy loop over a message this pump never takes.
      if (win::PeekMessageA(&msg, window, 0, 0, win::PM_NOREMOVE) == 0 &&
          win::PeekMessageA(&msg, 0, 0, 0, win::PM_REMOVE) != 0) {
        if (msg.message == win::WM_QUIT) return;
        win::TranslateMessage(&msg);
        win::DispatchMessageA(&msg);
      }
      continue;
    }
    if (msg.message == win::WM_QUIT) return;
    // A filter on a window also lets through messages for its child windows, so the target has to
    // be checked.
    if (msg.hwnd != window) {
      // A child window's painting is carried out, or it would come back at once.
      if (msg.message == win::WM_PAINT) win::DispatchMessageA(&msg);
      continue;
    }
    if (msg.message == win::WM_NULL) {
      // In this pump WM_NULL asks the window to close. The request is posted as SC_CLOSE, so it
      // passes through on_system_command and close_asked like a close by the user.
      win::PostMessageA(window, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
      // Set before the dispatch below, which brings the same WM_NULL to null_message; the flag
      // tells it that the close command is already on its way.
      if (m_fields.hwnd == window) m_fields.close_posted = true;
    }
    win::TranslateMessage(&msg);
    win::DispatchMessageA(&msg);
  }
}

}  // namespace toolkit
