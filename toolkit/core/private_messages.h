// The toolkit's private window messages that its parts send each other.
#pragma once

#include "platform/win/types.h"

namespace toolkit {

inline constexpr win::UINT MSG_GET_CONTROL_RECT = 1154;
inline constexpr win::UINT MSG_GET_LOCAL_RECT = 1158;
inline constexpr win::UINT MSG_REFRESH_STATE = 97546;
inline constexpr win::UINT MSG_GET_EVENT_HANDLER = 97561;
inline constexpr win::UINT MSG_UPDATE_SHADOW = 97571;
inline constexpr win::UINT MSG_CUSTOM_DRAW = 97574;
inline constexpr win::UINT MSG_FONT_CHANGED = 97589;

}  // namespace toolkit
