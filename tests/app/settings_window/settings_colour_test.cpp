// The colours picked in the settings window: each colour swatch opens the picker, and every
// pick is applied to the running main window and stored at once; the picker closes with the
// window.
#include <functional>
#include <optional>
#include <string>

#include "app/program/settings_store.h"
#include "app/program/spectrum_styles.h"
#include "tests/app/settings_window/settings_window_fixture.h"
#include "toolkit/base/color.h"

namespace app::testing {
namespace {

MainWindow& main_window() { return program().main; }

struct ColourCase {
  const char* name;
  SettingsSwatch swatch;   // pressed in the settings window
  std::int32_t style;      // chosen in the style list first
  std::optional<std::size_t> picker_swatch;  // pressed in the picker; none: "more colours"
  std::int32_t colour;     // what that gives
  std::function<void(std::int32_t colour)> check;
};

// Each colour swatch opens the picker; a pick is applied to the main window and stored at once,
// and the picker stays open for the next one.
TEST_F(SettingsWindowTest, EveryColourPickIsAppliedAndStored) {
  const auto argb = [](std::int32_t colour) { return toolkit::color_to_argb(static_cast<std::uint32_t>(colour)); };
  MainWindow& m = main_window();
  SettingsWindow& s = settings();
  const ColourCase cases[] = {
      {"top, gradient", SettingsSwatch::Top, 2, 2, 0x0000FF,
       [&](std::int32_t c) {
         EXPECT_EQ(s.swatch(SettingsSwatch::Top).back_colour(), c);
         EXPECT_EQ(m.spectrum_controls[0].top_colour(), argb(c));
         EXPECT_EQ(m.spectrum_controls[1].bottom_colour(), argb(c));
         EXPECT_EQ(read_setting(SETTING_TOP_COLOUR), std::to_string(c));
       }},
      // Solid bars take the top colour: a bottom colour picked here is the top one after a restart.
      {"bottom, solid", SettingsSwatch::Bottom, 4, 17, 0x00FF00,
       [&](std::int32_t c) {
         EXPECT_EQ(s.swatch(SettingsSwatch::Top).back_colour(), c);
         EXPECT_EQ(s.swatch(SettingsSwatch::Bottom).back_colour(), c);
         EXPECT_EQ(read_setting(SETTING_BOTTOM_COLOUR), std::to_string(c));
         EXPECT_EQ(read_setting(SETTING_TOP_COLOUR), std::to_string(c));
         for (int restart = 0; restart < 2; ++restart) {
           for (const SpectrumBars& bars : m.spectrum_controls) {
             EXPECT_EQ(bars.top_colour(), argb(c)) << restart;
             EXPECT_EQ(bars.bottom_colour(), argb(c)) << restart;
           }
           apply_stored_style(program().main);  // as start-up does
         }
       }},
      {"overload", SettingsSwatch::Overload, 2, 5, 0xFF0000,
       [&](std::int32_t c) {
         EXPECT_EQ(s.swatch(SettingsSwatch::Overload).back_colour(), c);
         for (const SpectrumBars& bars : m.spectrum_controls) EXPECT_EQ(bars.peak_colour(), argb(c));
         EXPECT_EQ(read_setting(SETTING_PEAK_COLOUR), std::to_string(c));
       }},
      {"background at the slider's opacity", SettingsSwatch::BackColour, 2, 8, 0xE9A100,
       [&](std::int32_t c) {
         EXPECT_EQ(m.window.background_colour(), c);
         EXPECT_EQ(m.window.opacity(), 200);
         EXPECT_EQ(m.grid_stripes[3].back_colour(), c);
         EXPECT_EQ(read_setting(SETTING_BACK_COLOUR), std::to_string(c));
         EXPECT_EQ(read_setting(SETTING_BACK_KIND), "1");
         EXPECT_EQ(s.colour_mark.visible(), 1);
       }},
      {"background, grid style: opaque", SettingsSwatch::BackColour, 5, 1, 0xFFFFFF,
       [&](std::int32_t c) {
         EXPECT_EQ(m.window.background_colour(), c);
         EXPECT_EQ(m.window.opacity(), 255);
         EXPECT_EQ(m.grid_stripes[3].second_colour(), 255);
       }},
      {"black from the system dialog", SettingsSwatch::Top, 2, std::nullopt, 0x000000,
       [&](std::int32_t c) {
         EXPECT_EQ(s.swatch(SettingsSwatch::Top).back_colour(), c);
         EXPECT_EQ(read_setting(SETTING_TOP_COLOUR), "0");
       }},
  };
  store({{std::string(SETTING_OPACITY), "200"}});
  open_settings();
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.name);
    on_style_or_device_menu(settings_hwnd(), s.style_list.get_index(), c.style);
    press(centre_of(s.swatch(c.swatch)));
    ASSERT_TRUE(s.picker.is_open());
    if (c.picker_swatch) {
      ASSERT_EQ(PICKER_SWATCH_COLOURS[*c.picker_swatch], c.colour);
      press(centre_of(s.picker.swatches[*c.picker_swatch]));
    } else {
      headless::answer_colour_dialog(static_cast<win::COLORREF>(c.colour));
      press(centre_of(s.picker.more_button));
      headless::run_for(300);
    }
    c.check(c.colour);
    EXPECT_TRUE(s.picker.is_open()) << "open for the next pick";
    // Out of the way of the next swatch.
    press(centre_of(s.picker.ok_button));
    headless::run_for(500);
    ASSERT_FALSE(s.picker.is_open());
  }
}

// The picker goes with the settings window; a pick never reaches a closed window.
TEST_F(SettingsWindowTest, ThePickerClosesWithTheWindow) {
  open_settings();
  SettingsWindow& s = settings();
  press(centre_of(s.swatch(SettingsSwatch::Top)));
  ASSERT_TRUE(s.picker.is_open());
  press(centre_of(s.close_button));
  headless::run_for(500);
  EXPECT_FALSE(s.picker.is_open());
  EXPECT_EQ(win::IsWindow(s.picker.window.hwnd()), 0);
  s.apply_picked_colour(EditedColour::Top, 0x0000FF);
  EXPECT_EQ(read_setting(SETTING_TOP_COLOUR), "") << "nothing stored for a closed window";
}

}  // namespace
}  // namespace app::testing
