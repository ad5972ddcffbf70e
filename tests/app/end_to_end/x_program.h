// The program started as a user starts it on an X display (the built executable in a child
// process, through the GTK back end, recording a tone from a WAV file, with a settings folder of
// its own), and what the tests know of its windows' layout to find their parts on the screen.
// The scenarios (x_program_scenarios.cpp) run on each display the tests have; the two displays
// differ only in the DISPLAY the program is given.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "tests/app/end_to_end/end_to_end_support.h"
#include "tests/app/end_to_end/update_service.h"
#include "tests/app/end_to_end/x_session.h"

namespace app::end_to_end {

// The main window's title, by which the X server names it.
inline const std::string kProgramTitle = reinterpret_cast<const char*>(u8"Velmora频谱");

// The start-up picture's window, shown over the window until the spectrum starts.
inline constexpr int kStartupPictureWidth = 324;
inline constexpr int kStartupPictureHeight = 150;

// The title strip (shown while the pointer is over the window): the logo, a red tile 24 pixels
// square at (15, 13) with bars on it, and the caption buttons, 32 wide from 105 pixels left of the
// window's right edge and 22 high from y = 14: menu, park, close.
inline constexpr int kTitleStripHeight = 50;
// A point of the logo's tile above its bars and inside its rounded corners.
inline constexpr std::pair<int, int> kLogoTilePoint{22, 18};
// The tile's red (shades of 0xD62E50 from its top down) on the screen; nothing else of the
// window, dark grey, nor of either desktop is so red.
inline bool is_logo_red(std::uint32_t rgb) {
  const std::uint32_t red = (rgb >> 16) & 0xFF;
  const std::uint32_t green = (rgb >> 8) & 0xFF;
  const std::uint32_t blue = rgb & 0xFF;
  return red >= 0x90 && green <= 0x60 && blue <= 0x70;
}
enum class CaptionButton { Menu = 1, Park = 2, Close = 3 };
inline std::pair<int, int> caption_button_centre(CaptionButton button) {
  return {kWindowWidth - 105 + 16 + 32 * (static_cast<int>(button) - 1), 25};
}

// The pop-up menu: 170 wide; items 38 high, the separator 10, under a border of 1 and a pixel:
// settings, lock, help, feedback, spectrum, separator, about, exit.
inline constexpr int kMenuWidth = 170;
enum class MenuItem { Settings = 1, Lock, Help, Feedback, Spectrum, Separator, About, Exit };
inline std::pair<int, int> menu_item_centre(MenuItem item) {
  const int index = static_cast<int>(item);
  const int above = index > static_cast<int>(MenuItem::Separator) ? (index - 2) * 38 + 10 : (index - 1) * 38;
  return {kMenuWidth / 2, 2 + above + 19};
}

// The toast, centred in the work area.
inline constexpr int kToastWidth = 320;
inline constexpr int kToastHeight = 120;

// The settings file's sections the tests write, and the truth words.
inline constexpr const char* kSettingAutoHide = "sfkbyc";
inline constexpr const char* kSettingOpacity = "cktmd";
inline constexpr const char* kSettingTrue = "zhen";

// The value of a section of the settings file (its one key, "zhi"); nullopt when the file has no
// such section or key.
inline std::optional<std::string> read_setting_in(const std::string& path, const std::string& section) {
  std::istringstream file(read_text(path));
  bool in_section = false;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      in_section = line == "[" + section + "]";
    } else if (in_section && line.starts_with("zhi=")) {
      return line.substr(4);
    }
  }
  return std::nullopt;
}

class ProgramOnX : public ::testing::TestWithParam<XDisplayUnderTest> {
 protected:
  // The display under test, as scripts/with-test-servers names it (open_display).
  void SetUp() override;
  // Opens the test's connection to the display `name`, which is to be what the display under test
  // is meant to be (a notification area where the desktop has one), and readies the tone.
  void open_display(const std::string& name);

