// ControlBase: the message handling every control shares, focus and hover.
#include <string>

#include "platform/win/user.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/controls/control_internal.h"
#include "toolkit/controls/control_messages.h"
#include "toolkit/core/events.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"
#include "toolkit/render/hit_testing.h"

namespace toolkit {

namespace {

std::int32_t low_word(win::LPARAM value) { return static_cast<std::int32_t>(value & 0xFFFF); }
std::int32_t high_word(win::LPARAM value) { return static_cast<std::int32_t>((value >> 16) & 0xFFFF); }
std::int32_t as_int(win::WPARAM value) { return static_cast<std::int32_t>(value); }
win::LRESULT address_of(const void* p) { return reinterpret_cast<win::LRESULT>(p); }

// A text whose address a message carries; empty for 0.
std::string text_at(win::WPARAM address) {
  if (address == 0) return {};
  return std::string(reinterpret_cast<const char*>(address));
}

// A plain window procedure that only calls DefWindowProcA.
win::LRESULT def_window_proc(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  return win::DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

support::Routine& control_message_hook() {
  static support::Routine hook;
  return hook;
}

const win::WNDPROC& control_def_window_proc() {
  static const win::WNDPROC proc{def_window_proc};
  return proc;
}

bool ControlBase::has_focus() const {
  return get_index() > 0 && send_window_message(get_host_window(), MSG_QUERY_FOCUS_CONTROL) == get_index();
}

bool ControlBase::is_hot() const {
  return get_index() > 0 && send_window_message(get_host_window(), MSG_GET_HOVER_CONTROL) == get_index();
}

bool ControlBase::set_focus(bool bring_to_front) {
  const win::UINT message = bring_to_front ? MSG_FOCUS_CONTROL : MSG_MOVE_FOCUS;
  return send_window_message(get_host_window(), message, static_cast<win::WPARAM>(get_index()), 0) == 1;
}

void ControlBase::take_record_font() {
  const ControlRecord* record = control_record();
  if (record == nullptr) return;
  const FontSpec& font = record->font;
  if (!font.face.empty()) m_font_face = font.face;
  if (font.size > 0) m_font_size = font.size;
  m_font_colour = font.colour;
  m_font_style = font.style;
  m_font_glow = font.glow;
  m_font_glow_colour = font.glow_colour;
  m_font_glow_radius = font.glow_radius;
  send_control_message(get_index(), get_host_window(), MSG_FONT_APPLIED, 0, 0);
}

void ControlBase::message_prologue(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  if (const support::Routine& hook = control_message_hook()) {
    support::invoke_with_args(hook, {static_cast<support::Value>(window), static_cast<support::Value>(message),
                                     static_cast<support::Value>(wparam), lparam, get_index()});
  }
  if (window_index() < 1) set_window_index(window_index_of(get_host_window()));
}

win::LRESULT ControlBase::handle_message(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  message_prologue(window, message, wparam, lparam);
  const win::HWND host = get_host_window();
  const std::int32_t index = get_index();
  ControlRecord* record = control_record();

  switch (message) {
    // --- Standard messages ---
    case win::WM_DESTROY:
      fire_event(*this, EVENT_DESTROYED, host);
      // The cursor is released once, by destroy.
      destroy();
      return 1;
    case win::WM_MOVE:
      if (wparam == 3) {
        const std::int32_t parent = get_parent_index();
        WindowRecord* owner = window_record_of(window);
        const ControlRecord* parent_record = owner != nullptr ? owner->control(parent) : nullptr;
        if (parent > 0 && parent_record != nullptr && parent_record->control_type == CT_CONTAINER) {
          send_control_message(parent, host, MSG_CHILD_ADDED, static_cast<win::WPARAM>(index), lparam);
        }
        return 1;
      }
      if (std::optional<win::RECT> r = rect_from_message(lparam)) {
        apply_bounds(r->left, r->top, r->right - r->left, r->bottom - r->top, wparam == 2, wparam != 0 && wparam != 4);
      } else {
        apply_bounds(std::nullopt, std::nullopt, std::nullopt, std::nullopt, wparam == 2, wparam != 0 && wparam != 4);
      }
      return 1;
    case win::WM_SIZE:
    case win::WM_PAINT:
      paint(PAINT_QUIET);
      return 1;
    case win::WM_SHOWWINDOW: {
      // The visibility notice goes out when what the control shows changes.
      const bool before = is_visible() == 1;
      apply_visible(wparam == 1 ? 1 : 0, low_word(lparam) == 1 ? 1 : 0, high_word(lparam) == 1 ? 1 : 0);
      if (before != (wparam == 1)) send_control_message(index, host, MSG_VISIBILITY_CHANGED, wparam, lparam);
      return 1;
    }

    // --- Private messages: colours, geometry, visibility ---
    case MSG_SET_COLOURS:
      set_colours(as_int(wparam), static_cast<std::int32_t>(lparam));
      return 1;
    case MSG_GET_BACK_COLOUR:
    case MSG_READ_BACK_COLOUR:
      return back_colour();
    case MSG_GET_SECOND_COLOUR:
    case MSG_READ_SECOND_COLOUR:
      return second_colour();
    case MSG_SET_BACK_COLOUR:
      set_back_colour(as_int(wparam));
      return 1;
    case MSG_SET_SECOND_COLOUR:
      set_second_colour(as_int(wparam));
      return 1;
    case MSG_CHILD_CREATED:
      add_child(as_int(wparam));
      return 1;
    case MSG_CHILD_DESTROYED:
      remove_child(as_int(wparam));
      return 1;
    case MSG_GET_CLIENT_ORIGIN:
      answer_rect_buffer() = get_bounds();
      return address_of(&answer_rect_buffer());
    case MSG_GET_LOCAL_RECT:
      answer_rect_buffer() = get_local_bounds();
      return address_of(&answer_rect_buffer());
    case MSG_IS_VISIBLE:
      return is_visible() != 0 ? 1 : 0;
    case MSG_GET_VISIBLE:
      return visible() == 1 ? 1 : 0;
    case MSG_SET_VISIBLE:
      set_visible(wparam != 0 ? 1 : 0, true);
      return 1;
    case MSG_APPLY_VISIBLE:
      if ((visible() == 1) != (wparam == 1)) apply_visible(wparam == 1 ? 1 : 0, lparam == 1 ? 1 : 0, 0);
      return 1;
    case MSG_GET_WIDTH:
      return width();
    case MSG_GET_HEIGHT:
      return height();
    case MSG_GET_LEFT:
      return left();
    case MSG_GET_TOP:
      return top();
    case MSG_SET_SIZE:
      set_bounds(std::nullopt, std::nullopt, as_int(wparam), static_cast<std::int32_t>(lparam));
      return 1;
    case MSG_SET_POSITION:
      set_bounds(as_int(wparam), static_cast<std::int32_t>(lparam), std::nullopt, std::nullopt, true);
      return 1;
    case MSG_SET_TOP_HEIGHT:
      set_bounds(std::nullopt, as_int(wparam), std::nullopt, static_cast<std::int32_t>(lparam));
      return 1;
    case MSG_SET_LEFT_WIDTH:
      set_bounds(as_int(wparam), std::nullopt, static_cast<std::int32_t>(lparam), std::nullopt);
      return 1;
    case MSG_SET_BOUNDS_HEIGHT:
      set_bounds(std::nullopt, std::nullopt, std::nullopt, as_int(wparam));
      return 1;
    case MSG_SET_BOUNDS_WIDTH:
      set_bounds(std::nullopt, std::nullopt, as_int(wparam), std::nullopt);
      return 1;
    case MSG_MOVE_LEFT:
      set_left(as_int(wparam), true);
      if (lparam >= 1) redraw();
      return 1;
    case MSG_MOVE_TOP:
      set_top(as_int(wparam), true);
      return 1;
    case MSG_SET_LEFT:
      move_resize(as_int(wparam), std::nullopt, std::nullopt, std::nullopt, lparam != 0);
      return 1;
    case MSG_SET_TOP:
      move_resize(std::nullopt, as_int(wparam), std::nullopt, std::nullopt, lparam != 0);
      return 1;
    case MSG_SET_WIDTH:
      move_resize(std::nullopt, std::nullopt, as_int(wparam), std::nullopt, lparam != 0);
      return 1;
    case MSG_SET_HEIGHT:
      move_resize(std::nullopt, std::nullopt, std::nullopt, as_int(wparam), lparam != 0);
      return 1;
    case MSG_MOVE_RESIZE:
      move_resize(std::nullopt, std::nullopt, std::nullopt, std::nullopt, wparam != 0, lparam != 0);
      return 1;

    // --- Layer and refresh ---
    case MSG_CONTROL_REFRESH:
    case MSG_REFRESH:
      refresh();
      return 1;
    case MSG_REFRESH_STATE:
      redraw();
      return 1;
    case MSG_NEW_CONTROL_DC:
      return static_cast<win::LRESULT>(new_control_dc());
    case MSG_GET_OFFSCREEN_DC:
      return static_cast<win::LRESULT>(offscreen_dc(wparam == 1));
    case MSG_BLIT_TO:
      return blit_to(static_cast<win::HDC>(wparam), static_cast<std::int32_t>(lparam)) ? 1 : 0;
    case MSG_PIXEL_HIT_TEST:
      if (lparam == 1) return m_pixel_hit_test ? 1 : 0;
      m_pixel_hit_test = wparam == 1;
      return 1;
    case MSG_GET_CLICK_THROUGH:
      return m_mouse_transparent ? 1 : 0;

    // --- Texts, records and state ---
    case MSG_TEXT_CHANGED:
      stop_animations();
      return 1;
    case MSG_SET_TEXT:
      set_text(text_at(wparam));
      return 1;
    case MSG_GET_TEXT:
      m_text_copy = text();
      return address_of(m_text_copy.c_str());
    case MSG_GET_KEY_TEXT:
      m_key_text_copy = key_text();
      return address_of(m_key_text_copy.c_str());
    case MSG_SET_KEY_TEXT:
      set_key_text(text_at(wparam));
      return 1;
    case MSG_TYPE_TEXT:
      if (lparam != 0) return address_of(m_type_text.c_str());
      m_type_text = text_at(wparam);
      return 1;
    case MSG_SET_RECORD_VALUE:
      if (record != nullptr) record->user_value = as_int(wparam);
      return 1;
    case MSG_GET_RECORD_VALUE:
      return record != nullptr ? record->user_value : 0;
    case MSG_GET_STORED_TEXT:
      return record != nullptr ? address_of(record->text_1.c_str()) : 0;
    case MSG_GET_RECORD_TEXT2:
      return record != nullptr ? address_of(record->text_2.c_str()) : 0;
    case MSG_GET_RECORD_TEXT3:
      return record != nullptr ? address_of(record->text_3.c_str()) : 0;
    case MSG_SET_STORED_TEXT:
      if (record != nullptr) record->text_1 = text_at(wparam);
      return 1;
    case MSG_SET_RECORD_TEXT2:
      if (record != nullptr) record->text_2 = text_at(wparam);
      return 1;
    case MSG_SET_RECORD_TEXT3:
      if (record != nullptr) record->text_3 = text_at(wparam);
      return 1;
    case MSG_GET_CHILD_LIST:
      get_child_list(m_child_list_copy);
      return address_of(m_child_list_copy.data());
    case MSG_STATE_VALUE:
      if (wparam == 0) return get_state_value();
      set_state_value(lparam != 0 ? 1 : 0);
      redraw();
      return 1;
    case MSG_HAS_HOST_WINDOW:
      return has_host_window();
    case MSG_SET_WHEEL_TO_PARENT:
      m_wheel_to_parent = wparam != 0;
      return 1;
    case MSG_SET_FOCUS:
      set_focus(wparam == 1);
      return 1;
    case MSG_GET_EVENT_HANDLER:
      return get_event_handler(as_int(wparam)).id();
    case MSG_CUSTOM_DRAW:
      return answer_custom_draw_message(window, wparam, lparam);
    case MSG_GET_SELF:
    case MSG_GET_OBJECT_POINTER:
    case MSG_IDENTITY:
      return id();
    case MSG_GET_VARIABLE_POINTER:
      return id();
    case MSG_GET_METHOD_THUNK:
    case MSG_GET_METHOD_THUNK_ALT:
      return method_thunk(as_int(wparam), static_cast<std::int32_t>(lparam)).routine().id();
    case MSG_FONT_CHANGED:
      if (host_window_index() >= 1) take_record_font();
      return 1;
    case MSG_DESTROY:
      send_control_message(index, host, win::WM_DESTROY, 0, 0);
      fire_destroy();
      return 1;

    // --- Cursor ---
    case MSG_SET_CURSOR:
      set_cursor(as_int(wparam));
      return 1;
    case MSG_SET_CURSOR_FILE:
      set_cursor(std::nullopt, text_at(wparam));
      return 1;
    case MSG_GET_CURSOR:
      return static_cast<win::LRESULT>(cursor());
    case MSG_APPLY_WINDOW_CURSOR:
      win::SetClassLongA(host, win::GCL_HCURSOR, static_cast<win::LONG>(cursor()));
      return 1;
    default:
      return 1;
  }
}

}  // namespace toolkit
