// The settings step of start-up: a table of stored settings and the state they leave the main
// window in, the bad values among them falling back; the start-up picture; the grid stripes and
// the width.
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/program/checked_settings.h"
#include "app/program/main_handlers.h"
#include "app/program/program_images.h"
#include "tests/app/main_window/main_window_fixture.h"

namespace app::testing {
namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

class SettingsApplyTest : public MainWindowTest {
 public:
  using MainWindowTest::start_program;
  // The window, its start-up picture, menu and icon gone, for the next run.
  static void end_program() {
    win::DestroyWindow(program().startup_window.hwnd());
    win::DestroyWindow(main_hwnd());
    program().main.menu.destroy_window();
    program().tray_icon.remove();
  }
  void store_all(const Settings& settings) {
    toolkit::IniStore ini;
    for (const auto& [section, text] : settings) ini.write_text(section, "zhi", text);
    ini.save_file(program().constants.settings_file);
  }

 protected:
  // A picture file in the test's folder.
  std::string picture_file() {
    const std::string path = file("back.png");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(program_images().logo.data()),
               static_cast<std::streamsize>(program_images().logo.size()));
    return path;
  }
};

struct Case {
  const char* name;
  Settings settings;
  std::int32_t width = 650;
  std::int32_t colour = 0x222222;
  std::int32_t opacity = 240;
  bool topmost = false;
  bool auto_hide = false;
  std::int32_t strength = 1;
};

// Starts the program over each case's settings file and checks the window it shows.
void expect_settings_give(SettingsApplyTest& test, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test.store_all(c.settings);
    test.start_program();
    MainWindowObjects& m = program().main;
    const win::HWND hwnd = m.window.hwnd();
    EXPECT_NE(win::IsWindowVisible(hwnd), 0);
    EXPECT_EQ(m.window.width(), c.width);
    EXPECT_EQ(m.window.height(), 320);
    EXPECT_EQ(m.window.background_colour(), c.colour);
    EXPECT_EQ(m.window.opacity(), c.opacity);
    EXPECT_EQ((static_cast<win::DWORD>(win::GetWindowLongA(hwnd, win::GWL_EXSTYLE)) & win::WS_EX_TOPMOST) != 0,
              c.topmost);
    EXPECT_EQ(win::KillTimer(hwnd, TIMER_AUTO_HIDE) != 0, c.auto_hide);
    EXPECT_EQ(program().capture.spectrum_strength, c.strength);
    EXPECT_TRUE(program().spectrum_running);
    EXPECT_TRUE(m.window.background_image_bytes().empty());
    ASSERT_EQ(headless::tray_icons().size(), 1u);
    EXPECT_EQ(headless::tray_icons()[0].owner, hwnd);
    EXPECT_EQ(headless::tray_icons()[0].tip, program().constants.product_title);
    test.end_program();
  }
}

TEST_F(SettingsApplyTest, AFreshInstallationAndTheFlagsGiveTheWindowAsBuilt) {
  expect_settings_give(*this, {
                                  {.name = "fresh installation", .settings = {}},
                                  {.name = "always on top", .settings = {{"zzzq", "zhen"}}, .topmost = true},
                                  {.name = "not on top", .settings = {{"zzzq", "jia"}}},
                                  {.name = "auto-hide", .settings = {{"sfkbyc", "zhen"}}, .auto_hide = true},
                              });
}

TEST_F(SettingsApplyTest, TheBackgroundColourIsTakenOnlyWhenItIsOne) {
  expect_settings_give(
      *this, {
                 {.name = "colour", .settings = {{"pinpuyans4", "255"}}, .colour = 255},
                 {.name = "colour below 0", .settings = {{"pinpuyans4", "-1"}}},
                 {.name = "colour beyond 24 bits", .settings = {{"pinpuyans4", "16777216"}}},
                 {.name = "colour of a picture background", .settings = {{"bjbiaoshi", "2"}, {"pinpuyans4", "255"}}},
             });
}

