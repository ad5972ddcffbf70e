// A fixture for the skinned-window tests: an empty WindowTable, a 1920 x 1040 work area on the
// headless display, the virtual clock, the window layers the program runs installed (a test may
// install doubles with use_layers; the installed ones are put back after each test).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display/headless/headless.h"
#include "platform/win/clock.h"
#include "platform/win/user.h"
#include "toolkit/core/events.h"
#include "toolkit/core/private_messages.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/window/toolkit_startup.h"
#include "toolkit/core/window_seams.h"
#include "toolkit/core/window_table.h"
#include "toolkit/window/skin_window_layers.h"
#include "tests/toolkit/support/test_control.h"

namespace toolkit::testing {

class SkinWindowTest : public ::testing::Test {
 protected:
  SkinWindowTest() {
    install_window_layers();
    m_saved = installed_window_layers();
    WindowTable::global().clear();
    win::use_virtual_clock();
    display::headless::set_screen({1920, 1080}, {0, 0, 1920, 1040});
    static const bool shadow_class = [] {
      std::string registered;
      return register_window_class("QVckyy", &shadow_wnd_proc_entry, registered);
    }();
    (void)shadow_class;
  }
  ~SkinWindowTest() override {
    // The doubles of a test are gone by now: the windows are torn down by the real layers.
    exchange_window_layers(m_saved);
    for (SkinWindow* window : {&m_window, &m_other}) {
      // The routines of a test may hold its locals, which are gone by now.
      window->reset();
      window->set_closed_handler({});
      SkinWindowFields& f = window->fields();
      f.on_created.clear();
      f.on_close_query.clear();
      f.on_resizing.clear();
      f.on_moving.clear();
      f.on_skin_button.clear();
      f.on_menu_button.clear();
      f.on_drop_files.clear();
      f.on_minimize_button.clear();
      f.on_maximize_button.clear();
      f.on_close_button.clear();
      f.on_mouse_rest.clear();
      f.on_screen_changed.clear();
      if (window->hwnd() != 0 && win::IsWindow(window->hwnd()) != 0) win::DestroyWindow(window->hwnd());
    }
    WindowTable::global().clear();
  }

 public:
  // Installs doubles for the rest of the test; null keeps the one installed. A double must live
  // until the test's windows are gone or the test ends.
  static void use_layers(WindowRendering* rendering, WindowBehaviour* behaviour = nullptr,
                         CaptionBar* bar = nullptr) {
    WindowLayers layers = installed_window_layers();
    if (rendering != nullptr) layers.rendering = rendering;
    if (behaviour != nullptr) layers.behaviour = behaviour;
    if (bar != nullptr) layers.caption_bar = bar;
    exchange_window_layers(layers);
  }

 protected:
  // Runs the message loop on the virtual clock for `ms` milliseconds.
  static void run_for(std::uint64_t ms) {
    const std::uint64_t end = win::Clock::instance().now() + ms;
    while (win::Clock::instance().now() < end) {
      display::headless::pump_messages();
      win::advance_clock(1);
    }
    display::headless::pump_messages();
  }

  static win::RECT rect_of(win::HWND h) {
    win::RECT r;
    win::GetWindowRect(h, &r);
    return r;
  }

  SkinWindow m_window;
  SkinWindow m_other;

 private:
  WindowLayers m_saved;
};

}  // namespace toolkit::testing
