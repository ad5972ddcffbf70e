/*
 * Keeps the state that windows and controls share, and decides at each access whether a datum
 * lives in the object or in its control record. control_record() makes that choice by looking the
 * record up afresh in the window table, and the placement, flag, child and custom-draw accessors
 * build on it. Position and size setters end in set_geometry(), visibility is carried down to the
 * children by apply_visible(), and get_event_handler() turns to the parent when the object has no
 * routine. Numbered callbacks reach the same members through a method table. The record takes over
 * only once host window and index are set and the record names this object; until then the
 * object's own values count.
 */
#include "toolkit/core/ui_object.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/win/user.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/core/events.h"
#include "toolkit/core/glow_bitmap.h"
#include "toolkit/core/skin_shadow.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/window_table.h"

namespace toolkit {

namespace {

using support::Routine;
using support::Value;

// The handler member of each event number: the ones that record a control's mouse state.
std::optional<std::int32_t> mouse_state_of_lookup(std::int32_t event) {
  // Gaining the focus counts as hover and losing it as normal, so keyboard and pointer share one
  // state.
  switch (event) {
    case EVENT_LEFT_DOWN: return MOUSE_STATE_PRESSED;
    case EVENT_LEFT_UP: return MOUSE_STATE_RELEASED;
    case EVENT_MOUSE_ENTER:
    case EVENT_FOCUS_GAINED: return MOUSE_STATE_HOVER;
    case EVENT_MOUSE_LEAVE:
    case EVENT_FOCUS_LOST: return MOUSE_STATE_NORMAL;
    // No value means that the event leaves the recorded mouse state as it is, which differs from
    // recording the normal state.
    default: return std::nullopt;
  }
}

// This number lies inside the valid range but has no handler: store_handler() drops it and
// get_event_handler() treats its routine as empty.
constexpr std::int32_t NO_EVENT = 7;

// GetWindowLongA answers 0 on failure, so a window that no longer exists counts as not layered.
bool is_layered_window(win::HWND window) {
  return (static_cast<win::DWORD>(win::GetWindowLongA(window, win::GWL_EXSTYLE)) & win::WS_EX_LAYERED) != 0;
}

// A valid number is used directly as an index into m_handlers, which has 18 places, so EVENT_TIMER
// must not exceed 17 unless the array grows with it.
bool valid_event(std::int32_t event) { return event >= 0 && event <= EVENT_TIMER; }

// A value the caller left out reads as 0, so the operations below may be called with fewer values
// than they take.
Value arg(std::span<const Value> args, std::size_t i) { return i < args.size() ? args[i] : 0; }
std::int32_t arg32(std::span<const Value> args, std::size_t i) { return static_cast<std::int32_t>(arg(args, i)); }
win::HWND arg_hwnd(std::span<const Value> args, std::size_t i) { return static_cast<win::HWND>(arg(args, i)); }

// Keeps a missing value apart from a given 0, which arg32() cannot do.
std::optional<std::int32_t> optional_arg(std::span<const Value> args, std::size_t i) {
  if (i < args.size()) return arg32(args, i);
  return std::nullopt;
}

// Most slots call a virtual member through self, so a derived class that overrides the member is
// reached without setting the slot again. The lambdas only convert the numeric values to the
// Windows types.
MethodTable make_class_methods() {
  MethodTable t;
  t.set(Slot::WindowProc, [](UiVariable& self, std::span<const Value> a) -> Value {
    return self->window_proc(arg_hwnd(a, 0), static_cast<win::UINT>(arg(a, 1)), static_cast<win::WPARAM>(arg(a, 2)),
                             arg(a, 3));
  });
  t.set(Slot::Paint, [](UiVariable& self, std::span<const Value> a) -> Value {
    // Called with the reason alone, the paint gets no step; called with the reason and a 0, it
    // gets a step of {0, 0}. PaintReason tells the two apart.
    self->paint(PaintReason::from_callback(arg32(a, 0), optional_arg(a, 1), optional_arg(a, 2)));
    return 0;
  });
  // A routine cannot cross the numeric callback, so its number is returned and the receiver turns
  // it back with Routine::from_id().
  t.set(Slot::EventLookup,
        [](UiVariable& self, std::span<const Value> a) -> Value { return self->get_event_handler(arg32(a, 0)).id(); });
  t.set(Slot::Timer, [](UiVariable& self, std::span<const Value> a) -> Value {
    self->on_timer(arg_hwnd(a, 0), static_cast<win::UINT>(arg(a, 1)), static_cast<win::UINT_PTR>(arg(a, 2)),
                   static_cast<win::DWORD>(arg(a, 3)));
    return 0;
  });
  t.set(Slot::AnimationTimer, [](UiVariable& self, std::span<const Value> a) -> Value {
    self->on_animation_timer(arg_hwnd(a, 0), static_cast<win::UINT>(arg(a, 1)), static_cast<win::UINT_PTR>(arg(a, 2)),
                             static_cast<win::DWORD>(arg(a, 3)));
    return 0;
  });
  t.set(Slot::Aux, [](UiVariable& self, std::span<const Value> a) -> Value {
    return self->on_aux_callback(arg(a, 0), arg(a, 1), arg(a, 2));
  });
  t.set(Slot::Filter, [](UiVariable& self, std::span<const Value> a) -> Value {
    return self->filter_message(arg_hwnd(a, 0), static_cast<win::UINT>(arg(a, 1)), static_cast<win::WPARAM>(arg(a, 2)),
                                arg(a, 3));
  });
  return t;
}

}  // namespace

const MethodTable& UiObject::class_methods() {
  // Built on the first call and kept until the process ends, because objects hold only a pointer
  // to their table.
  static const MethodTable table = make_class_methods();
  return table;
}

UiObject::UiObject() = default;

UiObject::~UiObject() = default;

// Takes the placement in force at the source, not its stored fallback, which may be out of date
// while a record owns the values. The number is left alone, so the target keeps its identity and
// does not take over the source's record.
UiObject::Binding& UiObject::Binding::operator=(const Binding& other) {
  if (this != &other) placement = other.in_force();
  return *this;
}

UiObject::ObjectPlacement UiObject::Binding::in_force() const {
  // Only an object that was given its number can be bound: a record names it by that number.
  const UiObject* object = number.object();
  return object != nullptr ? object->placement_in_force() : placement;
}

// Each value is read through the accessor that picks its owner, so this is one complete snapshot
// whether the object is bound or not. Binding uses it to give copies a placement that needs no
// record.
UiObject::ObjectPlacement UiObject::placement_in_force() const {
  const win::RECT bounds = get_bounds();
  return {.x = bounds.left,
          .y = bounds.top,
          .width = current_width(),
          .height = current_height(),
          .clip_inset = clip_inset(),
          .clip_corner = clip_corner(),
          .disabled = is_disabled(),
          .visible = is_visible()};
}

// The lookup is repeated on each call and its result is not cached, since controls can be added or
// freed between calls. Null is the normal answer for a window or an unbound object, not an error.
ControlRecord* UiObject::control_record() const {
  if (m_index < 1 || m_host_window == 0) return nullptr;
  WindowRecord* window = WindowTable::global().record(window_index_of(m_host_window));
  ControlRecord* record = window != nullptr ? window->control(m_index) : nullptr;
  // An index alone proves nothing, as its slot may be free or belong to another control. The
  // record must also carry this object's number; a copy with the same index and window therefore
  // fails here and uses its own placement.
  if (record == nullptr || record->is_free || record->control_object != id()) return nullptr;
  return record;
}

// Each value is moved out and the object's member is left empty or false, so that one owner
// remains. Whatever the record held in these fields before is overwritten.
void UiObject::move_into_record(ControlRecord& record) {
  record.children = std::exchange(m_children, {});
  record.custom_draw_routine = std::exchange(m_custom_draw_routine, {});
  record.custom_draw_enabled = std::exchange(m_custom_draw_enabled, false);
}

// The reference leads into the record or into the object, depending on the binding at this moment.
// Code that sends messages while walking the list copies it first, because a handler may change
// it.
const std::vector<std::int32_t>& UiObject::children() const {
  const ControlRecord* record = control_record();
  return record != nullptr ? record->children : m_children;
}

std::vector<std::int32_t>& UiObject::owned_children() {
  ControlRecord* record = control_record();
  return record != nullptr ? record->children : m_children;
}

const support::Routine& UiObject::custom_draw_routine() const {
  const ControlRecord* record = control_record();
  return record != nullptr ? record->custom_draw_routine : m_custom_draw_routine;
}

bool UiObject::custom_draw_enabled() const {
  const ControlRecord* record = control_record();
  return record != nullptr ? record->custom_draw_enabled : m_custom_draw_enabled;
}

// Routine and flag are stored with the same owner, so the two getters above cannot answer from
// different places while the binding stays the same.
void UiObject::store_custom_draw(const Routine& routine, bool enabled) {
  if (ControlRecord* record = control_record()) {
    record->custom_draw_routine = routine;
    record->custom_draw_enabled = enabled;
  } else {
    m_custom_draw_routine = routine;
    m_custom_draw_enabled = enabled;
  }
}

// Clears the object's own child list only; the list in a bound record stays. The timer is stopped
// but kept, and the handlers, the message hook and the custom-draw routine are not touched.
void UiObject::release_members() {
  m_children.clear();
  m_caption.clear();
  m_key_text.clear();
  m_shadow_skin.destroy();
  if (m_timer_thread) m_timer_thread->stop();
}

// Assigns only the members of this base class. CopiesFrom overrides it in derived classes and
// falls back to this form when the two objects share no closer class.
void UiObject::copy_from(const UiObject& other) { *this = other; }

win::LRESULT UiObject::window_proc(win::HWND, win::UINT, win::WPARAM, win::LPARAM) { return 0; }

void UiObject::paint(PaintReason) {}

support::Routine UiObject::get_event_handler(std::int32_t event) {
  const std::int32_t parent = get_parent_index();
  // The lookup has a side effect: it records the mouse state of a bound control, even when no
  // handler is found. It relies on m_window_index being filled already and does not derive it from
  // the host window here.
  if (std::optional<std::int32_t> state = mouse_state_of_lookup(event); state && m_window_index >= 1 && m_index >= 1) {
    if (WindowRecord* record = WindowTable::global().record(m_window_index)) {
      if (ControlRecord* control = record->control(m_index)) control->mouse_state = *state;
    }
  }
  if (!valid_event(event)) return {};
  Routine handler = event == NO_EVENT ? Routine{} : m_handlers[static_cast<std::size_t>(event)];
  // These two events belong to the object itself, so an empty handler is answered as empty and the
  // parent is not asked.
  if (event == EVENT_DESTROYED || event == EVENT_TIMER) return handler;
  // A control without a routine of its own lets its parent answer. The parent is reached by
  // message, with its index in the same host window, and sends back a routine number.
  if (!handler && parent >= 1) {
    return Routine::from_id(send_control_message(parent, m_host_window, MSG_GET_EVENT_HANDLER,
                                                 static_cast<win::WPARAM>(event), 0));
  }
  return handler;
}

void UiObject::on_timer(win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {}

void UiObject::on_animation_timer(win::HWND, win::UINT, win::UINT_PTR, win::DWORD) {}

support::Value UiObject::on_aux_callback(support::Value, support::Value, support::Value) { return 0; }

win::LRESULT UiObject::filter_message(win::HWND, win::UINT, win::WPARAM, win::LPARAM) { return 0; }

std::int32_t UiObject::left() { return m_left; }
// Changes only the position relative to the parent. The rectangle in window coordinates keeps its
// place, since set_geometry() takes a missing x from the current bounds.
std::int32_t UiObject::set_left(std::int32_t value) {
  set_geometry({.left = value});
  return m_left;
}
std::int32_t UiObject::top() { return m_top; }
std::int32_t UiObject::set_top(std::int32_t value) {
  set_geometry({.top = value});
  return m_top;
}
std::int32_t UiObject::width() { return current_width(); }
std::int32_t UiObject::set_width(std::int32_t value) {
  set_geometry({.width = value});
  return current_width();
}
std::int32_t UiObject::height() { return current_height(); }
std::int32_t UiObject::set_height(std::int32_t value) {
  set_geometry({.height = value});
  return current_height();
}
std::int32_t UiObject::disabled() { return is_disabled(); }
// Stores the flag with its owner and nothing more; no message is sent and nothing is repainted
// here.
std::int32_t UiObject::set_disabled(std::int32_t flag) {
  store_disabled(flag);
  return is_disabled();
}
std::int32_t UiObject::visible() { return is_visible(); }
std::int32_t UiObject::set_visible(std::int32_t flag) {
  store_visible(flag);
  return is_visible();
}

std::int32_t UiObject::apply_visible(std::optional<std::int32_t> flag, std::optional<std::int32_t> repaint,
                                     std::optional<std::int32_t> inherited) {
  // Only controls are handled: index 0 answers 0 at once. Without a flag the call is a plain read
  // of the visibility.
  if (m_index == 0) return 0;
  if (!flag) return is_visible();
  const std::int32_t value = *flag;
  const std::int32_t w = window_index_of(m_host_window);
  ControlRecord* record = nullptr;
  if (WindowRecord* window = WindowTable::global().record(w)) record = window->control(m_index);
  if (record == nullptr) return 0;
  // The record holds the flag; an object that the record does not name keeps its own as well.
  const bool bound = control_record() == record;
  const auto show = [&](std::int32_t shown) {
    record->visible = shown;
    if (!bound) m_binding.placement.visible = shown;
  };
  // A change inherited from the parent must not alter created_hidden, which remembers what the
  // program asked for. Only a direct call updates it, from the lowest bit of the flag: 1 clears
  // it, 0 sets it.
  if (inherited.value_or(0) != 0) {
    if (record->created_hidden) {
      // A control the program hid stays hidden when its parent is shown.
      show(0);
      return 0;
    }
  } else {
    record->created_hidden = (value & 1) == 0;
  }
  show(value);
  // Read before the messages below go out, and the record pointer is not used after them, as a
  // child's handler may change the control table.
  const std::int32_t control_type = record->control_type;
  // A copy of the list, so that a child that adds or removes controls while handling the message
  // does not disturb the loop.
  const std::vector<std::int32_t> kids = children();
  for (std::int32_t child : kids) {
    // Window and child are looked up again for each child, for the same reason. A child whose
    // record is gone is still sent the message.
    WindowRecord* window = WindowTable::global().record(w);
    ControlRecord* child_record = window != nullptr ? window->control(child) : nullptr;
    win::WPARAM shown = value != 0 ? 1 : 0;
    // A child the program hid stays hidden when its parent appears: with value 1 and
    // created_hidden set, its record gets 0 and the message carries 0.
    if (child_record != nullptr && child_record->created_hidden) {
      child_record->visible = 0;
      shown = 0;
    }
    send_control_message(child, m_host_window, win::WM_SHOWWINDOW, shown, 0x10000);
  }
  // A hidden control must not keep the focus, so it is taken away if this control has it. Focus
  // held by another control is left alone.
  if (value == 0 && send_window_message(m_host_window, MSG_GET_FOCUS_CONTROL) == m_index) {
    send_window_message(m_host_window, MSG_SET_FOCUS_CONTROL, 0);
  }
  // Paints unless the control is of type CT_PAGES. Without a repaint value the paint is full; a
  // repaint value of 0 makes it quiet, which redraws the layer without bringing the window up to
  // date.
  if (control_type != CT_PAGES) paint(repaint.value_or(1) != 0 ? PAINT_FULL : PAINT_QUIET);
  return value;
}

namespace {
// Adding in double keeps the sum of two 32-bit integers exact, so the rounding changes nothing: 10
// and 25 give 35. The sum must fit 32 bits when it is converted back.
std::int32_t nearest_sum(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(a) + static_cast<double>(b)));
}
}  // namespace

