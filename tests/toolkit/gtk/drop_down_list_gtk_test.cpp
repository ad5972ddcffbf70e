// A drop-down list on a real skinned window on the X server, through the GTK back end: its pop-up
// opened with a real click (XTest), placed under the box on the X screen, and a row picked with a
// second real click. Every wait is bounded.
#include "toolkit/listtable/drop_down_list.h"

#include <vector>

#include "toolkit/core/skin_window.h"

#include "tests/toolkit/gtk/gtk_window_fixture.h"

namespace toolkit {
namespace {

class DropDownListGtkTest : public testing::GtkWindowTest {
 protected:
  void TearDown() override {
    m_drop.set_select_event({});
    if (m_hwnd != 0 && win::IsWindow(m_hwnd) != 0) win::DestroyWindow(m_hwnd);
    run_for(50);
  }

  bool popup_mapped() {
    const win::HWND popup = m_drop.list_window().hwnd();
    return popup != 0 && win::IsWindow(popup) != 0 && mapped(popup);
  }

  SkinWindow m_window;
  win::HWND m_hwnd = 0;
  DropDownList m_drop;
  std::vector<std::int32_t> m_picked;
};

TEST_F(DropDownListGtkTest, ARealClickOpensTheListUnderTheBoxAndASecondPicksARow) {
  m_hwnd = show_skin_window(m_window);
  ASSERT_NE(m_hwnd, 0u) << "the window never mapped";
  win::SetActiveWindow(m_hwnd);
  ASSERT_GT(m_drop.create(m_hwnd, {.place = {.left = 20, .top = 20, .width = 150, .height = 26},
                                   .box = {.list_only = true},
                                   .list = {.row_height = 24}}),
            0);
  // No grid lines (GridMode{}: the X headers take the name None).
  m_drop.set_list_style(GridMode{}, false, 0xFFFFFF, 255, 0x808080);
  for (const char* text : {"Bars", "Lines", "Dots"}) m_drop.add_item(text);
  m_drop.set_select_event(support::make_routine([this](win::HWND, std::int32_t, std::int32_t item) {
    m_picked.push_back(item);
    return 0;
  }));
  run_for(150);

  win::RECT host{};
  win::GetWindowRect(m_hwnd, &host);
  click(win::POINT{host.left + 60, host.top + 33});
  ASSERT_TRUE(run_until([&] { return popup_mapped(); })) << "the list never mapped";
  run_for(150);
  win::RECT r{};
  win::GetWindowRect(m_drop.list_window().hwnd(), &r);
  EXPECT_EQ(r.left, host.left + 20);
  EXPECT_EQ(r.top, host.top + 20 + 26 + 1);
  // The list's white background is on the X screen.
  EXPECT_EQ(velmora_test::screen_pixel(r.left + 120, r.top + 40), 0xFFFFFFu);

  const win::RECT row = m_drop.list_table().item_rect(2);
  click(win::POINT{r.left + 40, r.top + (row.top + row.bottom) / 2});
  ASSERT_TRUE(run_until([&] { return !m_picked.empty(); })) << "no pick arrived";
  EXPECT_EQ(m_picked, std::vector<std::int32_t>{2});
  EXPECT_EQ(m_drop.current(), 2);
  EXPECT_EQ(m_drop.text(), " Lines");
  EXPECT_TRUE(run_until([&] { return !popup_mapped(); })) << "the list's X window stayed mapped";
}

}  // namespace
}  // namespace toolkit
