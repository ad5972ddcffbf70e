// The list and table content on its own, with no window: where items go and which numbers follow
// them, the one-cell-per-column rule through column inserts and deletes, the checked cell access
// of both shapes, sorting, the change records and the element addresses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/listtable/list_model.h"

namespace toolkit {
namespace {

// A model of `variant` with items of the texts given (a table: `columns` columns, each further
// cell's text the row's text with the column number after it).
ListModel make_model(ListVariant variant, const std::vector<std::string>& texts, std::int32_t columns = 1) {
  ListModel model;
  model.reset(variant, ListColumn{.width = 40});
  for (std::int32_t c = 2; c <= columns && variant == ListVariant::Table; ++c) {
    EXPECT_TRUE(model.insert_column({}, ListSubItem{}));
  }
  for (const std::string& text : texts) {
    ListItem row;
    row.text = text;
    row.data = static_cast<std::int32_t>(text.size());
    model.insert_item(model.insertion_point(-1), row, ListSubItem{});
    const std::int32_t n = model.item_count();
    for (std::int32_t c = 2; c <= model.column_count(); ++c) model.cell_at(n, c).text = text + std::to_string(c);
  }
  return model;
}

// Every item's text in the given column, joined by spaces.
std::string column_texts(const ListModel& model, std::int32_t column = 1) {
  std::string out;
  for (std::int32_t i = 1; i <= model.item_count(); ++i) {
    out += (i > 1 ? " " : "") + model.cell_at(i, column).text;
  }
  return out;
}

TEST(ListModelTest, InsertionPointsAndTheNumbersThatFollowThem) {
  struct Case {
    std::int32_t count, index, position;
  };
  for (const Case& c : std::vector<Case>{{0, -1, 1}, {0, 5, 1}, {0, 0, 0}, {0, -2, 0}, {3, -1, 4},
                                         {3, 1, 1}, {3, 3, 3}, {3, 4, 0}, {3, 0, 0}, {3, -7, 0}}) {
    const ListModel model = make_model(ListVariant::List, std::vector<std::string>(static_cast<std::size_t>(c.count), "x"));
    EXPECT_EQ(model.insertion_point(c.index), c.position) << c.count << " items, index " << c.index;
  }

  // A number kept for "c" names "c" after an insertion before it and after a removal before it;
  // a number kept for the removed item becomes 0.
  ListModel model = make_model(ListVariant::Table, {"a", "b", "c"}, 2);
  std::int32_t kept_c = 3;
  std::int32_t kept_a = 1;
  ListItem row;
  row.text = "new";
  model.insert_item(2, row, ListSubItem{});
  kept_c = ListModel::shifted_number(kept_c, 2, 1);
  kept_a = ListModel::shifted_number(kept_a, 2, 1);
  EXPECT_EQ(column_texts(model), "a new b c");
  EXPECT_EQ(model.item_at(kept_c).text, "c");
  EXPECT_EQ(model.item_at(kept_a).text, "a");
  // The new row got its one further cell.
  EXPECT_EQ(model.item_at(2).sub_items.size(), 1U);

  std::int32_t kept_new = 2;
  model.erase_item(2);
  kept_c = ListModel::number_after_removal(kept_c, 2);
  kept_a = ListModel::number_after_removal(kept_a, 2);
  kept_new = ListModel::number_after_removal(kept_new, 2);
  EXPECT_EQ(model.item_at(kept_c).text, "c");
  EXPECT_EQ(model.item_at(kept_a).text, "a");
  EXPECT_EQ(kept_new, 0);
}

TEST(ListModelTest, EveryRowKeepsOneCellPerFurtherColumn) {
  ListModel table = make_model(ListVariant::Table, {"a", "b"}, 2);
  ListSubItem fresh;
  fresh.text = "fresh";
  struct Case {
    std::int32_t index;
    bool accepted;
    std::int32_t columns_after;
  };
  // -1 appends; 1 and below (but 0 and -1) insert at 2; 0 and beyond the count are refused.
  for (const Case& c : std::vector<Case>{{0, false, 2}, {3, false, 2}, {-1, true, 3}, {1, true, 4}, {-5, true, 5}}) {
    EXPECT_EQ(table.insert_column({.index = c.index}, fresh), c.accepted) << c.index;
    EXPECT_EQ(table.column_count(), c.columns_after) << c.index;
    for (const ListItem& row : table.items()) {
      EXPECT_EQ(static_cast<std::int32_t>(row.sub_items.size()), table.column_count() - 1) << c.index;
    }
  }
  // The old second column was pushed right by the two inserts at 2; column 1 stays first and
  // cannot go.
  EXPECT_EQ(column_texts(table, 1), "a b");
  EXPECT_EQ(column_texts(table, 4), "a2 b2");
  EXPECT_EQ(column_texts(table, 5), "fresh fresh");
  EXPECT_FALSE(table.delete_column(1));
  EXPECT_FALSE(table.delete_column(6));
  EXPECT_TRUE(table.delete_column(2));
  EXPECT_EQ(table.column_count(), 4);
  EXPECT_EQ(column_texts(table, 3), "a2 b2");
  EXPECT_EQ(table.item_at(1).sub_items.size(), 3U);

  ListModel list = make_model(ListVariant::List, {"a"});
  EXPECT_FALSE(list.insert_column({}, fresh));
  EXPECT_EQ(list.column_count(), 0);
}

TEST(ListModelTest, CheckedAccessOfBothShapes) {
  const ListModel table = make_model(ListVariant::Table, {"a", "b"}, 3);
  const ListModel list = make_model(ListVariant::List, {"a", "b"});
  struct Case {
    const ListModel* model;
    std::int32_t item, column;
    const char* cell;       // text of cell(item, column), "-" null
    const char* addressed;  // text of addressed_cell(item, column), "-" null
  };
  const std::vector<Case> cases{
      {&table, 1, 1, "a", "a"},   {&table, 2, 3, "b3", "b3"}, {&table, 2, 4, "-", "-"}, {&table, 0, 1, "-", "-"},
      {&table, 3, 1, "-", "-"},   {&table, 1, 0, "-", "-"},
      // A list item carries a spare cell that is no column; a list addresses the item whatever
      // the column.
      {&list, 1, 1, "a", "a"},    {&list, 2, 2, "-", "b"},    {&list, 2, 0, "-", "b"},  {&list, 3, 1, "-", "-"},
  };
  for (const Case& c : cases) {
    const ListCell* cell = c.model->cell(c.item, c.column);
    const ListCell* addressed = c.model->addressed_cell(c.item, c.column);
    const std::string label = (c.model == &table ? "table " : "list ") + std::to_string(c.item) + "," +
                              std::to_string(c.column);
    EXPECT_EQ(cell != nullptr ? cell->text : "-", c.cell) << label;
    EXPECT_EQ(addressed != nullptr ? addressed->text : "-", c.addressed) << label;
  }
  EXPECT_EQ(table.find_item("b", 3, 1, false), 2);
  EXPECT_EQ(table.find_item("b3", 9, 1, true), -1);  // a column the table lacks searches column 1
  EXPECT_EQ(list.find_item("b", 7, 1, true), 2);
  EXPECT_EQ(list.find_item("a", 1, 2, true), -1);
}

TEST(ListModelTest, SortingMovesOnlyTheTextsStably) {
  // Code page 936 bytes compare unsigned: 0xB0 sorts after every ASCII letter; "a" before "ab".
  ListModel table = make_model(ListVariant::Table, {"b", "ab", "\xB0\xA1", "a", "B"}, 2);
  table.item_at(1).second_text = "first";
  table.sort_by_column(1, false);
  EXPECT_EQ(column_texts(table), "B a ab b \xB0\xA1");
  EXPECT_EQ(column_texts(table, 2), "B2 a2 ab2 b2 \xB0\xA1\x32");
  // The second text went with its text; the data stayed with the row number ("ab" was row 2).
  EXPECT_EQ(table.item_at(4).second_text, "first");
  EXPECT_EQ(table.item_at(2).data, 2);
  table.sort_by_column(2, true);
  EXPECT_EQ(column_texts(table, 2), "\xB0\xA1\x32 b2 ab2 a2 B2");

  // Equal keys keep their order in both directions.
  ListModel equal = make_model(ListVariant::Table, {"k", "k", "a"}, 2);
  equal.item_at(1).second_text = "one";
  equal.item_at(2).second_text = "two";
  equal.sort_by_column(1, false);
  EXPECT_EQ(column_texts(equal), "a k k");
  EXPECT_EQ(equal.item_at(2).second_text + equal.item_at(3).second_text, "onetwo");

  ListModel list = make_model(ListVariant::List, {"b", "a"});
  EXPECT_FALSE(list.sortable(2));
  EXPECT_FALSE(table.sortable(3));
  EXPECT_FALSE(table.sortable(0));
  list.sort_by_column(1, false);
  EXPECT_EQ(column_texts(list), "a b");
}

TEST(ListModelTest, CellChangesFollowTheShape) {
  struct Case {
    ListVariant variant;
    std::int32_t column;
    bool accepted;
    const char* row;    // text/subtitle/text colour of the row's own cell afterwards
    const char* other;  // the same of cell 2 (table) afterwards, "-" for a list
  };
  const std::vector<Case> cases{
      // A list takes the text but no subtitle and no text colour, whatever column is named.
      {ListVariant::List, 1, true, "T//0", "-"},
      {ListVariant::List, 5, true, "T//0", "-"},
      // A table's row takes the subtitle too; its further cell also the text colour.
      {ListVariant::Table, 1, true, "T/S/0", "a2//0"},
      {ListVariant::Table, 2, true, "a//0", "T/S/7"},
      {ListVariant::Table, 3, false, "a//0", "a2//0"},
  };
  for (const Case& c : cases) {
    ListModel model = make_model(c.variant, {"a"}, 2);
    const bool accepted = model.apply(1, ListCellChanges{.column = c.column, .text = "T", .subtitle = "S",
                                                         .text_colour = 7});
    const auto describe = [&](std::int32_t column) {
      const ListCell* cell = model.cell(1, column);
      if (cell == nullptr) return std::string("-");
      return cell->text + "/" + cell->subtitle + "/" + std::to_string(cell->text_colour);
    };
    const std::string label = std::to_string(static_cast<int>(c.variant)) + " column " + std::to_string(c.column);
    EXPECT_EQ(accepted, c.accepted) << label;
    EXPECT_EQ(describe(1), c.row) << label;
    EXPECT_EQ(describe(2), c.other) << label;
  }
  ListModel model = make_model(ListVariant::List, {"a"});
  EXPECT_FALSE(model.apply(2, ListItemChanges{.text = "x"}));
  // Empty button values leave the first button alone.
  model.item_at(1).buttons.front().tip = "kept";
  EXPECT_TRUE(model.apply(1, ListItemChanges{.text = "x", .data = 9, .button_tip = ""}));
  EXPECT_EQ(model.item_at(1).text + model.item_at(1).buttons.front().tip, "xkept");
  EXPECT_EQ(model.item_at(1).data, 9);
}

TEST(ListModelTest, ElementAddressesAndTheirRemoval) {
  ListModel table = make_model(ListVariant::Table, {"a", "b"}, 2);
  for (const char* text : {"e1", "e2", "e3"}) {
    ASSERT_GE(table.add_element(1, 2, {.text = text, .redraw = false}), 1);
  }
  // The spare element was taken over: three elements, not four; an unset width is the column's - 6.
  EXPECT_EQ(table.element_count(2, 1), 3);
  EXPECT_EQ(table.element_at(2, 1, 1)->width, 50 - 6);
  struct Case {
    ListElementTarget target;
    ElementScope scope;
    std::size_t slots;
  };
  const std::vector<Case> cases{
      {{.column = 2}, ElementScope::Column, 4},  // three in row 1, row 2's spare element
      {{.column = 2, .item = 1}, ElementScope::Cell, 3},
      {{.column = 2, .item = 1, .element = -1}, ElementScope::Cell, 3},
      {{.column = 2, .item = 1, .element = 2}, ElementScope::Element, 1},
      {{.column = 2, .item = 1, .element = 4}, ElementScope::Nothing, 0},
      {{.column = 3, .item = 1}, ElementScope::Refused, 0},
      {{.column = 2, .item = 3}, ElementScope::Refused, 0},
      {{.column = 0}, ElementScope::Refused, 0},
  };
  for (const Case& c : cases) {
    const ElementScope scope = table.element_scope(c.target);
    const std::string label =
        std::to_string(c.target.column) + "," + std::to_string(c.target.item) + "," + std::to_string(c.target.element);
    EXPECT_EQ(scope, c.scope) << label;
    EXPECT_EQ(table.elements_in_scope(c.target, scope).size(), c.slots) << label;
  }

  // Anchors follow their elements: the removed one's goes, the one behind it moves down.
  ListCell& cell = table.cell_at(1, 2);
  ListModel::apply_element_align(cell, 2, ALIGN_LEFT_OF_TEXT);
  ListModel::apply_element_align(cell, 3, ALIGN_RIGHT_OF_TEXT);
  EXPECT_TRUE(table.remove_elements(2, 1, 2));
  EXPECT_EQ(table.element_count(2, 1), 2);
  EXPECT_EQ(table.element_at(2, 1, 2)->text, "e3");
  EXPECT_EQ(cell.text_left_element, 0);
  EXPECT_EQ(cell.text_right_element, 2);
  EXPECT_FALSE(table.remove_elements(2, 1, 3));
  EXPECT_TRUE(table.remove_elements(2, 1, 0));
  EXPECT_EQ(table.element_count(2, 1), 0);
  EXPECT_EQ(cell.text_right_element, 0);

  ListModel list = make_model(ListVariant::List, {"a"});
  EXPECT_EQ(list.add_element(1, 1, {}), -1);
  EXPECT_EQ(list.element_scope({.column = 1}), ElementScope::Refused);
  // Face mode 2 needs its normal face.
  EXPECT_EQ(table.add_element(2, 1, {.face_mode = 2}), -1);
}

TEST(ListModelTest, GaugesAreEnabledOnceAndOnTablesOnly) {
  ListModel table = make_model(ListVariant::Table, {"a"}, 2);
  table.cell_at(1, 2).bounds.width = 80;
  EXPECT_TRUE(table.enable_gauge(1, {.column = 2}));
  EXPECT_FALSE(table.enable_gauge(1, {.column = 2, .maximum = 5}));
  const ListCellGauge* g = table.gauge(1, 2);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->width, 80 - 6);
  EXPECT_EQ(g->maximum, 100);
  EXPECT_EQ(table.gauge(1, 3), nullptr);
  EXPECT_FALSE(table.enable_gauge(1, {.column = 3}));

  ListModel list = make_model(ListVariant::List, {"a"});
  EXPECT_FALSE(list.enable_gauge(1, {}));
  // The list item's own gauge still exists for the other operations.
  EXPECT_NE(list.gauge(1, 1), nullptr);
}

}  // namespace
}  // namespace toolkit
