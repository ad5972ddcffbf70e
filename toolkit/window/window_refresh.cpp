/*
 * Brings a window's current state back on the screen and gives a frameless window its move and
 * resize behaviour. refresh pushes a layered window directly and sends other windows through
 * painting and WM_PAINT. The mouse handlers first rule out held buttons and controls that take
 * input, then ask frame_edge for a WMSZ number, which picks the system command and cursor from one
 * table. The moving or sizing itself is left to the system's modal loop, entered by a sent
 * message. edge_at is a separate test with its own bands and codes.
 */
#include "toolkit/window/window_refresh.h"

#include <array>

#include "platform/win/user.h"
#include "toolkit/base/optional_fields.h"
#include "toolkit/core/gdi_helpers.h"
#include "toolkit/base/geometry_records.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_table.h"
#include "toolkit/render/compositor.h"
#include "toolkit/render/paint_cycle.h"
#include "toolkit/render/window_extras.h"

namespace toolkit {

namespace {

// One row serves both ways of finding an edge: begin_resize searches by name, while the mouse
// handlers index with the WMSZ number less 1. The row order therefore has to follow the WMSZ
// numbers.
struct EdgeInfo {
  const char* name;
  win::WPARAM command;
  int cursor;
};

// The size command of an edge: SC_SIZE with the edge's WMSZ number.
constexpr win::WPARAM size_command(int wmsz_edge) { return win::SC_SIZE + static_cast<win::WPARAM>(wmsz_edge); }

// By WMSZ number - 1: left, right, top, top-left, top-right, bottom, bottom-left, bottom-right.
constexpr std::array<EdgeInfo, 8> EDGES{{{"左边", size_command(win::WMSZ_LEFT), win::IDC_SIZEWE},
                                         {"右边", size_command(win::WMSZ_RIGHT), win::IDC_SIZEWE},
                                         {"顶边", size_command(win::WMSZ_TOP), win::IDC_SIZENS},
                                         {"左上", size_command(win::WMSZ_TOPLEFT), win::IDC_SIZENWSE},
                                         {"右上", size_command(win::WMSZ_TOPRIGHT), win::IDC_SIZENESW},
                                         {"底边", size_command(win::WMSZ_BOTTOM), win::IDC_SIZENS},
                                         {"左下", size_command(win::WMSZ_BOTTOMLEFT), win::IDC_SIZENESW},
                                         {"右下", size_command(win::WMSZ_BOTTOMRIGHT), win::IDC_SIZENWSE}}};

// The inset B of the edge tests; `frame_rule` applies the second rule (a layered window with a
// ready shadow skin has none).
std::int32_t edge_inset(SkinWindow& window, bool frame_rule) {
  const SkinWindowFields& f = window.fields();
  const std::int32_t shadow = window.refresh_shadow();
  // The fixed 5 needs a window that is not layered and a nonzero shadow answer; a layered window
  // takes its border width here, with or without a shadow.
  std::int32_t b = !f.layered && shadow != 0 ? 5 : f.border_width;
  if (frame_rule && f.layered && shadow == 1) b = 0;
  return b;
}

// The WMSZ edge of the point, 0 off the edges.
std::int32_t frame_edge(SkinWindow& window, std::int32_t x, std::int32_t y) {
  const win::RECT extent = window_extent(window.hwnd());
  const std::int32_t w = extent.right;
  const std::int32_t h = extent.bottom;
  const std::int32_t g = window.fields().frame_hit_margin;
  const std::int32_t b = edge_inset(window, true);
  const bool right = x >= w - g + b;
  const bool bottom = y >= h - g - b;
  const bool left = x <= g - b;
  const bool top = y <= g - b;
  // Right is tested before left and bottom before top, so in a window too small to keep the
  // margins apart, right and bottom win.
  if (right) return bottom ? win::WMSZ_BOTTOMRIGHT : top ? win::WMSZ_TOPRIGHT : win::WMSZ_RIGHT;
  if (bottom) return left ? win::WMSZ_BOTTOMLEFT : win::WMSZ_BOTTOM;
  if (left) return top ? win::WMSZ_TOPLEFT : win::WMSZ_LEFT;
  if (top) return win::WMSZ_TOP;
  return 0;
}

bool hovered_control_takes_input(SkinWindow& window) {
  const std::int32_t hover = window.fields().hover_control;
  return hover != 0 && control_takes_input(window.hwnd(), hover) == 1;
}

void start_move(SkinWindow& window) {
  // Set before the send, because SendMessageA does not return until the message is handled, which
  // for the system's move loop means the end of the drag. Set afterwards, the flag would miss the
  // whole move.
  WindowExtras::of(window).moving = true;
  win::SendMessageA(window.hwnd(), win::WM_NCLBUTTONDOWN, win::HTCAPTION, 0);
}

void end_first_show(SkinWindow& window) {
  WindowExtras& x = WindowExtras::of(window);
  // A window with a show effect keeps its pending state, so that present_first can still start the
  // effect.
  if (x.first_show_pending && window.fields().show_effect == 0) {
    set_prop(window.hwnd(), PROP_FIRST_SHOWN, 1);
    x.first_show_pending = false;
  }
}

}  // namespace

void refresh(SkinWindow& window, bool repaint_now) {
  SkinWindowFields& f = window.fields();
  const win::HWND hwnd = f.hwnd;
  if (get_prop(hwnd, PROP_LAYERED) == 1) {
    // Paints without presenting, since the composition and the push follow right below.
    if (repaint_now) paint_window(window, false, true);
    const win::HDC composed = compose_window(hwnd).image;
    if (!composition_push_waits(hwnd)) update_layered_window(hwnd, composed, 255);
    end_first_show(window);
    return;
  }
  if (repaint_now) {
    paint_window(window, true, f.is_embedded);
  } else {
    f.repaint_pending = true;
    win::InvalidateRect(hwnd, nullptr, win::FALSE);
  }
  WindowExtras& x = WindowExtras::of(window);
  // Tested before end_first_show clears the flag. The extra invalidation brings a WM_PAINT after
  // PROP_FIRST_SHOWN is set, even when the window was painted directly above.
  if (x.first_show_pending && f.show_effect == 0) {
    end_first_show(window);
    f.repaint_pending = true;
    win::InvalidateRect(hwnd, nullptr, win::FALSE);
  }
}

// The codes are not WMSZ numbers (2 is the top here but the right edge there), so they must not be
// used to index EDGES.
std::int32_t edge_at(SkinWindow& window, win::HWND hwnd, win::LPARAM point) {
  if (window.fields().hover_control > 0) return -1;
  win::RECT client{};
  win::GetClientRect(hwnd, &client);
  const std::int32_t w = client.right;
  const std::int32_t h = client.bottom;
  const std::int32_t b = edge_inset(window, false);
  // x sits in the low word, so it is shifted up to where high_word reads. For x 300 and y 20 the
  // point 0x0014012C becomes 0x14012C0000, and high_word finds 0x012C, which is 300. Widening to
  // 64 bits first keeps the shift from overflowing.
  const std::int32_t x = high_word(static_cast<std::int64_t>(point) << 16);
  const std::int32_t y = high_word(point);
  // The side bands stop 10 pixels short of the ends, which leaves the corners to the tests below.
  // In a 200 x 100 client with b = 5, (3, 50) is the left edge, while (3, 8) falls through to the
  // top-left corner.
  if (x <= b && 10 < y && y < h - 10) return EDGE_LEFT;
  if (x >= w - b && 10 < y && y < h - 10) return EDGE_RIGHT;
  if (y <= b && 10 < x && x < w - 10) return EDGE_TOP;
  if (y >= h - b - 2 && 10 < x && x < w - 10) return EDGE_BOTTOM;
  if (x <= 10 && y <= 10) return EDGE_TOP_LEFT;
  if (x >= w - 10 && y <= 10) return EDGE_TOP_RIGHT;
  if (x <= 10 && y >= h - 10) return EDGE_BOTTOM_LEFT;
  if (x >= w - 10 && y >= h - 10) return EDGE_BOTTOM_RIGHT;
  return EDGE_NONE;
}

void begin_resize(SkinWindow& window, const std::string& edge) {
  for (const char* name : {"右下", "右上", "右边", "左下", "左上", "左边", "顶边", "底边"}) {
    if (edge != name) continue;
    for (const EdgeInfo& e : EDGES) {
      // The command comes from the table row: "右下" sends SC_SIZE + 8, that is 0xF008. The call
      // returns when the system's size loop is over.
      if (edge == e.name) win::SendMessageA(window.hwnd(), win::WM_SYSCOMMAND, e.command, 0);
    }
    return;
  }
}

void start_move_or_resize(SkinWindow& window, win::HWND hwnd, win::LPARAM point) {
  SkinWindowFields& f = window.fields();
  WindowExtras& x = WindowExtras::of(window);
  // The previous move already had the left button down, so the decision for this drag has been
  // made.
  if (f.last_mouse_keys == win::MK_LBUTTON) return;
  if (win::GetAsyncKeyState(win::VK_LBUTTON) == 0) {
    f.drag_armed = false;
    return;
  }
  if (hovered_control_takes_input(window)) return;
  x.moving = false;
  const bool over_body = f.hover_control == 0;
  // control_takes_input also answers 0 for a window it does not know, so the window table is asked
  // first; otherwise an unmanaged window would pass as having a passive control.
  const bool over_passive_control =
      !over_body && window_index_of(hwnd) != 0 && control_takes_input(hwnd, f.hover_control) == 0;
  const bool may_move = x.drag_to_move && !f.is_maximized;
  // With no edges to grab, the body of a fixed-size window moves at once, and a passive control
  // does so even near an edge. The body of a resizable window waits for the edge test below.
  if (may_move && ((over_body && !f.resizable) || over_passive_control)) {
    start_move(window);
    return;
  }
  if (!f.resizable || f.is_maximized) return;
  const std::int32_t edge = frame_edge(window, high_word(static_cast<std::int64_t>(point) << 16), high_word(point));
  if (edge != 0) {
    // Edge numbers run from 1 to 8 and rows from 0 to 7. The 0 for no edge has to be ruled out
    // first, or the index would wrap to a huge value.
    const EdgeInfo& e = EDGES[static_cast<std::size_t>(edge - 1)];
    win::SetCursor(win::LoadCursorA(0, e.cursor));
    win::SendMessageA(hwnd, win::WM_SYSCOMMAND, e.command, 0);
    return;
  }
  if (may_move && (over_body || over_passive_control)) start_move(window);
}

void update_edge_cursor(SkinWindow& window, win::HWND, win::LPARAM point) {
  const SkinWindowFields& f = window.fields();
  if (f.last_mouse_keys == win::MK_LBUTTON) return;
  if (!f.resizable || f.is_maximized) return;
  if (hovered_control_takes_input(window)) return;
  const std::int32_t edge = frame_edge(window, high_word(static_cast<std::int64_t>(point) << 16), high_word(point));
  // Uses the same frame_edge test as start_move_or_resize, so the arrow shown matches the resize a
  // drag from here would start. System cursors loaded this way are shared and are not destroyed.
  if (edge != 0) win::SetCursor(win::LoadCursorA(0, EDGES[static_cast<std::size_t>(edge - 1)].cursor));
}

std::int32_t control_takes_input(win::HWND window, std::int32_t control_index, std::optional<std::int32_t> value) {
  WindowRecord* record = window_record_of(window);
  ControlRecord* c = record != nullptr ? record->control(control_index) : nullptr;
  // The 0 here looks the same as the answer for a control that takes no input, and a given value
  // is dropped.
  if (c == nullptr) return 0;
  store_given(c->focusable, value);
  return c->focusable;
}

}  // namespace toolkit
