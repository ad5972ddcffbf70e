// The program's secondary windows over a main window that is always on top, as a user meets them
// on an X display: they show above the main window and take the clicks there, whether always on
// top was stored, is ticked while the settings window is open or is put back off by restoring the
// defaults. What the X server shows on top and what the program takes the click for agree: the X
// server stacks the window above the main window, and a click where the two overlap acts on it.
// Each display the tests have instantiates these (x_secondary_windows.h).
#include "tests/app/end_to_end/x_secondary_windows.h"

namespace app::end_to_end {
namespace {

// Stored always on top: the about window shows above the main window and closes with its close
// button, each time it is opened.
TEST_P(SecondaryWindows, TheAboutWindowStaysAboveTheMainWindowAndClosesWithItsCloseButton) {
  write_settings({{kSettingTopmost, kSettingTrue}});
  ASSERT_NO_FATAL_FAILURE(start());
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    ASSERT_NO_FATAL_FAILURE(open_from_menu(MenuItem::About));
    ASSERT_TRUE(wait_for_window(kAboutWindowWidth, kAboutWindowHeight).has_value())
        << "no about window\n" << program_says();
    const ProgramWindow about = *shown_window(kAboutWindowWidth, kAboutWindowHeight);
    EXPECT_TRUE(stacked_above_main(about)) << "the X server stacks the main window above the about window";
    click_at(point_in(about, kAboutCloseButton));
    ASSERT_TRUE(eventually([&] { return !shown_window(kAboutWindowWidth, kAboutWindowHeight).has_value(); }))
        << "the about window stays\n" << program_says();
    ASSERT_TRUE(destroyed(about)) << "the about window is hidden, not destroyed\n" << program_says();
  }
}

// Stored always on top: the settings window opens above the main window, and a check box and the
// rows over the main window take the first click.
TEST_P(SecondaryWindows, TheSettingsWindowOpensAboveTheMainWindowAndTakesTheFirstClick) {
  write_settings({{kSettingTopmost, kSettingTrue}});
  ASSERT_NO_FATAL_FAILURE(start());
  const std::optional<ProgramWindow> settings = open_settings();
  ASSERT_TRUE(settings.has_value()) << "no settings window\n" << program_says();
  click_at(point_in(*settings, kAutoHideBox));
  EXPECT_TRUE(stored(kSettingAutoHide, kSettingTrue)) << read_text(settings_file()) << program_says();
  expect_settings_window_on_top(*settings, "opened");
}

// Always on top ticked with the settings window open: the window stays above the main window, then
// and after it is closed and opened again.
TEST_P(SecondaryWindows, TickedWithTheSettingsWindowOpenItKeepsThatWindowAboveTheMainWindow) {
  ASSERT_NO_FATAL_FAILURE(start());
  std::optional<ProgramWindow> settings = open_settings();
  ASSERT_TRUE(settings.has_value()) << "no settings window\n" << program_says();
  click_at(point_in(*settings, kTopmostBox));
  ASSERT_TRUE(stored(kSettingTopmost, kSettingTrue)) << read_text(settings_file()) << program_says();
  expect_settings_window_on_top(*settings, "ticked");

  click_at(point_in(*settings, kSettingsClose));
  ASSERT_TRUE(eventually([&] { return !shown_window(kSettingsWindowWidth, kSettingsWindowHeight).has_value(); }))
      << "the settings window stays\n" << program_says();
  ASSERT_TRUE(destroyed(*settings)) << "the settings window is hidden, not destroyed\n" << program_says();
  settings = open_settings();
  ASSERT_TRUE(settings.has_value()) << "no settings window the second time\n" << program_says();
  expect_settings_window_on_top(*settings, "opened again");
}

// Restoring the defaults puts always on top off (the main window comes to the top of the windows
// that are not on top) and keeps the settings window above the main window, each time.
TEST_P(SecondaryWindows, RestoringTheDefaultsKeepsTheSettingsWindowAboveTheMainWindow) {
  write_settings({{kSettingTopmost, kSettingTrue}});
  ASSERT_NO_FATAL_FAILURE(start());
  const std::optional<ProgramWindow> settings = open_settings();
  ASSERT_TRUE(settings.has_value()) << "no settings window\n" << program_says();
  for (int time = 1; time <= 2; ++time) {
    click_at(point_in(*settings, kRestoreDefaults));
    ASSERT_TRUE(stored(kSettingTopmost, "jia")) << read_text(settings_file()) << program_says();
    ASSERT_TRUE(stored(kSettingWidth, std::to_string(kWindowWidth))) << read_text(settings_file());
    ASSERT_TRUE(eventually([&] { return main_rect().width == kWindowWidth; })) << describe(main_rect());
    expect_settings_window_on_top(*settings, "restored, time " + std::to_string(time));
  }
}

}  // namespace
}  // namespace app::end_to_end
