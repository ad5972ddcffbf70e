// The table's layout on a real window: the bars' need, places, ranges and thumbs, the header
// boxes, the rows in view with their cells and tip tools, scrolling, and rows of their own height.
#include "tests/toolkit/listtable/list_table_fixture.h"

namespace toolkit::testing {
namespace {

class TableLayoutTest : public ListTableTest {
 protected:
  // A table of w x h with columns of the given widths and `rows` rows with tips "tip <n>".
  void make_filled_table(int w, int h, const std::vector<std::int32_t>& widths, int rows,
                         TableCreateOptions o = {}) {
    o.place.width = w;
    o.place.height = h;
    o.first_column_width = widths.front();
    make_table(o);
    for (std::size_t c = 1; c < widths.size(); ++c) m_list.insert_column({.width = widths[c], .relayout = false});
    for (int r = 1; r <= rows; ++r) m_list.add_item({.text = std::to_string(r), .tip = "tip " + std::to_string(r), .relayout = 0});
    m_list.relayout();
  }
};

TEST_F(TableLayoutTest, TheVerticalBarIsNeededOnceTheRowsReachBelowTheView) {
  struct Case {
    int height;
    std::int32_t fitting;
    bool bar;
  };
  // Ten rows of 26, top margin 1, no header, bar 15 wide: 10 x 26 + 1 = 261.
  const Case cases[] = {{261, 10, false}, {260, 10, true}, {300, 11, false}, {100, 4, true}};
  for (const Case& c : cases) {
    ListTable table;
    table.create_table(m_hwnd, {.place = {.width = 200, .height = c.height},
                                .header_visible = false,
                                .scroll_bar = {.thickness = 15}});
    for (int r = 0; r < 10; ++r) table.add_item({.relayout = 0});
    table.relayout();
    EXPECT_EQ(table.geometry().fitting_lines, c.fitting) << c.height;
    EXPECT_EQ(table.geometry().vscroll_shown, c.bar) << c.height;
    EXPECT_EQ(ListTableProbe::vscroll(table).visible(), c.bar ? 1 : 0) << c.height;
  }
}

TEST_F(TableLayoutTest, TheHorizontalBarIsNeededOnceTheColumnsAreWiderThanTheControl) {
  for (const std::int32_t extra : {0, 1}) {
    ListTable table;
    table.create_table(m_hwnd, {.place = {.width = 200, .height = 100}, .first_column_width = 120});
    table.insert_column({.width = 80 + extra});
    EXPECT_EQ(table.geometry().hscroll_shown, extra == 1) << extra;
    EXPECT_EQ(ListTableProbe::hscroll(table).visible(), extra) << extra;
    EXPECT_EQ(table.needs_hscroll(), extra == 1) << extra;
  }
}

TEST_F(TableLayoutTest, RowsAndCellsSitUnderTheHeaderWithTheirTipsInWindowCoordinates) {
  make_filled_table(300, 200, {60, 50, 70}, 3);
  const std::pair<int, const char*> headers[] = {{1, "1,1 60,20"}, {2, "61,1 50,20"}, {3, "111,1 70,20"}};
  for (const auto& [c, expected] : headers) EXPECT_EQ(box(m_list.column_rect(c)), expected) << c;
  // Rows start under the margin and the header, each as wide as the columns together.
  EXPECT_EQ(box(m_list.item(1)->bounds), "1,21 180,26");
  EXPECT_EQ(box(m_list.item(3)->bounds), "1,73 180,26");
  EXPECT_EQ(box(m_list.item(2)->sub_items[0].bounds), "61,47 50,26");
  EXPECT_EQ(box(m_list.item(2)->sub_items[1].bounds), "111,47 70,26");
  EXPECT_EQ(m_list.geometry().first_laid_item, 1);
  EXPECT_EQ(m_list.geometry().last_laid_item, 3);
  // One tool per row, over the first column of the row.
  const auto tool = m_list.tooltip().tool_rect(row_tool_id(2));
  ASSERT_TRUE(tool.has_value());
  EXPECT_EQ(tool->left, CONTROL_LEFT + 1);
  EXPECT_EQ(tool->top, CONTROL_TOP + 47);
  EXPECT_EQ(tool->right, CONTROL_LEFT + 1 + 60);
  EXPECT_EQ(tool->bottom, CONTROL_TOP + 47 + 26);
  EXPECT_EQ(m_list.tooltip().tool_text(row_tool_id(2)), "tip 2");
}

TEST_F(TableLayoutTest, ScrollingLaysOutTheRowsInViewAndForgetsThoseThatLeft) {
  make_filled_table(300, 200, {100}, 40);
  ASSERT_TRUE(m_list.geometry().vscroll_shown);
  // The view under the header is 200 - 1 - 20 high; 40 rows of 26.
  EXPECT_EQ(vbar().maximum(), 40 * 26 - 179);
  EXPECT_EQ(vbar().page_step(), 179);
  EXPECT_EQ(vbar().small_step(), 26);
  EXPECT_EQ(vbar().get_wheel_step(), 26);
  EXPECT_EQ(m_list.geometry().last_laid_item, 9);
  // With the bar shown at position 1, rows start one pixel above the header's bottom.
  EXPECT_EQ(box(m_list.item(1)->bounds), "1,20 100,26");

  wheel_over_vbar(4);
  EXPECT_EQ(vbar().position(), 1 + 4 * 26);
  EXPECT_EQ(m_list.geometry().first_laid_item, 5);
  EXPECT_EQ(m_list.geometry().last_laid_item, 13);
  EXPECT_EQ(box(m_list.item(5)->bounds), "1,20 100,26");
  // The rows that left the range have no box and no tool; only the rows in view have tools.
  EXPECT_EQ(box(m_list.item(2)->bounds), "0,0 0,0");
  EXPECT_FALSE(m_list.tooltip().tool_rect(row_tool_id(2)).has_value());
  EXPECT_EQ(m_list.tooltip().tool_text(row_tool_id(5)), "tip 5");
  // Row 12 starts below the control and ends the pass: rows 5 to 12 have tools.
  for (std::int32_t r = 5; r <= 12; ++r) EXPECT_TRUE(m_list.tooltip().tool_rect(row_tool_id(r))) << r;
  EXPECT_EQ(m_list.tooltip().tool_count(), 1 + 8);
  EXPECT_EQ(m_list.geometry().last_vpos, vbar().position());
}

TEST_F(TableLayoutTest, AnEmptyTableHidesItsBarAtTheTopUnlessItKeepsIt) {
  for (const bool keep : {false, true}) {
    ListTable table;
    table.create_table(m_hwnd, {.place = {.width = 200, .height = 100}, .keep_vscroll = keep});
    EXPECT_FALSE(table.geometry().vscroll_shown) << keep;
    EXPECT_EQ(ListTableProbe::vscroll(table).visible(), keep ? 1 : 0) << keep;
    EXPECT_EQ(ListTableProbe::vscroll(table).position(), 1) << keep;
    EXPECT_EQ(table.geometry().first_laid_item, 0) << keep;
  }
}

TEST_F(TableLayoutTest, ASelectedCurrentRowOfItsOwnHeightMovesTheRowsBelowAndTheRange) {
  make_filled_table(300, 120, {100}, 20, {.current_row_height = 40});
  const std::int32_t plain_maximum = vbar().maximum();
  ListTableProbe::item(m_list, 2).selected = true;
  selection().current_item = 2;
  selection().selected_indices = {2};
  m_list.relayout();
  EXPECT_EQ(box(m_list.item(2)->bounds), "1,46 100,40");
  EXPECT_EQ(box(m_list.item(3)->bounds), "1,86 100,26");
  // Not the first row laid out: the range grows by the extra height.
  EXPECT_EQ(vbar().maximum(), plain_maximum + 14);
}

TEST_F(TableLayoutTest, AShorterCurrentRowLaysOutOneRowMore) {
  make_filled_table(300, 120, {100}, 20, {.current_row_height = 10});
  const std::int32_t last = m_list.geometry().last_laid_item;
  ListTableProbe::item(m_list, 1).selected = true;
  selection().current_item = 1;
  selection().selected_indices = {1};
  m_list.relayout();
  EXPECT_EQ(m_list.geometry().last_laid_item, last + 1);
}

TEST_F(TableLayoutTest, TheLayoutPlacesTheElementsAndGaugesOfTheCellsItLaysOut) {
  make_filled_table(300, 200, {60, 80}, 2);
  ListSubItem& cell = ListTableProbe::item(m_list, 2).sub_items[0];
  cell.element_flow = 1;
  cell.element_align = 1;
  cell.elements.front() = {.in_use = true, .width = 16, .height = 10, .align = 1};
  cell.gauge = {.h_align = 1, .v_align = 1, .width = 40, .height = 8, .enabled = true};
  m_list.relayout();
  // The cell of column 2 in row 2 is 80 x 26 at (61, 47).
  EXPECT_EQ(cell.elements.front().rect.left, 62);
  EXPECT_EQ(cell.elements.front().rect.top, 47);
  EXPECT_EQ(cell.gauge.rect.left, 64);
  EXPECT_EQ(cell.gauge.rect.top, 50);
}

TEST_F(TableLayoutTest, AResizeLaysTheTableOutForItsNewSize) {
  make_filled_table(300, 400, {100}, 10);
  EXPECT_FALSE(m_list.geometry().vscroll_shown);
  m_list.set_height(150);
  m_list.on_resize();
  EXPECT_TRUE(m_list.geometry().vscroll_shown);
  EXPECT_EQ(vbar().maximum(), 10 * 26 - (150 - 1 - 20));
}

TEST_F(TableLayoutTest, ThumbsAreAtLeastTenPixelsLong) {
  make_filled_table(300, 200, {200, 200}, 400);
  EXPECT_EQ(vbar().thumb_length(), LIST_MIN_THUMB);
  EXPECT_GE(hbar().thumb_length(), LIST_MIN_THUMB);
}

}  // namespace
}  // namespace toolkit::testing
