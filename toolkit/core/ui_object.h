// UiObject: the common base of every window and control of the toolkit.
//
// It holds what every window and control shares (geometry, flags, caption, parent and child
// links, the event-handler routines, hooks, the skin shadow, a timer). The operations that the
// window and the control classes replace are virtual: the seven callbacks a window calls its
// controls through (window_proc, paint, on_timer, on_animation_timer, on_aux_callback,
// filter_message; get_event_handler is shared), the position, size, flag and caption properties,
// the closed-handler setter and the member release and copy. Everything else is a plain member.
// The callbacks are also reachable by number (method_table(), Slot) for the thunk makers.
//
// One owner per datum: once an object is bound to its window as a control (its ControlRecord names
// it), the record owns the control's rectangle in window coordinates, its visibility, disabled
// flag, clip values, children and custom-draw routine, since composition, hit testing, focus and
// drawing read them there; the object's getters and setters read and write them through the
// record. A window and an unbound object keep them in the object; binding moves the children and
// the custom-draw routine into the new record. The position relative to the parent (left, top) is always the object's.
//
// Property-style operations come as a getter and a setter; the setter answers the value in force.
// Indices start at 1: control indices, window-table indices, list elements. An object lives at
// one address for its whole life; copies are deep and are objects of their own.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/base/copy_policy.h"
#include "toolkit/base/live_registry.h"
#include "toolkit/core/method_table.h"
#include "toolkit/core/method_thunk.h"
#include "toolkit/core/object_timer.h"
#include "toolkit/core/window_event.h"
#include "toolkit/base/object_variable.h"
#include "toolkit/graphics/skin_state.h"

namespace toolkit {

class UiObject;
struct ControlRecord;
using UiVariable = ObjectVariable<UiObject>;

// The reasons paint is called with (the callback's first value).
inline constexpr std::int32_t PAINT_QUIET = 0;
inline constexpr std::int32_t PAINT_HOVER = 1;
inline constexpr std::int32_t PAINT_NORMAL = 2;
inline constexpr std::int32_t PAINT_PRESSED = 3;
inline constexpr std::int32_t PAINT_FULL = 9;

// Why an object paints: one of the reasons above, and what the paint callback's two further values
// say when its caller gives them. A reason alone converts to it.
class PaintReason {
 public:
  // The paint callback's two further values: 1 while the paint draws a frame of a toggle's
  // transition, and the mark strip's frame that paint shows.
  struct Step {
    std::int32_t transition = 0;
    std::int32_t frame = 0;
  };

  constexpr PaintReason(std::int32_t reason) : m_code(reason) {}
  constexpr PaintReason(std::int32_t reason, Step step) : m_code(reason), m_step(step) {}
  // As the paint callback carries it: the reason, then the two further values where given.
  static constexpr PaintReason from_callback(std::int32_t reason, std::optional<std::int32_t> first,
                                             std::optional<std::int32_t> second) {
    if (!first && !second) return {reason};
    return {reason, Step{first.value_or(0), second.value_or(0)}};
  }
  // The paint of frame `frame` of a toggle's transition, with the face of `reason`.
  static constexpr PaintReason transition_frame(std::int32_t reason, std::int32_t frame) {
    return {reason, Step{1, frame}};
  }

  // The reason's number, as the paint callback carries it.
  constexpr std::int32_t code() const { return m_code; }
  // PAINT_QUIET or PAINT_FULL: the resting look, not the face of a mouse state.
  constexpr bool is_plain() const { return m_code == PAINT_QUIET || m_code == PAINT_FULL; }
  // PAINT_QUIET: the layer only; the window is not brought up to date.
  constexpr bool is_quiet() const { return m_code == PAINT_QUIET; }
  // The face of the pointer over the object, and of the mouse pressed on it.
  constexpr bool is_hover() const { return m_code == PAINT_HOVER; }
  constexpr bool is_pressed() const { return m_code == PAINT_PRESSED; }
  // The further values as given; unset for a paint called without them.
  constexpr const std::optional<Step>& step() const { return m_step; }
  // The mark frame of a transition's paint; unset for any other paint.
  constexpr std::optional<std::int32_t> transition() const {
    if (m_step && m_step->transition == 1) return m_step->frame;
    return std::nullopt;
  }

