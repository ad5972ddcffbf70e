// The skin shadow of a window that is not layered: a layered, click-through pop-up of the class
// "QVckyy", owned by the window and larger than it by the shadow size on every side, painted from
// the window object's shadow painter. The owner keeps its shadow window in "Yyck_yyWxck"; the
// shadow keeps its owner, size, corner radius and the painter's number in its "Yyck_" properties,
// so its procedure borrows the painter and never copies or frees it.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace toolkit {

class SkinState;

inline constexpr const char* SHADOW_CLASS_NAME = "QVckyy";

// The owner's shadow window, made (shown when `visible` is 1) when it has none yet; with a ready
// painter its properties are set. The painter must live as long as the shadow window.
win::HWND create_shadow_popup(win::HWND owner, SkinState& painter, std::int32_t visible);
// Refreshes the shadow window's properties from the painter and repaints it when asked.
void update_shadow_props(win::HWND owner, SkinState& painter, std::int32_t repaint);
// Mode 0: moves the shadow to the owner's screen rectangle grown by its size. Otherwise shows it
// (without activating it) or hides it with the owner's visibility.
void sync_shadow_window(win::HWND owner, std::int32_t show = 0, std::int32_t mode = 0);
// The painter a shadow window borrows through "Yyck_txbkzz"; null when it has gone.
SkinState* shadow_painter_of(win::HWND shadow);

}  // namespace toolkit
