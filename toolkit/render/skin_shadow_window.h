// The skin shadow pop-up itself (the core makes it, sets its "Yyck_" properties, moves it and shows
// it with its owner: toolkit/core/skin_shadow.h): its window procedure, its placement beneath every
// window, and its painting from the owner's shadow painter, nine-sliced over the whole pop-up with
// the owner's own outline cut out, pushed to the layered pop-up.
//
// User-interface thread only.
#pragma once

#include "platform/win/types.h"

namespace toolkit {

// The procedure of every shadow pop-up: WM_CREATE places and paints it, WM_SIZE re-targets the
// painter's normal state to the new size less the shadow on both sides and repaints, WM_DESTROY
// forgets the owner and the painter. Every message then goes to DefWindowProcA.
win::LRESULT skin_shadow_proc(win::HWND shadow, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);
// Puts the pop-up at the owner's position less the shadow size, at the bottom of the z-order (its
// size is left as it is).
void place_skin_shadow(win::HWND shadow);
// Paints the painter's normal state over the pop-up except the owner's outline and pushes it; a
// pop-up without a ready painter is left as it is.
void paint_skin_shadow(win::HWND shadow);

}  // namespace toolkit
