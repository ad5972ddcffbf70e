// UiObject: the common base of every window and control of the toolkit.
//
// It holds what every window and control shares (geometry, flags, caption, parent and child
// links, the event-handler routines, hooks, the skin shadow, a timer) and the first operations of
// every class, as virtual functions in the class's slot order: slots 2 to 82 after the release of
// the members (slot 0) and the deep copy (slot 1). SkinWindow keeps them all and adds its own; the
// control classes override some in place. method_table() maps slot numbers to the operations for
// the code that names them by number (the thunk makers).
//
// Property-style operations come as a getter and a setter; the setter answers the value in force.
// Indices start at 1: control indices, window-table indices, list elements. An object lives at
// one address for its whole life; copies are deep and are objects of their own.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/base/live_registry.h"
#include "toolkit/core/method_table.h"
#include "toolkit/core/method_thunk.h"
#include "toolkit/core/object_timer.h"
#include "toolkit/base/object_variable.h"
#include "toolkit/graphics/skin_state.h"

namespace toolkit {

class UiObject;
using UiVariable = ObjectVariable<UiObject>;

class UiObject {
 public:
  // The thirteen values of set_geometry, each optional.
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
  UiObject(const UiObject& other);
  UiObject& operator=(const UiObject& other);
  virtual ~UiObject();

  // Slot 0: releases the owned members (children, texts, shadow skin, timer).
  virtual void release_members();
  // Slot 1: makes this object a deep copy of another.
  virtual void copy_from(const UiObject& other);

