// ControlBase: position, size, visibility, disabled flag, caption and colours.
#include <vector>

#include "platform/win/user.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/controls/control_base.h"
#include "toolkit/controls/control_internal.h"
#include "toolkit/core/events.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/window_table.h"

namespace toolkit {

namespace {

// Height goes in the high 16 bits and width in the low 16, the layout WM_SIZE uses: 300 by 200
// gives 0x00C8012C. The mask keeps a width beyond 16 bits from spilling into the height.
win::LPARAM packed_size(std::int32_t width, std::int32_t height) {
  return static_cast<win::LPARAM>((static_cast<std::uint32_t>(height) << 16) |
                                   (static_cast<std::uint32_t>(width) & 0xFFFF));
}

}  // namespace

// ---- position and size ----

std::int32_t ControlBase::set_left(std::int32_t value) { return set_left(value, true); }

// Stores nothing itself. The whole target rectangle goes to the control as WM_MOVE, with wparam 2
// to redraw and 1 not to, and the result is read back afterwards, so the caller gets the position
// the handler left. With left 10 and width 100, a value of 30 sends edges 30 and 130. Index 0
// sends nothing and returns 0.
std::int32_t ControlBase::set_left(std::int32_t value, bool redraw) {
  if (get_index() == 0) return 0;
  // The message carries only the buffer's address, so the rectangle must stay in place until the
  // send returns.
  win::RECT& rect = move_rect_buffer();
  rect = {value, top(), value + width(), top() + height()};
  send_control_message(get_index(), get_host_window(), win::WM_MOVE, redraw ? 2 : 1,
                       reinterpret_cast<win::LPARAM>(&rect));
  return left();
}

std::int32_t ControlBase::set_top(std::int32_t value) { return set_top(value, true); }

// The vertical twin of set_left: the height is kept by moving both edges, so top 20 and height 50
// with a value of 40 sends 40 and 90.
std::int32_t ControlBase::set_top(std::int32_t value, bool redraw) {
  if (get_index() == 0) return 0;
  win::RECT& rect = move_rect_buffer();
  rect = {left(), value, left() + width(), value + height()};
  send_control_message(get_index(), get_host_window(), win::WM_MOVE, redraw ? 2 : 1,
                       reinterpret_cast<win::LPARAM>(&rect));
  return top();
}

std::int32_t ControlBase::set_width(std::int32_t value) { return set_width(value, true); }

// Unlike a move, the new width is stored here and WM_SIZE only reports it. A negative or unchanged
// value sends no message and redraws nothing, and the current width is returned.
std::int32_t ControlBase::set_width(std::int32_t value, bool redraw) {
  if (get_index() == 0) return 0;
  if (value >= 0 && value != width()) {
    // Stored before the send, because the packed size is read back through width() and height().
    set_geometry({.width = value});
    send_control_message(get_index(), get_host_window(), win::WM_SIZE, 1, packed_size(width(), height()));
    if (redraw) redraw_host();
  }
  return width();
}

std::int32_t ControlBase::set_height(std::int32_t value) { return set_height(value, true); }

// Follows the same rules as set_width; only the height field is given to set_geometry.
std::int32_t ControlBase::set_height(std::int32_t value, bool redraw) {
  if (get_index() == 0) return 0;
  if (value >= 0 && value != height()) {
    set_geometry({.height = value});
    send_control_message(get_index(), get_host_window(), win::WM_SIZE, 1, packed_size(width(), height()));
    if (redraw) redraw_host();
  }
  return height();
}

// A control inside another asks its parent to refresh and stops there. A control directly on the
// window has the window redraw first and then present the result through a WM_PAINT sent straight
// to the host.
void ControlBase::redraw_host() {
  const win::HWND host = get_host_window();
  if (get_parent_index() > 0) {
    send_control_message(get_parent_index(), host, MSG_CONTROL_REFRESH, 0, 0);
    return;
  }
  send_window_message(host, MSG_WINDOW_REDRAW, 0, 0);
  win::SendMessageA(host, win::WM_PAINT, 0, PAINT_PRESENT_ONLY);
}

// Values not given keep their current ones, so a change of left alone still passes a full
// rectangle on. Asking for the window redraw implies a repaint of the control.
void ControlBase::set_bounds(const BoundsChange& bounds, bool redraw_window, bool repaint) {
  const std::int32_t new_left = bounds.left.value_or(left());
  const std::int32_t new_top = bounds.top.value_or(top());
  const std::int32_t new_width = bounds.width.value_or(width());
  const std::int32_t new_height = bounds.height.value_or(height());
  apply_bounds({new_left, new_top, new_width, new_height}, redraw_window, repaint || redraw_window);
  // Mode 3 only tells a container parent; the control is not moved again.
  win::RECT& rect = move_rect_buffer();
  // Filled only after apply_bounds, which writes the children's rectangles into the same buffer.
  // Sizes become edges here: 10, 20 with 100 by 50 gives 10, 20, 110, 70.
  rect = {new_left, new_top, new_left + new_width, new_top + new_height};
  send_control_message(get_index(), get_host_window(), win::WM_MOVE, 3, reinterpret_cast<win::LPARAM>(&rect));
}

// Stores position and size in one step, without painting or touching children, and tells whether
// the size changed. Left and top are relative to the parent, while x and y are the window position
// that parent_origin works out from them.
bool ControlBase::place(const BoundsChange& bounds) {
  // The old size is read before set_geometry overwrites it; the comparison below depends on that.
  const std::int32_t old_width = width();
  const std::int32_t old_height = height();
  const std::int32_t new_left = bounds.left.value_or(left());
  const std::int32_t new_top = bounds.top.value_or(top());
  const std::int32_t new_width = bounds.width.value_or(old_width);
  const std::int32_t new_height = bounds.height.value_or(old_height);
  const win::POINT at = parent_origin(get_host_window(), get_parent_index(), new_left, new_top);
  set_geometry(
      {.x = at.x, .y = at.y, .left = new_left, .top = new_top, .width = new_width, .height = new_height});
  const bool resized = new_width != old_width || new_height != old_height;
  if (resized) {
    // A pure move sends no WM_SIZE. The wparam is 0 here and 1 in set_width and set_height.
    send_control_message(get_index(), get_host_window(), win::WM_SIZE, 0, packed_size(new_width, new_height));
  }
  return resized;
}

// The order matters: the control is placed first, so its children find the new origin, and
// painting comes last, when all positions are settled.
void ControlBase::apply_bounds(const BoundsChange& bounds, bool redraw_window, bool repaint) {
  if (get_index() == 0 || control_record() == nullptr) return;
  place(bounds);
  // Each child is placed again from its own position relative to this control's new origin.
  const win::HWND host = get_host_window();
  // The loop runs over its own copy, since the messages sent in it could lead to a change of the
  // child list.
  const std::vector<std::int32_t> kids = children();
  for (std::int32_t child : kids) {
    const win::LRESULT answer = send_control_message(child, host, MSG_GET_LOCAL_RECT, 0, 0);
    win::LPARAM rect = 0;
    // The child's answer is copied into the move buffer before its address is sent back. A child
    // that answers with no rectangle still gets WM_MOVE, with lparam 0.
    if (std::optional<win::RECT> local = rect_from_message(answer)) {
      move_rect_buffer() = *local;
      rect = reinterpret_cast<win::LPARAM>(&move_rect_buffer());
    }
    send_control_message(child, host, win::WM_MOVE, 0, rect);
  }
  // A hidden control has moved itself and its children by now; only the painting is skipped.
  if (is_visible() == 0) return;
  // The control paints its own layer quietly before the host is redrawn, so that the redraw can
  // show the new drawing.
  if (repaint || redraw_window) paint(PAINT_QUIET);
  if (redraw_window) redraw_host();
}

// A lighter path than apply_bounds: nothing is painted here, children get MSG_MOVE_RESIZE without
// a rectangle, and the window is at most asked to refresh its state.
void ControlBase::move_resize(const BoundsChange& bounds, bool redraw_window, bool move_children) {
  ControlRecord* record = control_record();
  if (get_index() == 0 || record == nullptr) return;
  place(bounds);
  const win::HWND host = get_host_window();
  if (move_children) {
    const std::vector<std::int32_t> kids = control_record()->children;
    for (std::int32_t child : kids) send_control_message(child, host, MSG_MOVE_RESIZE, 0, 1);
  }
  if (redraw_window) send_window_message(host, MSG_REFRESH_STATE, 0, 0);
}

// Subtracts the control's window position: with x at 100, window position 130 is local 30, and a
// negative result lies left of the control.
std::int32_t ControlBase::to_local_x(std::int32_t window_x) const { return window_x - get_x(); }
std::int32_t ControlBase::to_local_y(std::int32_t window_y) const { return window_y - get_y(); }

// ---- visibility and state ----

std::int32_t ControlBase::set_visible(std::int32_t flag) { return set_visible(flag, true); }

// Leaves the visible flag to the WM_SHOWWINDOW handler. The return value is the state asked for in
// that message, so showing a control under a hidden ancestor returns 0.
std::int32_t ControlBase::set_visible(std::int32_t flag, bool redraw) {
  if (get_index() == 0) return 0;
  WindowRecord* window = window_record_of(get_host_window());
  ControlRecord* record = control_record();
  if (window == nullptr || record == nullptr) return 0;
  std::int32_t value = flag != 0 ? 1 : 0;
  win::LPARAM refresh = redraw ? 1 : 0;
  if (value != 0) {
    // Shown under a hidden ancestor: stays hidden, and is no longer hidden by request.
    std::int32_t steps = window->control_count();
    // Starts at the parent, not at the control itself. The step count, capped at the window's
    // number of controls, ends the walk even if the parent links form a loop.
    for (const ControlRecord* up = window->control(record->parent_index); up != nullptr && steps-- > 0;
         up = window->control(up->parent_index)) {
      if (up->visible == 0) {
        record->created_hidden = false;
        value = 0;
        // Marks in the message that an ancestor forced the 0; together with the redraw bit the
        // lparam is 0x10001.
        refresh |= 0x10000;
        break;
      }
    }
  }
  send_control_message(get_index(), get_host_window(), win::WM_SHOWWINDOW, static_cast<win::WPARAM>(value), refresh);
  return value;
}

std::int32_t ControlBase::set_disabled(std::int32_t flag) {
  ControlRecord* record = control_record();
  if (get_index() == 0 || record == nullptr) return 0;
  store_disabled(flag);
  // Enabling also resets the mouse state to normal, whatever it was before, and it is set ahead of
  // the redraw so the paint sees it.
  record->mouse_state = flag != 0 ? MOUSE_STATE_DISABLED : MOUSE_STATE_NORMAL;
  redraw();
  return is_disabled();
}

std::string ControlBase::text() const { return get_caption_text(); }

// The caption is stored even at index 0, but the message and the redraw need an index above 0.
// With redraw_now false, MSG_TEXT_CHANGED is not sent either.
std::string ControlBase::set_text(const std::string& text, bool redraw_now) {
  store_caption(text);
  if (redraw_now && get_index() > 0) {
    send_control_message(get_index(), get_host_window(), MSG_TEXT_CHANGED, 0, 0);
    redraw();
  }
  return get_caption_text();
}

// A missing flag counts as 1 and redraws; only an explicit 0 stores the caption silently.
std::string ControlBase::set_caption(const std::string& text, std::optional<std::int32_t> redraw_now) {
  return set_text(text, redraw_now.value_or(1) != 0);
}

void ControlBase::set_destroyed_handler(const support::Routine& routine) { store_handler(EVENT_DESTROYED, routine); }
// Registers under EVENT_DESTROYED too; there is no separate event for closing here.
void ControlBase::set_closed_handler(const support::Routine& routine) { set_destroyed_handler(routine); }

// ---- colours ----

void ControlBase::set_colours(std::optional<std::int32_t> back, std::optional<std::int32_t> second) {
  // Neither colour causes a paint here; the caller redraws when needed.
  store_given(m_back_colour, back);
  store_given(m_second_colour, second);
}

std::int32_t ControlBase::back_colour() const { return m_back_colour; }

// The value matters beyond drawing: draw_flags changes its hit-test flags only while this is -1 or
// when it is passed transparent as true.
std::int32_t ControlBase::set_back_colour(std::int32_t colour, bool redraw_now) {
  m_back_colour = colour;
  if (redraw_now) redraw();
  return m_back_colour;
}

std::int32_t ControlBase::second_colour() const { return m_second_colour; }

// Stored before the redraw so that the paint already uses it. With redraw_now false the old
// drawing stays until the next paint.
std::int32_t ControlBase::set_second_colour(std::int32_t colour, bool redraw_now) {
  m_second_colour = colour;
  if (redraw_now) redraw();
  return m_second_colour;
}

std::int32_t ControlBase::second_colour_value() const { return m_second_colour; }
std::int32_t ControlBase::aux_value() const { return m_aux_value; }
void ControlBase::set_aux_value(std::int32_t value) { m_aux_value = value; }

}  // namespace toolkit
