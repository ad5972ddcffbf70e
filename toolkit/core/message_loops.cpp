/*
 * Pumps the thread's messages until a watched window is gone or WM_QUIT arrives. The general loop
 * dispatches whatever it takes and checks the window table around that; the modal one first drops
 * input aimed elsewhere, which it finds by walking from the target window up towards the modal
 * one.
 */
#include "toolkit/core/message_loops.h"

#include "platform/win/user.h"
#include "toolkit/core/window_helpers.h"
#include "toolkit/core/window_table.h"

namespace toolkit {

namespace {

// The ranges run from WM_KEYDOWN (0x100) to 0x107 and from WM_MOUSEMOVE (0x200) to
// WM_XBUTTONDBLCLK (0x20D). Non-client mouse messages lie outside both, so run_modal_loop still
// dispatches them.
bool is_input_message(win::UINT message) {
  return (message >= 0x100 && message <= 0x107) || (message >= 0x200 && message <= 0x20D);
}

bool is_button_press(win::UINT message) {
  switch (message) {
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
    case win::WM_RBUTTONDOWN:
    case win::WM_RBUTTONDBLCLK:
    case win::WM_MBUTTONDOWN:
    case win::WM_MBUTTONDBLCLK:
    case 0x020B:  // WM_XBUTTONDOWN
    case 0x020D:  // WM_XBUTTONDBLCLK
      return true;
    default:
      return false;
  }
}

// The loop ends once the only registered window is gone.
bool last_window_gone() {
  WindowTable& table = WindowTable::global();
  return table.count() == 1 && is_window(table.record(1)->hwnd) == 0;
}

void dispatch(const win::MSG& msg) {
  win::TranslateMessage(&msg);
  win::DispatchMessageA(&msg);
}

}  // namespace

// A WS_CHILD window steps to its parent, any other to its owner, so a button in a pop-up owned by
// `top` gets there in two steps. The walk tests at most 64 windows, which ends it even if the
// links formed a cycle.
bool is_inside_window(win::HWND window, win::HWND top) {
  for (int depth = 0; window != 0 && depth < 64; ++depth) {
    if (window == top) return true;
    const win::DWORD style = static_cast<win::DWORD>(win::GetWindowLongA(window, win::GWL_STYLE));
    window = (style & win::WS_CHILD) != 0 ? win::GetAncestor(window, win::GA_PARENT)
                                          : static_cast<win::HWND>(win::GetWindowLongA(window, win::GWL_HWNDPARENT));
  }
  return false;
}

win::WPARAM run_message_loop(std::optional<std::int32_t> main_form, std::optional<win::HWND> modal_window) {
  win::MSG msg;
  const bool main_loop = main_form.value_or(0) != 0;
  // A non-zero main form wins: the modal window is then ignored.
  const win::HWND modal = main_loop ? 0 : modal_window.value_or(0);
  WindowTable& table = WindowTable::global();
  for (;;) {
    if (modal != 0) {
      if (is_window(modal) == 0) return msg.wParam;
      if (last_window_gone()) {
        win::PostQuitMessage(0);
        return msg.wParam;
      }
    }
    const win::BOOL got = win::GetMessageA(&msg, 0, 0, 0);
    if (got == -1) return static_cast<win::WPARAM>(-1);
    if (got == 0) {
      // A modal loop passes the quit on to the enclosing loop with its exit code.
      if (modal != 0) win::PostQuitMessage(static_cast<int>(msg.wParam));
      return msg.wParam;
    }
    dispatch(msg);
    // Tested after the dispatch, because the message just handled may have destroyed the window.
    if (main_loop && last_window_gone()) {
      win::PostQuitMessage(0);
      return msg.wParam;
    }
    if (main_loop || modal != 0) table.prune_last();
  }
}

void run_modal_loop(win::HWND modal_window, win::HWND owner, std::int32_t) {
  if (owner != 0) win::SendMessageW(owner, win::WM_MOUSELEAVE, 0, 0);
  win::MSG msg;
  while (is_window(modal_window) == 1) {
    const win::BOOL got = win::GetMessageA(&msg, 0, 0, 0);
    if (got == -1) return;
    if (got == 0) {
      // Not swallowed: the enclosing loop still has to end.
      win::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (msg.message == win::WM_NULL && msg.hwnd == modal_window) {
      // Posted rather than sent: this loop returns at once, so the close command waits for the
      // loop that runs next.
      win::PostMessageA(modal_window, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
      return;
    }
    if (is_input_message(msg.message) && !is_inside_window(msg.hwnd, modal_window)) {
      if (is_button_press(msg.message)) {
        win::SendMessageA(msg.hwnd, win::WM_SYSCHAR, 0, 0);
        win::SetForegroundWindow(modal_window);
      }
      continue;
    }
    dispatch(msg);
  }
}

}  // namespace toolkit
