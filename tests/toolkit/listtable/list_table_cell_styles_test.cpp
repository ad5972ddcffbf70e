// How a table's cells, background and headers look after their setters, read back at chosen
// pixels of the layer: a cell's fill, alpha, text colour, font and glow, one cell or a whole row;
// the control's fill; the header fill; and the layer the control paints into.
#include "tests/toolkit/listtable/list_table_paint_fixture.h"

namespace toolkit::testing {
namespace {

// Each test builds its table with make_white_table, changes it through t() and reads the layer
// back, so a pixel check needs the setter itself, or a paint the test calls, to have drawn the
// change.
class CellStylesTest : public ListPaintTest {
 protected:
  // An opaque white table of 200 x 130, columns 60 and 80 wide, `rows` rows "r<n>" from y = 21,
  // 26 high; column 1 fills x 1 .. 59, column 2 x 59 .. 139.
  void make_white_table(int rows = 2) {
    TableCreateOptions o;
    o.place.left = CONTROL_LEFT;
    o.place.top = CONTROL_TOP;
    o.place.width = 200;
    o.place.height = 130;
    o.back_colour = WHITE_COLOUR;
    o.back_alpha = 255;
    o.first_column_width = 60;
    ASSERT_GT(fresh().create_table(m_hwnd, o), 0);
    t().insert_column({.width = 80, .relayout = false});
    // The second column and the rows skip their own layout; the single relayout() below places
    // them all, so it has to come last.
    for (int r = 1; r <= rows; ++r) t().add_item({.text = "r" + std::to_string(r), .relayout = 0});
    t().relayout();
  }
  // A point inside a row's cell, away from its text.
  std::uint32_t cell_pixel(int row, int column) { return pixel(column == 1 ? 50 : 130, 21 + 26 * (row - 1) + 20); }
};

TEST_F(CellStylesTest, CellColoursFillOneCellOrEveryCellOfTheRow) {
  // An empty `column` stands for every cell of the row. Colours left out of `colours` stay as they
  // are, so the empty set in the last case is accepted and changes no pixel.
  struct Case {
    const char* name;
    std::optional<std::int32_t> column;
    ListCellColours colours;
    // Row 2's two cells afterwards.
    std::uint32_t first, second;
  };
  // At alpha 128 red covers about half of the white: the red channel stays 255, while green and
  // blue keep 255 - 128 = 127, or 0x7F, hence 0xFFFF7F7F.
  const Case cases[] = {
      {"one cell", 2, {.back_colour = RED_COLOUR, .back_alpha = 255}, WHITE_PIXEL, RED_PIXEL},
      {"the whole row", std::nullopt, {.back_colour = GREEN_COLOUR, .back_alpha = 255}, GREEN_PIXEL, GREEN_PIXEL},
      {"half alpha", 1, {.back_colour = RED_COLOUR, .back_alpha = 128}, 0xFFFF7F7F, WHITE_PIXEL},
      {"only the item: nothing changes", std::nullopt, {}, WHITE_PIXEL, WHITE_PIXEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_white_table();
    ASSERT_TRUE(t().set_cell_colours(2, c.column, c.colours));
    EXPECT_TRUE(near_colour(cell_pixel(2, 1), c.first));
    EXPECT_TRUE(near_colour(cell_pixel(2, 2), c.second));
    EXPECT_TRUE(near_colour(cell_pixel(1, 1), WHITE_PIXEL));
    t().destroy();
  }
}

TEST_F(CellStylesTest, NoBackColourHandsEveryCellOfTheRowBackToItsColumn) {
  make_white_table();
  t().set_column_colours(2, std::nullopt, BLUE_COLOUR);
  t().set_cell_colours(2, std::nullopt, {.back_colour = RED_COLOUR, .back_alpha = 255});
  ASSERT_TRUE(near_colour(cell_pixel(2, 2), RED_PIXEL));
  // LIST_NO_COLOUR is a value that clears the cell's colour, unlike leaving back_colour out, which
  // keeps it. Column 1 was given no colour, so its cell falls back to the table's white.
  ASSERT_TRUE(t().set_cell_colours(2, std::nullopt, {.back_colour = LIST_NO_COLOUR}));
  EXPECT_TRUE(near_colour(cell_pixel(2, 1), WHITE_PIXEL));
  // The column's colour at the control's fill alpha (240) over white.
  EXPECT_TRUE(near_colour(cell_pixel(2, 2), 0xFF1010FF));
}

TEST_F(CellStylesTest, TheCellSettersAreRefusedOutsideTheTable) {
  struct Case {
    const char* name;
    std::int32_t item;
    std::optional<std::int32_t> column;
    bool accepted;
  };
  const Case cases[] = {
      {"the last column", 1, 2, true},  {"column past the count", 1, 3, false},
      {"column 0", 1, 0, false},        {"item 0", 0, std::nullopt, false},
      {"item past the count", 3, 1, false},
  };
  make_white_table();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(t().set_cell_colours(c.item, c.column, {.text_colour = RED_COLOUR}), c.accepted);
    EXPECT_EQ(t().set_cell_style(c.item, c.column, {.size = 30}), c.accepted);
  }
  // Only the accepted call wrote, to its own cell.
  EXPECT_EQ(t().cell(1, 2)->text_colour, RED_COLOUR);
  EXPECT_EQ(t().cell(1, 2)->font.size, 30);
  EXPECT_NE(t().cell(1, 1)->text_colour, RED_COLOUR);
  EXPECT_NE(t().cell(1, 1)->font.size, 30);
  ListTable& list = fresh();
  ASSERT_GT(list.create_list(m_hwnd, {}), 0);
  list.add_item({.text = "a"});
  EXPECT_FALSE(list.set_cell_colours(1, 1, {.text_colour = RED_COLOUR}));
  EXPECT_FALSE(list.set_cell_style(1, std::nullopt, {.text_colour = RED_COLOUR}));
  EXPECT_NE(list.item(1)->text_colour, RED_COLOUR);
}

TEST_F(CellStylesTest, TheCellFontAndTextColourShowInItsText) {
  make_white_table(1);
  // Copied before the restyle: the setter alone, with no relayout call in this test, has to widen
  // the text box.
  const RectF plain = t().cell(1, 1)->text_box;
  ASSERT_TRUE(t().set_cell_style(1, 1, {.size = 24, .style = 1, .text_colour = RED_COLOUR}));
  EXPECT_TRUE(any_pixel(1, 21, 59, 47, reddish));
  EXPECT_GT(t().cell(1, 1)->text_box.width, plain.width);
  // A green glow around red text in column 2.
  t().set_cell_colours(1, 2, {.text_colour = RED_COLOUR});
  ASSERT_TRUE(t().set_cell_style(1, 2, {.glow = true, .glow_colour = GREEN_COLOUR}));
  EXPECT_EQ(t().cell(1, 2)->font.glow_colour, GREEN_COLOUR);
  // Column 2 had no text until now, so there was nothing to glow. Its cell is sub_items[0], since
  // column 1 is the item itself. The text is written past the setters, so the paint below has to
  // bring it to the layer.
  ListTableProbe::item(t(), 1).sub_items[0].text = "WWW";
  t().paint(PAINT_FULL);
  EXPECT_TRUE(any_pixel(60, 21, 139, 47, greenish));
  EXPECT_TRUE(any_pixel(60, 21, 139, 47, reddish));
}

TEST_F(CellStylesTest, TheBackgroundAlphaReachesTheFillAndTheRowsMadeAfterwards) {
  make_white_table(1);
  ASSERT_TRUE(t().set_background(128));
  EXPECT_EQ(t().back_colour(), WHITE_COLOUR);
  EXPECT_EQ(t().colours().fill_alpha, 128);
  // x 150 lies right of column 2, which ends at 139, and y 100 below row 1, which ends at 47, so
  // this pixel holds the control's fill alone.
  EXPECT_EQ(alpha_of(pixel(150, 100)), 128);
  t().add_item({.text = "r2"});
  // A row takes its alpha when it is made: row 1 keeps the 240 it started with, and row 2 gets the
  // 128 set before it was added.
  EXPECT_EQ(t().cell(1, 1)->back_alpha, 240);
  EXPECT_EQ(t().cell(2, 1)->back_alpha, 128);
  EXPECT_EQ(t().cell(2, 2)->back_alpha, 128);
  ASSERT_TRUE(t().set_background(255, RED_COLOUR));
  EXPECT_TRUE(near_colour(pixel(150, 100), RED_PIXEL));
}

TEST_F(CellStylesTest, TheHeaderStyleShowsAtTheNextHeaderPaintWhenNotRepainted) {
  make_white_table(1);
  ASSERT_TRUE(t().set_header_style(RED_COLOUR, 255, false));
  EXPECT_FALSE(reddish(pixel(30, 10)));
  t().paint(PAINT_FULL);
  EXPECT_TRUE(reddish(pixel(30, 10)));
  // With the last argument left out the setter repaints at once, so no paint call is needed before
  // the check, which asks only that blue exceed green by more than 96.
  ASSERT_TRUE(t().set_header_style(BLUE_COLOUR));
  EXPECT_GT(blue_of(pixel(30, 10)) - green_of(pixel(30, 10)), 0x60);
  ListTable& list = fresh();
  ASSERT_GT(list.create_list(m_hwnd, {}), 0);
  EXPECT_FALSE(list.set_header_style(RED_COLOUR));
}

TEST_F(CellStylesTest, ThePaintLayerIsThereOnlyWhileTheControlIsPaintedAndShown) {
  // make_white_table calls fresh() again, so the checks after it go through t() and not through
  // this reference.
  ListTable& table = fresh();
  EXPECT_EQ(table.paint_dc(), win::HDC{0});
  make_white_table(1);
  EXPECT_NE(t().paint_dc(), win::HDC{0});
  EXPECT_EQ(t().paint_dc(), t().offscreen_dc());
  t().set_visible(0);
  // Painting while the control is hidden must not bring the layer back, so the DC is read after
  // this call.
  t().paint(PAINT_FULL);
  EXPECT_EQ(t().paint_dc(), win::HDC{0});
  t().set_visible(1);
  t().paint(PAINT_FULL);
  EXPECT_NE(t().paint_dc(), win::HDC{0});
  t().destroy();
  EXPECT_EQ(t().paint_dc(), win::HDC{0});
}

}  // namespace
}  // namespace toolkit::testing
