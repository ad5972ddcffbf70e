/*
 * Calls a Routine with a list of values, answering 0 when there is none; the list and five-value
 * forms both pass through the span form, which makes that check.
 */
#include "support/invoke.h"

#include <array>

namespace support {

Value invoke_with_args(const Routine& routine, std::span<const Value> values) {
  if (!routine) return 0;
  return routine(values);
}

Value invoke_with_args(const Routine& routine, std::initializer_list<Value> values) {
  return invoke_with_args(routine, std::span<const Value>(values.begin(), values.size()));
}

Value invoke_code_pointer(const Routine& routine, Value a1, Value a2, Value a3, Value a4, Value a5) {
  const std::array<Value, 5> values{a1, a2, a3, a4, a5};
  return invoke_with_args(routine, std::span<const Value>(values));
}

}  // namespace support