std::int32_t UiObject::current_width() const {
  const ControlRecord* record = control_record();
  return record != nullptr ? record->bounds.right - record->bounds.left : m_binding.placement.width;
}

std::int32_t UiObject::current_height() const {
  const ControlRecord* record = control_record();
  return record != nullptr ? record->bounds.bottom - record->bounds.top : m_binding.placement.height;
}

// A record stores edges while the object stores a corner and a size, so the edges are computed for
// an unbound object: x 10 and width 25 give left 10 and right 35.
win::RECT UiObject::get_bounds() const {
  if (const ControlRecord* record = control_record()) return record->bounds;
  const ObjectPlacement& p = m_binding.placement;
  return {p.x, p.y, nearest_sum(p.x, p.width), nearest_sum(p.y, p.height)};
}

win::RECT UiObject::get_local_bounds() const {
  return {m_left, m_top, nearest_sum(m_left, current_width()), nearest_sum(m_top, current_height())};
}

std::int32_t UiObject::get_x() const { return get_bounds().left; }
std::int32_t UiObject::get_y() const { return get_bounds().top; }

// The two member pointers must name the same datum in the record and in the placement; nothing
// checks that they match.
std::int32_t UiObject::owned(std::int32_t ControlRecord::*in_record, std::int32_t ObjectPlacement::*in_object) const {
  const ControlRecord* record = control_record();
  return record != nullptr ? record->*in_record : m_binding.placement.*in_object;
}

