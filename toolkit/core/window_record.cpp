/*
 * Manages the controls of one window record, from binding an object to emptying the record for
 * reuse. Controls are named by indices from 1, with 0 standing for the window, and the same index
 * finds a control's record and its callbacks in two parallel vectors. attach_control obtains a
 * record, connects the object to it and then places the index in the drawing order and the
 * parent's children. Both ways of emptying the record end the control timers first.
 */
#include "toolkit/core/window_record.h"

#include <algorithm>

#include "platform/win/user.h"
#include "toolkit/core/events.h"
#include "toolkit/core/ui_object.h"

namespace toolkit {

// The pointer leads into the vector, so it must not be kept across a call that may append a
// control.
ControlRecord* WindowRecord::control(std::int32_t index) {
  if (index < 1 || index > control_count()) return nullptr;
  return &controls[static_cast<std::size_t>(index - 1)];
}

const ControlRecord* WindowRecord::control(std::int32_t index) const {
  if (index < 1 || index > control_count()) return nullptr;
  return &controls[static_cast<std::size_t>(index - 1)];
}

ControlThunks* WindowRecord::thunks(std::int32_t index) {
  if (index < 1 || index > static_cast<std::int32_t>(control_thunks.size())) return nullptr;
  return &control_thunks[static_cast<std::size_t>(index - 1)];
}

// The lowest free index wins: with three controls and the second free the answer is 2, with none
// free it is 4. The object number and callbacks are left for attach_control to set.
std::int32_t WindowRecord::add_control_record(win::HWND host, std::int32_t control_type, const win::RECT& bounds,
                                              std::int32_t parent_index, std::int32_t focusable,
                                              std::int32_t clip_inset, std::int32_t clip_corner) {
  std::int32_t index = 0;
  for (std::int32_t i = 1; i <= control_count(); ++i) {
    if (controls[static_cast<std::size_t>(i - 1)].is_free) {
      index = i;
      break;
    }
  }
  if (index == 0) {
    // Both vectors grow together, so that one index fits both.
    controls.emplace_back();
    control_thunks.emplace_back();
    index = control_count();
  }
  ControlRecord& record = controls[static_cast<std::size_t>(index - 1)];
  record.is_free = false;
  record.host_hwnd = host;
  record.parent_index = parent_index;
  record.index = index;
  record.visible = 1;
  record.disabled = 0;
  record.focusable = focusable;
  record.control_type = control_type;
  record.bounds = bounds;
  record.clip_inset = clip_inset;
  record.clip_corner = clip_corner;
  record.mouse_state = MOUSE_STATE_NORMAL;
  record.text_1.clear();
  record.text_2.clear();
  record.text_3.clear();
  record.user_value = 0;
  record.anchor = AnchorRecord{};
  record.custom_draw_args = CustomDrawArgs{};
  record.children.clear();
  for (const TimerEntry& t : record.timers) win::KillTimer(0, t.timer_id);
  record.timers.clear();
  return index;
}

ControlThunks ControlThunks::of(UiObject& control) {
  return {control.make_paint_thunk(),  control.make_event_lookup_thunk(),     control.make_message_thunk(),
          control.make_timer_thunk(),  control.make_animation_timer_thunk(), control.make_aux_thunk(),
          control.make_filter_thunk()};
}

std::int32_t WindowRecord::attach_control(UiObject& object, win::HWND host, std::int32_t window_index,
                                          const ControlPlacement& p) {
  const std::int32_t index = add_control_record(host, p.control_type, p.bounds, p.parent_index, p.focusable,
                                                p.clip_inset, p.clip_corner);
  controls[static_cast<std::size_t>(index - 1)].control_object = object.id();
  // Must follow add_control_record, which clears the record's children and would wipe what the
  // object hands over.
  object.move_into_record(controls[static_cast<std::size_t>(index - 1)]);
  control_thunks[static_cast<std::size_t>(index - 1)] = ControlThunks::of(object);
  object.set_host_window(host);
  object.set_window_index(window_index);
  object.set_parent_index(p.parent_index);
  object.set_index(index);
  if (p.parent_index == 0) {
    draw_order.push_back(index);
    return index;
  }
  // Looked up only now, because appending the new record may have moved the parent's. Without a
  // parent record the control stays bound but enters no drawing order.
  ControlRecord* parent = control(p.parent_index);
  if (parent == nullptr) return index;
  // A child is drawn right after its parent's last child, or right after its parent.
  const std::int32_t anchor = parent->children.empty() ? p.parent_index : parent->children.back();
  // With order 1, 2 and a first child 3 under control 1, the anchor is 1 and the order becomes 1,
  // 3, 2; a second child 4 is anchored at 3, giving 1, 3, 4, 2.
  const auto at = std::find(draw_order.begin(), draw_order.end(), anchor);
  if (at != draw_order.end()) draw_order.insert(at + 1, index);
  if (!parent->children.empty() && parent->children.front() == 0) {
    parent->children.front() = index;
  } else {
    parent->children.push_back(index);
  }
  return index;
}

void WindowRecord::end_control_timers() {
  for (ControlRecord& c : controls) {
    for (const TimerEntry& t : c.timers) win::KillTimer(0, t.timer_id);
    c.timers.clear();
  }
}

void WindowRecord::reset_for_new_owner() {
  // Has to precede clearing the controls, whose records hold the only timer ids used to kill them.
  end_control_timers();
  controls.clear();
  control_thunks.clear();
  embedded_windows.clear();
  hosted_windows.clear();
  draw_order.clear();
  top_layer.clear();
  custom_draw_args = CustomDrawArgs{};
}

// Drawing order, top layer and custom-draw labels are not emptied here; reset_for_new_owner does
// that.
void WindowRecord::give_back() {
  wndproc_thunk = MethodThunk{};
  for (ControlRecord& c : controls) c.mouse_state = MOUSE_STATE_NORMAL;
  end_control_timers();
  embedded_windows.clear();
  controls.clear();
  control_thunks.clear();
  hosted_windows.clear();
  cursor_claimed = 0;
  is_free = true;
  hwnd = 0;
  is_modal = false;
}

}  // namespace toolkit
