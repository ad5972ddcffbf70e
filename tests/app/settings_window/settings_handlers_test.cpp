// The settings window's handlers driven by injected input: each change is applied to the running
// main window at once and stored in its setting — the sliders by the mouse and by the keys, the
// check boxes (start with the session refused when its entry cannot be written), the background
// picture (refused when it cannot be read), the style list and
// restore defaults.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/program/program_images.h"
#include "app/program/settings_store.h"
#include "app/program/spectrum_styles.h"
#include "tests/app/settings_window/settings_window_fixture.h"
#include "toolkit/base/color.h"
#include "toolkit/window/window_background.h"

namespace app::testing {
namespace {

constexpr win::UINT kRight = 0x27;  // VK_RIGHT

MainWindow& main_window() { return program().main; }

struct SliderCase {
  SettingsSlider slider;
  std::int32_t style;  // chosen in the style list first
  std::function<std::int32_t()> live;
};

// A press on the slider's track beside the thumb pages the value by 5 toward that side; a key
// then steps it by 1. Both are applied to the main window, shown and stored.
TEST_F(SettingsWindowTest, EverySliderAppliesAndStoresWhatTheMouseAndTheKeysChange) {
  const SliderCase cases[] = {
      {SettingsSlider::Opacity, 2, [] { return main_window().window.opacity(); }},
      {SettingsSlider::WindowWidth, 2, [] { return main_window().window.width(); }},
      {SettingsSlider::BarWidth, 2, [] { return main_window().spectrum_controls[0].bar_width(); }},
      {SettingsSlider::Strength, 2, [] { return program().capture.spectrum_strength; }},
      {SettingsSlider::BarGap, 2, [] { return main_window().spectrum_controls[1].bar_gap(); }},
      {SettingsSlider::StripeGap, 5,
       [] { return (main_window().grid_stripes[1].top() - main_window().grid_stripes[0].top()) / 2; }},
  };
  open_settings();
  for (const SliderCase& c : cases) {
    SCOPED_TRACE(std::string(slider_setting(c.slider)));
    on_style_or_device_menu(settings_hwnd(), settings().style_list.get_index(), c.style);
    toolkit::TrackBar& slider = settings().slider(c.slider);
    ASSERT_EQ(slider.visible(), 1);
    const std::int32_t before = slider.position();

    // Beside the thumb, on the side with more room.
    const win::RECT bounds = slider.get_bounds();
    const win::RECT thumb = slider.thumb_rect();
    const bool to_the_right = (thumb.left + thumb.right) / 2 < (bounds.right - bounds.left) / 2;
    const int x = to_the_right ? thumb.right + 6 : thumb.left - 6;
    press(at(bounds.left + x, (bounds.top + bounds.bottom) / 2));
    const std::int32_t paged =
        std::clamp(before + (to_the_right ? 5 : -5), slider.minimum(), slider.maximum());
    ASSERT_EQ(slider.position(), paged);
    EXPECT_EQ(c.live(), paged);
    EXPECT_EQ(read_setting(slider_setting(c.slider)), std::to_string(paged));
    EXPECT_EQ(settings().value_label(c.slider).text(), slider_value_text(c.slider, paged));

    key(kRight);
    const std::int32_t stepped = std::min(paged + 1, slider.maximum());
    ASSERT_EQ(slider.position(), stepped);
    EXPECT_EQ(c.live(), stepped) << "a key step is applied";
    EXPECT_EQ(read_setting(slider_setting(c.slider)), std::to_string(stepped)) << "and stored";
    EXPECT_EQ(settings().value_label(c.slider).text(), slider_value_text(c.slider, stepped));
  }
}

// The width's effect stretches the grid stripes while they show and leaves hidden ones as they are,
// the same at start-up and on a live change: a stored width and a width given live leave hidden
// stripes as built, and once a grid style shows them a width given live stretches them all.
TEST_F(SettingsWindowTest, TheWindowWidthCarriesTheBarsCaptionButtonsAndTheStripesThatShow) {
  store({{std::string(SETTING_WINDOW_WIDTH), "405"}});
  open_settings();
  MainWindow& m = main_window();
  const auto stripe_widths = [&m] {
    std::vector<std::int32_t> widths;
    for (toolkit::PictureBox& stripe : m.grid_stripes) widths.push_back(stripe.width());
    return widths;
  };
  const std::vector<std::int32_t> built(GRID_STRIPE_COUNT, MAIN_WINDOW_WIDTH);
  ASSERT_EQ(stripe_widths(), built) << "the stored width leaves the hidden stripes as built";

  toolkit::TrackBar& slider = settings().slider(SettingsSlider::WindowWidth);
  slider.set_focus();
  key(0x25);  // VK_LEFT
  EXPECT_EQ(m.window.width(), 404);
  EXPECT_EQ(m.spectrum_controls[0].width(), 354);
  EXPECT_EQ(m.spectrum_controls[1].width(), 354);
  EXPECT_EQ(m.caption_buttons.get_bounds().left, 404 - CAPTION_BAR_FROM_RIGHT);
  EXPECT_EQ(stripe_widths(), built) << "a width given live leaves them as the stored one did";

  on_style_or_device_menu(settings_hwnd(), settings().style_list.get_index(), 5);
  ASSERT_EQ(m.grid_stripes[0].visible(), 1);
  slider.set_focus();
  key(0x25);
  EXPECT_EQ(m.window.width(), 403);
  EXPECT_EQ(stripe_widths(), std::vector<std::int32_t>(GRID_STRIPE_COUNT, 403)) << "shown, they span the window";
}

struct CheckCase {
  SettingsCheck check;
  std::function<bool()> live;
};

TEST_F(SettingsWindowTest, EveryCheckBoxAppliesAndStoresItsState) {
  const std::filesystem::path entry =
      std::filesystem::path(m_folder) / "config" / "autostart" / u8"Velmora频谱.desktop";
  const CheckCase cases[] = {
      {SettingsCheck::Autostart, [&] { return std::filesystem::exists(entry); }},
      // Whether the timer runs (the look stops it).
      {SettingsCheck::AutoHide, [] { return has_timer(TIMER_AUTO_HIDE); }},
      {SettingsCheck::Topmost, [] { return headless::window_state(main_hwnd())->topmost; }},
  };
  open_settings();
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(std::string(check_setting(c.check)));
    toolkit::CheckBox& box = settings().check(c.check);
    press(centre_of(box));
    EXPECT_EQ(box.checked(), 1);
    EXPECT_TRUE(c.live());
    EXPECT_EQ(read_setting(check_setting(c.check)), "zhen");
    headless::run_for(1000);  // not a double click
    press(centre_of(box));
    EXPECT_EQ(box.checked(), 0);
    EXPECT_FALSE(c.live());
    EXPECT_EQ(read_setting(check_setting(c.check)), "jia");
  }
}

// The entry cannot be written: the toast says so, the box goes back, the setting stays unset.
TEST_F(SettingsWindowTest, StartWithTheSessionIsRefusedWhenItsEntryCannotBeWritten) {
  std::filesystem::create_directories(std::filesystem::path(m_folder) / "config");
  std::ofstream(std::filesystem::path(m_folder) / "config" / "autostart") << "a file where the folder should be";
  open_settings();
  toolkit::CheckBox& box = settings().check(SettingsCheck::Autostart);
  EXPECT_EQ(toast_during([&] { press(centre_of(box)); }), AUTOSTART_FAILED_TEXT);
  EXPECT_EQ(box.checked(), 0);
  EXPECT_EQ(read_setting(SETTING_AUTOSTART), "");
}

// The settings file cannot be written (a folder stands where it should be, which stops root too):
// the first change says so on the toast and is in use all the same; the changes after it, in the
// same failing spell, say nothing more. Start with the session, whose choice cannot be stored, is
// not switched on: the box goes back and no entry is written, so the box and the login agree.
TEST_F(SettingsWindowTest, ChangesThatCannotBeStoredAreSaidOnceAndStayInUse) {
  std::filesystem::create_directories(std::filesystem::path(m_folder) / "vlsp.dll" / "not a file");
  open_settings();
  toolkit::CheckBox& auto_hide = settings().check(SettingsCheck::AutoHide);
  EXPECT_EQ(toast_during([&] { press(centre_of(auto_hide)); }), SETTINGS_NOT_STORED_TEXT);
  EXPECT_EQ(auto_hide.checked(), 1);
  EXPECT_TRUE(has_timer(TIMER_AUTO_HIDE)) << "the change is in use";

  headless::run_for(1000);  // not a double click
  toolkit::CheckBox& topmost = settings().check(SettingsCheck::Topmost);
  EXPECT_EQ(toast_during([&] { press(centre_of(topmost)); }), "") << "said once a spell";
  EXPECT_TRUE(headless::window_state(main_hwnd())->topmost);

  toolkit::CheckBox& autostart = settings().check(SettingsCheck::Autostart);
  press(centre_of(autostart));
  EXPECT_EQ(autostart.checked(), 0);
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::path(m_folder) / "config" / "autostart" / u8"Velmora频谱.desktop"));
}