void UiObject::store_owned(std::int32_t ControlRecord::*in_record, std::int32_t ObjectPlacement::*in_object,
                           std::int32_t value) {
  if (ControlRecord* record = control_record()) {
    record->*in_record = value;
  } else {
    m_binding.placement.*in_object = value;
  }
}

std::int32_t UiObject::clip_inset() const { return owned(&ControlRecord::clip_inset, &ObjectPlacement::clip_inset); }
std::int32_t UiObject::clip_corner() const { return owned(&ControlRecord::clip_corner, &ObjectPlacement::clip_corner); }
std::int32_t UiObject::is_visible() const { return owned(&ControlRecord::visible, &ObjectPlacement::visible); }
std::int32_t UiObject::is_disabled() const { return owned(&ControlRecord::disabled, &ObjectPlacement::disabled); }

void UiObject::store_visible(std::int32_t flag) { store_owned(&ControlRecord::visible, &ObjectPlacement::visible, flag); }
void UiObject::store_disabled(std::int32_t flag) {
  store_owned(&ControlRecord::disabled, &ObjectPlacement::disabled, flag);
}

// Values left out are filled from those in force, so moving keeps the size. With bounds {10, 20,
// 110, 70} and only x = 30 given, width 100 and height 50 are kept and the result is {30, 20, 130,
// 70}.
void UiObject::set_geometry(const Geometry& v) {
  ControlRecord* record = control_record();
  const win::RECT bounds = get_bounds();
  const std::int32_t x = v.x.value_or(bounds.left);
  const std::int32_t y = v.y.value_or(bounds.top);
  const std::int32_t width = v.width.value_or(current_width());
  const std::int32_t height = v.height.value_or(current_height());
  // The rectangle goes to one owner only. While a record is in charge, the object's own placement
  // is not updated.
  if (record != nullptr) {
    record->bounds = {x, y, nearest_sum(x, width), nearest_sum(y, height)};
  } else {
    m_binding.placement.x = x;
    m_binding.placement.y = y;
    m_binding.placement.width = width;
    m_binding.placement.height = height;
  }
  if (v.clip_inset) store_owned(&ControlRecord::clip_inset, &ObjectPlacement::clip_inset, *v.clip_inset);
  if (v.clip_corner) store_owned(&ControlRecord::clip_corner, &ObjectPlacement::clip_corner, *v.clip_corner);
  store_given(m_left, v.left);
  store_given(m_top, v.top);
  store_given(m_shadow_enabled, v.shadow_enabled);
  if (v.visible) store_visible(*v.visible);
  if (v.disabled) store_disabled(*v.disabled);
  // The caller may pass this object's own painter, which then needs no copy onto itself.
  if (v.shadow_skin != nullptr && v.shadow_skin != &m_shadow_skin) m_shadow_skin = *v.shadow_skin;
  // Counts calls, not changes, and starts again from 0 after reset().
  ++m_geometry_updates;
  store_given(m_shadow_follow, v.shadow_follow);
  // The first call after creation or reset sends no shadow update; from the second on, each call
  // does if the shadow is enabled, ready and following. m_shadow_follow is stored just before, so
  // the call that sets it to 1 can already send the update.
  if (m_shadow_enabled == 1 && m_shadow_skin.is_ready() != 0 && m_geometry_updates >= 2 && m_shadow_follow == 1) {
    send_window_message(m_host_window, MSG_UPDATE_SHADOW, 0, 0);
  }
}

