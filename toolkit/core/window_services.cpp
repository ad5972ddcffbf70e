/*
 * Supplies the start-up behaviour behind the hook set, so the window core can run before other
 * layers assign their own operations. The constructor fills the members with small lambdas or with
 * the default functions above it, and window_services() hands out the one shared instance. The
 * larger defaults work from two sources: the window's own fields and the WindowRecord found
 * through its handle. Where a default needs another operation it goes through a message or back
 * through the hook set, so a replacement installed later is still honoured.
 */
#include "toolkit/core/window_services.h"

#include <algorithm>

#include "platform/win/user.h"
#include "toolkit/core/events.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"

namespace toolkit {

namespace {

using support::Value;

// Runs in three steps: tell the owner, restore the window procedure, then give the record back.
// The record comes last because it is the state other code finds through the window's index.
void default_release_on_destroy(SkinWindow& window) {
  SkinWindowFields& f = window.fields();
  const win::HWND hwnd = f.hwnd;
  // A skinned owner keeps its embedded list in this process's table, so the entry is marked free
  // directly and default_find_free_embedded_slot can offer it again. An owner that only carries a
  // foreign index is told by a synchronous message instead.
  if (f.owner_hwnd != 0 && get_prop(f.owner_hwnd, PROP_SKINNED) == 1) {
    if (WindowRecord* owner = window_record_of(f.owner_hwnd)) {
      for (EmbeddedWindow& entry : owner->embedded_windows) {
        if (entry.child_hwnd == hwnd) entry.is_free = 1;
      }
    }
  } else if (f.owner_hwnd != 0 && get_prop(f.owner_hwnd, PROP_FOREIGN_INDEX) > 0) {
    win::SendMessageA(f.owner_hwnd, MSG_HOST_CHILD_DESTROYED, 0, static_cast<win::LPARAM>(hwnd));
  }
  // Only a window with an empty class name and a saved procedure gets that procedure back; for the
  // others GWL_WNDPROC stays as it is.
  if (f.class_name.empty() && f.previous_proc != 0) {
    win::SetWindowLongA(hwnd, win::GWL_WNDPROC, static_cast<win::LONG>(f.previous_proc));
  }
  if (WindowRecord* record = WindowTable::global().record(f.record_index)) {
    // Records are reused, so the index may by now belong to another window. The handle test keeps
    // a late destroy from emptying that window's record; a handle of 0 means no window has claimed
    // it.
    if (record->hwnd == hwnd || record->hwnd == 0) record->give_back();
  }
}

void default_on_size(SkinWindow& window, win::HWND hwnd, win::UINT, win::WPARAM, win::LPARAM lparam) {
  const std::vector<std::int32_t>& anchored = window.fields().anchored_controls;
  // A list whose first entry is 0 or less counts as having no anchored controls.
  if (!anchored.empty() && anchored.front() > 0) {
    // WM_SIZE packs the width in the low word and the height in the high word: 0x00C80140 gives
    // width 320 and height 200.
    const auto width = static_cast<std::int16_t>(lparam & 0xFFFF);
    const auto height = static_cast<std::int16_t>((lparam >> 16) & 0xFFFF);
    send_window_message(hwnd, MSG_APPLY_LAYOUT, static_cast<win::WPARAM>(width), height);
  }
  // Fired after the layout call has returned, so a handler that reads control positions finds them
  // already adjusted to the new size.
  fire_event(window, EVENT_RESIZED, hwnd, 0, lparam);
}

// Answers 1 when the focus was given and 0 when it was refused; a refusal leaves the stored index
// and the window focus untouched.
std::int32_t default_focus_control(SkinWindow& window, std::int32_t index) {
  SkinWindowFields& f = window.fields();
  WindowRecord* record = window_record_of(f.hwnd);
  if (record == nullptr) return 0;
  const ControlRecord* control = record->control(index);
  if (control == nullptr || control->is_free != 0 || control->focusable == 0) return 0;
  // A control without a parent record passes this test; only a parent that exists and is disabled
  // blocks the focus.
  if (const ControlRecord* parent = record->control(control->parent_index); parent != nullptr && parent->disabled != 0) {
    return 0;
  }
  // SetFocus runs the window's focus handlers before it returns. The previous index is read
  // afterwards, so a change they make to focus_control is taken into account.
  if (win::GetFocus() != f.hwnd) win::SetFocus(f.hwnd);
  const std::int32_t previous = f.focus_control;
  f.focus_control = index;
  // Focusing the same control again sends it no WM_KILLFOCUS, but it still receives WM_SETFOCUS
  // below.
  if (previous != index && previous > 0) send_control_message(previous, f.hwnd, win::WM_KILLFOCUS, 0, 0);
  send_control_message(index, f.hwnd, win::WM_SETFOCUS, 0, 0);
  return 1;
}

void default_focus_next_control(SkinWindow& window) {
  WindowRecord* record = window_record_of(window.hwnd());
  if (record == nullptr) return;
  const std::int32_t count = record->control_count();
  const std::int32_t start = window.fields().focus_control;
  for (std::int32_t step = 1; step <= count; ++step) {
    // Walks the 1-based indices in a ring beginning after start. With count 5 and start 3 the
    // steps visit 4, 5, 1, 2, 3, so the current control is tried last. A start of 0 or less begins
    // at 1, and a count of 0 never reaches the modulo.
    const std::int32_t i = (std::max(start, 0) + step - 1) % count + 1;
    const ControlRecord* c = record->control(i);
    if (c->is_free == 0 && c->visible != 0 && c->disabled == 0 && c->focusable != 0) {
      // Called through the hook, not default_focus_control, so an installed replacement also
      // handles keyboard traversal. If only the current control qualifies, nothing is sent.
      if (i != start) window_services().focus_control(window, i);
      return;
    }
  }
}

std::int32_t default_find_free_embedded_slot(SkinWindow&, win::HWND owner) {
  if (get_prop(owner, PROP_SKINNED) != 1) return 0;
  WindowRecord* record = window_record_of(owner);
  if (record == nullptr) return 0;
  for (std::size_t i = 0; i < record->embedded_windows.size(); ++i) {
    // Shifted by one so that 0 stays available to mean that no entry is free.
    if (record->embedded_windows[i].is_free != 0) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

// Values left out keep what UiObject has stored. The limits apply to stored values as well: with
// min_width 120, a width of 50 becomes 120, and a height of 20 becomes 30.
void default_set_bounds(SkinWindow& window, std::optional<std::int32_t> x, std::optional<std::int32_t> y,
                        std::optional<std::int32_t> width, std::optional<std::int32_t> height) {
  const SkinWindowFields& f = window.fields();
  std::int32_t w = width.value_or(window.UiObject::width());
  std::int32_t h = height.value_or(window.UiObject::height());
  w = std::max(w, f.min_width);
  if (h <= 30) h = 30;
  const std::int32_t left = x.value_or(window.UiObject::left());
  const std::int32_t top = y.value_or(window.UiObject::top());
  // Stored before MoveWindow, which sends its move and size messages before returning; handlers
  // that read the geometry then see the new values.
  window.UiObject::set_geometry({.left = left, .top = top, .width = w, .height = h});
  win::MoveWindow(f.hwnd, left, top, w, h, 1);
}

}  // namespace

// Each hook declared in the header gets a callable here, because calling an empty std::function
// throws. A newly added hook needs a default here too.
WindowServices::WindowServices() {
  control_from_point = [](SkinWindow&, std::int32_t, std::int32_t) { return 0; };
  paint_window = [](SkinWindow&, std::optional<std::int32_t>, std::optional<std::int32_t>) {};
  layout_title_rect = [](SkinWindow&) {};
  draw_window_title = [](SkinWindow&, std::int32_t) {};
  hide_with_effect = [](SkinWindow& window, win::HWND hwnd, win::UINT, win::WPARAM, win::LPARAM) -> win::LRESULT {
    const support::Routine& query = window.fields().on_close_query;
    // Any answer other than 1 refuses the close; a window without a query routine is not asked and
    // may close.
    if (query && support::invoke_with_args(query, {static_cast<Value>(hwnd)}) != 1) return 0;
    return 1;
  };
  skin_shadow_proc = [](win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
    return win::DefWindowProcA(hwnd, message, wparam, lparam);
  };
  paint_skin_shadow = [](win::HWND) {};
  redraw = [](SkinWindow&, std::optional<std::int32_t>) {};
  update_border_cursor = [](SkinWindow&, win::HWND, win::LPARAM) {};
  drag_or_resize = [](SkinWindow&, win::HWND, win::LPARAM) {};
  release_on_destroy = default_release_on_destroy;
  route_mouse_move = [](SkinWindow&, win::HWND, win::LPARAM, win::WPARAM) {};
  route_mouse_wheel = [](SkinWindow&, win::HWND, win::UINT, win::WPARAM, win::LPARAM) {};
  // Answering 1 lets default processing continue, so unrouted clicks still reach it.
  const Router pass = [](SkinWindow&, win::HWND, win::UINT, win::WPARAM, win::LPARAM) { return 1; };
  route_left_down = pass;
  route_left_up = pass;
  route_left_double_click = pass;
  route_right_down = pass;
  route_right_up = pass;
  route_right_double_click = pass;
  on_size = default_on_size;
  on_move = [](SkinWindow& window, win::HWND hwnd, win::UINT, win::WPARAM, win::LPARAM lparam) {
    fire_event(window, EVENT_MOVED, hwnd, 0, lparam);
  };
  fire_mouse_enter = [](SkinWindow& window, win::HWND hwnd, win::UINT, win::WPARAM, win::LPARAM) {
    fire_event(window, EVENT_MOUSE_ENTER, hwnd);
  };
  fire_mouse_leave = [](SkinWindow& window, win::HWND hwnd, win::UINT, win::WPARAM, win::LPARAM) {
    fire_event(window, EVENT_MOUSE_LEAVE, hwnd);
  };
  set_title_font = [](SkinWindow&, const TitleFont&) {};
  // The flag is set before the message is queued, and posting lets the caller finish before the
  // close is handled.
  post_close = [](SkinWindow& window) {
    window.fields().close_allowed = 1;
    win::PostMessageA(window.hwnd(), win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
  };
  maximize = [](SkinWindow& window) { win::SendMessageA(window.hwnd(), win::WM_SYSCOMMAND, win::SC_MAXIMIZE, 0); };
  minimize = [](SkinWindow& window) {
    win::SendMessageA(window.hwnd(), win::WM_SYSCOMMAND, win::SC_MINIMIZE, 0);
    // Set once the send has returned, so handlers that run during the minimise still see the
    // earlier value.
    window.fields().is_minimized = 1;
  };
  restore = [](SkinWindow& window) { win::SendMessageA(window.hwnd(), win::WM_SYSCOMMAND, win::SC_RESTORE, 0); };
  focus_control = default_focus_control;
  focus_next_control = default_focus_next_control;
  draw_fade_step = [](SkinWindow&, std::int32_t) {};
  present = [](SkinWindow&, win::HWND) {};
  repaint = [](SkinWindow&, win::HWND, win::HDC, std::int32_t) {};
  find_free_embedded_slot = default_find_free_embedded_slot;
  apply_region = [](SkinWindow&) {};
  set_bounds = default_set_bounds;
  set_caption_buttons = [](SkinWindow&, std::int32_t, std::int32_t) {};
  forward_listed_message = [](SkinWindow&, win::HWND, win::UINT, win::WPARAM, win::LPARAM) {};
  pixel_at = [](SkinWindow&, std::int32_t, std::int32_t) { return -1; };
  cache_background_image = [](SkinWindow&, const Bytes&) {};
  caption_bar_has_host_window = [](SkinWindow&) { return false; };
  caption_bar_width = [](SkinWindow&) { return 0; };
  caption_bar_set_bounds = [](SkinWindow&, std::int32_t, std::int32_t) {};
  toolbar_button_tip = [](SkinWindow&, std::int32_t) { return std::string(); };
  toolbar_set_button = [](SkinWindow&, std::int32_t, const CaptionButtonLook&) {};
  has_nine_slice_markers = [](const Bytes&) { return false; };
  picture_sample_colour = [](const Bytes&) { return 0; };
  // Hands the picture back unchanged, so a caller can use the result whether or not fading is
  // installed.
  fade_picture_edges = [](const Bytes& picture, std::int32_t, std::optional<std::int32_t>) { return picture; };
  load_skin_images = [](SkinState&, const Bytes&) {};
  // The colours are ignored here, but the border width, radius and state window are still passed
  // to the painter.
  set_skin_colours = [](SkinState& painter, const Int4Record&, std::int32_t, std::int32_t border_width,
                        std::int32_t radius, win::HWND state_window) {
    painter.set_radius_width(border_width, radius);
    painter.set_state_window(state_window);
  };
  set_skin_image_bytes = [](SkinState& painter, const Bytes&, const Bytes&, const Bytes&, const Bytes&,
                            std::int32_t border_width, std::int32_t radius, const Int4Record&,
                            win::HWND state_window) {
    painter.set_radius_width(border_width, radius);
    painter.set_state_window(state_window);
  };
}

std::int32_t& menu_dismissed() {
  static std::int32_t flag = 0;
  return flag;
}

// Built on the first call, so a layer may install its hooks as early as it likes. Keep the result
// as a reference: assigning to a copy would change nothing for other callers.
WindowServices& window_services() {
  static WindowServices services;
  return services;
}

}  // namespace toolkit
