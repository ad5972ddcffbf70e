// ControlEvent: one event of a control as the program sees it. It stores the numbered routine that
// stands for the event (the wire format: the routine is called with the host window, the control's
// index and then the event's values), which the program may set directly, and when() stores a
// typed callback of the event's values as that routine, so a routine set directly and a typed
// callback share one place and the last one set is called. fire() calls it through the control
// base's one fire.
//
// A copy takes the routine. User-interface thread only.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/controls/control_base.h"

namespace toolkit {

template <class... Values>
class ControlEvent {
 public:
  const support::Routine& routine() const { return m_routine; }
  void set(support::Routine routine) { m_routine = std::move(routine); }
  void clear() { m_routine = {}; }
  explicit operator bool() const { return static_cast<bool>(m_routine); }

  // Stores `callback`, taking the event's values (and answering the routine's answer, a bool as
  // 1 or 0, or nothing), as the event's routine; an empty callback removes the routine.
  template <class F>
  void when(F callback) {
    if constexpr (std::is_constructible_v<bool, const F&>) {
      if (!static_cast<bool>(callback)) {
        clear();
        return;
      }
    }
    m_routine = support::make_routine([callback = std::move(callback)](win::HWND, std::int32_t, Values... values) {
      using Answer = std::invoke_result_t<F&, Values...>;
      if constexpr (std::is_void_v<Answer>) {
        callback(values...);
        return support::Value{0};
      } else {
        return static_cast<support::Value>(callback(values...));
      }
    });
  }

  // Calls the routine for `control` with its values; answers the routine's answer (0 without one).
  support::Value fire(const ControlBase& control, std::type_identity_t<Values>... values) const {
    return control.fire(m_routine, {static_cast<support::Value>(values)...});
  }

 private:
  support::Routine m_routine;
};

}  // namespace toolkit
