// CustomDrawArgs: the labels of what a window or control is painting, handed to its custom-draw
// routine with every drawing operation.
#pragma once

#include <cstdint>
#include <string>

namespace toolkit {

struct CustomDrawArgs {
  std::int32_t value1 = 0;
  std::int32_t value2 = 0;
  std::int32_t value3 = 0;
  std::int32_t value4 = 0;
  // The names of the values, separated by '|', in the order of the values; empty when nothing is
  // labelled.
  std::string names;

  friend bool operator==(const CustomDrawArgs&, const CustomDrawArgs&) = default;
};

}  // namespace toolkit
