#include "toolkit/window/window_commands.h"

#include "platform/win/user.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/core/events.h"
#include "toolkit/core/fonts.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"
#include "toolkit/graphics/canvas.h"
#include "toolkit/render/caption_title.h"
#include "toolkit/render/window_extras.h"
#include "toolkit/window/window_refresh.h"

namespace toolkit {

namespace {

ControlRecord* control_of(win::HWND hwnd, std::int32_t index) {
  WindowRecord* record = window_record_of(hwnd);
  return record != nullptr ? record->control(index) : nullptr;
}

// Whether the window's maximise swaps its frame: a layered window with a ready shadow skin.
bool swaps_frame(SkinWindow& window) {
  if (!window.fields().layered) return false;
  SkinState copy;
  return window.refresh_shadow(&copy) == 1;
}

}  // namespace

void post_close(SkinWindow& window) {
  SkinWindowFields& f = window.fields();
  WindowExtras::of(window).closing = true;
  f.close_allowed = true;
  if (f.modal) {
    win::PostMessageA(f.hwnd, win::WM_NULL, 0, 0);
  } else {
    win::PostMessageA(f.hwnd, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
  }
}

win::LRESULT maximize(SkinWindow& window) {
  SkinWindowFields& f = window.fields();
  WindowExtras& x = WindowExtras::of(window);
  if (swaps_frame(window)) {
    x.saved_border_width = f.border_width;
    f.border_width = !f.rounded ? 0 : f.frame_option != 0 ? 2 : 3;
    set_prop(f.hwnd, PROP_CLIP_BORDER, f.border_width);
    layout_title_rect(window);
  }
  const win::LRESULT result = win::SendMessageA(f.hwnd, win::WM_SYSCOMMAND, win::SC_MAXIMIZE, 0);
  f.is_maximized = true;
  return result;
}

win::LRESULT minimize(SkinWindow& window) {
  SkinWindowFields& f = window.fields();
  const win::LRESULT result = win::SendMessageA(f.hwnd, win::WM_SYSCOMMAND, win::SC_MINIMIZE, 0);
  f.is_minimized = true;
  return result;
}

win::LRESULT restore(SkinWindow& window) {
  SkinWindowFields& f = window.fields();
  WindowExtras& x = WindowExtras::of(window);
  if (swaps_frame(window)) {
    f.border_width = x.saved_border_width;
    set_prop(f.hwnd, PROP_CLIP_BORDER, f.border_width);
    layout_title_rect(window);
  }
  // The window procedure clears the minimised flag while it restores, so read it first: a window
  // restored from the task bar stays maximised when it was maximised before.
  const bool was_minimized = f.is_minimized;
  const win::LRESULT result = win::SendMessageA(f.hwnd, win::WM_SYSCOMMAND, win::SC_RESTORE, 0);
  if (!was_minimized) f.is_maximized = false;
  f.is_minimized = false;
  return result;
}

bool set_focus_control(SkinWindow& window, std::int32_t index) {
  SkinWindowFields& f = window.fields();
  const ControlRecord* c = control_of(f.hwnd, index);
  if (c == nullptr || c->focusable == 0) return false;
  if (c->parent_index >= 1) {
    const ControlRecord* parent = control_of(f.hwnd, c->parent_index);
    if (parent != nullptr && parent->disabled != 0) return false;
  }
  const win::HWND focus = win::GetFocus();
  if (focus != f.hwnd && win::GetAncestor(focus, win::GA_ROOTOWNER) == f.hwnd) win::SetFocus(f.hwnd);
  const std::int32_t old = f.focus_control;
  f.focus_control = index;
  if (old >= 1 && old != index) send_control_message(old, f.hwnd, win::WM_KILLFOCUS, 0, 0);
  send_control_message(index, f.hwnd, win::WM_SETFOCUS, 0, 0);
  return true;
}

void focus_next_control(SkinWindow& window) {
  SkinWindowFields& f = window.fields();
  WindowRecord* record = window_record_of(f.hwnd);
  if (record == nullptr) return;
  std::int32_t first = 0;
  for (std::int32_t i = 1; i <= record->control_count(); ++i) {
    const ControlRecord* c = record->control(i);
    if (c->focusable == 0 || c->disabled != 0 || c->visible != 1 || c->is_free) continue;
    if (first == 0) first = c->index;
    if (c->index <= f.focus_control) continue;
    const ControlRecord* parent = record->control(c->parent_index);
    if (c->parent_index == 0 || parent == nullptr || parent->disabled == 0) {
      set_focus_control(window, c->index);
      return;
    }
  }
  if (first != 0) set_focus_control(window, first);
}

std::int32_t topmost(SkinWindow& window, std::optional<std::int32_t> on) {
  SkinWindowFields& f = window.fields();
  if (f.is_embedded) return 0;
  const win::LONG ex = win::GetWindowLongA(f.hwnd, win::GWL_EXSTYLE);
  if (!on) return (ex & win::WS_EX_TOPMOST) != 0 ? 1 : 0;
  const win::UINT flags = win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_SHOWWINDOW;
  if (*on != 0) {
    win::SetWindowLongA(f.hwnd, win::GWL_EXSTYLE, ex | static_cast<win::LONG>(win::WS_EX_TOPMOST));
    win::SetWindowPos(f.hwnd, win::HWND_TOPMOST, 0, 0, 0, 0, flags);
  } else {
    // Leaving the topmost band keeps the window in front of the other windows, not beneath them.
    win::SetWindowLongA(f.hwnd, win::GWL_EXSTYLE, ex & ~static_cast<win::LONG>(win::WS_EX_TOPMOST));
    win::SetWindowPos(f.hwnd, win::HWND_NOTOPMOST, 0, 0, 0, 0, flags);
  }
  win::ShowWindowAsync(f.hwnd, win::SW_SHOWNA);
  win::SetForegroundWindow(f.hwnd);
  return *on;
}

win::BOOL bring_to_front(SkinWindow& window, std::int32_t on) {
  const win::HWND hwnd = window.hwnd();
  if (on == 1) {
    win::SetForegroundWindow(hwnd);
    return win::SetWindowPos(hwnd, win::HWND_TOPMOST, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE);
  }
  return win::SetWindowPos(hwnd, win::HWND_NOTOPMOST, 0, 0, 0, 0, win::SWP_NOMOVE | win::SWP_NOSIZE);
}

void set_track_limits(SkinWindow& window, std::optional<std::int32_t> min_width, std::optional<std::int32_t> min_height,
                      std::optional<std::int32_t> max_width, std::optional<std::int32_t> max_height,
                      std::optional<std::int32_t> enable) {
  SkinWindowFields& f = window.fields();
  f.size_limits_enabled = enable.value_or(1);
  store_given(f.min_width, min_width);
  store_given(f.min_height, min_height);
  win::RECT work{};
  win::SystemParametersInfoA(win::SPI_GETWORKAREA, 0, &work, 0);
  f.max_width = max_width.value_or(work.right - work.left);
  f.max_height = max_height.value_or(work.bottom - work.top);
}

std::int32_t drag_to_move(SkinWindow& window, std::optional<std::int32_t> value) {
  WindowExtras& x = WindowExtras::of(window);
  if (value) x.drag_to_move = *value != 0;
  return x.drag_to_move ? 1 : 0;
}

win::HWND begin_capture(SkinWindow& window) {
  SkinWindowFields& f = window.fields();
  WindowExtras& x = WindowExtras::of(window);
  if (x.drag_to_move) {
    x.capture_mode = CaptureMode::SuspendedDragToMove;
    x.drag_to_move = false;
  } else {
    x.capture_mode = CaptureMode::Plain;
  }
  capture_mouse(f.hwnd);
  f.mouse_captured = true;
  return win::GetCapture();
}

void end_capture(SkinWindow& window) {
  WindowExtras& x = WindowExtras::of(window);
  if (x.capture_mode == CaptureMode::None) return;
  x.drag_to_move = x.capture_mode == CaptureMode::SuspendedDragToMove;
  win::ReleaseCapture();
  window.fields().mouse_captured = false;
}

win::RECT inner_rect(SkinWindow& window) {
  win::RECT client{};
  win::GetClientRect(window.hwnd(), &client);
  const std::int32_t b = window.fields().border_width;
  return win::RECT{b, b, client.right - b, client.bottom - b};
}

std::int32_t mouse_x(SkinWindow& window) {
  win::POINT p{};
  win::GetCursorPos(&p);
  win::RECT r{};
  win::GetWindowRect(window.hwnd(), &r);
  return p.x - r.left;
}

std::int32_t mouse_y(SkinWindow& window) {
  win::POINT p{};
  win::GetCursorPos(&p);
  win::RECT r{};
  win::GetWindowRect(window.hwnd(), &r);
  return p.y - r.top;
}

std::int32_t count_modal_windows() {
  WindowTable& table = WindowTable::global();
  std::int32_t count = 0;
  for (std::int32_t i = 1; i <= table.count(); ++i) {
    const WindowRecord* r = table.record(i);
    if (!r->is_free && r->is_modal) ++count;
  }
  return count == 0 ? -1 : count;
}

std::int32_t set_bounds(SkinWindow& window, const BoundsChange& bounds) {
  SkinWindowFields& f = window.fields();
  if (win::IsWindow(f.hwnd) == 0) return 0;
  win::RECT current = window.get_local_bounds();
  if (win::GetParent(f.hwnd) != 0) current = window_rect_in_parent(f.hwnd);
  std::int32_t nx = bounds.left.value_or(current.left);
  std::int32_t ny = bounds.top.value_or(current.top);
  std::int32_t nw = bounds.width.value_or(current.right - current.left);
  std::int32_t nh = bounds.height.value_or(current.bottom - current.top);
  if (nw <= f.min_width) nw = f.min_width;
  if (nh <= 30) nh = 30;
  UiObject::Geometry g;
  g.x = current.left;
  g.y = current.top;
  g.left = nx;
  g.top = ny;
  g.width = nw;
  g.height = nh;
  window.set_geometry(g);
  if (get_prop(f.hwnd, PROP_LAYERED) == 0) f.repaint_pending = true;
  if (f.owner_hwnd != 0 && f.follow_owner) {
    if (get_prop(f.owner_hwnd, PROP_SKINNED) == 1 && f.owner_embed_index >= 1) {
      if (WindowRecord* owner = window_record_of(f.owner_hwnd)) {
        if (f.owner_embed_index <= static_cast<std::int32_t>(owner->embedded_windows.size())) {
          EmbeddedWindow& slot = owner->embedded_windows[static_cast<std::size_t>(f.owner_embed_index - 1)];
          slot.offset_x = nx;
          slot.offset_y = ny;
        }
      }
    }
    win::RECT parent{};
    win::GetWindowRect(f.owner_hwnd, &parent);
    nx += parent.left;
    ny += parent.top;
  }
  return win::MoveWindow(f.hwnd, nx, ny, nw, nh, win::TRUE) != 0 ? 1 : 0;
}

void set_title_font(SkinWindow& window, const TitleFont& font) {
  WindowExtras& x = WindowExtras::of(window);
  x.title_font_face = default_face();
  store_given(x.title_colour, font.colour);
  store_given(x.title_size, font.size);
  store_given(x.title_style, font.style);
  if (font.glow) x.title_glow = *font.glow != 0;
  store_given(x.title_glow_colour, font.glow_colour);
  store_given(x.title_glow_radius, font.extra);
  if (x.title_size <= 0) x.title_size = 14;
  if (font.redraw.value_or(0) != 0 && window_index_of(window.hwnd()) != 0) {
    Canvas canvas;
    draw_window_title(window, canvas, false);
    canvas.release();
  }
}

void set_picture_mode(SkinWindow& window, std::optional<std::int32_t> mode, std::optional<std::int32_t> refresh_now) {
  window.fields().background_mode = mode.value_or(PICTURE_TOP_LEFT);
  if (refresh_now.value_or(0) != 0) refresh(window, true);
}

UiObject* attach_window(UiVariable& variable, win::HWND window, std::int64_t value) {
  UiObject* before = variable.get();
  WindowTable& table = WindowTable::global();
  auto owner_of = [&](std::int32_t index) -> UiObject* {
    const WindowRecord* r = table.record(index);
    return r != nullptr ? UiObject::from_id(r->owner_object) : nullptr;
  };
  if (UiObject* object = owner_of(window_index_of(window))) {
    variable.rebind(object);
    return before;
  }
  if (value >= 1 && value <= table.count()) {
    if (UiObject* object = owner_of(static_cast<std::int32_t>(value))) {
      variable.rebind(object);
      return before;
    }
    return nullptr;
  }
  // Any other value is an object's number: only a live object is bound.
  if (UiObject* object = UiObject::from_id(value)) {
    variable.rebind(object);
    return before;
  }
  return nullptr;
}

void switch_layered(SkinWindow& window, std::optional<std::int32_t> on) {
  SkinWindowFields& f = window.fields();
  if (on.value_or(0) != 0) {
    set_layered_style(f.hwnd);
    set_prop(f.hwnd, PROP_LAYERED, 1);
    f.layered = true;
  } else {
    clear_layered_style(f.hwnd);
    set_prop(f.hwnd, PROP_LAYERED, 0);
    f.layered = false;
  }
  layout_title_rect(window);
  window_rendering().apply_region(window);
  win::RECT r{};
  win::GetWindowRect(f.hwnd, &r);
  window.place_caption_bar(r.right - r.left);
  refresh(window);
}

void set_resizing_handler(SkinWindow& window, const support::Routine& routine) { window.fields().on_resizing = routine; }
void set_moving_handler(SkinWindow& window, const support::Routine& routine) { window.fields().on_moving = routine; }
void set_close_query_handler(SkinWindow& window, const support::Routine& routine) {
  window.fields().on_close_query = routine;
}

std::int32_t caption_dblclick_height(SkinWindow& window, std::int32_t value) {
  if (value != 0) window.fields().maximize_zone_height = value;
  return window.fields().maximize_zone_height;
}

std::int32_t brush_mode(SkinWindow& window, win::HWND hwnd, std::int32_t value, std::optional<std::int32_t> repaint) {
  WindowRecord* record = window_record_of(hwnd != 0 ? hwnd : window.hwnd());
  if (record == nullptr) return -1;
  if (value == 0) return record->flat_brush_mode;
  record->flat_brush_mode = value;
  if (repaint.value_or(1) == 1) refresh(window, true);
  return value;
}

void close(SkinWindow& window) {
  const win::HWND hwnd = window.hwnd();
  if (hwnd == 0) return;
  WindowExtras::of(window).closing = true;
  win::DragAcceptFiles(hwnd, win::FALSE);
  post_close(window);
}

}  // namespace toolkit
