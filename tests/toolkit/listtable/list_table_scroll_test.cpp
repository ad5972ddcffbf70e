// The list and table control on a real window as its size, visibility and bars change: a new size
// lays it out with its bars placed again, a bar or the control coming into view lays it out, the
// bars are fitted on request, a scroll tells the program with its scroll event, and the window's
// end leaves the object ready for a new creation.
#include <cstdint>
#include <string>
#include <utility>

#include "support/invoke.h"
#include "tests/toolkit/listtable/list_table_input_fixture.h"
#include "toolkit/core/events.h"
#include "toolkit/core/private_messages.h"

namespace toolkit::testing {
namespace {

class ListTableScrollTest : public ListTableInputTest {
 protected:
  win::LRESULT send(win::UINT message, win::WPARAM wparam = 0, win::LPARAM lparam = 0) {
    return send_control_message(m_list.get_index(), m_hwnd, message, wparam, lparam);
  }
  // The scroll events as "position,last horizontal,last vertical,flag", separated by spaces.
  void log_scrolls() {
    ListTableProbe::events(m_list).scroll_event.set(support::make_routine(
        [this](std::intptr_t, std::int32_t position, std::int32_t hpos, std::int32_t vpos, std::int32_t flag) {
          m_scrolls += std::string(m_scrolls.empty() ? "" : " ") + std::to_string(position) + "," +
                       std::to_string(hpos) + "," + std::to_string(vpos) + "," + std::to_string(flag);
          return 0;
        }));
  }
  std::string take_scrolls() { return std::exchange(m_scrolls, std::string()); }

