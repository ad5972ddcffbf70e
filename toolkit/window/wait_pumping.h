// Waits that keep the calling thread's windows alive: the thread goes on dispatching its window
// messages until the time has passed.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace toolkit {

// Waits `amount` units (0 milliseconds, 1 seconds, 2 minutes, 3 hours, 4 milliseconds) on a
// one-shot waitable timer, dispatching every window message that arrives meanwhile. With
// `stop_event` given, the wait also ends when that event is signalled. Answers 1.
std::int32_t wait_pumping(std::int64_t amount, std::int32_t unit, win::HANDLE stop_event = 0);

// wait_pumping of a number of milliseconds.
std::int32_t wait_milliseconds(std::int64_t milliseconds, win::HANDLE stop_event = 0);

// Dispatches every window message waiting for the calling thread.
void pump_pending_messages();

}  // namespace toolkit
