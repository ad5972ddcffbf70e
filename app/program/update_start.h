// How a program started by the updater tells it that it is up. The updater starts the new program
// with the writing end of a pipe as UPDATE_CONFIRM_FD, UPDATE_CONFIRM_VARIABLE naming it and
// UPDATE_DISPLAY_VARIABLE naming the kind of display the updating program runs on ("gtk" or
// "headless", the display back end's name). The new program, once its main window is up, writes
// one byte there and closes it, when its own display is of the same kind. A program that ends
// before that has not started: the updater puts the previous one back. So does one that finds no
// display where the updating program had one (it fell back to headless): it does not confirm,
// and ends at once, rather than take the place of a visible program with no window.
//
// Kept apart from the updater, with nothing of the program's around it, so that a small test
// program can confirm the way the program does.
#pragma once

#include <string_view>

namespace app {

inline constexpr std::string_view UPDATE_CONFIRM_VARIABLE = "VELMORA_UPDATE_CONFIRM_FD";
inline constexpr std::string_view UPDATE_DISPLAY_VARIABLE = "VELMORA_UPDATE_DISPLAY";
inline constexpr int UPDATE_CONFIRM_FD = 3;
// The display kind of a program without a display.
inline constexpr std::string_view UPDATE_HEADLESS_DISPLAY = "headless";
// The exit status of a program that does not confirm its start for its display.
inline constexpr int UPDATE_NO_DISPLAY_EXIT = 3;

// Confirms the start to the updater that started this program, when one did (the variable names
// an open pipe), and takes the variables out of the environment, so that nothing this program
// starts later sees them. `display_kind` is this program's display (the back end's name). False
// when an updater started it from a program with a display and this one has none: the pipe is
// closed unconfirmed, and the caller ends the program (UPDATE_NO_DISPLAY_EXIT). True otherwise;
// any later call does nothing and answers true.
bool confirm_update_start(std::string_view display_kind);

}  // namespace app
