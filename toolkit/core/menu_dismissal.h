// A pop-up menu that closes because its window lost activation leaves a mark, so that the skinned
// window clicked to close it takes the activation back at its next WM_MOUSEACTIVATE. One mark for
// the process: only one pop-up menu is open at a time.
//
// User-interface thread only.
#pragma once

namespace toolkit {

// The pop-up menu's procedure: the menu closed on deactivation.
void note_menu_dismissed();
// True once after each dismissal (the mark is cleared).
bool take_menu_dismissed();

}  // namespace toolkit
