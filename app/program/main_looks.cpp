// The main window's verbs for what the settings change (main_window.h): each is the effect of one
// setting (settings_table.h), the same at start-up, on a change in the settings window and on
// restore-defaults; and whether the window shows.
#include <cstdint>

#include "app/program/main_window.h"
#include "app/program/settings_table.h"
#include "toolkit/base/color.h"
#include "toolkit/window/window_background.h"
#include "toolkit/window/window_commands.h"

namespace app {

namespace {

constexpr std::int32_t OPAQUE = 255;

gdip::ARGB opaque_argb(std::int32_t colour) { return toolkit::color_to_argb(static_cast<std::uint32_t>(colour), OPAQUE); }

}  // namespace

void MainWindow::set_shown(bool shown) { window.set_visible(shown ? 1 : 0); }

bool MainWindow::shown() { return window.visible() != 0; }

void MainWindow::set_bars_style(const SpectrumBars::Style& style) {
  for (SpectrumBars& bars : spectrum_controls) bars.set_style(style);
}

void MainWindow::set_opacity(std::int32_t alpha) {
  // The grid styles cut the bars with stripes of the background: their window is opaque.
  const bool grid = is_grid_style(m_settings.read_number(STYLE_SETTING));
  toolkit::set_background_image(window, {.opacity = grid ? OPAQUE : alpha});
  for (toolkit::PictureBox& stripe : grid_stripes) stripe.set_second_colour(window.opacity());
}

void MainWindow::fit_width(std::int32_t width) {
  window.set_width(width);
  const std::int32_t w = window.width();
  title_strip.set_bounds({.width = w});
  caption_buttons.set_left(w - CAPTION_BAR_FROM_RIGHT);
  spectrum_controls[0].set_width(w - 2 * SPECTRUM_LEFT);
  spectrum_controls[1].set_width(spectrum_controls[0].width());
  // Stripes that show span the window; hidden ones keep their width (the stripe gap's effect
  // stretches them).
  if (grid_stripes[0].visible() == 1) fit_grid_stripes();
}

void MainWindow::fit_grid_stripes() {
  for (toolkit::PictureBox& stripe : grid_stripes) stripe.set_width(window.width());
}

void MainWindow::set_bar_width(std::int32_t width) { set_bars_style({.bar_width = width}); }

void MainWindow::set_bar_gap(std::int32_t gap) { set_bars_style({.bar_gap = gap}); }

void MainWindow::set_strength(std::int32_t strength) { m_capture.spectrum_strength = strength; }

void MainWindow::place_grid_stripes(std::int32_t gap) {
  if (gap == 0) return;
  std::int32_t top = STRIPE_FIRST_TOP;
  for (toolkit::PictureBox& stripe : grid_stripes) {
    stripe.set_bounds({.top = top, .height = gap});
    top += 2 * gap;
  }
  fit_grid_stripes();
}

void MainWindow::set_peak_colour(std::int32_t colour) { set_bars_style({.peak_colour = opaque_argb(colour)}); }

void MainWindow::set_top_colour(std::int32_t colour) { set_bar_end_colour(BarEnd::Top, colour); }

void MainWindow::set_bottom_colour(std::int32_t colour) { set_bar_end_colour(BarEnd::Bottom, colour); }

void MainWindow::set_bar_end_colour(BarEnd end, std::int32_t colour) {
  const gdip::ARGB argb = opaque_argb(colour);
  if (!spectrum_style(m_settings.read_number(STYLE_SETTING)).gradient) {
    set_bars_style({.top_colour = argb, .bottom_colour = argb});
    return;
  }
  // The upper bars take the colour at that end, the hanging ones at the other.
  const SpectrumBars::Style at_top{.top_colour = argb};
  const SpectrumBars::Style at_bottom{.bottom_colour = argb};
  spectrum_controls[0].set_style(end == BarEnd::Top ? at_top : at_bottom);
  spectrum_controls[1].set_style(end == BarEnd::Top ? at_bottom : at_top);
}

void MainWindow::set_background_colour(std::int32_t colour) {
  toolkit::set_background_image(window, {.colour = colour, .picture = toolkit::Bytes{}});
  for (toolkit::PictureBox& stripe : grid_stripes) {
    stripe.set_back_colour(colour);
    stripe.set_second_colour(window.opacity());
  }
}

void MainWindow::set_background_picture(const toolkit::Bytes& picture) {
  toolkit::set_background_image(window, {.picture = picture, .mode = toolkit::PICTURE_STRETCHED});
}

void MainWindow::set_style(std::int32_t number) { show_style(spectrum_style(number)); }

StyleLook MainWindow::show_style(const SpectrumStyle& style) {
  const bool grid = style.grid;
  spectrum_controls[0].set_height(style.upper_height);
  spectrum_controls[1].set_height(style.lower_height);

  if (grid) {
    toolkit::set_background_image(window, {.opacity = OPAQUE});
  } else if (!m_settings.read(SETTING_OPACITY).empty()) {
    // An opacity outside 0..255 in the file gives the default one.
    toolkit::set_background_image(window, {.opacity = m_settings.read_number(OPACITY_SETTING)});
  }

  // The stripes take the window's background, so they cut the bars into cells.
  const std::int32_t back = window.background_colour();
  const std::int32_t opacity = window.opacity();
  for (toolkit::PictureBox& stripe : grid_stripes) {
    stripe.set_visible(grid ? 1 : 0);
    stripe.set_back_colour(back, false);
    stripe.set_second_colour(opacity);
  }

  // A solid style draws the bars in the top colour from end to end.
  const auto top = static_cast<std::uint32_t>(m_settings.read_number(TOP_COLOUR_SETTING));
  const std::uint32_t bottom =
      style.gradient ? static_cast<std::uint32_t>(m_settings.read_number(BOTTOM_COLOUR_SETTING)) : top;
  const gdip::ARGB top_argb = toolkit::color_to_argb(top, OPAQUE);
  const gdip::ARGB bottom_argb = toolkit::color_to_argb(bottom, OPAQUE);
  spectrum_controls[0].set_style({.top_colour = top_argb, .bottom_colour = bottom_argb});
  // The hanging bars start in the bottom colour at their top edge, as the upright ones do at their
  // base.
  spectrum_controls[1].set_style({.top_colour = bottom_argb, .bottom_colour = top_argb});
  return {.grid = grid, .top = top, .bottom = bottom};
}

void MainWindow::set_topmost(bool on) { toolkit::bring_to_front(window, on ? 1 : 0); }

void MainWindow::set_auto_hide(bool on) {
  if (on) {
    start_auto_hide();
  } else {
    stop_auto_hide();
  }
}

}  // namespace app
