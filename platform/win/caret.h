// The system caret of the thread's windows: one caret, owned by one window, with a size, a
// position in that window's client coordinates and a hide count. The platform does not draw it
// (the controls draw their own caret); its position tells the display back end's input method
// where to show its candidates.
#pragma once

#include "platform/win/types.h"

namespace win {

// A new caret for `hwnd` (the previous one goes); `bitmap` is accepted and not drawn. Starts
// hidden at (0, 0).
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);
// Each HideCaret needs a ShowCaret; `hwnd` 0 means the caret's own window. FALSE when the caret
// belongs to another window or there is none.
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);

namespace detail {

// Whether the caret shows (created, shown as often as hidden).
bool caret_visible();
// The caret's height for a window, 0 when the window has no caret.
int caret_height(HWND hwnd);
// Tells the display back end where the caret (or composition) of `hwnd` is: `client` in its
// client coordinates, `height` pixels tall.
void report_caret(HWND hwnd, POINT client, int width, int height);

}  // namespace detail

}  // namespace win
