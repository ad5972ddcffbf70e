// The list's items painted, read back at chosen pixels of the layer: the hot, selected and pressed
// highlights, the plain fill of items in no state, images capped to the image size above the
// caption, the caption's colour, the item buttons, and one item repainted on its own.
#include "tests/toolkit/listtable/list_table_paint_fixture.h"

namespace toolkit::testing {
namespace {

// The tests write item states and colours straight into the control through ListTableProbe, then
// paint and read the layer, so no mouse or key input decides what is drawn. A changed state or
// colour shows up only once the test paints. Pixel coordinates count from the control's top-left
// corner, while window points also need CONTROL_LEFT and CONTROL_TOP added.
class ListItemPaintTest : public ListPaintTest {
 protected:
  // An opaque white list of 300 x 200 without border; item 1's box is (10, 4, 74, 74), item 2's
  // (108, 4, 74, 74).
  ListTable& make_white_list(ListCreateOptions o = {}) {
    // Place, border and background overwrite whatever the caller passed, because the pixel
    // positions and the white comparisons in the tests rest on them. Other options pass through.
    o.place = {.left = CONTROL_LEFT, .top = CONTROL_TOP, .width = 300, .height = 200};
    o.show_border = false;
    o.back_colour = WHITE_COLOUR;
    o.back_alpha = 255;
    // An ASSERT macro returns from the function without a value, so it would not compile in a
    // helper that returns a reference.
    EXPECT_GT(fresh().create_list(m_hwnd, o), 0);
    return t();
  }
  ListItem& item(int index) { return ListTableProbe::item(t(), index); }
  ListColours& colours() { return ListTableProbe::colours(t()); }
};

TEST_F(ListItemPaintTest, HighlightsFollowTheItemsState) {
  struct Case {
    const char* name;
    bool hot, selected, pressed;
    // Passed on as list_option. It is 0 in these cases, so the last one shows that the pressed
    // flag alone draws nothing; the next test covers 1.
    std::int32_t press_look;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"plain", false, false, false, 0, WHITE_PIXEL},
      {"hot", true, false, false, 0, RED_PIXEL},
      {"selected", false, true, false, 0, BLUE_PIXEL},
      {"hot and selected: selected only", true, true, false, 0, BLUE_PIXEL},
      {"pressed without the pressed look", false, false, true, 0, WHITE_PIXEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_white_list({.list_option = c.press_look});
    t().add_item({.text = "a"});
    // Both highlights get full alpha, so the pixel read is the highlight colour itself and not a
    // blend with white.
    colours().hot_colour = RED_COLOUR;
    colours().hot_alpha = 255;
    colours().selected_colour = BLUE_COLOUR;
    colours().selected_alpha = 255;
    item(1).hot = c.hot;
    item(1).selected = c.selected;
    item(1).pressed = c.pressed;
    t().paint(PAINT_FULL);
    EXPECT_TRUE(near_colour(pixel(20, 15), c.expected));
    t().destroy();
  }
}

// Black at alpha 50 over white gives 255 - 50 = 205 at the very top edge, and rows further down
// get lighter. Row 8 lies 4 below the box's top and row 74 lies 70 below it.
TEST_F(ListItemPaintTest, APressedItemWithThePressedLookIsShadedFromDarkToLight) {
  make_white_list({.list_option = 1});
  t().add_item({.text = "a"});
  item(1).pressed = true;
  t().paint(PAINT_FULL);
  // The shade runs from black at alpha 50 at the top to white at the bottom.
  EXPECT_LT(green_of(pixel(40, 8)), green_of(pixel(40, 74)));
  // The comparison above would pass on a difference of a single step, so the top must also stand
  // clearly apart from white.
  EXPECT_FALSE(near_colour(pixel(40, 8), WHITE_PIXEL));
}

TEST_F(ListItemPaintTest, AnItemInNoStateTakesThePlainFillWhenOneIsSet) {
  make_white_list();
  t().add_item({.text = "a"});
  t().add_item({.text = "b"});
  // The plain fill and the selection colour are set together, so item 2 coming out blue shows that
  // a state takes the place of the plain fill.
  colours().item_fill_colour = GREEN_COLOUR;
  colours().item_fill_alpha = 255;
  colours().selected_alpha = 255;
  colours().selected_colour = BLUE_COLOUR;
  item(2).selected = true;
  t().paint(PAINT_FULL);
  EXPECT_TRUE(near_colour(pixel(40, 30), GREEN_PIXEL));
  EXPECT_TRUE(near_colour(pixel(140, 30), BLUE_PIXEL));
}

TEST_F(ListItemPaintTest, AnItemWithNeitherImageNorCaptionShowsOnlyTheBackground) {
  make_white_list();
  t().add_item({});
  colours().selected_colour = BLUE_COLOUR;
  colours().selected_alpha = 255;
  item(1).selected = true;
  t().paint(PAINT_FULL);
  // The area is the whole box of item 1: 10 + 74 = 84 and 4 + 74 = 78. Even the selection
  // highlight must be absent from it.
  EXPECT_FALSE(any_pixel(10, 4, 84, 78, [](std::uint32_t p) { return !near_colour(p, WHITE_PIXEL); }));
}

TEST_F(ListItemPaintTest, ImagesAreCappedToTheImageSizeAndSitAboveTheCaption) {
  // A capped image starts (74 - 44) / 2 = 15 from the left. With a caption the height left is 74 -
  // 28 = 46, so the top is (46 - 44) / 2 = 1. The 100 x 20 image becomes 44 x 20, its proportions
  // not kept, and starts (74 - 20) / 2 = 27 down.
  struct Case {
    const char* name;
    int w, h;
    std::string text;
    int left, top, right, bottom;  // the drawn area, inclusive
  };
  // Item 1 at (10, 4); images capped to 44 x 44, centred in 74 across, 28 left for a caption.
  const Case cases[] = {
      {"capped, with caption", 64, 64, "a", 10 + 15, 4 + 1, 10 + 15 + 43, 4 + 1 + 43},
      {"capped, without caption", 64, 64, "", 10 + 15, 4 + 15, 10 + 15 + 43, 4 + 15 + 43},
      {"each side capped on its own", 100, 20, "", 10 + 15, 4 + 27, 10 + 15 + 43, 4 + 27 + 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_white_list();
    t().add_item({.image = solid_png(c.w, c.h, 0xFF00FF00), .text = c.text});
    t().paint(PAINT_FULL);
    EXPECT_TRUE(near_colour(pixel(c.left, c.top), GREEN_PIXEL));
    EXPECT_TRUE(near_colour(pixel(c.right, c.bottom), GREEN_PIXEL));
    // The pixels just outside pin the size as well as the position: a 64 wide image left uncapped
    // would start 5 into the box and colour this one green.
    EXPECT_FALSE(greenish(pixel(c.left - 1, c.top)));
    EXPECT_FALSE(greenish(pixel(c.right + 1, c.bottom)));
    EXPECT_FALSE(greenish(pixel(c.left, c.bottom + 1)));
    t().destroy();
  }
}

TEST_F(ListItemPaintTest, TheCaptionColourFallsBackWhenTheItemsIsUnset) {
  struct Case {
    const char* name;
    std::int32_t item_colour, control_colour;
    bool red;
  };
  // An item colour of 0 counts as unset.
  const Case cases[] = {{"the item's own", RED_COLOUR, BLUE_COLOUR, true},
                        {"0 falls back to the control's", 0, RED_COLOUR, true},
                        {"automatic: black", 0, LIST_NO_COLOUR, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_white_list();
    t().add_item({.text = "WWW"});
    // This has to follow add_item, which has already given the item a text colour of its own.
    item(1).text_colour = c.item_colour;
    colours().item_text_colour = c.control_colour;
    t().paint(PAINT_FULL);
    EXPECT_EQ(any_pixel(12, 5, 82, 77, reddish), c.red);
    // Something must be drawn in every case, otherwise an empty item would pass as "not red" in
    // the automatic case.
    EXPECT_TRUE(any_pixel(12, 5, 82, 77, [](std::uint32_t p) { return !near_colour(p, WHITE_PIXEL, 0x30); }));
    t().destroy();
  }
}

TEST_F(ListItemPaintTest, ItemButtonsAreDrawnAtTheirOffsetsWhenShown) {
  struct Case {
    const char* name;
    bool always, shown;
    bool drawn;
  };
  const Case cases[] = {{"marked", false, true, true}, {"unmarked", false, false, false}, {"always", true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_white_list({.look = {.always_show_buttons = c.always}});
    t().add_item({.text = "a", .button_image = solid_png(6, 6, 0xFFFF0000), .button_offset = {50, 4}});
    // add_item leaves a button unmarked even when it is given an image, so the flag is set by
    // hand.
    item(1).buttons[0].shown = c.shown;
    t().paint(PAINT_FULL);
    // The 6 x 6 button at offset (50, 4) covers 50 to 55 across and 4 to 9 down in the box, so
    // (52, 6) lies inside it.
    EXPECT_EQ(near_colour(pixel(10 + 52, 4 + 6), RED_PIXEL), c.drawn);
    t().destroy();
  }
}

TEST_F(ListItemPaintTest, AnItemPaintedOnItsOwnChangesOnlyItsArea) {
  make_white_list();
  t().add_item({.text = "a"});
  t().add_item({.text = "b"});
  t().paint(PAINT_FULL);
  colours().selected_colour = BLUE_COLOUR;
  colours().selected_alpha = 255;
  // Both items change after the full paint. Item 2 staying white therefore shows that painting
  // item 1 left its neighbour's old pixels alone.
  item(1).selected = true;
  item(2).selected = true;
  t().paint_list_item(1);
  EXPECT_TRUE(near_colour(pixel(40, 30), BLUE_PIXEL));
  EXPECT_TRUE(near_colour(pixel(140, 30), WHITE_PIXEL));
}

TEST_F(ListItemPaintTest, ThePaintValueSwitchesBetweenEveryButtonAndTheMarkedOnes) {
  make_white_list({.look = {.always_show_buttons = false}});
  t().add_item({.text = "a", .button_image = solid_png(6, 6, 0xFFFF0000), .button_offset = {50, 4}});
  const win::POINT on_button{CONTROL_LEFT + 10 + 52, CONTROL_TOP + 4 + 6};
  // The same control goes through both values, so the second pass also shows that a full paint
  // removes the button drawn in the first.
  for (const bool always : {true, false}) {
    SCOPED_TRACE(always);
    t().set_paint_value(always);
    EXPECT_EQ(t().style().always_show_buttons, always);
    t().paint(PAINT_FULL);
    // The unmarked button is drawn, and hit, only while every button is drawn.
    EXPECT_EQ(near_colour(pixel(10 + 52, 4 + 6), RED_PIXEL), always);
    EXPECT_EQ(t().item_button_under_point(1, on_button.x, on_button.y), always ? 1 : 0);
  }
}

// An icon file holding one PNG picture of w x h.
Bytes icon_of(const Bytes& png, int w, int h) {
  Bytes ico;
  const auto put16 = [&ico](std::uint32_t v) {
    // The fields of an icon file are stored with the low byte first.
    for (int i = 0; i < 2; ++i) ico.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const auto put32 = [&ico](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) ico.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  put16(0);
  put16(1);
  put16(1);
  // Width and height have one byte each, so a larger size would be cut off by the cast.
  ico.push_back(static_cast<std::uint8_t>(w));
  ico.push_back(static_cast<std::uint8_t>(h));
  ico.push_back(0);
  ico.push_back(0);
  put16(1);
  put16(32);
  put32(static_cast<std::uint32_t>(png.size()));
  // The picture starts after the 6 byte header and the one 16 byte entry. This must equal the
  // number of bytes put before the insert below.
  put32(6 + 16);
  ico.insert(ico.end(), png.begin(), png.end());
  return ico;
}

TEST_F(ListItemPaintTest, ImageOffsetsMoveACentredIconButPlaceAnyOtherImage) {
  struct Case {
    const char* name;
    bool icon;
    int left, top;  // the drawn area's top-left corner
  };
  // A 20 x 20 image without caption is centred at (10 + 27, 4 + 27); the offsets are (4, 4).
  const Case cases[] = {{"icon: centred, then moved", true, 10 + 27 + 4, 4 + 27 + 4},
                        {"picture: at the offsets", false, 10 + 4, 4 + 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_white_list();
    const Bytes png = solid_png(20, 20, 0xFF00FF00);
    // Both cases hold the same PNG and differ only in the icon wrapping, so that alone decides how
    // the offsets are used.
    t().add_item({.image = c.icon ? icon_of(png, 20, 20) : png});
    t().set_image_offsets({.left = 4, .top = 4});
    t().paint(PAINT_FULL);
    EXPECT_TRUE(near_colour(pixel(c.left, c.top), GREEN_PIXEL));
    EXPECT_TRUE(near_colour(pixel(c.left + 19, c.top + 19), GREEN_PIXEL));
    EXPECT_FALSE(greenish(pixel(c.left - 1, c.top)));
    EXPECT_FALSE(greenish(pixel(c.left, c.top - 1)));
    EXPECT_FALSE(greenish(pixel(c.left + 20, c.top + 19)));
    t().destroy();
  }
}

}  // namespace
}  // namespace toolkit::testing
