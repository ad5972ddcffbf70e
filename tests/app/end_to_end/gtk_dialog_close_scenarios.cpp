// The system's file dialog closed by Escape, as a user closes it: it goes, the program runs on and
// takes clicks, and nothing of GTK's is said on the standard error (no warning, no critical), the
// second time as the first.
#include <X11/keysym.h>

#include "tests/app/end_to_end/x_file_dialog.h"
#include "tests/app/end_to_end/x_keyboard.h"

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
    // Each time a little way along the swatch from the time before: the dialog comes and goes
    // within the double-click time, and a second press where the first was would be a double
    // click, which opens nothing.
    x->click(settings->x + kPictureSwatch.first + (time - 1) * 10, settings->y + kPictureSwatch.second, 1);
    std::optional<ProgramWindow> shown;
    ASSERT_TRUE(eventually([&] { return (shown = dialog()).has_value(); })) << "no file dialog\n" << program_says();
    // Over the dialog: without a window manager the keyboard goes where the pointer is. A window
    // manager gives it the keyboard when it makes it the active window.
    x->move_pointer(shown->rect.x + shown->rect.width / 2, shown->rect.y + shown->rect.height / 2);
    if (GetParam().window_manager) {
      ASSERT_TRUE(eventually([&] { return active_window(*x) == shown->id; }))
          << "the dialog is not the active window\n" << program_says();
    }
    x->type_key(XK_Escape);
    ASSERT_TRUE(eventually([&] { return !dialog().has_value(); })) << "the dialog stays\n" << program_says();
    // The next click goes to the settings window once the dialog is off the screen, frame and all.
    ASSERT_TRUE(destroyed(*shown)) << "the dialog is hidden, not destroyed\n" << program_says();
  }
  // The program answers: the settings window's close button closes it.
  x->click(settings->x + kPictureDialogOwnerClose.first, settings->y + kPictureDialogOwnerClose.second, 1);
  EXPECT_TRUE(eventually([&] { return !shown_window(kPictureDialogOwnerWidth, kPictureDialogOwnerHeight).has_value(); }))
      << "the settings window does not close\n" << program_says();
  for (const std::string& line : gtk_complaints(program->err_so_far())) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace app::end_to_end