std::int32_t UiObject::refresh_shadow(SkinState* painter, std::optional<std::int32_t> recreate) {
  if (recreate.value_or(0) == 1 && !is_layered_window(m_host_window) && m_key_text == "0") {
    create_shadow_popup(m_host_window, m_shadow_skin, 1);
    update_shadow_props(m_host_window, m_shadow_skin, 1);
  }
  // Copied after the shadow steps above, so that the caller's painter reflects any change they
  // made.
  if (painter != nullptr) *painter = m_shadow_skin;
  return m_shadow_enabled;
}

std::string UiObject::caption() { return m_caption; }
// This base form ignores the second value and only stores the text; derived classes replace it.
std::string UiObject::set_caption(const std::string& text, std::optional<std::int32_t>) {
  m_caption = text;
  return text;
}

void UiObject::store_handler(std::int32_t event, const support::Routine& routine) {
  // Numbers out of range and the number without a handler are ignored silently. An empty routine
  // is stored like any other and removes the handler.
  if (valid_event(event) && event != NO_EVENT) m_handlers[static_cast<std::size_t>(event)] = routine;
}

const support::Routine& UiObject::handler(std::int32_t event) const {
  // The function answers a reference, so an invalid number needs an empty routine that outlives
  // the call.
  static const Routine none;
  if (!valid_event(event)) return none;
  return m_handlers[static_cast<std::size_t>(event)];
}

