// The settings window shows what the main window runs on, as a user sees it on an X display: from
// a settings file with bad values (the main window runs on the defaults) it shows just what
// restoring the defaults then shows, pixel for pixel. Each display the tests have instantiates
// these (xvfb_end_to_end_test.cpp, desktop_end_to_end_test.cpp).
#include "tests/app/end_to_end/x_secondary_windows.h"

namespace app::end_to_end {
namespace {

// The settings window's rows from the background kinds to the bar width and its value: the
// background swatches and their marks, the opacity slider and its value, the lists, the width
// and bar width sliders and their values.
constexpr ScreenRect kRowsInUse{100, 240, 445, 260};

TEST_P(SecondaryWindows, ASettingsFileWithBadValuesShowsTheValuesTheMainWindowRunsOn) {
  write_settings({{kSettingOpacity, "99999999999999999999"},
                  {kSettingWidth, "abc"},
                  {"zhuxingkuandu", "-5"},
                  {"bjbiaoshi", "2"},
                  {"pinpuyans5", (dir / "no-such-picture.png")}});
  ASSERT_NO_FATAL_FAILURE(start());
  EXPECT_EQ(main_rect().width, kWindowWidth) << "the main window runs on the default width";
  const std::optional<ProgramWindow> settings = open_settings();
  ASSERT_TRUE(settings.has_value()) << "no settings window\n" << program_says();
  const ScreenRect rows{settings->rect.x + kRowsInUse.x, settings->rect.y + kRowsInUse.y, kRowsInUse.width,
                        kRowsInUse.height};
  // The rows as drawn once they stand still.
  const std::vector<std::uint32_t> shown = still_pixels(rows);
  ASSERT_FALSE(shown.empty()) << program_says();

  click_at(point_in(*settings, kRestoreDefaults));
  ASSERT_TRUE(stored(kSettingOpacity, "240")) << read_text(settings_file()) << program_says();
  EXPECT_TRUE(still_pixels(rows) == shown) << "the rows changed when the defaults the main window ran on were restored\n"
                                     << program_says();
}

}  // namespace
}  // namespace app::end_to_end
