#include "app/program/settings_apply.h"

#include <array>
#include <optional>
#include <string>

#include "app/program/capture.h"
#include "app/program/main_window.h"
#include "app/program/program_values.h"
#include "app/program/program_images.h"
#include "app/program/settings_store.h"
#include "app/spectrum/spectrum_styles.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "toolkit/base/color.h"
#include "toolkit/core/ini_store.h"
#include "toolkit/window/wait_pumping.h"
#include "toolkit/window/window_background.h"
#include "toolkit/window/window_commands.h"

namespace app {

namespace {

void apply_background(toolkit::SkinWindow& window, std::int32_t style) {
  if (background_is_picture()) {
    // The grid styles cut the bars with stripes of the background colour: no picture for them. A
    // picture that cannot be read leaves the background as built.
    const std::string path = read_setting(SETTING_BACK_PICTURE);
    const std::optional<toolkit::Bytes> picture =
        path.empty() || is_grid_style(style) ? std::nullopt : read_background_picture(path);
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

// The start-up picture over the middle of the main window, fading in while the window shows.
void show_startup_picture(toolkit::SkinWindow& main, toolkit::SkinWindow& startup_window, StartupFade fade) {
  win::RECT r{};
  win::GetWindowRect(main.hwnd(), &r);
  startup_window.create({.owner = main.hwnd(),
                           .x = r.left + (main.width() - STARTUP_PICTURE_WIDTH) / 2,
                           .y = r.top + (main.height() - STARTUP_PICTURE_HEIGHT) / 2,
                           .width = STARTUP_PICTURE_WIDTH,
                           .height = STARTUP_PICTURE_HEIGHT,
                           .visible = 1,
                           .background_image = program_images().startup_picture,
                           .background_mode = toolkit::PICTURE_STRETCHED,
                           .opacity = 0});
  main.set_visible(1);
  std::int32_t opacity = startup_window.opacity();
  for (int step = 0; step < 255; ++step) {
    ++opacity;
    if (fade == StartupFade::EveryStep || opacity >= 255) {
      toolkit::set_background_image(startup_window, {.opacity = opacity});
      opacity = startup_window.opacity();
    }
    if (opacity >= 255) break;
    toolkit::wait_milliseconds(STARTUP_FADE_STEP_MS);
  }
  toolkit::wait_milliseconds(STARTUP_HOLD_MS);
  startup_window.set_visible(0);
}

// Only the stored ones: an empty setting leaves the look as built.
void apply_bar_looks(std::array<SpectrumBars, 2>& spectrum_controls) {
  SpectrumBars::Style style;
  if (!read_setting(SETTING_PEAK_COLOUR).empty()) {
    style.peak_colour = toolkit::color_to_argb(static_cast<std::uint32_t>(read_setting_number(PEAK_COLOUR_SETTING)));
  }
  if (!read_setting(SETTING_BAR_WIDTH).empty()) style.bar_width = read_setting_number(BAR_WIDTH_SETTING);
  if (!read_setting(SETTING_BAR_GAP).empty()) style.bar_gap = read_setting_number(BAR_GAP_SETTING);
  for (SpectrumBars& bars : spectrum_controls) bars.set_style(style);
}

}  // namespace

void apply_settings(MainWindow& main, CaptureValues& capture, toolkit::SkinWindow& startup_window, StartupFade fade) {
  main.add_tray_icon();
  if (read_setting_flag(SETTING_TOPMOST)) toolkit::bring_to_front(main.window, 1);
  if (read_setting_flag(SETTING_AUTO_HIDE)) main.start_auto_hide();
  apply_background(main.window, read_setting_number(STYLE_SETTING));
  if (!read_setting(SETTING_WINDOW_WIDTH).empty()) main.fit_width(read_setting_number(WINDOW_WIDTH_SETTING));
  show_startup_picture(main.window, startup_window, fade);
  apply_bar_looks(main.spectrum_controls);
  apply_stored_style(main);
  main.place_grid_stripes(read_setting_number(STRIPE_GAP_SETTING));
  if (read_setting(SETTING_DEVICE).empty()) choose_default_device();
  capture.spectrum_strength = read_setting_number(STRENGTH_SETTING);
  start_recording_on_stored_device();
  main.start_spectrum();
  // Start-up is over: its pictures, fades and files are gone, and their pages go back.
  win::release_free_heap_pages();
}

}  // namespace app
