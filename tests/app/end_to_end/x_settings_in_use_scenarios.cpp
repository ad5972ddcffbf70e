// The settings window shows what the main window runs on, as a user sees it on an X display: from
// a settings file with bad values (the main window runs on the defaults) it shows just what
// restoring the defaults then shows, pixel for pixel. A settings file that is no file (a named
// pipe, a link to a device) is not waited on nor read without end: the program comes up as usual
// on the defaults and says the file cannot be read. Each display the tests have instantiates
// these (xvfb_end_to_end_test.cpp, desktop_end_to_end_test.cpp).
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "tests/app/end_to_end/x_secondary_windows.h"

namespace app::end_to_end {
namespace {

// The settings window's rows from the background kinds to the bar width and its value: the
// background swatches and their marks, the opacity slider and its value, the lists, the width
// and bar width sliders and their values.
constexpr ScreenRect kRowsInUse{100, 240, 445, 260};

// The most resident memory a process has had, in KiB (its status's VmHWM); 0 when unknown.
long peak_resident_kib(pid_t pid) {
  std::istringstream status(read_text("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return 0;
}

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

// The program started with a settings file that is no file comes up in the time a start with no
// settings file takes (measured first, with the memory it peaks at), runs on the defaults, says the
// file cannot be read (on standard error and on the toast) and keeps to the memory of that start;
// the close button ends it as usual, and the thing in the file's place is still there.
TEST_P(SecondaryWindows, ASettingsFileThatIsNoFileIsNotWaitedOnNorReadWithoutEnd) {
  const std::filesystem::path file = settings_file();
  std::filesystem::create_directories(file.parent_path());
  // How long until the main window shows; fails the test when it never does.
  const auto time_to_main_window = [&]() -> std::chrono::steady_clock::duration {
    const auto launched = std::chrono::steady_clock::now();
    launch();
    const bool shown = eventually([&] {
      const std::optional<ProgramWindow> main = main_window();
      return main && main->viewable;
    });
    EXPECT_TRUE(shown) << "no main window\n" << program_says();
    return std::chrono::steady_clock::now() - launched;
  };
  const auto spectrum_runs = [&] {
    return eventually([&] {
      const std::optional<ProgramWindow> main = main_window();
      return main && main->viewable && !shown_window(kStartupPictureWidth, kStartupPictureHeight);
    });
  };
  const auto end_by_the_close_button = [&] {
    ASSERT_NO_FATAL_FAILURE(click_caption_button(CaptionButton::Close));
    const ProgramRun& run = wait_for_exit();
    EXPECT_TRUE(run.finished && run.exit_code == 0) << run.err;
  };

  const auto usual_time = time_to_main_window();
  ASSERT_TRUE(spectrum_runs()) << program_says();
  const long usual_peak = peak_resident_kib(program->pid());
  ASSERT_GT(usual_peak, 0);
  ASSERT_NO_FATAL_FAILURE(end_by_the_close_button());

  struct Case {
    const char* name;
    std::function<void()> make;
    std::filesystem::file_type type;
  };
  const Case cases[] = {
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, std::filesystem::file_type::fifo},
      {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); },
       std::filesystem::file_type::character},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    c.make();
    const auto taken = time_to_main_window();
    EXPECT_LT(taken, 2 * usual_time + std::chrono::seconds(5))
        << "the usual start took " << std::chrono::duration_cast<std::chrono::milliseconds>(usual_time).count()
        << " ms\n" << program_says();
    EXPECT_TRUE(eventually([&] { return toast().has_value(); })) << "nothing said on the screen\n" << program_says();
    ASSERT_TRUE(spectrum_runs()) << program_says();
    EXPECT_NE(program->err_so_far().find("velmora: the settings file " + file.string() + " cannot be read"),
              std::string::npos)
        << program_says();
    EXPECT_EQ(main_rect().width, kWindowWidth) << "the main window runs on the default width";
    // A while of running, as a user would: no memory grows beyond a usual start's.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long peak = peak_resident_kib(program->pid());
    EXPECT_LT(peak, usual_peak + 64 * 1024) << "the usual start peaked at " << usual_peak << " KiB";
    ASSERT_NO_FATAL_FAILURE(end_by_the_close_button());
    EXPECT_EQ(std::filesystem::status(file).type(), c.type) << "written over";
  }
}

}  // namespace
}  // namespace app::end_to_end
