#include "app/program/settings_apply.h"

#include <optional>
#include <string>

#include "app/program/app_state.h"
#include "app/program/auto_hide.h"
#include "app/program/capture.h"
#include "app/program/main_handlers.h"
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

constexpr std::string_view BACKGROUND_KIND_PICTURE = "2";

bool is_grid_style(std::int32_t style) { return style == 5 || style == 6; }

void apply_background(const SettingReader& read, std::int32_t style) {
  toolkit::SkinWindow& window = program().main.window;
  if (read(SETTING_BACK_KIND) == BACKGROUND_KIND_PICTURE) {
    // The grid styles cut the bars with stripes of the background colour: no picture for them. A
    // picture that cannot be read leaves the background as built.
    const std::string path = read(SETTING_BACK_PICTURE);
    const std::optional<toolkit::Bytes> picture =
        path.empty() || is_grid_style(style) ? std::nullopt : toolkit::read_whole_file(path);
    if (picture && !picture->empty()) {
      toolkit::set_background_image(window, {.picture = *picture, .mode = toolkit::PICTURE_STRETCHED});
    }
  } else if (const auto colour = read_checked_setting(SETTING_BACK_COLOUR, COLOUR_RANGE, read)) {
    toolkit::set_background_image(window, {.colour = *colour});
  }
  if (const auto opacity = read_checked_setting(SETTING_OPACITY, OPACITY_RANGE, read)) {
    toolkit::set_background_image(window, {.opacity = *opacity});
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

void apply_bar_looks(const SettingReader& read) {
  SpectrumBars::Style style;
  if (const auto peak = read_checked_setting(SETTING_PEAK_COLOUR, COLOUR_RANGE, read)) {
    style.peak_colour = toolkit::color_to_argb(static_cast<std::uint32_t>(*peak));
  }
  style.bar_width = read_checked_setting(SETTING_BAR_WIDTH, BAR_WIDTH_RANGE, read);
  style.bar_gap = read_checked_setting(SETTING_BAR_GAP, BAR_GAP_RANGE, read);
  for (SpectrumBars& bars : program().main.spectrum_controls) bars.set_style(style);
}

void place_grid_stripes(const SettingReader& read) {
  const auto gap = read_checked_setting(SETTING_STRIPE_GAP, STRIPE_GAP_RANGE, read);
  if (!gap) return;
  MainWindowObjects& m = program().main;
  std::int32_t top = STRIPE_FIRST_TOP;
  for (toolkit::PictureBox& stripe : m.grid_stripes) {
    stripe.set_bounds(std::nullopt, top, std::nullopt, *gap);
    top += 2 * *gap;
  }
  const std::int32_t width = m.window.width();
  for (toolkit::PictureBox& stripe : m.grid_stripes) stripe.set_width(width);
}

}  // namespace

void apply_settings_and_start_capture() { apply_settings_and_start_capture(read_setting); }

void apply_settings_and_start_capture(const SettingReader& read) {
  Program& p = program();
  toolkit::SkinWindow& main = p.main.window;
  add_tray_icon();
  if (read(SETTING_TOPMOST) == SETTING_TRUE) toolkit::bring_to_front(main, 1);
  if (read(SETTING_AUTO_HIDE) == SETTING_TRUE) {
    start_main_timer(TIMER_AUTO_HIDE, AUTO_HIDE_INTERVAL_MS, win::TIMERPROC(&auto_hide_tick_entry));
  }
  const std::int32_t style = 
      read_checked_setting(SETTING_STYLE, STYLE_RANGE, read).value_or(*STYLE_RANGE.fallback);
  apply_background(read, style);
  if (const auto width = read_checked_setting(SETTING_WINDOW_WIDTH, WINDOW_WIDTH_RANGE, read)) fit_width(*width);
  show_startup_picture();
  apply_bar_looks(read);
  apply_stored_style();
  place_grid_stripes(read);
  if (!read_checked_setting(SETTING_DEVICE, DEVICE_RANGE, read)) choose_default_device();
  p.capture.spectrum_strength = read_checked_setting(SETTING_STRENGTH, STRENGTH_RANGE, read).value_or(1);
  start_recording(stored_device());
  start_spectrum_timer();
  p.spectrum_running = true;
}

}  // namespace app
