// The settings step of start-up: a table of stored settings and the state they leave the main
// window in, the bad values among them falling back; the start-up picture; the grid stripes and
// the width.
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/program/settings_store.h"
#include "app/program/main_items.h"
#include "app/program/program_images.h"
#include "tests/app/main_window/main_window_fixture.h"

namespace app::testing {
namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

// Tests that store settings do so before start_program(), because what they check is the state
// start-up makes out of the stored text.
class SettingsApplyTest : public MainWindowTest {
 protected:
  // Stores exactly these settings; "<picture>" stands for a picture file in the test's folder.
  void store_all(const Settings& settings) {
    for (const auto& [section, text] : settings) {
      // ASSERT_TRUE returns from the function it stands in, so this helper has to be void; a write
      // that fails ends the loop but not the test that called it.
      ASSERT_TRUE(write_setting(section, text == "<picture>" ? picture_file() : text));
    }
  }
  std::string picture_file() {
    const std::string path = file("back.png");
    // The program's own logo serves as the picture, so a test can compare the window's background
    // bytes with program_images().logo. The stream is a temporary that closes at the end of this
    // statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(program_images().logo.data()),
               static_cast<std::streamsize>(program_images().logo.size()));
    return path;
  }
};

// Stored settings and the window they give; every value not named is the window as built.
struct Case {
  // Ends the test's name, so it must be unique in the table and hold only letters, digits and
  // underscores.
  const char* name;
  Settings settings;
  // The defaults from here down are also what a bad setting falls back to, so a row for a bad
  // value names no expected field: WidthBelow0 stores -100 and still expects 650.
  std::int32_t width = 650;
  std::int32_t colour = 0x222222;
  std::int32_t opacity = 240;
  bool topmost = false;
  bool auto_hide = false;
  std::int32_t strength = 1;
  bool picture = false;
};

class StoredSettingsTest : public SettingsApplyTest, public ::testing::WithParamInterface<Case> {};

TEST_P(StoredSettingsTest, GiveTheWindowTheirStateAndBadValuesFallBack) {
  const Case& c = GetParam();
  store_all(c.settings);
  start_program();
  MainWindow& m = program().main;
  const win::HWND hwnd = main_hwnd();
  EXPECT_NE(win::IsWindowVisible(hwnd), 0);
  EXPECT_EQ(m.window.width(), c.width);
  // No row changes the height, so it has no field in the table: 320 holds even where the width
  // becomes 800.
  EXPECT_EQ(m.window.height(), 320);
  EXPECT_EQ(m.window.background_colour(), c.colour);
  EXPECT_EQ(m.window.opacity(), c.opacity);
  EXPECT_EQ((ex_style(hwnd) & win::WS_EX_TOPMOST) != 0, c.topmost);
  EXPECT_EQ(has_timer(TIMER_AUTO_HIDE), c.auto_hide);
  EXPECT_EQ(program().capture.spectrum_strength, c.strength);
  EXPECT_TRUE(program().main.spectrum_running());
  EXPECT_TRUE(has_timer(TIMER_SPECTRUM));
  if (c.picture) {
    // Compares the bytes themselves, so a picture cut short or encoded anew on its way to the
    // window fails here.
    EXPECT_EQ(m.window.background_image_bytes(), program_images().logo);
    EXPECT_EQ(m.window.picture_mode(), toolkit::PICTURE_STRETCHED);
  } else {
    // This also covers rows that store a picture which must not show: its path does not exist, the
    // background kind is 1, or grid style 5 is on.
    EXPECT_TRUE(m.window.background_image_bytes().empty());
  }
  // Fatal on a wrong count, because the lines below read element 0.
  ASSERT_EQ(headless::tray_icons().size(), 1u);
  EXPECT_EQ(headless::tray_icons()[0].owner, hwnd);
  EXPECT_EQ(headless::tray_icons()[0].tip, program().constants.product_title);
}

