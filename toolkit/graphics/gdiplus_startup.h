// GDI+ for the process: started once, by the toolkit's start-up or by the first window made.
#pragma once

#include "platform/win/types.h"

namespace toolkit {

// The token of the running GDI+, 0 before it starts; kept for the life of the process.
win::ULONG_PTR& gdiplus_token();
// Starts GDI+ unless it runs already; true when it runs.
bool start_gdiplus();

}  // namespace toolkit
