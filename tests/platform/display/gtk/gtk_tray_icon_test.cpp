#include "platform/display/gtk/gtk_tray_icon.h"

#include <gtest/gtest.h>

#include "tests/platform/display/gtk/x_screen.h"

namespace display {
namespace {

using namespace velmora_test;

TEST(GtkTrayIconMessages, ButtonsBecomeTheMouseMessagesOfTheCallback) {
  struct Case {
    bool press;
    unsigned button;
    bool double_click;
    UINT message;
  } cases[] = {
      {true, 1, false, 0x0201}, {false, 1, false, 0x0202}, {true, 1, true, 0x0203},
      {true, 3, false, 0x0204}, {false, 3, false, 0x0205}, {true, 3, true, 0x0206},
      {true, 2, false, 0x0207}, {true, 8, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GtkTrayIcon::mouse_message(c.press, c.button, c.double_click), c.message)
        << c.press << " " << c.button << " " << c.double_click;
  }
}

TEST(GtkTrayIconTest, KeepsItsTipAndShowsABalloonUntilItsTimeOut) {
  ASSERT_EQ(start_gtk(), "");
  GtkTrayIcon icon(5, 1, nullptr, nullptr);
  win::detail::OwnedImage image(16, 16);
  image.at(3, 3) = 0x80402010u;
  icon.set_image(image);
  icon.set_tip("频谱");
  EXPECT_EQ(icon.tip(), "频谱");
  icon.show_balloon("提示", "已最小化到托盘", 1000);
  EXPECT_TRUE(icon.balloon_visible());
  EXPECT_TRUE(pump_until([&] { return !icon.balloon_visible(); }, 3000));
  icon.show_balloon("", "x", 5000);
  icon.show_balloon("", "", 0);  // an empty text hides it at once
  EXPECT_FALSE(icon.balloon_visible());
}

}  // namespace
}  // namespace display
