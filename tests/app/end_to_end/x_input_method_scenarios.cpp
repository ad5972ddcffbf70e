// The windows in the locale the program's own users run, Chinese in UTF-8, where GTK serves the
// keys through X's input method: the feedback and settings windows opened and closed again and
// again leave GLib, GTK and GDK without a word. The tests make the locale where the system lacks
// it. Each display the tests have instantiates these (x_keyboard.h).
#include <locale.h>

#include <cstdlib>
#include <filesystem>

#include "tests/app/end_to_end/x_file_dialog.h"
#include "tests/app/end_to_end/x_keyboard.h"

namespace app::end_to_end {

namespace {

constexpr const char* kChineseLocale = "zh_CN.UTF-8";

// Where the program finds the Chinese locale: "" when the system has it, else a folder of
// compiled locales made under `dir` from the system's locale sources (for LOCPATH); nullopt, with
// `why`, when it can be neither.
std::optional<std::string> chinese_locale_path(const TempDir& dir, std::string& why) {
  if (locale_t system = newlocale(LC_ALL_MASK, kChineseLocale, nullptr)) {
    freelocale(system);
    return std::string();
  }
  const std::string folder = dir / "locales";
  std::filesystem::create_directories(folder);
  const std::string command =
      "localedef -i zh_CN -f UTF-8 '" + folder + "/" + kChineseLocale + "' >'" + folder + "/localedef.out' 2>&1";
  // localedef answers 1 for mere warnings: the compiled locale is what counts.
  (void)std::system(command.c_str());
  if (std::filesystem::exists(std::filesystem::path(folder) / kChineseLocale / "LC_CTYPE")) return folder;
  why = "cannot make the locale " + std::string(kChineseLocale) + " (scripts/install-deps installs its sources): " +
        read_text(folder + "/localedef.out");
  return std::nullopt;
}

// Three rounds of opening the feedback window, typing in its message box and closing it by its
// close button, then the same of the settings window. (The window manager's close, Alt+F4, is
// refused by both.) The input method had each of them as its client window; closed, they are
// gone for it too.
TEST_P(Keyboard, WindowsClosedInAChineseLocaleLeaveGtkQuiet) {
  std::string why;
  const std::optional<std::string> locale_path = chinese_locale_path(dir, why);
  ASSERT_TRUE(locale_path.has_value()) << why;
  // The locale as a user's session sets it, with GTK's own choice of input method for it.
  added_environment = {{"LANG", kChineseLocale}, {"LC_ALL", ""},        {"LC_CTYPE", ""},
                       {"GTK_IM_MODULE", ""},    {"XMODIFIERS", ""},    {"LOCPATH", *locale_path}};
  ASSERT_NO_FATAL_FAILURE(start());
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::optional<ProgramWindow> feedback = open_message_box();
    ASSERT_TRUE(feedback.has_value()) << "no feedback window with the keyboard\n" << program_says();
    ASSERT_TRUE(type("ab"));
    click_at(point_in(*feedback, kFeedbackClose));
    ASSERT_TRUE(destroyed(*feedback)) << "the feedback window does not close\n" << program_says();

    const std::optional<ProgramWindow> settings = open_settings();
    ASSERT_TRUE(settings.has_value()) << "no settings window\n" << program_says();
    if (GetParam().window_manager) {
      ASSERT_TRUE(eventually([&] { return active_window(*x) == settings->id; })) << program_says();
    }
    click_at(point_in(*settings, kSettingsClose));
    ASSERT_TRUE(destroyed(*settings)) << "the settings window does not close\n" << program_says();
  }
  // The main window has the keyboard again, and the input method a client window of its own: the
  // menu it opens shows that the program took in what came before.
  const auto [mx, my] = on_window(kMainLeftEdge);
  x->click(mx, my, 3);
  ASSERT_TRUE(wait_for_menu().has_value()) << "no menu\n" << program_says();
  ASSERT_TRUE(keys("Escape"));
  EXPECT_TRUE(wait_until_menu_closed()) << program_says();
  EXPECT_EQ(gtk_complaints(program->err_so_far()), std::vector<std::string>{}) << program_says();
}

}  // namespace

}  // namespace app::end_to_end
