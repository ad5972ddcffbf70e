// A pop-up menu opened from a real skinned window on the X server, through the GTK back end, and
// driven by real X input (XTest). Every wait is bounded.
#include "toolkit/controls/popup_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/gtk/gtk_backend.h"
#include "platform/win/user.h"
#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_table.h"
#include "toolkit/window/toolkit_startup.h"

#include "tests/platform/display/gtk/run_messages.h"
#include "tests/platform/display/gtk/x_screen.h"

namespace toolkit {
namespace {

constexpr int WAIT_MS = 5000;

class PopupMenuGtkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* x = std::getenv("DISPLAY");
    ASSERT_TRUE(x && *x) << velmora_test::no_display_reason();
    velmora_test::without_accessibility_bus();
    ASSERT_STREQ(display::backend().name(), "gtk") << "the gtk back end could not open " << x;
    ASSERT_EQ(ui_startup(), 0);
  }
  void TearDown() override {
    m_menu.destroy_window();
    if (m_owner != 0 && win::IsWindow(m_owner) != 0) win::DestroyWindow(m_owner);
    run_for(50);
  }

  static bool run_until(const std::function<bool()>& done, int timeout_ms = WAIT_MS) {
    return velmora_test::run_messages_until(done, timeout_ms);
  }
  static void run_for(int ms) { velmora_test::run_messages_for(ms); }
  static bool mapped(win::HWND hwnd) {
    auto& gtk = static_cast<display::GtkBackend&>(display::backend());
    display::GtkTopWindow* window = gtk.top_window(hwnd);
    return window != nullptr && gtk_widget_get_mapped(window->widget());
  }
  // Moves the X pointer, lets the motion arrive, then presses and releases the left button there.
  static void click(win::POINT p) {
    velmora_test::fake_motion(p.x, p.y);
    run_for(100);
    velmora_test::fake_button(1, true);
    run_for(30);
    velmora_test::fake_button(1, false);
  }
  void open_menu() {
    m_menu.popup(400, 300);
    ASSERT_TRUE(run_until([&] { return mapped(m_menu.window_handle()); })) << "the menu never mapped";
    run_for(150);
  }

  SkinWindow m_window;
  win::HWND m_owner = 0;
  PopupMenu m_menu;
  std::vector<std::int32_t> m_clicks;
};

TEST_F(PopupMenuGtkTest, AMenuFromARealWindowTakesARealClickOnItsSecondItemAndCloses) {
  SkinWindow::CreateOptions o;
  o.x = 100;
  o.y = 100;
  o.width = 240;
  o.height = 160;
  o.background_colour = 0x00402020;
  m_owner = m_window.create(o);
  ASSERT_NE(m_owner, 0u);
  win::ShowWindow(m_owner, win::SW_SHOWNORMAL);
  ASSERT_TRUE(run_until([&] { return mapped(m_owner); })) << "the owner never mapped";

  const win::HWND menu = m_menu.create(m_owner);
  ASSERT_NE(menu, 0u);
  for (const char* text : {"&Open", "&Settings", "E&xit"}) m_menu.add_item(std::nullopt, text);
  m_menu.set_click_handler(support::make_routine([this](win::HWND, std::int32_t item) { m_clicks.push_back(item); }));
  open_menu();
  win::RECT r{};
  win::GetWindowRect(menu, &r);
  EXPECT_EQ(r.left, 400);
  EXPECT_EQ(r.top, 300);
  // The menu's white background is on the X screen.
  EXPECT_EQ(velmora_test::screen_pixel(r.left + 150, r.top + 16), 0xFFFFFFu);

  const win::RECT second = m_menu.item_rect(2);
  click(win::POINT{r.left + 120, r.top + (second.top + second.bottom) / 2});
  ASSERT_TRUE(run_until([&] { return !m_clicks.empty(); })) << "no click arrived";
  EXPECT_EQ(m_clicks, std::vector<std::int32_t>{2});
  EXPECT_EQ(win::IsWindowVisible(menu), 0);
  EXPECT_TRUE(run_until([&] { return !mapped(menu); })) << "the menu's X window stayed mapped";

  // Opened again, a click on the owner window closes it without choosing anything.
  open_menu();
  click(win::POINT{140, 140});
  EXPECT_TRUE(run_until([&] { return win::IsWindowVisible(menu) == 0 && !mapped(menu); }))
      << "a click outside left the menu open";
  EXPECT_EQ(m_clicks.size(), 1u);
}

}  // namespace
}  // namespace toolkit
