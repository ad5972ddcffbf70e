// The teardown of a skinned window at WM_NCDESTROY: everything bound to the dead handle is given
// back (timers, layers, the subclassing, the callbacks of the window and its controls, its window
// record), the window is unhooked from its parent, and the object returns to its state before
// creation, so that it can create its window again.
#pragma once

#include "toolkit/core/method_thunk.h"

namespace toolkit {

class SkinWindow;

void on_nc_destroy(SkinWindow& window);

// Keeps a callback alive until no message of its window can still be running in it: the callbacks
// of a window torn down are retired here, and released at the next teardown (by then the message
// that destroyed the window has been dispatched) or with free_retired_thunks.
void retire_thunk(MethodThunk thunk);
void free_retired_thunks();

}  // namespace toolkit
