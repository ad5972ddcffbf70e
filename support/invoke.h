// Calling a routine of the program with a list of integer values.
//
// A Routine is any callable the program hands the toolkit (an event handler, a message hook, a
// custom-draw routine, a bound object operation) seen through one uniform shape: it takes the
// value list it is called with and answers one integer. make_routine() adapts a function or
// lambda of any number of integer parameters: it receives the first values in order, a value
// the caller did not give arrives as 0, and values beyond its parameters are not seen.
//
// Where a routine must travel as a number (a message parameter, a handler answered by a control),
// Routine::id() gives its number and Routine::from_id() the live routine behind it; a number whose
// routine has gone reads as no routine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <utility>

#include "platform/win/callback.h"

namespace support {

using Value = std::intptr_t;
using Routine = win::Callback<Value(std::span<const Value>)>;

namespace detail {

template <class R, class... Args, class F, std::size_t... I>
Value call_with_values(F& fn, std::span<const Value> values, std::index_sequence<I...>) {
  auto value = [&](std::size_t i) -> Value { return i < values.size() ? values[i] : 0; };
  if constexpr (std::is_void_v<R>) {
    fn(static_cast<Args>(value(I))...);
    return 0;
  } else {
    return static_cast<Value>(fn(static_cast<Args>(value(I))...));
  }
}

template <class F, class R, class... Args>
Routine adapt_routine(F fn, std::function<R(Args...)>*) {
  static_assert(((std::is_integral_v<Args> || std::is_enum_v<Args>) && ...),
                "a routine takes integer values");
  return Routine([fn = std::move(fn)](std::span<const Value> values) mutable -> Value {
    return call_with_values<R, Args...>(fn, values, std::index_sequence_for<Args...>{});
  });
}

}  // namespace detail

// A Routine from a function or lambda whose parameters are integers (handles, indices, flags).
template <class F>
Routine make_routine(F fn) {
  using Signature = decltype(std::function{fn});
  return detail::adapt_routine(std::move(fn), static_cast<Signature*>(nullptr));
}

// Calls the routine with the values in order (the first value is its first argument) and answers
// its result; no routine answers 0.
Value invoke_with_args(const Routine& routine, std::span<const Value> values);
Value invoke_with_args(const Routine& routine, std::initializer_list<Value> values);

// Calls the routine with exactly five values, 0 for each one not given.
Value invoke_code_pointer(const Routine& routine, Value a1 = 0, Value a2 = 0, Value a3 = 0, Value a4 = 0,
                          Value a5 = 0);

}  // namespace support
