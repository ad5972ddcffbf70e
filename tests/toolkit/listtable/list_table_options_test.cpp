// The display options and the access to the member bars: the bars' values and parts as the
// control reports them, the image click switched on and pressed, the highlight over the whole row
// or one cell, the header font, the list's gaps, and the per-item values with their refusals.
#include "tests/toolkit/listtable/list_table_input_fixture.h"
#include "tests/toolkit/listtable/list_table_paint_fixture.h"

namespace toolkit::testing {
namespace {

class ListTableOptionsTest : public ListTableInputTest {
 protected:
  std::uint32_t pixel(int x, int y) { return pixel_of(m_list.offscreen_dc(), x, y); }
  static std::string rect(const win::RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
  }
  static std::string parts(const ScrollPartRects& p) {
    return rect(p.bar) + " " + rect(p.first_arrow) + " " + rect(p.second_arrow) + " " + rect(p.thumb);
  }
};

TEST_F(ListTableOptionsTest, TheBarsAreReportedAsTheyStandAfterAScroll) {
  // Twenty rows and columns wider than the table: both bars are needed.
  make_rows(20, {.place = {.width = 150}, .first_column_width = 120});
  m_list.insert_column({.width = 120});
  wheel_over_vbar(2);
  struct Case {
    bool horizontal;
    const ScrollBar& bar;
  };
  const Case cases[] = {{false, vbar()}, {true, hbar()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.horizontal);
    EXPECT_GT(c.bar.maximum(), 1);
    EXPECT_EQ(m_list.scroll_maximum(c.horizontal), c.bar.maximum());
    EXPECT_EQ(m_list.scroll_position(c.horizontal), c.bar.position());
    EXPECT_EQ(parts(m_list.scroll_bar_parts(c.horizontal)), parts(c.bar.part_rects()));
  }
  EXPECT_GT(m_list.scroll_position(false), 1);
  // The last layout ran after the scroll.
  EXPECT_EQ(m_list.last_vertical_position(), vbar().position());
  EXPECT_EQ(m_list.last_horizontal_position(), hbar().position());
  // A copy of a bar is a bar of its own.
  VScrollBar copy = m_list.vscroll_bar();
  EXPECT_EQ(copy.maximum(), vbar().maximum());
  const std::int32_t kept = vbar().position();
  copy.position(1, false);
  EXPECT_EQ(vbar().position(), kept);
}

TEST_F(ListTableOptionsTest, APressOnARowsImageFiresTheImageClickOnlyWhenSwitchedOn) {
  make_table({.place = {.width = 200, .height = 150}});
  m_list.add_item({.image = solid_png(16, 16, 0xFF0000FF), .text = "one", .relayout = 0});
  m_list.add_item({.image = solid_png(16, 16, 0xFF0000FF), .text = "two"});
  log_events();
  m_list.set_image_click_event(support::make_routine([this](std::intptr_t, std::int32_t, std::int32_t item) {
    m_log += "image(" + std::to_string(item) + ") ";
    return 0;
  }));
  const win::RECT image = m_list.item(2)->image_rect;
  ASSERT_GT(image.right, image.left);
  const win::POINT on_image{CONTROL_LEFT + (image.left + image.right) / 2,
                            CONTROL_TOP + (image.top + image.bottom) / 2};
  // Off: a plain press that selects the row.
  click(on_image);
  EXPECT_EQ(take_log(), "hot(2,0,0) click(2,1,0) select(2,0,0)");
  // On: the image click alone.
  EXPECT_TRUE(m_list.set_image_click());
  click(on_image);
  EXPECT_EQ(take_log(), "image(2) ");
  // Off again.
  EXPECT_TRUE(m_list.set_image_click(false));
  click(on_image);
  EXPECT_NE(take_log().find("click(2"), std::string::npos);
}

TEST_F(ListTableOptionsTest, TheImageClickIsATablesAndNeedsARoutine) {
  make_list();
  EXPECT_FALSE(m_list.set_image_click());
  EXPECT_FALSE(m_list.events().image_click_enabled);
  EXPECT_FALSE(m_list.set_image_click_event(support::make_routine([] { return 0; })));
  reset_control();
  make_table();
  EXPECT_FALSE(m_list.set_image_click_event({}));
  EXPECT_TRUE(m_list.set_image_click_event(support::make_routine([] { return 0; })));
}

TEST_F(ListTableOptionsTest, TheHotHighlightCoversTheRowOrOnlyTheCellUnderThePointer) {
  make_rows(3, {.place = {.width = 200}, .first_column_width = 90});
  m_list.insert_column({.width = 90});
  // A point of row 1's first cell away from its text, and the same point of row 2, never hot.
  const win::RECT first = m_list.cell_rect(1, 1);
  const int x = first.right - 8;
  const int y = (first.top + first.bottom) / 2;
  const int y2 = y + (m_list.cell_rect(2, 1).top - first.top);
  struct Case {
    bool whole;
    bool first_cell_lit;
  };
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.whole);
    EXPECT_EQ(m_list.whole_row_highlight(c.whole), c.whole);
    move_to(centre(3, 2));
    move_to(centre(1, 2));
    ASSERT_EQ(m_list.selection().hot_item, 1);
    EXPECT_EQ(pixel(x, y) != pixel(x, y2), c.first_cell_lit);
  }
  // Asked without a value: the value in force.
  EXPECT_FALSE(m_list.whole_row_highlight());
}

