// The settings window as the main menu opens it: its place and controls, their values taken from
// the settings file (or the built ones for an empty file), the controls that only some styles
// show, a second opening that refreshes the open window, and the close button.
#include <fstream>
#include <string>
#include <vector>

#include "app/program/main_items.h"
#include "app/program/program_images.h"
#include "app/program/settings_store.h"
#include "support/text_encoding.h"
#include "tests/app/settings_window/settings_window_fixture.h"

namespace app::testing {
namespace {

// The left and top of a window centred in an area 1920 wide and 1040 high. Integer division drops
// the half pixel when the spare space is odd. The first test checks both, and the last one checks
// the left again after the window is rebuilt.
constexpr int kLeft = (1920 - SETTINGS_WIDTH) / 2;
constexpr int kTop = (1040 - SETTINGS_HEIGHT) / 2;

// One row of the layout table. The name only labels a failure; the control is borrowed from the
// settings window, so a row must not outlive it.
struct Place {
  const char* name;
  const toolkit::UiObject* control;
  // Right and bottom are edges, not sizes: the close button's {522, 13, 542, 33} is 20 by 20.
  win::RECT bounds;  // window coordinates
};

TEST_F(SettingsWindowTest, OpensFromTheMainMenuCentredWithItsControlsInPlace) {
  start_program();
  right_click_at(on_screen(325, 250));
  choose_menu_item(MENU_SETTINGS);

  // The state is optional and is dereferenced below, so a missing window has to end the test at
  // the assertion.
  const auto state = headless::window_state(settings_hwnd());
  ASSERT_TRUE(state.has_value());
  EXPECT_TRUE(state->visible);
  EXPECT_FALSE(state->tool_window) << "a taskbar button";
  // The title comes back as UTF-8, so the literal is converted from GBK first. The control texts
  // further down are compared with their literals unconverted.
  EXPECT_EQ(state->title_utf8, support::gbk_to_utf8("设置"));
  EXPECT_EQ(state->rect.left, kLeft);
  EXPECT_EQ(state->rect.top, kTop);
  EXPECT_EQ(state->rect.right - state->rect.left, SETTINGS_WIDTH);
  EXPECT_EQ(state->rect.bottom - state->rect.top, SETTINGS_HEIGHT);

  SettingsWindow& s = settings();
  // Some rows overlap on purpose. The picture caption has the picture swatch's rectangle, and each
  // mark has its swatch's size but sits one pixel further left: 114 to 174 against 115 to 175.
  // Bounds are compared whether or not a control is visible, so the stripe gap rows count too.
  const Place places[] = {
      {"title strip", &s.title_strip, {0, 0, 650, 40}},
      {"close", &s.close_button, {522, 13, 542, 33}},
      {"autostart", &s.check(SettingsCheck::Autostart), {45, 100, 185, 130}},
      {"auto-hide", &s.check(SettingsCheck::AutoHide), {205, 100, 345, 130}},
      {"topmost", &s.check(SettingsCheck::Topmost), {385, 100, 505, 130}},
      {"top colour", &s.swatch(SettingsSwatch::Top), {115, 200, 143, 228}},
      {"bottom colour", &s.swatch(SettingsSwatch::Bottom), {227, 200, 255, 228}},
      {"overload colour", &s.swatch(SettingsSwatch::Overload), {339, 200, 367, 228}},
      {"colour swatch", &s.swatch(SettingsSwatch::BackColour), {115, 250, 175, 278}},
      {"picture swatch", &s.swatch(SettingsSwatch::BackPicture), {200, 250, 260, 278}},
      {"picture caption", &s.picture_caption, {200, 250, 260, 278}},
      {"colour mark", &s.colour_mark, {114, 250, 174, 278}},
      {"picture mark", &s.picture_mark, {199, 250, 259, 278}},
      {"opacity", &s.slider(SettingsSlider::Opacity), {280, 249, 440, 279}},
      {"opacity value", &s.value_label(SettingsSlider::Opacity), {450, 249, 530, 279}},
      {"style list", &s.style_list, {115, 316, 365, 342}},
      {"device list", &s.device_list, {115, 366, 365, 392}},
      {"width", &s.slider(SettingsSlider::WindowWidth), {110, 424, 453, 454}},
      {"width value", &s.value_label(SettingsSlider::WindowWidth), {460, 424, 540, 454}},
      {"bar width", &s.slider(SettingsSlider::BarWidth), {110, 464, 220, 494}},
      {"strength", &s.slider(SettingsSlider::Strength), {345, 464, 455, 494}},
      {"bar gap", &s.slider(SettingsSlider::BarGap), {110, 504, 220, 534}},
      {"stripe gap caption", &s.stripe_gap_caption, {280, 504, 340, 534}},
      {"stripe gap", &s.slider(SettingsSlider::StripeGap), {345, 504, 455, 534}},
      {"stripe gap value", &s.value_label(SettingsSlider::StripeGap), {460, 504, 540, 534}},
      {"restore", &s.restore_button, {115, 559, 315, 595}},
  };
  for (const Place& p : places) {
    SCOPED_TRACE(p.name);
    const win::RECT r = p.control->get_bounds();
    // As vectors of four numbers, both rectangles are compared at once and printed in full on a
    // mismatch.
    EXPECT_EQ(std::vector<int>({r.left, r.top, r.right, r.bottom}),
              std::vector<int>({p.bounds.left, p.bounds.top, p.bounds.right, p.bounds.bottom}));
  }
  EXPECT_EQ(s.close_button.tip(), "关闭");
  EXPECT_EQ(s.restore_button.text(), "全部恢复默认初始值");
  EXPECT_EQ(s.style_list.count(), 6);
  // Item 5 carries the number 5 in its text, and a later test expects 6 as the current item of
  // this six-item list, so items count from 1.
  EXPECT_EQ(s.style_list.item_text(5), "频谱样式5 双向格子频谱");
}

// An empty file: the controls as built, style 2 current, the colour background marked, and the
// controls of the grid styles hidden.
TEST_F(SettingsWindowTest, AnEmptyFileShowsTheBuiltValues) {
  open_settings();
  SettingsWindow& s = settings();
  for (const toolkit::CheckBox& box : s.checks) EXPECT_EQ(box.checked(), 0);
  // Red is the lowest byte of these colours, so 0x00FFFF is yellow and 0x5632E5 is red E5, green
  // 32, blue 56.
  EXPECT_EQ(s.swatch(SettingsSwatch::Top).back_colour(), 0x00FFFF);
  EXPECT_EQ(s.swatch(SettingsSwatch::Bottom).back_colour(), 0x5632E5);
  EXPECT_EQ(s.style_list.current(), 2);
  EXPECT_EQ(s.colour_mark.visible(), 1);
  EXPECT_EQ(s.picture_mark.visible(), 0);
  // The labels follow the order opacity, window width, bar width, strength, bar gap, stripe gap.
  // The opacity is the raw value with a percent sign, not a share of 100, and the stripe gap's
  // label is filled although its slider is hidden.
  const std::vector<std::string> values = {"240%", "650px", "4px", "1", "2px", "2px"};
  for (std::size_t n = 0; n < values.size(); ++n) EXPECT_EQ(s.value_labels[n].text(), values[n]) << n;
  EXPECT_EQ(s.slider(SettingsSlider::Opacity).visible(), 1);
  EXPECT_EQ(s.slider(SettingsSlider::StripeGap).visible(), 0);
  EXPECT_EQ(s.stripe_gap_caption.visible(), 0);
}

TEST_F(SettingsWindowTest, TheControlsShowTheStoredSettings) {
  // Stored before the window opens, because the controls take their values from the file at that
  // point. "zhen" ticks a box and "jia" clears it. Colours are decimal text: 65280 is 0x00FF00,
  // green.
  store({{std::string(SETTING_AUTOSTART), "zhen"},
         {std::string(SETTING_AUTO_HIDE), "jia"},
         {std::string(SETTING_TOPMOST), "zhen"},
         {std::string(SETTING_TOP_COLOUR), "255"},
         {std::string(SETTING_BOTTOM_COLOUR), "65280"},
         {std::string(SETTING_PEAK_COLOUR), "16711680"},
         {std::string(SETTING_BACK_COLOUR), "1234"},
         {std::string(SETTING_STYLE), "1"},
         {std::string(SETTING_OPACITY), "999"},
         {std::string(SETTING_WINDOW_WIDTH), "800"},
         {std::string(SETTING_BAR_WIDTH), "7"},
         {std::string(SETTING_BAR_GAP), "3"},
         {std::string(SETTING_STRIPE_GAP), "9"},
         {std::string(SETTING_STRENGTH), "50"}});
  open_settings();
  SettingsWindow& s = settings();
  EXPECT_EQ(s.check(SettingsCheck::Autostart).checked(), 1);
  EXPECT_EQ(s.check(SettingsCheck::AutoHide).checked(), 0);
  EXPECT_EQ(s.check(SettingsCheck::Topmost).checked(), 1);
  EXPECT_EQ(s.swatch(SettingsSwatch::Top).back_colour(), 255);
  EXPECT_EQ(s.swatch(SettingsSwatch::Bottom).back_colour(), 65280);
  EXPECT_EQ(s.swatch(SettingsSwatch::Overload).back_colour(), 16711680);
  EXPECT_EQ(s.swatch(SettingsSwatch::BackColour).back_colour(), 1234);
  // As the window shows them: the top colour's swatch red, the bottom one's green.
  headless::run_for(100);
  // The points are the swatches' centres, (115 + 143) / 2 = 129 and (200 + 228) / 2 = 214. The
  // image has red in the high byte, so the stored 255 reads 0xFF0000 here; the mask drops the top
  // byte.
  const auto image = headless::window_image(settings_hwnd());
  EXPECT_EQ(image.at(129, 214) & 0xFFFFFF, 0xFF0000U);
  EXPECT_EQ(image.at(241, 214) & 0xFFFFFF, 0x00FF00U);
  EXPECT_EQ(s.style_list.current(), 1);
  // The opacity beyond 0..255 is the default the main window runs on (settings_in_use_test.cpp).
  EXPECT_EQ(s.slider(SettingsSlider::Opacity).position(), 240) << "a value beyond the range shows the default";
  // The label follows the slider's fallback: 999 gives 240%, neither 999% nor a clamped 255%.
  const std::vector<std::string> values = {"240%", "800px", "7px", "50", "3px", "9px"};
  for (std::size_t n = 0; n < values.size(); ++n) EXPECT_EQ(s.value_labels[n].text(), values[n]) << n;
}

TEST_F(SettingsWindowTest, AGridStyleShowsTheStripeGapInsteadOfThePictureAndTheOpacity) {
  store({{std::string(SETTING_STYLE), "6"}});
  open_settings();
  SettingsWindow& s = settings();
  EXPECT_EQ(s.style_list.current(), 6);
  EXPECT_EQ(s.swatch(SettingsSwatch::BackPicture).visible(), 0);
  EXPECT_EQ(s.slider(SettingsSlider::Opacity).visible(), 0);
  EXPECT_EQ(s.value_label(SettingsSlider::Opacity).visible(), 0);
  EXPECT_EQ(s.slider(SettingsSlider::StripeGap).visible(), 1);
  EXPECT_EQ(s.stripe_gap_caption.visible(), 1);
  EXPECT_EQ(s.value_label(SettingsSlider::StripeGap).visible(), 1);
}

// A picture background: the picture swatch shows the stored picture and carries the mark.
TEST_F(SettingsWindowTest, APictureBackgroundIsMarkedOnThePictureSwatch) {
  const std::string path = file("back.png");
  {
    // The program's own logo serves as the picture, so the test needs no image file beside it.
    const toolkit::Bytes logo = program_images().logo;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the window reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(logo.data()),
                                                static_cast<std::streamsize>(logo.size()));
  }
  store({{std::string(SETTING_BACK_KIND), "2"}, {std::string(SETTING_BACK_PICTURE), path}});
  open_settings();
  SettingsWindow& s = settings();
  EXPECT_FALSE(s.swatch(SettingsSwatch::BackPicture).image().empty());
  EXPECT_EQ(s.picture_mark.visible(), 1);
  EXPECT_EQ(s.colour_mark.visible(), 0);
}

// Chosen again while open: the same window and controls, filled again from the file.
TEST_F(SettingsWindowTest, ASecondChoiceRefreshesTheOpenWindow) {
  open_settings();
  const win::HWND hwnd = settings_hwnd();
  // The index of a control built with the window; building the controls again would give it
  // another one.
  const std::int32_t last = settings().restore_button.get_index();
  // Only the file changes here; the next call has to bring the 9 into the open window.
  store({{std::string(SETTING_BAR_WIDTH), "9"}});
  build_settings_window();
  EXPECT_EQ(settings_hwnd(), hwnd);
  EXPECT_EQ(settings().restore_button.get_index(), last) << "no second set of controls";
  EXPECT_EQ(settings().value_label(SettingsSlider::BarWidth).text(), "9px");
}

TEST_F(SettingsWindowTest, TheCloseButtonClosesAndTheNextChoiceBuildsAnew) {
  open_settings();
  // Handle and list index are kept now because closing resets the controls' indexes to 0, and the
  // late menu choice below needs the old ones.
  const win::HWND first = settings_hwnd();
  const std::int32_t first_style_list = settings().style_list.get_index();
  press(centre_of(settings().close_button));
  // The press and the closing it causes need time to run before the window can be checked as gone.
  headless::run_for(500);
  EXPECT_EQ(win::IsWindow(first), 0);
  EXPECT_EQ(settings().close_button.get_index(), 0);
  // A menu choice that arrives after its window has closed: it must not store style 5.
  on_style_or_device_menu(first, first_style_list, 5);
  EXPECT_NE(read_setting(SETTING_STYLE), "5") << "the styles show nothing on a closed window";

  build_settings_window();
  EXPECT_NE(win::IsWindow(settings_hwnd()), 0);
  // The same choice with the new window's handle and list takes effect: style 5 is a grid style,
  // so the stripe gap appears.
  on_style_or_device_menu(settings_hwnd(), settings().style_list.get_index(), 5);
  EXPECT_EQ(settings().slider(SettingsSlider::StripeGap).visible(), 1) << "the new window shows the style picked";
  const auto state = headless::window_state(settings_hwnd());
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(state->rect.left, kLeft) << "centred again";
}

}  // namespace
}  // namespace app::testing
