// The number settings as the settings window, the store and restore-defaults meet them: every
// value a slider offers is one the next start keeps, and the defaults look the same whether they
// come from an empty settings file, from restore-defaults, or from the file restore-defaults wrote.
#include <string>
#include <vector>

#include "app/program/settings_store.h"
#include "tests/app/settings_window/settings_window_fixture.h"

namespace app::testing {
namespace {

constexpr win::UINT kPageUp = 0x21;    // VK_PRIOR: a page toward the minimum
constexpr win::UINT kPageDown = 0x22;  // VK_NEXT: a page toward the maximum
// More pages than the widest slider (400..900 in pages of 5) needs to reach an end.
constexpr int kMostPages = 200;

// The settings with a slider, and the style that shows the slider.
struct SliderSetting {
  const NumberSetting& setting;
  std::int32_t style;
};
const SliderSetting kSliderSettings[] = {
    {OPACITY_SETTING, 2},  {WINDOW_WIDTH_SETTING, 2}, {BAR_WIDTH_SETTING, 2},
    {STRENGTH_SETTING, 2}, {BAR_GAP_SETTING, 2},      {STRIPE_GAP_SETTING, 5},
};

// The settings window's slider that stores `section`.
toolkit::TrackBar* slider_storing(SettingsWindow& window, std::string_view section) {
  for (std::size_t n = 0; n < static_cast<std::size_t>(SettingsSlider::Count); ++n) {
    const auto which = static_cast<SettingsSlider>(n);
    if (slider_setting(which) == section) return &window.slider(which);
  }
  return nullptr;
}

// A slider moved by the keys to each end stores that end, and the store reads it back as it is at
// the next start (a slider end outside its setting's range would come back as the default).
TEST_F(SettingsWindowTest, EachSliderEndIsAValueTheNextStartKeeps) {
  open_settings();
  for (const SliderSetting& c : kSliderSettings) {
    const NumberSetting& setting = c.setting;
    SCOPED_TRACE(std::string(setting.section));
    on_style_or_device_menu(settings_hwnd(), settings().style_list.get_index(), c.style);
    toolkit::TrackBar* slider = slider_storing(settings(), setting.section);
    ASSERT_NE(slider, nullptr);
    ASSERT_EQ(slider->visible(), 1);
    EXPECT_EQ(slider->minimum(), setting.slider.minimum);
    EXPECT_EQ(slider->maximum(), setting.slider.maximum);
    // A press on the thumb, which does not move it, gives the slider the keys.
    const win::RECT bounds = slider->get_bounds();
    const win::RECT thumb = slider->thumb_rect();
    press(at(bounds.left + (thumb.left + thumb.right) / 2, bounds.top + (thumb.top + thumb.bottom) / 2));
    for (const auto& [page_key, end] : {std::pair{kPageDown, setting.slider.maximum}, std::pair{kPageUp, setting.slider.minimum}}) {
      for (int n = 0; n < kMostPages && slider->position() != end; ++n) key(page_key);
      ASSERT_EQ(slider->position(), end);
      EXPECT_EQ(read_setting(setting.section), std::to_string(end));
      EXPECT_EQ(read_setting_number(setting), end);
    }
  }
}

// What the window and the main window show of the number settings and the flags, in one text per
// value.
std::vector<std::string> shown_settings(SettingsWindow& s) {
  std::vector<std::string> shown;
  for (const toolkit::Label& label : s.value_labels) shown.push_back("label " + label.text());
  for (const toolkit::TrackBar& slider : s.sliders) shown.push_back("slider " + std::to_string(slider.position()));
  for (const toolkit::ShapeBox& swatch : s.swatches) shown.push_back("swatch " + std::to_string(swatch.back_colour()));
  for (const toolkit::CheckBox& box : s.checks) shown.push_back("check " + std::to_string(box.checked()));
  shown.push_back("style " + std::to_string(s.style_list.current()));
  MainWindow& m = program().main;
  shown.push_back("width " + std::to_string(m.window.width()));
  shown.push_back("opacity " + std::to_string(m.window.opacity()));
  shown.push_back("background " + std::to_string(m.window.background_colour()));
  for (SpectrumBars& bars : m.spectrum_controls) {
    shown.push_back("bars " + std::to_string(bars.height()) + " " + std::to_string(bars.bar_width()) + " " +
                    std::to_string(bars.bar_gap()) + " " + std::to_string(bars.top_colour()) + " " +
                    std::to_string(bars.bottom_colour()) + " " + std::to_string(bars.peak_colour()));
  }
  shown.push_back("strength " + std::to_string(program().capture.spectrum_strength));
  return shown;
}

// The defaults come from one place: a program started on an empty settings file, the same one
// after restore-defaults, and the settings window opened again on the file restore-defaults wrote
// all show the same values. (The stripe gap and the device are not restored: they stay unstored.)
TEST_F(SettingsWindowTest, RestoredDefaultsLookAsAnEmptySettingsFileDoes) {
  open_settings();
  const std::vector<std::string> fresh = shown_settings(settings());

  store_other_than_defaults();
  build_settings_window();
  headless::pump_messages();
  ASSERT_NE(shown_settings(settings()), fresh) << "the window shows the stored values";

  press(centre_of(settings().restore_button));
  EXPECT_EQ(shown_settings(settings()), fresh) << "restored";

  press(centre_of(settings().close_button));
  headless::run_for(500);
  build_settings_window();
  headless::pump_messages();
  EXPECT_EQ(shown_settings(settings()), fresh) << "opened again on the restored file";
}

}  // namespace
}  // namespace app::testing
