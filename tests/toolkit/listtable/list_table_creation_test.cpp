// Creating the list and the table variant on a real window: what each starts with, the values a
// caller gives, the values that are refused, and the second creation that changes nothing.
#include <functional>
#include <optional>
#include <string>

#include "tests/toolkit/listtable/list_table_fixture.h"
#include "toolkit/core/fonts.h"
#include "toolkit/window/toolkit_startup.h"

namespace toolkit::testing {
namespace {

// What a new control of each variant holds. A row names a value, reads it off a control and gives
// what a new list and a new table hold; a variant without a value is not asked.
struct Start {
  // Streamed into the failure message. The rows share two EXPECT lines in one loop, so this label
  // is what tells which value was wrong.
  const char* what;
  // Flags, counts, colours, enum codes and the cursor handle are converted to double, so that one
  // row type serves them. An int of 32 bits converts exactly, which is why the loop can compare
  // with EXPECT_EQ.
  std::function<double(ListTable&)> read;
  // Unset means that the loop does not call read for this variant. That differs from 0, which is
  // an expected value like the others.
  std::optional<double> list;
  std::optional<double> table;
};

// Compares two live controls with one table of expectations. The fixture's control becomes the
// list and a local one the table, because a control that has been created refuses a second
// creation.
TEST_F(ListTableTest, EachVariantStartsEmptyWithItsDefaults) {
  ASSERT_GT(make_list(), 0);
  ListTable table;
  ASSERT_GT(table.create_table(m_hwnd), 0);
  // The rows about the first column dereference column(1) without a check, so the test has to stop
  // here if that column is missing.
  ASSERT_EQ(table.column_count(), 1);
  // Asked of the control instead of written as a number, so the expected selected text colour
  // follows the theme in use.
  const double theme_colour = m_list.resolve_theme_font().colour;
  // Valid for the table only: a new list has no columns, so the rows that use this leave the
  // list's value unset and the loop does not read it there.
  const auto first_column = [](ListTable& c) -> const ListColumn& { return *c.column(1); };
  // In each row the list's value comes before the table's. Flags read as 1 or 0, and enum values
  // are cast to int first. The type is kept as text, so std::stod turns it into a number.
  const Start starts[] = {
      {"variant", [](ListTable& c) { return static_cast<int>(c.variant()); }, 0, 2},
      {"type", [](ListTable& c) { return std::stod(c.type_text()); }, CT_LIST, CT_TABLE},
      {"width", [](ListTable& c) { return c.width(); }, 200, 200},
      {"height", [](ListTable& c) { return c.height(); }, 100, 100},
      {"items", [](ListTable& c) { return c.item_count(); }, 0, 0},
      // A table starts with one column.
      {"columns", [](ListTable& c) { return c.column_count(); }, 0, 1},
      // Items of 74 with an image 0.6 of that, truncated, and square.
      {"item width", [](ListTable& c) { return c.geometry().item_width; }, 74, {}},
      {"item height", [](ListTable& c) { return c.geometry().item_height; }, 74, {}},
      {"image width", [](ListTable& c) { return c.geometry().image_width; }, 44, {}},
      {"image height", [](ListTable& c) { return c.geometry().image_height; }, 44, {}},
      {"line gap", [](ListTable& c) { return c.geometry().line_gap; }, 1.0, {}},
      // Creation lays the list out: two items per line, (200 - 12 - 8 - 10 - 2 x 74) apart.
      {"per line", [](ListTable& c) { return c.geometry().per_line; }, 2, {}},
      {"column gap", [](ListTable& c) { return c.geometry().column_gap; }, 22.0, {}},
      {"margin left", [](ListTable& c) { return c.geometry().margin_left; }, 10, 1},
      {"margin top", [](ListTable& c) { return c.geometry().margin_top; }, 5, 1},
      {"vscroll inset", [](ListTable& c) { return c.geometry().vscroll_inset; }, 12, {}},
      {"row height", [](ListTable& c) { return c.geometry().row_height; }, {}, 26},
      {"current row height", [](ListTable& c) { return c.geometry().current_row_height; }, {}, 26},
      {"header visible", [](ListTable& c) { return c.geometry().header_visible; }, {}, 1},
      {"header height", [](ListTable& c) { return c.geometry().header_height; }, {}, 20},
      {"keep vscroll", [](ListTable& c) { return c.geometry().keep_vscroll; }, {}, 0},
      // The table's one column of width 0 is given the usable width by the layout: 200 - 1 - 2.
      {"first column width", [&](ListTable& c) { return first_column(c).width; }, {}, 197},
      {"first column element border",
       [&](ListTable& c) { return first_column(c).element_border_colour; }, {}, 0xDDCA22},
      {"first column back", [&](ListTable& c) { return first_column(c).back_colour; }, {}, LIST_NO_COLOUR},
      {"first column text", [&](ListTable& c) { return first_column(c).text_colour; }, {}, LIST_NO_COLOUR},
      {"first column separator", [&](ListTable& c) { return first_column(c).separator; }, {}, 1},
      {"back colour", [](ListTable& c) { return c.colours().back_colour; }, SYSTEM_BUTTON_FACE_COLOUR, {}},
      {"base back colour", [](ListTable& c) { return c.back_colour(); }, SYSTEM_BUTTON_FACE_COLOUR, {}},
      {"item text colour", [](ListTable& c) { return c.colours().item_text_colour; }, LIST_NO_COLOUR, {}},
      {"selected text colour", [](ListTable& c) { return c.colours().selected_text_colour; }, theme_colour, {}},
      {"hot colour", [](ListTable& c) { return c.colours().hot_colour; }, 0xDDCA22, {}},
      {"selected colour", [](ListTable& c) { return c.colours().selected_colour; }, 0xDDCA22, {}},
      {"hot alpha", [](ListTable& c) { return c.colours().hot_alpha; }, 30, {}},
      {"selected alpha", [](ListTable& c) { return c.colours().selected_alpha; }, 60, {}},
      {"fill alpha", [](ListTable& c) { return c.colours().fill_alpha; }, 0, 240},
      {"selected frame alpha", [](ListTable& c) { return c.colours().selected_frame_alpha; }, 255, {}},
      {"header colour", [](ListTable& c) { return c.colours().header_colour; }, {}, 0xDDCA22},
      {"header alpha", [](ListTable& c) { return c.colours().header_alpha; }, {}, 100},
      {"table border colour", [](ListTable& c) { return c.colours().table_border_colour; }, {}, 0xC0C0C0},
      {"table border alpha", [](ListTable& c) { return c.colours().table_border_alpha; }, {}, 255},
      {"multi select", [](ListTable& c) { return c.style().multi_select; }, 1, {}},
      {"show border", [](ListTable& c) { return c.style().show_border; }, 1, {}},
      {"always show buttons", [](ListTable& c) { return c.style().always_show_buttons; }, 1, {}},
      {"corner radius", [](ListTable& c) { return c.style().corner_radius; }, 5, {}},
      {"grid mode", [](ListTable& c) { return static_cast<int>(c.style().grid_mode); }, {}, 0},
      {"grid pen width", [](ListTable& c) { return c.style().grid_pen_width; }, {}, 1},
      {"image align", [](ListTable& c) { return c.style().image_align; }, {}, 1},
      {"hot highlight", [](ListTable& c) { return c.style().hot_highlight; }, {}, 1},
      {"whole row highlight", [](ListTable& c) { return c.style().whole_row_highlight; }, {}, 1},
      {"header gradient", [](ListTable& c) { return c.style().header_gradient; }, {}, 1},
      {"highlight gloss", [](ListTable& c) { return c.style().highlight_gloss; }, {}, 1},
      {"columns resizable", [](ListTable& c) { return c.style().columns_resizable; }, {}, 1},
      {"square highlight", [](ListTable& c) { return c.style().square_highlight; }, {}, 0},
      {"element skin", [](ListTable& c) { return c.style().has_element_skin; }, {}, 0},
      // A list has no hand cursor; a table shares the system's.
      {"hand cursor", [](ListTable& c) { return c.style().hand_cursor; }, 0, static_cast<double>(hand_cursor())},
  };
  // One pass reads both controls. EXPECT is used so that a wrong value does not hide the rows
  // after it.
  for (const Start& s : starts) {
    // Tests whether a value is present, not whether it is nonzero: a row that expects 0 is still
    // compared.
    if (s.list) {
      EXPECT_EQ(s.read(m_list), *s.list) << "list: " << s.what;
    }
    // A second if and not an else, since a row such as the width holds a value for both variants.
    if (s.table) {
      EXPECT_EQ(s.read(table), *s.table) << "table: " << s.what;
    }
  }
}

// The checked values differ from what a table starts with (width 200, rows of 26, a header of 20,
// an inset of 12), so a creation that ignored its options would fail here.
TEST_F(ListTableTest, CreationKeepsTheGivenValues) {
  SkinState ready;
  // Setting the colours is what makes this skin ready. Creation keeps a skin only in that state,
  // so the next line confirms it before the table is made.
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
  // The inset is the bar's thickness plus its margin: 10 + 3 = 13.
  EXPECT_EQ(m_list.geometry().vscroll_inset, 13);
  // A first column given a width keeps it. Left at 0 it would be stretched to the usable width of
  // the control.
  EXPECT_EQ(m_list.column_width(1), 120);
  EXPECT_TRUE(m_list.style().has_element_skin);
}

// The look and colour records are stored as given and outlive the window's end; a creation of the
// other variant leaves them alone, and a control never created has them off or 0.
TEST_F(ListTableTest, TheLookRecordsAreKeptAsGivenUntilTheirOwnVariantIsCreatedAgain) {
  // Each of these four lambdas views the control's style or colours as one of its smaller records
  // and returns a copy of that part. The comparisons below therefore cover the fields of that
  // record and nothing else of the style or colours.
  const auto table_look = [](const ListTable& c) { return static_cast<const TableLook&>(c.style()); };
  const auto border = [](const ListTable& c) { return static_cast<const TableBorderColours&>(c.colours()); };
  const auto item_look = [](const ListTable& c) { return static_cast<const ListItemLook&>(c.style()); };
  const auto frame = [](const ListTable& c) { return static_cast<const ListFrameColours&>(c.colours()); };
  // The control has not been created yet. Fields that are not named here, such as grid_mode, are
  // compared with the record's own initial value.
  EXPECT_EQ(table_look(m_list), (TableLook{.hot_highlight = false,
                                           .whole_row_highlight = false,
                                           .highlight_gloss = false,
                                           .header_gradient = false,
                                           .columns_resizable = false,
                                           .image_align = 0,
                                           .grid_pen_width = 0}));
  EXPECT_EQ(border(m_list), (TableBorderColours{.table_border_colour = 0, .table_border_alpha = 0}));
  EXPECT_EQ(item_look(m_list), (ListItemLook{.always_show_buttons = false, .corner_radius = 0}));
  EXPECT_EQ(frame(m_list), (ListFrameColours{.selected_frame_alpha = 0}));

  // Chosen to differ from a table's defaults: the flags that start on are off, image_align is 2
  // instead of 1 and the pen is 3 wide instead of 1. Defaults written over them would show.
  const TableLook given_table{.hot_highlight = false,
                              .whole_row_highlight = false,
                              .highlight_gloss = false,
                              .header_gradient = false,
                              .columns_resizable = false,
                              .image_align = 2,
                              .grid_mode = GridMode::Both,
                              .grid_pen_width = 3};
  const TableBorderColours given_border{.table_border_colour = 0x123456, .table_border_alpha = 77};
  ASSERT_GT(make_table({.look = given_table, .border = given_border}), 0);
  EXPECT_EQ(table_look(m_list), given_table);
  EXPECT_EQ(border(m_list), given_border);
  // Ends the control while the object lives on. The records must still be readable afterwards, and
  // the object must accept the new creation below, which a live control would refuse.
  m_list.fire_destroy();
  EXPECT_EQ(table_look(m_list), given_table);
  EXPECT_EQ(border(m_list), given_border);

  // Again away from the defaults, which are true for the buttons, 5 for the radius and 255 for the
  // frame's alpha.
  const ListItemLook given_items{.always_show_buttons = false, .corner_radius = 9};
  const ListFrameColours given_frame{.border_colour = 0x0000FF, .selected_frame_colour = 0x00FF00,
                                     .selected_frame_alpha = 40};
  // The same object now becomes a list. The list's records take the given values, while the
  // table's records must still hold those from the first creation.
  ASSERT_GT(make_list({.look = given_items, .frame = given_frame}), 0);
  EXPECT_EQ(item_look(m_list), given_items);
  EXPECT_EQ(frame(m_list), given_frame);
  EXPECT_EQ(table_look(m_list), given_table);
  EXPECT_EQ(border(m_list), given_border);
}

// Tries both variants on a live list, so the refusal is shown not to depend on the variant asked
// for. A refused creation returns 0, and the index from the first one stays valid.
TEST_F(ListTableTest, ASecondCreationIsRefusedAndKeepsTheFirstVariant) {
  const std::int32_t index = make_list();
  EXPECT_EQ(make_table(), 0);
  EXPECT_EQ(make_list(), 0);
  EXPECT_EQ(m_list.get_index(), index);
  EXPECT_EQ(m_list.variant(), ListVariant::List);
  // A new table starts with one column, so a count of 0 shows that the refused table creation did
  // not add its column to the list.
  EXPECT_EQ(m_list.column_count(), 0);
}

// Calls create_table directly, because the host window is the value under test: 0 is no managed
// window. The result and the control's index both stay 0.
TEST_F(ListTableTest, AnUnmanagedHostIsRefused) {
  EXPECT_EQ(m_list.create_table(0), 0);
  EXPECT_EQ(m_list.get_index(), 0);
  // The refusal left the control free for a creation on a managed window.
  EXPECT_GT(make_table(), 0);
}

// Gives two options that creation does not store as they are: a header height of 30 beside a
// hidden header, and a skin whose colours were never set.
TEST_F(ListTableTest, AHiddenHeaderHasNoHeightAndAnUnreadySkinIsNotKept) {
  SkinState fresh;
  make_table({.header_visible = false, .element_skin = &fresh, .header_height = 30});
  // Visibility wins over the given height, so 30 becomes 0 and the rows need no check of their own
  // for a hidden header.
  EXPECT_EQ(m_list.geometry().header_height, 0);
  EXPECT_FALSE(m_list.style().has_element_skin);
}

// Sizes the layouts divide by are never 0 or below: such a value is replaced by its default.
TEST_F(ListTableTest, ItemAndRowSizesOfZeroOrBelowAreRefused) {
  // The size passed to creation and the size the geometry must hold afterwards.
  struct Case {
    std::int32_t given;
    std::int32_t kept;
  };
  // 0 and -5 fall back to 74. 1 is the smallest size that is kept, and 90 shows that a size above
  // the default is not cut down to it.
  for (const Case c : {Case{0, 74}, Case{-5, 74}, Case{1, 1}, Case{90, 90}}) {
    // A new control for each case, since a control that is already created would refuse the next
    // creation and keep the old sizes.
    ListTable list;
    list.create_list(m_hwnd, {.item_width = c.given, .item_height = c.given});
    EXPECT_EQ(list.geometry().item_width, c.kept) << c.given;
    EXPECT_EQ(list.geometry().item_height, c.kept) << c.given;
  }
  // The same limits for a table, whose two row heights fall back to 26.
  for (const Case c : {Case{0, 26}, Case{-1, 26}, Case{1, 1}, Case{40, 40}}) {
    ListTable table;
    // Both heights get the same bad value, so the current row's height needs its own replacement;
    // it cannot borrow a valid row height.
    table.create_table(m_hwnd, {.row_height = c.given, .current_row_height = c.given});
    EXPECT_EQ(table.geometry().row_height, c.kept) << c.given;
    EXPECT_EQ(table.geometry().current_row_height, c.kept) << c.given;
  }
}

// Covers the two ways a vertical bar can behave: a table told to keep it, then a list with default
// options, whose bar is hidden until the mouse reveals it.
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
  // The one thickness is the width of the vertical bar and the height of the horizontal one.
  EXPECT_EQ(v.width(), 9);
  EXPECT_EQ(h.height(), 9);
  // With arrows off the arrow size is 0 on both bars; the list below, made with the defaults, has
  // arrows of 15.
  EXPECT_EQ(v.arrow_size(), 0);
  EXPECT_EQ(h.arrow_size(), 0);
  EXPECT_FALSE(v.rounded());
  // A table that keeps its vertical bar shows it all the time, and never only under the mouse.
  EXPECT_EQ(vbar().visible(), 1);
  EXPECT_FALSE(v.hover_reveal());
  EXPECT_EQ(hbar().visible(), 0);
  // 9 of thickness and 4 of margin give 13.
  EXPECT_EQ(m_list.geometry().vscroll_inset, 13);