void UiObject::set_left_down_handler(const Routine& r) { store_handler(EVENT_LEFT_DOWN, r); }
void UiObject::set_left_up_handler(const Routine& r) { store_handler(EVENT_LEFT_UP, r); }
void UiObject::set_right_down_handler(const Routine& r) { store_handler(EVENT_RIGHT_DOWN, r); }
void UiObject::set_right_up_handler(const Routine& r) { store_handler(EVENT_RIGHT_UP, r); }
void UiObject::set_double_click_handler(const Routine& r) { store_handler(EVENT_DOUBLE_CLICK, r); }
void UiObject::set_click_handler(const Routine& r) { store_handler(EVENT_CLICK, r); }
void UiObject::set_right_double_click_handler(const Routine& r) { store_handler(EVENT_RIGHT_DOUBLE_CLICK, r); }
// Kept outside m_handlers, so get_event_handler() does not find it and closed_handler() is the way
// to read it.
void UiObject::set_closed_handler(const Routine& r) { m_closed_handler.set(r); }
void UiObject::set_mouse_enter_handler(const Routine& r) { store_handler(EVENT_MOUSE_ENTER, r); }
void UiObject::set_mouse_leave_handler(const Routine& r) { store_handler(EVENT_MOUSE_LEAVE, r); }
void UiObject::set_focus_gained_handler(const Routine& r) { store_handler(EVENT_FOCUS_GAINED, r); }
void UiObject::set_focus_lost_handler(const Routine& r) { store_handler(EVENT_FOCUS_LOST, r); }
void UiObject::set_key_down_handler(const Routine& r) { store_handler(EVENT_KEY_DOWN, r); }
void UiObject::set_key_up_handler(const Routine& r) { store_handler(EVENT_KEY_UP, r); }
void UiObject::set_moved_handler(const Routine& r) { store_handler(EVENT_MOVED, r); }
void UiObject::set_resized_handler(const Routine& r) { store_handler(EVENT_RESIZED, r); }
void UiObject::set_timer_handler(const Routine& r) { store_handler(EVENT_TIMER, r); }

namespace {

// The routine of a typed callback of no values (nothing for an empty one).
Routine plain_routine(std::function<void()> callback) {
  // An empty callback must give an empty routine. Wrapped in the lambda it would count as set, so
  // the parent would no longer be asked and the call would throw std::bad_function_call.
  if (!callback) return {};
  return support::make_routine([callback = std::move(callback)] { callback(); });
}

}  // namespace

void UiObject::when_left_down(std::function<void()> callback) {
  store_handler(EVENT_LEFT_DOWN, plain_routine(std::move(callback)));
}

