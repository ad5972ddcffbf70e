#include "toolkit/core/ui_object.h"

#include <algorithm>
#include <cmath>

#include "platform/win/user.h"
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
  switch (event) {
    case EVENT_LEFT_DOWN: return MOUSE_STATE_PRESSED;
    case EVENT_LEFT_UP: return MOUSE_STATE_RELEASED;
    case EVENT_MOUSE_ENTER:
    case EVENT_FOCUS_GAINED: return MOUSE_STATE_HOVER;
    case EVENT_MOUSE_LEAVE:
    case EVENT_FOCUS_LOST: return MOUSE_STATE_NORMAL;
    default: return std::nullopt;
  }
}

constexpr std::int32_t NO_EVENT = 7;

bool is_layered_window(win::HWND window) {
  return (static_cast<win::DWORD>(win::GetWindowLongA(window, win::GWL_EXSTYLE)) & win::WS_EX_LAYERED) != 0;
}

bool valid_event(std::int32_t event) { return event >= 0 && event <= EVENT_TIMER; }

Value arg(std::span<const Value> args, std::size_t i) { return i < args.size() ? args[i] : 0; }
std::int32_t arg32(std::span<const Value> args, std::size_t i) { return static_cast<std::int32_t>(arg(args, i)); }
win::HWND arg_hwnd(std::span<const Value> args, std::size_t i) { return static_cast<win::HWND>(arg(args, i)); }
Routine arg_routine(std::span<const Value> args, std::size_t i) { return Routine::from_id(arg(args, i)); }

// A slot that reads without a value and sets with one.
template <class Get, class Set>
MethodTable::Operation property(Get get, Set set) {
  return [get, set](UiVariable& self, std::span<const Value> args) -> Value {
    return args.empty() ? static_cast<Value>(get(*self)) : static_cast<Value>(set(*self, arg32(args, 0)));
  };
}

// A slot that stores a handler routine given by its number.
template <class Setter>
MethodTable::Operation handler_setter(Setter setter) {
  return [setter](UiVariable& self, std::span<const Value> args) -> Value {
    (self.get()->*setter)(arg_routine(args, 0));
    return 0;
  };
}

