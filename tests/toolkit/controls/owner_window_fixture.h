// A skinned owner window on the headless desktop and the virtual clock, for the toolkit's own
// pop-up windows (tips, menus) that belong to a window: 320 x 200 at (OWNER_X, OWNER_Y) on a
// 1920 x 1080 screen with a 40-pixel taskbar at the bottom.
#pragma once

#include <gtest/gtest.h>

#include "tests/toolkit/render/render_fixture.h"

namespace toolkit {

class OwnerWindowTest : public ::testing::Test {
 protected:
  static constexpr win::SIZE SCREEN{1920, 1080};
  static constexpr win::RECT WORK_AREA{0, 0, 1920, 1040};
  static constexpr int OWNER_X = 300;
  static constexpr int OWNER_Y = 200;

  OwnerWindowTest() {
    WindowTable::global().clear();
    win::use_virtual_clock();
    display::headless::set_screen(SCREEN, WORK_AREA);
    EXPECT_EQ(ui_startup(), 0);
    SkinWindow::CreateOptions o;
    o.x = OWNER_X;
    o.y = OWNER_Y;
    o.width = 320;
    o.height = 200;
    o.background_colour = 0x00402020;
    m_owner = m_window.create(o);
    display::headless::pump_messages();
  }
  // Destroys the owner; a derived fixture destroys its pop-ups first.
  ~OwnerWindowTest() override {
    if (win::IsWindow(m_owner) != 0) win::DestroyWindow(m_owner);
    display::headless::pump_messages();
    free_retired_thunks();
    WindowTable::global().clear();
  }

  SkinWindow m_window;
  win::HWND m_owner = 0;
};

}  // namespace toolkit
