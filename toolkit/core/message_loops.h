// The message loops of the user-interface thread: the program's main loop (plain, or ending with
// the last registered window), the loop of a modal window, and the nested loops that wait while
// processing messages.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win/types.h"

namespace toolkit {

// Runs a loop and answers the wParam of the last message taken (the exit code of WM_QUIT):
// - main_form non-zero: the main-form loop, which also ends (posting WM_QUIT) once the only
//   registered window is gone, and drops one trailing record of a destroyed window per message;
// - otherwise, a modal window: the loop runs while that window exists (with the same pruning);
// - otherwise the plain loop, until WM_QUIT.
// A failing GetMessageA (-1) is not a message: the loop ends and answers -1.
win::WPARAM run_message_loop(std::optional<std::int32_t> main_form = std::nullopt,
                             std::optional<win::HWND> modal_window = std::nullopt);

// The loop of a modal window, until the window no longer exists. Keyboard and mouse input for
// windows outside the modal window (its children and the pop-ups it owns count as inside) is
// dropped; a button press there sends the pressed window WM_SYSCHAR (0, 0) and brings the modal
// window to the front. A WM_NULL for the modal window asks it to close (WM_SYSCOMMAND SC_CLOSE)
// and ends the loop. A WM_QUIT is posted again for the enclosing loop and ends this one.
void run_modal_loop(win::HWND modal_window, win::HWND owner = 0, std::int32_t unused = 0);

// Whether `window` is `top` or lies inside it: one of its child windows or a pop-up it owns, at
// any depth.
bool is_inside_window(win::HWND window, win::HWND top);

}  // namespace toolkit