MethodTable make_class_methods() {
  MethodTable t;
  t.set(0, [](UiVariable& self, std::span<const Value>) -> Value { self->release_members(); return 0; });
  t.set(2, [](UiVariable& self, std::span<const Value> a) -> Value {
    return self->window_proc(arg_hwnd(a, 0), static_cast<win::UINT>(arg(a, 1)), static_cast<win::WPARAM>(arg(a, 2)),
                             arg(a, 3));
  });
  t.set(3, [](UiVariable& self, std::span<const Value> a) -> Value {
    std::optional<std::int32_t> extra1, extra2;
    if (a.size() > 1) extra1 = arg32(a, 1);
    if (a.size() > 2) extra2 = arg32(a, 2);
    self->paint(arg32(a, 0), extra1, extra2);
    return 0;
  });
  t.set(4, [](UiVariable& self, std::span<const Value> a) -> Value { return self->get_event_handler(arg32(a, 0)).id(); });
  t.set(5, [](UiVariable& self, std::span<const Value> a) -> Value {
    self->on_timer(arg_hwnd(a, 0), static_cast<win::UINT>(arg(a, 1)), static_cast<win::UINT_PTR>(arg(a, 2)),
                   static_cast<win::DWORD>(arg(a, 3)));
    return 0;
  });
  t.set(6, [](UiVariable& self, std::span<const Value> a) -> Value {
    self->on_animation_timer(arg_hwnd(a, 0), static_cast<win::UINT>(arg(a, 1)), static_cast<win::UINT_PTR>(arg(a, 2)),
                             static_cast<win::DWORD>(arg(a, 3)));
    return 0;
  });
  t.set(7, [](UiVariable& self, std::span<const Value> a) -> Value {
    return self->on_aux_callback(arg(a, 0), arg(a, 1), arg(a, 2));
  });
  t.set(8, [](UiVariable& self, std::span<const Value> a) -> Value {
    return self->filter_message(arg_hwnd(a, 0), static_cast<win::UINT>(arg(a, 1)), static_cast<win::WPARAM>(arg(a, 2)),
                                arg(a, 3));
  });
  t.set(9, [](UiVariable& self, std::span<const Value> a) -> Value { self->set_state_value(arg32(a, 0)); return 0; });
  t.set(10, [](UiVariable& self, std::span<const Value>) -> Value { return self->get_state_value(); });
  t.set(11, property([](UiObject& o) { return o.left(); }, [](UiObject& o, std::int32_t v) { return o.set_left(v); }));
  t.set(12, property([](UiObject& o) { return o.top(); }, [](UiObject& o, std::int32_t v) { return o.set_top(v); }));
  t.set(13, property([](UiObject& o) { return o.width(); }, [](UiObject& o, std::int32_t v) { return o.set_width(v); }));
  t.set(14, property([](UiObject& o) { return o.height(); }, [](UiObject& o, std::int32_t v) { return o.set_height(v); }));
  t.set(15, property([](UiObject& o) { return o.disabled(); },
                     [](UiObject& o, std::int32_t v) { return o.set_disabled(v); }));
  t.set(16, property([](UiObject& o) { return o.visible(); },
                     [](UiObject& o, std::int32_t v) { return o.set_visible(v); }));
  t.set(20, [](UiVariable& self, std::span<const Value> a) -> Value { self->set_host_window(arg_hwnd(a, 0)); return 0; });
  t.set(21, [](UiVariable& self, std::span<const Value>) -> Value { return self->get_host_window(); });
  t.set(23, [](UiVariable& self, std::span<const Value>) -> Value { return self->get_parent_index(); });
  t.set(24, [](UiVariable& self, std::span<const Value> a) -> Value { self->set_parent_index(arg32(a, 0)); return 0; });
  t.set(28, [](UiVariable& self, std::span<const Value> a) -> Value { self->set_index(arg32(a, 0)); return 0; });
  t.set(29, [](UiVariable& self, std::span<const Value>) -> Value { return self->get_index(); });
  t.set(30, handler_setter(&UiObject::set_left_down_handler));
  t.set(31, handler_setter(&UiObject::set_left_up_handler));
  t.set(32, handler_setter(&UiObject::set_right_down_handler));
  t.set(33, handler_setter(&UiObject::set_right_up_handler));
  t.set(34, handler_setter(&UiObject::set_double_click_handler));
  t.set(35, handler_setter(&UiObject::set_click_handler));
  t.set(36, handler_setter(&UiObject::set_right_double_click_handler));
  t.set(37, handler_setter(&UiObject::set_closed_handler));
  t.set(38, handler_setter(&UiObject::set_mouse_enter_handler));
  t.set(39, handler_setter(&UiObject::set_mouse_leave_handler));
  t.set(40, handler_setter(&UiObject::set_focus_gained_handler));
  t.set(41, handler_setter(&UiObject::set_focus_lost_handler));
  t.set(42, handler_setter(&UiObject::set_key_down_handler));
  t.set(43, handler_setter(&UiObject::set_key_up_handler));
  t.set(50, [](UiVariable& self, std::span<const Value> a) -> Value { self->add_child(arg32(a, 0)); return 0; });
  t.set(51, [](UiVariable& self, std::span<const Value> a) -> Value { self->remove_child(arg32(a, 0)); return 0; });
  t.set(52, [](UiVariable& self, std::span<const Value>) -> Value { return self->get_x(); });
  t.set(53, [](UiVariable& self, std::span<const Value>) -> Value { return self->get_y(); });
  t.set(54, handler_setter(&UiObject::set_moved_handler));
  t.set(55, handler_setter(&UiObject::set_resized_handler));
  t.set(56, [](UiVariable& self, std::span<const Value>) -> Value { return self->has_host_window(); });
  t.set(57, [](UiVariable& self, std::span<const Value>) -> Value { self->reset(); return 0; });
  t.set(61, [](UiVariable& self, std::span<const Value>) -> Value { return self->is_visible(); });
  t.set(62, [](UiVariable& self, std::span<const Value> a) -> Value { self->store_visible(arg32(a, 0)); return 0; });
  t.set(63, [](UiVariable& self, std::span<const Value>) -> Value { return self->is_disabled(); });
  t.set(64, [](UiVariable& self, std::span<const Value> a) -> Value { self->store_disabled(arg32(a, 0)); return 0; });
  t.set(67, [](UiVariable& self, std::span<const Value> a) -> Value {
    self->set_extra_pair(arg32(a, 0), arg32(a, 1));
    return 0;
  });
  t.set(68, [](UiVariable& self, std::span<const Value>) -> Value { return self->self()->id(); });
  t.set(69, [](UiVariable& self, std::span<const Value> a) -> Value {
    return self->assign_to(self, UiObject::from_id(arg(a, 0)));
  });
  t.set(70, [](UiVariable& self, std::span<const Value>) -> Value { self->clear_shadow_skin(); return 0; });
  t.set(71, handler_setter(&UiObject::set_timer_handler));
  t.set(72, [](UiVariable& self, std::span<const Value> a) -> Value {
    if (a.empty()) return self->timer_interval();
    std::optional<std::int32_t> mode;
    if (a.size() > 1) mode = arg32(a, 1);
    return self->set_timer_interval(arg32(a, 0), mode);
  });
  t.set(73, property([](UiObject& o) { return o.user_data(); },
                     [](UiObject& o, std::int32_t v) { return o.set_user_data(v); }));
  t.set(75, [](UiVariable& self, std::span<const Value> a) -> Value { return self->get_message_hook(arg32(a, 0)); });
  t.set(76, [](UiVariable& self, std::span<const Value> a) -> Value {
    std::optional<bool> enabled, pass_on;
    if (a.size() > 1) enabled = arg(a, 1) != 0;
    if (a.size() > 2) pass_on = arg(a, 2) != 0;
    self->set_custom_draw(arg_routine(a, 0), enabled, pass_on);
    return 0;
  });
  t.set(77, [](UiVariable& self, std::span<const Value> a) -> Value { return self->get_custom_draw(arg32(a, 0)); });
  t.set(79, [](UiVariable& self, std::span<const Value>) -> Value { return self->object_pointer()->id(); });
  return t;
}

}  // namespace

