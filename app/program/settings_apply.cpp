#include "app/program/settings_apply.h"

#include <array>
#include <optional>
#include <string>

#include "app/program/capture.h"
#include "app/program/main_window.h"
#include "app/program/program_values.h"
#include "app/program/program_images.h"
#include "app/program/settings_table.h"
#include "app/program/spectrum_styles.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "toolkit/base/color.h"
#include "toolkit/core/ini_store.h"
#include "toolkit/window/wait_pumping.h"
#include "toolkit/window/window_background.h"
#include "toolkit/window/window_commands.h"

namespace app {

namespace {

// The stored background picture, when the background is one. The grid styles cut the bars with
// stripes of the background colour: no picture for them. A picture that cannot be read leaves the
// background as built.
void apply_background_picture(MainWindow& main, const SettingsStore& settings, std::int32_t style) {
  const std::string path = settings.read(SETTING_BACK_PICTURE);
  const std::optional<toolkit::Bytes> picture =
      path.empty() || is_grid_style(style) ? std::nullopt : read_background_picture(path);
  if (picture && !picture->empty()) main.set_background_picture(*picture);
}

// Every number setting of start-up's turn takes its stored effect, in the table's order.
void take_turn(MainWindow& main, const SettingsStore& settings, StartUpTurn turn) {
  for (const NumberSetting& setting : NUMBER_SETTINGS) {
    if (setting.start_up == turn) take_stored_effect(main, settings, setting);
  }
}

// The start-up picture over the middle of the main window, fading in while the window shows.
void show_startup_picture(MainWindow& main, toolkit::SkinWindow& startup_window, StartupFade fade) {
  toolkit::SkinWindow& under = main.window;
  win::RECT r{};
  win::GetWindowRect(under.hwnd(), &r);
  startup_window.create({.owner = under.hwnd(),
                           .x = r.left + (under.width() - STARTUP_PICTURE_WIDTH) / 2,
                           .y = r.top + (under.height() - STARTUP_PICTURE_HEIGHT) / 2,
                           .width = STARTUP_PICTURE_WIDTH,
                           .height = STARTUP_PICTURE_HEIGHT,
                           .visible = 1,
                           .background_image = program_images().startup_picture,
                           .background_mode = toolkit::PICTURE_STRETCHED,
                           .opacity = 0});
  main.set_shown(true);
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

}  // namespace

void apply_settings(MainWindow& main, const SettingsStore& settings, CaptureValues& capture,
                    toolkit::SkinWindow& startup_window, StartupFade fade) {
  main.add_tray_icon();
  for (const FlagSetting& flag : {TOPMOST_SETTING, AUTO_HIDE_SETTING}) {
    // An unset flag leaves the window as built.
    if (settings.read_flag(flag.section)) take_effect(main, flag, true);
  }
  // What the start-up picture fades in over: the background (the picture, or the colour) at its
  // opacity (a grid style's opaque one), the width.
  const std::int32_t style = settings.read_number(STYLE_SETTING);
  if (settings.background_is_picture()) {
    apply_background_picture(main, settings, style);
  } else {
    take_turn(main, settings, StartUpTurn::WithBackground);
  }
  take_turn(main, settings, StartUpTurn::UnderPicture);
  show_startup_picture(main, startup_window, fade);
  take_turn(main, settings, StartUpTurn::AfterPicture);
  if (settings.read(SETTING_DEVICE).empty()) choose_default_device(settings);
  start_recording_on_stored_device(capture, settings);
  main.start_spectrum();
  // Start-up is over: its pictures, fades and files are gone, and their pages go back.
  win::release_free_heap_pages();
}

}  // namespace app