TEST_F(SettingsApplyTest, TheOpacityIsTakenWithin0To255AndTheGridStylesMakeItOpaque) {
  expect_settings_give(
      *this, {
                 {.name = "opacity", .settings = {{"cktmd", "120"}}, .opacity = 120},
                 {.name = "opacity 0", .settings = {{"cktmd", "0"}}, .opacity = 0},
                 {.name = "opacity above 255", .settings = {{"cktmd", "300"}}},
                 {.name = "opacity below 0", .settings = {{"cktmd", "-5"}}},
                 {.name = "opacity no number", .settings = {{"cktmd", "abc"}}},
                 {.name = "opacity then grid style", .settings = {{"cktmd", "120"}, {"fanys", "6"}}, .opacity = 255},
                 {.name = "grid style", .settings = {{"fanys", "5"}}, .opacity = 255},
                 {.name = "style beyond 6", .settings = {{"cktmd", "120"}, {"fanys", "9"}}, .opacity = 120},
                 {.name = "style 0", .settings = {{"cktmd", "120"}, {"fanys", "0"}}, .opacity = 120},
             });
}

TEST_F(SettingsApplyTest, TheWidthAndTheStrengthFallBackWhenOutOfRange) {
  expect_settings_give(
      *this, {
                 {.name = "width", .settings = {{"pinpukuandu", "800"}}, .width = 800},
                 {.name = "width 0", .settings = {{"pinpukuandu", "0"}}},
                 {.name = "width below 0", .settings = {{"pinpukuandu", "-100"}}},
                 {.name = "width beyond a screen", .settings = {{"pinpukuandu", "99999"}}},
                 {.name = "strength", .settings = {{"pinpuqaingruo", "7"}}, .strength = 7},
                 {.name = "strength with text after it", .settings = {{"pinpuqaingruo", "12x"}}, .strength = 12},
                 {.name = "strength 0", .settings = {{"pinpuqaingruo", "0"}}},
                 {.name = "strength below 0", .settings = {{"pinpuqaingruo", "-3"}}},
                 {.name = "strength beyond 32 bits", .settings = {{"pinpuqaingruo", "99999999999"}}},
             });
}

TEST_F(SettingsApplyTest, APictureBackgroundIsLoadedOnlyForTheStylesWithoutGrid) {
  const std::string picture = picture_file();
  struct PictureCase {
    Settings settings;
    bool loaded;
    std::int32_t opacity;
  };
  const PictureCase cases[] = {
      {{{"bjbiaoshi", "2"}, {"pinpuyans5", picture}, {"fanys", "1"}}, true, 240},
      {{{"bjbiaoshi", "2"}, {"pinpuyans5", picture}}, true, 240},
      {{{"bjbiaoshi", "2"}, {"pinpuyans5", picture}, {"fanys", "5"}}, false, 255},
      {{{"bjbiaoshi", "2"}, {"pinpuyans5", file("missing.png")}}, false, 240},
      {{{"bjbiaoshi", "1"}, {"pinpuyans5", picture}}, false, 240},
  };
  for (const PictureCase& c : cases) {
    SCOPED_TRACE(c.settings.size() * 10 + (c.loaded ? 1 : 0));
    store_all(c.settings);
    start_program();
    toolkit::SkinWindow& window = program().main.window;
    EXPECT_EQ(window.background_image_bytes().empty(), !c.loaded);
    if (c.loaded) {
      EXPECT_EQ(window.background_image_bytes(), program_images().logo);
      EXPECT_EQ(window.picture_mode(), toolkit::PICTURE_STRETCHED);
    }
    EXPECT_EQ(window.opacity(), c.opacity);
    EXPECT_EQ(window.background_colour(), 0x222222);
    end_program();
  }
}

TEST_F(SettingsApplyTest, TheStoredWidthFitsTheTitleStripCaptionBarAndSpectrumControls) {
  store({{"pinpukuandu", "800"}});
  start_program();
  MainWindowObjects& m = program().main;
  EXPECT_EQ(window_rect(main_hwnd()).left, 635);
  EXPECT_EQ(m.window.width(), 800);
  EXPECT_EQ(m.title_strip.width(), 800);
  EXPECT_EQ(m.caption_buttons.left(), 695);
  EXPECT_EQ(m.spectrum_controls[0].width(), 750);
  EXPECT_EQ(m.spectrum_controls[1].width(), 750);
}