const MethodTable& UiObject::class_methods() {
  static const MethodTable table = make_class_methods();
  return table;
}

UiObject::UiObject() : m_method_table(&class_methods()) {}

UiObject::UiObject(const UiObject& other) : m_method_table(other.m_method_table) { copy_members(other); }

UiObject& UiObject::operator=(const UiObject& other) {
  if (this != &other) copy_from(other);
  return *this;
}

UiObject::~UiObject() {
  if (m_timer_thread) m_timer_thread->stop();
}

void UiObject::copy_members(const UiObject& other) {
  m_children = other.m_children;
  m_host_window = other.m_host_window;
  m_extra_a = other.m_extra_a;
  m_extra_b = other.m_extra_b;
  m_state_value = other.m_state_value;
  m_parent_index = other.m_parent_index;
  m_index = other.m_index;
  m_x = other.m_x;
  m_y = other.m_y;
  m_left = other.m_left;
  m_top = other.m_top;
  m_width = other.m_width;
  m_height = other.m_height;
  m_clip_inset = other.m_clip_inset;
  m_clip_corner = other.m_clip_corner;
  m_disabled = other.m_disabled;
  m_visible = other.m_visible;
  m_caption = other.m_caption;
  m_shadow_enabled = other.m_shadow_enabled;
  m_shadow_skin = other.m_shadow_skin;
  m_key_text = other.m_key_text;
  m_handlers = other.m_handlers;
  m_closed_handler = other.m_closed_handler;
  m_user_data = other.m_user_data;
  m_message_hook = other.m_message_hook;
  m_message_hook_phase = other.m_message_hook_phase;
  m_custom_draw_routine = other.m_custom_draw_routine;
  m_custom_draw_enabled = other.m_custom_draw_enabled;
  m_geometry_updates = other.m_geometry_updates;
  m_shadow_follow = other.m_shadow_follow;
  m_window_index = other.m_window_index;
  // A copy has a timer of its own, made idle when first needed.
  if (m_timer_thread) m_timer_thread->stop();
  m_timer_thread.reset();
}

void UiObject::release_members() {
  m_children.clear();
  m_caption.clear();
  m_key_text.clear();
  m_shadow_skin.destroy();
  if (m_timer_thread) m_timer_thread->stop();
}

void UiObject::copy_from(const UiObject& other) {
  if (this != &other) copy_members(other);
}

win::LRESULT UiObject::window_proc(win::HWND, win::UINT, win::WPARAM, win::LPARAM) { return 0; }

void UiObject::paint(std::int32_t, std::optional<std::int32_t>, std::optional<std::int32_t>) {}

