#include "app/program/settings_apply.h"

#include <optional>
#include <string>

#include "app/program/app_state.h"
#include "app/program/auto_hide.h"
#include "app/program/capture.h"
#include "app/program/main_handlers.h"
#include "app/program/main_timers.h"
#include "app/program/main_window.h"
#include "app/program/program_images.h"
#include "app/program/settings_store.h"
#include "app/spectrum/spectrum_styles.h"
#include "app/spectrum/spectrum_tick.h"
#include "platform/win/user.h"
#include "toolkit/base/color.h"
#include "toolkit/core/ini_store.h"
#include "toolkit/window/wait_pumping.h"
#include "toolkit/window/window_background.h"
#include "toolkit/window/window_commands.h"

namespace app {

namespace {

// The numbers read here beside the store's own, each falling back to the window as built: a width
// the window's layout has room for, colours of 24 bits, a stripe gap of at least 1 (0: the stripes
// stay as built).
constexpr NumberSetting WINDOW_WIDTH_SETTING{SETTING_WINDOW_WIDTH, MAIN_WINDOW_WIDTH, 200, 8192};
constexpr NumberSetting BACK_COLOUR_SETTING{SETTING_BACK_COLOUR, MAIN_BACKGROUND_COLOUR, 0, 0xFFFFFF};
constexpr NumberSetting PEAK_COLOUR_SETTING{SETTING_PEAK_COLOUR, 0x00FFFF, 0, 0xFFFFFF};
constexpr NumberSetting STRIPE_GAP_SETTING{SETTING_STRIPE_GAP, 0, 1, 100};

void apply_background(std::int32_t style) {
  toolkit::SkinWindow& window = program().main.window;
  if (background_is_picture()) {
    // The grid styles cut the bars with stripes of the background colour: no picture for them. A
    // picture that cannot be read leaves the background as built.
    const std::string path = read_setting(SETTING_BACK_PICTURE);
    const std::optional<toolkit::Bytes> picture =
        path.empty() || is_grid_style(style) ? std::nullopt : toolkit::read_whole_file(path);
    if (picture && !picture->empty()) {
      toolkit::set_background_image(window, {.picture = *picture, .mode = toolkit::PICTURE_STRETCHED});
    }
  } else if (!read_setting(SETTING_BACK_COLOUR).empty()) {
    toolkit::set_background_image(window, {.colour = read_setting_number(BACK_COLOUR_SETTING)});
  }
  if (!read_setting(SETTING_OPACITY).empty()) {
    toolkit::set_background_image(window, {.opacity = read_setting_number(OPACITY_SETTING)});
  }
  if (is_grid_style(style)) toolkit::set_background_image(window, {.opacity = 255});
}

void fit_width(std::int32_t width) {
  MainWindowObjects& m = program().main;
  m.window.set_width(width);
  const std::int32_t w = m.window.width();
  m.title_strip.set_bounds(std::nullopt, std::nullopt, w);
  m.caption_buttons.set_left(w - CAPTION_BAR_FROM_RIGHT);
  m.spectrum_controls[0].set_width(w - 2 * SPECTRUM_LEFT);
  m.spectrum_controls[1].set_width(m.spectrum_controls[0].width());
}

// The start-up picture over the middle of the main window, fading in while the window shows.
void show_startup_picture() {
  Program& p = program();
  toolkit::SkinWindow& main = p.main.window;
  win::RECT r{};
  win::GetWindowRect(main.hwnd(), &r);
  p.startup_window.create({.owner = main.hwnd(),
                           .x = r.left + (main.width() - STARTUP_PICTURE_WIDTH) / 2,
                           .y = r.top + (main.height() - STARTUP_PICTURE_HEIGHT) / 2,
                           .width = STARTUP_PICTURE_WIDTH,
                           .height = STARTUP_PICTURE_HEIGHT,
                           .visible = 1,
                           .background_image = program_images().startup_picture,
                           .background_mode = toolkit::PICTURE_STRETCHED,
                           .opacity = 0});
  main.set_visible(1);
  for (int step = 0; step < 255; ++step) {
    toolkit::set_background_image(p.startup_window, {.opacity = p.startup_window.opacity() + 1});
    if (p.startup_window.opacity() >= 255) break;
    toolkit::wait_milliseconds(STARTUP_FADE_STEP_MS);
  }
  toolkit::wait_milliseconds(STARTUP_HOLD_MS);
  p.startup_window.set_visible(0);
}

// Only the stored ones: an empty setting leaves the look as built.
void apply_bar_looks() {
  SpectrumBars::Style style;
  if (!read_setting(SETTING_PEAK_COLOUR).empty()) {
    style.peak_colour = toolkit::color_to_argb(static_cast<std::uint32_t>(read_setting_number(PEAK_COLOUR_SETTING)));
  }
  if (!read_setting(SETTING_BAR_WIDTH).empty()) style.bar_width = read_setting_number(BAR_WIDTH_SETTING);
  if (!read_setting(SETTING_BAR_GAP).empty()) style.bar_gap = read_setting_number(BAR_GAP_SETTING);
  for (SpectrumBars& bars : program().main.spectrum_controls) bars.set_style(style);
}

void place_grid_stripes() {
  const std::int32_t gap = read_setting_number(STRIPE_GAP_SETTING);
  if (gap == 0) return;
  MainWindowObjects& m = program().main;
  std::int32_t top = STRIPE_FIRST_TOP;
  for (toolkit::PictureBox& stripe : m.grid_stripes) {
    stripe.set_bounds(std::nullopt, top, std::nullopt, gap);
    top += 2 * gap;
  }
  const std::int32_t width = m.window.width();
  for (toolkit::PictureBox& stripe : m.grid_stripes) stripe.set_width(width);
}

}  // namespace

void apply_settings_and_start_capture() {
  Program& p = program();
  toolkit::SkinWindow& main = p.main.window;
  add_tray_icon();
  if (read_setting_flag(SETTING_TOPMOST)) toolkit::bring_to_front(main, 1);
  if (read_setting_flag(SETTING_AUTO_HIDE)) {
    start_main_timer(TIMER_AUTO_HIDE, AUTO_HIDE_INTERVAL_MS, win::TIMERPROC(&auto_hide_tick_entry));
  }
  apply_background(read_setting_number(STYLE_SETTING));
  if (!read_setting(SETTING_WINDOW_WIDTH).empty()) fit_width(read_setting_number(WINDOW_WIDTH_SETTING));
  show_startup_picture();
  apply_bar_looks();
  apply_stored_style();
  place_grid_stripes();
  if (read_setting(SETTING_DEVICE).empty()) choose_default_device();
  p.capture.spectrum_strength = read_setting_number(STRENGTH_SETTING);
  start_recording(stored_device());
  start_spectrum_timer();
  p.spectrum_running = true;
}

}  // namespace app
