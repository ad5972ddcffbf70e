// WindowRecord: what the toolkit keeps about one managed window: its handle and object, its
// windowless controls with the seven callbacks of each, drawing order, font, custom draw and
// mouse-state effect. Records live in the WindowTable and are reused after their window is gone.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/core/control_record.h"
#include "toolkit/base/custom_draw_args.h"
#include "toolkit/core/embedded_window.h"
#include "toolkit/core/font_record.h"
#include "toolkit/core/method_thunk.h"
#include "toolkit/core/state_effect_style.h"
#include "toolkit/graphics/draw_host.h"

namespace toolkit {

class UiObject;

// The seven callbacks through which the toolkit calls a control without knowing its class.
struct ControlThunks {
  MethodThunk paint;            // UiObject::paint, 3 values
  MethodThunk event_lookup;     // UiObject::get_event_handler, 1 value
  MethodThunk message;          // UiObject::window_proc, 4 values
  MethodThunk timer;            // UiObject::on_timer, 4 values
  MethodThunk animation_timer;  // UiObject::on_animation_timer, 4 values
  MethodThunk aux;              // UiObject::on_aux_callback, 3 values
  MethodThunk filter;           // UiObject::filter_message, 4 values

  // The seven callbacks of one control object.
  static ControlThunks of(UiObject& control);
};

// Where a new control goes and what it starts with (the arguments of the record builder).
struct ControlPlacement {
  std::int32_t control_type = 0;
  // The rectangle in window client coordinates.
  win::RECT bounds;
  // The parent control's index; 0 = the window.
  std::int32_t parent_index = 0;
  std::int32_t focusable = 0;
  std::int32_t clip_inset = 0;
  std::int32_t clip_corner = 0;
};

struct WindowRecord {
  win::HWND hwnd = 0;
  // The window runs its own modal loop.
  bool is_modal = false;
  // The window's object number (UiObject::id).
  std::int32_t owner_object = 0;
  // The record may be taken by the next window.
  bool is_free = false;
  // Index of the control that has taken the mouse, 0 = none.
  std::int32_t cursor_claimed = 0;
  std::vector<EmbeddedWindow> embedded_windows;
  std::vector<ControlRecord> controls;
  // Element i belongs to control i + 1; always as many as controls.
  std::vector<ControlThunks> control_thunks;
  std::vector<win::HWND> hosted_windows;
  // The window's own window procedure (4 values).
  MethodThunk wndproc_thunk;
  // The window is hidden and its embedded child windows were hidden with it.
  bool children_hidden = false;
  // Controls whose parent is the window, in drawing order (the last lies on top).
  std::vector<std::int32_t> draw_order;
  // Controls kept above all others.
  std::vector<std::int32_t> top_layer;
  FontSpec font;
  CustomDrawArgs custom_draw_args;
  support::Routine custom_draw_routine;
  // The custom-draw routine is offered the window's drawing operations.
  bool custom_draw_enabled = false;
  // FLAT_BRUSHES_OFF, FLAT_BRUSHES_SKIPPED or any other value for flat fills (draw_host.h); kept
  // as the number stored, which the brush-mode operation answers back.
  std::int32_t flat_brush_mode = FLAT_BRUSHES_OFF;
  StateEffectStyle state_effect;

  std::int32_t control_count() const { return static_cast<std::int32_t>(controls.size()); }
  // The record of control `index` (from 1), or null outside 1..control_count().
  ControlRecord* control(std::int32_t index);
  const ControlRecord* control(std::int32_t index) const;
  // The callbacks of control `index`, or null outside 1..control_count().
  ControlThunks* thunks(std::int32_t index);

  // Takes the first free control record, or appends one together with empty callbacks, and fills
  // it for a new control: in use, visible, enabled, mouse state normal, empty texts, user value,
  // anchor, custom-draw labels, children and timers. Answers the control's index.
  std::int32_t add_control_record(win::HWND host, std::int32_t control_type, const win::RECT& bounds,
                                  std::int32_t parent_index, std::int32_t focusable, std::int32_t clip_inset,
                                  std::int32_t clip_corner);
  // Binds a control object to this window as a new control: a record (add_control_record) that
  // names the object and takes over the children and custom-draw routine the object kept unbound,
  // its seven callbacks, and the object's host window, window index, parent and index. A control
  // on the window goes to the end of the drawing order; a child goes right after its parent's last
  // child (or its parent) and into the parent record's children. Answers the index.
  std::int32_t attach_control(UiObject& object, win::HWND host, std::int32_t window_index,
                              const ControlPlacement& placement);
  // Empties what a new owner must not inherit: the controls with everything they hold, embedded
  // and hosted windows, the callbacks, drawing order, top layer and the custom-draw labels. The
  // font, custom-draw routine and flag, flat-brush mode and effect style stay.
  void reset_for_new_owner();
  // Gives the record back when its window is destroyed: frees every callback, empties the
  // controls, embedded and hosted windows, and marks the record free.
  void give_back();
  // Kills the thread timers the controls hold: they belong to no window, so nothing else ends
  // them when the controls' window goes. Every emptying of the controls (the two above, a control
  // record taken again, the table cleared) runs it first.
  void end_control_timers();
};

}  // namespace toolkit