support::Routine UiObject::get_event_handler(std::int32_t event) {
  const std::int32_t parent = get_parent_index();
  if (std::optional<std::int32_t> state = mouse_state_of_lookup(event); state && m_window_index >= 1 && m_index >= 1) {
    if (WindowRecord* record = WindowTable::global().record(m_window_index)) {
      if (ControlRecord* control = record->control(m_index)) control->mouse_state = *state;
    }
  }
  if (!valid_event(event)) return {};
  Routine handler = event == NO_EVENT ? Routine{} : m_handlers[static_cast<std::size_t>(event)];
  if (event == EVENT_DESTROYED || event == EVENT_TIMER) return handler;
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

void UiObject::set_state_value(std::int32_t value) { m_state_value = value; }
std::int32_t UiObject::get_state_value() const { return m_state_value; }

std::int32_t UiObject::left() { return m_left; }
std::int32_t UiObject::set_left(std::int32_t value) {
  set_geometry({.left = value});
  return m_left;
}
std::int32_t UiObject::top() { return m_top; }
std::int32_t UiObject::set_top(std::int32_t value) {
  set_geometry({.top = value});
  return m_top;
}
std::int32_t UiObject::width() { return m_width; }
std::int32_t UiObject::set_width(std::int32_t value) {
  set_geometry({.width = value});
  return m_width;
}
std::int32_t UiObject::height() { return m_height; }
std::int32_t UiObject::set_height(std::int32_t value) {
  set_geometry({.height = value});
  return m_height;
}
std::int32_t UiObject::disabled() { return m_disabled; }
std::int32_t UiObject::set_disabled(std::int32_t flag) {
  m_disabled = flag;
  return m_disabled;
}
std::int32_t UiObject::visible() { return m_visible; }
std::int32_t UiObject::set_visible(std::int32_t flag) {
  m_visible = flag;
  return m_visible;
}

std::int32_t UiObject::apply_visible(std::optional<std::int32_t> flag, std::optional<std::int32_t> repaint,
                                     std::optional<std::int32_t> inherited) {
  if (m_index == 0) return 0;
  if (!flag) return m_visible;
  const std::int32_t value = *flag;
  const std::int32_t w = window_index_of(m_host_window);
  ControlRecord* record = nullptr;
  if (WindowRecord* window = WindowTable::global().record(w)) record = window->control(m_index);
  if (record == nullptr) return 0;
  if (inherited.value_or(0) != 0) {
    if (record->created_hidden != 0) {
      // A control the program hid stays hidden when its parent is shown.
      m_visible = 0;
      record->visible = 0;
      return 0;
    }
    m_visible = value;
  } else {
    m_visible = value;
    record->created_hidden = 1 - (value & 1);
  }
  record->visible = value;
  const std::vector<std::int32_t> children = m_children;
  for (std::int32_t child : children) {
    WindowRecord* window = WindowTable::global().record(w);
    ControlRecord* child_record = window != nullptr ? window->control(child) : nullptr;
    win::WPARAM shown = value != 0 ? 1 : 0;
    if (child_record != nullptr && child_record->created_hidden != 0) {
      child_record->visible = 0;
      shown = 0;
    }
    send_control_message(child, m_host_window, win::WM_SHOWWINDOW, shown, 0x10000);
  }
  if (m_visible == 0 && send_window_message(m_host_window, MSG_GET_FOCUS_CONTROL) == m_index) {
    send_window_message(m_host_window, MSG_SET_FOCUS_CONTROL, 0);
  }
  std::int32_t control_type = 0;
  if (WindowRecord* window = WindowTable::global().record(w)) {
    if (const ControlRecord* own = window->control(m_index)) control_type = own->control_type;
  }
  if (control_type != 9) paint(repaint.value_or(1) != 0 ? 9 : 0);
  return m_visible;
}

namespace {
std::int32_t nearest_sum(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(std::nearbyint(static_cast<double>(a) + static_cast<double>(b)));
}
}  // namespace

win::RECT UiObject::get_bounds() const { return {m_x, m_y, nearest_sum(m_x, m_width), nearest_sum(m_y, m_height)}; }

win::RECT UiObject::get_local_bounds() const {
  return {m_left, m_top, nearest_sum(m_left, m_width), nearest_sum(m_top, m_height)};
}

void UiObject::set_host_window(win::HWND window) { m_host_window = window; }
win::HWND UiObject::get_host_window() const { return m_host_window; }

void UiObject::set_geometry(const Geometry& v) {
  if (v.x) m_x = *v.x;
  if (v.y) m_y = *v.y;
  if (v.left) m_left = *v.left;
  if (v.top) m_top = *v.top;
  if (v.width) m_width = *v.width;
  if (v.height) m_height = *v.height;
  if (v.shadow_enabled) m_shadow_enabled = *v.shadow_enabled;
  if (v.visible) m_visible = *v.visible;
  if (v.disabled) m_disabled = *v.disabled;
  if (v.clip_inset) m_clip_inset = *v.clip_inset;
  if (v.clip_corner) m_clip_corner = *v.clip_corner;
  if (v.shadow_skin != nullptr && v.shadow_skin != &m_shadow_skin) m_shadow_skin = *v.shadow_skin;
  ++m_geometry_updates;
  if (v.shadow_follow) m_shadow_follow = *v.shadow_follow;
  if (m_shadow_enabled == 1 && m_shadow_skin.is_ready() != 0 && m_geometry_updates >= 2 && m_shadow_follow == 1) {
    send_window_message(m_host_window, MSG_UPDATE_SHADOW, 0, 0);
  }
}

std::int32_t UiObject::get_parent_index() const { return m_parent_index; }
void UiObject::set_parent_index(std::int32_t index) { m_parent_index = index; }

std::int32_t UiObject::refresh_shadow(SkinState* painter, std::optional<std::int32_t> recreate) {
  if (recreate.value_or(0) == 1 && !is_layered_window(m_host_window) && m_key_text == "0") {
    create_shadow_popup(m_host_window, m_shadow_skin, 1);
    update_shadow_props(m_host_window, m_shadow_skin, 1);
  }
  if (painter != nullptr) *painter = m_shadow_skin;
  return m_shadow_enabled;
}

std::string UiObject::caption() { return m_caption; }
std::string UiObject::set_caption(const std::string& text, std::optional<std::int32_t>) {
  m_caption = text;
  return text;
}

void UiObject::store_caption(const std::string& text) { m_caption = text; }

void UiObject::set_index(std::int32_t index) { m_index = index; }
std::int32_t UiObject::get_index() const { return m_index; }

void UiObject::store_handler(std::int32_t event, const support::Routine& routine) {
  if (valid_event(event) && event != NO_EVENT) m_handlers[static_cast<std::size_t>(event)] = routine;
}

const support::Routine& UiObject::handler(std::int32_t event) const {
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
void UiObject::set_closed_handler(const Routine& r) { m_closed_handler = r; }
void UiObject::set_mouse_enter_handler(const Routine& r) { store_handler(EVENT_MOUSE_ENTER, r); }
void UiObject::set_mouse_leave_handler(const Routine& r) { store_handler(EVENT_MOUSE_LEAVE, r); }
void UiObject::set_focus_gained_handler(const Routine& r) { store_handler(EVENT_FOCUS_GAINED, r); }
void UiObject::set_focus_lost_handler(const Routine& r) { store_handler(EVENT_FOCUS_LOST, r); }
void UiObject::set_key_down_handler(const Routine& r) { store_handler(EVENT_KEY_DOWN, r); }
void UiObject::set_key_up_handler(const Routine& r) { store_handler(EVENT_KEY_UP, r); }
void UiObject::set_moved_handler(const Routine& r) { store_handler(EVENT_MOVED, r); }
void UiObject::set_resized_handler(const Routine& r) { store_handler(EVENT_RESIZED, r); }
void UiObject::set_timer_handler(const Routine& r) { store_handler(EVENT_TIMER, r); }

MethodThunk UiObject::make_method_thunk(int entry_number, int arg_count) {
  MethodTable::Operation operation = method_table().entry(entry_number);
  if (!operation || arg_count < 0 || arg_count > 128) return {};
  return MethodThunk(*this, std::move(operation), arg_count);
}

// Each maker binds one callback slot (entry number = slot + 1) with its number of values.
MethodThunk UiObject::make_filter_thunk() { return make_method_thunk(9, 4); }
MethodThunk UiObject::make_message_thunk() { return make_method_thunk(3, 4); }
MethodThunk UiObject::make_timer_thunk() { return make_method_thunk(6, 4); }
MethodThunk UiObject::make_animation_timer_thunk() { return make_method_thunk(7, 4); }
MethodThunk UiObject::make_aux_thunk() { return make_method_thunk(8, 3); }
MethodThunk UiObject::make_paint_thunk() { return make_method_thunk(4, 3); }
MethodThunk UiObject::make_event_lookup_thunk() { return make_method_thunk(5, 1); }

std::int32_t UiObject::get_child_list(std::vector<std::int32_t>& out) const {
  out = m_children;
  return static_cast<std::int32_t>(out.size());
}

void UiObject::add_child(std::int32_t index) { m_children.push_back(index); }

void UiObject::remove_child(std::int32_t index) {
  auto it = std::find(m_children.begin(), m_children.end(), index);
  if (it != m_children.end()) m_children.erase(it);
}

std::int32_t UiObject::get_x() const { return m_x; }
std::int32_t UiObject::get_y() const { return m_y; }

std::int32_t UiObject::has_host_window() const { return m_host_window != 0 ? 1 : 0; }

void UiObject::reset() {
  m_children.clear();
  m_host_window = 0;
  m_state_value = 0;
  m_parent_index = 0;
  m_index = 0;
  m_x = m_y = m_left = m_top = m_width = m_height = 0;
  m_clip_inset = 0;
  m_visible = 0;
  m_shadow_enabled = 0;
  m_geometry_updates = 0;
  m_shadow_follow = 0;
  m_user_data = 0;
  m_message_hook = {};
  m_message_hook_phase = 0;
  m_custom_draw_routine = {};
  m_custom_draw_enabled = 0;
  if (m_timer_thread) m_timer_thread->stop();
  m_caption.clear();
  m_shadow_skin.clear();
  for (std::int32_t event = 0; event <= EVENT_TIMER; ++event) {
    if (event != EVENT_DESTROYED) m_handlers[static_cast<std::size_t>(event)] = {};
  }
}

std::string UiObject::get_caption_text() const { return m_caption; }

std::int32_t UiObject::is_visible() const { return m_visible; }
void UiObject::store_visible(std::int32_t flag) { m_visible = flag; }
std::int32_t UiObject::is_disabled() const { return m_disabled; }
void UiObject::store_disabled(std::int32_t flag) { m_disabled = flag; }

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
    if (c->visible == 0 || c->is_free != 0 || c->parent_index != self_record->parent_index) continue;
    const bool overlap = c->bounds.left < area.right && area.left < c->bounds.right && c->bounds.top < area.bottom &&
                         area.top < c->bounds.bottom;
    if (overlap) out.push_back(i);
  }
  return static_cast<std::int32_t>(out.size());
}