// Designated initialisers must follow the order of Case's members. Several rows sit just past a
// limit or combine two settings: the colour 16777216 is 0xFFFFFF + 1, so it falls back to
// 0x222222; a colour stored beside background kind 2 is not used. Styles 5 and 6 force the opacity
// to 255, even over a stored 120, while styles 0 and 9 are out of range and leave the 120 alone.
// Opacity 0 is valid and stays 0, but width 0 and strength 0 are bad and give 650 and 1.
const Case STORED_SETTINGS[] = {
    {.name = "FreshInstallation", .settings = {}},
    {.name = "AlwaysOnTop", .settings = {{"zzzq", "zhen"}}, .topmost = true},
    {.name = "NotOnTop", .settings = {{"zzzq", "jia"}}},
    {.name = "AutoHide", .settings = {{"sfkbyc", "zhen"}}, .auto_hide = true},
    {.name = "Colour", .settings = {{"pinpuyans4", "255"}}, .colour = 255},
    {.name = "ColourBelow0", .settings = {{"pinpuyans4", "-1"}}},
    {.name = "ColourBeyond24Bits", .settings = {{"pinpuyans4", "16777216"}}},
    {.name = "ColourOfAPictureBackground", .settings = {{"bjbiaoshi", "2"}, {"pinpuyans4", "255"}}},
    {.name = "Picture", .settings = {{"bjbiaoshi", "2"}, {"pinpuyans5", "<picture>"}}, .picture = true},
    {.name = "PictureStyle1",
     .settings = {{"bjbiaoshi", "2"}, {"pinpuyans5", "<picture>"}, {"fanys", "1"}},
     .picture = true},
    {.name = "PictureGridStyle", .settings = {{"bjbiaoshi", "2"}, {"pinpuyans5", "<picture>"}, {"fanys", "5"}},
     .opacity = 255},
    {.name = "PictureMissing", .settings = {{"bjbiaoshi", "2"}, {"pinpuyans5", "/nonexistent/back.png"}}},
    {.name = "PictureOfAColourBackground", .settings = {{"bjbiaoshi", "1"}, {"pinpuyans5", "<picture>"}}},
    {.name = "Opacity", .settings = {{"cktmd", "120"}}, .opacity = 120},
    {.name = "Opacity0", .settings = {{"cktmd", "0"}}, .opacity = 0},
    {.name = "OpacityAbove255", .settings = {{"cktmd", "300"}}},
    {.name = "OpacityBelow0", .settings = {{"cktmd", "-5"}}},
    // A text without digits reads 0, as the store reads every number.
    {.name = "OpacityNoNumber", .settings = {{"cktmd", "abc"}}, .opacity = 0},
    {.name = "OpacityThenGridStyle", .settings = {{"cktmd", "120"}, {"fanys", "6"}}, .opacity = 255},
    {.name = "GridStyle", .settings = {{"fanys", "5"}}, .opacity = 255},
    {.name = "StyleBeyond6", .settings = {{"cktmd", "120"}, {"fanys", "9"}}, .opacity = 120},
    {.name = "Style0", .settings = {{"cktmd", "120"}, {"fanys", "0"}}, .opacity = 120},
    {.name = "Width", .settings = {{"pinpukuandu", "800"}}, .width = 800},
    {.name = "Width0", .settings = {{"pinpukuandu", "0"}}},
    {.name = "WidthBelow0", .settings = {{"pinpukuandu", "-100"}}},
    {.name = "WidthBeyondAScreen", .settings = {{"pinpukuandu", "99999"}}},
    {.name = "Strength", .settings = {{"pinpuqaingruo", "7"}}, .strength = 7},
    {.name = "StrengthWithTextAfterIt", .settings = {{"pinpuqaingruo", "12x"}}, .strength = 12},
    {.name = "Strength0", .settings = {{"pinpuqaingruo", "0"}}},
    {.name = "StrengthBelow0", .settings = {{"pinpuqaingruo", "-3"}}},
    {.name = "StrengthBeyond32Bits", .settings = {{"pinpuqaingruo", "99999999999"}}},
};

// The row Width0 runs as
// Table/StoredSettingsTest.GiveTheWindowTheirStateAndBadValuesFallBack/Width0, so a test filter
// can pick out one row.
INSTANTIATE_TEST_SUITE_P(Table, StoredSettingsTest, ::testing::ValuesIn(STORED_SETTINGS),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

TEST_F(SettingsApplyTest, TheStoredWidthFitsTheTitleStripCaptionBarAndSpectrumControls) {
  store({{"pinpukuandu", "800"}});
  start_program();
  MainWindow& m = program().main;
  // 635 is (1920 - 650) / 2, the left edge of a window of the built width centred on a 1920-pixel
  // screen. The window therefore grows to the right from there; centred anew at 800 it would start
  // at 560.
  EXPECT_EQ(window_rect(main_hwnd()).left, 635);
  EXPECT_EQ(m.window.width(), 800);
  EXPECT_EQ(m.title_strip.width(), 800);
  // The caption buttons start 105 pixels before the right edge (800 - 105), and both spectrum
  // controls are 50 pixels narrower than the window (800 - 50).
  EXPECT_EQ(m.caption_buttons.left(), 695);
  EXPECT_EQ(m.spectrum_controls[0].width(), 750);
  EXPECT_EQ(m.spectrum_controls[1].width(), 750);
}

class StripeGapTest : public SettingsApplyTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StripeGapTest, RestacksTheStripesOrABadOneKeepsThemAsBuilt) {
  // Copied into a std::string so that the comparison with "3" below compares text; on the const
  // char* parameter it would compare addresses.
  const std::string gap = GetParam();
  store({{"shangxiajiange", gap}, {"pinpukuandu", "700"}});
  start_program();
  const bool applied = gap == "3";
  // Both layouts start at row 92. With gap 3 the stripes are 3 high and their tops go 92, 98, 104;
  // as built, the first is 2 high, the others 1, and the tops go 92, 97, 102.
  std::int32_t top = 92;
  for (std::size_t i = 0; i < GRID_STRIPE_COUNT; ++i) {
    toolkit::PictureBox& stripe = program().main.grid_stripes[i];
    const std::int32_t height = applied ? 3 : i == 0 ? 2 : 1;
    // With a bad gap the stripes stay 650 wide although the stored width of 700 is valid: the new
    // width reaches them only together with a good gap.
    EXPECT_EQ(stripe.get_bounds(), (win::RECT{0, top, applied ? 700 : 650, top + height})) << i;
    top += applied ? 6 : 5;
  }
}

