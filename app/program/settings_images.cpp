/*
 * Draws the settings window's small pictures in code and hands them out as encoded PNG bytes. Each
 * helper paints one picture on its own Sketch, sized by the header's constants, and returns its
 * bytes. The accessor runs the helpers on its first call and afterwards returns the same set by
 * reference.
 */
#include "app/program/settings_images.h"

#include "app/program/dialog_parts.h"
#include "app/program/program_values.h"
#include "app/program/sketch.h"
#include "toolkit/base/color.h"

namespace app {

namespace {

using gdip::ARGB;

constexpr ARGB THEME = toolkit::color_to_argb(THEME_COLOUR);
constexpr ARGB THEME_FADED = toolkit::color_to_argb(THEME_COLOUR, 204);
constexpr ARGB WHITE = 0xFFFFFFFF;
constexpr ARGB BLACK = 0xFF000000;
constexpr ARGB KEY = 0xFFFF00FF;
constexpr ARGB RING = toolkit::color_to_argb(THEME_COLOUR, 173);
constexpr ARGB ARROW_GREY = toolkit::color_to_argb(0x616161);
// The settings window's background, which shows through the tick cut out of a checked box.
constexpr ARGB WINDOW_DARK = toolkit::color_to_argb(DARK_BACKGROUND);

constexpr float CHECK_SQUARE = 16;
constexpr float CHECK_LEFT = 2;
constexpr float CHECK_TOP = 7;

toolkit::Bytes draw_restore_bar(ARGB colour) {
  Sketch s(RESTORE_BAR_WIDTH, RESTORE_BAR_HEIGHT);
  s.fill(0, 0, RESTORE_BAR_WIDTH, RESTORE_BAR_HEIGHT, colour);
  return s.png();
}

toolkit::Bytes draw_corner_tick() {
  Sketch s(CORNER_TICK_WIDTH, CORNER_TICK_HEIGHT);
  constexpr float w = CORNER_TICK_WIDTH;
  constexpr float h = CORNER_TICK_HEIGHT;
  // With the 60 by 28 size the corner triangle is (42,28), (60,10), (60,28); the tick's points are
  // offsets from the same corner, so both move together if the size changes.
  s.polygon({{w - 18, h}, {w, h - 18}, {w, h}}, THEME);
  s.stroke({{w - 10, h - 5}, {w - 7, h - 2.5F}, {w - 2.5F, h - 8}}, WHITE, 1.5F);
  return s.png();
}

toolkit::Bytes draw_check_strip() {
  Sketch s(CHECK_STRIP_WIDTH, CHECK_STRIP_HEIGHT);
  constexpr bool checked[] = {true, false, true, true, false, false};
  float left = 0;
  for (const bool on : checked) {
    const float x = left + CHECK_LEFT;
    if (on) {
      s.rounded(x, CHECK_TOP, CHECK_SQUARE, CHECK_SQUARE, 4, THEME);
      s.stroke({{x + 3.5F, CHECK_TOP + 8}, {x + 7, CHECK_TOP + 11.5F}, {x + 12.5F, CHECK_TOP + 4.5F}}, WINDOW_DARK, 2);
    } else {
      s.rounded(x, CHECK_TOP, CHECK_SQUARE, CHECK_SQUARE, 4, THEME);
      // The smaller dark square covers all but a 1.5 pixel border of the theme square, so an
      // unchecked box is opaque inside.
      s.rounded(x + 1.5F, CHECK_TOP + 1.5F, CHECK_SQUARE - 3, CHECK_SQUARE - 3, 3, WINDOW_DARK);
    }
    left += CHECK_FRAME_WIDTH;
    // Frames start at 0, 22, 44, 66, 88 and 110, with separators at 21, 43, 65, 87 and 109. After
    // the sixth, left is 131, the strip's width, so no separator follows.
    if (left < CHECK_STRIP_WIDTH) s.fill(left, 0, 1, CHECK_STRIP_HEIGHT, KEY);
    left += 1;
  }
  return s.png();
}

toolkit::Bytes draw_knob(bool hot) {
  Sketch s(KNOB_SIZE, KNOB_SIZE);
  // Painted first so that the knob lies over it; both are centred on 15.
  if (hot) s.circle(1, 1, KNOB_SIZE - 2, RING, true);
  s.circle(8, 8, KNOB_SIZE - 16, THEME, true);
  return s.png();
}

toolkit::Bytes draw_track_line(ARGB colour) {
  Sketch s(TRACK_WIDTH, TRACK_HEIGHT);
  s.rounded(1, TRACK_HEIGHT / 2.0F - 2, TRACK_WIDTH - 2, 4, 2, colour);
  return s.png();
}

toolkit::Bytes draw_drop_arrow() {
  Sketch s(DROP_ARROW_SIZE, DROP_ARROW_SIZE);
  s.polygon({{2, 1}, {9, 5}, {2, 9}}, ARROW_GREY);
  return s.png();
}

}  // namespace

const SettingsImages& settings_images() {
  // The values fill the struct by position and share one type, so a swapped pair would still
  // compile: keep the order of the fields.
  static const SettingsImages images{draw_close_cross(THEME), draw_restore_bar(THEME), draw_restore_bar(THEME_FADED),
                                     draw_corner_tick(),      draw_check_strip(),      draw_knob(false),
                                     draw_knob(true),         draw_track_line(BLACK),  draw_track_line(THEME),
                                     draw_drop_arrow()};
  return images;
}

}  // namespace app
