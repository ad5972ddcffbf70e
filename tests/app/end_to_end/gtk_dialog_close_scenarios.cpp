// The system's file dialog closed by Escape, as a user closes it: it goes, the program runs on and
// takes clicks, and nothing of GTK's is said on the standard error (no warning, no critical), the
// second time as the first.
#include <X11/keysym.h>

#include <sstream>

#include "tests/app/end_to_end/x_program.h"

namespace app::end_to_end {
namespace {

// The settings window, the middle of its background picture swatch and of its close button.
constexpr int kSettingsWindowWidth = 550;
constexpr int kSettingsWindowHeight = 670;
constexpr std::pair<int, int> kPictureSwatch{230, 264};
constexpr std::pair<int, int> kSettingsClose{532, 23};

TEST_P(ProgramOnX, EscapeClosesThePictureFileDialogWithNothingOnTheStandardError) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(open_from_menu(MenuItem::Settings));
  const std::optional<ScreenRect> settings = wait_for_window(kSettingsWindowWidth, kSettingsWindowHeight);
  ASSERT_TRUE(settings.has_value()) << "no settings window\n" << program_says();
  // The dialog: the program's window that shows besides the main and the settings window.
  const auto dialog = [&]() -> std::optional<ProgramWindow> {
    for (const ProgramWindow& w : windows()) {
      const bool settings_window = w.rect.width == kSettingsWindowWidth && w.rect.height == kSettingsWindowHeight;
      if (w.viewable && !w.embedded && w.title != kProgramTitle && !settings_window) return w;
    }
    return std::nullopt;
  };
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    x->click(settings->x + kPictureSwatch.first, settings->y + kPictureSwatch.second, 1);
    std::optional<ProgramWindow> shown;
    ASSERT_TRUE(eventually([&] { return (shown = dialog()).has_value(); })) << "no file dialog\n" << program_says();
    // Over the dialog: without a window manager the keyboard goes where the pointer is.
    x->move_pointer(shown->rect.x + shown->rect.width / 2, shown->rect.y + shown->rect.height / 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x->type_key(XK_Escape);
    ASSERT_TRUE(eventually([&] { return !dialog().has_value(); })) << "the dialog stays\n" << program_says();
    // A hand takes a moment to come back to the window, which the window manager activates again.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  // The program answers: the settings window's close button closes it.
  x->click(settings->x + kSettingsClose.first, settings->y + kSettingsClose.second, 1);
  EXPECT_TRUE(eventually([&] { return !shown_window(kSettingsWindowWidth, kSettingsWindowHeight).has_value(); }))
      << "the settings window does not close\n" << program_says();
  // dconf's words that it cannot store the dialog's own settings, for want of a session bus on
  // the test servers, are no fault of the program's.
  std::istringstream said(program->err_so_far());
  for (std::string line; std::getline(said, line);) {
    if (line.find("dconf-WARNING") != std::string::npos) continue;
    for (const char* word : {"-CRITICAL", "-WARNING"}) EXPECT_EQ(line.find(word), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace app::end_to_end
