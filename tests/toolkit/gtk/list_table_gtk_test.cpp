// A list and a table on a real skinned window on the X server, through the GTK back end, driven by
// one scripted session of real X input (XTest): a click selects in each, the wheel scrolls the
// table, the arrow keys move its current row. Checked through the controls' state and, at a few
// points, the pixels on the X screen. Every wait is bounded and ends as soon as its state is there.
#include "toolkit/listtable/list_table.h"

#include <string>

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/core/skin_window.h"

#include "tests/toolkit/gtk/gtk_window_fixture.h"
#include "tests/toolkit/gtk/six_item_list.h"

namespace toolkit {
namespace {

// Generous: a loaded machine slows the session down, it does not fail it.
constexpr int SESSION_WAIT_MS = 15000;

class ListTableGtkTest : public testing::GtkWindowTest {
 protected:
  static constexpr int LIST_LEFT = 10;
  static constexpr int TABLE_LEFT = 250;
  static constexpr int TOP = 10;
  // The list's background, 0x00BBGGRR, and as the X screen shows it, 0x00RRGGBB.
  static constexpr std::int32_t LIST_BACK = 0x0000C000;
  static constexpr std::uint32_t LIST_BACK_ON_SCREEN = 0x0000C000u;

  void TearDown() override {
    if (m_hwnd != 0 && win::IsWindow(m_hwnd) != 0) win::DestroyWindow(m_hwnd);
    run_for(50);
  }

  // The window shown and active with a list of six items and a table of 40 rows on it.
  void open_window() {
    m_hwnd = show_skin_window(m_window, 480, 220, SESSION_WAIT_MS);
    ASSERT_NE(m_hwnd, 0u) << "the window never mapped";
    win::SetActiveWindow(m_hwnd);
    win::SetFocus(m_hwnd);

    ASSERT_TRUE(testing::create_six_item_list(m_list, m_hwnd, LIST_LEFT, TOP, LIST_BACK));

    ASSERT_GT(m_table.create_table(m_hwnd, {.place = {.left = TABLE_LEFT, .top = TOP, .width = 220, .height = 180},
                                            .back_colour = 0xFFFFFF,
                                            .back_alpha = 255,
                                            .first_column_width = 110}),
              0);
    m_table.insert_column({.width = 90, .title = "size", .relayout = false});
    for (int r = 1; r <= 40; ++r) m_table.add_item({.text = "row " + std::to_string(r), .relayout = 0});
    m_table.relayout();
    win::GetWindowRect(m_hwnd, &m_frame);
    velmora_test::fake_motion(m_frame.left + 5, m_frame.top + 5);
    run_for(150);
  }

  // The screen point at the middle of an item of a control placed at (left, TOP) in the window.
  win::POINT on_screen(const ListTable& control, int left, std::int32_t item) const {
    const win::RECT r = control.item_rect(item);
    return {m_frame.left + left + (r.left + r.right) / 2, m_frame.top + TOP + (r.top + r.bottom) / 2};
  }
  static void click(win::POINT at) {
    velmora_test::fake_motion(at.x, at.y);
    run_for(60);
    velmora_test::fake_button(1, true);
    run_for(30);
    velmora_test::fake_button(1, false);
    run_for(30);
  }
  // One notch of the X wheel toward the user (button 5) over a point.
  static void wheel_down(win::POINT at) {
    velmora_test::fake_motion(at.x, at.y);
    run_for(60);
    velmora_test::fake_button(5, true);
    velmora_test::fake_button(5, false);
  }

  SkinWindow m_window;
  win::HWND m_hwnd = 0;
  win::RECT m_frame{};
  ListTable m_list;
  ListTable m_table;
};

TEST_F(ListTableGtkTest, ClicksTheWheelAndKeysDriveAListAndATableOnARealWindow) {
  open_window();
  // The list's background is on the X screen below its items.
  EXPECT_TRUE(run_until([&] {
    return velmora_test::screen_pixel(m_frame.left + LIST_LEFT + 110, m_frame.top + TOP + 170) == LIST_BACK_ON_SCREEN;
  }, SESSION_WAIT_MS)) << std::hex << velmora_test::screen_pixel(m_frame.left + LIST_LEFT + 110, m_frame.top + TOP + 170);

  // A click selects a list item.
  click(on_screen(m_list, LIST_LEFT, 5));
  ASSERT_TRUE(run_until([&] { return m_list.current_item() == 5; }, SESSION_WAIT_MS))
      << "the list's current item is " << m_list.current_item();
  EXPECT_TRUE(m_list.is_item_selected(5));

  // The wheel over the table's rows scrolls it a row a notch, and the rows in view follow.
  ASSERT_TRUE(m_table.geometry().vscroll_shown);
  const win::POINT rows = on_screen(m_table, TABLE_LEFT, 2);
  for (int notch = 1; notch <= 3; ++notch) {
    wheel_down(rows);
    ASSERT_TRUE(run_until([&] { return m_table.vscroll().position() == 1 + notch * 26; }, SESSION_WAIT_MS))
        << "after notch " << notch << " the bar is at " << m_table.vscroll().position();
  }
  EXPECT_EQ(m_table.geometry().first_laid_item, 4);
  EXPECT_EQ(m_table.geometry().last_vpos, 79);

  // A click selects the row under the pointer, and the arrow keys move the current row.
  const std::int32_t row = m_table.geometry().first_laid_item + 1;
  const win::POINT at = on_screen(m_table, TABLE_LEFT, row);
  const std::uint32_t before = velmora_test::screen_pixel(at.x, at.y + 8);
  click(at);
  ASSERT_TRUE(run_until([&] { return m_table.current_item() == row; }, SESSION_WAIT_MS))
      << "the table's current row is " << m_table.current_item();
  EXPECT_TRUE(m_table.is_item_selected(row));
  // The selected row's highlight reached the screen.
  EXPECT_TRUE(run_until([&] { return velmora_test::screen_pixel(at.x, at.y + 8) != before; }, SESSION_WAIT_MS));
  // The list kept its own selection.
  EXPECT_EQ(m_list.current_item(), 5);

  tap(XK_Down);
  ASSERT_TRUE(run_until([&] { return m_table.current_item() == row + 1; }, SESSION_WAIT_MS))
      << "the table's current row is " << m_table.current_item();
  tap(XK_Up);
  tap(XK_Up);
  ASSERT_TRUE(run_until([&] { return m_table.current_item() == row - 1; }, SESSION_WAIT_MS))
      << "the table's current row is " << m_table.current_item();
  EXPECT_TRUE(m_table.is_item_selected(row - 1));
  EXPECT_FALSE(m_table.is_item_selected(row));
}

}  // namespace
}  // namespace toolkit
