// MethodTable: a class's operations by slot number, for the code that names an operation by its
// number (callback makers, cached callbacks). Slot 0 is the release of the members, slot 1 the deep
// copy, slot 2 the window procedure, and so on in the class's order; entry numbers count from 1
// (entry 1 is slot 0).
//
// Every operation takes the object variable it is called through and the integer values of its
// arguments, and answers an integer. Nothing else depends on slot numbers: the toolkit's own code
// calls the class's member functions.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "support/invoke.h"
#include "toolkit/base/object_variable.h"

namespace toolkit {

class UiObject;

class MethodTable {
 public:
  using Operation = std::function<support::Value(ObjectVariable<UiObject>& self,
                                                 std::span<const support::Value> args)>;

  MethodTable() = default;

  // Puts an operation into a slot (counted from 0), growing the table as needed.
  void set(int slot, Operation operation);
  // The operation in an entry counted from 1; empty when the entry is out of range or unused.
  Operation entry(int number) const;
  int size() const { return static_cast<int>(m_slots.size()); }

 private:
  std::vector<Operation> m_slots;
};

}  // namespace toolkit