// Once the settings file can be written again, the next change stores the changes made while it
// could not, each as it is in use. Start with the session, put back when its choice could not be
// stored, is not stored later either: the box, the file and the login agree.
TEST_F(SettingsWindowTest, ChangesMadeWhileTheFileCannotBeWrittenAreStoredByTheNextChangeThatCan) {
  const std::string file = m_folder + "/vlsp.dll";
  std::filesystem::create_directories(std::filesystem::path(file) / "not a file");
  open_settings();
  EXPECT_EQ(toast_during([&] { press(centre_of(settings().check(SettingsCheck::AutoHide))); }),
            SETTINGS_NOT_STORED_TEXT);
  headless::run_for(1000);  // not a double click
  toolkit::CheckBox& autostart = settings().check(SettingsCheck::Autostart);
  press(centre_of(autostart));
  ASSERT_EQ(autostart.checked(), 0);

  std::filesystem::remove_all(file);
  headless::run_for(1000);
  press(centre_of(settings().check(SettingsCheck::Topmost)));
  const SettingsStore file_alone(file);
  EXPECT_EQ(file_alone.read(SETTING_TOPMOST), SETTING_TRUE);
  EXPECT_EQ(file_alone.read(SETTING_AUTO_HIDE), SETTING_TRUE) << "ticked while the file could not be written";
  EXPECT_EQ(file_alone.read(SETTING_AUTOSTART), "") << "put back, so never stored";
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::path(m_folder) / "config" / "autostart" / u8"Velmora频谱.desktop"));
}

