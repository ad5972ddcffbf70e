// ControlEvent: one event of a control as the program sees it, a RoutineEvent (routine_event.h)
// whose routine is called with the host window, the control's index and then the event's values,
// which the program may set directly, and when() stores a typed callback of the event's values as
// that routine. fire() calls it through the control base's one fire.
//
// A copy takes the routine. User-interface thread only.
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/base/routine_event.h"
#include "toolkit/controls/control_base.h"

namespace toolkit {

template <class... Values>
class ControlEvent : public RoutineEvent<Leading<win::HWND, std::int32_t>, Values...> {
 public:
  using RoutineEvent<Leading<win::HWND, std::int32_t>, Values...>::RoutineEvent;

  // Calls the routine for `control` with its values; answers the routine's answer (0 without one).
  support::Value fire(const ControlBase& control, std::type_identity_t<Values>... values) const {
    return control.fire(this->routine(), {static_cast<support::Value>(values)...});
  }
};

}  // namespace toolkit
