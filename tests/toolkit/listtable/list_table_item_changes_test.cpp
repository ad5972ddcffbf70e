// Changing and removing items: what set_item and modify_item write where, the repaint that
// modify_item makes at once, and removing one item or all of them with the current, previous and
// hot item, the selection and the rows' tips kept naming the same items.
#include "tests/toolkit/listtable/list_table_input_fixture.h"
#include "tests/toolkit/listtable/list_table_paint_fixture.h"

namespace toolkit::testing {
namespace {

class ListItemChangesTest : public ListTableInputTest {
 protected:
  // A list of 300 x 200 (three items a line) or a table, with `count` items "1" .. laid out and
  // every event logged.
  void make_items(bool table, std::int32_t count, bool multi = true) {
    if (table) {
      make_table({.place = {.height = TABLE_HEIGHT}, .multi_select = multi});
    } else {
      make_list({.place = {.width = 300, .height = 200}, .multi_select = multi});
    }
    for (std::int32_t i = 1; i <= count; ++i) {
      m_list.add_item({.text = std::to_string(i), .tip = "tip " + std::to_string(i), .relayout = 0});
    }
    m_list.relayout();
    log_events();
  }
  // The tips of the row tools 1 .. rows, "-" for a row without a tool.
  std::string row_tips(std::int32_t rows) {
    std::string out;
    for (std::int32_t r = 1; r <= rows; ++r) {
      const std::optional<std::string> text = m_list.tooltip().tool_text(row_tool_id(r));
      out += (r > 1 ? "," : "") + text.value_or("-");
    }
    return out;
  }
};

TEST_F(ListItemChangesTest, RemovingAnItemClearsTheNumbersThatNamedItAndMovesTheLargerOnes) {
  struct Case {
    const char* name;
    bool multi;
    // Clicked in order (Ctrl held after the first with multi-selection), then the pointer rests on
    // `hover`.
    std::vector<std::int32_t> clicks;
    std::int32_t hover;
    std::int32_t removed;
    std::string texts, order;
    std::int32_t current, hot;
  };
  const Case cases[] = {
      {"multi: below and above the removed one", true, {1, 3, 5}, 2, 3, "1 2 4 5", "1,4", 4, 2},
      {"multi: the hot one", true, {1, 3, 5}, 4, 4, "1 2 3 5", "1,3,4", 4, 0},
      {"multi: the current one", true, {2, 4}, 4, 4, "1 2 3 5", "2", 0, 0},
      {"multi: the first one", true, {1, 2}, 5, 1, "2 3 4 5", "1", 1, 4},
      {"single: the hot one below the current", false, {4}, 2, 2, "1 3 4 5", "3", 3, 0},
      {"single: the current one", false, {3}, 3, 3, "1 2 4 5", "", 0, 0},
      {"single: the last one", false, {2}, 5, 5, "1 2 3 4", "2", 2, 0},
  };
  for (const bool table : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (table ? " (table)" : " (list)"));
      make_items(table, 5, c.multi);
      for (std::size_t k = 0; k < c.clicks.size(); ++k) click(centre(c.clicks[k]), c.multi && k > 0);
      move_to(centre(c.hover));
      ASSERT_EQ(selection().hot_item, c.hover);

      EXPECT_TRUE(m_list.delete_item(c.removed));
      EXPECT_EQ(texts(), c.texts);
      EXPECT_EQ(selection_order(), c.order);
      EXPECT_EQ(flagged(), c.order);
      EXPECT_EQ(m_list.current_item(), c.current);
      EXPECT_EQ(selection().previous_item, c.current);
      EXPECT_EQ(selection().hot_item, c.hot);
      EXPECT_EQ(selection().previous_hot_item, c.hot);
      EXPECT_EQ(m_list.geometry().item_total, 4);

      // The pointer moves on: a cleared hot item comes back with its event; a moved one stays.
      take_log();
      move_to(centre(c.hover > 4 ? 4 : c.hover));
      EXPECT_EQ(take_log(), c.hot == 0 ? "hot(" + std::to_string(std::min(c.hover, 4)) + ",0,0)" : "");
      reset_control();
    }
  }
}

