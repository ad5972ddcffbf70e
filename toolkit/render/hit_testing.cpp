/*
 * Finds the control under a point and decides whether the mouse passes through it.
 * control_from_point walks the top layer and then the drawing order, both from the last entry
 * back, and returns the first control that holds the point and does not let the mouse through.
 * control_is_click_through asks the control by message and, if the control wants a pixel test,
 * control_is_empty_at_cursor redraws its layer into a scratch bitmap and reads one alpha value.
 * The lookups start from the window's record and give 0 or (0, 0) when it is gone.
 */
#include "toolkit/render/hit_testing.h"

#include <algorithm>
#include <cstring>

#include "platform/win/gdi.h"
#include "platform/win/user.h"
#include "toolkit/core/events.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_table.h"
#include "toolkit/render/compositor.h"

namespace toolkit {

namespace {

// The right and bottom edges count as inside, so two controls that share an edge both contain it
// and the walking order decides between them.
bool inside(const win::RECT& r, std::int32_t x, std::int32_t y) {
  return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

bool candidate(const ControlRecord* c) { return c != nullptr && c->visible == 1 && !c->created_hidden && !c->is_free; }

win::POINT cursor_client(win::HWND window) {
  win::POINT p{0, 0};
  if (win::GetCursorPos(&p) == 0) p = win::POINT{0, 0};
  return screen_to_client_point(p, window);
}

}  // namespace

win::POINT make_point(std::int32_t x, std::int32_t y) { return win::POINT{x, y}; }

win::POINT screen_to_client_point(win::POINT screen, win::HWND window) {
  win::ScreenToClient(window, &screen);
  return screen;
}

std::int32_t control_from_point(SkinWindow& window, std::int32_t x, std::int32_t y) {
  const win::HWND hwnd = window.hwnd();
  WindowRecord* record = window_record_of(hwnd);
  if (record == nullptr) return 0;
  const SkinWindowFields& f = window.fields();
  const std::int32_t lw = f.window_width;
  const std::int32_t lh = f.window_height;
  const std::int32_t b = f.border_width;
  // The two bottom corners of a resizable window belong to the window itself, ahead of any control
  // there. In a 400 x 300 window the point (397, 296) gives 0.
  if (f.resizable && b > 0 && y >= lh - 6 && (x >= lw - 6 || x <= 6)) return 0;

  // Walks a copy, because control_is_click_through sends messages to controls, and a change they
  // make to the list must not invalidate the iterators. The drawing order below is copied for the
  // same reason.
  const std::vector<std::int32_t> top = record->top_layer;
  for (auto it = top.rbegin(); it != top.rend(); ++it) {
    const ControlRecord* c = record->control(*it);
    if (!candidate(c)) continue;
    if (point_in_control_chain(hwnd, *it) == 1 && control_is_click_through(window, *it) == 0) return c->index;
  }
  const std::vector<std::int32_t> order = record->draw_order;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const ControlRecord* c = record->control(*it);
    if (!candidate(c)) continue;
    if (!(b + 1 < x && x < lw - b - 1 && b + 1 < y && y < lh - b - 1)) continue;
    // The state effect's frame moves the picture: blit_control_layer puts the control's content at
    // (fw, fw) inside its enlarged layer, so the hit area moves right and down by as much. With fw
    // = 3, bounds from 10 to 60 accept x from 13 to 63.
    const std::int32_t fw = c->state_effect.effect_size;
    const win::RECT r = c->bounds;
    if (!(r.left + fw <= x && x <= r.right + fw && r.top + fw <= y && y <= r.bottom + fw)) continue;
    bool contained = true;
    std::int32_t container = c->parent_index;
    // A parent index below 1 ends the chain. The guard stops the walk after as many steps as there
    // can be controls, so parents that point at each other cannot hang it.
    for (std::int32_t guard = 0; container >= 1 && guard <= record->control_count(); ++guard) {
      const ControlRecord* p = record->control(container);
      if (p == nullptr || !inside(p->bounds, x, y) || p->created_hidden) {
        contained = false;
        break;
      }
      container = p->parent_index;
    }
    if (contained && control_is_click_through(window, *it) == 0) return c->index;
  }
  return 0;
}

// The first message can declare the control open to the mouse everywhere. Only if it does not, and
// the second message answers nonzero, is the costly pixel test made.
std::int32_t control_is_click_through(SkinWindow& window, std::int32_t control_index) {
  const win::HWND hwnd = window.hwnd();
  if (send_control_message(control_index, hwnd, MSG_GET_CLICK_THROUGH, 0, 0) != 0) return 1;
  if (send_control_message(control_index, hwnd, MSG_PIXEL_HIT_TEST, 0, 1) == 0) return 0;
  return control_is_empty_at_cursor(hwnd, control_index);
}

std::int32_t control_is_empty_at_cursor(win::HWND window, std::int32_t control_index) {
  WindowRecord* record = window_record_of(window);
  const ControlRecord* c = record != nullptr ? record->control(control_index) : nullptr;
  if (c == nullptr) return 0;
  const win::RECT extent = window_extent(window);
  win::RECT r = c->bounds;
  r.left = std::max<win::LONG>(r.left, 0);
  r.top = std::max<win::LONG>(r.top, 0);
  r.right = std::min(r.right, extent.right);
  r.bottom = std::min(r.bottom, extent.bottom);
  const std::int32_t w = r.right - r.left;
  const std::int32_t h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return 0;

  // The control's pixels as the compositor would show them, clipped like it, read back with alpha.
  win::BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(win::BITMAPINFOHEADER);
  info.bmiHeader.biWidth = extent.right;
  info.bmiHeader.biHeight = -extent.bottom;  // top-down, so row y is at y * width
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = win::BI_RGB;
  void* bits = nullptr;
  const win::HBITMAP bitmap = win::CreateDIBSection(0, &info, win::DIB_RGB_COLORS, &bits, 0, 0);
  if (bitmap == 0 || bits == nullptr) return 0;
  const win::HDC dc = win::CreateCompatibleDC(0);
  const win::HGDIOBJ previous = win::SelectObject(dc, bitmap);
  win::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  win::RECT overlap;
  if (intersect_rects(c->bounds, r, overlap) == 1) {
    clip_rounded_corners(window, control_index, dc, r);
    // The source offset skips the part of the layer cut off by the window's edge: with bounds.left
    // at -20 the overlap starts at 0 and reading starts at layer column 20.
    alpha_blend(dc, overlap.left, overlap.top, overlap.right - overlap.left, overlap.bottom - overlap.top, c->layer_dc,
                overlap.left - c->bounds.left, overlap.top - c->bounds.top, overlap.right - overlap.left,
                overlap.bottom - overlap.top);
    win::SelectClipRgn(dc, 0);
  }
  // The cursor's pixel in the window-size image; outside the clamped control area it is not empty.
  const win::POINT at = cursor_in_control(window, control_index);
  const std::int32_t px = c->bounds.left + at.x;
  const std::int32_t py = c->bounds.top + at.y;
  std::int32_t empty = 0;
  // Right and bottom are excluded here, unlike in inside(), because they would index past the last
  // drawn pixel. At 32 bits a row has no padding: (10, 2) in an image 400 wide lies at byte (2 *
  // 400 + 10) * 4 = 3240.
  if (px >= r.left && py >= r.top && px < r.right && py < r.bottom) {
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, static_cast<const std::uint8_t*>(bits) + (static_cast<std::size_t>(py) * extent.right + px) * 4,
                sizeof pixel);
    empty = (pixel >> 24) == 0 ? 1 : 0;
  }
  // The bitmap must leave the DC before it can be deleted, and the pixel must be read before that,
  // since the bitmap owns the bits.
  win::SelectObject(dc, previous);
  win::DeleteDC(dc);
  win::DeleteObject(bitmap);
  return empty;
}

std::int32_t point_in_control_chain(win::HWND window, std::int32_t control_index) {
  WindowRecord* record = window_record_of(window);
  const ControlRecord* c = record != nullptr ? record->control(control_index) : nullptr;
  if (c == nullptr) return 0;
  const win::POINT p = cursor_client(window);
  if (!inside(c->bounds, p.x, p.y)) return 0;
  std::int32_t container = c->parent_index;
  for (std::int32_t guard = 0; container >= 1 && guard <= record->control_count(); ++guard) {
    const ControlRecord* parent = record->control(container);
    if (parent == nullptr || !inside(parent->bounds, p.x, p.y)) return 0;
    container = parent->parent_index;
  }
  return 1;
}

win::POINT cursor_in_control(win::HWND window, std::int32_t control_index) {
  WindowRecord* record = window_record_of(window);
  const ControlRecord* c = record != nullptr ? record->control(control_index) : nullptr;
  if (c == nullptr) return win::POINT{0, 0};
  const win::POINT p = cursor_client(window);
  return win::POINT{p.x - c->bounds.left, p.y - c->bounds.top};
}

}  // namespace toolkit
