// The toolkit's private window messages that its parts send each other.
#pragma once

#include "platform/win/types.h"

namespace toolkit {

// A WM_PAINT whose lparam is PAINT_PRESENT_ONLY presents the window's existing layers instead of
// repainting them (PAINT_REPAINT, the lparam of an ordinary WM_PAINT).
inline constexpr win::LPARAM PAINT_REPAINT = 0;
inline constexpr win::LPARAM PAINT_PRESENT_ONLY = 5;

inline constexpr win::UINT MSG_HOST_CHILD_FOLLOWS = 1077;
inline constexpr win::UINT MSG_HOST_CHILD_DESTROYED = 1078;
inline constexpr win::UINT MSG_HOST_CHILD_EMBEDDED = 1079;
inline constexpr win::UINT MSG_EMBEDDED_MOVED = 1080;
inline constexpr win::UINT MSG_CHILD_CREATED = 1153;
inline constexpr win::UINT MSG_GET_CONTROL_RECT = 1154;
inline constexpr win::UINT MSG_GET_CLIENT_ORIGIN = 1154;
inline constexpr win::UINT MSG_GET_LOCAL_RECT = 1158;
inline constexpr win::UINT MSG_MOVE_FOCUS = 1160;
inline constexpr win::UINT MSG_GET_WINDOW_BACKGROUND = 1163;
inline constexpr win::UINT MSG_GET_WINDOW_OPACITY = 1164;
inline constexpr win::UINT MSG_QUERY_FOCUS_CONTROL = 1165;
inline constexpr win::UINT MSG_WINDOW_REDRAW = 1166;
inline constexpr win::UINT MSG_GET_HOVER_CONTROL = 1184;
inline constexpr win::UINT MSG_GET_HOT_CONTROL = 1184;
inline constexpr win::UINT MSG_GET_FOCUS_CONTROL = 1186;
inline constexpr win::UINT MSG_SET_FOCUS_CONTROL = 1187;
inline constexpr win::UINT MSG_SET_HOVER_CONTROL = 1285;
inline constexpr win::UINT MSG_GET_STORED_TEXT = 97533;
inline constexpr win::UINT MSG_SET_STORED_TEXT = 97534;
inline constexpr win::UINT MSG_HAS_CURSOR = 97545;
inline constexpr win::UINT MSG_REFRESH_STATE = 97546;
inline constexpr win::UINT MSG_FOCUS_CONTROL = 97560;
inline constexpr win::UINT MSG_ACTIVATE_FOCUS_CONTROL = 97560;
inline constexpr win::UINT MSG_GET_EVENT_HANDLER = 97561;
inline constexpr win::UINT MSG_UPDATE_SHADOW = 97571;
inline constexpr win::UINT MSG_CUSTOM_DRAW = 97574;
inline constexpr win::UINT MSG_GET_SELF = 97575;
inline constexpr win::UINT MSG_GET_VARIABLE_POINTER = 97576;
inline constexpr win::UINT MSG_GET_OBJECT_POINTER = 97577;
inline constexpr win::UINT MSG_SET_LEFT = 97579;
inline constexpr win::UINT MSG_SET_TOP = 97580;
inline constexpr win::UINT MSG_SET_WIDTH = 97581;
inline constexpr win::UINT MSG_SET_HEIGHT = 97582;
inline constexpr win::UINT MSG_GET_HOVER = 97585;
inline constexpr win::UINT MSG_FONT_CHANGED = 97589;
inline constexpr win::UINT MSG_SAVE_LAYOUT_ORIGIN = 97590;
inline constexpr win::UINT MSG_ANCHOR_CONTROL = 97591;
inline constexpr win::UINT MSG_APPLY_LAYOUT = 97592;
inline constexpr win::UINT MSG_SET_MOUSE_REST_HANDLER = 97597;
inline constexpr win::UINT MSG_APPLY_WINDOW_CURSOR = 97604;

}  // namespace toolkit
