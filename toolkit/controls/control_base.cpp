// ControlBase: construction, copies, the window-procedure frame, creation, lookup and binding.
#include "toolkit/controls/control_base.h"

#include <string>

#include "platform/win/user.h"
#include "toolkit/controls/control_internal.h"
#include "toolkit/core/events.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"

namespace toolkit {

// One routine serves every control: the function's static is built on the first call, and the
// reference lets a caller install a hook by assigning to it. While it is empty, no notification
// goes out.
support::Routine& control_lifecycle_hook() {
  static support::Routine hook;
  return hook;
}

void notify_control_lifecycle(win::HWND host, std::int32_t parent, std::int32_t index, std::int32_t type,
                              bool destroyed, const UiObject& object) {
  const support::Routine& hook = control_lifecycle_hook();
  if (!hook) return;
  support::invoke_with_args(hook, {static_cast<support::Value>(host), parent, index, type, destroyed ? 1 : 0,
                                   object.id()});
}

// Turns a position relative to the parent into window coordinates. With a parent origin of (100,
// 50), left 10 and top 5 give (110, 55); without a parent the values are window coordinates
// already.
win::POINT parent_origin(win::HWND host, std::int32_t parent, std::int32_t left, std::int32_t top) {
  if (parent <= 0) return {left, top};
  // The parent is asked first because its client area need not start at its rectangle's corner. An
  // answer that holds no rectangle falls through to the bounds in its record.
  const win::LRESULT answer = send_control_message(parent, host, MSG_GET_CLIENT_ORIGIN, 0, 0);
  if (answer == 0 || answer == -1) return {left, top};
  if (std::optional<win::RECT> origin = rect_from_message(answer)) return {origin->left + left, origin->top + top};
  // A parent of another kind: its rectangle as its record holds it.
  WindowRecord* window = window_record_of(host);
  const ControlRecord* record = window != nullptr ? window->control(parent) : nullptr;
  if (record == nullptr) return {left, top};
  return {record->bounds.left + left, record->bounds.top + top};
}

ControlBase::ControlBase() = default;

ControlBase::~ControlBase() = default;

void ControlBase::release_members() {
  UiObject::release_members();
  m_animations.discard();
  m_thunk_cache.clear();
  release_cursor();
  m_text_copy.clear();
  m_key_text_copy.clear();
  m_type_text.clear();
  m_child_list_copy.clear();
  m_captured_image.clear();
  m_unbound_font.face.clear();
}

win::LRESULT ControlBase::window_proc(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam) {
  // Read once, so both hook phases report the same index even when the handling between them
  // changes it.
  const std::int32_t index = get_index();
  run_message_hook(message_hook(), message_hook_phase(), MESSAGE_HOOK_BEFORE, window, index, message, wparam, lparam);
  // A filter answer of 1 ends the message here with 0: the end-of-input steps, the class's
  // handling and the after phase are all skipped.
  if (filter_message(window, message, wparam, lparam) == 1) return 0;
  if (message == win::WM_DESTROY) {
    // Input ends first, while the class still has the state it needs to let go of a press or a
    // timer; on_window_end then resets that state.
    end_input(InputEnd::Destroyed);
    on_window_end();
  } else if (message == win::WM_SHOWWINDOW && wparam == 0) {
    end_input(InputEnd::Hidden);
  }
  if (std::optional<win::LRESULT> own = on_message(window, message, wparam, lparam)) return *own;
  // Input messages return here because their path runs the hook's after phase and the common
  // handling itself; going on would run both twice.
  if (std::optional<win::LRESULT> typed = dispatch_input(window, message, wparam, lparam)) return *typed;
  run_message_hook(message_hook(), message_hook_phase(), MESSAGE_HOOK_AFTER, window, index, message, wparam, lparam);
  return handle_message(window, message, wparam, lparam);
}

std::optional<win::LRESULT> ControlBase::on_message(win::HWND, win::UINT, win::WPARAM, win::LPARAM) {
  return std::nullopt;
}

// Goes straight to the common handling, without the hook phases, the filter or on_message, so a
// class can call it from its own handling without re-entering the frame.
win::LRESULT ControlBase::call_handle_message(win::HWND window, win::UINT message, win::WPARAM wparam,
                                              win::LPARAM lparam) {
  return handle_message(window, message, wparam, lparam);
}

// An empty result means creation may go on. The index is tested first, so a control that already
// exists answers it whatever host is passed.
std::optional<std::int32_t> ControlBase::creation_answer(win::HWND host) const {
  if (get_index() > 0) return get_index();
  if (window_index_of(host) < 1) return 0;
  return std::nullopt;
}

std::optional<std::int32_t> ControlBase::begin_create(win::HWND host) {
  if (auto answer = creation_answer(host)) return answer;
  set_host_window(host);
  return std::nullopt;
}

std::int32_t ControlBase::create_control(win::HWND host, const CreateOptions& o) {
  if (get_index() > 0) return get_index();
  const std::int32_t window_index = window_index_of(host);
  set_window_index(window_index);
  if (window_index <= 0) return 0;
  WindowRecord* window = window_record_of(host);
  // Fills an unset width or height from the defaults (100 x 60), which is what makes the two
  // dereferences below valid.
  const Placement place = o.place.sized(CreateOptions::DEFAULT_SIZE);
  std::int32_t parent = place.parent;
  const ControlRecord* parent_record = window->control(parent);
  // A parent index without a live record becomes 0, so the control is placed directly on the
  // window.
  if (parent_record == nullptr || parent_record->is_free) parent = 0;

  set_host_window(host);
  const std::int32_t width = *place.width;
  const std::int32_t height = *place.height;
  set_key_text("0");
  const win::POINT at = parent_origin(host, parent, place.left, place.top);
  const SkinState& skin = o.skin != nullptr ? *o.skin : shadow_skin();
  set_geometry({.x = at.x,
                .y = at.y,
                .left = place.left,
                .top = place.top,
                .width = width,
                .height = height,
                .shadow_enabled = skin.is_ready(),
                .shadow_skin = &skin,
                .visible = o.visible ? 1 : 0,
                .disabled = o.disabled ? 1 : 0,
                .clip_inset = o.border_width,
                .clip_corner = o.corner_radius});
  store_caption(o.caption);
  m_back_colour = o.back_colour;
  m_second_colour = o.second_colour;

  // The bounds are in window coordinates: 80 x 25 at (110, 55) is recorded as {110, 55, 190, 80}.
  // The clip values are read back from the object because unset options keep the ones it had.
  const std::int32_t index = attach_to_window(host, {.control_type = o.type,
                                                     .bounds = {at.x, at.y, at.x + width, at.y + height},
                                                     .parent_index = parent,
                                                     .focusable = o.focusable ? 1 : 0,
                                                     .clip_inset = clip_inset(),
                                                     .clip_corner = clip_corner()});
  if (index == 0) return 0;
  // Fetched again after attaching, which may have sent a message to a container parent; the record
  // reference is taken only now that the record exists.
  window = window_record_of(host);
  ControlRecord& record = *window->control(index);
  record.visible = o.visible ? 1 : 0;
  record.disabled = o.disabled ? 1 : 0;
  // A record taken over from a destroyed control starts clean: shown unless asked otherwise, no
  // font of its own and no binding of the control before.
  record.created_hidden = !o.visible;
  record.font = FontSpec{};
  record.binding = 0;
  m_type_text = std::to_string(o.type);
  // Only visible is cleared here. A control requested visible under a hidden parent ends with
  // visible 0 and created_hidden false, which tells it apart from one created hidden on request.
  if (o.visible && parent > 0) {
    const ControlRecord* p = window->control(parent);
    if (p != nullptr && p->visible == 0) record.visible = 0;  // hidden with its parent, not by request
  }
  // Sent once the record is filled in, so the hook sees the control's final values, and before the
  // first paint.
  notify_control_lifecycle(host, parent, index, o.type, false, *this);
  m_saved_host_proc = win::GetPropA(host, PROP_PREVIOUS_PROC);
  redraw();
  return index;
}

std::int32_t ControlBase::attach_to_window(win::HWND host, const ControlPlacement& placement) {
  const std::int32_t window_index = window_index_of(host);
  WindowRecord* window = window_record_of(host);
  if (window_index <= 0 || window == nullptr) return 0;
  const std::int32_t index = window->attach_control(*this, host, window_index, placement);
  if (index == 0) return 0;
  // The rectangle travels as the address of a shared buffer, so the parent has to read it during
  // the call; a later request may overwrite it.
  win::RECT& local = move_rect_buffer();
  local = get_local_bounds();
  notify_container_parent(host, placement.parent_index, index, MSG_CHILD_ADDED, reinterpret_cast<win::LPARAM>(&local));
  return index;
}

void ControlBase::notify_container_parent(win::HWND host, std::int32_t parent, std::int32_t index, win::UINT message,
                                          win::LPARAM lparam) {
  const WindowRecord* window = window_record_of(host);
  const ControlRecord* parent_record = window != nullptr && parent > 0 ? window->control(parent) : nullptr;
  if (parent_record == nullptr || parent_record->control_type != CT_CONTAINER) return;
  send_control_message(parent, host, message, static_cast<win::WPARAM>(index), lparam);
}

MethodThunk ControlBase::filter_thunk() {
  WindowRecord* window = WindowTable::global().record(host_window_index());
  ControlThunks* thunks = window != nullptr ? window->thunks(get_index()) : nullptr;
  return thunks != nullptr ? thunks->filter : MethodThunk{};
}

std::int32_t ControlBase::host_window_index() {
  const std::int32_t cached = window_index();
  // A cached index from 1 to the table's count is used as it is. Anything else is looked up from
  // the host and cached again, even when the result is 0.
  if (cached >= 1 && cached <= WindowTable::global().count()) return cached;
  const std::int32_t fresh = window_index_of(get_host_window());
  set_window_index(fresh);
  return fresh;
}

UiObject* ControlBase::control_object_by_id(UiVariable& variable, win::HWND window, std::int64_t id) {
  UiObject* target = nullptr;
  WindowRecord* record = window_record_of(window);
  // Control indexes win over object numbers: with 12 controls, id 5 is the control at index 5 and
  // id 40 the object numbered 40. A freed index designates nothing and is not retried as an object
  // number.
  if (record != nullptr && id >= 1 && id <= record->control_count()) {
    const ControlRecord* control = record->control(static_cast<std::int32_t>(id));
    if (!control->is_free) target = UiObject::from_id(control->control_object);
  } else if (id != 0 && id != -1) {
    // Any other number designates a live object by its number; an unknown one designates nothing.
    target = UiObject::from_id(id);
  }
  if (target == nullptr) return nullptr;
  // Taken before the rebind, which replaces it. It is null when the variable held no object, even
  // though the rebind took place.
  UiObject* previous = variable.get();
  variable.rebind(target);
  return previous;
}

bool ControlBase::assign_object(UiVariable& variable, UiObject* object) {
  if (object == nullptr) return false;
  variable.rebind(object);
  return true;
}

UiObject* ControlBase::bind_to_control(UiVariable& variable, win::HWND window, std::int64_t id) {
  if (window_index() < 1 || window_index() > WindowTable::global().count()) set_window_index(window_index_of(window));
  // If this control already remembers an object, the variable gets it back first. The control
  // designated next then remembers that original object, not this one, and repeated binding does
  // not build a chain.
  if (m_bound_object != 0) assign_object(variable, UiObject::from_id(m_bound_object));
  UiObject* previous = control_object_by_id(variable, window, id);
  if (previous == nullptr) return nullptr;
  auto* now = dynamic_cast<ControlBase*>(variable.get());
  if (now != nullptr) {
    // Kept as an object number in both the control and its record, and looked up again by unbind.
    // A designated object that is not a control remembers nothing.
    now->m_bound_object = previous->id();
    if (ControlRecord* record = now->control_record()) record->binding = previous->id();
  }
  return previous;
}

bool ControlBase::unbind(UiVariable& variable, std::int64_t id) {
  const std::int32_t w = host_window_index();
  WindowRecord* window = WindowTable::global().record(w);
  // The id counts only when this object has no index of its own.
  const std::int32_t index = get_index() > 0 ? get_index() : static_cast<std::int32_t>(id);
  ControlRecord* record = window != nullptr ? window->control(index) : nullptr;
  std::int32_t saved = m_bound_object;
  if (record != nullptr) {
    // The record's number wins over the member's: with 7 in the record and 3 in the member, object
    // 7 is restored. Both are cleared, so a binding is given back once.
    if (record->binding != 0) saved = record->binding;
    record->binding = 0;
  }
  m_bound_object = 0;
  return assign_object(variable, UiObject::from_id(saved));
}

}  // namespace toolkit
