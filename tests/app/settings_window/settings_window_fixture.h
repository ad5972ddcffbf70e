// The settings window opened over the running main window, on the headless desktop and the
// virtual clock, with the settings file and the autostart folder (XDG_CONFIG_HOME) in the test's
// own folder; the user's presses, clicks and keys are injected.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

#include "app/program/secondary_windows.h"
#include "app/program/settings_store.h"
#include "app/program/settings_window.h"
#include "tests/app/main_window/main_window_fixture.h"

namespace app::testing {

class SettingsWindowTest : public MainWindowTest {
 protected:
  SettingsWindowTest() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME")) m_saved_config = config;
    ::setenv("XDG_CONFIG_HOME", (m_folder + "/config").c_str(), 1);
    headless::reset_dialogs();
  }
  ~SettingsWindowTest() override {
    if (m_saved_config) {
      ::setenv("XDG_CONFIG_HOME", m_saved_config->c_str(), 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
  }

  static SettingsWindow& settings() { return program().settings; }
  static win::HWND settings_hwnd() { return settings().window.hwnd(); }

  // The program started from the stored settings, then the settings window opened on it.
  void open_settings() {
    start_program();
    build_settings_window();
    headless::pump_messages();
  }

  // Stores a value other than its default for every setting that restore-defaults puts back
  // (start with the session aside: its entry is the system's).
  static void store_other_than_defaults() {
    store({{std::string(SETTING_AUTO_HIDE), "zhen"},
           {std::string(SETTING_TOPMOST), "zhen"},
           {std::string(SETTING_STRENGTH), "30"},
           {std::string(SETTING_STYLE), "3"},
           {std::string(SETTING_TOP_COLOUR), "255"},
           {std::string(SETTING_BOTTOM_COLOUR), "65280"},
           {std::string(SETTING_PEAK_COLOUR), "16711680"},
           {std::string(SETTING_BACK_COLOUR), "1234"},
           {std::string(SETTING_BAR_WIDTH), "9"},
           {std::string(SETTING_BAR_GAP), "5"},
           {std::string(SETTING_OPACITY), "100"},
           {std::string(SETTING_WINDOW_WIDTH), "800"}});
  }

  // A point of the settings window (window coordinates) on the screen.
  static win::POINT at(std::int32_t x, std::int32_t y) {
    win::POINT p{x, y};
    win::ClientToScreen(settings_hwnd(), &p);
    return p;
  }
  // The middle of a control on the screen.
  static win::POINT centre_of(const toolkit::UiObject& control) {
    const win::RECT r = control.get_bounds();
    win::POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    win::ClientToScreen(control.get_host_window(), &p);
    return p;
  }
  // The left button goes down at a screen point and up again.
  static void press(win::POINT p) {
    move_to(p);
    headless::inject_mouse_button(p, display::input::Button::Left, true);
    headless::pump_messages();
    headless::inject_mouse_button(p, display::input::Button::Left, false);
    headless::pump_messages();
  }
  // The middle of row `item` of a drop-down list's open pop-up, on the screen.
  static win::POINT row_of_open_list(toolkit::DropDownList& list, std::int32_t item) {
    toolkit::ListTable& table = list.list_table();
    const win::RECT r = table.item_rect(item);
    const win::RECT at = table.get_bounds();
    win::POINT p{at.left + (r.left + r.right) / 2, at.top + (r.top + r.bottom) / 2};
    win::ClientToScreen(table.get_host_window(), &p);
    return p;
  }
  static void key(win::UINT virtual_key) {
    headless::inject_key(virtual_key, true);
    headless::inject_key(virtual_key, false);
    headless::pump_messages();
  }

 private:
  std::optional<std::string> m_saved_config;
};

}  // namespace app::testing
