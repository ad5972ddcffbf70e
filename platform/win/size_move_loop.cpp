#include "platform/win/size_move_loop.h"

#include <algorithm>

#include "platform/display/backend.h"
#include "platform/win/user.h"
#include "platform/win/window_manager.h"

namespace win::detail {

namespace {

WindowManager& wm() { return WindowManager::instance(); }

HWND g_back_end_loop = 0;  // the window whose drag the back end runs
bool g_back_end_loop_ended = false;

bool is_mouse_message(UINT msg) {
  return (msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

}  // namespace

void SizeMoveLoop::run(HWND hwnd, int edge) {
  auto w = wm().find(hwnd);
  if (!w || w->is_child()) return;
  w.reset();
  wm().send(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  if (!wm().find(hwnd)) return;
  const POINT start = wm().input().left_press_point().value_or(wm().input().cursor_pos());
  display::Backend* b = wm().backend();
  if (b && b->begin_system_loop(hwnd, start, edge)) {
    wait_for_back_end(hwnd);
  } else {
    follow_mouse(hwnd, edge, start);
  }
  if (wm().capture() == hwnd) {
    wm().release_capture();
  } else if (wm().find(hwnd)) {
    wm().send(hwnd, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(wm().capture()));
  }
  if (wm().find(hwnd)) wm().send(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

void SizeMoveLoop::system_loop_ended(HWND hwnd) {
  if (hwnd == g_back_end_loop) g_back_end_loop_ended = true;
}

void SizeMoveLoop::wait_for_back_end(HWND hwnd) {
  HWND outer = g_back_end_loop;
  bool outer_ended = g_back_end_loop_ended;
  g_back_end_loop = hwnd;
  g_back_end_loop_ended = false;
  MSG msg;
  while (!g_back_end_loop_ended && wm().find(hwnd)) {
    PumpResult r = wm().messages().pump(&msg, 0, 0, 0, true, true);
    if (r == PumpResult::Quit) {
      wm().messages().post_quit(static_cast<int>(msg.wParam));
      break;
    }
    if (r == PumpResult::Idle) break;
    TranslateMessage(&msg);
    wm().messages().dispatch(msg);
  }
  g_back_end_loop = outer;
  g_back_end_loop_ended = outer_ended;
}

void SizeMoveLoop::follow_mouse(HWND hwnd, int edge, POINT start) {
  auto w = wm().find(hwnd);
  const RECT start_rect = w->rect;
  w.reset();
  // Sizing keeps to the track sizes, and to one pixel at least.
  POINT min_track{1, 1};
  POINT max_track{1 << 20, 1 << 20};  // moving only: no limit used
  if (edge != 0) {
    MINMAXINFO mmi = wm().min_max_info(hwnd);
    if (!wm().find(hwnd)) return;
    min_track = POINT{std::max<LONG>(mmi.ptMinTrackSize.x, 1), std::max<LONG>(mmi.ptMinTrackSize.y, 1)};
    max_track = POINT{std::max(mmi.ptMaxTrackSize.x, min_track.x), std::max(mmi.ptMaxTrackSize.y, min_track.y)};
  }
  // The window's place for the pointer at `pointer`.
  auto follow = [&](POINT pointer) {
    int dx = pointer.x - start.x;
    int dy = pointer.y - start.y;
    RECT rect = start_rect;
    if (edge == 0) {
      rect = RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
      wm().send(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&rect));
    } else {
      bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
      bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
      bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
      bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
      if (left) rect.left = std::clamp(rect.left + dx, rect.right - max_track.x, rect.right - min_track.x);
      if (right) rect.right = std::clamp(rect.right + dx, rect.left + min_track.x, rect.left + max_track.x);
      if (top) rect.top = std::clamp(rect.top + dy, rect.bottom - max_track.y, rect.bottom - min_track.y);
      if (bottom) rect.bottom = std::clamp(rect.bottom + dy, rect.top + min_track.y, rect.top + max_track.y);
      wm().send(hwnd, WM_SIZING, static_cast<WPARAM>(edge), reinterpret_cast<LPARAM>(&rect));
    }
    wm().set_window_pos(hwnd, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                        SWP_NOZORDER | SWP_NOACTIVATE | (edge == 0 ? SWP_NOSIZE : 0));
  };
  wm().set_capture(hwnd);
  // The motion that started the drag has gone to the window: the pointer may be away already.
  const POINT now = wm().input().cursor_pos();
  if (now != start && wm().find(hwnd)) follow(now);

  MSG msg;
  while (wm().find(hwnd) && wm().capture() == hwnd) {
    PumpResult r = wm().messages().pump(&msg, 0, 0, 0, true, true);
    if (r == PumpResult::Quit) {
      wm().messages().post_quit(static_cast<int>(msg.wParam));
      break;
    }
    if (r == PumpResult::Idle) break;
    if (msg.message == WM_LBUTTONUP || msg.message == WM_LBUTTONDOWN) break;
    if (msg.message == WM_KEYDOWN && msg.wParam == static_cast<WPARAM>(VK_ESCAPE)) {
      wm().set_window_pos(hwnd, 0, start_rect.left, start_rect.top, start_rect.right - start_rect.left,
                          start_rect.bottom - start_rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    }
    if (msg.message == WM_MOUSEMOVE) {
      follow(msg.pt);
      continue;
    }
    if (is_mouse_message(msg.message)) continue;  // the loop owns the mouse
    TranslateMessage(&msg);
    wm().messages().dispatch(msg);
  }
}

}  // namespace win::detail
