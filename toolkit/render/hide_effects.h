// The hide effects a skinned window can close with, chosen by number (the window's hide effect):
//
//   1 hide_shrink            shrinks to its centre while fading out
//   2 hide_pop_shrink        shrinks a little about its centre for five frames, swells back for five
//   3 hide_fade_out          fades out at its own rectangle, the pauses getting shorter
//   4 hide_close_vertical    height collapses to the horizontal centre line
//   5 hide_roll_up           height collapses to the top edge
//   6 hide_roll_down         height collapses to the bottom edge
//   7 hide_fold_left         width collapses to the left edge
//   8 hide_fold_right        width collapses to the right edge
//   9 hide_close_horizontal  width collapses to the vertical centre line
//  10 hide_flip              the 3D flip back (flip_animation.h)
//  11 hide_tv_off            collapses towards a line, then a thin white band with a glow line
//
// Each plays the frames of hide_effect_frames (effect_frames.h) from the window's composition, with
// the constant alpha falling from 230 by 25 a frame. The window is made layered for the frames and
// nothing is restored afterwards: the window is destroyed right after. The source is always the
// toolkit's own composition of the window (a window the toolkit does not compose animates
// transparent frames); no window is read back from the screen. The effects block the
// user-interface thread for their pauses (145 to 316 ms).
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace toolkit {

void hide_shrink(win::HWND window);
void hide_pop_shrink(win::HWND window);
// `layered` is the window's layered option: WS_EX_LAYERED is added only when it is 0. The first
// pause is `first_delay` milliseconds (0: 80).
void hide_fade_out(win::HWND window, std::int32_t layered, std::int32_t first_delay);
void hide_close_vertical(win::HWND window);
void hide_roll_up(win::HWND window);
void hide_roll_down(win::HWND window);
void hide_fold_left(win::HWND window);
void hide_fold_right(win::HWND window);
void hide_close_horizontal(win::HWND window);
void hide_tv_off(win::HWND window);

// Plays hide effect `effect` on the window (effect 3 with the first pause 80 ms); nothing for a
// number outside 1 to 11.
void play_hide_effect(win::HWND window, std::int32_t effect, std::int32_t layered);

}  // namespace toolkit
