// Putting a composed window on the screen, honouring a running background cross-fade: the fade's
// start and steps (window timer 768, ten ticks, the new background blended over the old one at
// rising alpha), and the presentations the window procedure asks for on WM_PAINT.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win/types.h"
#include "toolkit/render/compositor.h"

namespace toolkit {

class SkinWindow;

inline constexpr win::UINT_PTR FADE_TIMER_ID = 768;

// Starts the cross-fade over the outgoing layer already in the window's fade layer. When the timer
// cannot be set the fade ends at once with the new background at full strength.
void start_background_fade(SkinWindow& window, std::int32_t interval);
// Composes and presents one fade frame at `alpha`; 250 presents the plain new background.
void background_fade_step(SkinWindow& window, std::int32_t alpha);
// Clears the fade's window properties and frees its outgoing layer.
void end_background_fade(SkinWindow& window);
// Recomposes and presents the window (for an embedded window of a layered parent, the parent);
// nothing for a top-level window not yet presented once.
void present(SkinWindow& window, win::HWND hwnd);
// The WM_PAINT presentation: the first one (with the show effect), or a later one.
void present_first(SkinWindow& window, win::HWND hwnd);
// Shows the part of a composition that changed: pushed to a layered window, else copied to the
// window's DC with its child windows cut out.
void show_composition(win::HWND hwnd, const Composition& composition);
// Puts one control's current layer on the screen at once: the window is composed in control mode
// and only the control's area is shown; for a control of an embedded window whose parent is
// layered, the parent is composed over that area instead. With `parts` (the control's layer
// coordinates, not overlapping) only they changed in the layer since the control was last shown,
// and only they are composed and shown where the window allows it (compose_control_parts).
void present_control(win::HWND hwnd, std::int32_t control_index, std::span<const win::RECT> parts = {});
// GetWindowDC with every visible child window cut out of its clip region; the caller releases it.
win::HDC window_dc_without_children(win::HWND hwnd);

}  // namespace toolkit
