// MethodThunk: one operation of one object, made callable as a plain procedure (a window
// procedure, a timer routine, a routine called with a value list).
//
// A thunk binds the object and the operation that was in the object's method table when the
// thunk was made: changing the object's table afterwards does not change the thunk. Each call
// hands the operation a temporary object variable holding the object, so an operation that
// rebinds its variable changes only that cell. The operation receives exactly the thunk's number
// of values (0 for those the caller did not give) and its result passes through unchanged. Once
// the object is gone the thunk calls nothing and answers 0.
//
// An empty thunk stands for no callback. Copies share one procedure.
#pragma once

#include <span>

#include "platform/win/types.h"
#include "support/invoke.h"
#include "toolkit/core/method_table.h"

namespace toolkit {

class MethodThunk {
 public:
  MethodThunk() = default;
  MethodThunk(const UiObject& object, MethodTable::Operation operation, int arg_count);

  explicit operator bool() const { return static_cast<bool>(m_routine); }
  int arg_count() const { return m_arg_count; }

  support::Value operator()(std::span<const support::Value> args) const { return m_routine(args); }
  // The thunk as a routine for invoke_with_args.
  const support::Routine& routine() const { return m_routine; }
  // The thunk as a window procedure or a timer routine (thunks of four values); made once with the
  // thunk, so every copy of it compares equal.
  const win::WNDPROC& window_proc() const { return m_window_proc; }
  const win::TIMERPROC& timer_proc() const { return m_timer_proc; }

  friend bool operator==(const MethodThunk& a, const MethodThunk& b) { return a.m_routine == b.m_routine; }

 private:
  support::Routine m_routine;
  win::WNDPROC m_window_proc;
  win::TIMERPROC m_timer_proc;
  int m_arg_count = 0;
};

}  // namespace toolkit
