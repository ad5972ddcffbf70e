// The table's paint read back at chosen pixels of its layer: the background and the border of both
// variants, the header cells (fill, gradient, separator, image, title, the bar's room), the rows'
// fills, highlights, images, texts, elements, gauges and grid lines, and the row clip that keeps
// a row off the header.
#include "tests/toolkit/listtable/list_table_paint_fixture.h"
#include "toolkit/controls/progress_bar_painter.h"

namespace toolkit::testing {
namespace {

// Builds small list and table controls on a real window, has them paint into their offscreen
// layer, and compares single pixels or recorded rectangles with positions worked out by hand.
// Tests change colours, styles and items through ListTableProbe references, which only write the
// fields, so a paint or relayout has to come between such a change and the reading of its result.
// fresh() makes the newest control the target of t(), and row(), colours(), style() and pixel()
// all follow it. Cases that need several controls destroy each one before making the next.
class TablePaintTest : public ListPaintTest {
 protected:
  // An opaque white table of 200 x 130 with columns 60 and 80 wide and `rows` rows "r<n>"; the
  // rows sit at y = 21, 47, 73, ... (26 high) under the 20-pixel header, from x = 1.
  void make_white_table(int rows, TableCreateOptions o = {}) {
    // These fields are overwritten whatever the caller passed, because the coordinates in the
    // tests depend on them. Other options, such as look or row_height, come through from the
    // argument.
    o.place.width = 200;
    o.place.height = 130;
    o.back_colour = WHITE_COLOUR;
    o.back_alpha = 255;
    o.first_column_width = 60;
    o.place.left = CONTROL_LEFT;
    o.place.top = CONTROL_TOP;
    // ASSERT_GT can only be used in a function returning void, so this helper returns nothing and
    // tests reach the table through t().
    ASSERT_GT(fresh().create_table(m_hwnd, o), 0);
    // Column 1 is the row itself, so this second column is the one that gives each row a cell in
    // sub_items: sub_items[0] is column 2, spanning x 61 to 141. Column and rows are added with
    // relayout off, leaving one layout at the end.
    t().insert_column({.width = 80, .relayout = false});
    for (int r = 1; r <= rows; ++r) t().add_item({.text = "r" + std::to_string(r), .relayout = 0});
    repaint();
  }
  // Some tests read pixels straight after make_white_table, so relayout is relied on to paint the
  // layer as well as to place the rows.
  void repaint() {
    t().relayout();
  }
  // Rows count from 1, while the sub_items and elements inside a row count from 0.
  ListItem& row(int index) { return ListTableProbe::item(t(), index); }
  ListColours& colours() { return ListTableProbe::colours(t()); }
  ListStyle& style() { return ListTableProbe::style(t()); }
};

TEST_F(TablePaintTest, TheBackgroundFillsTheControlAndTheBorderFramesIt) {
  struct Case {
    const char* name;
    bool table;
    bool border;
  };
  const Case cases[] = {{"table with border", true, true}, {"table without", true, false},
                        {"list with border", false, true}, {"list without", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListTable control;
    const Placement place{.left = 10, .top = 10, .width = 120, .height = 90};
    // The two variants take their border colour from different options: table_border_colour in
    // border for a table, border_colour in frame for a list.
    if (c.table) {
      control.create_table(m_hwnd, {.place = place, .show_border = c.border, .back_colour = WHITE_COLOUR,
                                    .back_alpha = 255, .border = {.table_border_colour = RED_COLOUR}});
    } else {
      control.create_list(m_hwnd, {.place = place, .show_border = c.border, .back_colour = WHITE_COLOUR,
                                   .back_alpha = 255, .frame = {.border_colour = RED_COLOUR}});
    }
    control.paint(PAINT_FULL);
    // Layer coordinates start at the control's own corner, not the window's. Although the control
    // is placed at 10, 10, its left edge is x 0, its right edge x 120 - 1 = 119 and its bottom
    // edge y 90 - 1 = 89.
    const win::HDC layer = control.offscreen_dc();
    EXPECT_TRUE(near_colour(pixel_of(layer, 60, 60), WHITE_PIXEL));
    EXPECT_EQ(near_colour(pixel_of(layer, 0, 60), RED_PIXEL), c.border);
    EXPECT_EQ(near_colour(pixel_of(layer, 119, 60), RED_PIXEL), c.border);
    EXPECT_EQ(near_colour(pixel_of(layer, 60, 89), RED_PIXEL), c.border);
    control.destroy();
  }
}

TEST_F(TablePaintTest, BlackIsPaintedAsTheNearestColourThatIsNotNone) {
  ASSERT_GT(fresh().create_table(m_hwnd, {.back_colour = 0, .back_alpha = 255}), 0);
  t().paint(PAINT_FULL);
  // Colour 0 is stored as 1. In the 0x00BBGGRR order that 1 is the red byte, so the painted pixel
  // has a red channel of 1, and its alpha of 255 shows that the background was really filled.
  EXPECT_EQ(t().colours().back_colour, 1);
  EXPECT_EQ(red_of(pixel(100, 80)), 1);
  EXPECT_EQ(alpha_of(pixel(100, 80)), 255);
}

TEST_F(TablePaintTest, TheHeaderColourRunsFromHalfItsAlphaAtTheTopUnlessFlat) {
  for (const bool gradient : {true, false}) {
    SCOPED_TRACE(gradient);
    ListTable table;
    table.create_table(m_hwnd, {.place = {.width = 200, .height = 100}, .look = {.header_gradient = gradient},
                                .back_colour = WHITE_COLOUR, .back_alpha = 255});
    ListTableProbe::colours(table).header_colour = RED_COLOUR;
    ListTableProbe::colours(table).header_alpha = 200;
    table.paint(PAINT_FULL);
    // Red over white is measured by the green that is left. At alpha 200 about 255 - 200 = 55
    // remains at the bottom; at half of that, 100, about 155 remains at the top. The gap of
    // roughly 100 is well over the 0x30 asked for.
    const std::uint32_t top = pixel_of(table.offscreen_dc(), 30, 1);
    const std::uint32_t bottom = pixel_of(table.offscreen_dc(), 30, 20);
    if (gradient) {
      EXPECT_GT(green_of(top), green_of(bottom) + 0x30);
    } else {
      EXPECT_NEAR(green_of(top), green_of(bottom), 8);
    }
    EXPECT_TRUE(reddish(bottom));
    table.destroy();
  }
}

TEST_F(TablePaintTest, ASeparatorEndsEveryHeaderOfATableOfSeveralColumns) {
  make_white_table(0);
  // Column 1 spans 1 .. 61: its separator lies 2 pixels inside, at 59.
  const std::uint32_t separator = pixel(59, 10);
  const std::uint32_t beside = pixel(50, 10);
  EXPECT_LT(green_of(separator) + 8, green_of(beside));
  // With one column left there is nothing to separate, so the two points that had to differ by
  // more than 8 must now agree to within 4.
  t().delete_column(2);
  t().relayout();
  EXPECT_NEAR(green_of(pixel(59, 10)), green_of(pixel(50, 10)), 4);
}

TEST_F(TablePaintTest, TheHeaderImageSitsByTheAlignmentAndTheTitleBesideIt) {
  struct Case {
    const char* name;
    std::int32_t align;
    std::string title;
    int image_left;
  };
  // Column 1 at x 1, 60 wide; an image of trunc(20 x 0.8) = 16 at y 1 + 2.
  const Case cases[] = {
      {"near", 0, "", 3},
      {"centred without title", 1, "", 1 + (60 - 16 - 2) / 2},
      {"far without title", 2, "", 1 + 60 - 16 - 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListTable table;
    table.create_table(m_hwnd, {.place = {.width = 200, .height = 100}, .back_colour = WHITE_COLOUR,
                                .back_alpha = 255, .first_column_width = 60});
    table.set_column_header(1, c.title, solid_png(8, 8, 0xFF0000FF), false);
    table.set_column_header_align(1, c.align, false);
    table.paint(PAINT_FULL);
    // In the centred case the image starts at x 1 + 21 = 22 and covers x 22 to 37 and y 3 to 18.
    // The blue points, 23,4 and 36,17, lie one pixel inside opposite corners; 21 and 38 are the
    // first columns outside.
    const win::HDC layer = table.offscreen_dc();
    // The scaled image's outermost pixels are blended with what lies outside it.
    EXPECT_TRUE(near_colour(pixel_of(layer, c.image_left + 1, 4), BLUE_PIXEL));
    EXPECT_TRUE(near_colour(pixel_of(layer, c.image_left + 14, 17), BLUE_PIXEL));
    EXPECT_FALSE(near_colour(pixel_of(layer, c.image_left - 1, 10), BLUE_PIXEL));
    EXPECT_FALSE(near_colour(pixel_of(layer, c.image_left + 16, 10), BLUE_PIXEL));
    table.destroy();
  }
}

TEST_F(TablePaintTest, TheTitleIsDrawnInTheHeaderFontColour) {
  make_white_table(0);
  // The header is searched before it has a title, so that red found later can be put down to the
  // text and not to the header's own fill.
  EXPECT_FALSE(any_pixel(2, 2, 58, 20, reddish));
  t().set_column_header(1, "Name", std::nullopt, false);
  style().header_font.colour = RED_COLOUR;
  t().paint(PAINT_FULL);
  EXPECT_TRUE(any_pixel(2, 2, 58, 20, reddish));
}

TEST_F(TablePaintTest, NothingOfAHeaderIsDrawnInTheVerticalBarsRoom) {
  // 20 rows need the vertical bar; column 2 reaches to x 141 and beyond with a wider column.
  make_white_table(20);
  // Column 2 now runs from 61 to 261, past the table's right edge at 200, so its header would fill
  // the whole width if it were not cut off at the bar.
  t().set_column_width(2, 200);
  ASSERT_TRUE(t().geometry().vscroll_shown);
  colours().header_colour = RED_COLOUR;
  colours().header_alpha = 255;
  t().paint(PAINT_FULL);
  // The bar's room is 18 pixels wide: 181 is the last header pixel painted and 182 the first one
  // left alone.
  EXPECT_TRUE(reddish(pixel(200 - 18 - 1, 10)));
  EXPECT_FALSE(reddish(pixel(200 - 18, 10)));
}

TEST_F(TablePaintTest, RowsAndCellsTakeTheirOwnFillElseTheirColumns) {
  make_white_table(2);
  // Only a fill colour is given here, with no alpha, so the check below asks for a greenish pixel
  // and not for a particular green.
  t().set_column_colours(1, std::nullopt, GREEN_COLOUR);
  row(2).back_colour = RED_COLOUR;
  row(2).back_alpha = 255;
  row(1).sub_items[0].back_colour = BLUE_COLOUR;
  row(1).sub_items[0].back_alpha = 255;
  t().paint(PAINT_FULL);
  // Row 1: column 1 from the column's colour (x 3 .. 58), column 2 from its own.
  EXPECT_TRUE(greenish(pixel(30, 30)));
  EXPECT_TRUE(near_colour(pixel(100, 30), BLUE_PIXEL));
  // Row 2: its own colour wins over the column's.
  EXPECT_TRUE(near_colour(pixel(30, 55), RED_PIXEL));
  // A row's own fill covers its first cell only. Column 2 of row 2 has no fill of its own and no
  // column colour, so the table's white shows through.
  EXPECT_TRUE(near_colour(pixel(100, 55), WHITE_PIXEL));
}

TEST_F(TablePaintTest, HotAndSelectedRowsAreHighlighted) {
  struct Case {
    const char* name;
    bool hot, selected, hot_tracking;
    bool highlighted;
  };
  // Switching hot tracking off takes away the hot look alone; a selected row is highlighted either
  // way.
  const Case cases[] = {
      {"plain", false, false, true, false},
      {"hot", true, false, true, true},
      {"hot without hot tracking", true, false, false, false},
      {"selected", false, true, true, true},
      {"selected without hot tracking", false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ListTable table;
    table.create_table(m_hwnd, {.place = {.width = 200, .height = 100}, .look = {.hot_highlight = c.hot_tracking},
                                .back_colour = WHITE_COLOUR, .back_alpha = 255, .square_highlight = true});
    table.add_item({.text = "x"});
    ListTableProbe::colours(table).hot_colour = RED_COLOUR;
    ListTableProbe::colours(table).hot_alpha = 255;
    ListTableProbe::colours(table).selected_colour = BLUE_COLOUR;
    ListTableProbe::colours(table).selected_alpha = 255;
    // The flags are set on the item itself, with no pointer input and no change to the control's
    // selection state, so the painter has to take the look from the item.
    ListTableProbe::item(table, 1).hot = c.hot;
    ListTableProbe::item(table, 1).selected = c.selected;
    table.paint(PAINT_FULL);
    const std::uint32_t p = pixel_of(table.offscreen_dc(), 150, 33);
    EXPECT_EQ(!near_colour(p, WHITE_PIXEL), c.highlighted);
    if (c.selected) {
      EXPECT_TRUE(near_colour(p, BLUE_PIXEL));
    }
    if (c.highlighted && !c.selected) {
      EXPECT_TRUE(near_colour(p, RED_PIXEL));
    }
    table.destroy();
  }
}

TEST_F(TablePaintTest, AHotSelectedRowShowsTheSelectedLookOnly) {
  make_white_table(1);
  style().square_highlight = true;
  colours().hot_colour = RED_COLOUR;
  colours().selected_colour = BLUE_COLOUR;
  // Both fills are opaque and neither is mixed with the other: the row must come out as plain
  // blue.
  colours().hot_alpha = colours().selected_alpha = 255;
  row(1).hot = row(1).selected = true;
  t().paint(PAINT_FULL);
  EXPECT_TRUE(near_colour(pixel(100, 33), BLUE_PIXEL));
}

TEST_F(TablePaintTest, WithoutWholeRowHighlightOnlyTheHotCellIsHighlighted) {
  make_white_table(1);
  style().square_highlight = true;
  style().whole_row_highlight = false;
  colours().selected_colour = BLUE_COLOUR;
  colours().selected_alpha = 255;
  row(1).selected = true;
  // The column is kept in the control's selection state while the selected flag is on the row. The
  // highlight of a selected row is therefore narrowed to the hot cell too: x 30 in column 1 stays
  // white and x 100 in column 2 turns blue.
  ListTableProbe::selection(t()).hot_cell_column = 2;
  t().paint(PAINT_FULL);
  EXPECT_TRUE(near_colour(pixel(30, 33), WHITE_PIXEL));
  EXPECT_TRUE(near_colour(pixel(100, 33), BLUE_PIXEL));
}

// An outline 20 more opaque than the fill stops at fully opaque: a fill alpha of 250 gives an
// outline as strong as one of 235, not the faint 14 of a wrapped byte.
TEST_F(TablePaintTest, TheHighlightOutlineIsAtMostOpaque) {
  const auto outline_green = [this](std::int32_t alpha) {
    make_white_table(1);
    colours().selected_colour = RED_COLOUR;
    colours().selected_alpha = alpha;
    row(1).selected = true;
    t().paint(PAINT_FULL);
    // The outline's left edge runs along x = 2 (the row's x + 1).
    const int green = green_of(pixel(2, 34));
    t().destroy();
    return green;
  };
  const int strong = outline_green(235);
  const int capped = outline_green(250);
  // Green over white falls as the red outline gets stronger, so a capped outline may leave at most
  // 4 more green than the one that reaches 235 + 20 = 255 exactly.
  EXPECT_LE(capped, strong + 4);
}

TEST_F(TablePaintTest, GridLinesFollowTheGridMode) {
  struct Case {
    GridMode mode;
    bool row_line, column_line;
  };
  const Case cases[] = {{GridMode::None, false, false},
                        {GridMode::Rows, true, false},
                        {GridMode::Columns, false, true},
                        {GridMode::Both, true, true}};
  // The header's own gradient, to tell the line under it from.
  std::uint32_t header_bottom = 0;
  // GridMode::None has to stay the first case: its pass stores the header's bottom pixel, and the
  // later passes compare with that value to find the line under the header.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    make_white_table(2, {.look = {.grid_mode = c.mode}});
    t().set_row_style_value(0x000000, false);
    t().paint(PAINT_FULL);
    // Row 1 ends at y 46; column 1's line at x 59.
    EXPECT_EQ(pixel(100, 46) != pixel(100, 40), c.row_line);
    // The column line stands at the same x as the header separator, 1 + 60 - 2 = 59. Both points
    // are at y 30, inside row 1 and away from its row line.
    EXPECT_EQ(pixel(59, 30) != pixel(50, 30), c.column_line);
    // The line under the header comes with the row lines.
    if (c.mode == GridMode::None) header_bottom = pixel(100, 20);
    EXPECT_EQ(pixel(100, 20) != header_bottom, c.row_line);
    t().destroy();
  }
}

TEST_F(TablePaintTest, ARowLineIsAsWideAsTheGridPenInRowModeOnly) {
  for (const GridMode mode : {GridMode::Rows, GridMode::Both}) {
    // Both modes get the same pen width of 3, so only the mode decides: Rows draws its line over y
    // 45 to 47, Both over y 46 alone.
    make_white_table(2, {.look = {.grid_mode = mode, .grid_pen_width = 3}});
    t().set_row_style_value(0x000000, false);
    t().paint(PAINT_FULL);
    // A 3-pixel line centred on y 46 darkens 45 too; a 1-pixel one does not.
    EXPECT_EQ(pixel(100, 45) != pixel(100, 40), mode == GridMode::Rows) << static_cast<int>(mode);
    t().destroy();
  }
}

TEST_F(TablePaintTest, ImagesAreFittedIntoTheRowAndPlaced) {
  struct Case {
    const char* name;
    int w, h;
    std::string text;
    // Beside a text the image starts 3 pixels into the row, at x 4. The 40 x 40 image is limited
    // to 26 - 4 = 22 high and shrinks to 22 x 22 from y 23. The 70 x 6 image is cut to 60 - 4 = 56
    // wide but keeps its height of 6, so its proportions change; it is centred at y 21 + (26 - 6)
    // / 2 = 31.
    win::RECT expected;
  };
  // Row 1: X 1, Y 21, 26 high; column 1 60 wide; centred vertically.
  const Case cases[] = {
      {"small beside a text", 10, 10, "t", {4, 29, 14, 39}},
      {"small without text is centred", 10, 10, "", {1 + 25, 29, 1 + 35, 39}},
      {"square taller than the row", 40, 40, "t", {4, 23, 26, 45}},
      {"wide and low", 70, 6, "t", {4, 31, 60, 37}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_white_table(0);
    t().add_item({.image = solid_png(c.w, c.h, 0xFF00FF00), .text = c.text});
    t().relayout();
    const win::RECT r = t().item(1)->image_rect;
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
    // The recorded rectangle and the painted image are checked against each other here, one pixel
    // in from the corner to avoid a blended edge.
    EXPECT_TRUE(near_colour(pixel(r.left + 1, r.top + 1), GREEN_PIXEL));
    t().destroy();
  }
}

TEST_F(TablePaintTest, CellTextsTakeTheFirstColourThatApplies) {
  struct Case {
    const char* name;
    bool selected;
    std::int32_t control_colour, cell_colour, column_colour;
    bool drawn, red;
  };
  // Colours that should lose are mostly black and not LIST_NO_COLOUR. Text painted from the wrong
  // source would then still be drawn, but not in red, and the case would fail. LIST_NO_COLOUR
  // passes the choice on to the next source.
  const Case cases[] = {
      {"selected row: the selected text colour", true, 0x000000, 0x000000, 0x000000, true, true},
      {"the control's colour over the cell's", false, RED_COLOUR, 0x000000, 0x000000, true, true},
      {"the cell's over the column's", false, LIST_NO_COLOUR, RED_COLOUR, 0x000000, true, true},
      {"the column's", false, LIST_NO_COLOUR, LIST_NO_COLOUR, RED_COLOUR, true, true},
      {"none: not drawn", false, LIST_NO_COLOUR, LIST_NO_COLOUR, LIST_NO_COLOUR, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_white_table(1);
    colours().selected_text_colour = RED_COLOUR;
    // A highlight with alpha 0 leaves the selected row's background white, so whatever the
    // searches below find is text.
    colours().selected_alpha = 0;
    colours().item_text_colour = c.control_colour;
    row(1).sub_items[0].text = "WWWW";
    // The text is written straight into the cell, so the row's font is copied along with it by
    // hand.
    row(1).sub_items[0].font = row(1).font;
    row(1).sub_items[0].text_colour = c.cell_colour;
    row(1).selected = c.selected;
    t().set_column_colours(2, c.column_colour, std::nullopt);
    t().paint(PAINT_FULL);
    // The area lies inside column 2 of row 1. The wider tolerance of 0x30 keeps pixels that are
    // only slightly off white from counting as text.
    const bool any_text = any_pixel(62, 22, 140, 46, [](std::uint32_t p) { return !near_colour(p, WHITE_PIXEL, 0x30); });
    EXPECT_EQ(any_text, c.drawn);
    EXPECT_EQ(any_pixel(62, 22, 140, 46, reddish), c.red);
    t().destroy();
  }
}

// A second text's box is recorded where it is drawn: a gap above it moves both the text and the
// box down by the gap.
TEST_F(TablePaintTest, ASubtitleBoxIsRecordedWhereTheSubtitleIsDrawn) {
  const auto subtitle_top = [this](std::int32_t gap) {
    // A row 50 high instead of 26 leaves room for two lines of text and the gap between them.
    make_white_table(1, {.row_height = 50});
    ListTableProbe::geometry(t()).subtitle_gap = gap;
    ListSubItem& cell = row(1).sub_items[0];
    cell.text = "main";
    cell.font = row(1).font;
    cell.subtitle = "sub";
    cell.subtitle_colour = RED_COLOUR;
    t().paint(PAINT_FULL);
    // The box is copied, because its y is returned after the control has been destroyed.
    const RectF box = t().item(1)->sub_items[0].subtitle_box;
    // The drawn subtitle's red lies inside the recorded box.
    EXPECT_TRUE(any_pixel(static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.x + box.width),
                          static_cast<int>(box.y + box.height), reddish));
    t().destroy();
    return box.y;
  };
  // Comparing two paints cancels the font's own height, which can differ between machines; what
  // remains is the gap alone, 6 - 0.
  EXPECT_FLOAT_EQ(subtitle_top(6) - subtitle_top(0), 6.0F);
}

TEST_F(TablePaintTest, ElementsArePaintedInTheirPlacesUnlessHidden) {
  struct Case {
    const char* name;
    bool hidden;
    bool in_use;
    bool drawn;
  };
  const Case cases[] = {{"shown", false, true, true}, {"hidden", true, true, false}, {"spare", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_white_table(1);
    // A cell comes with its element slots already in place, so nothing is added here: in_use
    // decides whether a slot counts, and hidden keeps a used one from being drawn.
    ListCellElement& e = row(1).sub_items[0].elements[0];
    e.in_use = c.in_use;
    e.hidden = c.hidden;
    e.width = 20;
    e.height = 14;
    e.face_mode = 2;
    e.normal_face = solid_png(20, 14, 0xFFFF0000);
    t().relayout();
    const win::RECT r = t().item(1)->sub_items[0].elements[0].rect;
    EXPECT_EQ(near_colour(pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2), RED_PIXEL), c.drawn);
    t().destroy();
  }
}

TEST_F(TablePaintTest, AnElementRightOfTheTextFollowsTheMeasuredText) {
  make_white_table(1);
  ListCellElement& e = row(1).elements[0];
  e.in_use = true;
  e.width = 8;
  e.height = 8;
  e.align = 4;
  // The element is named by its number counted from 1, so 1 means elements[0].
  row(1).text_right_element = 1;
  t().relayout();
  const ListItem& it = *t().item(1);
  // Position and width are cut to whole pixels separately, before they are added. For a box at
  // 20.7 that is 10.6 wide the edge is 20 + 10 = 30, not the 31 that cutting the sum would give.
  EXPECT_EQ(it.elements[0].rect.left, static_cast<int>(it.text_box.x) + static_cast<int>(it.text_box.width));
  EXPECT_EQ(it.elements[0].rect.right - it.elements[0].rect.left, 8);
}

TEST_F(TablePaintTest, AGaugeFillsItsShareAndNothingWithoutAMaximum) {
  struct Case {
    std::int32_t maximum, value;
    int filled;
  };
  // The filled width is the gauge's width times value over maximum: 80 x 50 / 100 = 40, and 80 for
  // a full gauge. A maximum of 0 has no share to work out and must leave the gauge unfilled.
  const Case cases[] = {{100, 50, 40}, {100, 100, 80}, {0, 50, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maximum);
    make_white_table(1);
    ListCellGauge& g = row(1).sub_items[0].gauge;
    // The whole gauge is replaced, so members not named here return to their defaults.
    g = {.maximum = c.maximum, .value = c.value, .width = 80, .height = 12, .fill_colour = RED_COLOUR,
         .fill_alpha = 255, .square = true, .flat = true, .enabled = true};
    t().relayout();
    const win::RECT r = t().item(1)->sub_items[0].gauge.rect;
    ASSERT_EQ(r.right - r.left, 80);
    const int mid = (r.top + r.bottom) / 2;
    if (c.filled > 0) {
      EXPECT_TRUE(near_colour(pixel(r.left + c.filled - 2, mid), RED_PIXEL));
    }
    EXPECT_FALSE(near_colour(pixel(r.left + c.filled + 1, mid), RED_PIXEL));
    t().destroy();
  }
}

TEST_F(TablePaintTest, AGaugeWithNoWidthTakesItsPlaceFromItemOnesGauge) {
  make_white_table(3);
  for (int r = 1; r <= 3; ++r) {
    // Only row 1 has a width. Rows 2 and 3 keep 0, which makes them take their left and right
    // edges from the gauge of item 1.
    row(r).sub_items[0].gauge = {.maximum = 10, .width = r == 1 ? 50 : 0, .height = 10, .enabled = true};
  }
  t().relayout();
  const win::RECT first = t().item(1)->sub_items[0].gauge.rect;
  const win::RECT third = t().item(3)->sub_items[0].gauge.rect;
  EXPECT_EQ(first.right - first.left, 50);
  EXPECT_EQ(third.left, first.left);
  EXPECT_EQ(third.right, first.right);
}

// A row scrolled half under the header keeps to its clip after a cell picture: its highlight
// does not reach into the header.
TEST_F(TablePaintTest, ARowWithACellPictureStaysOutOfTheHeader) {
  const auto header_pixel = [this](bool picture) {
    make_white_table(20);
    colours().selected_colour = RED_COLOUR;
    colours().selected_alpha = 255;
    style().square_highlight = true;
    row(1).selected = true;
    if (picture) {
      row(1).sub_items[0].picture = solid_png(4, 4, 0xFF00FF00);
      row(1).sub_items[0].picture_mode = 3;
    }
    // Position 13 moves row 1 from y 21 to 21 - 13 = 8. Its 26 pixels then run from 8 to 33, half
    // of them behind the header that ends at 21, and the pixel read at y 15 lies in that half. The
    // 20 rows give the bar enough range for this.
    ListTableProbe::vscroll(t()).set_range({.position = 13});
    t().relayout();
    EXPECT_EQ(static_cast<int>(t().item(1)->bounds.y), 8);
    const std::uint32_t p = pixel(30, 15);
    t().destroy();
    return p;
  };
  const std::uint32_t without = header_pixel(false);
  // The plain row has to stay out of the header first; only then does an equal pixel in the run
  // with the picture show that the clip still holds.
  EXPECT_FALSE(reddish(without));
  EXPECT_EQ(header_pixel(true), without);
}

TEST_F(TablePaintTest, ARowPaintedOnItsOwnChangesOnlyItsArea) {
  make_white_table(3);
  style().square_highlight = true;
  colours().selected_colour = BLUE_COLOUR;
  colours().selected_alpha = 255;
  // Read before row 2 changes. Rows start at y 21, 47 and 73, so y 33, 60 and 80 lie in rows 1, 2
  // and 3.
  const std::uint32_t row3 = pixel(100, 80);
  row(2).selected = true;
  // No full paint follows the change of the flag, so the blue in row 2 can only come from this
  // call, and the rows above and below must keep what the layer already held.
  t().paint_table_row(2, nullptr, false, true);
  EXPECT_TRUE(near_colour(pixel(100, 60), BLUE_PIXEL));
  EXPECT_EQ(pixel(100, 80), row3);
  EXPECT_FALSE(near_colour(pixel(100, 33), BLUE_PIXEL));
}

}  // namespace
}  // namespace toolkit::testing