void UiObject::when_right_down(std::function<void()> callback) {
  store_handler(EVENT_RIGHT_DOWN, plain_routine(std::move(callback)));
}

void UiObject::when_focus_gained(std::function<void()> callback) {
  store_handler(EVENT_FOCUS_GAINED, plain_routine(std::move(callback)));
}

void UiObject::when_hover_changed(std::function<void(bool)> callback) {
  // Tested here because the lambdas below are not empty even when the callback is, so
  // plain_routine() could not notice it. Each event holds its own copy of the callback; state
  // stored inside the callable is not shared between entering and leaving.
  if (!callback) {
    store_handler(EVENT_MOUSE_ENTER, {});
    store_handler(EVENT_MOUSE_LEAVE, {});
    return;
  }
  store_handler(EVENT_MOUSE_ENTER, plain_routine([callback] { callback(true); }));
  store_handler(EVENT_MOUSE_LEAVE, plain_routine([callback] { callback(false); }));
}

void UiObject::when_closed(std::function<void()> callback) { set_closed_handler(plain_routine(std::move(callback))); }

// There is a single hook, so a watcher replaces whatever routine was set before. No phase is
// given, which sets it to MESSAGE_HOOK_BEFORE even if it was different.
void UiObject::when_message(std::function<void(win::HWND, win::UINT)> watcher) {
  if (!watcher) {
    set_message_hook({});
    return;
  }
  set_message_hook(support::make_routine([watcher = std::move(watcher)](win::HWND window, std::int32_t, win::UINT message) {
    watcher(window, message);
    return 0;
  }));
}

// The operation comes from this object's own table, so slots set by a derived class are used. An
// empty slot or a count outside 0 to 128 gives an empty thunk, which the caller has to expect.
MethodThunk UiObject::make_method_thunk(Slot slot, int arg_count) {
  MethodTable::Operation operation = method_table().at(slot);
  if (!operation || arg_count < 0 || arg_count > 128) return {};
  return MethodThunk(*this, std::move(operation), arg_count);
}

// The counts in these makers match the number of values that the slot's operation reads in
// make_class_methods(); a slot that gains a value needs its count changed here too.
MethodThunk UiObject::make_filter_thunk() { return make_method_thunk(Slot::Filter, 4); }
MethodThunk UiObject::make_message_thunk() { return make_method_thunk(Slot::WindowProc, 4); }
MethodThunk UiObject::make_timer_thunk() { return make_method_thunk(Slot::Timer, 4); }
MethodThunk UiObject::make_animation_timer_thunk() { return make_method_thunk(Slot::AnimationTimer, 4); }
MethodThunk UiObject::make_aux_thunk() { return make_method_thunk(Slot::Aux, 3); }
MethodThunk UiObject::make_paint_thunk() { return make_method_thunk(Slot::Paint, 3); }
MethodThunk UiObject::make_event_lookup_thunk() { return make_method_thunk(Slot::EventLookup, 1); }

std::int32_t UiObject::get_child_list(std::vector<std::int32_t>& out) const {
  out = children();
  return static_cast<std::int32_t>(out.size());
}

// Duplicates are not checked, and remove_child() erases only the first match: taking 3 from {3, 5,
// 3} leaves {5, 3}.
void UiObject::add_child(std::int32_t index) { owned_children().push_back(index); }

void UiObject::remove_child(std::int32_t index) {
  std::vector<std::int32_t>& list = owned_children();
  auto it = std::find(list.begin(), list.end(), index);
  if (it != list.end()) list.erase(it);
}

void UiObject::reset() {
  // What reset keeps stays with the object, which the reset unbinds from its record.
  ObjectPlacement& p = m_binding.placement;
  // These two values must be read while index and host window are still set. Once they are
  // cleared, control_record() answers null and the record's values are out of reach.
  p.disabled = is_disabled();
  p.clip_corner = clip_corner();
  // Empties only the object's own list; children listed in the record stay there.
  m_children.clear();
  m_host_window = 0;
  m_state_value = 0;
  m_parent_index = 0;
  m_index = 0;
  p.x = p.y = p.width = p.height = 0;
  m_left = m_top = 0;
  p.clip_inset = 0;
  p.visible = 0;
  m_shadow_enabled = 0;
  m_geometry_updates = 0;
  m_shadow_follow = 0;
  m_user_data = 0;
  m_message_hook = {};
  m_message_hook_phase = MESSAGE_HOOK_BEFORE;
  m_custom_draw_routine = {};
  m_custom_draw_enabled = false;
  if (m_timer_thread) m_timer_thread->stop();
  m_caption.clear();
  m_shadow_skin.clear();
  for (std::int32_t event = 0; event <= EVENT_TIMER; ++event) {
    // The destroyed handler survives a reset. The closed routine, the key text and the window
    // index are not cleared by this function either.
    if (event != EVENT_DESTROYED) m_handlers[static_cast<std::size_t>(event)] = {};
  }
}