 private:
  std::int32_t m_code = PAINT_FULL;
  std::optional<Step> m_step;
};

// When a message hook runs: before the window's own handling of a message, or after it.
inline constexpr std::int32_t MESSAGE_HOOK_BEFORE = 0;
inline constexpr std::int32_t MESSAGE_HOOK_AFTER = 1;

class UiObject {
 public:
  // The values of set_geometry, each optional.
  struct Geometry {
    std::optional<std::int32_t> x, y, left, top, width, height;
    std::optional<std::int32_t> shadow_enabled;
    const SkinState* shadow_skin = nullptr;
    std::optional<std::int32_t> visible, disabled, clip_inset, clip_corner, shadow_follow;
  };

  // The values of set_state_effect, each optional; a value left out keeps the stored one.
  struct StateEffect {
    std::optional<std::int32_t> size, kind, normal_colour, hover_colour, pressed_colour, disabled_colour,
        dash_style, repaint;
  };

  UiObject();
  // Copies are deep: what a copy does with each member is said at the member (copy_policy.h).
  UiObject(const UiObject& other) = default;
  UiObject& operator=(const UiObject& other) = default;
  virtual ~UiObject();

  // Releases the owned members (children, texts, shadow skin, timer).
  virtual void release_members();
  // Makes this object a deep copy of another, as far as the classes of the two go: of the parts
  // of the most derived class that both objects are (CopiesFrom gives each class its form).
  virtual void copy_from(const UiObject& other);

