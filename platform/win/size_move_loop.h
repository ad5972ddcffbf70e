// The modal move and size loop that DefWindowProcA runs for SC_MOVE, SC_SIZE and a press on the
// caption or a sizing border. A back end whose window system moves windows itself runs the drag;
// otherwise the loop follows the mouse input it gets (WM_MOVING or WM_SIZING, then the new
// place) until the button goes up, Escape is pressed or the capture is lost. It always ends with
// WM_CAPTURECHANGED (the capture it took goes) and WM_EXITSIZEMOVE.
//
// The pointer's way is measured from where the left button went down when it is held (a drag
// starts on the first motion after the press, which must count too), else from where the pointer
// is when the loop starts (from the keyboard).
#pragma once

#include "platform/win/types.h"

namespace win::detail {

class SizeMoveLoop {
 public:
  // `edge` is 0 for a move, a WMSZ_ value for a size.
  static void run(HWND hwnd, int edge);
  // The back end's own drag of `hwnd` ended.
  static void system_loop_ended(HWND hwnd);

 private:
  static void follow_mouse(HWND hwnd, int edge, POINT start);
  static void wait_for_back_end(HWND hwnd);
};

}  // namespace win::detail