struct PictureCase {
  const char* name;
  std::optional<std::string> contents;  // of the file chosen; none: the dialog is cancelled
  bool taken;
};

TEST_F(SettingsWindowTest, ABackgroundPictureIsAppliedAndStoredOnlyWhenItCanBeRead) {
  const toolkit::Bytes& logo = program_images().logo;
  const PictureCase cases[] = {
      {"a picture", std::string(logo.begin(), logo.end()), true},
      {"not a picture", "plain text", false},
      {"cancelled", std::nullopt, false},
  };
  open_settings();
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = file(std::string(c.name) + ".png");
    if (c.contents) {
      std::ofstream(path, std::ios::binary) << *c.contents;
      headless::answer_file_dialog(path);
    } else {
      headless::answer_file_dialog(std::nullopt);
    }
    const std::string toast = toast_during([&] { press(centre_of(settings().picture_caption)); });
    const toolkit::ShapeBox& swatch = settings().swatch(SettingsSwatch::BackPicture);
    if (c.taken) {
      EXPECT_EQ(toast, "");
      EXPECT_EQ(main_window().window.background_image_bytes(), logo);
      EXPECT_EQ(swatch.image(), logo);
      EXPECT_EQ(read_setting(SETTING_BACK_PICTURE), path);
      EXPECT_EQ(read_setting(SETTING_BACK_KIND), "2");
      EXPECT_EQ(settings().picture_mark.visible(), 1);
      EXPECT_EQ(settings().colour_mark.visible(), 0);
      // Back to nothing for the next case.
      ASSERT_TRUE(write_setting(SETTING_BACK_PICTURE, ""));
      ASSERT_TRUE(write_setting(SETTING_BACK_KIND, ""));
      toolkit::set_background_image(main_window().window, {.picture = toolkit::Bytes{}});
    } else {
      EXPECT_EQ(toast, c.contents ? std::string(PICTURE_UNREADABLE_TEXT) : "");
      EXPECT_TRUE(main_window().window.background_image_bytes().empty());
      EXPECT_EQ(read_setting(SETTING_BACK_PICTURE), "");
      EXPECT_EQ(read_setting(SETTING_BACK_KIND), "");
    }
  }
  EXPECT_EQ(headless::file_dialog_requests().size(), 3U);
}