  // The callbacks (numbered, see Slot).
  virtual win::LRESULT window_proc(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
  // Draws the object for a reason; does nothing here.
  virtual void paint(PaintReason reason);
  // The handler routine of an event, with the fallback to the parent controls.
  support::Routine get_event_handler(std::int32_t event);
  // The thread-timer and animation-timer callbacks.
  virtual void on_timer(win::HWND window, win::UINT message, win::UINT_PTR timer_id, win::DWORD time);
  virtual void on_animation_timer(win::HWND window, win::UINT message, win::UINT_PTR timer_id, win::DWORD time);
  // A spare callback of three values.
  virtual support::Value on_aux_callback(support::Value a, support::Value b, support::Value c);
  // Asked first by a control's window procedure; exactly 1 drops the message.
  virtual win::LRESULT filter_message(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);

  void set_state_value(std::int32_t value) { m_state_value = value; }
  std::int32_t get_state_value() const { return m_state_value; }

  // Position, size, disabled flag and visibility as properties (the window and control forms
  // replace them).
  virtual std::int32_t left();
  virtual std::int32_t set_left(std::int32_t value);
  virtual std::int32_t top();
  virtual std::int32_t set_top(std::int32_t value);
  virtual std::int32_t width();
  virtual std::int32_t set_width(std::int32_t value);
  virtual std::int32_t height();
  virtual std::int32_t set_height(std::int32_t value);
  virtual std::int32_t disabled();
  virtual std::int32_t set_disabled(std::int32_t flag);
  virtual std::int32_t visible();
  virtual std::int32_t set_visible(std::int32_t flag);
  // Carries a control's visibility into its record and its children, and moves the focus away
  // from a control that is hidden.
  std::int32_t apply_visible(std::optional<std::int32_t> flag = std::nullopt,
                             std::optional<std::int32_t> repaint = std::nullopt,
                             std::optional<std::int32_t> inherited = std::nullopt);
  // {left, top, right, bottom} in window coordinates and relative to the parent.
  win::RECT get_bounds() const;
  win::RECT get_local_bounds() const;
  void set_host_window(win::HWND window) { m_host_window = window; }
  win::HWND get_host_window() const { return m_host_window; }
  // Stores every value given (the one store of all geometry changes).
  void set_geometry(const Geometry& values);
  std::int32_t get_parent_index() const { return m_parent_index; }
  void set_parent_index(std::int32_t index) { m_parent_index = index; }
  // Copies the shadow painter into `painter` when given; answers shadow_enabled.
  std::int32_t refresh_shadow(SkinState* painter = nullptr, std::optional<std::int32_t> recreate = std::nullopt);
  // The caption; the setter tells the window unless tell_window is 0.
  virtual std::string caption();
  virtual std::string set_caption(const std::string& text, std::optional<std::int32_t> tell_window = std::nullopt);
  // Stores a copy of the text in caption, nothing else.
  void store_caption(const std::string& text) { m_caption = text; }
  void set_index(std::int32_t index) { m_index = index; }
  std::int32_t get_index() const { return m_index; }
  // Handler setters; a window's closed routine is kept apart (the control classes store their
  // destroyed handler in its place).
  void set_left_down_handler(const support::Routine& routine);
  void set_left_up_handler(const support::Routine& routine);
  void set_right_down_handler(const support::Routine& routine);
  void set_right_up_handler(const support::Routine& routine);
  void set_double_click_handler(const support::Routine& routine);
  void set_click_handler(const support::Routine& routine);
  void set_right_double_click_handler(const support::Routine& routine);
  virtual void set_closed_handler(const support::Routine& routine);
  void set_mouse_enter_handler(const support::Routine& routine);
  void set_mouse_leave_handler(const support::Routine& routine);
  void set_focus_gained_handler(const support::Routine& routine);
  void set_focus_lost_handler(const support::Routine& routine);
  void set_key_down_handler(const support::Routine& routine);
  void set_key_up_handler(const support::Routine& routine);
  void set_moved_handler(const support::Routine& routine);
  void set_resized_handler(const support::Routine& routine);
  void set_timer_handler(const support::Routine& routine);
  // The same events as typed callbacks, each stored as the event's routine above (a routine set
  // directly and a typed callback share that one place; the last one set is called). They take
  // none of the values the routine gets, which differ between a window and a control (events.h),
  // and answer 0, which for a mouse button ends the toolkit's handling of the press. An empty
  // callback removes the routine.
  void when_left_down(std::function<void()> callback);
  void when_right_down(std::function<void()> callback);
  void when_focus_gained(std::function<void()> callback);
  // The pointer entered (true) or left.
  void when_hover_changed(std::function<void(bool inside)> callback);
  // The closed routine (set_closed_handler).
  void when_closed(std::function<void()> callback);
  // A message hook, before the object's own handling, that watches the messages: it gets the
  // window and the message, and answers 0.
  void when_message(std::function<void(win::HWND window, win::UINT message)> watcher);
  // Callbacks of the numbered operations, each with its number of values.
  MethodThunk make_filter_thunk();
  MethodThunk make_message_thunk();
  MethodThunk make_timer_thunk();
  MethodThunk make_animation_timer_thunk();
  MethodThunk make_aux_thunk();
  MethodThunk make_paint_thunk();
  MethodThunk make_event_lookup_thunk();
  // The child list: the record's for a bound control, the object's otherwise.
  std::int32_t get_child_list(std::vector<std::int32_t>& out) const;
  void add_child(std::int32_t index);
  void remove_child(std::int32_t index);
  std::int32_t get_x() const;
  std::int32_t get_y() const;
  // 1 when host_window is not 0.
  std::int32_t has_host_window() const { return m_host_window != 0 ? 1 : 0; }
  // Back to the defaults without releasing the object; it is no longer bound to a record.
  void reset();
  // A copy of the caption.
  std::string get_caption_text() const { return m_caption; }
  std::int32_t is_visible() const;
  // Stores the flag, nothing else.
  void store_visible(std::int32_t flag);
  std::int32_t is_disabled() const;
  void store_disabled(std::int32_t flag);
  // Visible siblings overlapping a control, in descending index order.
  std::int32_t find_overlapping_siblings(std::int32_t control_index, std::vector<std::int32_t>& out);
  // The key text; both forms first fill window_index from the host window when it is not yet known.
  std::string key_text();
  std::string set_key_text(const std::string& text);
  // The variable designates another object from now on; answers 1.
  std::int32_t assign_to(UiVariable& variable, UiObject* object);
  void clear_shadow_skin();
  // Starts or stops the object's timer, which fires EVENT_TIMER.
  std::int32_t timer_interval() const { return 0; }
  std::int32_t set_timer_interval(std::int32_t interval, std::optional<std::int32_t> mode = std::nullopt);
  // A free integer of the program.
  std::int32_t user_data() const { return m_user_data; }
  std::int32_t set_user_data(std::int32_t value) { return m_user_data = value; }
  // The message hook and its phase (MESSAGE_HOOK_BEFORE or MESSAGE_HOOK_AFTER); get_message_hook
  // answers the hook's number (which 0) or the phase (which 1).
  void set_message_hook(const support::Routine& routine, std::optional<std::int32_t> phase = std::nullopt);
  support::Value get_message_hook(std::int32_t which) const;
  // The custom-draw routine (the record's for a bound control, the object's otherwise);
  // get_custom_draw answers the routine's number (flag 0) or the enabled flag (any other flag).
  void set_custom_draw(const support::Routine& routine, std::optional<bool> enabled = std::nullopt,
                       std::optional<bool> pass_on = std::nullopt);
  support::Value get_custom_draw(std::int32_t flag) const;
  // The mouse-state effect style.
  std::int32_t set_state_effect(const StateEffect& values);
  // Labels what the object is about to paint for its custom-draw routine.
  void set_custom_draw_args(std::optional<std::int32_t> value1 = std::nullopt,
                            std::optional<std::int32_t> value2 = std::nullopt,
                            std::optional<std::int32_t> value3 = std::nullopt,
                            std::optional<std::int32_t> value4 = std::nullopt, const std::string& names = {});

  // The numbered operations of the object's class.
  const MethodTable& method_table() const { return *m_method_table; }
  static const MethodTable& class_methods();

  // The object's number, kept where an integer must designate it; from_id of a number whose
  // object has gone answers null.
  std::int32_t id() const { return m_binding.number.id(const_cast<UiObject*>(this)); }
  static UiObject* from_id(std::int64_t id) { return LiveRegistry<UiObject>::find(id); }

  // Typed reads of the members the operations above keep.
  const support::Routine& handler(std::int32_t event) const;
  const support::Routine& closed_handler() const { return m_closed_handler.routine(); }
  const support::Routine& message_hook() const { return m_message_hook; }
  std::int32_t message_hook_phase() const { return m_message_hook_phase; }
  const support::Routine& custom_draw_routine() const;
  bool custom_draw_enabled() const;
  const std::vector<std::int32_t>& children() const;
  std::int32_t window_index() const { return m_window_index; }
  void set_window_index(std::int32_t index) { m_window_index = index; }
  std::int32_t state_value() const { return m_state_value; }
  std::int32_t clip_inset() const;
  std::int32_t clip_corner() const;
  std::int32_t shadow_enabled() const { return m_shadow_enabled; }
  std::int32_t shadow_follow() const { return m_shadow_follow; }
  std::int32_t geometry_updates() const { return m_geometry_updates; }
  const SkinState& shadow_skin() const { return m_shadow_skin; }
  SkinState& shadow_skin() { return m_shadow_skin; }
  // The object's timer, null until a timer was first started.
  ObjectTimer* timer_thread() const { return m_timer_thread.get(); }
  // The record that owns this control's placement, flags, children and custom-draw routine, null
  // while the object is not bound to a control record of its host window.
  ControlRecord* control_record() const;
  // Binding to a new record: the children and custom-draw routine the object kept unbound move
  // into it.
  void move_into_record(ControlRecord& record);

  // Answers the private custom-draw message the way the window procedure and the control
  // message handler both do: wparam 0 reads, otherwise registers the routine numbered wparam.
  win::LRESULT answer_custom_draw_message(win::HWND window_argument, win::WPARAM wparam, win::LPARAM lparam);

 protected:
  // A derived class gives its objects its own table (a copy of its base's with its slots added).
  void set_method_table(const MethodTable& table) { m_method_table = &table; }
  // Makes a callback of a numbered operation of this object's table; no callback for an empty
  // slot or a value count outside 0 to 128.
  MethodThunk make_method_thunk(Slot slot, int arg_count);
  // Stores a handler member directly (the control classes' destroyed-handler setter).
  void store_handler(std::int32_t event, const support::Routine& routine);

 private:
  // ObjectPlacement and flags of a window or of an object not bound to a control record.
  struct ObjectPlacement {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t clip_inset = 0;
    std::int32_t clip_corner = 0;
    std::int32_t disabled = 0;
    std::int32_t visible = 0;
  };
  // What decides whether a control record owns the object's placement (the object's number, which
  // the record names) and the placement the object keeps while none does. A copy is an object of
  // its own: a number of its own, bound to no record, holding the placement in force of the object
  // it copies (its record's while it is bound). An assignment keeps the number.
  struct Binding {
    explicit Binding(UiObject* object) : number(object) {}
    Binding(const Binding& other) : number(other.number), placement(other.in_force()) {}
    Binding& operator=(const Binding& other);
    ObjectPlacement in_force() const;

    LiveRegistry<UiObject>::Number number;
    ObjectPlacement placement;
  };
  // The placement in force: the record's for a bound control, the object's own otherwise.
  ObjectPlacement placement_in_force() const;
  // Stops a timer before the object lets go of it.
  struct StopTimer {
    void operator()(std::unique_ptr<ObjectTimer>& timer) const {
      if (timer) timer->stop();
    }
  };
  // The width and height in force (the record's for a bound control).
  std::int32_t current_width() const;
  std::int32_t current_height() const;
  // A datum the record owns for a bound control and the object keeps otherwise.
  std::int32_t owned(std::int32_t ControlRecord::*in_record, std::int32_t ObjectPlacement::*in_object) const;
  void store_owned(std::int32_t ControlRecord::*in_record, std::int32_t ObjectPlacement::*in_object, std::int32_t value);

  // The children's list of the record for a bound control, the object's own otherwise.
  std::vector<std::int32_t>& owned_children();
  // Stores the custom-draw routine with its owner (the record for a bound control).
  void store_custom_draw(const support::Routine& routine, bool enabled);

  // The operations of the class the object was made as.
  Fixed<const MethodTable*> m_method_table{&class_methods()};

  Binding m_binding{this};
  // Children and custom-draw routine of a window or of an object not bound to a control record.
  std::vector<std::int32_t> m_children;
  win::HWND m_host_window = 0;
  std::int32_t m_state_value = 0;
  std::int32_t m_parent_index = 0;
  std::int32_t m_index = 0;
  // Position relative to the parent.
  std::int32_t m_left = 0;
  std::int32_t m_top = 0;
  std::string m_caption;
  std::int32_t m_shadow_enabled = 0;
  SkinState m_shadow_skin;
  std::string m_key_text;
  // One routine per event number (7 has none).
  std::array<support::Routine, 18> m_handlers;
  WindowEvent<> m_closed_handler;
  std::int32_t m_user_data = 0;
  support::Routine m_message_hook;
  std::int32_t m_message_hook_phase = MESSAGE_HOOK_BEFORE;
  // (with m_children, see there)
  support::Routine m_custom_draw_routine;
  bool m_custom_draw_enabled = false;
  std::int32_t m_geometry_updates = 0;
  std::int32_t m_shadow_follow = 0;
  std::int32_t m_window_index = 0;
  // A copy has a timer of its own, made idle when first needed.
  Fresh<std::unique_ptr<ObjectTimer>, StopTimer> m_timer_thread;
};

// The base of a class Derived of the object tree, between it and its base Base, that writes
// Derived's copy_from: an object of Derived (or of a class derived from it) is copied through
// Derived's copy assignment; from an object of another class, Base copies the parts the two share.
template <class Derived, class Base>
class CopiesFrom : public Base {
 public:
  using Base::Base;

  void copy_from(const UiObject& other) override {
    if (const auto* same = dynamic_cast<const Derived*>(&other)) {
      static_cast<Derived&>(*this) = *same;
    } else {
      Base::copy_from(other);
    }
  }
};

}  // namespace toolkit