std::string UiObject::key_text() {
  if (m_window_index <= 0) m_window_index = window_index_of(m_host_window);
  return m_key_text;
}

std::string UiObject::set_key_text(const std::string& text) {
  if (m_window_index <= 0) m_window_index = window_index_of(m_host_window);
  m_key_text = text;
  return m_key_text;
}

void UiObject::set_extra_pair(std::int32_t a, std::int32_t b) {
  m_extra_a = a;
  m_extra_b = b;
}

UiObject* UiObject::self() { return this; }

std::int32_t UiObject::assign_to(UiVariable& variable, UiObject* object) {
  variable.rebind(object);
  return 1;
}

void UiObject::clear_shadow_skin() { m_shadow_skin.clear(); }

std::int32_t UiObject::timer_interval() { return 0; }

std::int32_t UiObject::set_timer_interval(std::int32_t interval, std::optional<std::int32_t> mode) {
  if (interval == 0) {
    if (m_timer_thread) m_timer_thread->stop();
    return 0;
  }
  const Routine& routine = m_handlers[EVENT_TIMER];
  if (!routine) return -1;
  // The timer is made on first use: objects are made before the layer that provides it starts.
  if (!m_timer_thread) m_timer_thread = ObjectTimer::make();
  if (m_timer_thread) {
    m_timer_thread->start(m_host_window, interval, routine, true, mode.value_or(0) == 1, m_index);
  }
  return 0;
}

