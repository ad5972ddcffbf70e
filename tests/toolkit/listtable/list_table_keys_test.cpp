// The arrow keys of the list and table control: they move the current item through the one
// selection list, fire nothing, and stop at the ends; the other navigation keys do nothing.
#include "tests/toolkit/listtable/list_table_input_fixture.h"

namespace toolkit::testing {
namespace {

// Sends Windows virtual-key codes to a focused control and checks where the current item lands.
// The first test runs a table of cases and builds a fresh ListTable for each, while the others use
// the fixture's m_list with its event log. A key needs an item to start from, set by select_item
// or a click; the last test leaves it out on purpose.
constexpr win::UINT LEFT = 0x25, UP = 0x26, RIGHT = 0x27, DOWN = 0x28;
constexpr win::UINT PAGE_UP = 0x21, PAGE_DOWN = 0x22, END = 0x23, HOME = 0x24;

// In the list, UP and DOWN step by a whole line: 3 goes to 5 or 1. A step past the end is held to
// the last item, not refused: DOWN from 4 would reach 6 and gives 5.
TEST_F(ListTableInputTest, ArrowKeysMoveTheCurrentItemInEitherVariant) {
  struct Case {
    bool table;
    std::int32_t from;
    win::UINT key;
    std::int32_t to;
  };
  // The list holds two items a line.
  const Case cases[] = {
      {true, 3, DOWN, 4},  {true, 3, UP, 2},     {true, 5, DOWN, 5}, {true, 1, UP, 1},
      {true, 3, LEFT, 3},  {true, 3, RIGHT, 3},  {true, 3, HOME, 3}, {true, 3, END, 3},
      {true, 3, PAGE_UP, 3}, {true, 3, PAGE_DOWN, 3},
      {false, 3, DOWN, 5}, {false, 4, DOWN, 5},  {false, 3, UP, 1},  {false, 1, UP, 1},
      {false, 3, LEFT, 2}, {false, 3, RIGHT, 4}, {false, 5, RIGHT, 5}, {false, 1, LEFT, 1},
      {false, 3, HOME, 3}, {false, 3, PAGE_DOWN, 3},
  };
  for (const Case& c : cases) {
    ListTable control;
    if (c.table) {
      control.create_table(m_hwnd, {.place = {.left = CONTROL_LEFT, .top = CONTROL_TOP}});
    } else {
      control.create_list(m_hwnd, {.place = {.left = CONTROL_LEFT, .top = CONTROL_TOP}});
    }
    for (int i = 1; i <= 5; ++i) control.add_item({.text = "i" + std::to_string(i), .relayout = 0});
    control.relayout();
    if (!c.table) {
      // The expected list targets hold only for two items a line, so another width stops the test
      // here.
      ASSERT_EQ(control.geometry().per_line, 2);
    }
    control.select_item(c.from);
    control.set_focus();
    key(c.key);
    const std::string label = std::to_string(c.table) + " " + std::to_string(c.from) + " " + std::to_string(c.key);
    EXPECT_EQ(control.current_item(), c.to) << label;
    std::vector<std::int32_t> selected;
    control.selected_items(selected);
    EXPECT_EQ(selected, std::vector<std::int32_t>{c.to}) << label;
    EXPECT_EQ(control.selection().selected_indices, std::vector<std::int32_t>{c.to}) << label;
    control.destroy();
  }
}

TEST_F(ListTableInputTest, AnArrowKeySelectionIsClearedWithTheRestAndFiresNoEvent) {
  make_rows(5);
  click(centre(2));
  // Drops the click's own events, so the empty log below speaks for the keys alone.
  take_log();
  key(DOWN);
  key(DOWN);
  EXPECT_EQ(m_list.current_item(), 4);
  EXPECT_EQ(flagged(), "4");
  EXPECT_EQ(m_list.selection().previous_item, 4);
  EXPECT_EQ(m_log, "");
  m_list.clear_all_selection();
  EXPECT_EQ(flagged(), "");
  EXPECT_EQ(selection_order(), "");
}

TEST_F(ListTableInputTest, WithMultiSelectionAnArrowKeyMovesOnlyTheCurrentItem) {
  make_rows(5);
  click(centre(2));
  click(centre(3), true);
  // UP starts from row 3, the last one clicked. Row 2 was already selected, so it alone remains.
  key(UP);
  EXPECT_EQ(m_list.current_item(), 2);
  EXPECT_EQ(flagged(), "2");
}

TEST_F(ListTableInputTest, WithoutACurrentItemEveryKeyIsIgnored) {
  make_rows(3);
  m_list.set_focus();
  for (const win::UINT k : {UP, DOWN, LEFT, RIGHT, HOME, END}) key(k);
  EXPECT_EQ(m_list.current_item(), 0);
  EXPECT_EQ(flagged(), "");
}

}  // namespace
}  // namespace toolkit::testing