TEST_F(SettingsApplyTest, TheStripeGapRestacksTheStripesAndABadOneKeepsThemAsBuilt) {
  for (const char* gap : {"3", "0", "-2", "many"}) {
    SCOPED_TRACE(gap);
    store({{"shangxiajiange", gap}, {"pinpukuandu", "700"}});
    start_program();
    const bool applied = std::string(gap) == "3";
    std::int32_t top = 92;
    for (std::size_t i = 0; i < GRID_STRIPE_COUNT; ++i) {
      toolkit::PictureBox& stripe = program().main.grid_stripes[i];
      const std::int32_t height = applied ? 3 : i == 0 ? 2 : 1;
      EXPECT_EQ(stripe.get_bounds(), (win::RECT{0, top, applied ? 700 : 650, top + height})) << i;
      top += applied ? 6 : 5;
    }
    end_program();
  }
}

TEST_F(SettingsApplyTest, TheStartUpPictureFadesInOverTheWindowThenStaysAndGoes) {
  create_main_window();
  const std::uint64_t start = win::Clock::instance().now();
  apply_settings();
  const std::uint64_t took = win::Clock::instance().now() - start;
  // 255 opacity steps with 254 waits of 10 ms between them, then 1.5 s.
  EXPECT_GE(took, 254u * 10 + 1500);
  EXPECT_LT(took, 254u * 10 + 1500 + 100);
  toolkit::SkinWindow& picture = program().startup_window;
  ASSERT_NE(picture.hwnd(), 0u);
  EXPECT_EQ(win::IsWindowVisible(picture.hwnd()), 0);
  EXPECT_EQ(picture.opacity(), 255);
  EXPECT_EQ(static_cast<win::HWND>(win::GetWindowLongA(picture.hwnd(), win::GWL_HWNDPARENT)), main_hwnd());
  const win::RECT main = window_rect(main_hwnd());
  const win::RECT r = window_rect(picture.hwnd());
  EXPECT_EQ(r.right - r.left, 324);
  EXPECT_EQ(r.bottom - r.top, 150);
  EXPECT_EQ(r.left, main.left + (650 - 324) / 2);
  EXPECT_EQ(r.top, main.top + (320 - 150) / 2);
  EXPECT_NE(win::IsWindowVisible(main_hwnd()), 0);
}

TEST(CheckedSettings, NumbersOutsideTheirRangeTakeTheFallback) {
  struct NumberCase {
    const char* text;
    SettingRange range;
    std::optional<std::int32_t> expected;
  };
  const NumberCase cases[] = {
      {"", BAR_WIDTH_RANGE, std::nullopt},
      {"6", BAR_WIDTH_RANGE, 6},
      {"0", BAR_WIDTH_RANGE, 4},
      {"-1", BAR_WIDTH_RANGE, 4},
      {"0", BAR_GAP_RANGE, 2},
      {"-7", BAR_GAP_RANGE, 2},
      {" 3", BAR_GAP_RANGE, 3},
      {"6", STYLE_RANGE, 6},
      {"7", STYLE_RANGE, 2},
      {"0", STYLE_RANGE, 2},
      {"x", STYLE_RANGE, 2},
      {"255", OPACITY_RANGE, 255},
      {"256", OPACITY_RANGE, 240},
      {"0", STRENGTH_RANGE, 1},
      {"50", STRENGTH_RANGE, 50},
      {"2147483647", STRENGTH_RANGE, 2147483647},
      {"2147483648", STRENGTH_RANGE, 1},
      {"0", STRIPE_GAP_RANGE, std::nullopt},
      {"16777215", COLOUR_RANGE, 16777215},
      {"-1", COLOUR_RANGE, std::nullopt},
      {"0", DEVICE_RANGE, std::nullopt},
      {"2", DEVICE_RANGE, 2},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(check_setting(c.text, c.range), c.expected) << '"' << c.text << '"';
  }
  EXPECT_EQ(parse_setting_number("-2147483648"), INT32_MIN);
  EXPECT_EQ(parse_setting_number("+12abc"), 12);
  EXPECT_EQ(parse_setting_number("abc"), std::nullopt);
  EXPECT_EQ(parse_setting_number("-"), std::nullopt);
}

}  // namespace
}  // namespace app::testing
