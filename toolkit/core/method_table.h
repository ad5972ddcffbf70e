// MethodTable: the operations of a class that other code calls by number: the seven control
// callbacks a window keeps for each of its controls (WindowRecord::ControlThunks), a window's own
// procedure, and the window operations that caption buttons call through SkinWindow::method_thunk.
// Each has a Slot, the number the design gives it, counted from 0; nothing else in the toolkit
// uses numbers for operations, and every other operation is a plain member function.
//
// Every operation takes the object variable it is called through and the integer values of its
// arguments, and answers an integer. A derived class gives its objects a copy of its base's table
// with its own numbered operations added.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "support/invoke.h"
#include "toolkit/base/object_variable.h"

namespace toolkit {

class UiObject;

// The numbered operations and their numbers.
enum class Slot : int {
  WindowProc = 2,      // four values: window, message, wParam, lParam
  Paint = 3,           // three values: reason and two details
  EventLookup = 4,     // one value: the event number; answers the routine's number
  Timer = 5,           // four values of a timer routine
  AnimationTimer = 6,  // four values of a timer routine
  Aux = 7,             // three values
  Filter = 8,          // four values of a window procedure; exactly 1 drops the message
  // The first operation a window adds: the action of caption button (window, bar, button).
  CaptionButton = 83,
};

// The numbers SkinWindow::method_thunk takes count a window's own operations from 1, so that 1 is
// the first slot after UiObject's.
inline constexpr int FIRST_WINDOW_SLOT = static_cast<int>(Slot::CaptionButton);
// A control class's own operations come after UiObject's and the 64 that every control class
// shares (those of ControlBase); ControlBase::method_thunk counts them from 1 as well.
inline constexpr int CONTROL_BASE_SLOT_COUNT = 64;
inline constexpr int FIRST_CONTROL_SLOT = FIRST_WINDOW_SLOT + CONTROL_BASE_SLOT_COUNT;

class MethodTable {
 public:
  using Operation = std::function<support::Value(ObjectVariable<UiObject>& self,
                                                 std::span<const support::Value> args)>;

  MethodTable() = default;

  void set(Slot slot, Operation operation);
  // The operation in a slot; empty when the slot is unused or outside the table.
  Operation at(Slot slot) const;

 private:
  std::vector<Operation> m_slots;
};

}  // namespace toolkit