// A FIFO (which nothing writes) chosen as the background picture is refused at once with the
// unreadable picture's message; the window goes on answering and nothing is stored.
TEST_F(SettingsWindowTest, AFifoChosenAsTheBackgroundPictureIsRefusedAtOnce) {
  open_settings();
  const std::string path = file("pipe.png");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  headless::answer_file_dialog(path);
  EXPECT_EQ(toast_during([&] { press(centre_of(settings().picture_caption)); }), PICTURE_UNREADABLE_TEXT);
  EXPECT_TRUE(main_window().window.background_image_bytes().empty());
  EXPECT_TRUE(settings().swatch(SettingsSwatch::BackPicture).image().empty());
  EXPECT_EQ(read_setting(SETTING_BACK_PICTURE), "");
  EXPECT_EQ(read_setting(SETTING_BACK_KIND), "");
}

// Restore defaults: every setting of the table goes back and the main window shows it; the stripe
// gap and the recording device stay.
TEST_F(SettingsWindowTest, RestoreDefaultsStoresAndAppliesEveryDefault) {
  store_other_than_defaults();
  store({{std::string(SETTING_STRIPE_GAP), "9"}, {std::string(SETTING_DEVICE), "3"}});
  open_settings();
  press(centre_of(settings().restore_button));

  const std::pair<std::string_view, const char*> stored[] = {
      {SETTING_AUTOSTART, "jia"},  {SETTING_AUTO_HIDE, "jia"},        {SETTING_TOPMOST, "jia"},
      {SETTING_STRENGTH, "1"},     {SETTING_STYLE, "2"},              {SETTING_TOP_COLOUR, "65535"},
      {SETTING_BOTTOM_COLOUR, "5649125"}, {SETTING_PEAK_COLOUR, "65535"}, {SETTING_BACK_COLOUR, "2236962"},
      {SETTING_BACK_KIND, "1"},    {SETTING_BACK_PICTURE, ""},        {SETTING_BAR_WIDTH, "4"},
      {SETTING_BAR_GAP, "2"},      {SETTING_OPACITY, "240"},          {SETTING_WINDOW_WIDTH, "650"},
      {SETTING_STRIPE_GAP, "9"},   {SETTING_DEVICE, "3"},
  };
  for (const auto& [section, value] : stored) EXPECT_EQ(read_setting(section), value) << section;

  MainWindow& m = main_window();
  EXPECT_EQ(m.window.width(), 650);
  EXPECT_EQ(m.window.opacity(), 240);
  EXPECT_EQ(m.window.background_colour(), 0x222222);
  EXPECT_EQ(m.spectrum_controls[1].height(), 0) << "style 2: the upper bars alone";
  EXPECT_EQ(m.spectrum_controls[0].top_colour(), toolkit::color_to_argb(0x00FFFF));
  EXPECT_EQ(m.spectrum_controls[0].bottom_colour(), toolkit::color_to_argb(0x5632E5));
  EXPECT_EQ(m.spectrum_controls[0].peak_colour(), toolkit::color_to_argb(0x00FFFF));
  EXPECT_EQ(m.spectrum_controls[0].bar_width(), 4);
  EXPECT_EQ(m.spectrum_controls[0].bar_gap(), 2);
  EXPECT_EQ(program().capture.spectrum_strength, 1);
  EXPECT_FALSE(headless::window_state(main_hwnd())->topmost);
  EXPECT_FALSE(has_timer(TIMER_AUTO_HIDE));

  SettingsWindow& s = settings();
  for (const toolkit::CheckBox& box : s.checks) EXPECT_EQ(box.checked(), 0);
  EXPECT_EQ(s.style_list.current(), 2);
  EXPECT_EQ(s.swatch(SettingsSwatch::Top).back_colour(), 0x00FFFF);
  EXPECT_EQ(s.swatch(SettingsSwatch::Bottom).back_colour(), 0x5632E5);
  EXPECT_EQ(s.swatch(SettingsSwatch::BackColour).back_colour(), 0x222222);
  const std::vector<std::string> values = {"240%", "650px", "4px", "1", "2px", "9px"};
  for (std::size_t n = 0; n < values.size(); ++n) EXPECT_EQ(s.value_labels[n].text(), values[n]) << n;
}

