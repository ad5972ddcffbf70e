/*
 * Keeps one caret record for the process and answers calls about it by checking its owner window
 * first. Creating a caret overwrites the record, and destroying it puts back a default one with no
 * owner. Moving it stores the position and passes it on to the display back end, with the
 * coordinates turned into ones relative to the top-level window. Showing and hiding only change a
 * counter.
 */
#include "platform/win/caret.h"

#include <algorithm>

#include "platform/display/backend.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "platform/win/window_manager.h"

namespace win {

namespace {

detail::WindowManager& wm() { return detail::WindowManager::instance(); }

struct Caret {
  HWND owner = 0;
  SIZE size;
  POINT position;
  int hide_count = 1;  // a new caret is hidden
};

Caret& caret() {
  static Caret c;
  return c;
}

// The owner is looked up on each call, so a caret whose window has gone counts as none, though its
// record remains.
bool owns(HWND hwnd) {
  const Caret& c = caret();
  return c.owner != 0 && (hwnd == 0 || hwnd == c.owner) && wm().find(c.owner) != nullptr;
}

}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
  if (!wm().find(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  caret() = Caret{hwnd, SIZE{std::max(width, 1), std::max(height, 1)}, POINT{}, 1};
  return TRUE;
}

BOOL DestroyCaret() {
  if (!caret().owner) return FALSE;
  caret() = Caret{};
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  Caret& c = caret();
  if (!owns(0)) return FALSE;
  c.position = POINT{x, y};
  detail::report_caret(c.owner, c.position, c.size.cx, c.size.cy);
  return TRUE;
}

BOOL GetCaretPos(POINT* point) {
  if (!point || !owns(0)) return FALSE;
  *point = caret().position;
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  Caret& c = caret();
  if (!owns(hwnd) || c.hide_count == 0) return FALSE;
  --c.hide_count;
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  if (!owns(hwnd)) return FALSE;
  ++caret().hide_count;
  return TRUE;
}

namespace detail {

bool caret_visible() { return owns(0) && caret().hide_count == 0; }

int caret_height(HWND hwnd) { return owns(hwnd) && hwnd ? caret().size.cy : 0; }

void report_caret(HWND hwnd, POINT client, int width, int height) {
  auto* b = wm().backend();
  auto w = wm().find(hwnd);
  if (!b || !w) return;
  HWND top = GetAncestor(hwnd, GA_ROOT);
  auto top_window = wm().find(top);
  if (!top_window) return;
  // With a client origin at (110, 140), a caret at (5, 6) and a top window at (100, 100), the back
  // end gets (15, 46).
  POINT screen = wm().client_origin_on_screen(*w);
  int x = screen.x + client.x - top_window->rect.left;
  int y = screen.y + client.y - top_window->rect.top;
  b->set_caret(top, RECT{x, y, x + std::max(width, 1), y + std::max(height, 1)});
}

}  // namespace detail

}  // namespace win
