// The program's main window as start-up makes it, on the headless desktop (1920 x 1080, work area
// 1920 x 1040) and the virtual clock: a Program, the toolkit started, the settings file in a fresh
// folder, written and read through the settings store.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "app/program/app_state.h"
#include "app/program/main_window.h"
#include "app/program/settings_apply.h"
#include "app/program/settings_store.h"
#include "tests/app/support/program_settings.h"
#include "platform/display/headless/headless.h"
#include "platform/win/clock.h"
#include "platform/win/user.h"
#include "toolkit/core/fonts.h"
#include "toolkit/window/window_teardown.h"
#include "toolkit/core/window_table.h"
#include "toolkit/window/skin_window_layers.h"
#include "toolkit/window/toolkit_startup.h"

namespace app::testing {

namespace headless = display::headless;

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() {
    toolkit::WindowTable::global().clear();
    win::use_virtual_clock();
    headless::set_screen({1920, 1080}, {0, 0, 1920, 1040});
    static const int started = toolkit::ui_startup();
    (void)started;
    toolkit::install_window_layers();
    char pattern[] = "/tmp/velmora-mainwin-XXXXXX";
    if (mkdtemp(pattern) != nullptr) m_folder = pattern;
    m_program.emplace();
    Program& p = program();
    p.constants.settings_folder = m_folder + "/";
    p.constants.settings_file = m_folder + "/vlsp.dll";
    p.constants.ui_font_name = toolkit::default_face();
    p.constants.home_page_host = "www.maker.example";
    // The fade's own test draws every step; the others see only its last one.
    p.startup_fade = StartupFade::LastStepOnly;
  }
  ~MainWindowTest() override {
    for (toolkit::SkinWindow* w : {&program().startup_window, &program().main.window}) {
      if (w->hwnd() != 0 && win::IsWindow(w->hwnd()) != 0) win::DestroyWindow(w->hwnd());
    }
    program().main.menu.destroy_window();
    m_program.reset();
    toolkit::free_retired_thunks();
    toolkit::WindowTable::global().clear();
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }

  // Stores settings (section, text) in the settings file.
  static void store(std::initializer_list<std::pair<std::string, std::string>> settings) {
    for (const auto& [section, text] : settings) ASSERT_TRUE(write_setting(section, text));
  }
  static void apply_settings() { apply_settings_and_start_capture(); }
  // Start-up's last two steps: the window built, the settings applied, messages pumped.
  void start_program() {
    program().main.create();
    apply_settings();
    headless::pump_messages();
  }
  std::string file(const std::string& name) const { return m_folder + "/" + name; }

  static win::HWND main_hwnd() { return program().main.window.hwnd(); }
  static win::RECT window_rect(win::HWND hwnd) {
    win::RECT r{};
    win::GetWindowRect(hwnd, &r);
    return r;
  }
  static win::DWORD ex_style(win::HWND hwnd) {
    return static_cast<win::DWORD>(win::GetWindowLongA(hwnd, win::GWL_EXSTYLE));
  }
  // A client point of the main window on the screen.
  static win::POINT on_screen(std::int32_t x, std::int32_t y) {
    win::POINT p{x, y};
    win::ClientToScreen(main_hwnd(), &p);
    return p;
  }
  // The mouse moved to a screen point and rested there long enough for the window to notice it
  // came in (hovering) or went.
  static void move_to(win::POINT p) {
    headless::inject_mouse_move(p);
    headless::pump_messages();
    headless::run_for(5);
  }
  static void click_at(win::POINT p) {
    move_to(p);
    headless::inject_click(p);
    headless::pump_messages();
  }
  static void right_click_at(win::POINT p) {
    move_to(p);
    headless::inject_mouse_button(p, display::input::Button::Right, true);
    headless::inject_mouse_button(p, display::input::Button::Right, false);
    headless::pump_messages();
  }
  // A click on item `item` of the main menu, which must be open.
  static void choose_menu_item(std::int32_t item) {
    toolkit::PopupMenu& menu = program().main.menu;
    ASSERT_FALSE(menu.is_hidden());
    const win::RECT r = menu.item_rect(item);
    win::POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    win::ClientToScreen(menu.window_handle(), &p);
    click_at(p);
  }
  // The text of the toast shown a second after `action` began (the toast shows for two seconds
  // while the action waits); empty when none was shown.
  static std::string toast_during(const std::function<void()>& action) {
    std::string seen;
    const win::TIMERPROC look([&seen](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
      win::KillTimer(0, id);
      const win::HWND toast = program().toast.window.hwnd();
      if (toast != 0 && win::IsWindow(toast) != 0 && win::IsWindowVisible(toast) != 0) {
        seen = program().toast.label.text();
      }
    });
    win::SetTimer(0, 0, 1000, look);
    action();
    headless::run_for(1000);
    return seen;
  }
  // Whether a WM_QUIT waits in the queue (it is taken).
  static bool quit_posted() {
    win::MSG msg{};
    while (win::PeekMessageA(&msg, 0, 0, 0, win::PM_REMOVE) != 0) {
      if (msg.message == win::WM_QUIT) return true;
    }
    return false;
  }
  // Whether the main window holds the timer (the check stops it).
  static bool has_timer(win::UINT_PTR id) { return win::KillTimer(main_hwnd(), id) != 0; }
  static bool tray_icon_shown() {
    for (const auto& icon : headless::tray_icons()) {
      if (icon.owner == main_hwnd()) return true;
    }
    return false;
  }

  std::string m_folder;
  std::optional<ProgramInstance> m_program;
};

}  // namespace app::testing
