// The owner's side of windows that follow it: after the owner moved, each following window is put
// at the owner's corner plus its offsets; when the owner is about to be shown or hidden, its
// following windows are shown or hidden with it.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace toolkit {

// Mode 0 places the following windows; any other mode follows the owner's visibility of the
// moment (before WM_SHOWWINDOW changes it): hidden ones are shown without activation when the
// owner is about to appear, visible ones hidden when it is about to disappear, unless the
// hold-back and showing flags are both set. Pending messages are processed after each entry.
void place_relative_to_owner(win::HWND owner, std::int32_t mode = 0, std::int32_t hold_back = 0,
                             std::int32_t showing = 0);

// The first free entry (from 1) of a skinned owner's embedded windows; 0 when none is free or the
// owner is not skinned.
std::int32_t find_free_embedded_slot(win::HWND owner);

}  // namespace toolkit
