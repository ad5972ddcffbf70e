// TimerEntry: one thread timer of a control: the number the control knows it by and the id the
// system gave it.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace toolkit {

struct TimerEntry {
  std::int32_t timer_number = 0;
  win::UINT_PTR timer_id = 0;

  friend bool operator==(const TimerEntry&, const TimerEntry&) = default;
};

}  // namespace toolkit
