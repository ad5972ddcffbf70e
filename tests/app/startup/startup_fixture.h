// The program as its tests start it: one ProgramInstance, the toolkit started on the headless
// desktop with the virtual clock, the settings file in a temporary folder, no service configured.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/program/app_state.h"
#include "platform/display/headless/headless.h"
#include "platform/win/clock.h"
#include "platform/win/user.h"
#include "tests/app/support/program_settings.h"
#include "toolkit/core/window_table.h"
#include "toolkit/window/skin_window_layers.h"
#include "toolkit/window/toolkit_startup.h"

namespace app_test {

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() {
    toolkit::WindowTable::global().clear();
    win::use_virtual_clock();
    display::headless::set_screen({1920, 1080}, {0, 0, 1920, 1040});
    static const int started = toolkit::ui_startup();
    (void)started;
    toolkit::install_window_layers();
    char pattern[] = "/tmp/velmora-startup-XXXXXX";
    m_folder = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
    app::program().constants.settings_folder = m_folder + "/";
    app::program().constants.settings_file = m_folder + "/settings.ini";
  }
  ~ProgramTest() override {
    const win::HWND main = app::program().main.window.hwnd();
    if (main != 0 && win::IsWindow(main) != 0) win::DestroyWindow(main);
    display::headless::pump_messages();
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
  }

  app::ProgramInstance m_program;
  std::string m_folder;
};

}  // namespace app_test
