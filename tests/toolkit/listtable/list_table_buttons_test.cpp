// The buttons of list items: their images, tips and shown marks, and how they follow real
// injected input: the hot image under the pointer, the pressed image while pressed, the button's
// tip on its item's tool, the item-button event instead of the click and selection events, the
// marks of the hot item, and a button that removes its own item.
#include "tests/toolkit/listtable/list_table_input_fixture.h"
#include "tests/toolkit/listtable/list_table_paint_fixture.h"

namespace toolkit::testing {
namespace {

class ListButtonsTest : public ListTableInputTest {
 protected:
  // The first button of every item sits at (50, 4) of the item's box and is 8 x 8.
  static constexpr PointRecord BUTTON_OFFSET{50, 4};

  // An opaque white list of 300 x 200 without border: item 1's box is (10, 4, 74, 74), item 2's
  // (108, 4, 74, 74), item 3's (206, 4, 74, 74). Each item "i" has the tip "tip i" and a button red,
  // green under the mouse and blue while pressed, with the tip "delete i".
  void make_buttons(std::int32_t count, ListCreateOptions o = {}) {
    o.place = {.width = 300, .height = 200};
    o.show_border = false;
    o.back_colour = WHITE_COLOUR;
    o.back_alpha = 255;
    make_list(o);
    for (std::int32_t i = 1; i <= count; ++i) {
      const std::string n = std::to_string(i);
      m_list.add_item({.text = n,
                       .tip = "tip " + n,
                       .relayout = 0,
                       .button_image = solid_png(8, 8, 0xFFFF0000),
                       .button_hot_image = solid_png(8, 8, 0xFF00FF00),
                       .button_pressed_image = solid_png(8, 8, 0xFF0000FF),
                       .button_offset = BUTTON_OFFSET,
                       .button_tip = "delete " + n});
    }
    m_list.relayout();
    log_events();
    log_buttons();
  }
  // The item-button event writes "button(item,button,tip)" to the log.
  void log_buttons() {
    ListTableProbe::events(m_list).item_button_event.set(support::make_routine(
        [this](std::intptr_t, std::int32_t, std::int32_t item, std::int32_t button, std::intptr_t tip) {
          m_log += std::string(m_log.empty() ? "" : " ") + "button(" + std::to_string(item) + "," +
                   std::to_string(button) + "," + reinterpret_cast<const char*>(tip) + ")";
          return 0;
        }));
  }
  // A window point of item `item`'s first button, `dx` pixels right of its left edge.
  win::POINT on_button(std::int32_t item, int dx = 4) {
    const win::RECT r = m_list.item_rect(item);
    return {CONTROL_LEFT + r.left + BUTTON_OFFSET.a + dx, CONTROL_TOP + r.top + BUTTON_OFFSET.b + 4};
  }
  // The layer pixel in the middle of item `item`'s first button.
  std::uint32_t button_pixel(std::int32_t item) {
    const win::RECT r = m_list.item_rect(item);
    return pixel_of(m_list.offscreen_dc(), r.left + BUTTON_OFFSET.a + 4, r.top + BUTTON_OFFSET.b + 4);
  }
  void press(win::POINT at, bool down) {
    inject_left_button_at(m_hwnd, at.x, at.y, down);
    display::headless::pump_messages();
  }
  void leave_window() {
    display::headless::inject_mouse_move({1500, 900});
    display::headless::pump_messages();
  }
  // The marks of every item's buttons, "1" shown and "0" hidden, items parted by "/".
  std::string marks() {
    std::string out;
    for (std::int32_t i = 1; i <= m_list.item_count(); ++i) {
      if (i > 1) out += "/";
      for (const ListItemButton& b : m_list.item(i)->buttons) out += b.shown ? "1" : "0";
    }
    return out;
  }
  std::string row_tip(std::int32_t row) { return m_list.tooltip().tool_text(row_tool_id(row)).value_or("-"); }
};

TEST_F(ListButtonsTest, AButtonShowsItsHotAndPressedImagesAndItsTipAsThePointerGoes) {
  enum class Act { Move, Down, Up, Leave };
  struct Step {
    const char* name;
    Act act;
    // On item 1's button (at dx), or at the middle of item 1.
    bool on;
    int dx;
    std::uint32_t pixel;
    std::int32_t state, hot_button;
    const char* tip;
    const char* log;
  };
  const Step steps[] = {
      {"over the item", Act::Move, false, 0, RED_PIXEL, LIST_BUTTON_IDLE, 0, "tip 1", "hot(1,0,0)"},
      {"over the button", Act::Move, true, 4, GREEN_PIXEL, LIST_BUTTON_HOT, 1, "delete 1", ""},
      {"pressed", Act::Down, true, 4, BLUE_PIXEL, LIST_BUTTON_PRESSED, 1, "delete 1", "button(1,1,delete 1)"},
      {"held, moving on the button", Act::Move, true, 2, BLUE_PIXEL, LIST_BUTTON_PRESSED, 1, "delete 1", ""},
      {"held, off the button", Act::Move, false, 0, RED_PIXEL, LIST_BUTTON_IDLE, 0, "tip 1", ""},
      {"held, back on the button", Act::Move, true, 6, BLUE_PIXEL, LIST_BUTTON_PRESSED, 1, "delete 1", ""},
      {"released on the button", Act::Up, true, 6, GREEN_PIXEL, LIST_BUTTON_HOT, 1, "delete 1", ""},
      {"off the button", Act::Move, false, 0, RED_PIXEL, LIST_BUTTON_IDLE, 0, "tip 1", ""},
      {"out of the window", Act::Leave, false, 0, RED_PIXEL, LIST_BUTTON_IDLE, 0, "tip 1", ""},
  };
  make_buttons(2);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    const win::POINT at = s.on ? on_button(1, s.dx) : centre(1);
    switch (s.act) {
      case Act::Move: move_to(at); break;
      case Act::Down: press(at, true); break;
      case Act::Up: press(at, false); break;
      case Act::Leave: leave_window(); break;
    }
    EXPECT_TRUE(near_colour(button_pixel(1), s.pixel)) << std::hex << button_pixel(1);
    EXPECT_EQ(m_list.item(1)->button_state, s.state);
    EXPECT_EQ(m_list.selection().hot_button, s.hot_button);
    EXPECT_EQ(row_tip(1), s.tip);
    EXPECT_EQ(take_log(), s.log);
  }
  // Item 2 was never under the pointer.
  EXPECT_TRUE(near_colour(button_pixel(2), RED_PIXEL));
  EXPECT_EQ(row_tip(2), "tip 2");
}

TEST_F(ListButtonsTest, AButtonOfTheCurrentItemTakesThePressWhenItsRoutineFires) {
  struct Case {
    const char* name;
    bool routine;
    bool image;
    // Item 2 is current before the press.
    bool other_current;
    // A second button lies over the first one.
    bool overlapped;
    const char* log;
    std::int32_t current;
  };
  const Case cases[] = {
      {"the routine fires instead of the click and selection", true, true, false, false, "button(1,1,delete 1)", 1},
      {"without a routine the click and selection fire", false, true, false, false, "click(1,0,0) select(1,0,0)", 1},
      {"a button without an image is never hit", true, false, false, false, "click(1,0,0) select(1,0,0)", 1},
      {"the item pressed becomes current first", true, true, true, false, "button(1,1,delete 1)", 1},
      {"the later of two buttons is hit first", true, true, false, true, "button(1,2,over)", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_buttons(2);
    if (!c.routine) ListTableProbe::events(m_list).item_button_event.clear();
    if (!c.image) m_list.set_item_images(1, 1, {}, "delete 1");
    if (c.overlapped) m_list.add_item_images(1, {.images = {.image = solid_png(8, 8, 0xFF000000)}, .offset = BUTTON_OFFSET, .tip = "over"});
    if (c.other_current) click(centre(2));
    move_to(on_button(1));
    take_log();
    press(on_button(1), true);
    press(on_button(1), false);
    EXPECT_EQ(take_log(), c.log);
    EXPECT_EQ(m_list.current_item(), c.current);
    EXPECT_EQ(selection_order(), "1");
    reset_control();
  }
  // A table draws no item buttons: a shown one is not pressed either.
  make_table();
  m_list.add_item({.text = "r1", .button_image = solid_png(8, 8, 0xFFFF0000), .button_offset = BUTTON_OFFSET});
  m_list.set_item_mark(1);
  log_events();
  log_buttons();
  move_to(on_button(1));
  take_log();
  press(on_button(1), true);
  press(on_button(1), false);
  EXPECT_EQ(take_log(), "click(1,1,0) select(1,0,0)");
}

TEST_F(ListButtonsTest, WithoutAlwaysShownButtonsOnlyTheHotItemShowsItsButtons) {
  struct Step {
    const char* name;
    // The item the pointer goes to; 0: out of the window.
    std::int32_t item;
    const char* marks;
    bool first_drawn, second_drawn;
  };
  const Step steps[] = {
      {"over item 1", 1, "1/0", true, false},
      {"over item 2", 2, "0/1", false, true},
      {"out of the window", 0, "0/0", false, false},
  };
  make_buttons(2, {.look = {.always_show_buttons = false}});
  ASSERT_EQ(marks(), "0/0");
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    if (s.item > 0) {
      move_to(centre(s.item));
    } else {
      leave_window();
    }
    EXPECT_EQ(marks(), s.marks);
    EXPECT_EQ(near_colour(button_pixel(1), RED_PIXEL), s.first_drawn);
    EXPECT_EQ(near_colour(button_pixel(2), RED_PIXEL), s.second_drawn);
  }
  // A hidden button is not pressed: the press is the item's.
  move_to(on_button(1));
  m_list.clear_item_mark(1);
  take_log();
  press(on_button(1), true);
  press(on_button(1), false);
  EXPECT_EQ(take_log(), "click(1,0,0) select(1,0,0)");
}

TEST_F(ListButtonsTest, MarksAreSetForOneItemAndClearedPerButton) {
  struct Case {
    const char* name;
    bool (ListTable::*op)(std::int32_t, std::int32_t, bool);
    std::int32_t item, button;
    bool answer;
    const char* marks;
  };
  const Case cases[] = {
      {"set: every button of item 2, none of the others", &ListTable::set_item_mark, 2, 0, true, "00/11"},
      {"set: button 2 of item 2 alone", &ListTable::set_item_mark, 2, 2, true, "00/01"},
      {"set: a button item 2 lacks", &ListTable::set_item_mark, 2, 3, false, "11/11"},
      {"set: item 0", &ListTable::set_item_mark, 0, 0, false, "11/11"},
      {"set: beyond the items", &ListTable::set_item_mark, 3, 0, false, "11/11"},
      {"clear: button 1 of item 2 alone", &ListTable::clear_item_mark, 2, 1, true, "11/01"},
      {"clear: every button of item 2", &ListTable::clear_item_mark, 2, 0, true, "11/00"},
      {"clear: a button item 2 lacks", &ListTable::clear_item_mark, 2, 3, false, "11/11"},
  };
  make_buttons(2);
  EXPECT_EQ(m_list.add_item_images(1, {.tip = "second"}), 2);
  EXPECT_EQ(m_list.add_item_images(2, {.tip = "second"}), 2);
  EXPECT_EQ(marks(), "00/00");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_list.fill_item_marks(true);
    EXPECT_EQ((m_list.*c.op)(c.item, c.button, true), c.answer);
    EXPECT_EQ(marks(), c.marks);
  }
  m_list.fill_item_marks(false);
  EXPECT_EQ(marks(), "00/00");
}