std::int32_t UiObject::user_data() { return m_user_data; }
std::int32_t UiObject::set_user_data(std::int32_t value) {
  m_user_data = value;
  return m_user_data;
}

void UiObject::set_message_hook(const Routine& routine, std::optional<std::int32_t> phase) {
  m_message_hook = routine;
  m_message_hook_phase = phase.value_or(0);
}

support::Value UiObject::get_message_hook(std::int32_t which) const {
  return which == 0 ? m_message_hook.id() : m_message_hook_phase;
}

void UiObject::set_custom_draw(const Routine& routine, std::optional<bool> enabled, std::optional<bool> pass_on) {
  m_custom_draw_routine = routine;
  m_custom_draw_enabled = enabled.value_or(false) ? 1 : 0;
  m_window_index = window_index_of(m_host_window);
  WindowRecord* record = WindowTable::global().record(m_window_index);
  if (record == nullptr) return;
  const win::WPARAM routine_id = static_cast<win::WPARAM>(m_custom_draw_routine.id());
  const win::LPARAM flag = m_custom_draw_enabled;
  const bool is_window = m_index < 1 || m_index > record->control_count() || (m_index == 1 && m_shadow_follow == 1);
  if (is_window) {
    record->custom_draw_routine = m_custom_draw_routine;
    record->custom_draw_enabled = m_custom_draw_enabled;
    if (pass_on.value_or(false)) {
      // A control may add or free controls while it registers; walk by index.
      for (std::int32_t i = 1; i <= record->control_count(); ++i) {
        send_control_message(record->control(i)->index, m_host_window, MSG_CUSTOM_DRAW, routine_id, flag);
      }
    }
    return;
  }
  ControlRecord* control = record->control(m_index);
  control->custom_draw_routine = m_custom_draw_routine;
  control->custom_draw_enabled = m_custom_draw_enabled;
  if (pass_on.value_or(false)) {
    const std::vector<std::int32_t> children = m_children;
    for (std::int32_t child : children) send_control_message(child, m_host_window, MSG_CUSTOM_DRAW, routine_id, flag);
  }
}

