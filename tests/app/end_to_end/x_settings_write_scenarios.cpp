// Settings that cannot be written, as a user meets them on an X display: with the settings folder
// unwritable (a file stands where it should be, which stops root too), ticking a box says so on
// standard error and on the toast, and the program runs on with the change in use; once the folder
// can be made again, the next change stores every change made meanwhile too, and with no further
// change the program stores them by itself soon, and at the latest when it ends (by the menu's
// exit or the close button); with the folder removed while the program runs, the next change
// makes it again and is stored there; a settings file that is a symbolic link stays one, the file
// it leads to getting each change. Each display the tests have instantiates these
// (xvfb_end_to_end_test.cpp, desktop_end_to_end_test.cpp).
#include <filesystem>
#include <fstream>

#include "tests/app/end_to_end/x_secondary_windows.h"

namespace app::end_to_end {
namespace {

TEST_P(SecondaryWindows, ABoxTickedWhereTheSettingsCannotBeWrittenIsSaidStaysInUseAndIsStoredOnceItCanBe) {
  const std::filesystem::path folder = settings_folder();
  std::optional<ProgramWindow> settings;
  ASSERT_NO_FATAL_FAILURE(tick_topmost_where_the_settings_folder_cannot_be_made(settings));
  EXPECT_TRUE(eventually([&] { return toast().has_value(); })) << "no toast\n" << program_says();
  // The program runs on, each change in use: a press on the width slider's track narrows the
  // main window by a page step, and nothing more is said in the same failing spell.
  ASSERT_TRUE(program->running()) << program_says();
  const int before = main_rect().width;
  click_at(point_in(*settings, kWidthTrack));
  EXPECT_TRUE(eventually([&] { return main_rect().width == before - 5; }))
      << "the main window is " << describe(main_rect()) << "\n" << program_says();
  const std::string said = program->err_so_far();
  EXPECT_EQ(said.find("cannot be stored"), said.rfind("cannot be stored")) << "said more than once\n" << said;
  EXPECT_TRUE(std::filesystem::is_regular_file(folder)) << "nothing else was made in its place";

  // Room again: the next change is stored, and so is each one made while there was none.
  std::filesystem::remove(folder);
  click_at(point_in(*settings, kAutoHideBox));
  EXPECT_TRUE(stored(kSettingAutoHide, kSettingTrue)) << read_text(settings_file()) << program_says();
  EXPECT_TRUE(stored(kSettingTopmost, kSettingTrue)) << read_text(settings_file()) << program_says();
  EXPECT_TRUE(stored(kSettingWidth, std::to_string(before - 5))) << read_text(settings_file()) << program_says();
}

TEST_P(SecondaryWindows, ASettingsFolderRemovedWhileTheProgramRunsIsMadeAgainAtTheNextChange) {
  ASSERT_NO_FATAL_FAILURE(start());
  const std::filesystem::path folder = std::filesystem::path(settings_file()).parent_path();
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << program_says();
  // The start's own write (the recording device it chose, just after the start-up picture goes)
  // is over: nothing writes in the folder while it is removed.
  ASSERT_TRUE(eventually([&] { return read_setting_in(settings_file(), "dqjthid").has_value(); }))
      << read_text(settings_file()) << program_says();
  std::filesystem::remove_all(folder.parent_path());
  const std::optional<ProgramWindow> settings = open_settings();
  ASSERT_TRUE(settings.has_value()) << "no settings window\n" << program_says();

  click_at(point_in(*settings, kTopmostBox));
  EXPECT_TRUE(stored(kSettingTopmost, kSettingTrue)) << program_says();
  EXPECT_EQ(program->err_so_far().find("cannot be stored"), std::string::npos) << program_says();
}

TEST_P(SecondaryWindows, ASettingsFileThatIsALinkStaysOneAndTheFileItLeadsToGetsTheChange) {
  const std::filesystem::path dotfile = dir / "dotfiles/vlsp.dll";
  std::filesystem::create_directories(dotfile.parent_path());
  std::ofstream(dotfile) << "[" << kSettingWidth << "]\nzhi=700\n";
  const std::filesystem::path link = settings_file();
  std::filesystem::create_directories(link.parent_path());
  std::filesystem::create_symlink(dotfile, link);
  ASSERT_NO_FATAL_FAILURE(start());
  EXPECT_TRUE(eventually([&] { return main_rect().width == 700; }))
      << "not the stored width, read through the link: " << describe(main_rect()) << "\n" << program_says();
  const std::optional<ProgramWindow> settings = open_settings();
  ASSERT_TRUE(settings.has_value()) << "no settings window\n" << program_says();

  click_at(point_in(*settings, kTopmostBox));
  EXPECT_TRUE(eventually([&] { return read_setting_in(dotfile.string(), kSettingTopmost) == kSettingTrue; }))
      << read_text(dotfile.string()) << program_says();
  EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link was replaced";
  EXPECT_EQ(read_setting_in(dotfile.string(), kSettingWidth), "700");
}

// Once the folder can be made again, the change made while it could not is stored with no further
// change, while the program runs on.
TEST_P(SecondaryWindows, AChangeKeptWhereTheSettingsCannotBeWrittenIsStoredSoonOnceTheyCanBe) {
  std::optional<ProgramWindow> settings;
  ASSERT_NO_FATAL_FAILURE(tick_topmost_where_the_settings_folder_cannot_be_made(settings));
  std::filesystem::remove(settings_folder());
  EXPECT_TRUE(stored(kSettingTopmost, kSettingTrue)) << read_text(settings_file()) << program_says();
  EXPECT_TRUE(program->running()) << program_says();
}

// A change kept while the settings folder could not be made, the folder made possible and the
// program ended at once with no further change, by each way a user ends it: the change is in the
// file when the program has ended, and nothing is said lost.
TEST_P(SecondaryWindows, AChangeKeptWhereTheSettingsCannotBeWrittenIsStoredWhenTheProgramEnds) {
  for (const bool by_menu : {true, false}) {
    SCOPED_TRACE(by_menu ? "ended by the menu's exit" : "ended by the close button");
    std::filesystem::remove_all(dir / "config");
    std::optional<ProgramWindow> settings;
    ASSERT_NO_FATAL_FAILURE(tick_topmost_where_the_settings_folder_cannot_be_made(settings));
    // The toast that says so takes the activation as it shows, on a loaded machine as late as the
    // menu opened next, which then closes: it has come and gone first, as a user sees it go.
    std::optional<ProgramWindow> shown;
    ASSERT_TRUE(eventually([&] { return (shown = toast()).has_value(); })) << "no toast\n" << program_says();
    ASSERT_TRUE(destroyed(*shown)) << "the toast stays\n" << program_says();
    // The settings window closed as a user closes it when done, then the folder made possible.
    click_at(point_in(*settings, kSettingsClose));
    ASSERT_TRUE(destroyed(*settings)) << program_says();
    std::filesystem::remove(settings_folder());
    if (by_menu) {
      ASSERT_NO_FATAL_FAILURE(open_from_menu(MenuItem::Exit));
    } else {
      ASSERT_NO_FATAL_FAILURE(click_caption_button(CaptionButton::Close));
    }
    const ProgramRun& run = wait_for_exit();
    ASSERT_TRUE(run.finished) << run.err;
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(read_setting_in(settings_file(), kSettingTopmost), std::optional<std::string>(kSettingTrue))
        << read_text(settings_file()) << run.err;
    EXPECT_EQ(run.err.find("is not stored at the end"), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace app::end_to_end