// An entry that cannot be removed keeps start with the session on, says so, and restores the rest.
TEST_F(SettingsWindowTest, RestoreDefaultsKeepsStartWithTheSessionWhoseEntryCannotBeRemoved) {
  const std::filesystem::path entry =
      std::filesystem::path(m_folder) / "config" / "autostart" / u8"Velmora频谱.desktop";
  std::filesystem::create_directories(entry / "not empty");
  store({{std::string(SETTING_AUTOSTART), "zhen"}, {std::string(SETTING_TOPMOST), "zhen"}});
  open_settings();
  EXPECT_EQ(toast_during([] { press(centre_of(settings().restore_button)); }), AUTOSTART_FAILED_TEXT);
  EXPECT_EQ(read_setting(SETTING_AUTOSTART), "zhen");
  EXPECT_EQ(settings().check(SettingsCheck::Autostart).checked(), 1);
  EXPECT_EQ(read_setting(SETTING_TOPMOST), "jia");
  EXPECT_EQ(settings().check(SettingsCheck::Topmost).checked(), 0);
}

// A style picked in the list is applied and stored; a grid style over a background picture is
// refused with the toast and the list shows the stored style again.
TEST_F(SettingsWindowTest, TheStyleListAppliesAndStoresThePickedStyle) {
  open_settings();
  SettingsWindow& s = settings();
  press(centre_of(s.style_list));
  ASSERT_TRUE(s.style_list.list_open());
  press(row_of_open_list(s.style_list, 3));
  headless::run_for(500);
  EXPECT_EQ(s.style_list.current(), 3);
  EXPECT_EQ(read_setting(SETTING_STYLE), "3");
  MainWindow& m = main_window();
  EXPECT_EQ(m.spectrum_controls[1].height(), m.spectrum_controls[0].height()) << "two-way";
  EXPECT_EQ(m.spectrum_controls[0].bottom_colour(), m.spectrum_controls[0].top_colour()) << "solid";

  ASSERT_TRUE(write_setting(SETTING_BACK_KIND, "2"));
  press(centre_of(s.style_list));
  ASSERT_TRUE(s.style_list.list_open());
  EXPECT_EQ(toast_during([&] { press(row_of_open_list(s.style_list, 5)); }), "本频谱样式只支持纯色背景");
  EXPECT_EQ(s.style_list.current(), 3);
  EXPECT_EQ(read_setting(SETTING_STYLE), "3");
}

}  // namespace
}  // namespace app::testing
