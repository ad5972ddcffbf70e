// The toast: a small window without a frame, above the others and centred in the work area, that
// shows a one-line message with a warning sign for two seconds and then closes with its effect.
//
// show_toast returns after the two seconds; while it waits, window messages keep being processed,
// so the spectrum and the other handlers run on. A toast asked for while one is showing (by a
// handler that runs during that wait) takes over the window that is showing: its text replaces
// the one shown and the window stays for two seconds from then. The window closes when the last
// toast's time is up. User-interface thread only.
//
// The toast is a window class as main_window.h describes: Toast owns its window and controls,
// builds them for each toast shown, and is given the program's constants (the font) at
// construction.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win/types.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/picture_box.h"
#include "toolkit/core/skin_window.h"

namespace app {

struct ProgramConstants;

inline constexpr win::DWORD TOAST_SHOW_MS = 2000;
inline constexpr int TOAST_WIDTH = 320;
inline constexpr int TOAST_HEIGHT = 120;

class Toast {
 public:
  // The constants outlive the toast: they are the Program's, as the toast is.
  explicit Toast(const ProgramConstants& constants);
  // Destroys the window when it is still one.
  ~Toast();
  Toast(const Toast&) = delete;
  Toast& operator=(const Toast&) = delete;

  // Shows `text` for two seconds, as above, and returns then.
  void show(std::string_view text);
  // Shows `text` as show does once the handler running now has returned (at the message loop's
  // next turn, 10 ms on), and returns at once: for what is said from the middle of a handler's
  // work, which two seconds of processing messages must not cut in two. Asked again before then,
  // the latest text shows, once.
  void show_soon(std::string_view text);
  // True once the window has been told to close (it may still exist until its close is handled).
  bool close_requested() const { return m_close_requested; }

  toolkit::SkinWindow window;
  toolkit::Label label;
  toolkit::PictureBox icon;

 private:
  void build(const std::string& text);

  const ProgramConstants& m_constants;
  // The number of the latest show call: the one whose time decides when the window closes.
  std::uint64_t m_latest_call = 0;
  bool m_close_requested = false;
  // The thread timer of a show_soon not yet shown (0: none), and its text.
  win::UINT_PTR m_soon_timer = 0;
  std::string m_soon_text;
};

// Shows a toast on the program's toast window (program().toast), for code that is not itself a
// window object holding the toast (one of the program's entries, secondary_windows.cpp).
void show_toast(std::string_view text);

}  // namespace app