  // The environment that runs the program on the display under test, recording the tone.
  std::map<std::string, std::string> program_environment() const;
  // Writes the settings file with `settings` (section: value) before the program starts.
  void write_settings(const std::map<std::string, std::string>& settings) const;
  std::string settings_file() const { return settings_file_under(dir / "config"); }

  // Starts the program and waits until its spectrum runs: the window shown and the start-up
  // picture gone. Like click_caption_button, it fails the test when it cannot: call it in
  // ASSERT_NO_FATAL_FAILURE.
  void start();
  // Starts the program by `command` (ChildProgram) and waits for nothing.
  void launch(const std::vector<std::string>& command = {kProgramPath});
  // Launches a copy of the program (program_copy(): an update would replace that, in a folder of
  // the test's own) whose configuration names `service`, in a process where the service's
  // certificate is one of the system's (trusting_command). Skips the test where that cannot be.
  void launch_offered_an_update(const UpdateService& service);
  std::string program_copy() const { return dir / "bin/velmora"; }

  // The program's windows now; the main window, the menu, the toast and the start-up picture
  // when they show, and the icon when a notification area has taken it in.
  std::vector<ProgramWindow> windows() const;
  std::optional<ProgramWindow> main_window() const;
  std::optional<ProgramWindow> shown_window(int width, int height) const;
  std::optional<ProgramWindow> menu() const;
  std::optional<ProgramWindow> toast() const;
  std::optional<ProgramWindow> icon() const;

  // The main window's place; an empty rectangle while it has none.
  ScreenRect main_rect() const;
  // A point of the main window (window pixels) on the screen.
  std::pair<int, int> on_window(std::pair<int, int> point) const;
  // Waits until the menu shows; the menu, or its place.
  std::optional<ProgramWindow> wait_for_menu_window() const;
  std::optional<ScreenRect> wait_for_menu() const;
  // Waits until a window of the size shows; its place.
  std::optional<ScreenRect> wait_for_window(int width, int height) const;
  // Waits until no menu shows, and then until the window manager has let go of the menus: a menu
  // is hidden when it closes, not destroyed, and the window manager's frame around it stays on
  // the screen until then, where it takes a press meant for what lies under the menu.
  bool wait_until_menu_closed() const;
  // The program has done closing `window`: the X server has it no more. A window closed by a press
  // on its close button leaves the screen before the program destroys it; until then GTK still
  // takes a press elsewhere for part of that first press (whose release went with the window) and
  // gives it to the closed window, where it is lost. And the window manager has let go of it: its
  // frame stays on the screen until then, over whatever lay under the window, and takes a click
  // there (on a loaded machine the window manager can take seconds). The next click waits for this.
  bool destroyed(const ProgramWindow& window) const;
  // The settings file's `section` holds `value`, once the program has written it.
  bool stored(const char* section, const std::string& value) const;
  // Clicks an item of the shown menu.
  void click_menu_item(const ScreenRect& menu, MenuItem item);
  // Opens the menu by a right click on the window and clicks its item; fails the test when the
  // menu does not open.
  void open_from_menu(MenuItem item);
  // Shows the title strip (the pointer over the window, away from its controls) and clicks a
  // caption button.
  void click_caption_button(CaptionButton button);

  // The screen's pixels of `rect` once they stand still (read twice, a while apart, the same);
  // empty when they cannot be read.
  std::vector<std::uint32_t> still_pixels(const ScreenRect& rect) const;

  // The program's own words so far, for a failure's message.
  std::string program_says() const;

  // Waits for the program to end by itself; its run.
  const ProgramRun& wait_for_exit();

  TempDir dir;
  // Variables a test adds to the program's environment (or changes in it), for the next launch.
  std::map<std::string, std::string> added_environment;
  std::string display_name;
  std::unique_ptr<XSession> x;
  std::unique_ptr<ChildProgram> program;
};

// The test's name part for a display.
std::string display_name_of(const ::testing::TestParamInfo<XDisplayUnderTest>& info);

}  // namespace app::end_to_end
