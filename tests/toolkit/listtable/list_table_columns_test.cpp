// A table's columns: inserting and deleting them keeps one cell per column in every item, with
// each cell moving with its column; the column settings and their refusals; a list has none.
#include "tests/toolkit/listtable/list_table_fixture.h"

namespace toolkit::testing {
namespace {

// Builds tables whose cells name their own row and column, and turns a table back into one line of
// text, so that comparing a single string shows whether titles and cells moved together.
class ListColumnsTest : public ListTableTest {
 protected:
  // Makes `table` a table of `columns` columns titled "1", "2", ... and two rows whose cell in
  // column k holds "<row><k>" (the first column's cell is the item itself).
  void make_titled_table(ListTable& table, int columns) {
    table.create_table(m_hwnd, {.first_column_width = 40});
    table.set_column_header(1, "1");
    for (int k = 2; k <= columns; ++k) table.insert_column({.title = std::to_string(k), .relayout = false});
    for (const std::string row : {"a", "b"}) {
      const std::int32_t i = table.add_item({.text = row + "1", .relayout = 0});
      for (int k = 2; k <= columns; ++k) {
        // Column 1 is the item's own text, so column k sits in sub_items[k - 2]: column 2 in [0],
        // column 3 in [1].
        ListTableProbe::item(table, i).sub_items[static_cast<std::size_t>(k - 2)].text = row + std::to_string(k);
      }
    }
  }
  // The titles, and for each row its cell texts, column by column: "1 2 3 | a1 a2 a3 | b1 b2 b3";
  // an empty cell shows as "_".
  static std::string layout(const ListTable& table) {
    std::string out;
    for (std::int32_t k = 1; k <= table.column_count(); ++k) out += (k > 1 ? " " : "") + table.column_title(k);
    for (std::int32_t i = 1; i <= table.item_count(); ++i) {
      out += " |";
      for (std::int32_t k = 1; k <= table.column_count(); ++k) {
        // A cell the table cannot give shows as "?", which no expected string contains, so a
        // missing cell fails the comparison instead of passing for an empty one.
        const ListCell* c = table.cell(i, k);
        out += " " + (c != nullptr ? (c->text.empty() ? std::string("_") : c->text) : std::string("?"));
      }
      // Every item has exactly one cell per further column.
      EXPECT_EQ(table.item(i)->sub_items.size(), static_cast<std::size_t>(table.column_count() - 1));
    }
    return out;
  }
};

TEST_F(ListColumnsTest, InsertingAColumnGivesEveryItemAnEmptyCellThereAndMovesTheCellsAfterIt) {
  struct Case {
    std::int32_t index;
    bool accepted;
    std::string after;
  };
  // Inserting at 2 puts the new cell in sub_items[0] and moves a2 from [0] to [1] and a3 from [1]
  // to [2]. With three columns, 4 is the place just past the end and is still refused.
  const Case cases[] = {
      {-1, true, "1 2 3 new | a1 a2 a3 _ | b1 b2 b3 _"},
      {2, true, "1 new 2 3 | a1 _ a2 a3 | b1 _ b2 b3"},
      {3, true, "1 2 new 3 | a1 a2 _ a3 | b1 b2 _ b3"},
      // Column 1 stays first: 1 and any negative index but -1 insert at 2.
      {1, true, "1 new 2 3 | a1 _ a2 a3 | b1 _ b2 b3"},
      {-7, true, "1 new 2 3 | a1 _ a2 a3 | b1 _ b2 b3"},
      // Appending is asked for with -1 alone.
      {4, false, "1 2 3 | a1 a2 a3 | b1 b2 b3"},
      {0, false, "1 2 3 | a1 a2 a3 | b1 b2 b3"},
  };
  for (const Case& c : cases) {
    // Each case gets its own table, because an accepted insertion would shift the columns the next
    // case counts on.
    ListTable table;
    make_titled_table(table, 3);
    EXPECT_EQ(table.insert_column({.title = "new", .index = c.index}), c.accepted) << c.index;
    EXPECT_EQ(layout(table), c.after) << c.index;
  }
}

TEST_F(ListColumnsTest, DeletingAColumnRemovesItsCellFromEveryItemAndNeverTheFirst) {
  struct Case {
    std::int32_t index;
    bool accepted;
    std::string after;
  };
  // Column 1 cannot go, as its cells are the items themselves. -1 does not stand for the last
  // column here, though insert_column takes it for appending.
  const Case cases[] = {
      {2, true, "1 3 | a1 a3 | b1 b3"},
      {3, true, "1 2 | a1 a2 | b1 b2"},
      {1, false, "1 2 3 | a1 a2 a3 | b1 b2 b3"},
      {4, false, "1 2 3 | a1 a2 a3 | b1 b2 b3"},
      {0, false, "1 2 3 | a1 a2 a3 | b1 b2 b3"},
      {-1, false, "1 2 3 | a1 a2 a3 | b1 b2 b3"},
  };
  for (const Case& c : cases) {
    ListTable table;
    make_titled_table(table, 3);
    EXPECT_EQ(table.delete_column(c.index), c.accepted) << c.index;
    EXPECT_EQ(layout(table), c.after) << c.index;
  }
}

TEST_F(ListColumnsTest, AColumnAndTheCellsItAddsTakeTheirDefaults) {
  make_titled_table(m_list, 1);
  // The two rows exist before the column does, so their cells come from insert_column and not from
  // add_item; the loop below checks the defaults in both rows.
  ASSERT_TRUE(m_list.insert_column({.relayout = false}));
  const ListColumn& c = *m_list.column(2);
  EXPECT_EQ(c.width, 50);
  EXPECT_EQ(c.element_border_colour, 0xFFFFFF);
  EXPECT_EQ(c.back_colour, LIST_NO_COLOUR);
  EXPECT_EQ(c.text_colour, LIST_NO_COLOUR);
  EXPECT_TRUE(c.separator);
  EXPECT_EQ(c.text_align, 0);
  EXPECT_EQ(c.header_align, 0);
  for (std::int32_t i = 1; i <= 2; ++i) {
    const ListSubItem& cell = m_list.item(i)->sub_items[0];
    EXPECT_EQ(cell.back_colour, LIST_NO_COLOUR);
    EXPECT_EQ(cell.back_alpha, 240);
    EXPECT_EQ(cell.text_colour, LIST_NO_COLOUR);
    EXPECT_EQ(cell.subtitle_colour, LIST_SUBTITLE_COLOUR);
    EXPECT_EQ(cell.element_spacing, 3);
    EXPECT_TRUE(cell.font.face.empty());
  }
}

TEST_F(ListColumnsTest, SettersStoreOnAColumnThatExistsAndRefuseOtherwise) {
  make_titled_table(m_list, 2);
  EXPECT_TRUE(m_list.set_column_width(2, 80));
  EXPECT_EQ(m_list.column_width(2), 80);
  // The separator left out stays; given, it is stored.
  EXPECT_TRUE(m_list.column(2)->separator);
  EXPECT_TRUE(m_list.set_column_width(2, 81, false));
  EXPECT_FALSE(m_list.column(2)->separator);
  EXPECT_TRUE(m_list.set_column_text_align(1, 2));
  EXPECT_EQ(m_list.column_text_align(1), 2);
  EXPECT_TRUE(m_list.set_column_header_align(2, 1));
  EXPECT_EQ(m_list.column_header_align(2), 1);
  EXPECT_TRUE(m_list.set_column_header(2, "renamed", Bytes{7}));
  // No image is given this time, so only the title changes and the image stored by the call before
  // stays.
  EXPECT_TRUE(m_list.set_column_header(2, "again"));
  EXPECT_EQ(m_list.column_title(2), "again");
  EXPECT_EQ(m_list.column(2)->header_image, Bytes{7});
  EXPECT_TRUE(m_list.set_column_colours(2, 0x0000FF, std::nullopt));
  // Each of the two calls passes std::nullopt for the other colour, which leaves that one alone:
  // the text colour from the first call outlives the second.
  EXPECT_TRUE(m_list.set_column_colours(2, std::nullopt, 0x00FF00));
  EXPECT_EQ(m_list.column(2)->text_colour, 0x0000FF);
  EXPECT_EQ(m_list.column(2)->back_colour, 0x00FF00);

  // With two columns, 3 is the first number past the end. For a missing column the number getters
  // answer -1, distinct from 0, which is a real alignment; the title and rectangle come back
  // empty.
  for (const std::int32_t bad : {0, 3, -1}) {
    EXPECT_FALSE(m_list.set_column_width(bad, 10)) << bad;
    EXPECT_FALSE(m_list.set_column_text_align(bad, 1)) << bad;
    EXPECT_FALSE(m_list.set_column_header_align(bad, 1)) << bad;
    EXPECT_FALSE(m_list.set_column_header(bad, "x")) << bad;
    EXPECT_FALSE(m_list.set_column_colours(bad, 1, 1)) << bad;
    EXPECT_EQ(m_list.column_width(bad), -1) << bad;
    EXPECT_EQ(m_list.column_text_align(bad), -1) << bad;
    EXPECT_EQ(m_list.column_header_align(bad), -1) << bad;
    EXPECT_EQ(m_list.column_title(bad), "") << bad;
    EXPECT_EQ(m_list.column_rect(bad), RectF{}) << bad;
  }
  // After all the refusals only the rename shows, so no refused call touched a title or a cell.
  EXPECT_EQ(layout(m_list), "1 again | a1 a2 | b1 b2");
}

TEST_F(ListColumnsTest, TheHeaderAlignmentIsRefusedWhileTheHeaderIsHidden) {
  make_table({.header_visible = false});
  EXPECT_FALSE(m_list.set_column_header_align(1, 2));
  // The column itself exists, so the getter answers its unchanged 0 and not the -1 of a missing
  // column.
  EXPECT_EQ(m_list.column_header_align(1), 0);
}

TEST_F(ListColumnsTest, TheGridColourNeedsAGridMode) {
  make_table();
  // The colour is accepted only once a grid mode is set, so set_grid_mode has to come first; the
  // refused call leaves the colour at 0.
  EXPECT_FALSE(m_list.set_row_style_value(0x0000FF));
  EXPECT_EQ(m_list.colours().grid_colour, 0);
  EXPECT_TRUE(m_list.set_grid_mode(GridMode::Rows));
  EXPECT_EQ(m_list.style().grid_mode, GridMode::Rows);
  EXPECT_TRUE(m_list.set_row_style_value(0x0000FF));
  EXPECT_EQ(m_list.colours().grid_colour, 0x0000FF);
}

TEST_F(ListColumnsTest, AListHasNoColumnsAndRefusesTheirOperations) {
  make_list();
  m_list.add_item({.text = "a"});
  EXPECT_FALSE(m_list.insert_column());
  EXPECT_FALSE(m_list.delete_column(2));
  EXPECT_FALSE(m_list.set_column_width(1, 10));
  EXPECT_FALSE(m_list.set_column_colours(1, 1, 1));
  EXPECT_EQ(m_list.column_width(1), -1);
  EXPECT_EQ(m_list.column_title(1), "");
  EXPECT_EQ(m_list.column_count(), 0);
  EXPECT_EQ(m_list.cell(1, 2), nullptr);
  // Two calls are accepted on a list and store nothing.
  EXPECT_TRUE(m_list.set_column_header(1, "x"));
  EXPECT_TRUE(m_list.set_grid_mode(GridMode::Both));
  // The true answer above does not mean the mode was stored. It is still None, so the grid colour
  // is refused as on a table without a grid.
  EXPECT_EQ(m_list.style().grid_mode, GridMode::None);
  EXPECT_FALSE(m_list.set_row_style_value(0xFF));
}

}  // namespace
}  // namespace toolkit::testing
