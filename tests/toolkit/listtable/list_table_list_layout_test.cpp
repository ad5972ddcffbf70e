// The list variant's layout on a real window: items per line, lines and gaps, the item boxes, the
// vertical bar's need, place, range and thumb, scrolling with the wheel, the test of an item in
// view, and the items' tip tools.
#include "tests/toolkit/listtable/list_table_fixture.h"

namespace toolkit::testing {
namespace {

class ListLayoutTest : public ListTableTest {
 protected:
  // A list of `count` items of 74 x 74 in a control of w x h (margins 10 and 5, bar 12 wide).
  void make_filled_list(int w, int h, int count) {
    make_list({.place = {.width = w, .height = h}});
    for (int i = 1; i <= count; ++i) m_list.add_item({.text = std::to_string(i), .relayout = 0});
    m_list.relayout();
  }
};

TEST_F(ListLayoutTest, ItemsPerLineAndLinesFollowTheWidthAndTheCount) {
  struct Case {
    int width;
    int count;
    std::int32_t per_line, lines;
  };
  const Case cases[] = {
      // floor((300 - 12 - 2 - 20) / 74) = 3.
      {300, 10, 3, 4},
      // Exactly three lines of three.
      {300, 9, 3, 3},
      {300, 0, 3, 0},
      // Narrower than one item: one per line.
      {60, 5, 1, 5},
      {166 + 12 + 2 + 20, 5, 2, 3},
  };
  for (const Case& c : cases) {
    ListTable list;
    list.create_list(m_hwnd, {.place = {.width = c.width, .height = 100}});
    for (int i = 0; i < c.count; ++i) list.add_item({.relayout = 0});
    list.relayout();
    EXPECT_EQ(list.geometry().per_line, c.per_line) << c.width << " " << c.count;
    EXPECT_EQ(list.geometry().line_count, c.lines) << c.width << " " << c.count;
    EXPECT_EQ(list.geometry().item_total, c.count);
  }
}

TEST_F(ListLayoutTest, ItemsSitInLinesWithTheComputedGapAndTheBarTakesTheRestOfTheContent) {
  make_filled_list(300, 200, 10);
  const ListGeometry& g = m_list.geometry();
  // (300 - 12 - 8 - 10 - 3 x 74) / 2 between items; 75 pixels per line; the bar at position 1.
  EXPECT_FLOAT_EQ(g.column_gap, 24.0F);
  const std::pair<int, const char*> boxes[] = {
      {1, "10,4 74,74"}, {2, "108,4 74,74"}, {3, "206,4 74,74"}, {4, "10,79 74,74"}, {9, "206,154 74,74"},
      // The first item below the view gets its box and ends the pass.
      {10, "10,229 74,74"},
  };
  for (const auto& [item, expected] : boxes) EXPECT_EQ(box(m_list.item(item)->bounds), expected) << item;
  EXPECT_EQ(g.first_laid_item, 1);
  EXPECT_EQ(g.last_laid_item, 9);

  // 4 lines in a view of 200 - 5 showing 3: the bar is needed.
  EXPECT_EQ(g.fitting_lines, 3);
  EXPECT_TRUE(g.vscroll_shown);
  EXPECT_EQ(vbar().visible(), 1);
  EXPECT_EQ(vbar().get_local_bounds().left, 300 - 12 - 2);
  EXPECT_EQ(vbar().get_local_bounds().top, 2);
  EXPECT_EQ(vbar().height(), 200 - 5 + 2);
  // 4 x 75 - 195 + 3 x 1 + 3 - 4; a page is the view; a wheel notch one item.
  EXPECT_EQ(vbar().maximum(), 107);
  EXPECT_EQ(vbar().page_step(), 195);
  EXPECT_EQ(vbar().get_wheel_step(), 74);
  // (197 - 2 x 15) x 195 / (4 x 75).
  EXPECT_EQ(vbar().thumb_length(), 108);
}

TEST_F(ListLayoutTest, TheWheelOverTheBarScrollsTheItemsUp) {
  make_filled_list(300, 200, 10);
  wheel_over_vbar(1);
  EXPECT_EQ(vbar().position(), 75);
  // Every line moves up by the position: 5 + 75 - 75.
  EXPECT_EQ(box(m_list.item(1)->bounds), "10,-70 74,74");
  EXPECT_EQ(box(m_list.item(4)->bounds), "10,5 74,74");
  EXPECT_EQ(box(m_list.item(10)->bounds), "10,155 74,74");
  EXPECT_EQ(m_list.geometry().first_laid_item, 4);
  EXPECT_EQ(m_list.geometry().last_laid_item, 10);
}

TEST_F(ListLayoutTest, WhenEveryLineFitsTheBarIsHiddenAndBackAtTheTop) {
  make_filled_list(300, 200, 10);
  wheel_over_vbar(1);
  ASSERT_GT(vbar().position(), 1);
  m_list.set_height(400);
  m_list.relayout();
  EXPECT_FALSE(m_list.geometry().vscroll_shown);
  EXPECT_EQ(vbar().visible(), 0);
  EXPECT_EQ(vbar().position(), 1);
}

TEST_F(ListLayoutTest, LayingOutFromAnItemPutsItWhereTheWholeLayoutDoes) {
  make_filled_list(300, 400, 10);
  std::vector<std::string> whole;
  for (std::int32_t i = 1; i <= 10; ++i) whole.push_back(box(m_list.item(i)->bounds));
  for (const std::int32_t first : {4, 5, 10}) {
    for (std::int32_t i = 1; i <= 10; ++i) ListTableProbe::item(m_list, i).bounds = {};
    m_list.layout_items(first);
    for (std::int32_t i = first; i <= 10; ++i) EXPECT_EQ(box(m_list.item(i)->bounds), whole[i - 1]) << first;
    // The items before it keep their boxes.
    EXPECT_EQ(box(m_list.item(first - 1)->bounds), "0,0 0,0");
  }
}

// A shown bar with no content to measure by gets the shortest thumb, not a division by zero.
TEST_F(ListLayoutTest, AnEmptyListLowerThanItsMarginShowsTheBarWithTheShortestThumb) {
  make_list({.place = {.width = 300, .height = 4}});
  m_list.relayout();
  EXPECT_TRUE(m_list.geometry().vscroll_shown);
  EXPECT_EQ(vbar().thumb_length(), LIST_MIN_THUMB);
}

TEST_F(ListLayoutTest, AThumbShorterThanTenPixelsIsTenPixelsLong) {
  make_filled_list(300, 200, 600);
  // (197 - 30) x 195 / (200 x 75) is 2.
  EXPECT_EQ(vbar().thumb_length(), LIST_MIN_THUMB);
}

TEST_F(ListLayoutTest, AnItemIsInViewUntilItsLeftEdgeReachesTheBarsSpace) {
  make_filled_list(300, 200, 10);
  ASSERT_TRUE(m_list.geometry().vscroll_shown);
  RectF& b = ListTableProbe::item(m_list, 2).bounds;
  b = {300 - 18, 10, 74, 74};
  EXPECT_FALSE(m_list.item_in_view(2));
  b.x = 300 - 19;
  EXPECT_TRUE(m_list.item_in_view(2));
  // Above the top margin, below the control, left of the margin: out of view.
  for (const RectF out : {RectF{10, -70, 74, 75}, RectF{10, 200, 74, 74}, RectF{-64, 10, 74, 74}}) {
    b = out;
    EXPECT_FALSE(m_list.item_in_view(2)) << box(out);
  }
  EXPECT_FALSE(m_list.item_in_view(0));
  EXPECT_FALSE(m_list.item_in_view(11));
  EXPECT_FALSE(m_list.needs_hscroll());
}

TEST_F(ListLayoutTest, ItemsInViewHaveTheirTipsOverTheirBoxesInWindowCoordinates) {
  make_list({.place = {.width = 300, .height = 200}});
  m_list.add_item({.text = "a", .tip = "first"});
  m_list.add_item({.text = "b"});
  m_list.add_item({.text = "c", .tip = "third"});
  const ToolTip& tips = m_list.tooltip();
  const auto first = tips.tool_rect(row_tool_id(1));
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->left, CONTROL_LEFT + 10);
  EXPECT_EQ(first->top, CONTROL_TOP + 4);
  EXPECT_EQ(first->right, CONTROL_LEFT + 10 + 74);
  EXPECT_EQ(first->bottom, CONTROL_TOP + 4 + 74);
  EXPECT_EQ(tips.tool_text(row_tool_id(3)), "third");
  EXPECT_FALSE(tips.tool_rect(row_tool_id(2)).has_value());
  // The control's own tool keeps the control's area.
  EXPECT_EQ(tips.tool_rect(LIST_CONTROL_TOOL_ID)->right, CONTROL_LEFT + 300);
}

TEST_F(ListLayoutTest, ScrollingGivesToolsToTheItemsInViewAlone) {
  make_list({.place = {.width = 300, .height = 200}});
  for (int i = 1; i <= 15; ++i) m_list.add_item({.tip = "tip " + std::to_string(i), .relayout = 0});
  m_list.relayout();
  const ToolTip& tips = m_list.tooltip();
  auto tooled = [&] {
    std::string out;
    for (std::int32_t i = 1; i <= 15; ++i) out += tips.tool_rect(row_tool_id(i)) ? "T" : ".";
    return out;
  };
  // Lines of three: three lines in view, the fourth below.
  EXPECT_EQ(tooled(), "TTTTTTTTT......");
  wheel_over_vbar(2);
  // At position 149 the second line ends on the top margin: out of view.
  EXPECT_EQ(tooled(), "......TTTTTTTTT");
  EXPECT_EQ(tips.tool_rect(row_tool_id(7))->top, CONTROL_TOP + 5 + 150 - 149);
  wheel_over_vbar(-2);
  EXPECT_EQ(tooled(), "TTTTTTTTT......");
}

TEST_F(ListLayoutTest, SpacingMovesTheItemsAtTheNextLayout) {
  make_filled_list(300, 400, 3);
  m_list.set_spacing(20, 15);
  EXPECT_EQ(box(m_list.item(1)->bounds), "10,4 74,74");
  m_list.relayout();
  EXPECT_EQ(box(m_list.item(1)->bounds), "20,14 74,74");
}

TEST_F(ListLayoutTest, TheTableLayoutLeavesAListAsItIs) {
  make_filled_list(300, 200, 10);
  const ListGeometry& g = m_list.geometry();
  const std::string before = box(m_list.item(4)->bounds);
  m_list.table_relayout();
  m_list.table_relayout(2, true);
  EXPECT_EQ(g.per_line, 3);
  EXPECT_EQ(g.line_count, 4);
  EXPECT_TRUE(g.vscroll_shown);
  EXPECT_FALSE(g.hscroll_shown);
  EXPECT_EQ(box(m_list.item(4)->bounds), before);
}

}  // namespace
}  // namespace toolkit::testing
