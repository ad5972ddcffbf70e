// Adding entries to a list and rows to a table: where they go, what a new item and its cells hold,
// and how the control's item numbers, selection and tips follow an insertion.
#include "tests/toolkit/listtable/list_table_fixture.h"
#include "toolkit/core/fonts.h"

namespace toolkit::testing {
namespace {

// The answer is the new item's number, counted from 1, or 0 when the index is refused. Lists and
// tables must agree, so each case runs on both.
TEST_F(ListTableTest, AnIndexInsertsBeforeThatItemAppendsWithMinusOneAndIsRefusedOtherwise) {
  struct Case {
    std::vector<std::string> before;
    std::int32_t index;
    std::int32_t answer;
    std::string after;
  };
  // An empty control takes 5 as the place of its first item, although a filled one refuses a
  // number past its last item. 0 and -2 are refused in both.
  const Case cases[] = {
      {{}, -1, 1, "new"},
      {{}, 5, 1, "new"},
      {{}, 0, 0, ""},
      {{}, -2, 0, ""},
      {{"a", "b", "c"}, 3, 3, "a b new c"},
      {{"a", "b", "c"}, 1, 1, "new a b c"},
      {{"a", "b", "c"}, -1, 4, "a b c new"},
      // Appending is asked for with -1 alone: the place after the last item is refused.
      {{"a", "b", "c"}, 4, 0, "a b c"},
      {{"a", "b", "c"}, -2, 0, "a b c"},
      {{"a", "b", "c"}, 0, 0, "a b c"},
  };
  for (const Case& c : cases) {
    for (const bool table : {false, true}) {
      // A control of its own for each pass keeps items from one case out of the next.
      ListTable control;
      if (table) {
        control.create_table(m_hwnd);
      } else {
        control.create_list(m_hwnd);
      }
      for (const std::string& t : c.before) control.add_item({.text = t, .relayout = 0});
      EXPECT_EQ(control.add_item({.index = c.index, .text = "new"}), c.answer) << c.index << " " << table;
      std::string texts;
      for (std::int32_t i = 1; i <= control.item_count(); ++i) texts += (i > 1 ? " " : "") + control.item(i)->text;
      EXPECT_EQ(texts, c.after) << c.index << " " << table;
      // The geometry keeps its own item total, which must match after a refusal as well as after
      // an insertion.
      EXPECT_EQ(control.geometry().item_total, control.item_count());
    }
  }
}

// The row itself serves as the cell of column 1, and sub_items holds the cells from column 2 on. A
// row in a one-column table therefore has none, and three columns give two.
TEST_F(ListTableTest, ATableRowGetsOneFreshCellPerFurtherColumn) {
  make_table();
  m_list.add_item({.text = "one column", .relayout = 0});
  EXPECT_TRUE(m_list.item(1)->sub_items.empty());

  m_list.insert_column({.relayout = false});
  m_list.insert_column({.relayout = false});
  const FontSpec font{.face = "Arial", .size = 15, .style = 1, .colour = 0x123456, .glow = true, .glow_colour = 0xFF};
  ASSERT_EQ(m_list.add_item({.text = "three", .subtitle = "sub", .text_font = font, .back_colour = 0x00FF00}), 2);
  const ListItem& row = *m_list.item(2);
  EXPECT_EQ(row.subtitle, "sub");
  EXPECT_EQ(row.subtitle_colour, LIST_SUBTITLE_COLOUR);
  EXPECT_EQ(row.back_colour, 0x00FF00);
  EXPECT_EQ(row.back_alpha, 240);
  EXPECT_EQ(row.element_spacing, 3);
  EXPECT_EQ(row.text_colour, 0x123456);
  // CellFont holds no text colour: the colour in the FontSpec goes to text_colour, and the rest,
  // glow included, goes to the font.
  EXPECT_EQ(row.font, (CellFont{"Arial", 15, 1, true, 0xFF}));
  ASSERT_EQ(row.sub_items.size(), 2U);
  for (const ListSubItem& cell : row.sub_items) {
    // The background given for the row stays with the row; its further cells start with no colour.
    EXPECT_EQ(cell.back_colour, LIST_NO_COLOUR);
    EXPECT_EQ(cell.back_alpha, 240);
    EXPECT_EQ(cell.subtitle_colour, LIST_SUBTITLE_COLOUR);
    EXPECT_EQ(cell.element_spacing, 3);
    // The cells take the row's font, not its texts.
    EXPECT_EQ(cell.text_colour, 0x123456);
    EXPECT_EQ(cell.font, row.font);
    EXPECT_TRUE(cell.text.empty());
    EXPECT_TRUE(cell.subtitle.empty());
    // A fresh cell already holds one element that is not in use, so a count of 1 does not mean
    // that there is something to show.
    EXPECT_EQ(cell.elements.size(), 1U);
    EXPECT_FALSE(cell.elements.front().in_use);
  }
}

// The subtitle, its colour and the background are given on purpose and must be dropped, leaving
// empty text and 0 where a table row would hold values. Unlike a row of a one-column table, a list
// item has one entry in sub_items.
TEST_F(ListTableTest, AListItemIgnoresTheTableOnlyValuesAndHasOneSpareOfEachPart) {
  make_list();
  m_list.add_item({.text = "a", .subtitle = "sub", .subtitle_colour = 0x111111, .back_colour = 0x222222});
  const ListItem& item = *m_list.item(1);
  EXPECT_TRUE(item.subtitle.empty());
  EXPECT_EQ(item.subtitle_colour, 0);
  EXPECT_EQ(item.back_colour, 0);
  EXPECT_EQ(item.sub_items.size(), 1U);
  EXPECT_EQ(item.elements.size(), 1U);
  EXPECT_FALSE(item.elements.front().in_use);
  ASSERT_EQ(item.buttons.size(), 1U);
  EXPECT_FALSE(item.buttons.front().shown);
  EXPECT_EQ(item.button_layer, 0);
  EXPECT_EQ(item.button_state, 0);
}

TEST_F(ListTableTest, AnItemKeepsTheGivenValuesAndMeasuresItsFirstButton) {
  make_list();
  const Bytes button = solid_png(12, 9, 0xFF00FF00);
  // The two image bytes are no real picture: they must be stored as given. The button gets a real
  // PNG because its width and height are read from it.
  m_list.add_item({.image = {1, 2},
                   .text = "t",
                   .tip = "tip",
                   .data = 42,
                   .second_text = "second",
                   .button_image = button,
                   .button_offset = {3, 4},
                   .button_tip = "button tip",
                   .extra_text = "x1",
                   .extra_text2 = "x2"});
  const ListItem& item = *m_list.item(1);
  EXPECT_EQ(item.image, (Bytes{1, 2}));
  EXPECT_EQ(item.tip, "tip");
  EXPECT_EQ(item.data, 42);
  EXPECT_EQ(item.second_text, "second");
  EXPECT_EQ(item.extra_text, "x1");
  EXPECT_EQ(item.extra_text2, "x2");
  const ListItemButton& b = item.buttons.front();
  EXPECT_EQ(b.image, button);
  EXPECT_EQ(b.offset, (PointRecord{3, 4}));
  EXPECT_EQ(b.tip, "button tip");
  EXPECT_FLOAT_EQ(b.width, 12.0F);
  EXPECT_FLOAT_EQ(b.height, 9.0F);
  // Having an image does not mark a button as shown.
  EXPECT_FALSE(b.shown);
  EXPECT_FALSE(item.selected);
  EXPECT_FALSE(item.hot);
}

TEST_F(ListTableTest, WithoutAFontAnItemTakesTheThemeFontAndTheItemTextColour) {
  make_list();
  const FontSpec theme = m_list.resolve_theme_font();
  m_list.add_item({.text = "theme"});
  EXPECT_EQ(m_list.item(1)->text_colour, theme.colour);
  EXPECT_EQ(m_list.item(1)->font.face, theme.face);
  EXPECT_EQ(m_list.item(1)->font.size, theme.size);
  // Without a subtitle font: the default face at size 12.
  EXPECT_EQ(m_list.item(1)->subtitle_font.face, default_face());
  EXPECT_EQ(m_list.item(1)->subtitle_font.size, 12);

  // The control's item text colour takes the place of the theme's for an item added after it is
  // set without a font.
  ListTableProbe::colours(m_list).item_text_colour = 0x0000FF;
  m_list.add_item({.text = "coloured"});
  EXPECT_EQ(m_list.item(2)->text_colour, 0x0000FF);
  // A given font always wins.
  m_list.add_item({.text = "given", .text_font = FontSpec{.face = "F", .size = 9, .colour = 0x00AA00}});
  EXPECT_EQ(m_list.item(3)->text_colour, 0x00AA00);
}

// The item numbers a control keeps: current, previous, hot, selected.
struct Numbers {
  std::int32_t current, previous, hot;
  std::vector<std::int32_t> selected;
  // The vectors are compared element by element, so the order of the selected numbers counts too.
  friend bool operator==(const Numbers&, const Numbers&) = default;
};

// The control's item numbers name the same items after an insertion before them, whether one or
// many items may be selected; numbers before the new item stay.
TEST_F(ListTableTest, InsertingShiftsTheCurrentPreviousHotAndSelectedNumbersInBothModes) {
  // A number equal to or above the insertion place goes up by one, since the new item takes that
  // place: inserting at 2 turns 5, 2, 3 into 6, 3, 4. Inserting at 5 leaves 4 and 2 alone and
  // turns 5 into 6.
  struct Case {
    bool multi_select;
    std::int32_t insert_at;
    Numbers before, after;
  };
  const Case cases[] = {
      {true, 2, {5, 2, 3, {2, 5}}, {6, 3, 4, {3, 6}}},
      {false, 2, {5, 2, 3, {5}}, {6, 3, 4, {6}}},
      {true, 1, {1, 1, 1, {1, 2}}, {2, 2, 2, {2, 3}}},
      {false, 5, {4, 2, 5, {4}}, {4, 2, 6, {4}}},
      // An append moves nothing.
      {true, -1, {5, 2, 1, {2, 5}}, {5, 2, 1, {2, 5}}},
      {false, -1, {5, 2, 1, {5}}, {5, 2, 1, {5}}},
  };
  for (const Case& c : cases) {
    ListTable table;
    table.create_table(m_hwnd, {.multi_select = c.multi_select});
    for (int i = 0; i < 5; ++i) table.add_item({.relayout = 0});
    // A reference into the table, so the same name sets the numbers before the insertion and reads
    // them after it.
    ListSelection& s = ListTableProbe::selection(table);
    s.current_item = c.before.current;
    s.previous_item = c.before.previous;
    s.hot_item = c.before.hot;
    s.selected_indices = c.before.selected;
    table.add_item({.index = c.insert_at, .relayout = 0});
    const Numbers after{s.current_item, s.previous_item, s.hot_item, s.selected_indices};
    EXPECT_TRUE(after == c.after) << c.insert_at << " " << c.multi_select << ": " << after.current << " "
                                  << after.previous << " " << after.hot;
  }
}

// The selection anchor and the press record also name items by number, so they must move along:
// inserting at 1 turns anchor 2 into 3 and pressed item 3 into 4. Otherwise a press begun on one
// item would be matched to its neighbour.
TEST_F(ListTableTest, InsertingKeepsTheAnchorAndThePressedElementOnTheirItems) {
  make_table();
  add_texts({"a", "b", "c"});
  selection().selection_anchor = 2;
  selection().press_record = {.item = 3, .column = 1, .element = 1};
  selection().hot_item = -1;
  m_list.add_item({.index = 1, .text = "new"});
  EXPECT_EQ(selection().selection_anchor, 3);
  EXPECT_EQ(selection().press_record.item, 4);
  // The header (-1) is no item number.
  EXPECT_EQ(selection().hot_item, -1);
}

TEST_F(ListTableTest, RowTipsFollowTheirItemsWhenAnItemIsInsertedBeforeThem) {
  make_table();
  m_list.add_item({.text = "a", .tip = "tip a"});
  m_list.add_item({.text = "b"});
  m_list.add_item({.text = "c", .tip = "tip c"});
  const ToolTip& tips = m_list.tooltip();
  // Without a layout, no row keeps the tip of the item that stood there before.
  m_list.add_item({.index = 1, .text = "new", .tip = "tip new", .relayout = 0});
  // Before the layout a row may have no tool at all. The only failure here is a tool whose tip
  // belongs to another item.
  for (std::int32_t r = 1; r <= 4; ++r) {
    const auto text = tips.tool_text(row_tool_id(r));
    if (text) {
      EXPECT_EQ(*text, m_list.item(r)->tip) << r;
    }
  }
  m_list.relayout();
  // Comparing the optional with a text also fails when the row has no tool, so after the layout
  // the tips must be present.
  EXPECT_EQ(tips.tool_text(row_tool_id(1)), "tip new");
  EXPECT_EQ(tips.tool_text(row_tool_id(2)), "tip a");
  // Row 3 holds b, which has no tip: it has no tool.
  EXPECT_FALSE(tips.tool_text(row_tool_id(3)).has_value());
  EXPECT_EQ(tips.tool_text(row_tool_id(4)), "tip c");
  // The control's own tool is untouched.
  EXPECT_EQ(tips.tool_text(LIST_CONTROL_TOOL_ID), "");
  // Three rows with a tip, 1, 2 and 4, plus the control's own tool.
  EXPECT_EQ(tips.tool_count(), 4);
}

TEST_F(ListTableTest, ACopyOfTheControlSharesNoItemText) {
  make_table();
  m_list.insert_column({.relayout = false});
  m_list.add_item({.text = "original"});
  ListTable copy(m_list);
  ASSERT_EQ(copy.item_count(), 1);
  EXPECT_EQ(copy.item(1)->text, "original");
  // The copy's selection and item are both changed, and the original must show neither change.
  ListTableProbe::selection(copy).selected_indices.push_back(1);
  ListTableProbe::item(copy, 1).text = "changed";
  EXPECT_EQ(m_list.item(1)->text, "original");
  EXPECT_TRUE(selection().selected_indices.empty());
}

TEST_F(ListTableTest, ACopyOfTheControlHasAViewOfTheSameKindWithItsOwnGeometry) {
  make_table({.row_height = 24});
  // A column of 1000 makes the table wider than its control, so needs_hscroll has to answer true,
  // which the copies must then repeat.
  m_list.insert_column({.width = 1000, .relayout = false});
  add_texts({"a", "b", "c"});
  m_list.relayout();
  ASSERT_TRUE(m_list.needs_hscroll());

  // A copy, and an object assigned over, is a table too, with the same geometry as its own.
  ListTable copy(m_list);
  // Assigning over an object that was never created is tested beside copy construction, since the
  // two are separate ways to end up with a view.
  ListTable assigned;
  assigned = m_list;
  for (ListTable* other : {&copy, &assigned}) {
    EXPECT_TRUE(other->needs_hscroll());
    EXPECT_EQ(other->geometry().row_height, 24);
    EXPECT_EQ(other->geometry().last_laid_item, m_list.geometry().last_laid_item);
    // Changing each copy's height in turn tests the separation twice: the assigned table must
    // still read 24 after the first copy was set to 40, and so must the source at the end.
    ListTableProbe::geometry(*other).row_height = 40;
  }
  EXPECT_EQ(m_list.geometry().row_height, 24);
}

TEST_F(ListTableTest, TheWindowsEndKeepsTheGeometrysDisplayOptionsAndDropsItsSizes) {
  make_table({.row_height = 24, .header_visible = true, .header_height = 20});
  m_list.insert_column({.width = 1000, .relayout = false});
  m_list.set_subtitle_gap(6);
  m_list.set_spacing(4, 3);
  m_list.relayout();

  // Runs the control's handling of its window's end. The header height of 20 and the left margin
  // must fall to 0, while the subtitle gap of 6 stays.
  m_list.fire_destroy();
  const ListGeometry& g = m_list.geometry();
  EXPECT_EQ(g.header_height, 0);
  EXPECT_EQ(g.margin_left, 0);
  EXPECT_EQ(g.subtitle_gap, 6);
}

// Items and columns count from 1, so with one row and two columns the numbers just outside, 0 and
// 2 for items and 0 and 3 for columns, must give a null pointer.
TEST_F(ListTableTest, ReadingAnItemOrCellOutsideTheControlGivesNothing) {
  make_table();
  m_list.insert_column({.relayout = false});
  add_texts({"a"});
  EXPECT_EQ(m_list.item(0), nullptr);
  EXPECT_EQ(m_list.item(2), nullptr);
  EXPECT_EQ(m_list.cell(1, 0), nullptr);
  EXPECT_EQ(m_list.cell(1, 3), nullptr);
  EXPECT_EQ(m_list.cell(2, 1), nullptr);
  EXPECT_EQ(m_list.cell(1, 1), m_list.item(1));
  // Column c from 2 on is found at sub_items[c - 2]. The pointers are compared, so cell must
  // return the stored cell and not a copy.
  EXPECT_EQ(m_list.cell(1, 2), &m_list.item(1)->sub_items[0]);
}

}  // namespace
}  // namespace toolkit::testing
