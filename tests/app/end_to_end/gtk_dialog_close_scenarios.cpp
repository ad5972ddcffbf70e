// The system's file dialog closed by Escape, as a user closes it: it goes, the program runs on and
// takes clicks, and nothing of GTK's is said on the standard error (no warning, no critical), the
// second time as the first.
#include <X11/keysym.h>

#include "tests/app/end_to_end/x_file_dialog.h"

namespace app::end_to_end {
namespace {

TEST_P(ProgramOnX, EscapeClosesThePictureFileDialogWithNothingOnTheStandardError) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(open_from_menu(MenuItem::Settings));
  const std::optional<ScreenRect> settings = wait_for_window(kPictureDialogOwnerWidth, kPictureDialogOwnerHeight);
  ASSERT_TRUE(settings.has_value()) << "no settings window\n" << program_says();
  const auto dialog = [&] { return file_dialog_among(windows()); };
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
  x->click(settings->x + kPictureDialogOwnerClose.first, settings->y + kPictureDialogOwnerClose.second, 1);
  EXPECT_TRUE(eventually([&] { return !shown_window(kPictureDialogOwnerWidth, kPictureDialogOwnerHeight).has_value(); }))
      << "the settings window does not close\n" << program_says();
  for (const std::string& line : gtk_complaints(program->err_so_far())) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace app::end_to_end