TEST_F(ListButtonsTest, ButtonsAreAddedReplacedAndMeasuredFromTheirNormalImage) {
  make_buttons(1);
  const auto sizes = [&] {
    std::string out;
    for (const ListItemButton& b : m_list.item(1)->buttons) {
      out += (out.empty() ? "" : " ") + std::to_string(static_cast<int>(b.width)) + "x" +
             std::to_string(static_cast<int>(b.height)) + (b.shown ? "+" : "");
    }
    return out;
  };
  EXPECT_EQ(sizes(), "8x8");
  EXPECT_EQ(m_list.add_item_images(1, {.images = {.image = solid_png(5, 7, 0xFF00FF00)}, .offset = {1, 2}}), 2);
  EXPECT_EQ(m_list.add_item_images(1, {}), 3);
  EXPECT_EQ(sizes(), "8x8 5x7 0x0");
  EXPECT_EQ(m_list.item(1)->buttons[1].offset, (PointRecord{1, 2}));

  // New images keep the offset and the mark, and the size follows the new normal image.
  m_list.set_item_mark(1, 2);
  EXPECT_TRUE(m_list.set_item_images(1, 2, {.image = solid_png(12, 3, 0xFF00FF00)}, "new tip"));
  EXPECT_EQ(sizes(), "8x8 12x3+ 0x0");
  EXPECT_EQ(m_list.item(1)->buttons[1].offset, (PointRecord{1, 2}));
  EXPECT_EQ(m_list.button_tip(1, 2), "new tip");
  EXPECT_TRUE(m_list.set_button_tip(1, 3, "third"));
  EXPECT_EQ(m_list.button_tip(1, 3), "third");

  // Refused: no such item or button.
  EXPECT_FALSE(m_list.set_item_images(1, 4, {}, "x"));
  EXPECT_FALSE(m_list.set_button_tip(2, 1, "x"));
  EXPECT_EQ(m_list.button_tip(1, 4), "");
  EXPECT_EQ(m_list.add_item_images(2, {}), 0);
  EXPECT_FALSE(m_list.replace_item_images(0, {}));

  EXPECT_TRUE(m_list.replace_item_images(1, {{.images = {.image = solid_png(4, 4, 0xFF00FF00)}, .tip = "a"},
                                             {.tip = "b"},
                                             {.images = {.image = solid_png(2, 9, 0xFF00FF00)}, .tip = "c"}}));
  EXPECT_EQ(sizes(), "4x4 0x0 2x9");
  EXPECT_EQ(m_list.button_tip(1, 3), "c");
  EXPECT_TRUE(m_list.replace_item_images(1, {}));
  EXPECT_EQ(sizes(), "");
  EXPECT_TRUE(m_list.set_item_mark(1));
}

