// ControlBase: the message handling every control shares, focus and hover.
#include <string>
#include <unordered_map>

#include "platform/win/user.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/controls/control_internal.h"
#include "toolkit/core/events.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"
#include "toolkit/render/hit_testing.h"

namespace toolkit {

namespace {

// Zero-extends, so 0xFFFF gives 65535 and not -1. That suits the flag values WM_SHOWWINDOW carries
// here, but would misread a negative coordinate.
std::int32_t low_word(win::LPARAM value) { return static_cast<std::int32_t>(value & 0xFFFF); }
// The mask comes after the shift because LPARAM is signed: shifting a negative value copies the
// sign bit downwards, and the mask drops those copies. For 0x00010000 this gives 1 while low_word
// gives 0.
std::int32_t high_word(win::LPARAM value) { return static_cast<std::int32_t>((value >> 16) & 0xFFFF); }
// Only the address travels in the answer. Ownership stays with the control or buffer that holds
// the object, so the sender must neither free it nor keep it past the holder's next change.
win::LRESULT address_of(const void* p) { return reinterpret_cast<win::LRESULT>(p); }

// A text whose address a message carries; empty for 0.
std::string text_at(win::WPARAM address) {
  if (address == 0) return {};
  // Copies up to the terminating zero, so the sender's buffer has to stay valid only until the
  // message returns. A non-zero address must point to zero-terminated text, since nothing here can
  // check it.
  return std::string(reinterpret_cast<const char*>(address));
}

// The address of a text of the control's record; 0 without a record.
template <std::string ControlRecord::*text>
win::LRESULT read_record_text(ControlBase& control, const ControlMessage&) {
  const ControlRecord* record = control.control_record();
  // Points straight into the record's string instead of a copy, so the address goes stale once
  // that text is set again or the record goes away.
  return record != nullptr ? address_of((record->*text).c_str()) : 0;
}

// Stores a copy of the text at wparam's address in the control's record.
template <std::string ControlRecord::*text>
win::LRESULT write_record_text(ControlBase& control, const ControlMessage& message) {
  // Without a record the text is dropped, yet the answer is still 1; a sender cannot use the
  // answer to learn whether the text was stored.
  if (ControlRecord* record = control.control_record()) record->*text = text_at(message.wparam);
  return 1;
}

// A plain window procedure that only calls DefWindowProcA.
win::LRESULT def_window_proc(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  return win::DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

// One routine shared by all controls, returned by reference so that a caller can install or clear
// it in place. Being a local static, it is built on first use and does not depend on the
// initialization order of other files. message_prologue skips it while it is empty.
support::Routine& control_message_hook() {
  static support::Routine hook;
  return hook;
}

// The static gives the procedure value one address that stays the same for the rest of the
// program, so callers may keep the reference.
const win::WNDPROC& control_def_window_proc() {
  static const win::WNDPROC proc{def_window_proc};
  return proc;
}

bool ControlBase::has_focus() const {
  // The index test comes first because a host that answers 0 would otherwise match a control whose
  // index is 0. The host is the one keeper of the focus; the control stores no copy that could
  // disagree with it.
  return get_index() > 0 && send_window_message(get_host_window(), MSG_QUERY_FOCUS_CONTROL) == get_index();
}

bool ControlBase::is_hot() const {
  // Follows the same pattern as has_focus, asking the host for the hovered control's index, and
  // needs the positive index for the same reason.
  return get_index() > 0 && send_window_message(get_host_window(), MSG_GET_HOVER_CONTROL) == get_index();
}

bool ControlBase::set_focus(bool bring_to_front) {
  const win::UINT message = bring_to_front ? MSG_FOCUS_CONTROL : MSG_MOVE_FOCUS;
  // Succeeds only when the host answers exactly 1; any other answer counts as focus not taken.
  return send_window_message(get_host_window(), message, static_cast<win::WPARAM>(get_index()), 0) == 1;
}

void ControlBase::font_changed() {
  // A control without a host window or record has nowhere to apply a font, so the notice is
  // dropped and not queued for later.
  if (host_window_index() < 1 || control_record() == nullptr) return;
  // Goes through the control's own message procedure, so a handler placed before the base's sees
  // it. The base table has no entry for this message and just answers 1.
  send_control_message(get_index(), get_host_window(), MSG_FONT_APPLIED, 0, 0);
}

void ControlBase::message_prologue(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  // The hook runs before the window index is filled in and before any handling, and its result is
  // ignored, so it can watch a message but not stop it by its answer.
  if (const support::Routine& hook = control_message_hook()) {
    support::invoke_with_args(hook, {static_cast<support::Value>(window), static_cast<support::Value>(message),
                                     static_cast<support::Value>(wparam), lparam, get_index()});
  }
  // Looks the index up only while it is unset (below 1); once found it is kept, and later messages
  // skip the lookup.
  if (window_index() < 1) set_window_index(window_index_of(get_host_window()));
}

win::LRESULT ControlBase::handle_message(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  // Must stay first: it runs the hook and makes sure the window index is set before a handler
  // below relies on it.
  message_prologue(window, message, wparam, lparam);
  const win::HWND host = get_host_window();
  const std::int32_t index = get_index();

  // The standard messages first; the private ones from the table below.
  switch (message) {
    // --- Standard messages ---
    case win::WM_DESTROY:
      // The event goes out before destroy, while the control is still whole, so a handler can
      // still query it.
      fire_event(*this, EVENT_DESTROYED, host);
      // The cursor is released once, by destroy.
      destroy();
      return 1;
    case win::WM_MOVE:
      // With wparam 3 nothing moves: the container parent is told of the child, with lparam passed
      // on untouched, and the bounds code below is skipped.
      if (wparam == 3) {
        notify_container_parent(host, get_parent_index(), index, MSG_CHILD_ADDED, lparam);
        return 1;
      }
      // The rectangle holds edges and apply_bounds takes sizes: edges 10, 20, 110, 50 become left
      // 10, top 20, width 100, height 30. The flags depend on wparam alone: 1 gives false and
      // true, 2 gives true and true, 0 and 4 give false twice.
      if (std::optional<win::RECT> r = rect_from_message(lparam)) {
        apply_bounds({r->left, r->top, r->right - r->left, r->bottom - r->top}, wparam == 2,
                     wparam != 0 && wparam != 4);
      } else {
        // With no rectangle in the message the request names no bounds, but the flags from wparam
        // still apply.
        apply_bounds({}, wparam == 2, wparam != 0 && wparam != 4);
      }
      return 1;
    case win::WM_SIZE:
    case win::WM_PAINT:
      // A paint run through ControlPaint with a quiet reason ends before its refresh step, so the
      // layer is redrawn without that paint also updating the window.
      paint(PAINT_QUIET);
      return 1;
    case win::WM_SHOWWINDOW: {
      // The visibility notice goes out when what the control shows changes.
      const bool before = is_visible() == 1;
      // Only wparam 1 shows the control. The halves of lparam are two separate flags: 0x00010001
      // sets both, 0x00010000 only the last argument.
      apply_visible(wparam == 1 ? 1 : 0, low_word(lparam) == 1 ? 1 : 0, high_word(lparam) == 1 ? 1 : 0);
      if (before != (wparam == 1)) send_control_message(index, host, MSG_VISIBILITY_CHANGED, wparam, lparam);
      return 1;
    }
    default:
      break;
  }
  // Reached only by messages the switch did not return from. One without a handler still answers
  // 1, so an answer of 1 does not prove that anything was done.
  if (const PrivateHandler answer = private_handler(message)) return answer(*this, {window, wparam, lparam});
  return 1;
}

// The base's handlers of private messages, a group of them at a time.
struct ControlBase::PrivateHandlers {
  using M = ControlMessage;
  using Table = std::unordered_map<win::UINT, PrivateHandler>;

  // Colours.
  static void add_colours(Table& table) {
    // Two message numbers share this handler, as do the two for the second colour, so each pair
    // cannot drift apart.
    const PrivateHandler back_colour = [](ControlBase& c, const M&) -> win::LRESULT { return c.back_colour(); };
    const PrivateHandler second_colour = [](ControlBase& c, const M&) -> win::LRESULT { return c.second_colour(); };
    table.insert({
      {MSG_SET_COLOURS,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.set_colours(m.w(), m.l());
         return 1;
       }},
      {MSG_GET_BACK_COLOUR, back_colour},
      {MSG_READ_BACK_COLOUR, back_colour},
      {MSG_GET_SECOND_COLOUR, second_colour},
      {MSG_READ_SECOND_COLOUR, second_colour},
      {MSG_SET_BACK_COLOUR,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.set_back_colour(m.w());
         return 1;
       }},
      {MSG_SET_SECOND_COLOUR,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.set_second_colour(m.w());
         return 1;
       }},
    });
  }