TEST_F(ListTableOptionsTest, TheHeaderTitlesTakeTheHeaderFont) {
  make_table({.place = {.width = 200, .height = 100}, .header_height = 24, .first_column_width = 190});
  m_list.set_column_header(1, "WWWW");
  const auto red_title = [this] {
    m_list.relayout();
    for (int y = 2; y < 22; ++y) {
      for (int x = 2; x < 120; ++x) {
        const std::uint32_t p = pixel(x, y);
        if (red_of(p) - green_of(p) > 0x60) return true;
      }
    }
    return false;
  };
  m_list.set_header_font("", RED_COLOUR, 16);
  EXPECT_TRUE(red_title());
  // A face alone: colour, size and style go back to 0, black titles at the default size.
  m_list.set_header_font("");
  EXPECT_FALSE(red_title());
  EXPECT_EQ(m_list.style().header_font, FontSpec{});
}

TEST_F(ListTableOptionsTest, TheListGapsTakeTheLineGapOrOne) {
  struct Case {
    const char* name;
    std::int32_t adjustment;
    std::optional<float> line_gap;
    std::optional<bool> widen;
    float expected_line_gap;
    bool expected_widen;
  };
  const Case cases[] = {
      {"only the adjustment", 4, std::nullopt, std::nullopt, 1.0F, true},
      {"a line gap of 7", -2, 7.0F, std::nullopt, 7.0F, true},
      {"a line gap of 0", 0, 0.0F, false, 1.0F, false},
  };
  make_list();
  ListTableProbe::geometry(m_list).line_gap = 5.0F;
  ListTableProbe::geometry(m_list).column_gap_widen = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_list.set_list_gaps(c.adjustment, c.line_gap, c.widen);
    EXPECT_EQ(m_list.geometry().column_gap_adjust, c.adjustment);
    EXPECT_EQ(m_list.geometry().line_gap, c.expected_line_gap);
    EXPECT_EQ(m_list.geometry().column_gap_widen, c.expected_widen);
  }
}

TEST_F(ListTableOptionsTest, ItemValuesRefuseItemsAndColumnsThatDoNotExist) {
  make_table();
  m_list.insert_column({});
  add_texts({"a", "b"});
  ListTableProbe::item(m_list, 1).image = Bytes{1};
  ListTableProbe::item(m_list, 1).sub_items[0].image = Bytes{2};
  struct Case {
    std::int32_t item;
    std::optional<std::int32_t> colour;
    std::int32_t answer;
  };
  const Case colours[] = {{0, 0x123456, 0}, {-1, 0x123456, 0}, {3, 0x123456, 0}, {2, 0x123456, 0x123456},
                          {2, std::nullopt, 0x123456}};
  for (const Case& c : colours) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(m_list.item_back_colour(c.item, c.colour), c.answer);
  }
  EXPECT_EQ(m_list.item(1)->back_colour, LIST_NO_COLOUR);
  struct ImageCase {
    std::int32_t item, column;
    Bytes image;
  };
  // Column 1 is the row itself: its image is item_image's, not a cell's.
  const ImageCase images[] = {{1, 1, {}}, {1, 2, {2}}, {1, 3, {}}, {3, 2, {}}, {0, 2, {}}};
  for (const ImageCase& c : images) {
    SCOPED_TRACE(c.item * 10 + c.column);
    EXPECT_EQ(m_list.cell_image(c.item, c.column), c.image);
  }
}

TEST_F(ListTableOptionsTest, ItemButtonsAreReplacedAndMeasuredAgain) {
  make_list();
  m_list.add_item({.text = "a", .button_image = solid_png(10, 8, 0xFF00FF00)});
  ListItem& item = ListTableProbe::item(m_list, 1);
  item.button_state = 2;
  const auto sizes = [&item] {
    std::string out;
    for (const ListItemButton& b : item.buttons) {
      out += (out.empty() ? "" : " ") + std::to_string(static_cast<int>(b.width)) + "x" +
             std::to_string(static_cast<int>(b.height)) + "@" + std::to_string(b.offset.a) + "," +
             std::to_string(b.offset.b);
    }
    return out;
  };
  // Only new offsets: the image stays, the state is reset, the size measured from the kept image.
  EXPECT_TRUE(m_list.set_item_buttons(1, {.offsets = std::vector<PointRecord>{{4, 5}}}));
  EXPECT_EQ(sizes(), "10x8@4,5");
  EXPECT_EQ(item.button_state, 0);
  // Three normal images: three buttons; the offsets not given again stay with the first.
  EXPECT_TRUE(m_list.set_item_buttons(
      1, {.images = std::vector<Bytes>{solid_png(6, 6, 0xFF0000FF), {}, solid_png(12, 4, 0xFF0000FF)}, .layer = 1}));
  EXPECT_EQ(sizes(), "6x6@4,5 0x0@0,0 12x4@0,0");
  EXPECT_EQ(item.button_layer, 1);
  // Refused: no such item, and a table.
  EXPECT_FALSE(m_list.set_item_buttons(2, {.layer = 0}));
  EXPECT_EQ(item.button_layer, 1);
  reset_control();
  make_table();
  add_texts({"row"});
  EXPECT_FALSE(m_list.set_item_buttons(1, {.images = std::vector<Bytes>{}}));
  EXPECT_EQ(m_list.item(1)->buttons.size(), 1U);
}

}  // namespace
}  // namespace toolkit::testing