support::Value UiObject::get_custom_draw(std::int32_t flag) const {
  return flag == 0 ? m_custom_draw_routine.id() : m_custom_draw_enabled;
}

win::LRESULT UiObject::answer_custom_draw_message(win::HWND window_argument, win::WPARAM wparam, win::LPARAM lparam) {
  if (wparam == 0) return get_custom_draw(static_cast<std::int32_t>(lparam));
  set_custom_draw(Routine::from_id(static_cast<support::Value>(wparam)), lparam == 1, window_argument == 1);
  return 0;
}

UiVariable* UiObject::variable_pointer(UiVariable& variable) { return &variable; }
UiObject* UiObject::object_pointer() { return this; }
UiVariable* UiObject::identity(UiVariable& variable) { return &variable; }

std::int32_t UiObject::set_state_effect(const StateEffect& v) {
  m_window_index = window_index_of(m_host_window);
  WindowRecord* record = WindowTable::global().record(m_window_index);
  if (record == nullptr) return 0;
  ControlRecord* control = record->control(m_index);
  const bool of_window = m_index < 1 || control == nullptr;
  StateEffectStyle& style = of_window ? record->state_effect : control->state_effect;
  if (v.kind) style.effect_kind = *v.kind;
  if (v.size) style.effect_size = *v.size;
  if (style.effect_kind == 0) {
    if (v.normal_colour) style.normal_colour = *v.normal_colour;
    if (v.hover_colour) style.hover_colour = *v.hover_colour;
    if (v.pressed_colour) style.pressed_colour = *v.pressed_colour;
    if (v.disabled_colour) style.disabled_colour = *v.disabled_colour;
    if (v.dash_style) style.dash_style = *v.dash_style;
  } else if (style.effect_kind == 1) {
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
    const std::int32_t margin = style.effect_size + 1;
    style.glow_margins = Int4Record{margin, margin, margin, margin};
  }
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
  if (v.repaint.value_or(0) == 1) send_window_message(m_host_window, MSG_REFRESH_STATE, 1, 1);
  return 1;
}

void UiObject::set_custom_draw_args(std::optional<std::int32_t> value1, std::optional<std::int32_t> value2,
                                    std::optional<std::int32_t> value3, std::optional<std::int32_t> value4,
                                    const std::string& names) {
  if (m_custom_draw_enabled <= 0 || !m_custom_draw_routine) return;
  m_window_index = window_index_of(m_host_window);
  WindowRecord* record = WindowTable::global().record(m_window_index);
  if (record == nullptr) return;
  CustomDrawArgs* args = nullptr;
  if (m_index == 0) {
    args = &record->custom_draw_args;
  } else if (ControlRecord* control = record->control(m_index)) {
    args = &control->custom_draw_args;
  }
  if (args == nullptr) return;
  *args = CustomDrawArgs{value1.value_or(0), value2.value_or(0), value3.value_or(0), value4.value_or(0), names};
}

}  // namespace toolkit
