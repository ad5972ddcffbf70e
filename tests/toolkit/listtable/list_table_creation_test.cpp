// Creating the list and the table variant on a real window: what each starts with, the values a
// caller gives, the values that are refused, and the second creation that changes nothing.
#include "tests/toolkit/listtable/list_table_fixture.h"
#include "toolkit/core/fonts.h"
#include "toolkit/window/toolkit_startup.h"

namespace toolkit::testing {
namespace {

TEST_F(ListTableTest, ANewListStartsEmptyWithItsLineGeometryAndAccentColours) {
  const std::int32_t index = make_list();
  ASSERT_GT(index, 0);
  EXPECT_EQ(m_list.variant(), ListVariant::List);
  EXPECT_EQ(m_list.type_text(), std::to_string(CT_LIST));
  EXPECT_EQ(m_list.width(), 200);
  EXPECT_EQ(m_list.height(), 100);
  EXPECT_EQ(m_list.item_count(), 0);
  EXPECT_EQ(m_list.column_count(), 0);

  const ListGeometry& g = m_list.geometry();
  EXPECT_EQ(g.item_width, 74);
  EXPECT_EQ(g.item_height, 74);
  // The image is 0.6 of the item width, truncated, and square.
  EXPECT_EQ(g.image_width, 44);
  EXPECT_EQ(g.image_height, 44);
  EXPECT_FLOAT_EQ(g.line_gap, 1.0F);
  // Creation lays the list out: two items per line, (200 - 12 - 8 - 10 - 2 x 74) apart.
  EXPECT_EQ(g.per_line, 2);
  EXPECT_FLOAT_EQ(g.column_gap, 22.0F);
  EXPECT_EQ(g.margin_left, 10);
  EXPECT_EQ(g.margin_top, 5);
  EXPECT_EQ(g.vscroll_inset, 12);

  const ListColours& c = m_list.colours();
  EXPECT_EQ(c.back_colour, SYSTEM_BUTTON_FACE_COLOUR);
  EXPECT_EQ(m_list.back_colour(), SYSTEM_BUTTON_FACE_COLOUR);
  EXPECT_EQ(c.item_text_colour, LIST_NO_COLOUR);
  EXPECT_EQ(c.selected_text_colour, m_list.resolve_theme_font().colour);
  EXPECT_EQ(c.hot_colour, 0xDDCA22);
  EXPECT_EQ(c.selected_colour, 0xDDCA22);
  EXPECT_EQ(c.hot_alpha, 30);
  EXPECT_EQ(c.selected_alpha, 60);
  EXPECT_EQ(c.fill_alpha, 0);
  EXPECT_EQ(c.selected_frame_alpha, 255);

  const ListStyle& s = m_list.style();
  EXPECT_TRUE(s.multi_select);
  EXPECT_TRUE(s.show_border);
  EXPECT_TRUE(s.always_show_buttons);
  EXPECT_EQ(s.corner_radius, 5);
  EXPECT_EQ(s.hand_cursor, win::HCURSOR{});
}

TEST_F(ListTableTest, ANewTableStartsWithOneColumnAHeaderAndRowDefaults) {
  ASSERT_GT(make_table(), 0);
  EXPECT_EQ(m_list.variant(), ListVariant::Table);
  EXPECT_EQ(m_list.type_text(), std::to_string(CT_TABLE));
  ASSERT_EQ(m_list.column_count(), 1);
  const ListColumn& first = *m_list.column(1);
  // A column of width 0 is given the usable width by the layout: 200 - 1 - 2.
  EXPECT_EQ(first.width, 197);
  EXPECT_EQ(first.element_border_colour, 0xDDCA22);
  EXPECT_EQ(first.back_colour, LIST_NO_COLOUR);
  EXPECT_EQ(first.text_colour, LIST_NO_COLOUR);
  EXPECT_TRUE(first.separator);

  const ListGeometry& g = m_list.geometry();
  EXPECT_EQ(g.row_height, 26);
  EXPECT_EQ(g.current_row_height, 26);
  EXPECT_TRUE(g.header_visible);
  EXPECT_EQ(g.header_height, 20);
  EXPECT_EQ(g.margin_left, 1);
  EXPECT_EQ(g.margin_top, 1);
  EXPECT_FALSE(g.keep_vscroll);

  const ListColours& c = m_list.colours();
  EXPECT_EQ(c.fill_alpha, 240);
  EXPECT_EQ(c.header_colour, 0xDDCA22);
  EXPECT_EQ(c.header_alpha, 100);
  EXPECT_EQ(c.table_border_colour, 0xC0C0C0);
  EXPECT_EQ(c.table_border_alpha, 255);

  const ListStyle& s = m_list.style();
  EXPECT_EQ(s.grid_mode, GridMode::None);
  EXPECT_EQ(s.grid_pen_width, 1);
  EXPECT_EQ(s.image_align, 1);
  EXPECT_TRUE(s.hot_highlight);
  EXPECT_TRUE(s.whole_row_highlight);
  EXPECT_TRUE(s.header_gradient);
  EXPECT_TRUE(s.highlight_gloss);
  EXPECT_TRUE(s.columns_resizable);
  EXPECT_FALSE(s.square_highlight);
  EXPECT_FALSE(s.has_element_skin);
  EXPECT_EQ(s.hand_cursor, hand_cursor());
}

TEST_F(ListTableTest, CreationKeepsTheGivenValues) {
  SkinState ready;
  ready.set_colours(0xFF102030);
  ASSERT_TRUE(ready.is_ready());
  make_table({.place = {.width = 300, .height = 150},
              .row_height = 30,
              .current_row_height = 40,
              .element_skin = &ready,
              .header_height = 24,
              .scroll_bar = {.thickness = 10, .margin = 3},
              .first_column_width = 120});
  EXPECT_EQ(m_list.width(), 300);
  EXPECT_EQ(m_list.geometry().row_height, 30);
  EXPECT_EQ(m_list.geometry().current_row_height, 40);
  EXPECT_EQ(m_list.geometry().header_height, 24);
  EXPECT_EQ(m_list.geometry().vscroll_inset, 13);
  EXPECT_EQ(m_list.column_width(1), 120);
  EXPECT_TRUE(m_list.style().has_element_skin);
}

TEST_F(ListTableTest, ASecondCreationIsRefusedAndKeepsTheFirstVariant) {
  const std::int32_t index = make_list();
  EXPECT_EQ(make_table(), 0);
  EXPECT_EQ(make_list(), 0);
  EXPECT_EQ(m_list.get_index(), index);
  EXPECT_EQ(m_list.variant(), ListVariant::List);
  EXPECT_EQ(m_list.column_count(), 0);
}

TEST_F(ListTableTest, AnUnmanagedHostIsRefused) {
  EXPECT_EQ(m_list.create_table(0), 0);
  EXPECT_EQ(m_list.get_index(), 0);
  // The refusal left the control free for a creation on a managed window.
  EXPECT_GT(make_table(), 0);
}

TEST_F(ListTableTest, AHiddenHeaderHasNoHeightAndAnUnreadySkinIsNotKept) {
  SkinState fresh;
  make_table({.header_visible = false, .element_skin = &fresh, .header_height = 30});
  EXPECT_EQ(m_list.geometry().header_height, 0);
  EXPECT_FALSE(m_list.style().has_element_skin);
}

// Sizes the layouts divide by are never 0 or below: such a value is replaced by its default.
TEST_F(ListTableTest, ItemAndRowSizesOfZeroOrBelowAreRefused) {
  struct Case {
    std::int32_t given;
    std::int32_t kept;
  };
  for (const Case c : {Case{0, 74}, Case{-5, 74}, Case{1, 1}, Case{90, 90}}) {
    ListTable list;
    list.create_list(m_hwnd, {.item_width = c.given, .item_height = c.given});
    EXPECT_EQ(list.geometry().item_width, c.kept) << c.given;
    EXPECT_EQ(list.geometry().item_height, c.kept) << c.given;
  }
  for (const Case c : {Case{0, 26}, Case{-1, 26}, Case{1, 1}, Case{40, 40}}) {
    ListTable table;
    table.create_table(m_hwnd, {.row_height = c.given, .current_row_height = c.given});
    EXPECT_EQ(table.geometry().row_height, c.kept) << c.given;
    EXPECT_EQ(table.geometry().current_row_height, c.kept) << c.given;
  }
}

TEST_F(ListTableTest, TheMemberBarsAreChildrenOfTheControlInTheGivenStyle) {
  make_table({.place = {.width = 240, .height = 120},
              .scroll_bar = {.strong = false, .thickness = 9, .arrows = false, .margin = 4},
              .keep_vscroll = true});
  VScrollBar& v = vbar();
  HScrollBar& h = hbar();
  EXPECT_EQ(v.get_host_window(), m_hwnd);
  EXPECT_EQ(v.parent_control(), m_list.get_index());
  EXPECT_EQ(h.parent_control(), m_list.get_index());
  // The horizontal bar is made before the vertical one.
  EXPECT_LT(h.get_index(), v.get_index());
  EXPECT_EQ(v.width(), 9);
  EXPECT_EQ(h.height(), 9);
  EXPECT_EQ(v.arrow_size(), 0);
  EXPECT_EQ(h.arrow_size(), 0);
  EXPECT_FALSE(v.rounded());
  // A table that keeps its vertical bar shows it all the time, and never only under the mouse.
  EXPECT_EQ(vbar().visible(), 1);
  EXPECT_FALSE(v.hover_reveal());
  EXPECT_EQ(hbar().visible(), 0);
  EXPECT_EQ(m_list.geometry().vscroll_inset, 13);

  ListTable list;
  list.create_list(m_hwnd, {});
  VScrollBar& list_bar = ListTableProbe::vscroll(list);
  EXPECT_EQ(list_bar.visible(), 0);
  EXPECT_TRUE(list_bar.hover_reveal());
  EXPECT_TRUE(list_bar.rounded());
  EXPECT_EQ(list_bar.arrow_size(), 15);
  EXPECT_EQ(list_bar.width(), 12);
  EXPECT_EQ(ListTableProbe::hscroll(list).get_index(), 0);
}

TEST_F(ListTableTest, TheControlHasOneTipToolOverItsBoundsInWindowCoordinates) {
  make_list({.place = {.width = 150, .height = 80}});
  ASSERT_NE(m_list.tooltip().window(), win::HWND{});
  EXPECT_EQ(m_list.tooltip().tool_count(), 1);
  const auto area = m_list.tooltip().tool_rect(LIST_CONTROL_TOOL_ID);
  ASSERT_TRUE(area.has_value());
  EXPECT_EQ(area->left, CONTROL_LEFT);
  EXPECT_EQ(area->top, CONTROL_TOP);
  EXPECT_EQ(area->right, CONTROL_LEFT + 150);
  EXPECT_EQ(area->bottom, CONTROL_TOP + 80);
}

}  // namespace
}  // namespace toolkit::testing
