// CustomControl: the thin layer between the control base and controls that draw everything
// themselves (the animated image box, the spectrum bars). It adds no members: a create operation
// with a type of the caller's choosing and callbacks of the derived class's own operations by
// number. A derived class that needs ticks holds a ControlTimer (control_timer.h) for each timer.
//
// Numbered operations: a derived class puts its own operations into its method table at
// own_slot(1), own_slot(2), ... (after the six places this class takes in every control class's
// order); record_method_thunk(n, ...) makes a callback of the n-th of them. A derived class also
// supplies paint, and on_message as it needs it. User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/controls/control_base.h"

namespace toolkit {

class CustomControl : public ControlBase {
 public:
  // The places this class's own operations take before those of a derived class.
  static constexpr std::int32_t OWN_OPERATIONS = 6;

  // The control base's options; `type` is the caller's (CT_ANIMATED_IMAGE, CT_SPECTRUM, ...).
  using CreateOptions = ControlBase::CreateOptions;

  // Answers the control index: the existing one when already created, 0 when the host is not a
  // managed window.
  std::int32_t create(win::HWND host, const CreateOptions& options);
  std::int32_t create(win::HWND host);
  // A callback of the derived class's n-th own operation with `arg_count` values, made once per n
  // (later calls answer the same callback, whatever their count); empty when the host is not
  // managed, the control is not created or its record is free, or there is no such operation.
  MethodThunk record_method_thunk(std::int32_t method_number, std::int32_t arg_count);

  // The method-table place of a derived class's n-th own operation.
  static Slot own_slot(std::int32_t method_number);
};

}  // namespace toolkit