// Answers the number found. If the window has no record, `out` is left as it was; if only the
// control is missing, it is emptied.
std::int32_t UiObject::find_overlapping_siblings(std::int32_t control_index, std::vector<std::int32_t>& out) {
  WindowRecord* record = WindowTable::global().record(window_index_of(m_host_window));
  if (record == nullptr) return 0;
  out.clear();
  const ControlRecord* self_record = record->control(control_index);
  if (self_record == nullptr) return 0;
  const win::RECT area = self_record->bounds;
  for (std::int32_t i = record->control_count(); i >= 1; --i) {
    if (i == control_index) continue;
    const ControlRecord* c = record->control(i);
    // Only visible controls in use with the same parent count as siblings; a control under another
    // parent is skipped even if the rectangles meet.
    if (c->visible == 0 || c->is_free || c->parent_index != self_record->parent_index) continue;
    // The comparisons are strict, so touching edges do not overlap: a right edge of 100 and a left
    // edge of 100 are apart. A control of zero width strictly inside the area still counts.
    const bool overlap = c->bounds.left < area.right && area.left < c->bounds.right && c->bounds.top < area.bottom &&
                         area.top < c->bounds.bottom;
    if (overlap) out.push_back(i);
  }
  return static_cast<std::int32_t>(out.size());
}

std::string UiObject::key_text() {
  // Filling the index here also matters to get_event_handler(), which records mouse states only
  // when it is at least 1.
  if (m_window_index <= 0) m_window_index = window_index_of(m_host_window);
  return m_key_text;
}

std::string UiObject::set_key_text(const std::string& text) {
  if (m_window_index <= 0) m_window_index = window_index_of(m_host_window);
  m_key_text = text;
  return m_key_text;
}

std::int32_t UiObject::assign_to(UiVariable& variable, UiObject* object) {
  variable.rebind(object);
  return 1;
}

void UiObject::clear_shadow_skin() { m_shadow_skin.clear(); }

std::int32_t UiObject::set_timer_interval(std::int32_t interval, std::optional<std::int32_t> mode) {
  // Handled before the handler test, so a timer can be stopped even after its handler was removed.
  if (interval == 0) {
    if (m_timer_thread) m_timer_thread->stop();
    return 0;
  }
  // The handler has to be set before the timer is started; without one the answer is -1 and a
  // timer already running is left alone.
  const Routine& routine = m_handlers[EVENT_TIMER];
  if (!routine) return -1;
  // The timer is made on first use: objects are made before the layer that provides it starts.
  if (!m_timer_thread) m_timer_thread = ObjectTimer::make();
  // If no timer could be made the answer is still 0; -1 stands only for the missing handler.
  if (m_timer_thread) {
    m_timer_thread->start(m_host_window, interval, routine, true, mode.value_or(0) == 1, m_index);
  }
  return 0;
}

void UiObject::set_message_hook(const Routine& routine, std::optional<std::int32_t> phase) {
  m_message_hook = routine;
  // Leaving the phase out sets it back to MESSAGE_HOOK_BEFORE; it does not keep the earlier phase.
  m_message_hook_phase = phase.value_or(MESSAGE_HOOK_BEFORE);
}

support::Value UiObject::get_message_hook(std::int32_t which) const {
  return which == 0 ? m_message_hook.id() : m_message_hook_phase;
}

void UiObject::set_custom_draw(const Routine& routine, std::optional<bool> enabled, std::optional<bool> pass_on) {
  // Leaving `enabled` out stores the routine switched off.
  const bool on = enabled.value_or(false);
  store_custom_draw(routine, on);
  m_window_index = window_index_of(m_host_window);
  WindowRecord* record = WindowTable::global().record(m_window_index);
  if (record == nullptr) return;
  const win::WPARAM routine_id = static_cast<win::WPARAM>(routine.id());
  const win::LPARAM flag = on ? 1 : 0;
  // The routine goes to the window's record when the index names no control of it, and also for
  // control 1 when m_shadow_follow is 1. Past this test the index lies between 1 and
  // control_count().
  const bool is_window = m_index < 1 || m_index > record->control_count() || (m_index == 1 && m_shadow_follow == 1);
  if (is_window) {
    record->custom_draw_routine = routine;
    record->custom_draw_enabled = on;
    if (pass_on.value_or(false)) {
      // A control may add or free controls while it registers; walk by index.
      for (std::int32_t i = 1; i <= record->control_count(); ++i) {
        send_control_message(record->control(i)->index, m_host_window, MSG_CUSTOM_DRAW, routine_id, flag);
      }
    }
    return;
  }
  ControlRecord* control = record->control(m_index);
  // For a bound control this is the record store_custom_draw() has already written. For an object
  // that the record does not name, it keeps the record in step with the object.
  control->custom_draw_routine = routine;
  control->custom_draw_enabled = on;
  if (pass_on.value_or(false)) {
    // The list is copied because a child may change it while it registers the routine.
    const std::vector<std::int32_t> kids = children();
    for (std::int32_t child : kids) send_control_message(child, m_host_window, MSG_CUSTOM_DRAW, routine_id, flag);
  }
}