TEST_F(ListItemChangesTest, ARefusedNumberChangesNothing) {
  make_items(true, 5);
  m_list.insert_column({.relayout = false});
  click(centre(2));
  const auto refused = [&](bool answer) {
    EXPECT_FALSE(answer);
    EXPECT_EQ(texts(), "1 2 3 4 5");
    EXPECT_EQ(m_list.current_item(), 2);
    EXPECT_EQ(selection_order(), "2");
  };
  refused(m_list.delete_item(0));
  refused(m_list.delete_item(6));
  refused(m_list.delete_item(-1));
  refused(m_list.set_item(0, {.text = "x"}));
  refused(m_list.set_item(6, {.text = "x"}));
  refused(m_list.modify_item(6, {.text = "x"}));
  // A cell of a third column in a table of two.
  refused(m_list.modify_item(2, {.column = 3, .text = "x"}));
  EXPECT_EQ(m_list.item_text(2, 2), "");
}

TEST_F(ListItemChangesTest, TheRowsToolsNeverHoldTheTipOfAnItemThatMoved) {
  struct Case {
    bool table;
    bool relayout;
    std::string before_layout, after_layout;
  };
  const Case cases[] = {
      {false, true, "tip 1,tip 3,tip 4,-", "tip 1,tip 3,tip 4,-"},
      {false, false, "tip 1,-,-,-", "tip 1,tip 3,tip 4,-"},
      {true, true, "tip 1,tip 3,tip 4,-", "tip 1,tip 3,tip 4,-"},
      {true, false, "tip 1,-,-,-", "tip 1,tip 3,tip 4,-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.table) + " " + std::to_string(c.relayout));
    make_items(c.table, 4);
    ASSERT_EQ(row_tips(4), "tip 1,tip 2,tip 3,tip 4");
    m_list.delete_item(2, c.relayout);
    EXPECT_EQ(row_tips(4), c.before_layout);
    m_list.relayout();
    EXPECT_EQ(row_tips(4), c.after_layout);
    m_list.delete_all();
    EXPECT_EQ(row_tips(4), "-,-,-,-");
    // The control's own tool stays.
    EXPECT_TRUE(m_list.tooltip().tool_text(LIST_CONTROL_TOOL_ID).has_value());
    reset_control();
  }
}

TEST_F(ListItemChangesTest, RemovingEveryItemLeavesTheColumnsAndPutsTheVerticalBarBackAtTheTop) {
  make_items(true, 30);
  m_list.insert_column({.width = 400});
  click(centre(2));
  click(centre(3), true);
  wheel_over_vbar(3);
  const std::int32_t hpos = hbar().position(5);
  ASSERT_GT(vbar().position(), 1);
  take_log();

  EXPECT_TRUE(m_list.delete_all());
  EXPECT_EQ(m_list.item_count(), 0);
  EXPECT_EQ(m_list.column_count(), 2);
  EXPECT_EQ(vbar().position(), 1);
  EXPECT_EQ(hbar().position(), hpos);
  EXPECT_EQ(selection_order(), "");
  EXPECT_EQ(m_list.current_item(), 0);
  EXPECT_EQ(selection().previous_item, 0);
  EXPECT_EQ(selection().hot_item, 0);
  EXPECT_EQ(selection().selection_anchor, 0);
  EXPECT_EQ(m_list.geometry().item_total, 0);
  EXPECT_EQ(m_list.geometry().last_laid_item, 0);
  EXPECT_EQ(take_log(), "");

  // The control works on as a fresh one: a new row is selected by a click as the first ever.
  m_list.add_item({.text = "new"});
  click(centre(1, 1));
  EXPECT_EQ(take_log(), "hot(1,0,0) click(1,1,0) select(1,0,0)");
  EXPECT_EQ(selection_order(), "1");
}

TEST_F(ListItemChangesTest, SetItemReplacesWhatIsGivenAndOnlyTheFirstButton) {
  const Bytes red = solid_png(8, 6, 0xFFFF0000);
  const Bytes green = solid_png(10, 12, 0xFF00FF00);
  const FontSpec font{.face = "Arial", .size = 15, .style = 1, .colour = 0x123456, .glow = true, .glow_colour = 0xFF};
  struct Case {
    const char* name;
    ListItemChanges changes;
    // What item 2 then reads: "text/subtitle/tip/data/first button tip/first button width".
    std::string reads;
  };
  const Case cases[] = {
      {"nothing given: the first button is measured again", {}, "b//tip 2/0/old/8"},
      {"texts", {.text = "x", .subtitle = "s", .tip = "t", .data = 7}, "x/s/t/7/old/8"},
      {"an empty button image and tip keep the old ones", {.button_image = Bytes(), .button_tip = ""}, "b//tip 2/0/old/8"},
      {"a new button image and tip", {.button_image = green, .button_tip = "new"}, "b//tip 2/0/new/10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_list();
    m_list.add_item({.text = "a"});
    m_list.add_item({.text = "b", .tip = "tip 2", .button_image = red, .button_tip = "old"});
    m_list.add_item_images(2, {.images = {.image = green}, .tip = "second"});
    ListTableProbe::item(m_list, 2).buttons[0].width = 99;
    ListTableProbe::item(m_list, 2).button_state = LIST_BUTTON_HOT;
    EXPECT_TRUE(m_list.set_item(2, c.changes));
    const ListItem& it = *m_list.item(2);
    EXPECT_EQ(it.text + "/" + it.subtitle + "/" + it.tip + "/" + std::to_string(it.data) + "/" + it.buttons[0].tip +
                  "/" + std::to_string(static_cast<int>(it.buttons[0].width)),
              c.reads);
    EXPECT_EQ(it.button_state, LIST_BUTTON_IDLE);
    EXPECT_EQ(it.buttons[1].tip, "second");
    EXPECT_EQ(m_list.item(1)->text, "a");
    reset_control();
  }

  // The font sets the face and the text colour; an item whose buttons were taken away gets one
  // back with the first button image given.
  make_list();
  m_list.add_item({.text = "a"});
  m_list.replace_item_images(1, {});
  EXPECT_TRUE(m_list.set_item(1, {.text_font = font, .button_offset = PointRecord{3, 4}}));
  EXPECT_EQ(m_list.item(1)->font, (CellFont{"Arial", 15, 1, true, 0xFF}));
  EXPECT_EQ(m_list.item(1)->text_colour, 0x123456);
  ASSERT_EQ(m_list.item(1)->buttons.size(), 1U);
  EXPECT_EQ(m_list.item(1)->buttons[0].offset, (PointRecord{3, 4}));
  EXPECT_EQ(m_list.item(1)->buttons[0].width, 0);
}

TEST_F(ListItemChangesTest, ModifyItemWritesTheItemOrTheAddressedCell) {
  struct Case {
    const char* name;
    bool table;
    std::int32_t column;
    // Read back from the item's own cell and from column 2: "text/subtitle/second/colour".
    std::string item, cell2;
  };
  const Case cases[] = {
      {"list: the item, whatever the column", false, 3, "t//2nd/1", "//-/-"},
      {"table: the row's own cell", true, 1, "t/s/2nd/1", "///1"},
      {"table: no column is column 1", true, 0, "t/s/2nd/1", "///1"},
      {"table: a further cell, with its colour", true, 2, "///1", "t/s/2nd/255"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.table) {
      make_table();
      m_list.insert_column({.relayout = false});
    } else {
      make_list();
    }
    m_list.add_item({.text = "", .text_font = FontSpec{.colour = 1}});
    EXPECT_TRUE(m_list.modify_item(
        1, {.column = c.column, .text = "t", .subtitle = "s", .text_colour = 0xFF, .second_text = "2nd"}));
    const auto read = [&](std::int32_t column) -> std::string {
      const ListCell* at = m_list.cell(1, column);
      if (at == nullptr) return "//-/-";
      return at->text + "/" + at->subtitle + "/" + at->second_text + "/" + std::to_string(at->text_colour);
    };
    EXPECT_EQ(read(1), c.item);
    EXPECT_EQ(read(2), c.cell2);
    reset_control();
  }
}

TEST_F(ListItemChangesTest, ModifyItemRepaintsTheItemAtOnceUnlessToldNot) {
  make_list({.place = {.width = 300, .height = 200}, .show_border = false, .back_colour = 0xFFFFFF, .back_alpha = 255});
  m_list.add_item({.image = solid_png(20, 20, 0xFF00FF00)});
  m_list.paint(PAINT_FULL);
  // Item 1's box is (10, 4, 74, 74); the image lies in its middle.
  const auto middle = [&] { return pixel_of(m_list.offscreen_dc(), 10 + 37, 4 + 37); };
  ASSERT_TRUE(near_colour(middle(), GREEN_PIXEL));
  m_list.modify_item(1, {.image = solid_png(20, 20, 0xFFFF0000), .redraw = false});
  EXPECT_TRUE(near_colour(middle(), GREEN_PIXEL));
  m_list.modify_item(1, {.text = ""});
  EXPECT_TRUE(near_colour(middle(), RED_PIXEL));
}

}  // namespace
}  // namespace toolkit::testing
