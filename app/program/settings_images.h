// The settings window's pictures, drawn once on first use (GDI+ must be running) and kept as PNG
// bytes: the close cross in the theme colour for hover and press (dialog_parts.h has the light
// one), the restore button's bar, the corner tick that marks the chosen background, the check
// boxes' mark strip, the sliders' knob, track and fill, and the drop-down lists' arrow. All in the
// theme colour on transparent unless said otherwise.
// User-interface thread only.
#pragma once

#include <cstdint>

#include "toolkit/base/value_records.h"

namespace app {

inline constexpr std::int32_t RESTORE_BAR_WIDTH = 300;
inline constexpr std::int32_t RESTORE_BAR_HEIGHT = 60;
inline constexpr std::int32_t CORNER_TICK_WIDTH = 60;
inline constexpr std::int32_t CORNER_TICK_HEIGHT = 28;
// Six frames of CHECK_FRAME_WIDTH on single 0xFF00FF columns: checked, unchecked, checked,
// checked, unchecked, unchecked.
inline constexpr std::int32_t CHECK_STRIP_WIDTH = 131;
inline constexpr std::int32_t CHECK_STRIP_HEIGHT = 25;
inline constexpr std::int32_t CHECK_FRAME_WIDTH = 21;
inline constexpr std::int32_t KNOB_SIZE = 30;
inline constexpr std::int32_t TRACK_WIDTH = 350;
inline constexpr std::int32_t TRACK_HEIGHT = 30;
inline constexpr std::int32_t DROP_ARROW_SIZE = 10;

struct SettingsImages {
  toolkit::Bytes close_red;
  toolkit::Bytes restore_bar;
  toolkit::Bytes restore_bar_faded;  // the same at alpha 204, for hover and press
  toolkit::Bytes corner_tick;
  toolkit::Bytes check_strip;
  toolkit::Bytes knob;
  toolkit::Bytes knob_hot;           // with a half-transparent ring
  toolkit::Bytes track;              // a black line with round ends
  toolkit::Bytes fill;               // the same line in the theme colour
  toolkit::Bytes drop_arrow;         // a grey triangle pointing right
};

const SettingsImages& settings_images();

}  // namespace app
