// The program's main window as the spectrum sees it, for the spectrum tests and the tick's
// benchmark: 650 x 320, layered, background 0x222222 at opacity 240, shown; the upper bars at
// (25, 90) and the hanging ones at (25, 163), both 600 x 70 with bars 4 wide and gaps of 2 in
// yellow and the theme colour; the 45 grid stripes from y = 92, 5 pixels apart, hidden.
#pragma once

#include "app/program/app_state.h"
#include "platform/display/headless/headless.h"
#include "toolkit/base/color.h"

namespace app::testing {

inline constexpr std::uint32_t YELLOW_REF = 0x00FFFF;  // 0x00BBGGRR
inline constexpr std::uint32_t THEME_REF = 0x5632E5;

inline win::HWND build_spectrum_window(std::int32_t scale = 1) {
  MainWindow& main = program().main;
  toolkit::SkinWindow::CreateOptions o;
  o.x = 100;
  o.y = 100;
  o.width = 650 * scale;
  o.height = 320 * scale;
  o.background_colour = 0x222222;
  o.opacity = 240;
  o.layered = 1;
  o.resizable = 0;
  o.caption = "";
  const win::HWND hwnd = main.window.create(o);
  display::headless::pump_messages();
  const gdip::ARGB yellow = toolkit::color_to_argb(YELLOW_REF, 255);
  const gdip::ARGB theme = toolkit::color_to_argb(THEME_REF, 255);
  main.spectrum_controls[0].create(hwnd, {.place = {.left = 25 * scale, .top = 90 * scale, .width = 600 * scale, .height = 70 * scale},
                                          .top_colour = yellow,
                                          .bottom_colour = theme,
                                          .bar_width = 4 * scale,
                                          .bar_gap = 2 * scale,
                                          .peak_colour = yellow});
  main.spectrum_controls[1].create(hwnd, {.place = {.left = 25 * scale, .top = 163 * scale, .width = 600 * scale, .height = 70 * scale},
                                          .top_colour = theme,
                                          .bottom_colour = yellow,
                                          .bar_width = 4 * scale,
                                          .bar_gap = 2 * scale,
                                          .peak_colour = yellow,
                                          .hanging = true});
  std::int32_t top = 92 * scale;
  for (std::size_t i = 0; i < main.grid_stripes.size(); ++i) {
    toolkit::PictureBox& stripe = main.grid_stripes[i];
    stripe.create(hwnd, {.place = {.left = 0, .top = top, .width = 650 * scale, .height = (i == 0 ? 2 : 1) * scale},
                         .overlay_colour = main.window.background_colour(),
                         .overlay_alpha = main.window.opacity()});
    stripe.set_visible(0);
    top += 5 * scale;
  }
  return hwnd;
}

}  // namespace app::testing
