// WindowExtras: what the rendering and behaviour layers keep about a skinned window beside the
// fields the window core owns: the caption font and icon placement, the decoded picture and the
// overlays, the first-show and drag state, the capture and maximise bookkeeping. One set per
// window object, made on first use with the values of a new window and dropped when the window
// is torn down.
//
// User-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/types.h"
#include "toolkit/base/value_records.h"
#include "toolkit/graphics/skin_state.h"

namespace toolkit {

class SkinWindow;

// One picture blended over a window's background (kind 0 from its painter, kind 1 from a DC).
struct BackgroundOverlay {
  SkinState painter;
  std::int32_t x = 0, y = 0, width = 0, height = 0;
  std::int32_t kind = 0;
  win::HDC source_dc = 0;
  std::int32_t source_width = 0, source_height = 0;
  std::int32_t alpha = 255;
};

struct WindowExtras {
  // Caption title font.
  std::string title_font_face;
  std::int32_t title_colour = 0xFFFFFF;
  std::int32_t title_size = 13;
  std::int32_t title_style = 0;
  std::int32_t title_glow = 1;
  std::int32_t title_glow_colour = 0x808080;
  std::int32_t title_glow_radius = 0;
  win::HDC title_backdrop = 0;
  // Icon rectangle x, y, width, height; 0 stands for the default.
  RectF icon_rect;
  std::int32_t icon_drawn = 0;
  // The decoded background picture.
  win::HDC picture_dc = 0;
  std::int32_t picture_width = 0;
  std::int32_t picture_height = 0;
  std::int32_t picture_x = 0;
  std::int32_t picture_y = 0;
  std::vector<BackgroundOverlay> overlays;
  // Behaviour.
  std::int32_t first_show_pending = 1;
  std::int32_t drag_to_move = 1;
  std::int32_t moving = 0;
  std::int32_t capture_mode = 0;
  std::int32_t max_toggle = 0;
  std::int32_t saved_border_prop = 0;
  std::int32_t saved_border_width = 0;
  std::int32_t closing = 0;
  std::int32_t mouse_timer_id = 0;

  // The set of a window object, made on first use.
  static WindowExtras& of(const SkinWindow& window);
  // Drops the set of a window object (its next use starts from new values).
  static void forget(const SkinWindow& window);
};

}  // namespace toolkit
