// A fixture for the program's tests on the virtual desktop: an empty window table, the virtual
// clock, a 1920 x 1040 work area on the headless display, the toolkit started with its window
// layers, and the program's objects (a fresh ProgramInstance). Timers with actions let a test act
// at a moment of the program's clock, as a handler of the program would while it waits.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/program/app_state.h"
#include "platform/display/headless/headless.h"
#include "platform/win/clock.h"
#include "platform/win/kernel.h"
#include "platform/win/user.h"
#include "toolkit/core/window_table.h"
#include "toolkit/window/skin_window_layers.h"
#include "toolkit/window/toolkit_startup.h"
#include "toolkit/window/window_teardown.h"

namespace app::testing {

inline constexpr win::RECT kWorkArea{0, 0, 1920, 1040};

class DesktopProgramTest : public ::testing::Test {
 protected:
  DesktopProgramTest() {
    toolkit::WindowTable::global().clear();
    win::use_virtual_clock();
    display::headless::set_screen({1920, 1080}, kWorkArea);
    static const int started = toolkit::ui_startup();
    (void)started;
    toolkit::install_window_layers();
    m_start = win::GetTickCount();
    // The start-up picture's fade is tested on its own: here only its last step is drawn.
    program().startup_fade = StartupFade::LastStepOnly;
  }
  ~DesktopProgramTest() override {
    for (toolkit::SkinWindow* window : {&program().toast.window, &program().startup_window, &program().main.window,
                                         &program().update.window, &program().about.window}) {
      if (window->hwnd() != 0 && win::IsWindow(window->hwnd()) != 0) win::DestroyWindow(window->hwnd());
    }
    toolkit::free_retired_thunks();
    toolkit::WindowTable::global().clear();
  }

  // Milliseconds of the program's clock since the test's start.
  win::DWORD now() const { return win::GetTickCount() - m_start; }

  // Runs `action` once, `ms` after the test's start, from a window-less timer.
  void at(win::DWORD ms, std::function<void()> action) {
    auto shared = std::make_shared<std::function<void()>>(std::move(action));
    m_timers.push_back(win::TIMERPROC([shared](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
      win::KillTimer(0, id);
      (*shared)();
    }));
    win::SetTimer(0, 0, ms > now() ? ms - now() : 0, m_timers.back());
  }

  ProgramInstance m_program;
  win::DWORD m_start = 0;
  std::vector<win::TIMERPROC> m_timers;
};

}  // namespace app::testing