TEST_F(ListButtonsTest, AButtonThatRemovesItsOwnItemLeavesEveryNumberAndTipOnTheRightItem) {
  make_buttons(3, {.multi_select = false});
  ListTableProbe::events(m_list).item_button_event.set(
      support::make_routine([this](std::intptr_t, std::int32_t, std::int32_t item, std::int32_t, std::intptr_t) {
        m_log += "remove(" + std::to_string(item) + ")";
        m_list.delete_item(item);
        return 0;
      }));
  click(centre(1));
  move_to(on_button(2));
  take_log();
  press(on_button(2), true);
  EXPECT_EQ(take_log(), "remove(2)");
  press(on_button(2), false);
  EXPECT_EQ(texts(), "1 3");
  EXPECT_EQ(m_list.current_item(), 0);
  EXPECT_EQ(selection_order(), "");
  EXPECT_EQ(row_tip(1), "tip 1");
  EXPECT_EQ(row_tip(2), "tip 3");
  EXPECT_EQ(row_tip(3), "-");
  // Item "3" moved under the pointer: the next move makes it hot with its own button and tip.
  move_to(on_button(2, 5));
  EXPECT_EQ(take_log(), "hot(2,0,0)");
  EXPECT_EQ(m_list.item(2)->button_state, LIST_BUTTON_HOT);
  EXPECT_EQ(row_tip(2), "delete 3");
  EXPECT_TRUE(near_colour(button_pixel(2), GREEN_PIXEL));
}

}  // namespace
}  // namespace toolkit::testing
