// A pop-up menu opened from a real skinned window on the X server, through the GTK back end, and
// driven by real X input (XTest). Every wait is bounded.
#include "toolkit/controls/popup_menu.h"

#include <vector>

#include "toolkit/core/skin_window.h"
#include "toolkit/core/window_table.h"

#include "tests/toolkit/gtk/gtk_window_fixture.h"

namespace toolkit {
namespace {

class PopupMenuGtkTest : public testing::GtkWindowTest {
 protected:
  void TearDown() override {
    m_menu.destroy_window();
    if (m_owner != 0 && win::IsWindow(m_owner) != 0) win::DestroyWindow(m_owner);
    run_for(50);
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
  m_owner = show_skin_window(m_window);
  ASSERT_NE(m_owner, 0u) << "the owner never mapped";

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
