// Forwarding of listed window messages to a control: a skinned window hands every message whose
// number is in the toolkit-wide list to the control that holds the mouse, else to the focused
// control, else to the control under the mouse. The list starts empty and the program adds
// nothing to it, so nothing is forwarded unless a number is listed.
#pragma once

#include <vector>

#include "platform/win/types.h"

namespace toolkit {

class SkinWindow;

// The message numbers that are forwarded (empty at start-up). User-interface thread only.
std::vector<win::UINT>& forwarded_messages();

// Hands a listed message of the managed window `hwnd` on to its target control, with its
// parameters unchanged. Does nothing for an unmanaged window, a message not listed, or a window
// with no control holding the mouse, the focus or the hover.
void forward_message(SkinWindow& window, win::HWND hwnd, win::UINT message, win::WPARAM wparam, win::LPARAM lparam);

}  // namespace toolkit
