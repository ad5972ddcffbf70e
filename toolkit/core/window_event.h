// WindowEvent: one event of a skinned window as the program sees it, a RoutineEvent
// (toolkit/base/routine_event.h) whose routine is called with the window and then the event's
// values; the program sets the routine directly or a typed callback of the values through when().
//
// A copy takes the routine. User-interface thread only.
#pragma once

#include "platform/win/types.h"
#include "toolkit/base/routine_event.h"

namespace toolkit {

template <class... Values>
using WindowEvent = RoutineEvent<Leading<win::HWND>, Values...>;

}  // namespace toolkit