  std::string m_scrolls;
};

TEST_F(ListTableScrollTest, ANewHeightPlacesTheTablesBarAgainAndLaysTheRowsOut) {
  make_rows(20, {.place = {.width = 200, .height = 120}});
  ASSERT_TRUE(m_list.geometry().vscroll_shown);
  // The bar runs down the control beside the rows: 120 - 2.
  EXPECT_EQ(vbar().height(), 118);
  const std::int32_t short_maximum = vbar().maximum();
  const std::int32_t short_last = m_list.geometry().last_laid_item;

  m_list.set_height(260);
  EXPECT_EQ(vbar().height(), 258);
  // 20 rows of 26 under the margin and the header: 520 - (260 - 1 - 20).
  EXPECT_EQ(vbar().maximum(), 520 - 239);
  EXPECT_LT(vbar().maximum(), short_maximum);
  EXPECT_GT(m_list.geometry().last_laid_item, short_last);
  EXPECT_EQ(m_list.geometry().last_laid_item, 12);

  // Tall enough for every row: no bar, and every row in place.
  m_list.set_height(600);
  EXPECT_FALSE(m_list.geometry().vscroll_shown);
  EXPECT_EQ(vbar().visible(), 0);
  EXPECT_EQ(m_list.geometry().last_laid_item, 20);
  EXPECT_EQ(box(m_list.item(20)->bounds), "1,515 197,26");
}

TEST_F(ListTableScrollTest, ANewWidthLaysTheListsItemsOutInLinesOfTheNewLength) {
  make_list({.place = {.width = 420, .height = 200}});
  add_texts({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
  m_list.relayout();
  // floor((420 - 12 - 2 - 20) / 74): five to a line, two lines, all in view.
  EXPECT_EQ(m_list.geometry().per_line, 5);
  EXPECT_FALSE(m_list.geometry().vscroll_shown);

  m_list.set_width(300);
  EXPECT_EQ(m_list.geometry().per_line, 3);
  EXPECT_EQ(m_list.geometry().line_count, 4);
  ASSERT_TRUE(m_list.geometry().vscroll_shown);
  // The bar stands at the right edge (its place is relative to the control).
  EXPECT_EQ(vbar().left(), 300 - 12 - 2);
  EXPECT_EQ(box(m_list.item(4)->bounds), "10,79 74,74");

  m_list.set_width(250);
  EXPECT_EQ(m_list.geometry().per_line, 2);
  EXPECT_EQ(vbar().left(), 250 - 12 - 2);
  EXPECT_EQ(box(m_list.item(3)->bounds), "10,79 74,74");
}

TEST_F(ListTableScrollTest, ComingIntoViewLaysTheControlOutAndAHidingDoesNot) {
  make_rows(20, {.place = {.width = 200, .height = 120}});
  // Rows that a layout has not reached yet: their boxes are empty until the control is told.
  ListGeometry& g = ListTableProbe::geometry(m_list);
  for (std::int32_t r = 1; r <= 5; ++r) ListTableProbe::item(m_list, r).bounds = {};
  g.first_laid_item = g.last_laid_item = 0;
  send(MSG_VISIBILITY_CHANGED, 0);
  EXPECT_EQ(box(m_list.item(1)->bounds), "0,0 0,0");
  send(MSG_VISIBILITY_CHANGED, 1);
  EXPECT_EQ(box(m_list.item(1)->bounds), "1,20 197,26");
  EXPECT_EQ(m_list.geometry().first_laid_item, 1);

  // Hidden and shown again through the control's own visibility.
  ListTableProbe::item(m_list, 1).bounds = {};
  m_list.set_visible(0);
  EXPECT_EQ(box(m_list.item(1)->bounds), "0,0 0,0");
  m_list.set_visible(1);
  EXPECT_EQ(box(m_list.item(1)->bounds), "1,20 197,26");
}

TEST_F(ListTableScrollTest, ABarComingIntoViewLaysTheListOut) {
  make_list({.place = {.width = 300, .height = 200}});
  add_texts({"1", "2", "3"});
  m_list.relayout();
  ASSERT_EQ(vbar().visible(), 0);
  const std::string laid_out = box(m_list.item(2)->bounds);
  ListTableProbe::item(m_list, 2).bounds = {};
  // The bar tells its parent when it is shown.
  vbar().set_visible(1);
  EXPECT_EQ(box(m_list.item(2)->bounds), laid_out);
}

TEST_F(ListTableScrollTest, TheSyncMessageFitsTheVerticalBarToTheHorizontalOne) {
  make_rows(20, {.place = {.width = 200, .height = 120}, .first_column_width = 150});
  m_list.insert_column({.width = 120});
  ASSERT_EQ(hbar().visible(), 1);
  ASSERT_EQ(vbar().visible(), 1);
  // Bars moved out of place, as a program placing them itself might leave them.
  vbar().set_bounds({.top = 30, .height = 40});
  hbar().set_bounds({.width = 50});
  send(MSG_SYNC_SCROLL);
  EXPECT_EQ(vbar().get_bounds().top, CONTROL_TOP);
  EXPECT_EQ(vbar().height(), hbar().get_bounds().bottom - CONTROL_TOP);
  EXPECT_EQ(hbar().width(), 200 - vbar().width() - 3);
}

// A wheel turned over the bar with no move of the pointer there before it.
TEST_F(ListTableScrollTest, TheWheelTurnedAtOnceOverTheTablesBarScrollsIt) {
  make_rows(30, {.place = {.width = 200, .height = 120}});
  const win::RECT bar = vbar().get_bounds();
  display::headless::inject_mouse_wheel(screen(m_hwnd, (bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2), -120);
  display::headless::pump_messages();
  EXPECT_EQ(vbar().position(), 27);
  EXPECT_EQ(m_list.geometry().first_laid_item, 2);
  // And back, turned at once over the rows.
  const win::POINT row = centre(3);
  display::headless::inject_mouse_wheel(screen(m_hwnd, row.x, row.y), 120);
  display::headless::pump_messages();
  EXPECT_EQ(vbar().position(), 1);
  EXPECT_EQ(m_list.geometry().first_laid_item, 1);
}

TEST_F(ListTableScrollTest, EveryScrollOfATableTellsItsPositionAndTheLastOnes) {
  make_rows(30, {.place = {.width = 200, .height = 120}});
  log_scrolls();
  wheel_over_vbar(2);
  // The flag tells a position other than the horizontal bar's last one.
  EXPECT_EQ(take_scrolls(), "27,1,1,1 53,1,27,1");
  wheel_over_vbar(-2);
  EXPECT_EQ(take_scrolls(), "27,1,53,1 1,1,27,0");
  // With both bars at their start a scroll repeats the flag before it.
  m_list.scroll_to_item(1);
  ListTableProbe::geometry(m_list).last_hpos = 1;
  ListTableProbe::events(m_list).last_scroll_flag = true;
  wheel_over_vbar(1);
  wheel_over_vbar(-1);
  EXPECT_EQ(take_scrolls(), "27,1,1,1 1,1,27,0");
  // Scrolling an item into view is a scroll too.
  m_list.scroll_to_item(30);
  EXPECT_EQ(take_scrolls(), std::to_string(vbar().maximum()) + ",1,1,1");

  // A list has no scroll event.
  reset_control();
  make_list({.place = {.width = 300, .height = 200}});
  add_texts({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
  m_list.relayout();
  log_scrolls();
  wheel_over_vbar(1);
  EXPECT_GT(vbar().position(), 1);
  EXPECT_EQ(take_scrolls(), "");
}

TEST_F(ListTableScrollTest, TheWindowsEndDropsTheContentAndLeavesTheObjectForANewCreation) {
  make_rows(6, {.place = {.width = 200, .height = 120}, .look = {.grid_mode = GridMode::Rows}});
  ListTableProbe::colours(m_list).unselected_frame_colour = 0x123456;
  ListTableProbe::style(m_list).corner_radius = 7;
  click(centre(2));
  move_to(centre(3));
  ASSERT_EQ(m_list.current_item(), 2);
  ASSERT_EQ(m_list.selection().hot_item, 3);
  ASSERT_FALSE(take_log().empty());
  const std::int32_t tips_before = m_list.tooltip().tool_count();
  ASSERT_GT(tips_before, 0);

  m_list.fire_destroy();
  EXPECT_EQ(m_list.get_index(), 0);
  EXPECT_EQ(m_list.item_count(), 0);
  EXPECT_EQ(m_list.column_count(), 0);
  EXPECT_EQ(m_list.tooltip().window(), win::HWND{});
  const ListSelection& s = m_list.selection();
  EXPECT_EQ(s.current_item, 0);
  EXPECT_EQ(s.previous_item, 0);
  EXPECT_EQ(s.hot_item, 0);
  EXPECT_EQ(s.previous_hot_item, 0);
  EXPECT_EQ(s.selection_anchor, 0);
  EXPECT_TRUE(s.selected_indices.empty());
  EXPECT_FALSE(m_list.events().selection_event);
  EXPECT_FALSE(m_list.events().hot_change_event);
  EXPECT_EQ(m_list.geometry().row_height, 0);
  EXPECT_EQ(m_list.geometry().last_laid_item, 0);
  EXPECT_EQ(m_list.colours().item_text_colour, LIST_NO_COLOUR);
  EXPECT_EQ(m_list.colours().back_colour, 0);
  EXPECT_EQ(m_list.style().cell_valign, 0);
  // The look options it does not reset stay.
  EXPECT_EQ(m_list.colours().unselected_frame_colour, 0x123456);
  EXPECT_EQ(m_list.style().corner_radius, 7);
  EXPECT_EQ(m_list.style().grid_mode, GridMode::Rows);

  // The same object is made again, here as a list, with its bar placed for its own size.
  ASSERT_GT(make_list({.place = {.width = 300, .height = 150}}), 0);
  add_texts({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
  m_list.relayout();
  EXPECT_EQ(m_list.variant(), ListVariant::List);
  ASSERT_TRUE(m_list.geometry().vscroll_shown);
  EXPECT_EQ(vbar().height(), 150 - 5 + 2);
  EXPECT_EQ(vbar().left(), 300 - 12 - 2);
  click(centre(4));
  EXPECT_EQ(m_list.current_item(), 4);
}

}  // namespace
}  // namespace toolkit::testing
