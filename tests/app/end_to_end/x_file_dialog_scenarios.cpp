// A background picture picked as a user who knows its path picks it: in the system's file dialog
// the path is typed (typing a path opens the dialog's location bar) and Return pressed. The pick
// takes, nothing of GTK's is said on the standard error, and the second pick goes as the first.
#include <X11/keysym.h>
#include <png.h>

#include <cstdint>
#include <vector>

#include "tests/app/end_to_end/x_file_dialog.h"
#include "tests/app/end_to_end/x_keyboard.h"

namespace app::end_to_end {
namespace {

// The settings file's section of the background picture's path.
constexpr const char* kSettingPicture = "pinpuyans5";

// A picture of one colour (0xRRGGBB), as a PNG file.
bool write_picture(const std::string& path, std::uint32_t rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 64;
  image.height = 32;
  image.format = PNG_FORMAT_RGB;
  const std::vector<std::uint8_t> pixels = [&] {
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t i = 0; i < image.width * image.height; ++i) {
      bytes.insert(bytes.end(), {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                 static_cast<std::uint8_t>(rgb)});
    }
    return bytes;
  }();
  return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

TEST_P(ProgramOnX, APathTypedInTheFileDialogsLocationBarPicksThePictureWithNothingOnTheStandardError) {
  // On the bare X server the path typed in the location bar does not reach it whole: GTK's list of
  // completions loses keys there, and the dialog is left open. A desktop has a window manager.
  if (!GetParam().window_manager) GTEST_SKIP() << "the location bar is typed into on a desktop";
  const std::vector<std::string> pictures = {dir / "first.png", dir / "second.png"};
  ASSERT_TRUE(write_picture(pictures[0], 0x3366CC));
  ASSERT_TRUE(write_picture(pictures[1], 0xCC6633));
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(open_from_menu(MenuItem::Settings));
  const std::optional<ScreenRect> settings = wait_for_window(kPictureDialogOwnerWidth, kPictureDialogOwnerHeight);
  ASSERT_TRUE(settings.has_value()) << "no settings window\n" << program_says();
  for (const std::string& picture : pictures) {
    SCOPED_TRACE(picture);
    x->click(settings->x + kPictureSwatch.first, settings->y + kPictureSwatch.second, 1);
    std::optional<ProgramWindow> shown;
    ASSERT_TRUE(eventually([&] { return (shown = file_dialog_among(windows())).has_value(); }))
        << "no file dialog\n" << program_says();
    // Over the dialog, which has the keyboard once the window manager has made it the active
    // window.
    x->move_pointer(shown->rect.x + shown->rect.width / 2, shown->rect.y + shown->rect.height / 2);
    ASSERT_TRUE(eventually([&] { return active_window(*x) == shown->id; }))
        << "the dialog is not the active window\n" << program_says();
    // Typed as a hand types a path it knows, Return and all.
    x->type_text(picture);
    x->type_key(XK_Return);
    EXPECT_TRUE(eventually([&] { return !file_dialog_among(windows()).has_value(); }))
        << "the dialog stays\n" << program_says();
    EXPECT_TRUE(eventually([&] { return read_setting_in(settings_file(), kSettingPicture) == picture; }))
        << "the picture was not picked\n" << read_text(settings_file()) << program_says();
    // The next click goes to the settings window once the dialog is off the screen, frame and all.
    ASSERT_TRUE(destroyed(*shown)) << "the dialog is hidden, not destroyed\n" << program_says();
  }
  for (const std::string& line : gtk_complaints(program->err_so_far())) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace app::end_to_end
