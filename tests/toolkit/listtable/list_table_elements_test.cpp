// A table cell's elements as a program and a user meet them: adding them, laying them out,
// disabling, hiding, pressing and removing them (the anchor records and the hot and pressed
// records following), their colours, faces and questions, and the cell's gauge and picture. The
// faces are solid colours, so that chosen pixels of the layer show which face is drawn where.
#include "tests/toolkit/listtable/list_table_input_fixture.h"
#include "tests/toolkit/listtable/list_table_paint_fixture.h"
#include "toolkit/listtable/list_table_images.h"

namespace toolkit::testing {
namespace {

// The faces' colours (straight ARGB) and the grey of the disabled face.
constexpr std::uint32_t NORMAL = RED_PIXEL;
// The four faces have clearly different opaque colours, so a single pixel compared by
// near_colour() tells which one was drawn.
constexpr std::uint32_t HOT = GREEN_PIXEL;
constexpr std::uint32_t PRESSED = BLUE_PIXEL;
constexpr std::uint32_t DISABLED = 0xFF808080;

// Provides the white table, the coloured faces and the pixel readers that the tests share.
// Rectangles and layer pixels are relative to the control, while mouse points are in window
// coordinates, so element_point() adds the control's origin and middle_pixel() does not.
class ListElementsTest : public ListTableInputTest {
 protected:
  // An opaque white table of 220 x 150: column 1 100 wide, column 2 80 wide, `rows` rows under the
  // 20-pixel header, 26 high each (row 1 from y = 21).
  void make_white(std::int32_t rows = 2) {
    // The opaque white back makes a spot where nothing is drawn read as WHITE_PIXEL, which the
    // tests use to show that an element is absent.
    TableCreateOptions o;
    o.place.width = 220;
    o.place.height = 150;
    o.back_colour = WHITE_COLOUR;
    o.back_alpha = 255;
    o.first_column_width = 100;
    // A fatal assertion returns from this helper alone, so the helper has to return void, and the
    // calling test goes on after a failure.
    ASSERT_GT(make_table(o), 0);
    // Column and rows are added without a layout of their own; the single relayout() below then
    // places them together.
    m_list.insert_column({.width = 80, .relayout = false});
    for (std::int32_t i = 1; i <= rows; ++i) m_list.add_item({.text = "", .relayout = 0});
    m_list.relayout();
    // Comes last, so that the set-up above leaves nothing in the log a test reads.
    log_events();
  }
  // An element of 20 x 14 with the four solid faces.
  static ListElementOptions faced(ListElementOptions o = {}) {
    // Size, face mode and the hot, pressed and disabled faces are overwritten whatever the caller
    // passes. A normal face is kept if given, and options such as the offset, the badge or redraw
    // pass through.
    o.width = 20;
    o.height = 14;
    o.face_mode = 2;
    if (o.normal_face.empty()) o.normal_face = solid_png(20, 14, NORMAL);
    o.hot_face = solid_png(20, 14, HOT);
    o.pressed_face = solid_png(20, 14, PRESSED);
    o.disabled_face = solid_png(20, 14, DISABLED);
    return o;
  }
  // Reads the table's own layer, not the window, so x and y count from the control's corner.
  std::uint32_t pixel(int x, int y) { return pixel_of(m_list.offscreen_dc(), x, y); }
  // The pixel at the middle of an element, and the window point there.
  std::uint32_t middle_pixel(std::int32_t column, std::int32_t item, std::int32_t element) {
    // An element of 20 x 14 placed at 129,25 is read at 139,32.
    const win::RECT r = m_list.element_rect(column, item, element);
    return pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  win::POINT element_point(std::int32_t column, std::int32_t item, std::int32_t element) {
    const win::RECT r = m_list.element_rect(column, item, element);
    return {CONTROL_LEFT + (r.left + r.right) / 2, CONTROL_TOP + (r.top + r.bottom) / 2};
  }
  ListItem& row(std::int32_t index) { return ListTableProbe::item(m_list, index); }
  // "left,top" of every element of a cell, separated by spaces.
  std::string lefts_tops(std::int32_t column, std::int32_t item) {
    std::string out;
    // Elements are numbered from 1. Two elements side by side give a string such as "102,25
    // 125,25".
    for (std::int32_t e = 1; e <= m_list.element_count(column, item); ++e) {
      const win::RECT r = m_list.element_rect(column, item, e);
      out += (e > 1 ? " " : "") + std::to_string(r.left) + "," + std::to_string(r.top);
    }
    return out;
  }
  // "text_left text_right subtitle_left subtitle_right" of a cell.
  std::string anchors(std::int32_t column, std::int32_t item) {
    // Mind the order of arguments: cell() and add_cell_element() take the item first, while
    // element_rect(), element_count() and this helper take the column first.
    const ListCell& c = *m_list.cell(item, column);
    // Each number is the element anchored at that place, and 0 means none. "2 3 0 4" reads as
    // element 2 left of the text, 3 right of it and 4 right of the subtitle.
    return std::to_string(c.text_left_element) + " " + std::to_string(c.text_right_element) + " " +
           std::to_string(c.subtitle_left_element) + " " + std::to_string(c.subtitle_right_element);
  }
};

// ---- adding ----

TEST_F(ListElementsTest, AFreshCellsSpareElementIsTakenOverThenElementsAreAppended) {
  make_white();
  // A fresh cell already holds one element that is not in use. The first add fills that one and
  // returns 1, so the count stays at 1; the second add really appends.
  EXPECT_EQ(m_list.add_cell_element(1, 1, {.text = "a"}), 1);
  EXPECT_EQ(m_list.element_count(1, 1), 1);
  EXPECT_EQ(m_list.add_cell_element(1, 1, {.text = "b"}), 2);
  EXPECT_EQ(m_list.add_cell_element(2, 2, {.text = "c"}), 1);
  EXPECT_EQ(m_list.element_count(1, 1), 2);
  EXPECT_EQ(m_list.element_text(1, 1, 2), "b");
  // What an element takes from its column and the defaults: column 2 is 80 wide, its border white.
  const ListCellElement& e = m_list.cell(2, 2)->elements.front();
  // 6 less than the column's width of 80. No size was given, so the element takes one that fits
  // its cell.
  EXPECT_EQ(e.width, 74);
  EXPECT_EQ(e.height, 18);
  EXPECT_EQ(e.border_colour, 0xFFFFFF);
  EXPECT_EQ(e.disabled_text_colour, 0x606060);
  EXPECT_EQ(e.text_align, 1);
  EXPECT_TRUE(e.show_image && e.in_use);
  // A border colour given takes precedence over the column's.
  EXPECT_EQ(m_list.add_cell_element(2, 2, {.border_colour = 0x123456}), 2);
  EXPECT_EQ(m_list.element_border_colour(2, 2, 2), 0x123456);
}

// Each refusal returns -1. The last case has a valid address and a hot face, but mode 2 cannot do
// without the normal face.
TEST_F(ListElementsTest, AnElementIsRefusedOutsideTheTableAndWithoutANormalFace) {
  make_white();
  struct Case {
    const char* name;
    std::int32_t item, column;
    ListElementOptions options;
  };
  const Case cases[] = {
      {"item 0", 0, 1, {}},
      {"item past the count", 3, 1, {}},
      {"column 0", 1, 0, {}},
      {"column past the count", 1, 3, {}},
      {"face mode 2 without a normal face", 1, 1, {.face_mode = 2, .hot_face = solid_png(2, 2, HOT)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(m_list.add_cell_element(c.item, c.column, c.options), -1);
  }
  // The count is still 1 because of the spare element. That it is not in use shows that no refused
  // call took it over.
  EXPECT_EQ(m_list.element_count(1, 1), 1);
  EXPECT_FALSE(m_list.cell(1, 1)->elements.front().in_use);
  // A live control refuses a second creation, so the table has to go before the same object can
  // become a list.
  reset_control();
  make_list();
  m_list.add_item({.text = "a"});
  // The item exists, so it is the variant that causes the refusal: lists have no cell elements.
  EXPECT_EQ(m_list.add_cell_element(1, 1), -1);
}

TEST_F(ListElementsTest, FacesAndBadgesLeftOutTakeTheNormalImage) {
  make_white();
  // Kept in a variable because the faces are compared byte for byte with what was given.
  const Bytes normal = solid_png(20, 14, NORMAL);
  ASSERT_EQ(m_list.add_cell_element(1, 2, {.face_mode = 2, .normal_face = normal,
                                           .badge = ListElementBadge{.normal_image = solid_png(12, 10, HOT)}}),
            1);
  const ListCellElement& e = m_list.cell(1, 2)->elements.front();
  EXPECT_EQ(e.hot_face, normal);
  EXPECT_EQ(e.pressed_face, normal);
  EXPECT_EQ(e.disabled_face, normal);
  EXPECT_TRUE(e.has_badge);
  // The badge was given no size, so it takes that of its image, 12 x 10.
  EXPECT_EQ(e.badge.width, 12);
  EXPECT_EQ(e.badge.height, 10);
  EXPECT_EQ(e.badge.disabled_image, e.badge.normal_image);
  // A badge without its normal image is no badge; an empty face given stays empty.
  ASSERT_EQ(m_list.add_cell_element(1, 2, {.face_mode = 2, .normal_face = normal, .hot_face = Bytes(),
                                           .badge = ListElementBadge{.hot_image = normal}}),
            2);
  // Element 2 is fetched through cell() again, since appending can move the elements that e refers
  // into.
  EXPECT_FALSE(m_list.cell(1, 2)->elements[1].has_badge);
  EXPECT_TRUE(m_list.cell(1, 2)->elements[1].hot_face.empty());
}

TEST_F(ListElementsTest, AnElementIsPlacedAndPaintedUnlessTheRedrawIsLeftOut) {
  struct Case {
    const char* name;
    std::int32_t column;
    bool redraw;
    PointRecord offset;
    // The element's left and top; unset: not placed.
    std::optional<win::POINT> at;
  };
  // A stacked centred run puts a 20 x 14 element at (x + (w - 20) / 2 - 2, 21 + (26 - 14 - 3) / 2)
  // of its cell: column 2 is x 101 .. 181 of row 1; column 1 is the row, x 1 .. 181.
  const Case cases[] = {
      {"placed and painted", 2, true, {}, win::POINT{129, 25}},
      {"stored only", 2, false, {}, std::nullopt},
      {"at its offset in column 2", 2, true, {30, 5}, win::POINT{131, 26}},
      {"no offset in column 1", 1, true, {30, 5}, win::POINT{79, 25}},
  };
  // The offset case is measured from the cell's corner: 101 + 30 = 131 and 21 + 5 = 26. The same
  // offset in column 1 has no effect, and the element stays centred at 79.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_white();
    ASSERT_EQ(m_list.add_cell_element(1, c.column, faced({.redraw = c.redraw, .offset = c.offset})), 1);
    const win::RECT r = m_list.element_rect(c.column, 1, 1);
    if (c.at) {
      EXPECT_EQ(r.left, c.at->x);
      EXPECT_EQ(r.top, c.at->y);
      EXPECT_TRUE(near_colour(middle_pixel(c.column, 1, 1), NORMAL));
    } else {
      // An element that was only stored has an empty rectangle. middle_pixel() would then read a
      // wrong spot, so the next line names the middle it would have had: 129 + 10 and 25 + 7.
      EXPECT_EQ(r.right - r.left, 0);
      EXPECT_TRUE(near_colour(pixel(139, 32), WHITE_PIXEL));
    }
    reset_control();
  }
}

// ---- the user's view: hover, press, disabled, hidden ----

TEST_F(ListElementsTest, AnElementShowsTheFaceOfItsStateAndFiresOnlyWhileEnabled) {
  // Takes one element through a whole click, with the face read before the pointer arrives, under
  // it, while the button is down and after the release.
  struct Case {
    const char* name;
    bool disabled, hidden;
    // The face drawn while the pointer is over the element and while it is pressed; unset: none.
    std::optional<std::uint32_t> shown, hovered, pressed;
    // The events logged from the button going down to its release, in order.
    const char* log;
    std::int32_t current;
  };
  const Case cases[] = {
      {"enabled", false, false, NORMAL, HOT, PRESSED, "element(1,1,1)", 0},
      {"disabled", true, false, DISABLED, DISABLED, DISABLED, "", 0},
      // A hidden element takes no press: the click selects the row.
      {"hidden", false, true, std::nullopt, std::nullopt, std::nullopt, "click(1,1,0) select(1,0,0)", 1},
  };
  // Without a face the pixel must match none of the four colours. It is not compared with white,
  // because the row under the pointer may be highlighted.
  const auto shows = [this](std::optional<std::uint32_t> face) {
    const std::uint32_t p = middle_pixel(1, 1, 1);
    if (face) return near_colour(p, *face);
    return !near_colour(p, NORMAL) && !near_colour(p, HOT) && !near_colour(p, PRESSED) && !near_colour(p, DISABLED);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_white();
    // Side by side from the start of the first column's row.
    ASSERT_TRUE(m_list.set_cell_layout({.column = 1, .item = 1}, {.element_align = 1, .element_flow = 1}));
    ASSERT_EQ(m_list.add_cell_element(1, 1, faced()), 1);
    // No element number is given, so the call reaches the whole cell, here its one element. The
    // next line works the same way.
    m_list.set_element_disabled({.column = 1, .item = 1}, c.disabled);
    m_list.set_element_hidden({.column = 1, .item = 1}, c.hidden);
    // Taken for the hidden element as well: the click has to land where that element would be, to
    // show that the row gets it.
    const win::POINT at = element_point(1, 1, 1);
    EXPECT_TRUE(shows(c.shown));
    move_to(at);
    EXPECT_TRUE(shows(c.hovered));
    // Empties the log of anything the move produced, so that the later comparison sees the press
    // and the release alone.
    take_log();
    inject_left_button_at(m_hwnd, at.x, at.y, true);
    EXPECT_TRUE(shows(c.pressed));
    // The pointer has not moved, so the release ends the pressed face and the element shows its
    // hot face again.
    inject_left_button_at(m_hwnd, at.x, at.y, false);
    EXPECT_TRUE(shows(c.hovered));
    EXPECT_EQ(take_log(), c.log);
    // A press on an element, enabled or disabled, does not select its row, so the current item
    // stays 0.
    EXPECT_EQ(m_list.current_item(), c.current);
    reset_control();
  }
}

// The cases run on one cell without a reset, so each starts from the flags the one before left.
// After "no values" has set both flags, "enabled" must also clear the badge's flag, although no
// value is given for it.
TEST_F(ListElementsTest, DisablingWithoutValuesTakesTheBadgesAlong) {
  struct Case {
    const char* name;
    std::optional<bool> disabled, badge_disabled;
    std::int32_t element_state, badge_state;
  };
  const Case cases[] = {
      {"no values", std::nullopt, std::nullopt, 1, 1},
      {"enabled", false, std::nullopt, 0, 0},
      {"disabled, badge unset", true, std::nullopt, 1, 0},
      {"disabled, badge too", true, true, 1, 1},
  };
  make_white(3);
  // Elements 1 and 2 carry a badge and the one added after the loop does not, so both answers of
  // element_badge_disabled() can be seen in one cell.
  for (std::int32_t i = 0; i < 2; ++i) {
    m_list.add_cell_element(3, 1, {.badge = ListElementBadge{.normal_image = solid_png(6, 6, HOT)}});
  }
  m_list.add_cell_element(3, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With no element number the call covers the three elements of the cell.
    ASSERT_TRUE(m_list.set_element_disabled({.column = 1, .item = 3}, c.disabled, c.badge_disabled));
    for (std::int32_t e = 1; e <= 3; ++e) EXPECT_EQ(m_list.element_disabled(1, 3, e), c.element_state);
    EXPECT_EQ(m_list.element_badge_disabled(1, 3, 1), c.badge_state);
    EXPECT_EQ(m_list.element_badge_disabled(1, 3, 2), c.badge_state);
    // No badge: -1, whatever its flag.
    EXPECT_EQ(m_list.element_badge_disabled(1, 3, 3), -1);
  }
}

TEST_F(ListElementsTest, HidingAColumnHidesItsElementsInEveryRow) {
  make_white(3);
  for (std::int32_t i = 1; i <= 3; ++i) m_list.add_cell_element(i, 2, faced());
  m_list.add_cell_element(1, 1, faced());
  // A target with a column and no item means that column in every row, and leaving out the flag
  // means hide.
  ASSERT_TRUE(m_list.set_element_hidden({.column = 2}));
  for (std::int32_t i = 1; i <= 3; ++i) EXPECT_TRUE(near_colour(middle_pixel(2, i, 1), WHITE_PIXEL)) << i;
  // Column 1 is drawn as before, so the call did not reach beyond its column.
  EXPECT_TRUE(near_colour(middle_pixel(1, 1, 1), NORMAL));
  // The narrower target brings back one row's element. Row 3 stays hidden, as hiding is stored
  // with each element and not with the column.
  ASSERT_TRUE(m_list.set_element_hidden({.column = 2, .item = 2}, false));
  EXPECT_TRUE(near_colour(middle_pixel(2, 2, 1), NORMAL));
  EXPECT_TRUE(near_colour(middle_pixel(2, 3, 1), WHITE_PIXEL));
}

// ---- layout ----

TEST_F(ListElementsTest, TheCellLayoutPlacesTheRunAtItsStartOrEndSideBySideOrStacked) {
  struct Case {
    const char* name;
    std::int32_t flow, align;
    const char* places;
  };
  // Column 2: x 101 .. 181 of row 1 (y 21 .. 47); two elements of 20 x 14 with 3 pixels between.
  const Case cases[] = {
      {"side by side from the start", 1, 1, "102,25 125,25"},
      {"side by side at the end", 1, 2, "134,25 157,25"},
      {"stacked from the top", 0, 1, "129,22 129,39"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_white();
    // Added without a redraw, so it is the relayout asked for below that places and paints the two
    // elements.
    m_list.add_cell_element(1, 2, faced({.redraw = false}));
    m_list.add_cell_element(1, 2, faced({.redraw = false}));
    ASSERT_TRUE(m_list.set_cell_layout({.column = 2, .item = 1},
                                       {.element_align = c.align, .element_flow = c.flow, .relayout = true}));
    // From the start the run begins 1 inside the cell: 101 + 1 = 102, then 102 + 20 + 3 = 125. At
    // the end the second element's right edge is 157 + 20 = 177, 4 short of 181. Stacked, the
    // second top is 22 + 14 + 3 = 39.
    EXPECT_EQ(lefts_tops(2, 1), c.places);
    EXPECT_TRUE(near_colour(middle_pixel(2, 1, 1), NORMAL));
    reset_control();
  }
}

TEST_F(ListElementsTest, LayoutWithoutRelayoutStoresOnlyAndTouchesNoAlignCode) {
  make_white(4);
  m_list.add_cell_element(4, 2, {.align = 2});
  // Taken after the add has placed the element, so that the last line can show that storing a new
  // layout moved nothing.
  const std::string before = lefts_tops(2, 4);
  ASSERT_TRUE(m_list.set_cell_layout({.column = 2, .item = 4}, {.element_flow = 1, .element_spacing = 6}));
  EXPECT_EQ(m_list.cell(4, 2)->element_flow, 1);
  EXPECT_EQ(m_list.cell(4, 2)->element_spacing, 6);
  // The call gave no align, so the code from the add stays.
  EXPECT_EQ(m_list.cell(4, 2)->elements.front().align, 2);
  EXPECT_EQ(lefts_tops(2, 4), before);
}

// Code 3 anchors an element left of the text and code 6 right of the subtitle. Each place records
// one element number, which has to agree with the codes stored in the elements.
TEST_F(ListElementsTest, AnAnchorCodeGoesToOneLaidOutElementOnly) {
  make_white();
  for (std::int32_t i = 0; i < 3; ++i) m_list.add_cell_element(1, 1, {.width = 10, .height = 10});
  // Aimed at the whole cell, yet one place can hold one element only: element 1 takes the code and
  // element 2 keeps 0.
  ASSERT_TRUE(m_list.set_cell_layout({.column = 1, .item = 1}, {.align = 3}));
  EXPECT_EQ(anchors(1, 1), "1 0 0 0");
  EXPECT_EQ(m_list.cell(1, 1)->elements[0].align, 3);
  EXPECT_EQ(m_list.cell(1, 1)->elements[1].align, 0);
  // Another code moves element 2's record; a plain code clears element 1's.
  ASSERT_TRUE(m_list.set_cell_layout({.column = 1, .item = 1, .element = 2}, {.align = 6}));
  ASSERT_TRUE(m_list.set_cell_layout({.column = 1, .item = 1, .element = 1}, {.align = 1}));
  // The subtitle's place now names element 2, and the text's place is empty because element 1 no
  // longer carries an anchor code.
  EXPECT_EQ(anchors(1, 1), "0 0 0 2");
}

// ---- removal ----

TEST_F(ListElementsTest, RemovingAnElementMovesTheAnchorAndHotRecordsWithTheElementsBehindIt) {
  make_white();
  for (std::int32_t i = 0; i < 4; ++i) m_list.add_cell_element(1, 2, {.width = 10, .height = 10});
  m_list.set_cell_layout({.column = 2, .item = 1, .element = 2}, {.align = 3});
  m_list.set_cell_layout({.column = 2, .item = 1, .element = 3}, {.align = 4});
  m_list.set_cell_layout({.column = 2, .item = 1, .element = 4}, {.align = 6});
  ASSERT_EQ(anchors(2, 1), "2 3 0 4");
  // The records are written by hand, as item, column and element, so no mouse input is needed:
  // element 4 is hot and element 2 is pressed.
  selection().hot_record = {1, 2, 4, 0};
  selection().press_record = {1, 2, 2, 0};
  struct Case {
    std::int32_t element;
    bool accepted;
    const char* anchors;
    std::int32_t hot, pressed, count;
  };
  // The cases run in turn on the same cell, so each expectation builds on the removal before it.
  // The hot element goes from 4 to 3 and then 2, and the pressed one from 2 to 1 and then 0 as it
  // is removed itself.
  const Case cases[] = {
      // Element 1 goes: everything behind it moves down.
      {1, true, "1 2 0 3", 3, 1, 3},
      // The element anchored left of the text goes with its record and press.
      {1, true, "0 1 0 2", 2, 0, 2},
      // Past the end: refused, nothing moves.
      {3, false, "0 1 0 2", 2, 0, 2},
      // All of them: no records left.
      {0, true, "0 0 0 0", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    // Column first, then item. Element 0 stands for every element of the cell.
    EXPECT_EQ(m_list.remove_cell_elements(2, 1, c.element), c.accepted);
    EXPECT_EQ(anchors(2, 1), c.anchors);
    EXPECT_EQ(m_list.selection().hot_record.element, c.hot);
    EXPECT_EQ(m_list.selection().press_record.element, c.pressed);
    // An emptied cell counts 0, unlike a fresh one, which counts its spare element.
    EXPECT_EQ(m_list.element_count(2, 1), c.count);
  }
  // An emptied cell takes elements again from number 1.
  EXPECT_EQ(m_list.add_cell_element(1, 2), 1);
}

TEST_F(ListElementsTest, ARemovedElementIsNoLongerPaintedAndTheRestMoveUp) {
  make_white();
  // The layout belongs to the cell, so it can be set before the elements exist and applies to
  // those added later.
  m_list.set_cell_layout({.column = 2, .item = 1}, {.element_align = 1, .element_flow = 1});
  // Blue against the second element's red, so the colour at the first place tells which of the two
  // stands there.
  m_list.add_cell_element(1, 2, faced({.normal_face = solid_png(20, 14, BLUE_PIXEL)}));
  m_list.add_cell_element(1, 2, faced());
  ASSERT_EQ(lefts_tops(2, 1), "102,25 125,25");
  ASSERT_TRUE(near_colour(pixel(112, 32), BLUE_PIXEL));
  // No relayout is asked for. The removal itself must place the rest again and repaint, as the
  // pixels below are read straight away.
  ASSERT_TRUE(m_list.remove_cell_elements(2, 1, 1));
  EXPECT_EQ(lefts_tops(2, 1), "102,25");
  EXPECT_TRUE(near_colour(pixel(112, 32), NORMAL));
  // 125 + 10, the middle of the second place, which nothing fills any more.
  EXPECT_TRUE(near_colour(pixel(135, 32), WHITE_PIXEL));
}

// ---- addressing and questions ----

TEST_F(ListElementsTest, EveryAddressOutsideTheTableIsRefusedOrChangesNothing) {
  // Sends every bad address through the setters and then the getters, using values that would show
  // if one were stored. The cell at item 3, column 2 is checked at the end.
  make_white(3);
  m_list.add_cell_element(3, 2, {.text = "x", .tip = "t", .text_colour = 0x0000FF});
  m_list.add_cell_element(3, 2);
  struct Case {
    const char* name;
    // Filled in the order column, item, element. Item 0 alone would mean the whole column, but
    // item 0 together with an element number is refused.
    ListElementTarget target;
    bool accepted;
  };
  const Case cases[] = {
      {"column 0", {0, 3, 1}, false},
      {"column past the count", {3, 3, 1}, false},
      {"item 0 with an element", {2, 0, 2}, false},
      {"item past the count", {2, 4, 0}, false},
      {"element one past the cell's count", {2, 3, 3}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The setters check the column and the item, not the element number: one past the cell's count
    // is accepted and simply matches no element.
    EXPECT_EQ(m_list.set_element_hidden(c.target), c.accepted);
    EXPECT_EQ(m_list.set_element_disabled(c.target), c.accepted);
    EXPECT_EQ(m_list.set_element_show_image(c.target, false), c.accepted);
    EXPECT_EQ(m_list.set_element_content(c.target, {.text = "y"}), c.accepted);
    EXPECT_EQ(m_list.set_cell_layout(c.target, {.align = 3, .element_flow = 1}), c.accepted);
    EXPECT_EQ(m_list.set_cell_element_colours(c.target, {.text_colour = 1}), c.accepted);
    EXPECT_EQ(m_list.set_cell_element_images(c.target, {.face_mode = 1}), c.accepted);
    m_list.set_element_rect(c.target.column, c.target.item, c.target.element, {1, 2, 3, 4});
    // The getters at the same address.
    EXPECT_EQ(m_list.element_disabled(c.target.column, c.target.item, c.target.element), -1);
    // The text getters answer with the string "-1", while the number getters give -1 and the
    // rectangle comes back empty.
    EXPECT_EQ(m_list.element_text(c.target.column, c.target.item, c.target.element), "-1");
    EXPECT_EQ(m_list.element_tip(c.target.column, c.target.item, c.target.element), "-1");
    EXPECT_EQ(m_list.element_text_colour(c.target.column, c.target.item, c.target.element), -1);
    EXPECT_EQ(m_list.element_border_colour(c.target.column, c.target.item, c.target.element), -1);
    EXPECT_EQ(m_list.element_rect(c.target.column, c.target.item, c.target.element).right, 0);
  }
  // Nothing of the cell changed.
  const ListCell& cell = *m_list.cell(3, 2);
  EXPECT_EQ(m_list.element_text(2, 3, 1), "x");
  EXPECT_EQ(m_list.element_text_colour(2, 3, 1), 0x0000FF);
  EXPECT_EQ(cell.element_flow, 0);
  EXPECT_EQ(anchors(2, 3), "0 0 0 0");
  EXPECT_FALSE(cell.elements[0].hidden || cell.elements[0].disabled || cell.elements[1].hidden);
  // -1 marks an address outside the table, so it cannot be mistaken for the 0 of a cell whose
  // elements were removed.
  EXPECT_EQ(m_list.element_count(0, 3), -1);
  EXPECT_EQ(m_list.element_count(2, 0), -1);
  EXPECT_EQ(m_list.element_tip(2, 3, 1), "t");
}

TEST_F(ListElementsTest, ColoursAndFacesReachEveryElementOfTheColumnOrOfOneCell) {
  make_white(3);
  for (std::int32_t i = 1; i <= 3; ++i) {
    m_list.add_cell_element(i, 1, {.text_colour = 5});
    m_list.add_cell_element(i, 1, {.text_colour = 5});
  }
  // No item and no element are given, so the call reaches both elements in each of the three rows.
  ASSERT_TRUE(m_list.set_cell_element_colours({.column = 1}, {.text_colour = 0x00FF00}));
  for (std::int32_t i = 1; i <= 3; ++i) {
    for (std::int32_t e = 1; e <= 2; ++e) {
      EXPECT_EQ(m_list.element_text_colour(1, i, e), 0x00FF00);
      EXPECT_EQ(m_list.element_border_colour(1, i, e), LIST_ACCENT_COLOUR);
      EXPECT_EQ(m_list.cell(i, 1)->elements[static_cast<std::size_t>(e - 1)].disabled_text_colour, 0x606060);
    }
  }
  const Bytes a = solid_png(4, 4, NORMAL);
  struct Case {
    const char* name;
    ListElementFaces faces;
    bool accepted;
    std::int32_t mode;
    bool faces_set;
  };
  // These cases also run on one cell in turn. The refused second case expects mode 1, because it
  // must leave what the first one stored.
  const Case cases[] = {
      {"mode 1 ignores the faces", {.face_mode = 1, .normal_face = a}, true, 1, false},
      {"mode 2 without a normal face", {.face_mode = 2}, false, 1, false},
      {"mode 2 with a normal face only", {.face_mode = 2, .normal_face = a}, true, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(m_list.set_cell_element_images({.column = 1, .item = 2}, c.faces), c.accepted);
    for (const ListCellElement& e : m_list.cell(2, 1)->elements) {
      EXPECT_EQ(e.face_mode, c.mode);
      // A normal face alone fills the other three. In mode 1 the same face is given but not
      // stored, so the comparison is false.
      EXPECT_EQ(e.disabled_face == a && e.hot_face == a && e.pressed_face == a, c.faces_set);
    }
    // The calls named item 2, so the element in row 1 still has its first mode.
    EXPECT_EQ(m_list.cell(1, 1)->elements[0].face_mode, 0);
  }
}

TEST_F(ListElementsTest, ContentKeepsTheGreyCopyUnlessANewImageIsGiven) {
  make_white();
  const Bytes red = solid_png(4, 4, NORMAL);
  m_list.add_cell_element(1, 2, {.image = red});
  // A copy, since the element's own grey image is compared with it after the next change.
  const Bytes grey = m_list.cell(1, 2)->elements[0].grey_image;
  ASSERT_EQ(grey, grey_copy(red));
  ASSERT_TRUE(m_list.set_element_content({.column = 2, .item = 1, .element = 1}, {.text = "t", .image = Bytes()}));
  // Starts with one byte, so finding it empty afterwards proves that the getter wrote the
  // element's empty image into it.
  Bytes image{1};
  EXPECT_EQ(m_list.element_text(2, 1, 1, &image), "t");
  EXPECT_TRUE(image.empty());
  EXPECT_EQ(m_list.cell(1, 2)->elements[0].grey_image, grey);
  const Bytes green = solid_png(4, 4, HOT);
  // Reaches every row of column 2. This image is not empty, so the grey copy is made anew from it.
  ASSERT_TRUE(m_list.set_element_content({.column = 2}, {.image = green, .text_align = 2}));
  EXPECT_EQ(m_list.cell(1, 2)->elements[0].grey_image, grey_copy(green));
  EXPECT_EQ(m_list.cell(1, 2)->elements[0].text_align, 2);
}

// ---- gauges and pictures ----

TEST_F(ListElementsTest, AGaugeIsEnabledOnceWithItsDefaultsAndShowsItsValue) {
  make_white();
  ASSERT_TRUE(m_list.enable_cell_gauge(1, {.column = 2}));
  // A reference into the cell: the changes made below show through g without asking for the gauge
  // again.
  const ListCellGauge& g = m_list.cell(1, 2)->gauge;
  EXPECT_EQ(g.width, 74);
  EXPECT_EQ(g.height, 15);
  EXPECT_EQ(g.maximum, 100);
  EXPECT_EQ(g.value, 0);
  EXPECT_EQ(g.fill_colour, LIST_ACCENT_COLOUR);
  EXPECT_EQ(g.fill_alpha, 200);
  EXPECT_EQ(g.back_alpha, 50);
  // The cell already has its gauge, so the call is refused and its value of 7 is not taken.
  EXPECT_FALSE(m_list.enable_cell_gauge(1, {.column = 2, .value = 7}));
  EXPECT_EQ(g.value, 0);
  struct Case {
    std::int32_t value, stored;
  };
  // Values are limited to the maximum, 150 to 100, but not from below: -5 is stored as it is. 50
  // comes last because the following checks need it.
  const Case cases[] = {{150, 100}, {-5, -5}, {50, 50}};
  for (const Case& c : cases) {
    ASSERT_TRUE(m_list.set_cell_gauge_value(1, 2, c.value));
    EXPECT_EQ(m_list.cell_gauge_value(1, 2), c.stored) << c.value;
  }
  ASSERT_TRUE(m_list.set_cell_gauge_maximum(1, 2, 10));
  // Lowering the maximum does not touch the stored value, which may therefore lie above it, here
  // 50 of 10.
  EXPECT_EQ(m_list.cell_gauge_value(1, 2), 50);
  EXPECT_EQ(m_list.cell_gauge_maximum(1, 2), 10);
  // Outside the table the gauge getter gives 0, not the -1 of the element getters, so the answer
  // looks like that of an empty gauge.
  EXPECT_EQ(m_list.cell_gauge_value(0, 2), 0);
  EXPECT_FALSE(m_list.set_cell_gauge_value(1, 3, 5));
  // Half full in red from the left of the bar (under the bar's gloss), the rest not.
  const auto red = [](std::uint32_t p) { return red_of(p) - green_of(p) > 0x60; };
  // Back to 100, so that the value of 50 fills half of the bar.
  m_list.set_cell_gauge_maximum(1, 2, 100);
  m_list.set_cell_gauge_style(1, 2, {.fill_colour = RED_COLOUR, .fill_alpha = 255});
  const win::RECT r = g.rect;
  const int mid = (r.top + r.bottom) / 2;
  // The bar is 74 wide, so half of it is 37: 10 from the left lies in the filled part and 10 from
  // the right does not.
  EXPECT_TRUE(red(pixel(r.left + 10, mid)));
  EXPECT_FALSE(red(pixel(r.right - 10, mid)));
  ASSERT_TRUE(m_list.disable_cell_gauge(1, 2));
  // The rectangle was copied before the gauge was disabled, so the same point can be read again.
  EXPECT_FALSE(red(pixel(r.left + 10, mid)));
  reset_control();
  make_list();
  m_list.add_item({.text = "a"});
  EXPECT_FALSE(m_list.enable_cell_gauge(1));
}

TEST_F(ListElementsTest, APictureIsDrawnOnlyWithAMode) {
  make_white();
  // Column 5 and, on the next line, item 3 lie outside this table of two rows and two columns.
  EXPECT_FALSE(m_list.set_cell_picture(1, 5, solid_png(4, 4, NORMAL), 3));
  EXPECT_FALSE(m_list.set_cell_picture(3, 2, solid_png(4, 4, NORMAL), 3));
  // A picture of 30 x 20 at its natural size from the cell's corner would cover this point; the
  // stretched one covers the whole cell.
  const win::RECT cell = m_list.cell_rect(1, 2);
  const int x = cell.left + 10;
  const int y = cell.top + 10;
  // No mode is given, so it stays 0: the call succeeds and stores the picture, but nothing is
  // painted.
  ASSERT_TRUE(m_list.set_cell_picture(1, 2, solid_png(30, 20, NORMAL)));
  EXPECT_EQ(m_list.cell(1, 2)->picture_mode, 0);
  EXPECT_TRUE(near_colour(pixel(x, y), WHITE_PIXEL));
  ASSERT_TRUE(m_list.set_cell_picture(1, 2, solid_png(30, 20, NORMAL), 3));
  EXPECT_TRUE(near_colour(pixel(x, y), NORMAL));
}

TEST_F(ListElementsTest, ABadgeIsDrawnWhileItsElementIsHotUnlessItIsAlwaysShown) {
  struct Case {
    const char* name;
    bool always_shown, pointer_on_element, drawn;
  };
  const Case cases[] = {
      {"neither", false, false, false},
      {"the element hot", false, true, true},
      {"always shown", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_white();
    ASSERT_TRUE(m_list.set_cell_layout({.column = 1, .item = 1}, {.element_align = 1, .element_flow = 1}));
    // A blue badge of 6 x 6 in the top right corner of the 20 x 14 element, clear of its middle.
    ASSERT_EQ(m_list.add_cell_element(
                  1, 1, faced({.badge = ListElementBadge{.always_shown = c.always_shown,
                                                         .normal_image = solid_png(6, 6, PRESSED)}})),
              1);
    // The rectangle is known once the element is placed, even for a badge that is not drawn yet,
    // so the same spot can be checked before and after.
    const win::RECT b = m_list.cell(1, 1)->elements.front().badge_rect;
    const auto badge_pixel = [&] { return pixel((b.left + b.right) / 2, (b.top + b.bottom) / 2); };
    // Read before the pointer moves, when the element is cold and only a badge that is always
    // shown may be there.
    EXPECT_EQ(near_colour(badge_pixel(), PRESSED), c.always_shown);
    if (c.pointer_on_element) move_to(element_point(1, 1, 1));
    EXPECT_EQ(near_colour(badge_pixel(), PRESSED), c.drawn);
    reset_control();
  }
}

TEST_F(ListElementsTest, LeavingTheControlFromAnElementShowsTheRowAndTheElementCold) {
  make_white();
  // An opaque blue makes a highlighted row clearly different from the white back, which the checks
  // of the row's pixel rely on.
  m_list.set_colours({.hot_colour = BLUE_COLOUR, .hot_alpha = 255});
  ASSERT_TRUE(m_list.set_cell_layout({.column = 1, .item = 1}, {.element_align = 1, .element_flow = 1}));
  ASSERT_EQ(m_list.add_cell_element(1, 1, faced()), 1);
  // In the second column, away from the element, so this pixel shows the row's highlight and not
  // the element's face.
  const win::POINT row_point = centre(1, 2);
  // centre() gives a window point, so the control's origin is taken off again to read the layer.
  const auto row_pixel = [&] { return pixel(row_point.x - CONTROL_LEFT, row_point.y - CONTROL_TOP); };
  move_to(element_point(1, 1, 1));
  ASSERT_TRUE(near_colour(middle_pixel(1, 1, 1), HOT));
  // Makes sure that the row was highlighted while the pointer was on its element; without this the
  // white pixel at the end would prove nothing.
  ASSERT_FALSE(near_colour(row_pixel(), WHITE_PIXEL));
  // Off the window.
  display::headless::inject_mouse_move({1500, 900});
  // The injected move takes effect when the messages are pumped, so this has to come before the
  // checks.
  display::headless::pump_messages();
  EXPECT_EQ(m_list.selection().hot_item, 0);
  EXPECT_TRUE(near_colour(middle_pixel(1, 1, 1), NORMAL));
  EXPECT_TRUE(near_colour(row_pixel(), WHITE_PIXEL));
}

}  // namespace
}  // namespace toolkit::testing
