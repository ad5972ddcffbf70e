/*
 * Drives the program under test from outside, as a user at an X display would: it starts it as a
 * child process, finds its windows, moves and clicks the pointer, and reads pixels and the
 * settings file. `SetUp()` opens the display before a scenario launches anything, and the launches
 * and window queries after it share that session in `x` and the child in `program`. The window
 * finders go through `windows()`, which asks the X server afresh, so their answers are snapshots;
 * the waiting methods repeat them until they hold or the time limit passes.
 */
#include "tests/app/end_to_end/x_program.h"

#include <algorithm>
#include <cstdlib>

namespace app::end_to_end {

void ProgramOnX::SetUp() {
  const XDisplayUnderTest& under_test = GetParam();
  // An error variable that is set at all fails the test here, before the display's name is looked
  // at.
  if (const char* error = std::getenv(under_test.error_variable)) FAIL() << error;
  const char* name = std::getenv(under_test.display_variable);
  if (name == nullptr || *name == '\0') {
    FAIL() << under_test.display_variable << " is not set: run the tests through scripts/with-test-servers";
  }
  ASSERT_NO_FATAL_FAILURE(open_display(name));
}

void ProgramOnX::open_display(const std::string& name) {
  const XDisplayUnderTest& under_test = GetParam();
  display_name = name;
  x = std::make_unique<XSession>(display_name);
  // Stops before the checks and the pointer move below, which need a connected session.
  ASSERT_TRUE(x->connected()) << "cannot open the X display " << display_name;
  // The scenarios take the display for what it is meant to be: a notification area where the
  // desktop has one, none on the bare display.
  ASSERT_EQ(x->notification_area_present(), under_test.notification_area) << "on " << display_name;
  // `program_environment()` names this file as the program's audio, so it has to exist before any
  // launch.
  ASSERT_TRUE(write_bin_tone(dir / "tone.wav", kToneBin, kToneAmplitude, 2.0));
  // The pointer away from where the program's windows come, wherever the last test left it.
  x->move_pointer(x->screen().width / 2, 5);
}

std::map<std::string, std::string> ProgramOnX::program_environment() const {
  // (The test X servers have no accessibility bus for GTK to look for.)
  std::map<std::string, std::string> environment{{"DISPLAY", display_name},
                                                 {"VELMORA_DISPLAY", "gtk"},
                                                 {"NO_AT_BRIDGE", "1"},
                                                 {"VELMORA_AUDIO", "file:" + dir / "tone.wav"},
                                                 {"VELMORA_CLOCK", ""},
                                                 {"XDG_CONFIG_HOME", dir / "config"}};
  // A test's own value replaces the default of the same name; a plain insert would keep the
  // default.
  for (const auto& [name, value] : added_environment) environment.insert_or_assign(name, value);
  return environment;
}

void ProgramOnX::write_settings(const std::map<std::string, std::string>& settings) const {
  const std::string path = settings_file();
  // Opening an output file creates no folders, so the parent has to be there first.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream file(path);
  // Each entry becomes a section with the single key `zhi`: {"a", "1"} gives "[a]" and below it
  // "zhi=1". The file is truncated on opening, so settings from an earlier call are gone.
  for (const auto& [section, value] : settings) file << "[" << section << "]\nzhi=" << value << "\n";
}

void ProgramOnX::launch(const std::vector<std::string>& command) {
  x->wait_until_gone_windows_are_let_go();
  // The new child is made before the assignment destroys the one `program` held. A test that
  // launches again without wanting both to run at once resets `program` first, as the keyboard
  // scenarios do.
  program = std::make_unique<ChildProgram>(std::vector<std::string>{}, program_environment(), dir, command);
  ASSERT_TRUE(program->started()) << "cannot start " << command.front();
}

void ProgramOnX::launch_offered_an_update(const UpdateService& service) {
  // GTEST_SKIP returns from this method only and is no fatal failure, so ASSERT_NO_FATAL_FAILURE
  // around the call does not stop the caller.
  if (!service.failure().empty()) GTEST_SKIP() << service.failure();
  std::filesystem::create_directories(dir / "bin");
  // Without the overwrite option, copy_file reports an error when a copy is already there, as
  // after an earlier call in the same folder.
  std::filesystem::copy_file(kProgramPath, program_copy(), std::filesystem::copy_options::overwrite_existing);
  // The service's address goes into `program.ini` beside the settings file, and it is written
  // before the launch so that the program can find it as it starts.
  const std::filesystem::path config = std::filesystem::path(settings_file()).parent_path() / "program.ini";
  std::filesystem::create_directories(config.parent_path());
  std::ofstream(config) << "[program]\nservice_base_url=" << service.base_url() << "\n";
  std::string why;
  const std::vector<std::string> command = trusting_command(service.certificate(), dir, program_copy(), why);
  // An empty command means that none could be made; `why` then holds the reason.
  if (command.empty()) GTEST_SKIP() << why;
  ASSERT_NO_FATAL_FAILURE(launch(command));
}

void ProgramOnX::start() {
  // A fatal failure inside `launch()` only returns from there; the macro ends `start()` too,
  // instead of letting it wait for windows of a program that did not start.
  ASSERT_NO_FATAL_FAILURE(launch());
  // The start-up picture shows over the window and goes when the spectrum starts.
  ASSERT_TRUE(eventually([&] { return shown_window(kStartupPictureWidth, kStartupPictureHeight).has_value(); }))
      << "no start-up picture\n" << program_says();
  // This has to follow the wait for the picture: "no picture shown" also holds before the picture
  // first appears, so alone it could pass too early.
  ASSERT_TRUE(eventually([&] {
    const std::optional<ProgramWindow> main = main_window();
    return main && main->viewable && !shown_window(kStartupPictureWidth, kStartupPictureHeight);
  })) << "the spectrum did not start\n" << program_says();
}

std::vector<ProgramWindow> ProgramOnX::windows() const {
  // A program that ended or was never started has no windows here, so the finders answer nullopt
  // and need no check of their own.
  return program && program->running() ? x->windows_of(program->pid()) : std::vector<ProgramWindow>{};
}

std::optional<ProgramWindow> ProgramOnX::main_window() const {
  for (const ProgramWindow& w : windows()) {
    // Known by its title, and returned even while hidden; callers that need it on the screen test
    // `viewable`, as `start()` does.
    if (w.title == kProgramTitle && !w.embedded) return w;
  }
  return std::nullopt;
}

std::optional<ProgramWindow> ProgramOnX::shown_window(int width, int height) const {
  for (const ProgramWindow& w : windows()) {
    // The size has to match exactly and the first match wins, so two shown windows of one size
    // cannot be told apart here.
    if (w.viewable && !w.embedded && w.rect.width == width && w.rect.height == height) return w;
  }
  return std::nullopt;
}

namespace {
// A menu of the program's, shown or hidden.
bool is_menu(const ProgramWindow& w) { return !w.embedded && w.rect.width == kMenuWidth && w.title != kProgramTitle; }
}  // namespace

std::optional<ProgramWindow> ProgramOnX::menu() const {
  for (const ProgramWindow& w : windows()) {
    // `is_menu` goes by the width and leaves the height open, so a menu of any length is found.
    if (w.viewable && is_menu(w)) return w;
  }
  return std::nullopt;
}

std::optional<ProgramWindow> ProgramOnX::toast() const { return shown_window(kToastWidth, kToastHeight); }

std::optional<ProgramWindow> ProgramOnX::icon() const {
  for (const ProgramWindow& w : windows()) {
    // Looks for just the embedded windows that the other finders pass over.
    if (w.viewable && w.embedded) return w;
  }
  return std::nullopt;
}

ScreenRect ProgramOnX::main_rect() const {
  const std::optional<ProgramWindow> main = main_window();
  // Without a main window this is a default rectangle, not an error; where that matters, test
  // `main_window()` first.
  return main ? main->rect : ScreenRect{};
}

std::pair<int, int> ProgramOnX::on_window(std::pair<int, int> point) const {
  const ScreenRect rect = main_rect();
  // From window to screen coordinates: with the window at (300, 200), the point {100, 60} becomes
  // (400, 260).
  return {rect.x + point.first, rect.y + point.second};
}

std::optional<ProgramWindow> ProgramOnX::wait_for_menu_window() const {
  std::optional<ProgramWindow> shown;
  // The result of `eventually` can be dropped, since `shown` keeps the last poll's answer: the
  // menu, or nullopt when the limit passed.
  eventually([&] { return (shown = menu()).has_value(); });
  return shown;
}

std::optional<ScreenRect> ProgramOnX::wait_for_menu() const {
  const std::optional<ProgramWindow> shown = wait_for_menu_window();
  return shown ? std::optional<ScreenRect>(shown->rect) : std::nullopt;
}

std::optional<ScreenRect> ProgramOnX::wait_for_window(int width, int height) const {
  std::optional<ScreenRect> place;
  eventually([&] {
    const std::optional<ProgramWindow> shown = shown_window(width, height);
    // Taken from the same poll that found the window, so no second query can miss it; `place`
    // stays empty when it never shows.
    if (shown) place = shown->rect;
    return shown.has_value();
  });
  return place;
}

bool ProgramOnX::wait_until_menu_closed() const {
  std::vector<ProgramWindow> now;
  const bool closed = eventually([&] {
    now = windows();
    // Holds for an empty list too, so a program that has ended counts as having its menu closed.
    return std::none_of(now.begin(), now.end(), [](const ProgramWindow& w) { return w.viewable && is_menu(w); });
  });
  if (!closed) return false;
  // The closed menu is among the hidden ones, however soon it closed.
  for (const ProgramWindow& w : now) {
    // `now` still holds the last poll's windows, hidden ones included. Waiting on each hidden
    // menu's id covers one that closed before the first poll.
    if (is_menu(w)) x->wait_until_unmanaged(w.id);
  }
  return true;
}

bool ProgramOnX::destroyed(const ProgramWindow& window) const {
  const bool gone = eventually([&] {
    for (const ProgramWindow& w : windows()) {
      // Goes by the id alone, so a window that is merely hidden is not destroyed yet, while an
      // ended program has lost all of its windows.
      if (w.id == window.id) return false;
    }
    return true;
  });
  if (gone) x->wait_until_gone_windows_are_let_go();
  return gone;
}

bool ProgramOnX::stored(const char* section, const std::string& value) const {
  // The file is read again at each poll, because the program writes it in its own time.
  return eventually([&] { return read_setting_in(settings_file(), section) == value; });
}

void ProgramOnX::click_menu_item(const ScreenRect& menu, MenuItem item) {
  // The centre is relative to the menu. With the menu at (400, 260) and a centre of (60, 90), the
  // pointer enters at (460, 264) and the click lands on (460, 350).
  const auto [x_in, y_in] = menu_item_centre(item);
  // Through the menu to the item, as a hand goes: the menu follows the pointer's way in.
  x->move_pointer(menu.x + x_in, menu.y + 4);
  // Leaves the program time to handle the move before the click arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  x->click(menu.x + x_in, menu.y + y_in, 1);
}

void ProgramOnX::open_from_menu(MenuItem item) {
  const auto [mx, my] = on_window({100, 60});
  x->click(mx, my, 3);
  const std::optional<ScreenRect> menu = wait_for_menu();
  // Returns here when no menu came, so the dereference below always has a rectangle.
  ASSERT_TRUE(menu.has_value()) << "no menu\n" << program_says();
  click_menu_item(*menu, item);
}

void ProgramOnX::click_caption_button(CaptionButton button) {
  // In over the window's empty middle, as a hand comes, so that the strip shows.
  const auto [middle_x, middle_y] = on_window({kWindowWidth / 2, kTitleStripHeight + 20});
  x->move_pointer(middle_x, middle_y);
  const auto [bx, by] = on_window(caption_button_centre(button));
  const auto [lx, ly] = on_window(kLogoTilePoint);
  // The logo's red pixel is the sign that the strip is drawn; the click waits for it, because the
  // button belongs to the strip.
  ASSERT_TRUE(eventually([&] { return is_logo_red(x->pixel(lx, ly)); }))
      << "the title strip does not show\n" << program_says();
  x->click(bx, by, 1);
}

std::vector<std::uint32_t> ProgramOnX::still_pixels(const ScreenRect& rect) const {
  std::vector<std::uint32_t> now;
  // Two reads half a second apart have to be equal. An empty read never counts as still, and when
  // the limit passes the caller gets the last read, which may be empty or still changing.
  eventually([&] {
    const std::vector<std::uint32_t> before = x->pixels(rect);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    now = x->pixels(rect);
    return !now.empty() && now == before;
  });
  return now;
}

std::string ProgramOnX::program_says() const {
  // An ended program's words can still be read, since `program` stays set until a test resets it.
  return program ? "the program's standard error:\n" + program->err_so_far() : std::string("(no program)");
}

// Call it only after a launch: `program` has to be set.
const ProgramRun& ProgramOnX::wait_for_exit() { return program->wait(kAnswerLimit); }

// Has the form gtest takes for naming a parameter's tests; such names have to be unique and made
// of letters, digits and underscores.
std::string display_name_of(const ::testing::TestParamInfo<XDisplayUnderTest>& info) { return info.param.name; }

}  // namespace app::end_to_end
