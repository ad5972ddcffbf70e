// The paint cycle of a skinned window: paint_window rebuilds the background layer (skin
// background, icon, title), fires the window's paint event, optionally lets every control repaint
// its layer, and optionally composes the window and puts it on the screen. finish_control_paint
// ends every paint of a window or control: it wraps a control's layer in its state-effect frame
// and fires the paint event.
//
// User-interface thread only.
#pragma once

#include <cstdint>

#include "platform/gdiplus/gdiplus.h"
#include "platform/win/types.h"
#include "support/invoke.h"

namespace toolkit {

class SkinWindow;

// Repaints the window from scratch; `compose` composes and presents, `paint_controls` has every
// shown control repaint its layer first.
void paint_window(SkinWindow& window, bool compose, bool paint_controls);

// Frames control `control_index`'s layer when `dc` is that layer (a control of the window; any
// other index or picture frames nothing and stays the caller's) and fires the paint event with
// (window, control index or the window again, graphics, DC, eleven zeros, mouse state) unless the
// routine is 0 or its mode 1 or 2. The event receives the layer the control painted into, which
// lives until the event has returned. Answers 1 when no event was fired or the routine answered 0,
// else 0.
std::int32_t finish_control_paint(win::HWND window, const support::Routine& routine, std::int32_t mode,
                                  support::Value control_index, gdip::GpGraphics* graphics, win::HDC dc);

// The control's layer after framing: a new DC (the given one copied into it at the frame offset
// and deleted unless `keep_source`), or the given one when the control has no frame.
win::HDC blit_control_layer(const win::RECT& rect, win::HWND window, std::int32_t control_index, win::HDC layer,
                            bool keep_source = false);
// A new layer holding the control's frame for its mouse state, or 0 when it has none; the frame's
// width goes to `frame_width`.
win::HDC render_control_layer(const win::RECT& rect, support::Value window_or_index, std::int32_t control_index,
                              std::int32_t& frame_width);

// StretchBlt with CAPTUREBLT added (0 means SRCCOPY); a failure sets the graphics status to 1.
std::int32_t stretch_blt(win::HDC dst, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                         win::HDC src, std::int32_t src_x, std::int32_t src_y, std::int32_t src_width,
                         std::int32_t src_height, win::DWORD rop = 0);

}  // namespace toolkit