  // Children, rectangles and visibility.
  static void add_children(Table& table) {
    table.insert({
      {MSG_CHILD_CREATED,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.add_child(m.w());
         return 1;
       }},
      {MSG_CHILD_DESTROYED,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.remove_child(m.w());
         return 1;
       }},
      {MSG_GET_CLIENT_ORIGIN,
       [](ControlBase& c, const M&) -> win::LRESULT {
         // The buffer belongs to no single control and MSG_GET_LOCAL_RECT fills it too. A sender
         // must copy the rectangle before sending either message again, to whichever control.
         answer_rect_buffer() = c.get_bounds();
         return address_of(&answer_rect_buffer());
       }},
      {MSG_GET_LOCAL_RECT,
       [](ControlBase& c, const M&) -> win::LRESULT {
         answer_rect_buffer() = c.get_local_bounds();
         return address_of(&answer_rect_buffer());
       }},
      {MSG_IS_VISIBLE, [](ControlBase& c, const M&) -> win::LRESULT { return c.is_visible() != 0 ? 1 : 0; }},
      {MSG_GET_VISIBLE, [](ControlBase& c, const M&) -> win::LRESULT { return c.visible() == 1 ? 1 : 0; }},
      {MSG_SET_VISIBLE,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.set_visible(m.wparam != 0 ? 1 : 0, true);
         return 1;
       }},
      {MSG_APPLY_VISIBLE,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         // Does nothing when the state already matches. Only wparam 1 means visible here, whereas
         // MSG_SET_VISIBLE takes any non-zero value: a wparam of 2 shows the control there and
         // hides it here.
         if ((c.visible() == 1) != (m.wparam == 1)) c.apply_visible(m.wparam == 1 ? 1 : 0, m.lparam == 1 ? 1 : 0, 0);
         return 1;
       }},
    });
  }

  // Geometry.
  static void add_geometry(Table& table) {
    table.insert({
      {MSG_GET_WIDTH, [](ControlBase& c, const M&) -> win::LRESULT { return c.width(); }},
      {MSG_GET_HEIGHT, [](ControlBase& c, const M&) -> win::LRESULT { return c.height(); }},
      {MSG_GET_LEFT, [](ControlBase& c, const M&) -> win::LRESULT { return c.left(); }},
      {MSG_GET_TOP, [](ControlBase& c, const M&) -> win::LRESULT { return c.top(); }},
      {MSG_SET_SIZE,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         // Names only the fields the message carries; the others stay unset in the request. The
         // handlers below build their requests the same way, so adding a field here would change
         // what the message touches.
         c.set_bounds({.width = m.w(), .height = m.l()});
         return 1;
       }},
      {MSG_SET_POSITION,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.set_bounds({.left = m.w(), .top = m.l()}, true);
         return 1;
       }},
      {MSG_SET_TOP_HEIGHT,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.set_bounds({.top = m.w(), .height = m.l()});
         return 1;
       }},
      {MSG_SET_LEFT_WIDTH,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.set_bounds({.left = m.w(), .width = m.l()});
         return 1;
       }},
      {MSG_SET_BOUNDS_HEIGHT,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.set_bounds({.height = m.w()});
         return 1;
       }},
      {MSG_SET_BOUNDS_WIDTH,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.set_bounds({.width = m.w()});
         return 1;
       }},
      {MSG_MOVE_LEFT,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.set_left(m.w(), true);
         if (m.lparam >= 1) c.redraw();
         return 1;
       }},
      {MSG_MOVE_TOP,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.set_top(m.w(), true);
         return 1;
       }},
      {MSG_SET_LEFT,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.move_resize({.left = m.w()}, m.lparam != 0);
         return 1;
       }},
      {MSG_SET_TOP,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.move_resize({.top = m.w()}, m.lparam != 0);
         return 1;
       }},
      {MSG_SET_WIDTH,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.move_resize({.width = m.w()}, m.lparam != 0);
         return 1;
       }},
      {MSG_SET_HEIGHT,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.move_resize({.height = m.w()}, m.lparam != 0);
         return 1;
       }},
      {MSG_MOVE_RESIZE,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         // An empty request keeps the current bounds, which leaves just the two flags to act: the
         // window redraw from wparam and the move of the children from lparam.
         c.move_resize({}, m.wparam != 0, m.lparam != 0);
         return 1;
       }},
    });
  }

  // Layer and refresh.
  static void add_layer(Table& table) {
    // Calls refresh, the step ControlPaint::end uses to bring the window up to date after drawing.
    // MSG_REFRESH_STATE calls redraw instead, so the two are not interchangeable.
    const PrivateHandler refresh = [](ControlBase& c, const M&) -> win::LRESULT {
      c.refresh();
      return 1;
    };
    table.insert({
      {MSG_CONTROL_REFRESH, refresh},
      {MSG_REFRESH, refresh},
      {MSG_REFRESH_STATE,
       [](ControlBase& c, const M&) -> win::LRESULT {
         c.redraw();
         return 1;
       }},
      {MSG_NEW_CONTROL_DC,
       [](ControlBase& c, const M&) -> win::LRESULT { return static_cast<win::LRESULT>(c.new_control_dc()); }},
      {MSG_GET_OFFSCREEN_DC,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         return static_cast<win::LRESULT>(c.offscreen_dc(m.wparam == 1));
       }},
      {MSG_BLIT_TO,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         return c.blit_to(static_cast<win::HDC>(m.wparam), m.l()) ? 1 : 0;
       }},
      {MSG_PIXEL_HIT_TEST,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         // An lparam of 1 makes this a query and wparam is ignored. Otherwise the flag is set, and
         // the answer is 1 even when it was just switched off.
         if (m.lparam == 1) return c.m_pixel_hit_test ? 1 : 0;
         c.m_pixel_hit_test = m.wparam == 1;
         return 1;
       }},
      {MSG_GET_CLICK_THROUGH, [](ControlBase& c, const M&) -> win::LRESULT { return c.m_mouse_transparent ? 1 : 0; }},
    });
  }

  // Texts and records.
  static void add_texts(Table& table) {
    table.insert({
      {MSG_TEXT_CHANGED,
       [](ControlBase& c, const M&) -> win::LRESULT {
         c.stop_animations();
         return 1;
       }},
      // Through the caption accessors, which a class whose caption is its content overrides.
      {MSG_SET_TEXT,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.set_caption(text_at(m.wparam));
         return 1;
       }},
      {MSG_GET_TEXT,
       [](ControlBase& c, const M&) -> win::LRESULT {
         // The answer must point at something that outlives this handler, so the caption is first
         // copied into a member. The next MSG_GET_TEXT overwrites it.
         c.m_text_copy = c.caption();
         return address_of(c.m_text_copy.c_str());
       }},
      {MSG_GET_KEY_TEXT,
       [](ControlBase& c, const M&) -> win::LRESULT {
         // Has a member of its own, so asking for the key text leaves an address answered by
         // MSG_GET_TEXT valid.
         c.m_key_text_copy = c.key_text();
         return address_of(c.m_key_text_copy.c_str());
       }},
      {MSG_SET_KEY_TEXT,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.set_key_text(text_at(m.wparam));
         return 1;
       }},
      {MSG_TYPE_TEXT,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         // Answers the member itself, with no copy in between, so setting the type text again
         // invalidates an address handed out earlier.
         if (m.lparam != 0) return address_of(c.m_type_text.c_str());
         c.m_type_text = text_at(m.wparam);
         return 1;
       }},
      {MSG_SET_RECORD_VALUE,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         if (ControlRecord* record = c.control_record()) record->user_value = m.w();
         return 1;
       }},
      {MSG_GET_RECORD_VALUE,
       [](ControlBase& c, const M&) -> win::LRESULT {
         const ControlRecord* record = c.control_record();
         // A missing record and a stored value of 0 give the same answer.
         return record != nullptr ? record->user_value : 0;
       }},
      {MSG_GET_STORED_TEXT, read_record_text<&ControlRecord::text_1>},
      {MSG_GET_RECORD_TEXT2, read_record_text<&ControlRecord::text_2>},
      {MSG_GET_RECORD_TEXT3, read_record_text<&ControlRecord::text_3>},
      {MSG_SET_STORED_TEXT, write_record_text<&ControlRecord::text_1>},
      {MSG_SET_RECORD_TEXT2, write_record_text<&ControlRecord::text_2>},
      {MSG_SET_RECORD_TEXT3, write_record_text<&ControlRecord::text_3>},
      {MSG_GET_CHILD_LIST,
       [](ControlBase& c, const M&) -> win::LRESULT {
         // The list is filled into a member so that its storage outlives the call; the next
         // request refills it and may move it.
         c.get_child_list(c.m_child_list_copy);
         return address_of(c.m_child_list_copy.data());
       }},
    });
  }

  // State, focus, identity and destruction.
  static void add_state(Table& table) {
    const PrivateHandler identity = [](ControlBase& c, const M&) -> win::LRESULT { return c.id(); };
    const PrivateHandler method_thunk = [](ControlBase& c, const M& m) -> win::LRESULT {
      return c.method_thunk(m.w(), m.l()).routine().id();
    };
    table.insert({
      {MSG_STATE_VALUE,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         if (m.wparam == 0) return c.get_state_value();
         // Any non-zero lparam is stored as 1, so 5 reads back as 1. The redraw follows even when
         // the value did not change.
         c.set_state_value(m.lparam != 0 ? 1 : 0);
         c.redraw();
         return 1;
       }},
      {MSG_HAS_HOST_WINDOW, [](ControlBase& c, const M&) -> win::LRESULT { return c.has_host_window(); }},
      {MSG_SET_WHEEL_TO_PARENT,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.m_wheel_to_parent = m.wparam != 0;
         return 1;
       }},
      {MSG_SET_FOCUS,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         // Only wparam 1 brings the control to the front; other values just move the focus. The
         // result of set_focus is dropped, so the sender gets 1 even if the host refused.
         c.set_focus(m.wparam == 1);
         return 1;
       }},
      {MSG_GET_EVENT_HANDLER,
       [](ControlBase& c, const M& m) -> win::LRESULT { return c.get_event_handler(m.w()).id(); }},
      {MSG_CUSTOM_DRAW,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         return c.answer_custom_draw_message(m.window, m.wparam, m.lparam);
       }},
      {MSG_GET_SELF, identity},
      {MSG_GET_OBJECT_POINTER, identity},
      {MSG_IDENTITY, identity},
      {MSG_GET_VARIABLE_POINTER, identity},
      {MSG_GET_METHOD_THUNK, method_thunk},
      {MSG_GET_METHOD_THUNK_ALT, method_thunk},
      {MSG_FONT_CHANGED,
       [](ControlBase& c, const M&) -> win::LRESULT {
         c.font_changed();
         return 1;
       }},
      {MSG_DESTROY,
       [](ControlBase& c, const M&) -> win::LRESULT {
         // Runs the whole WM_DESTROY path first, the destroyed event and then destroy, and returns
         // here before fire_destroy. The control object must therefore still exist after destroy
         // has run.
         send_control_message(c.get_index(), c.get_host_window(), win::WM_DESTROY, 0, 0);
         c.fire_destroy();
         return 1;
       }},
    });
  }

  // Cursor.
  static void add_cursor(Table& table) {
    table.insert({
      {MSG_SET_CURSOR,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         c.set_cursor(m.w());
         return 1;
       }},
      {MSG_SET_CURSOR_FILE,
       [](ControlBase& c, const M& m) -> win::LRESULT {
         // The empty first argument says no cursor number is given, so the text at wparam selects
         // the cursor.
         c.set_cursor(std::nullopt, text_at(m.wparam));
         return 1;
       }},
      {MSG_GET_CURSOR, [](ControlBase& c, const M&) -> win::LRESULT { return static_cast<win::LRESULT>(c.cursor()); }},
      {MSG_APPLY_WINDOW_CURSOR,
       [](ControlBase& c, const M&) -> win::LRESULT {
         // Changes the cursor of the window class, not of this control alone: every window of the
         // host's class is affected.
         win::SetClassLongA(c.get_host_window(), win::GCL_HCURSOR, static_cast<win::LONG>(c.cursor()));
         return 1;
       }},
    });
  }

  static Table table() {
    Table table;
    // Each function adds its group to the same map. Inserting keeps an entry that already exists,
    // so if two groups named the same message number, the one earlier in this list would win
    // without any error.
    for (void (*add)(Table&) : {add_colours, add_children, add_geometry, add_layer, add_texts, add_state, add_cursor}) {
      add(table);
    }
    return table;
  }
};

ControlBase::PrivateHandler ControlBase::private_handler(win::UINT message) {
  // Built once, on the first lookup, and shared by all controls. It is constant afterwards, so
  // lookups need no lock; a handler must keep its per-control state in the control it is passed.
  static const PrivateHandlers::Table table = PrivateHandlers::table();
  const auto found = table.find(message);
  // Null tells handle_message to fall back to its default answer of 1.
  return found != table.end() ? found->second : nullptr;
}

}  // namespace toolkit
