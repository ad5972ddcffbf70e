// How a program started by the updater tells it that it is up. The updater starts the new program
// with the writing end of a pipe as UPDATE_CONFIRM_FD and UPDATE_CONFIRM_VARIABLE naming it; the
// new program, once its main window is up, writes one byte there and closes it. A program that
// ends before that has not started: the updater puts the previous one back.
//
// Kept apart from the updater, with nothing of the program's around it, so that a small test
// program can confirm the way the program does.
#pragma once

#include <string_view>

namespace app {

inline constexpr std::string_view UPDATE_CONFIRM_VARIABLE = "VELMORA_UPDATE_CONFIRM_FD";
inline constexpr int UPDATE_CONFIRM_FD = 3;

// Confirms the start to the updater that started this program, when one did (the variable names
// an open pipe), and takes the variable out of the environment, so that nothing this program
// starts later sees it. Nothing otherwise; any later call does nothing.
void confirm_update_start();

}  // namespace app
