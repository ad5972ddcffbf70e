// Settings that cannot be written, as a user meets them on an X display: with the settings folder
// unwritable (a file stands where it should be, which stops root too), ticking a box says so on
// standard error and on the toast, and the program runs on with the change in use; once the folder
// can be made again, the next change stores every change made meanwhile too; with the folder
// removed while the program runs, the next change makes it again and is stored there; a
// settings file that is a symbolic link stays one, the file it leads to getting each change. Each
// display the tests have instantiates these (xvfb_end_to_end_test.cpp,
// desktop_end_to_end_test.cpp).
#include <filesystem>
#include <fstream>

#include "tests/app/end_to_end/x_secondary_windows.h"

namespace app::end_to_end {
namespace {

constexpr const char* kNotStoredLine = "velmora: the setting zzzq cannot be stored: its folder ";

TEST_P(SecondaryWindows, ABoxTickedWhereTheSettingsCannotBeWrittenIsSaidStaysInUseAndIsStoredOnceItCanBe) {
  const std::filesystem::path folder = std::filesystem::path(settings_file()).parent_path();
  std::filesystem::create_directories(folder.parent_path());
  std::ofstream(folder) << "a file where the settings folder should be";
  ASSERT_NO_FATAL_FAILURE(start());
  const std::optional<ProgramWindow> settings = open_settings();
  ASSERT_TRUE(settings.has_value()) << "no settings window\n" << program_says();

  click_at(point_in(*settings, kTopmostBox));
  EXPECT_TRUE(eventually([&] { return program->err_so_far().find(kNotStoredLine) != std::string::npos; }))
      << program_says();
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

}  // namespace
}  // namespace app::end_to_end
