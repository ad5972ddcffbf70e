// Selection by the program and by clicks, the item and cell properties, the search and the
// routine setters of the list and table control.
#include "tests/toolkit/listtable/list_table_input_fixture.h"
#include "tests/toolkit/listtable/list_table_paint_fixture.h"

namespace toolkit::testing {
namespace {

// Item numbers start at 1, so with three rows the refused values are 0, a negative number and 4,
// the first one past the end. Selecting and deselecting are refused alike.
TEST_F(ListTableInputTest, SelectItemRefusesNumbersOutsideTheItemsAndChangesNothing) {
  make_rows(3);
  ASSERT_TRUE(m_list.select_item(2));
  for (const std::int32_t bad : {0, -1, 4}) {
    EXPECT_FALSE(m_list.select_item(bad)) << bad;
    EXPECT_FALSE(m_list.select_item(bad, false)) << bad;
    EXPECT_FALSE(m_list.is_item_selected(bad)) << bad;
  }
  EXPECT_EQ(selection_order(), "2");
  EXPECT_EQ(m_list.current_item(), 2);
  // The accepted select_item(2) left no entry either: a selection made by the program is not
  // logged the way a click's is.
  EXPECT_EQ(m_log, "");
}

TEST_F(ListTableInputTest, SingleSelectionNeverLeavesTwoItemsSelected) {
  make_rows(6, {.multi_select = false});
  m_list.select_item(5);
  m_list.select_item(3);
  EXPECT_EQ(flagged(), "3");
  EXPECT_EQ(selection_order(), "3");
  // Deselecting another item forgets the current one; the next selection still takes item 3's flag.
  m_list.select_item(1, false);
  EXPECT_EQ(m_list.current_item(), 0);
  EXPECT_EQ(flagged(), "3");
  // With the current item at 0 but item 3 still flagged, clearing only the current item's flag
  // would leave 3 and 4 both selected here.
  m_list.select_item(4);
  EXPECT_EQ(flagged(), "4");
  EXPECT_EQ(selection_order(), "4");
  // Selecting an item that is already selected must not enter it a second time in the order.
  m_list.select_item(4);
  EXPECT_EQ(selection_order(), "4");
  m_list.select_item(4, false);
  EXPECT_EQ(flagged(), "");
  EXPECT_EQ(selection_order(), "");
  EXPECT_EQ(m_list.current_item(), 0);
}

TEST_F(ListTableInputTest, MultiSelectionDeselectingTheCurrentItemMakesTheFirstSelectedOneCurrent) {
  make_rows(5);
  // The order keeps the sequence in which items were selected, while the flags are read by
  // ascending row number, hence 4,2,5 against 2,4,5.
  for (const std::int32_t i : {4, 2, 5}) m_list.select_item(i);
  EXPECT_EQ(selection_order(), "4,2,5");
  EXPECT_EQ(flagged(), "2,4,5");
  // The order left is 4,2, yet item 2 becomes current: "first" means the lowest row number, not
  // the earliest selected.
  m_list.select_item(5, false);
  EXPECT_EQ(m_list.current_item(), 2);
  m_list.select_item(4, false);
  EXPECT_EQ(m_list.current_item(), 2);
  m_list.select_item(2, false);
  EXPECT_EQ(m_list.current_item(), 0);
  EXPECT_EQ(selection_order(), "");
  // The 9 shows that selected_items appends and does not clear the vector. Both calls return 1,
  // the number of selected items, although the vector grows to three entries.
  std::vector<std::int32_t> out{9};
  m_list.select_item(1);
  EXPECT_EQ(m_list.selected_items(out), 1);
  EXPECT_EQ(m_list.selected_items(out), 1);
  EXPECT_EQ(out, (std::vector<std::int32_t>{9, 1, 1}));
}

TEST_F(ListTableInputTest, ClicksSelectAloneToggleWithCtrlAndSpanWithShiftFiringTheirEvents) {
  make_rows(6);
  struct Step {
    std::int32_t item;
    bool ctrl, shift;
    std::string order;
    std::int32_t current;
    std::string log;
  };
  // Each step starts from the selection the step before it left. Both Shift steps span from item
  // 4, the second one although item 6 was current by then, so a Shift click does not move the
  // anchor. The pressed item heads the order and the rest of the span follows in ascending order,
  // as in 6,4,5. A select entry appears only for a pressed item that becomes selected, so the Ctrl
  // press that takes item 2 out and the repeated press on item 5 log just the click.
  const Step steps[] = {
      {2, false, false, "2", 2, "click(2,1,0) select(2,0,0)"},
      {4, true, false, "2,4", 4, "click(4,1,0) select(4,0,0)"},
      // Ctrl on a selected item takes it out; the last one selected becomes current.
      {2, true, false, "4", 4, "click(2,1,0)"},
      // Shift spans from the anchor (the last Ctrl press) and is reported.
      {6, false, true, "6,4,5", 6, "click(6,1,0) select(6,0,0)"},
      {3, false, true, "3,4", 3, "click(3,1,0) select(3,0,0)"},
      // Ctrl and Shift together is a plain press.
      {5, true, true, "5", 5, "click(5,1,0) select(5,0,0)"},
      {5, false, false, "5", 5, "click(5,1,0)"},
  };
  for (const Step& s : steps) {
    click(centre(s.item), s.ctrl, s.shift);
    EXPECT_EQ(selection_order(), s.order) << s.item;
    EXPECT_EQ(m_list.current_item(), s.current) << s.item;
    // The hot-change events of the moves are not what this table is about.
    std::string log = take_log();
    std::string clicks;
    // Entries contain no spaces, so a space ends each one. For the last entry find returns npos,
    // which min turns into the log's length, and the step past it ends the loop.
    for (std::size_t at = 0; at < log.size();) {
      const std::size_t end = std::min(log.find(' ', at), log.size());
      const std::string entry = log.substr(at, end - at);
      if (!entry.starts_with("hot")) clicks += (clicks.empty() ? "" : " ") + entry;
      at = end + 1;
    }
    EXPECT_EQ(clicks, s.log) << s.item;
  }
}

TEST_F(ListTableInputTest, AShiftClickBeforeAnyClickSpansFromTheFirstItem) {
  make_rows(4);
  // With no earlier press to span from, the span runs from 1 to 3, again with the pressed item
  // first in the order.
  click(centre(3), false, true);
  EXPECT_EQ(selection_order(), "3,1,2");
}

TEST_F(ListTableInputTest, APlainClickOnNoItemClearsTheSelectionButNotOnTheShownBar) {
  make_rows(3);
  click(centre(1));
  click(centre(2), true);
  ASSERT_EQ(selection_order(), "1,2");
  // Below the last row.
  click({CONTROL_LEFT + 50, BELOW_ROWS_Y});
  EXPECT_EQ(selection_order(), "");
  EXPECT_EQ(m_list.current_item(), 0);

  ListTable& t = m_list;
  t.select_item(1);
  // Nine more rows make twelve, enough to need the vertical bar. Without the bar the click below
  // would land on the list itself and prove nothing.
  for (std::int32_t i = 4; i <= 12; ++i) t.add_item({.text = "r" + std::to_string(i)});
  ASSERT_TRUE(t.geometry().vscroll_shown);
  const win::RECT bar = vbar().get_bounds();
  click({(bar.left + bar.right) / 2, bar.bottom - 20});
  EXPECT_EQ(flagged(), "1");
}

TEST_F(ListTableInputTest, SingleSelectionClicksKeepOneRowSelected) {
  make_rows(4, {.multi_select = false});
  m_list.select_item(1);
  m_list.select_item(3, false);  // forgets the current item, item 1 keeps its flag
  click(centre(2));
  EXPECT_EQ(flagged(), "2");
  // Ctrl does not add to the selection here: item 4 replaces item 2.
  click(centre(4), true);
  EXPECT_EQ(flagged(), "4");
  EXPECT_EQ(selection_order(), "4");
}

TEST_F(ListTableInputTest, ItemAndCellPropertiesAnswerNeutrallyOutsideTheControl) {
  make_rows(2);
  // Together with the table's first column this makes three, so column 3 is the last valid one and
  // column 4 the first refused.
  m_list.insert_column({.relayout = false});
  m_list.insert_column({.relayout = false});
  EXPECT_TRUE(m_list.set_item_second_text(1, 3, "second"));
  EXPECT_FALSE(m_list.set_item_second_text(1, 4, "x"));
  EXPECT_FALSE(m_list.set_item_second_text(3, 1, "x"));
  EXPECT_EQ(m_list.item_second_text(1, 3), "second");
  EXPECT_TRUE(m_list.set_item_data(2, 77));
  EXPECT_FALSE(m_list.set_item_data(0, 77));
  // Given a text, the call stores it and answers with it; without one it only reads, as the next
  // line shows.
  EXPECT_EQ(m_list.item_extra_text(2, "extra"), "extra");
  EXPECT_EQ(m_list.item_extra_text(2), "extra");
  struct Case {
    std::int32_t item, column;
    std::string text;
    std::int32_t data;
  };
  // Item data depends on the row alone: a bad column gives an empty text but still the row's data.
  // A row never given data answers 0, a row that does not exist answers -1.
  const Case cases[] = {{1, 1, "r1", 0}, {2, 1, "r2", 77}, {1, 3, "", 0}, {1, 5, "", 0},
                        {1, 0, "", 0},   {0, 1, "", -1},   {3, 1, "", -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(m_list.item_text(c.item, c.column), c.text) << c.item << "," << c.column;
    EXPECT_EQ(m_list.item_data(c.item), c.data) << c.item;
  }
  EXPECT_EQ(m_list.item_extra_text(9, "x"), "");
  EXPECT_EQ(m_list.item_tip(9), "");
  EXPECT_TRUE(m_list.item_image(0).empty());
  EXPECT_EQ(m_list.cell_rect(1, 4).right, 0);
  EXPECT_EQ(m_list.item_rect(3).right, 0);
}

TEST_F(ListTableInputTest, FindItemMatchesWholeOrLeadingTextCaseSensitively) {
  make_table();
  add_texts({"Abc", "abc", "Ab", "Abd"});
  struct Case {
    std::string text;
    std::int32_t start;
    bool exact;
    std::int32_t found;
  };
  // The start row is itself searched. "Ab" from row 2 passes "abc" because of its case and finds
  // row 3; the exact search from row 1 passes "Abc" because it is longer. An empty text and a
  // start outside rows 1 to 4 give -1.
  const Case cases[] = {{"Ab", 1, false, 1}, {"Ab", 1, true, 3}, {"Ab", 2, false, 3}, {"Ab", 4, false, 4},
                        {"abc", 1, true, 2},  {"AB", 1, false, -1}, {"", 1, false, -1}, {"Ab", 0, false, -1},
                        {"Ab", 5, false, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(m_list.find_item(c.text, 0, c.start, c.exact), c.found) << c.text << " " << c.start << c.exact;
  }
}

TEST_F(ListTableInputTest, AnEmptyHotChangeRoutineIsRefusedAndTheOldOneStays) {
  make_rows(2);
  EXPECT_FALSE(m_list.set_hot_change_event({}));
  EXPECT_FALSE(m_list.set_spare_event({}));
  // The move is logged once, so the routine set before the refused calls is still the one being
  // called.
  move_to(centre(1));
  EXPECT_EQ(take_log(), "hot(1,0,0)");
}

// What the window shows of the selection: selected rows in opaque red, hot rows without a fill.
class ListSelectionScreenTest : public ListTableInputTest {
 protected:
  void make_red_rows(std::int32_t rows, TableCreateOptions o = {}) {
    make_rows(rows, o);
    m_list.set_colours({.hot_alpha = 0, .selected_colour = RED_COLOUR, .selected_alpha = 255});
    // The unselected rows are painted and presented first, so red seen later comes from what the
    // test does afterwards.
    m_list.paint(PAINT_FULL);
    display::headless::pump_messages();
  }
  // The window shows row `item` selected: red right of its text.
  bool shown_selected(std::int32_t item) {
    display::headless::pump_messages();
    const win::POINT at = centre(item);
    // The sample lies 40 pixels right of the row's centre to keep clear of the text.
    const std::uint32_t p = display::headless::window_image(m_hwnd).at(at.x + 40, at.y);
    // White, grey and black have equal red and green and so give 0; opaque red lies far above
    // 0x60.
    return red_of(p) - green_of(p) > 0x60;
  }
};

TEST_F(ListSelectionScreenTest, SelectingAnItemKeptInViewShowsTheNewSelectionAtOnce) {
  struct Case {
    const char* name;
    bool multi_select;
  };
  const Case cases[] = {{"single selection", false}, {"multi-selection", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_red_rows(4, {.multi_select = c.multi_select});
    m_list.set_keep_visible(true);
    // No paint is requested between selecting and looking: select_item itself has to bring the
    // change to the window.
    ASSERT_TRUE(m_list.select_item(1));
    EXPECT_TRUE(shown_selected(1));
    ASSERT_TRUE(m_list.select_item(2));
    EXPECT_TRUE(shown_selected(2));
    // Item 1 stays red only with multi-selection; otherwise selecting item 2 must also redraw the
    // row that lost its selection.
    EXPECT_EQ(shown_selected(1), c.multi_select);
    ASSERT_TRUE(m_list.select_item(2, false));
    EXPECT_FALSE(shown_selected(2));
    reset_control();
  }
}

TEST_F(ListSelectionScreenTest, AnItemDeselectedWithCtrlIsShownUnselectedUnderThePointer) {
  make_red_rows(3);
  click(centre(1));
  click(centre(2), true);
  ASSERT_TRUE(shown_selected(1));
  // Item 2, selected last, becomes current; the pointer stays over item 1.
  click(centre(1), true);
  ASSERT_EQ(m_list.current_item(), 2);
  // Item 1 is still the hot row, and hot rows have alpha 0 here, so red at this place would be a
  // selection fill that was not redrawn.
  EXPECT_FALSE(shown_selected(1));
  EXPECT_TRUE(shown_selected(2));
}

}  // namespace
}  // namespace toolkit::testing
