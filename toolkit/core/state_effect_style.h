// StateEffectStyle: the band drawn around a window or control that follows its mouse state, as a
// coloured frame (kind 0) or soft glow pictures (kind 1).
#pragma once

#include <cstdint>

#include "toolkit/base/value_records.h"

namespace toolkit {

// The kinds of band (stored values).
inline constexpr std::int32_t EFFECT_KIND_FRAME = 0;
inline constexpr std::int32_t EFFECT_KIND_GLOW = 1;

struct StateEffectStyle {
  std::int32_t effect_kind = EFFECT_KIND_FRAME;
  // ARGB colours 0xAARRGGBB, used as they are.
  std::int32_t normal_colour = 0;
  std::int32_t hover_colour = 0;
  std::int32_t pressed_colour = 0;
  std::int32_t disabled_colour = 0;
  std::int32_t dash_style = 0;
  // PNG pictures of the glow in each colour.
  Bytes normal_glow;
  Bytes hover_glow;
  Bytes pressed_glow;
  Bytes disabled_glow;
  // Width of the band: the frame pen's width, the glow picture's size.
  std::int32_t effect_size = 0;
  // Nine-slice margins of the glow pictures (left, top, right, bottom).
  Int4Record glow_margins;

  friend bool operator==(const StateEffectStyle&, const StateEffectStyle&) = default;
};

}  // namespace toolkit
