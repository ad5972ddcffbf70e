// Setters that take a record of optional values write over a field only when its value is given;
// a value left out keeps the one in force.
#pragma once

#include <optional>

namespace toolkit {

template <class T, class U>
void store_given(T& field, const std::optional<U>& value) {
  if (value) field = *value;
}

}  // namespace toolkit