  ListTable list;
  list.create_list(m_hwnd, {});
  VScrollBar& list_bar = ListTableProbe::vscroll(list);
  EXPECT_EQ(list_bar.visible(), 0);
  EXPECT_TRUE(list_bar.hover_reveal());
  EXPECT_TRUE(list_bar.rounded());
  EXPECT_EQ(list_bar.arrow_size(), 15);
  EXPECT_EQ(list_bar.width(), 12);
  // Index 0 means that the bar was never created: a list makes a vertical bar only.
  EXPECT_EQ(ListTableProbe::hscroll(list).get_index(), 0);
}

TEST_F(ListTableTest, TheControlHasOneTipToolOverItsBoundsInWindowCoordinates) {
  make_list({.place = {.width = 150, .height = 80}});
  // The tip window has to exist before its tools can be counted or looked up.
  ASSERT_NE(m_list.tooltip().window(), win::HWND{});
  EXPECT_EQ(m_list.tooltip().tool_count(), 1);
  const auto area = m_list.tooltip().tool_rect(LIST_CONTROL_TOOL_ID);
  // The lookup gives an empty optional for an unknown tool, so this check must come before the
  // rectangle is read.
  ASSERT_TRUE(area.has_value());
  EXPECT_EQ(area->left, CONTROL_LEFT);
  EXPECT_EQ(area->top, CONTROL_TOP);
  // The control's place in the window plus its width. A rectangle relative to the control would
  // end at 150 and miss this whenever the control is not at the window's left edge.
  EXPECT_EQ(area->right, CONTROL_LEFT + 150);
  EXPECT_EQ(area->bottom, CONTROL_TOP + 80);
}

}  // namespace
}  // namespace toolkit::testing
