#include "app/program/program_images.h"

#include <array>

#include "app/program/program_values.h"
#include "app/program/sketch.h"
#include "toolkit/base/color.h"

namespace app {

namespace {

using gdip::ARGB;
using gdip::GpPointF;

constexpr ARGB KEY = 0xFFFF00FF;
constexpr ARGB GLYPH_WHITE = 0xFFFFFFFF;
constexpr ARGB GLYPH_RED = 0xFFF04848;
constexpr ARGB ICON_GREY = 0xFF8A8A8A;
constexpr ARGB THEME = toolkit::color_to_argb(THEME_COLOUR);
constexpr ARGB THEME_DARK = toolkit::color_to_argb(THEME_DARK_COLOUR);
constexpr ARGB YELLOW = toolkit::color_to_argb(BAR_YELLOW);

// The product's mark in a w x h box at (x, y): five rising bars in front of the theme colour.
void draw_bars_mark(Sketch& s, float x, float y, float w, float h) {
  s.rounded(x, y, w, h, w / 5, THEME, THEME_DARK);
  constexpr std::array<float, 5> heights{0.35F, 0.6F, 0.8F, 0.5F, 0.3F};
  const float slot = w * 0.7F / 5;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    const float bar_h = h * 0.7F * heights[i];
    s.fill(x + w * 0.15F + slot * static_cast<float>(i) + slot * 0.15F, y + h * 0.85F - bar_h, slot * 0.7F, bar_h,
         i == 2 ? YELLOW : GLYPH_WHITE);
  }
}

toolkit::Bytes draw_logo() {
  Sketch s(LOGO_SIZE, LOGO_SIZE);
  draw_bars_mark(s, 2, 2, LOGO_SIZE - 4, LOGO_SIZE - 4);
  return s.png();
}

// Menu (three lines with a dot), minimise (a line), close (a cross), centred in a frame of width w.
void caption_glyph(Sketch& s, int glyph, float left, float w, ARGB colour) {
  const float cx = left + w / 2;
  const float cy = CAPTION_FRAMES_HEIGHT / 2.0F;
  switch (glyph) {
    case 0:
      for (float dy : {-4.0F, 0.0F, 4.0F}) s.fill(cx - 6, cy + dy - 0.5F, 10, 1.5F, colour);
      s.circle(cx + 5, cy - 6, 3, colour, true);
      break;
    case 1:
      s.fill(cx - 6, cy + 3, 12, 1.5F, colour);
      break;
    default:
      s.stroke({{cx - 5, cy - 5}, {cx + 5, cy + 5}}, colour, 1.5F);
      s.stroke({{cx + 5, cy - 5}, {cx - 5, cy + 5}}, colour, 1.5F);
      break;
  }
}

toolkit::Bytes draw_caption_frames() {
  // 6 frames and 5 marker columns: 32 + 32 + 31 + 32 + 32 + 31 + 5 = 195; each hover frame is as
  // wide as its normal one.
  constexpr std::array<int, 6> widths{32, 32, 31, 32, 32, 31};
  Sketch s(CAPTION_FRAMES_WIDTH, CAPTION_FRAMES_HEIGHT);
  float x = 0;
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const auto w = static_cast<float>(widths[i]);
    caption_glyph(s, static_cast<int>(i % 3), x, w, i < 3 ? GLYPH_WHITE : GLYPH_RED);
    x += w;
    if (i + 1 < widths.size()) {
      s.fill(x, 0, 1, CAPTION_FRAMES_HEIGHT, KEY);
      x += 1;
    }
  }
  return s.png();
}

toolkit::Bytes draw_menu_icons() {
  Sketch s(MENU_ICONS_WIDTH, MENU_ICONS_HEIGHT);
  // An information sign: a ring with a dot over a stem.
  s.circle(2, 3, 14, ICON_GREY, false);
  s.circle(8, 6, 2, ICON_GREY, true);
  s.fill(8, 9, 2, 5, ICON_GREY);
  s.fill(19, 0, 1, MENU_ICONS_HEIGHT, KEY);
  // An exit arrow: an open box and an arrow leaving it to the right.
  s.stroke({{31, 5}, {23, 5}, {23, 15}, {31, 15}}, ICON_GREY, 1.5F);
  s.stroke({{27, 10}, {37, 10}}, ICON_GREY, 1.5F);
  s.stroke({{34, 7}, {37, 10}, {34, 13}}, ICON_GREY, 1.5F);
  return s.png();
}

toolkit::Bytes draw_tray_icon_file() {
  constexpr std::array<int, 4> sides{48, 32, 24, 16};
  std::array<toolkit::Bytes, 4> images;
  for (std::size_t i = 0; i < sides.size(); ++i) {
    Sketch s(sides[i], sides[i]);
    draw_bars_mark(s, 0, 0, static_cast<float>(sides[i]), static_cast<float>(sides[i]));
    images[i] = s.icon_image();
  }
  toolkit::Bytes file;
  append_u16(file, 0);
  append_u16(file, 1);
  append_u16(file, static_cast<std::uint32_t>(sides.size()));
  auto offset = static_cast<std::uint32_t>(6 + 16 * sides.size());
  for (std::size_t i = 0; i < sides.size(); ++i) {
    const auto side = static_cast<std::uint8_t>(sides[i]);
    file.insert(file.end(), {side, side, 0, 0});
    append_u16(file, 1);
    append_u16(file, 32);
    append_u32(file, static_cast<std::uint32_t>(images[i].size()));
    append_u32(file, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const toolkit::Bytes& image : images) file.insert(file.end(), image.begin(), image.end());
  return file;
}

toolkit::Bytes draw_startup_picture() {
  Sketch s(STARTUP_PICTURE_WIDTH, STARTUP_PICTURE_HEIGHT);
  s.rounded(0, 0, STARTUP_PICTURE_WIDTH, STARTUP_PICTURE_HEIGHT, 12, 0xF0302A40, 0xF0181420);
  draw_bars_mark(s, 24, 35, 80, 80);
  // A row of spectrum bars beside the mark.
  for (int i = 0; i < 24; ++i) {
    const float h = 12.0F + static_cast<float>((i * 37) % 53);
    s.fill(124.0F + static_cast<float>(i) * 8, 115 - h, 5, h, i % 5 == 2 ? YELLOW : THEME);
  }
  return s.png();
}

}  // namespace

const ProgramImages& program_images() {
  static const ProgramImages images{draw_logo(), draw_caption_frames(), draw_menu_icons(), draw_tray_icon_file(),
                                    draw_startup_picture()};
  return images;
}

}  // namespace app
