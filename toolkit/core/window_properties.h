// The window properties (32-bit integers stored with SetPropA) through which the toolkit's parts
// find out about a window from its handle, and reading and writing them as integers.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

namespace toolkit {

// Previous window procedure of an adopted window (as a procedure number).
inline constexpr const char* PROP_PREVIOUS_PROC = "Qv_hProc";
// 1 on every window bound to a SkinWindow.
inline constexpr const char* PROP_SKINNED = "CK_Qvck";
// The class cursor when the window was bound.
inline constexpr const char* PROP_CLASS_CURSOR = "Ck_YGbzz";
// 1 when the window is layered.
inline constexpr const char* PROP_LAYERED = "QV_Jytm";
// Border and corner values of the rounded clip.
inline constexpr const char* PROP_CLIP_BORDER = "CK_bkdkd";
inline constexpr const char* PROP_CLIP_CORNER = "Ck_tmyjd";
// Memory DC of the last composition, and of the cached background layer.
inline constexpr const char* PROP_COMPOSITION_DC = "Qvsx_gycj";
inline constexpr const char* PROP_BACKGROUND_DC = "Qvsx_bjcj";
// 1 once the window was shown and composed for the first time.
inline constexpr const char* PROP_FIRST_SHOWN = "Qv_Ckscxswc";
// 1 once the window's show effect has been started.
inline constexpr const char* PROP_SHOW_EFFECT_STARTED = "Ck_Txyzr";
// Background cross-fade: running, faded-out layer, alpha.
inline constexpr const char* PROP_FADE_RUNNING = "Qv_Bjjbz";
inline constexpr const char* PROP_FADE_LAYER = "Qv_Jbcj";
inline constexpr const char* PROP_FADE_ALPHA = "Qv_Jbtmd";
// The look of the window's skin painters, "CK_yyzt": PROP_SKIN_LOOK in toolkit/base/skin_look.h.
// Top-level window and mark of an embedded window.
inline constexpr const char* PROP_EMBED_TOP = "Qv_Fjb";
inline constexpr const char* PROP_EMBEDDED = "Qv_Cjwzj";
// An embedded window the program hid.
inline constexpr const char* PROP_HIDDEN_BY_PROGRAM = "Qv_Ckmqyc";
// A child window that is never hidden or shown with its parent.
inline constexpr const char* PROP_BOUND_CHILD = "xzj_bdck";
// Window-table index set by a host window of another kind; never set here.
inline constexpr const char* PROP_FOREIGN_INDEX = "Hw_lbID";
// The background layer that such a host window keeps for its embedded windows; never set here.
inline constexpr const char* PROP_HOST_BACKGROUND_DC = "CK_Bjcj";
// The picture of a window that is not bound to a SkinWindow, kept by its host for the bouncing
// show effect; never set here.
inline constexpr const char* PROP_HOST_PICTURE_DC = "CK_Ggcj";
// The skin shadow: the owner's shadow window; the shadow's owner, size, corner radius and painter.
inline constexpr const char* PROP_SHADOW_WINDOW = "Yyck_yyWxck";
inline constexpr const char* PROP_SHADOW_OWNER = "Yyck_yyfck";
inline constexpr const char* PROP_SHADOW_SIZE = "Yyck_yykd";
inline constexpr const char* PROP_SHADOW_RADIUS = "Yyck_yyysd";
inline constexpr const char* PROP_SHADOW_PAINTER = "Yyck_txbkzz";

// The property's value as a signed integer; 0 when it is missing.
std::int32_t get_prop(win::HWND window, const char* name);
void set_prop(win::HWND window, const char* name, std::int64_t value);

}  // namespace toolkit
