#include <gtest/gtest.h>

#include "platform/display/headless/headless.h"
#include "platform/win/user.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_properties.h"
#include "toolkit/core/window_services.h"
#include "toolkit/core/window_table.h"

namespace toolkit {
namespace {

class SkinWindowCreateTest : public ::testing::Test {
 protected:
  SkinWindowCreateTest() {
    WindowTable::global().clear();
    display::headless::set_screen({1920, 1080}, {0, 0, 1920, 1040});
  }
  ~SkinWindowCreateTest() override {
    if (m_window.hwnd() != 0) win::DestroyWindow(m_window.hwnd());
    WindowTable::global().clear();
  }

  SkinWindow m_window;
};

TEST_F(SkinWindowCreateTest, DefaultWindowIsCentredLayeredAndNamedAfterItsRecord) {
  const win::HWND h = m_window.create();
  ASSERT_NE(h, 0u);
  win::RECT r;
  win::GetWindowRect(h, &r);
  EXPECT_EQ(r, (win::RECT{750, 370, 1170, 670}));
  EXPECT_NE(win::GetWindowLongA(h, win::GWL_EXSTYLE) & static_cast<win::LONG>(win::WS_EX_LAYERED), 0);
  EXPECT_NE(win::IsWindowVisible(h), 0);
  const std::int32_t index = window_index_of(h);
  ASSERT_GE(index, 1);
  EXPECT_EQ(m_window.fields().class_name, "tvqvWindow_" + std::to_string(index));
  EXPECT_EQ(get_prop(h, PROP_SKINNED), 1);
  EXPECT_EQ(get_prop(h, PROP_LAYERED), 1);
  EXPECT_EQ(WindowTable::global().record(index)->hwnd, h);
}

}  // namespace
}  // namespace toolkit
