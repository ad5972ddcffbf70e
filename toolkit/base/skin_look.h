// The window property "CK_yyzt": the look a window's skin painters draw it in, whatever state
// they are asked for. The window procedure writes the normal look when the window gains the focus
// and the hover look when it loses it; disabling an object with a state effect writes the
// disabled look, enabling it the normal look again. A SkinState whose state window carries one of
// these values paints the matching state; any other value, or none, leaves the state as asked.
// The numbers are stored on the window, where code outside the toolkit may read them.
#pragma once

#include <cstdint>

namespace toolkit {

inline constexpr const char* PROP_SKIN_LOOK = "CK_yyzt";
inline constexpr std::int32_t SKIN_LOOK_NORMAL = 110;
inline constexpr std::int32_t SKIN_LOOK_HOVER = 111;
inline constexpr std::int32_t SKIN_LOOK_DISABLED = 112;

}  // namespace toolkit