INSTANTIATE_TEST_SUITE_P(Gaps, StripeGapTest, ::testing::Values("3", "0", "-2", "many"),
                         [](const ::testing::TestParamInfo<const char*>& c) {
                           // The values cannot serve as test names themselves, since "-2" holds a
                           // character that is not allowed there, so each is given a word.
                           const std::string gap = c.param;
                           return gap == "3" ? std::string("Three") : gap == "0" ? std::string("Zero")
                                              : gap == "-2"                     ? std::string("Negative")
                                                                                : std::string("NoNumber");
                         });

// Every step drawn (the program) or only the last one (the other tests): the same time, the same end.
class StartupFadeTest : public SettingsApplyTest, public ::testing::WithParamInterface<StartupFade> {};

TEST_P(StartupFadeTest, TheStartUpPictureFadesInOverTheWindowThenStaysAndGoes) {
  // Has to be set before apply_settings(), which runs the fade. The window is created by hand
  // instead of through start_program(), so that the two clock readings enclose the settings step
  // alone.
  program().startup_fade = GetParam();
  program().main.create();
  const std::uint64_t start = win::Clock::instance().now();
  apply_settings();
  const std::uint64_t took = win::Clock::instance().now() - start;
  // 255 opacity steps with 254 waits of 10 ms between them, then 1.5 s.
  EXPECT_GE(took, 254u * 10 + 1500);
  // The lower bound is 2540 + 1500 = 4040 ms; this leaves less than 100 ms on top, so a fade with
  // even a few more waits than planned, or a longer stay, fails.
  EXPECT_LT(took, 254u * 10 + 1500 + 100);
  toolkit::SkinWindow& picture = program().startup_window;
  ASSERT_NE(picture.hwnd(), 0u);
  // At the end the picture's window is hidden but not destroyed: its handle is still valid and its
  // opacity still that of the last step.
  EXPECT_EQ(win::IsWindowVisible(picture.hwnd()), 0);
  EXPECT_EQ(picture.opacity(), 255);
  // For a top-level window GWL_HWNDPARENT gives the owner, and an owned window stays above its
  // owner, which keeps the picture over the main window.
  EXPECT_EQ(static_cast<win::HWND>(win::GetWindowLongA(picture.hwnd(), win::GWL_HWNDPARENT)), main_hwnd());
  const win::RECT main = window_rect(main_hwnd());
  const win::RECT r = window_rect(picture.hwnd());
  EXPECT_EQ(r.right - r.left, 324);
  EXPECT_EQ(r.bottom - r.top, 150);
  // The picture is centred over the main window and not over the screen: 163 pixels in from its
  // left edge and 85 down from its top.
  EXPECT_EQ(r.left, main.left + (650 - 324) / 2);
  EXPECT_EQ(r.top, main.top + (320 - 150) / 2);
  EXPECT_NE(win::IsWindowVisible(main_hwnd()), 0);
}

// Both modes go through the same checks, so a change that lets LastStepOnly skip the waits along
// with the drawing fails the time bound.
INSTANTIATE_TEST_SUITE_P(Modes, StartupFadeTest,
                         ::testing::Values(StartupFade::EveryStep, StartupFade::LastStepOnly),
                         [](const ::testing::TestParamInfo<StartupFade>& mode) {
                           return mode.param == StartupFade::EveryStep ? std::string("EveryStep")
                                                                       : std::string("LastStepOnly");
                         });

}  // namespace
}  // namespace app::testing