  // Slot 2: the window procedure.
  virtual win::LRESULT window_proc(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
  // Slot 3: draws the object with a reason (1 hover, 2 normal, 3 pressed, 9 refresh).
  virtual void paint(std::int32_t reason, std::optional<std::int32_t> extra1 = std::nullopt,
                     std::optional<std::int32_t> extra2 = std::nullopt);
  // Slot 4: the handler routine of an event, with the fallback to the parent controls.
  virtual support::Routine get_event_handler(std::int32_t event);
  // Slots 5 and 6: the thread-timer and animation-timer callbacks.
  virtual void on_timer(win::HWND window, win::UINT message, win::UINT_PTR timer_id, win::DWORD time);
  virtual void on_animation_timer(win::HWND window, win::UINT message, win::UINT_PTR timer_id, win::DWORD time);
  // Slot 7: a spare callback of three values.
  virtual support::Value on_aux_callback(support::Value a, support::Value b, support::Value c);
  // Slot 8: asked first by a control's window procedure; exactly 1 drops the message.
  virtual win::LRESULT filter_message(win::HWND window, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
  // Slots 9 and 10.
  virtual void set_state_value(std::int32_t value);
  virtual std::int32_t get_state_value() const;
  // Slots 11 to 16: position, size, disabled flag and visibility.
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
  // Slot 17: carries a control's visibility into its record and its children.
  virtual std::int32_t apply_visible(std::optional<std::int32_t> flag = std::nullopt,
                                     std::optional<std::int32_t> repaint = std::nullopt,
                                     std::optional<std::int32_t> inherited = std::nullopt);
  // Slots 18 and 19: {left, top, right, bottom} in window coordinates and relative to the parent.
  virtual win::RECT get_bounds() const;
  virtual win::RECT get_local_bounds() const;
  // Slots 20 and 21.
  virtual void set_host_window(win::HWND window);
  virtual win::HWND get_host_window() const;
  // Slot 22: stores every value given (the one store of all geometry changes).
  virtual void set_geometry(const Geometry& values);
  // Slots 23 and 24.
  virtual std::int32_t get_parent_index() const;
  virtual void set_parent_index(std::int32_t index);
  // Slot 25: copies the shadow painter into `painter` when given; answers shadow_enabled.
  virtual std::int32_t refresh_shadow(SkinState* painter = nullptr, std::optional<std::int32_t> recreate = std::nullopt);
  // Slot 26: the caption; the setter tells the window unless tell_window is 0.
  virtual std::string caption();
  virtual std::string set_caption(const std::string& text, std::optional<std::int32_t> tell_window = std::nullopt);
  // Slot 27: stores a copy of the text in caption, nothing else.
  virtual void store_caption(const std::string& text);
  // Slots 28 and 29.
  virtual void set_index(std::int32_t index);
  virtual std::int32_t get_index() const;
  // Slots 30 to 43: handler setters (slot 37 stores a window's closed routine).
  virtual void set_left_down_handler(const support::Routine& routine);
  virtual void set_left_up_handler(const support::Routine& routine);
  virtual void set_right_down_handler(const support::Routine& routine);
  virtual void set_right_up_handler(const support::Routine& routine);
  virtual void set_double_click_handler(const support::Routine& routine);
  virtual void set_click_handler(const support::Routine& routine);
  virtual void set_right_double_click_handler(const support::Routine& routine);
  virtual void set_closed_handler(const support::Routine& routine);
  virtual void set_mouse_enter_handler(const support::Routine& routine);
  virtual void set_mouse_leave_handler(const support::Routine& routine);
  virtual void set_focus_gained_handler(const support::Routine& routine);
  virtual void set_focus_lost_handler(const support::Routine& routine);
  virtual void set_key_down_handler(const support::Routine& routine);
  virtual void set_key_up_handler(const support::Routine& routine);
  // Slots 44 to 48: thunks of slots 8, 2, 5, 6 and 7.
  virtual MethodThunk make_filter_thunk();
  virtual MethodThunk make_message_thunk();
  virtual MethodThunk make_timer_thunk();
  virtual MethodThunk make_animation_timer_thunk();
  virtual MethodThunk make_aux_thunk();
  // Slots 49 to 51: the child list.
  virtual std::int32_t get_child_list(std::vector<std::int32_t>& out) const;
  virtual void add_child(std::int32_t index);
  virtual void remove_child(std::int32_t index);
  // Slots 52 and 53.
  virtual std::int32_t get_x() const;
  virtual std::int32_t get_y() const;
  // Slots 54 and 55.
  virtual void set_moved_handler(const support::Routine& routine);
  virtual void set_resized_handler(const support::Routine& routine);
  // Slot 56: 1 when host_window is not 0.
  virtual std::int32_t has_host_window() const;
  // Slot 57: back to the defaults without releasing the object.
  virtual void reset();
  // Slots 58 and 59: thunks of slots 3 and 4.
  virtual MethodThunk make_paint_thunk();
  virtual MethodThunk make_event_lookup_thunk();
  // Slot 60: a copy of the caption.
  virtual std::string get_caption_text() const;
  // Slots 61 to 64.
  virtual std::int32_t is_visible() const;
  virtual void store_visible(std::int32_t flag);
  virtual std::int32_t is_disabled() const;
  virtual void store_disabled(std::int32_t flag);
  // Slot 65: visible siblings overlapping a control, in descending index order.
  virtual std::int32_t find_overlapping_siblings(std::int32_t control_index, std::vector<std::int32_t>& out);
  // Slot 66: the key text; both forms first fill window_index from the host window when it is
  // not yet known.
  virtual std::string key_text();
  virtual std::string set_key_text(const std::string& text);
  // Slot 67: two values nothing in the toolkit reads.
  virtual void set_extra_pair(std::int32_t a, std::int32_t b);
  // Slot 68: the object.
  virtual UiObject* self();
  // Slot 69: the variable designates another object from now on; answers 1.
  virtual std::int32_t assign_to(UiVariable& variable, UiObject* object);
  // Slot 70: clears the shadow painter.
  virtual void clear_shadow_skin();
  // Slot 71.
  virtual void set_timer_handler(const support::Routine& routine);
  // Slot 72: starts or stops the object's timer, which fires EVENT_TIMER.
  virtual std::int32_t timer_interval();
  virtual std::int32_t set_timer_interval(std::int32_t interval, std::optional<std::int32_t> mode = std::nullopt);
  // Slot 73: a free integer of the program.
  virtual std::int32_t user_data();
  virtual std::int32_t set_user_data(std::int32_t value);
  // Slots 74 and 75: the message hook and its phase (0 before the default handling, 1 after);
  // get_message_hook answers the hook's number (which 0) or the phase (which 1).
  virtual void set_message_hook(const support::Routine& routine, std::optional<std::int32_t> phase = std::nullopt);
  virtual support::Value get_message_hook(std::int32_t which) const;
  // Slots 76 and 77: the custom-draw routine; get_custom_draw answers the routine's number (flag
  // 0) or the enabled flag (any other flag).
  virtual void set_custom_draw(const support::Routine& routine, std::optional<bool> enabled = std::nullopt,
                               std::optional<bool> pass_on = std::nullopt);
  virtual support::Value get_custom_draw(std::int32_t flag) const;
  // Slots 78 to 80: the variable's address, the object's address, the variable's address.
  virtual UiVariable* variable_pointer(UiVariable& variable);
  virtual UiObject* object_pointer();
  virtual UiVariable* identity(UiVariable& variable);
  // Slot 81: the mouse-state effect style.
  virtual std::int32_t set_state_effect(const StateEffect& values);
  // Slot 82: labels what the object is about to paint for its custom-draw routine.
  virtual void set_custom_draw_args(std::optional<std::int32_t> value1 = std::nullopt,
                                    std::optional<std::int32_t> value2 = std::nullopt,
                                    std::optional<std::int32_t> value3 = std::nullopt,
                                    std::optional<std::int32_t> value4 = std::nullopt,
                                    const std::string& names = {});

  // The operations by slot number, for the thunk makers.
  const MethodTable& method_table() const { return *m_method_table; }
  static const MethodTable& class_methods();

  // The object's number, kept where an integer must designate it; from_id of a number whose
  // object has gone answers null.
  std::int32_t id() const { return m_live.id(); }
  static UiObject* from_id(std::int64_t id) { return LiveRegistry<UiObject>::find(id); }

  // Typed reads of the members the operations above keep.
  const support::Routine& handler(std::int32_t event) const;
  const support::Routine& closed_handler() const { return m_closed_handler; }
  const support::Routine& message_hook() const { return m_message_hook; }
  std::int32_t message_hook_phase() const { return m_message_hook_phase; }
  const support::Routine& custom_draw_routine() const { return m_custom_draw_routine; }
  std::int32_t custom_draw_enabled() const { return m_custom_draw_enabled; }
  const std::vector<std::int32_t>& children() const { return m_children; }
  std::int32_t window_index() const { return m_window_index; }
  void set_window_index(std::int32_t index) { m_window_index = index; }
  std::int32_t state_value() const { return m_state_value; }
  std::int32_t extra_a() const { return m_extra_a; }
  std::int32_t extra_b() const { return m_extra_b; }
  std::int32_t clip_inset() const { return m_clip_inset; }
  std::int32_t clip_corner() const { return m_clip_corner; }
  std::int32_t shadow_enabled() const { return m_shadow_enabled; }
  std::int32_t shadow_follow() const { return m_shadow_follow; }
  std::int32_t geometry_updates() const { return m_geometry_updates; }
  const SkinState& shadow_skin() const { return m_shadow_skin; }
  SkinState& shadow_skin() { return m_shadow_skin; }
  // The object's timer, null until a timer was first started.
  ObjectTimer* timer_thread() const { return m_timer_thread.get(); }

  // Answers the private custom-draw message the way the window procedure and the control
  // message handler both do: wparam 0 reads, otherwise registers the routine numbered wparam.
  win::LRESULT answer_custom_draw_message(win::HWND window_argument, win::WPARAM wparam, win::LPARAM lparam);

 protected:
  // A derived class gives its objects its own table (a copy of its base's with its slots added).
  void set_method_table(const MethodTable& table) { m_method_table = &table; }
  // Makes a thunk of an entry of this object's table (entry numbers count from 1); no thunk for
  // an empty entry or a value count outside 0 to 128.
  MethodThunk make_method_thunk(int entry_number, int arg_count);
  // Stores a handler member directly (the control classes' destroyed-handler setter).
  void store_handler(std::int32_t event, const support::Routine& routine);

 private:
  void copy_members(const UiObject& other);

  const MethodTable* m_method_table = nullptr;
  std::vector<std::int32_t> m_children;
  win::HWND m_host_window = 0;
  std::int32_t m_extra_a = 0;
  std::int32_t m_extra_b = 0;
  std::int32_t m_state_value = 0;
  std::int32_t m_parent_index = 0;
  std::int32_t m_index = 0;
  std::int32_t m_x = 0;
  std::int32_t m_y = 0;
  std::int32_t m_left = 0;
  std::int32_t m_top = 0;
  std::int32_t m_width = 0;
  std::int32_t m_height = 0;
  std::int32_t m_clip_inset = 0;
  std::int32_t m_clip_corner = 0;
  std::int32_t m_disabled = 0;
  std::int32_t m_visible = 0;
  std::string m_caption;
  std::int32_t m_shadow_enabled = 0;
  SkinState m_shadow_skin;
  std::string m_key_text;
  // One routine per event number (7 has none).
  std::array<support::Routine, 18> m_handlers;
  support::Routine m_closed_handler;
  std::int32_t m_user_data = 0;
  support::Routine m_message_hook;
  std::int32_t m_message_hook_phase = 0;
  support::Routine m_custom_draw_routine;
  std::int32_t m_custom_draw_enabled = 0;
  std::int32_t m_geometry_updates = 0;
  std::int32_t m_shadow_follow = 0;
  std::int32_t m_window_index = 0;
  std::unique_ptr<ObjectTimer> m_timer_thread;
  LiveRegistry<UiObject>::Entry m_live{this};
};

}  // namespace toolkit