support::Value UiObject::get_custom_draw(std::int32_t flag) const {
  return flag == 0 ? custom_draw_routine().id() : (custom_draw_enabled() ? 1 : 0);
}

win::LRESULT UiObject::answer_custom_draw_message(win::HWND window_argument, win::WPARAM wparam, win::LPARAM lparam) {
  // A wparam of 0 always means a read, and lparam then picks what to read: 0 the routine's number,
  // anything else the enabled flag. A routine numbered 0 can therefore not be set through this
  // message.
  if (wparam == 0) return get_custom_draw(static_cast<std::int32_t>(lparam));
  // When registering, exactly 1 in lparam enables the routine, and exactly 1 in the window
  // argument passes it on to the children.
  set_custom_draw(Routine::from_id(static_cast<support::Value>(wparam)), lparam == 1, window_argument == 1);
  return 0;
}

std::int32_t UiObject::set_state_effect(const StateEffect& v) {
  m_window_index = window_index_of(m_host_window);
  WindowRecord* record = WindowTable::global().record(m_window_index);
  if (record == nullptr) return 0;
  ControlRecord* control = record->control(m_index);
  // Without a matching control the style of the whole window is changed instead.
  const bool of_window = m_index < 1 || control == nullptr;
  StateEffectStyle& style = of_window ? record->state_effect : control->state_effect;
  store_given(style.effect_kind, v.kind);
  store_given(style.effect_size, v.size);
  // The kind in force decides, so a call that leaves it out works on the kind stored earlier.
  // Colours given under kind 1 are turned into glow pictures, not stored as colours.
  if (style.effect_kind == 0) {
    store_given(style.normal_colour, v.normal_colour);
    store_given(style.hover_colour, v.hover_colour);
    store_given(style.pressed_colour, v.pressed_colour);
    store_given(style.disabled_colour, v.disabled_colour);
    store_given(style.dash_style, v.dash_style);
  } else if (style.effect_kind == 1) {
    // A size left out counts as 0 for the pictures; the stored size is not used for them.
    const std::int32_t size = v.size.value_or(0);
    const auto glow = [size](const std::optional<std::int32_t>& colour, Bytes& picture) {
      // Built with the size of this call; stored only for a colour that was given.
      Bytes made = build_glow_bitmap(nullptr, false, colour.value_or(0), size, static_cast<float>(size), 0.1f);
      if (colour) picture = std::move(made);
    };
    glow(v.normal_colour, style.normal_glow);
    glow(v.hover_colour, style.hover_glow);
    glow(v.pressed_colour, style.pressed_glow);
    glow(v.disabled_colour, style.disabled_glow);
    // The margins follow the stored size, one more on each side: size 8 gives 9 all round.
    const std::int32_t margin = style.effect_size + 1;
    style.glow_margins = Int4Record{margin, margin, margin, margin};
  }
  // A window draws its effect through the shadow painter, so the shadow is switched on and the
  // painter gets the complete stored style, including values this call left out. A control's
  // effect stays in its record.
  if (of_window) {
    m_shadow_enabled = 1;
    if (style.effect_kind == 0) {
      m_shadow_skin.set_colours(static_cast<std::uint32_t>(style.normal_colour),
                                static_cast<std::uint32_t>(style.hover_colour),
                                static_cast<std::uint32_t>(style.pressed_colour),
                                static_cast<std::uint32_t>(style.disabled_colour), style.dash_style,
                                style.effect_size, static_cast<float>(style.effect_size), m_host_window);
    } else if (style.effect_kind == 1) {
      m_shadow_skin.set_image_bytes(style.normal_glow, style.hover_glow, style.pressed_glow, style.disabled_glow,
                                    style.effect_size, -1.0f, style.glow_margins, m_host_window);
    }
  }
  // The refresh is sent last, once record and painter hold the new style, and only when asked for
  // with exactly 1.
  if (v.repaint.value_or(0) == 1) send_window_message(m_host_window, MSG_REFRESH_STATE, 1, 1);
  return 1;
}

void UiObject::set_custom_draw_args(std::optional<std::int32_t> value1, std::optional<std::int32_t> value2,
                                    std::optional<std::int32_t> value3, std::optional<std::int32_t> value4,
                                    const std::string& names) {
  // Labels are stored only when an enabled routine exists to use them.
  if (!custom_draw_enabled() || !custom_draw_routine()) return;
  m_window_index = window_index_of(m_host_window);
  WindowRecord* record = WindowTable::global().record(m_window_index);
  if (record == nullptr) return;
  CustomDrawArgs* args = nullptr;
  if (m_index == 0) {
    args = &record->custom_draw_args;
  } else if (ControlRecord* control = record->control(m_index)) {
    args = &control->custom_draw_args;
  }
  // The labels are replaced as a whole: values left out become 0, so nothing from the previous
  // paint step remains.
  if (args == nullptr) return;
  *args = CustomDrawArgs{value1.value_or(0), value2.value_or(0), value3.value_or(0), value4.value_or(0), names};
}

}  // namespace toolkit
