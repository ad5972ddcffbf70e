// The show effects a skinned window can appear with, chosen by number (the window's show effect):
//
//   1 show_zoom_in          grows from 30% at its centre while fading in
//   2 show_fade_in          fades in at its own rectangle
//   3 show_zoom_bounce      grows from 30% in six frames, shrinks back a little, snaps to its size
//   4 show_unfold_right     width grows from the left edge
//   5 show_unfold_left      width grows from the right edge
//   6 show_unfold_up        height grows from the bottom edge
//   7 show_unfold_down      height grows from the top edge
//   8 show_open_vertical    a full-width band opens from the horizontal centre line
//   9 show_open_horizontal  a full-height band opens from the vertical centre line
//  10 show_flip             the 3D flip (flip_animation.h)
//  11 show_at_once          shown at once at full opacity
//
// Effects 1 to 9 play the frames of show_effect_frames (effect_frames.h): constant alpha 25, 50, ...
// 225 and 255 in the tenth frame, which is always the window's own rectangle. An effect only pushes
// frames; it never shows or hides the window. A window whose layered option is 0 is layered for
// the run only: afterwards it loses WS_EX_LAYERED again and is invalidated (without erasing) so
// that it repaints itself. The effects run inside the window's first presentation and block the
// user-interface thread for their pauses (110 to 275 ms).
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace toolkit {

// `layered` is the window's layered option (1: it is drawn as a layered window).
void show_zoom_in(win::HWND window, std::int32_t layered);
void show_fade_in(win::HWND window, std::int32_t layered);
// Its source is the window's composition on a window bound to a SkinWindow, else the picture its
// host keeps in "CK_Ggcj" (which stays the host's); without either the frames are transparent.
void show_zoom_bounce(win::HWND window, std::int32_t layered);
void show_unfold_right(win::HWND window, std::int32_t layered);
void show_unfold_left(win::HWND window, std::int32_t layered);
void show_unfold_up(win::HWND window, std::int32_t layered);
void show_unfold_down(win::HWND window, std::int32_t layered);
void show_open_vertical(win::HWND window, std::int32_t layered);
void show_open_horizontal(win::HWND window, std::int32_t layered);
// One push of the whole composition at alpha 255; the layered option is not used, the style is
// left alone and nothing is invalidated.
void show_at_once(win::HWND window, std::int32_t layered);

// Plays show effect `effect` (1 to 11) on the window; false, doing nothing, for any other number.
bool play_show_effect(win::HWND window, std::int32_t effect, std::int32_t layered);

}  // namespace toolkit
