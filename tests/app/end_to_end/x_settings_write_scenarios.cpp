// Settings that cannot be written, as a user meets them on an X display: with the settings folder
// unwritable (a file stands where it should be, which stops root too), ticking a box says so on
// standard error and on the toast, and the program runs on with the change in use; with the
// folder removed while the program runs, the next change makes it again and is stored there. Each
// display the tests have instantiates these (xvfb_end_to_end_test.cpp,
// desktop_end_to_end_test.cpp).
#include <filesystem>
#include <fstream>

#include "tests/app/end_to_end/x_secondary_windows.h"

namespace app::end_to_end {
namespace {

constexpr const char* kNotStoredLine = "velmora: the setting zzzq cannot be stored: its folder ";

TEST_P(SecondaryWindows, ABoxTickedWhereTheSettingsCannotBeWrittenIsSaidAndStaysInUse) {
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

}  // namespace
}  // namespace app::end_to_end
