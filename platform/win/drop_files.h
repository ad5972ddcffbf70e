// Files dropped on a window (the shell's drop calls are declared in user.h).
#pragma once

#include <string>
#include <vector>

#include "platform/win/types.h"

namespace win::detail {

// Posts WM_DROPFILES, with an HDROP listing `names` (code page 936), to the window that accepts
// files at or above `hwnd`; false when none does.
bool post_dropped_files(HWND hwnd, POINT screen, std::vector<std::string> names);

}  // namespace win::detail
