// RoutineEvent: one event of a toolkit object as the program sees it. It stores the numbered
// routine that stands for the event (the wire format: the routine is called with the leading
// values that name the object, such as its window or a control's index, and then the event's
// values), which the program may set directly, and when() stores a typed callback of the event's
// values as that routine, so a routine set directly and a typed callback share one place and the
// last one set is called. call() calls it with the leading values and the event's.
//
// The leading values are given as Leading<...>: RoutineEvent<Leading<win::HWND>, std::int32_t> is
// an event called with (window, value) whose typed callback takes the value. A control's events,
// called with (host window, index, values...), are ControlEvent (toolkit/controls/control_event.h).
//
// A copy takes the routine. User-interface thread only.
#pragma once

#include <type_traits>
#include <utility>

#include "support/invoke.h"

namespace toolkit {

// The values an event's routine is called with before the event's own.
template <class... Lead>
struct Leading {};

template <class LeadingValues, class... Values>
class RoutineEvent;

template <class... Lead, class... Values>
class RoutineEvent<Leading<Lead...>, Values...> {
 public:
  RoutineEvent() = default;
  // The event with `routine` as its routine, as a record of options gives one.
  RoutineEvent(support::Routine routine) : m_routine(std::move(routine)) {}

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
    m_routine = support::make_routine([callback = std::move(callback)](Lead..., Values... values) {
      using Answer = std::invoke_result_t<F&, Values...>;
      if constexpr (std::is_void_v<Answer>) {
        callback(values...);
        return support::Value{0};
      } else {
        return static_cast<support::Value>(callback(values...));
      }
    });
  }

  // Calls the routine with the leading values and the event's; answers the routine's answer (0
  // without one).
  support::Value call(Lead... lead, Values... values) const {
    if (!m_routine) return 0;
    return support::invoke_with_args(m_routine,
                                     {static_cast<support::Value>(lead)..., static_cast<support::Value>(values)...});
  }

 private:
  support::Routine m_routine;
};

}  // namespace toolkit
