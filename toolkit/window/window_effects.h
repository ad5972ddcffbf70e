// A skinned window's show effect at its first presentation and its hide effect at WM_CLOSE, with
// the close query that may refuse the close. The effects themselves are the rendering layer's
// (toolkit/render/show_effects.h, hide_effects.h, flip_animation.h).
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/win/types.h"

namespace toolkit {

class SkinWindow;

// Plays show effect `effect` (not given: 2, the fade-in) on the window's layers as they stand; any
// number outside 1 to 11 (0 included) presents the window once without animation and without
// repainting its layers. Effect 11 on a window that is not layered is presented the same way, since
// its push cannot reach such a window. While the effect plays, the window's own pushes wait
// (EffectPushHold); when one waited, the window is presented once more afterwards as it is then.
void show_with_effect(SkinWindow& window, std::optional<std::int32_t> effect = std::nullopt);

// WM_CLOSE: asks the window's close-query routine (with the window handle) and refuses the close
// (false) unless it answers exactly 1; without a routine the close goes on. A close that goes on
// gives the skin shadow the window's visibility (it stays shown while the window is), plays the
// window's hide effect (the window's own pushes meanwhile wait and are dropped) and answers true; the window is destroyed afterwards. A refused close
// changes nothing.
bool hide_with_effect(SkinWindow& window, win::HWND hwnd);

}  // namespace toolkit
