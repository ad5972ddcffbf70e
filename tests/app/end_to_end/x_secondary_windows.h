// What the scenarios of the settings and about windows share (x_always_on_top_scenarios.cpp,
// x_settings_in_use_scenarios.cpp, x_settings_write_scenarios.cpp): the places of the windows they
// click, and the steps they take.
// Each display's program instantiates them (xvfb_end_to_end_test.cpp,
// desktop_end_to_end_test.cpp).
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "tests/app/end_to_end/x_program.h"

namespace app::end_to_end {

inline constexpr const char* kSettingTopmost = "zzzq";
// How the program says that always-on-top cannot be stored where the settings folder cannot be
// made.
inline constexpr const char* kTopmostNotStoredLine = "velmora: the setting zzzq cannot be stored: its folder ";
inline constexpr const char* kSettingWidth = "pinpukuandu";
// The settings window and, in it, the auto-hide and always-on-top check boxes' middles, a point of
// the width slider's track left of its thumb (where the main window lies under the settings
// window) and the restore-defaults button's middle (below the main window).
inline constexpr int kSettingsWindowWidth = 550;
inline constexpr int kSettingsWindowHeight = 670;
inline constexpr std::pair<int, int> kAutoHideBox{215, 115};
inline constexpr std::pair<int, int> kTopmostBox{395, 115};
inline constexpr std::pair<int, int> kWidthTrack{140, 439};
inline constexpr std::pair<int, int> kRestoreDefaults{215, 577};
// The settings window's close button.
inline constexpr std::pair<int, int> kSettingsClose{532, 23};
// The about window and its close button (it lies wholly over the main window).
inline constexpr int kAboutWindowWidth = 440;
inline constexpr int kAboutWindowHeight = 320;
inline constexpr std::pair<int, int> kAboutCloseButton{422, 25};
// A place of the main window that the settings window leaves free: its left edge.
inline constexpr std::pair<int, int> kMainLeftEdge{20, 160};

// A point of a window (window pixels) on the screen.
inline std::pair<int, int> point_in(const ProgramWindow& window, std::pair<int, int> point) {
  return {window.rect.x + point.first, window.rect.y + point.second};
}

class SecondaryWindows : public ProgramOnX {
 protected:
  // The settings window opened from the main menu, asked for at the main window's left edge.
  std::optional<ProgramWindow> open_settings() {
    const auto [mx, my] = on_window(kMainLeftEdge);
    x->click(mx, my, 3);
    const std::optional<ScreenRect> shown_menu = wait_for_menu();
    if (!shown_menu) return std::nullopt;
    click_menu_item(*shown_menu, MenuItem::Settings);
    std::optional<ProgramWindow> settings;
    eventually([&] { return (settings = shown_window(kSettingsWindowWidth, kSettingsWindowHeight)).has_value(); });
    return settings;
  }
  void click_at(std::pair<int, int> point) { x->click(point.first, point.second, 1); }
  // The settings folder, where a file stands in its place (which stops root too) until it is
  // removed.
  std::filesystem::path settings_folder() const { return std::filesystem::path(settings_file()).parent_path(); }
  // Starts the program with that file in the settings folder's place and ticks always-on-top in
  // the settings window, which it leaves open in `settings`: the change cannot be written, which
  // the program says on standard error.
  void tick_topmost_where_the_settings_folder_cannot_be_made(std::optional<ProgramWindow>& settings) {
    std::filesystem::create_directories(settings_folder().parent_path());
    std::ofstream(settings_folder()) << "a file where the settings folder should be";
    ASSERT_NO_FATAL_FAILURE(start());
    settings = open_settings();
    ASSERT_TRUE(settings.has_value()) << "no settings window\n" << program_says();
    click_at(point_in(*settings, kTopmostBox));
    EXPECT_TRUE(eventually([&] { return program->err_so_far().find(kTopmostNotStoredLine) != std::string::npos; }))
        << program_says();
  }
  // The X server stacks `window` above the main window.
  bool stacked_above_main(const ProgramWindow& window) const {
    return eventually([&] {
      const std::optional<ProgramWindow> main = main_window();
      return main && x->stacked_above(window.id, main->id);
    });
  }
  // The settings window is on top where it lies over the main window: the X server stacks it
  // above, and a press on its width slider's track there narrows the main window by a page step,
  // and the width is stored.
  void expect_settings_window_on_top(const ProgramWindow& settings, const std::string& when) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(stacked_above_main(settings)) << "the X server stacks the main window above the settings window";
    const int before = main_rect().width;
    click_at(point_in(settings, kWidthTrack));
    EXPECT_TRUE(eventually([&] { return main_rect().width == before - 5; }))
        << "the main window is " << describe(main_rect()) << "\n" << program_says();
    EXPECT_TRUE(stored(kSettingWidth, std::to_string(before - 5))) << read_text(settings_file());
  }
};

}  // namespace app::end_to_end
