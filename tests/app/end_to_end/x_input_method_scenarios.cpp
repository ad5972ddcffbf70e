// The windows in the locale the program's own users run, Chinese in UTF-8, where GTK serves the
// keys through X's input method: the feedback and settings windows opened and closed again and
// again leave GLib, GTK and GDK without a word. The tests make the locale where the system lacks
// it. And a real input method, IBus with its pinyin engine (x_pinyin_input_method.h), through
// GTK's IBus module and through X's input method: pinyin typed into a box and not yet picked ends
// with the box's focus. Each display the tests have instantiates these (x_keyboard.h).
#include <locale.h>

#include <cstdlib>
#include <filesystem>

#include "tests/app/end_to_end/x_file_dialog.h"
#include "tests/app/end_to_end/x_keyboard.h"
#include "tests/app/end_to_end/x_pinyin_input_method.h"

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

// Pinyin typed into the message box and not yet picked belongs to the message box: a click into
// the QQ box ends it there (its candidate window goes), and the digits typed into the QQ box go in
// whole; typed again and the feedback window closed, its candidate window goes with the window.
// Reopened, the message box takes pinyin as before. Through GTK's IBus module and through X's input
// method alike.
TEST_P(Keyboard, PinyinNotYetPickedEndsWithItsBox) {
  std::string why;
  if (!PinyinInputMethod::installed(why)) GTEST_SKIP() << why;
  PinyinInputMethod ime(*x, display_name, dir);
  ASSERT_TRUE(ime.start()) << ime.says();
  const std::pair<const char*, std::map<std::string, std::string>> routes[] = {
      {"GTK's IBus module", {{"GTK_IM_MODULE", "ibus"}, {"XMODIFIERS", ""}}},
      {"X's input method", {{"GTK_IM_MODULE", "xim"}, {"XMODIFIERS", "@im=ibus"}}},
  };
  for (const auto& [route, environment] : routes) {
    SCOPED_TRACE(route);
    added_environment = environment;
    ASSERT_NO_FATAL_FAILURE(start());
    std::optional<ProgramWindow> feedback = open_message_box();
    ASSERT_TRUE(feedback.has_value()) << "no feedback window with the keyboard\n" << program_says();
    // The pointer off the place where the candidate window comes: on bare X the keyboard follows it.
    const auto pointer_aside = [&] {
      const auto [px, py] = point_in(*feedback, kFeedbackFreeSpot);
      x->move_pointer(px, py);
    };
    pointer_aside();
    ASSERT_TRUE(type("nihao"));
    ASSERT_TRUE(eventually([&] { return ime.candidates_shown(); })) << "no candidates\n" << ime.says();
    click_at(point_in(*feedback, kContactBox));
    EXPECT_TRUE(eventually([&] { return !ime.candidates_shown(); })) << "the candidate window stays";
    ASSERT_TRUE(type("123"));
    EXPECT_EQ(message_box_text("123"), "123") << reads_say();

    click_at(point_in(*feedback, kMessageBox));
    pointer_aside();
    ASSERT_TRUE(type("nihao"));
    ASSERT_TRUE(eventually([&] { return ime.candidates_shown(); })) << "no candidates\n" << ime.says();
    click_at(point_in(*feedback, kFeedbackClose));
    ASSERT_TRUE(destroyed(*feedback)) << "the feedback window does not close\n" << program_says();
    EXPECT_TRUE(eventually([&] { return !ime.candidates_shown(); })) << "the candidate window stays";

    feedback = open_message_box();
    ASSERT_TRUE(feedback.has_value()) << "no feedback window with the keyboard\n" << program_says();
    pointer_aside();
    ASSERT_TRUE(type("nihao"));
    ASSERT_TRUE(eventually([&] { return ime.candidates_shown(); })) << "no candidates\n" << ime.says();
    ASSERT_TRUE(keys("space"));
    const std::string picked = reinterpret_cast<const char*>(u8"你好");
    EXPECT_EQ(message_box_text(picked), picked) << reads_say();
    program.reset();
  }
}

}  // namespace

}  // namespace app::end_to_end
