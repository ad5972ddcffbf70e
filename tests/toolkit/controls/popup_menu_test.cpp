// The pop-up menu over a real skinned window on the headless desktop and the virtual clock: its
// item list, geometry and placement, and real injected mouse and key input.
#include "toolkit/controls/popup_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/toolkit/controls/owner_window_fixture.h"
#include "toolkit/core/menu_dismissal.h"
#include "toolkit/core/window_helpers.h"

namespace toolkit {
namespace {

// Default look: white background, hot items in 0xA8A82B at alpha 120 over it.
constexpr std::uint32_t WHITE = 0xFFFFFFFF;

// One call of a menu's click routine. The visibility is read inside the routine itself, because
// afterwards a test could no longer tell whether the menu closed before or after the call.
struct Click {
  win::HWND window;
  std::int32_t item;
  bool menu_was_visible;
};

// Holds two menus and one shared click log. Tests drive them through injected input and then read
// back windows, pixels and clicks. Because menus made with make_menu write to the same log, the
// window in each Click tells which of them answered.
class PopupMenuTest : public OwnerWindowTest {
 protected:
  // This body runs before the base destructor, so the menu windows go while their owner still
  // exists. Some tests never create one of the two menus, so destroy_window is also called on a
  // menu that has no window.
  ~PopupMenuTest() override {
    m_sub.destroy_window();
    m_menu.destroy_window();
  }

  // A menu of `texts` ("-" a separator) owned by the owner window, recording its clicks.
  win::HWND make_menu(PopupMenu& menu, const std::vector<std::string>& texts) {
    // The window has to come first: add_item on a menu without one answers 0 and adds nothing, as
    // the first test checks.
    const win::HWND window = menu.create(m_owner);
    for (const std::string& t : texts) {
      menu.add_item(std::nullopt, t == "-" ? "" : t, PopupMenuItemOptions{.separator = t == "-"});
    }
    // The routine keeps references to the fixture and to `menu`, so a local menu passed here must
    // outlive its use. That is why tests with local menus destroy the window themselves before the
    // menu goes out of scope.
    menu.set_click_handler(support::make_routine([this, &menu](win::HWND w, std::int32_t item) {
      m_clicks.push_back(Click{w, item, win::IsWindowVisible(menu.window_handle()) != 0});
    }));
    return window;
  }
  // The screen point of a point in a menu's client area.
  static win::POINT on(const PopupMenu& menu, int x, int y) {
    win::POINT p{x, y};
    win::ClientToScreen(menu.window_handle(), &p);
    return p;
  }
  // The middle of item i on the screen.
  static win::POINT middle_of(const PopupMenu& menu, std::int32_t i) {
    // Item rectangles are in client coordinates. With the default look item 2 is {2, 30, 176, 58},
    // so its middle is (89, 44) before the conversion to the screen.
    const win::RECT r = menu.item_rect(i);
    return on(menu, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  // Moves the mouse and lets 5 ms of virtual time pass. Pumping alone does not advance the clock,
  // so a test that wants a move without a hover injects it directly instead of calling this.
  static void move_to(win::POINT p) {
    display::headless::inject_mouse_move(p);
    display::headless::pump_messages();
    display::headless::run_for(5);  // the hover notification
  }
  // Moves to the point before pressing, so the menu sees the pointer arrive there first. Unlike
  // move_to, it does not run the clock.
  static void click_at(win::POINT p) {
    display::headless::inject_mouse_move(p);
    display::headless::inject_click(p);
    display::headless::pump_messages();
  }
  // Makes `sub` the sub-menu of `menu`'s item `index`, opened from `menu`.
  static void open_from_item(PopupMenu& menu, std::int32_t index, win::HWND sub) {
    // The link is made in both directions: the item's record names the sub-menu's window, and a
    // property on that window names the menu it came from. Both windows must therefore exist
    // already. The record is read, changed and written back whole so that the item's other fields
    // survive.
    PopupMenuItem it = menu.item_record(index);
    it.submenu_window = sub;
    menu.item_record(index, it);
    win::SetPropA(sub, PROP_MENU_PARENT, menu.window_handle());
  }
  // Modifiers go down before the key and come up after it, so they are held for both the press and
  // the release.
  static void key(win::UINT vk, const std::vector<win::UINT>& held = {}) {
    for (win::UINT m : held) display::headless::inject_key(m, true);
    display::headless::inject_key(vk, true);
    display::headless::inject_key(vk, false);
    for (win::UINT m : held) display::headless::inject_key(m, false);
    display::headless::pump_messages();
  }
  static bool shown(win::HWND window) { return win::IsWindowVisible(window) != 0; }
  static win::RECT rect_of(win::HWND window) {
    win::RECT r{};
    win::GetWindowRect(window, &r);
    return r;
  }
  // A pixel of what the menu window last pushed.
  static std::uint32_t pixel(const PopupMenu& menu, int x, int y) {
    return display::headless::window_image(menu.window_handle()).at(x, y);
  }

  // Members are destroyed in reverse order, so the log goes before the menus. The fixture's
  // destructor has already destroyed both windows by then.
  PopupMenu m_menu;
  PopupMenu m_sub;
  std::vector<Click> m_clicks;
};

// --- The model ---

TEST_F(PopupMenuTest, ItemsGoWhereAskedAndKeepTheMnemonicOfTheirFirstAmpersand) {
  EXPECT_EQ(m_menu.add_item(std::nullopt, "&Open"), 0) << "no window yet";
  make_menu(m_menu, {});
  // Appending answers -1, while inserting before an existing item answers the position. Position 2
  // in a, c, d gives a, b, c, d and the answer 2; position 5 is then one past the last of four
  // items, so it appends and answers -1.
  EXPECT_EQ(m_menu.add_item(std::nullopt, "a"), -1);
  EXPECT_EQ(m_menu.add_item(std::nullopt, "c"), -1);
  EXPECT_EQ(m_menu.add_item(std::nullopt, "d"), -1);
  EXPECT_EQ(m_menu.add_item(2, "b"), 2);
  EXPECT_EQ(m_menu.add_item(5, "e"), -1);
  std::vector<std::string> texts;
  for (std::int32_t i = 1; i <= m_menu.count(); ++i) texts.push_back(m_menu.item_text(i));
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "c", "d", "e"}));

  // The mnemonic is the single character after the ampersand, with its case kept. An ampersand at
  // the end has no character after it and gives none.
  struct Case {
    const char* text;
    const char* mnemonic;
  } cases[] = {{"&Save", "S"}, {"Save &as", "a"}, {"No mnemonic", ""}, {"Ends with &", ""}, {"&1 first", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case is inserted in front of the earlier ones, so it is always the newest item that is
    // looked at. Item numbers start at 1 but items() is indexed from 0, so item 1 is items()[0].
    // After the loop that is "&1 first", which the next check relies on.
    m_menu.add_item(1, c.text);
    EXPECT_EQ(m_menu.items()[0].mnemonic, c.mnemonic);
  }
  // The mnemonic stays when the text changes.
  m_menu.set_item_text(1, std::string("&Zoom"));
  EXPECT_EQ(m_menu.items()[0].mnemonic, "1");
  // Out of range: empty answers, nothing changed.
  EXPECT_EQ(m_menu.item_text(0), "");
  EXPECT_EQ(m_menu.item_rect(99), win::RECT{});
  EXPECT_FALSE(m_menu.delete_item(99));
  // With a second argument item_record writes the record. For a number out of range it stores
  // nothing and hands the given record back, hence the id 5.
  EXPECT_EQ(m_menu.item_record(99, PopupMenuItem{{.id = 5}}).id, 5);
  // A copy has the items and no window: nothing can be added to it until it makes one.
  PopupMenu copy = m_menu.copy();
  EXPECT_EQ(copy.window_handle(), 0u);
  EXPECT_EQ(copy.count(), m_menu.count());
  EXPECT_EQ(copy.item_text(1), "&Zoom");
  EXPECT_EQ(copy.add_item(std::nullopt, "more"), 0);
}

// Sets the options together, including ones that seem to exclude each other, to show that add_item
// stores them as given. Even a separator keeps its text and still gets a mnemonic from it.
TEST_F(PopupMenuTest, AnItemKeepsTheOptionsItWasAddedWithBesideItsTextAndMnemonic) {
  make_menu(m_menu, {});
  // A local menu is not covered by the fixture's destructor, so its window is destroyed at the end
  // of the test, while the owner still exists.
  PopupMenu sub;
  const win::HWND sub_window = sub.create(m_owner);
  const PopupMenuItemOptions given{.icon_index = 3,
                                   .separator = true,
                                   .radio = true,
                                   .checked = true,
                                   .submenu_window = sub_window,
                                   .disabled = true,
                                   .hidden = true,
                                   .id = 42,
                                   .shortcut_text = "Ctrl+K",
                                   .shortcut_modifiers = MENU_MOD_CTRL};
  ASSERT_EQ(m_menu.add_item(std::nullopt, "&Keep", given), -1);
  const PopupMenuItem item = m_menu.item_record(1);
  EXPECT_EQ(item.icon_index, 3);
  EXPECT_TRUE(item.separator);
  EXPECT_TRUE(item.radio);
  EXPECT_TRUE(item.checked);
  EXPECT_EQ(item.submenu_window, sub_window);
  EXPECT_TRUE(item.disabled);
  EXPECT_TRUE(item.hidden);
  EXPECT_EQ(item.id, 42);
  EXPECT_EQ(item.shortcut_text, "Ctrl+K");
  EXPECT_EQ(item.shortcut_modifiers, MENU_MOD_CTRL);
  EXPECT_EQ(item.text, "&Keep");
  EXPECT_EQ(item.mnemonic, "K");
  sub.destroy_window();
}

TEST_F(PopupMenuTest, CheckingARadioItemUnchecksOnlyTheRadioItemsOfItsGroup) {
  make_menu(m_menu, {"r1", "r2", "plain", "-", "r3", "r4"});
  // make_menu adds plain items, so items 1, 2, 5 and 6 are turned into radio items by rewriting
  // their records. The plain item and the separator stand between the two pairs.
  for (std::int32_t i : {1, 2, 5, 6}) m_menu.item_record(i, [&] {
      PopupMenuItem it = m_menu.item_record(i);
      it.radio = true;
      return it;
    }());
  // Checking item 2 last unchecks item 1, its neighbour in the group. Item 3 is no radio item and
  // item 5 lies in the other group, so both stay checked.
  m_menu.checked(1, true);
  m_menu.checked(3, true);
  m_menu.checked(5, true);
  m_menu.checked(2, true);
  const auto checks = [this] {
    std::vector<bool> c;
    for (std::int32_t i = 1; i <= m_menu.count(); ++i) c.push_back(m_menu.checked(i));
    return c;
  };
  EXPECT_EQ(checks(), (std::vector<bool>{false, true, true, false, true, false}));
  // A radio item cannot be unchecked by itself.
  m_menu.checked(2, false);
  EXPECT_TRUE(m_menu.checked(2));
}

TEST_F(PopupMenuTest, StyleAndItemFontsSetWhatIsGivenAndResetTheGapAndSeparator) {
  make_menu(m_menu, {"a", "b"});
  m_menu.set_style(PopupMenuStyle{.text_gap = 4, .separator_colour = 0xECECEC, .separator_alpha = 255});
  m_menu.set_style(PopupMenuStyle{.item_height = 30});
  // Item 1 starts below the 2-pixel border and is now 30 high, so item 2 starts at 32.
  EXPECT_EQ(m_menu.item_rect(2).top, 2 + 30);
  // Without a number the font goes to every item; with one it goes to that item alone. A glow
  // colour of -1 turns the glow off, and a size that is not given leaves the item's own, here the
  // default 12.
  m_menu.set_item(std::nullopt, PopupMenuItemFont{.glow_colour = 0xFFFFFF});
  EXPECT_TRUE(m_menu.items()[0].glow && m_menu.items()[1].glow);
  m_menu.set_item(2, PopupMenuItemFont{.size = 14, .glow_colour = -1});
  EXPECT_TRUE(m_menu.items()[0].glow);
  EXPECT_FALSE(m_menu.items()[1].glow);
  EXPECT_EQ(m_menu.items()[1].font_size, 14);
  EXPECT_EQ(m_menu.items()[0].font_size, 12);
}

// --- Geometry ---

TEST_F(PopupMenuTest, ItemRectanglesAndMenuHeightsFollowTheItems) {
  make_menu(m_menu, {"one"});
  EXPECT_EQ(m_menu.item_rect(1), (win::RECT{2, 2, 176, 30}));
  // An item is 28 high, a separator 10, and the menu adds 6 around them: 2 above and 4 below. An
  // item, a separator and an item make 28 + 10 + 28 + 6 = 72, and two separators make 20 + 6 = 26.
  // The width stays 180 whatever the items are.
  struct Case {
    const char* name;
    std::vector<std::string> items;
    int height;
  } cases[] = {
      {"one item", {"a"}, 34},
      {"three items", {"a", "b", "c"}, 28 * 3 + 6},
      {"two items and a separator", {"a", "-", "b"}, 72},
      {"separators only", {"-", "-"}, 26},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PopupMenu menu;
    make_menu(menu, c.items);
    const win::RECT r = rect_of(menu.window_handle());
    EXPECT_EQ(r.bottom - r.top, c.height);
    EXPECT_EQ(r.right - r.left, 180);
    // Items follow each other without gaps.
    for (std::int32_t i = 2; i <= menu.count(); ++i) EXPECT_EQ(menu.item_rect(i).top, menu.item_rect(i - 1).bottom);
    menu.destroy_window();
  }
  // A hidden item keeps its place with no height; the window shrinks by one item.
  make_menu(m_sub, {"a", "b", "c"});
  // The hidden item's top and bottom both become 30, so item 3 moves up to the place where item 2
  // began, and the numbers of the items do not change.
  m_sub.item_hidden(2, true);
  EXPECT_EQ(m_sub.item_rect(2), (win::RECT{2, 30, 176, 30}));
  EXPECT_EQ(m_sub.item_rect(3).top, 30);
  EXPECT_EQ(rect_of(m_sub.window_handle()).bottom - rect_of(m_sub.window_handle()).top, 28 * 2 + 6);
}

TEST_F(PopupMenuTest, HitTestsSkipDisabledHiddenAndSeparatorItems) {
  make_menu(m_menu, {"a", "-", "b", "c", "d"});
  m_menu.disabled(4, true);
  m_menu.item_hidden(5, true);
  // The rows are: item 1 from 2 to 30, the separator to 40, item 3 to 68, the disabled item 4 to
  // 96. Right and bottom edges count as inside, so neighbours share a row. At y 30 item 1 answers,
  // and at y 40 the separator is passed over and item 3 answers.
  struct Case {
    int x, y;
    std::int32_t item;
  } cases[] = {
      {10, 2, 1}, {10, 30, 1}, {176, 10, 1}, {177, 10, 0}, {10, 35, 0},  // the separator
      {10, 40, 3}, {10, 68, 3},  // the row 3 and 4 share: the upper wins
      {10, 80, 0},               // disabled
      {10, 96, 0},               // beyond the last shown item (the hidden one is at its end)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(m_menu.item_at_point(c.x, c.y), c.item);
    // item_at_y takes no x, so it can only agree with item_at_point where x is within the items.
    // The case at x 177 misses only because of its x and is left out.
    if (c.x <= 176) {
      EXPECT_EQ(m_menu.item_at_y(c.y), c.item);
    }
  }
}

// --- Placement ---

TEST_F(PopupMenuTest, TheMenuOpensInsideTheWorkAreaWhereverTheTaskbarIs) {
  // The expected points follow from first bringing the point into the work area and then flipping
  // the menu to the other side of it where there is no room. For (500, 1060) over a work area
  // ending at 1040, y becomes 1040 and then 1040 - 100 = 940, not 960. For (1850, 400), 1850 + 180
  // passes 1920, so x becomes 1670.
  constexpr win::SIZE MENU{180, 100};
  struct Case {
    const char* name;
    win::RECT work;
    win::POINT at;
    win::POINT expected;
  } cases[] = {
      {"room right and below", {0, 0, 1920, 1040}, {500, 400}, {500, 400}},
      {"near the right edge: left of the point", {0, 0, 1920, 1040}, {1850, 400}, {1670, 400}},
      {"near the bottom, taskbar below: above the point", {0, 0, 1920, 1040}, {500, 1000}, {500, 900}},
      {"in the bottom taskbar: above it", {0, 0, 1920, 1040}, {500, 1060}, {500, 940}},
      {"bottom-right corner", {0, 0, 1920, 1040}, {1900, 1030}, {1720, 930}},
      {"near the bottom, taskbar at the top", {0, 40, 1920, 1080}, {500, 1050}, {500, 950}},
      {"in the top taskbar: below it", {0, 40, 1920, 1080}, {500, 10}, {500, 40}},
      {"near the bottom, taskbar on the left", {60, 0, 1920, 1080}, {500, 1050}, {500, 950}},
      {"in the left taskbar", {60, 0, 1920, 1080}, {20, 500}, {60, 500}},
      {"near the bottom, taskbar on the right", {0, 0, 1860, 1080}, {500, 1050}, {500, 950}},
      {"in the right taskbar", {0, 0, 1860, 1080}, {1880, 1050}, {1680, 950}},
      {"no taskbar, bottom edge", {0, 0, 1920, 1080}, {500, 1079}, {500, 979}},
      {"no taskbar, right edge", {0, 0, 1920, 1080}, {1919, 200}, {1739, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const win::POINT p = place_popup_menu(c.at, MENU, c.work);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_GE(p.x, c.work.left);
    EXPECT_GE(p.y, c.work.top);
    EXPECT_LE(p.x + MENU.cx, c.work.right);
    EXPECT_LE(p.y + MENU.cy, c.work.bottom);
  }
  // The space below the work area: the taskbar when it lies at the bottom.
  EXPECT_EQ(screen_work_area(), 40);
  display::headless::set_screen(SCREEN, win::RECT{0, 40, 1920, 1080});
  // Only the space at the bottom counts: the work area now reaches the screen's last row, so the
  // answer is 0 although 40 pixels are taken at the top.
  EXPECT_EQ(screen_work_area(), 0);
  // A y offset moves the placed menu, which still stays inside.
  EXPECT_EQ(place_popup_menu({500, 400}, MENU, WORK_AREA, 25).y, 425);
  // With a height of 100 and a work area ending at 1040, the lowest top that fits is 940, and the
  // offset cannot push the menu past it.
  EXPECT_EQ(place_popup_menu({500, 1035}, MENU, WORK_AREA, 25).y, 940);
}

TEST_F(PopupMenuTest, PopupPlacesTheRealWindowInsideTheWorkAreaOfTheDesktop) {
  make_menu(m_menu, {"a", "b", "c"});  // 180 x 90
  struct Case {
    win::RECT work;
    win::POINT at;
  } cases[] = {
      {{0, 0, 1920, 1040}, {1900, 1070}},
      {{0, 40, 1920, 1080}, {1900, 1075}},
      {{80, 0, 1920, 1080}, {10, 1075}},
      {{0, 0, 1840, 1080}, {1910, 1075}},
  };
  for (const Case& c : cases) {
    // The work area is changed before each popup because the menu must be placed by the desktop as
    // it is at that moment. The points lie in a taskbar or near the bottom right corner, where a
    // 180 x 90 menu would not fit without being moved.
    display::headless::set_screen(SCREEN, c.work);
    m_menu.popup(c.at.x, c.at.y);
    display::headless::pump_messages();
    const win::RECT r = rect_of(m_menu.window_handle());
    EXPECT_TRUE(shown(m_menu.window_handle()));
    EXPECT_GE(r.left, c.work.left);
    EXPECT_GE(r.top, c.work.top);
    EXPECT_LE(r.right, c.work.right);
    EXPECT_LE(r.bottom, c.work.bottom);
    // Closed so that the next round shows a hidden menu again, in a different work area.
    m_menu.close(true);
  }
}

TEST_F(PopupMenuTest, ASubMenuOpensBesideItsItemAndFlipsAtTheWorkAreaEdges) {
  const win::RECT item{2, 30, 176, 58};  // item 2 of a menu with the default border
  constexpr win::SIZE SUB{180, 150};
  // The sub-menu overlaps its item's right edge by a pixel and is then shifted by the menu's
  // border of 2. In the second case that would put it at 1877, and 1877 + 180 passes 1920, so it
  // goes to the left, at 1521. In the third its top would be 929 and its end 1079, past 1040, so
  // it is raised to 809 and ends at 959, a pixel below the item.
  struct Case {
    const char* name;
    win::RECT menu;
    win::POINT expected;
  } cases[] = {
      {"room on the right", {100, 100, 280, 190}, {100 + 176 - 1 + 2, 100 + 30 - 1}},
      {"at the right edge: left of the menu", {1700, 100, 1880, 190}, {1700 + 2 + 1 - 180 - 2, 129}},
      {"at the bottom: raised to end below the item", {100, 900, 280, 990}, {277, 900 + 58 + 1 - 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const win::POINT p = place_submenu(c.menu, item, 1, SUB, WORK_AREA);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
  }
}

// --- The window and input ---

TEST_F(PopupMenuTest, TheMenuWindowIsAnOwnedTopmostLayeredToolPopUp) {
  const win::HWND window = make_menu(m_menu, {"a"});
  ASSERT_NE(window, 0u);
  const auto state = display::headless::window_state(window);
  ASSERT_TRUE(state);
  // Creating the menu does not show it; popup does that. The no-activate style does not stop popup
  // from making the menu the active window, which the test of a click outside checks.
  EXPECT_FALSE(state->visible);
  EXPECT_TRUE(state->topmost);
  EXPECT_TRUE(state->layered);
  EXPECT_TRUE(state->tool_window);
  EXPECT_TRUE(state->no_activate);
  EXPECT_FALSE(state->click_through);
  EXPECT_EQ(state->owner, m_owner);
  // Registered in the window table, its class named after its index.
  const std::int32_t index = window_index_of(window);
  // The index must be valid before the next line follows the record's pointer, so a failure here
  // ends the test.
  ASSERT_GT(index, 0);
  EXPECT_EQ(WindowTable::global().record(index)->hwnd, window);
  win::WNDCLASSEXA wc;
  EXPECT_NE(win::GetClassInfoExA(0, (MENU_CLASS_PREFIX + std::to_string(index)).c_str(), &wc), 0);
  EXPECT_EQ(m_menu.create(m_owner), window) << "a second create keeps the window";
}

TEST_F(PopupMenuTest, HotTrackingRepaintsTheItemUnderTheMouse) {
  make_menu(m_menu, {"a", "b", "c"});
  m_menu.popup(400, 400);
  display::headless::pump_messages();
  ASSERT_TRUE(shown(m_menu.window_handle()));
  const int x = 150;  // right of the texts
  EXPECT_EQ(pixel(m_menu, x, 16), WHITE);
  move_to(on(m_menu, x, 16));
  EXPECT_EQ(m_menu.hot_item(), 1);
  // The hot colour is taken from the first item and not calculated, then expected unchanged on
  // item 3. Rows 16, 44 and 72 are the middles of the three items, so the checks also show that
  // the item left behind is painted white again and that item 2 was never touched.
  const std::uint32_t hot = pixel(m_menu, x, 16);
  EXPECT_NE(hot, WHITE);
  move_to(on(m_menu, x, 72));
  EXPECT_EQ(m_menu.hot_item(), 3);
  EXPECT_EQ(pixel(m_menu, x, 16), WHITE);
  EXPECT_EQ(pixel(m_menu, x, 72), hot);
  EXPECT_EQ(pixel(m_menu, x, 44), WHITE);
  // Leaving the menu: nothing is hot.
  move_to({100, 100});
  EXPECT_EQ(m_menu.hot_item(), 0);
  EXPECT_EQ(pixel(m_menu, x, 72), WHITE);
  EXPECT_TRUE(shown(m_menu.window_handle()));
}

TEST_F(PopupMenuTest, AClickClosesTheMenuAndThenCallsItsRoutine) {
  make_menu(m_menu, {"a", "b", "c", "-"});
  m_menu.disabled(3, true);
  m_menu.popup(400, 400);
  display::headless::pump_messages();
  // Pressed on item 2 and released on item 3: no click.
  display::headless::inject_mouse_move(middle_of(m_menu, 2));
  display::headless::inject_mouse_button(middle_of(m_menu, 2), display::input::Button::Left, true);
  // Item 1 is enabled and would take a click of its own, so the empty log shows that press and
  // release must fall on the same item.
  display::headless::inject_mouse_move(middle_of(m_menu, 1));
  display::headless::inject_mouse_button(middle_of(m_menu, 1), display::input::Button::Left, false);
  display::headless::pump_messages();
  EXPECT_TRUE(m_clicks.empty());
  // A disabled item and a separator take no click.
  click_at(middle_of(m_menu, 3));
  click_at(middle_of(m_menu, 4));
  EXPECT_TRUE(m_clicks.empty());
  EXPECT_TRUE(shown(m_menu.window_handle()));
  click_at(middle_of(m_menu, 2));
  ASSERT_EQ(m_clicks.size(), 1u);
  EXPECT_EQ(m_clicks[0].window, m_menu.window_handle());
  EXPECT_EQ(m_clicks[0].item, 2);
  // The menu is already hidden when its routine runs, so a routine can open other windows without
  // this menu in front of them.
  EXPECT_FALSE(m_clicks[0].menu_was_visible);
  EXPECT_TRUE(m_menu.is_hidden());
}

TEST_F(PopupMenuTest, AClickOutsideClosesTheMenuAndLeavesTheDismissalMark) {
  make_menu(m_menu, {"a", "b"});
  m_menu.popup(800, 600);
  display::headless::pump_messages();
  EXPECT_EQ(win::GetActiveWindow(), m_menu.window_handle());
  // Takes any mark left from before, so that the one found after the click can only come from this
  // click.
  take_menu_dismissed();
  // This is (400, 300), inside the owner and clear of the menu at (800, 600), so the click also
  // makes the owner the active window again.
  click_at({OWNER_X + 100, OWNER_Y + 100});
  EXPECT_FALSE(shown(m_menu.window_handle()));
  EXPECT_TRUE(m_clicks.empty());
  EXPECT_TRUE(take_menu_dismissed());
  EXPECT_EQ(win::GetActiveWindow(), m_owner);
}

TEST_F(PopupMenuTest, SubMenusOpenWithTheirItemAndCloseWithTheChainOnAClick) {
  // The sub-menu is made first because its window is needed to link it to item 2 of the menu.
  const win::HWND sub = make_menu(m_sub, {"x", "y"});
  make_menu(m_menu, {"a", "more", "c"});
  open_from_item(m_menu, 2, sub);
  m_menu.popup(400, 400);
  display::headless::pump_messages();
  move_to(middle_of(m_menu, 2));
  ASSERT_TRUE(shown(sub));
  const win::RECT menu_rect = rect_of(m_menu.window_handle());
  const win::RECT sub_rect = rect_of(sub);
  EXPECT_EQ(sub_rect.left, menu_rect.left + 176 - 1 + 2);
  EXPECT_EQ(sub_rect.top, menu_rect.top + 30 - 1);
  // Along the item's row towards the sub-menu it stays; on another item it goes.
  move_to(on(m_menu, 178, 44));
  EXPECT_TRUE(shown(sub));
  move_to(middle_of(m_menu, 3));
  EXPECT_FALSE(shown(sub));
  move_to(middle_of(m_menu, 2));
  ASSERT_TRUE(shown(sub));
  // A click in the sub-menu closes it and the menu it came from, then reports the sub-menu's item.
  move_to(middle_of(m_sub, 2));
  click_at(middle_of(m_sub, 2));
  EXPECT_FALSE(shown(sub));
  EXPECT_FALSE(shown(m_menu.window_handle()));
  // Exactly one click is logged: the menu that the sub-menu came from closes too, but its own
  // routine is not called.
  ASSERT_EQ(m_clicks.size(), 1u);
  EXPECT_EQ(m_clicks[0].window, sub);
  EXPECT_EQ(m_clicks[0].item, 2);
  // A menu that closes otherwise takes its open sub-menu with it; the sub-menu closes on leaving
  // when the menu it came from does.
  EXPECT_FALSE(m_sub.close_on_leave());
  // The third argument turns on closing when the mouse leaves. The sub-menu was never told so
  // itself; it takes the setting over when it is opened from this menu.
  m_menu.popup(400, 400, true);
  display::headless::pump_messages();
  move_to(middle_of(m_menu, 2));
  ASSERT_TRUE(shown(sub));
  EXPECT_TRUE(m_sub.close_on_leave());
  m_menu.close(true);
  EXPECT_FALSE(shown(sub));
}

// An item without modifiers answers its key whatever is held, while an item with modifiers needs
// exactly that set, neither more nor less.
TEST_F(PopupMenuTest, MnemonicsChooseOnlyEnabledShownItemsWithExactlyTheirModifiers) {
  struct Case {
    const char* name;
    std::int32_t modifiers;  // of the item "&Save" (item 4)
    std::vector<win::UINT> held;
    std::int32_t chosen;  // 0: none, the menu stays open
  } cases[] = {
      {"the key alone", 0, {}, 4},
      {"any modifier for an item without any", 0, {win::VK_CONTROL}, 4},
      {"Ctrl for a Ctrl item", MENU_MOD_CTRL, {win::VK_CONTROL}, 4},
      {"Ctrl+Shift is not Ctrl", MENU_MOD_CTRL, {win::VK_CONTROL, win::VK_SHIFT}, 0},
      {"no modifier for a Ctrl item", MENU_MOD_CTRL, {}, 0},
      {"Shift+Alt is not Alt", MENU_MOD_ALT, {win::VK_SHIFT, win::VK_MENU}, 0},
      {"Alt for an Alt item", MENU_MOD_ALT, {win::VK_MENU}, 4},
      {"Ctrl+Shift for a Ctrl+Shift item", MENU_MOD_CTRL | MENU_MOD_SHIFT, {win::VK_CONTROL, win::VK_SHIFT}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PopupMenu menu;
    m_clicks.clear();
    // Three items share the letter S. The first is disabled and the second hidden, so the search
    // has to go past both and reach item 4.
    make_menu(menu, {"&Stop", "&Skip", "-", "&Save", "&Quit"});
    menu.disabled(1, true);
    menu.item_hidden(2, true);
    PopupMenuItem save = menu.item_record(4);
    save.shortcut_modifiers = c.modifiers;
    menu.item_record(4, save);
    menu.popup(400, 400);
    display::headless::pump_messages();
    // The virtual-key code of a letter is its upper-case character, so 'S' can be passed as it is.
    key('S', c.held);
    if (c.chosen == 0) {
      EXPECT_TRUE(m_clicks.empty());
      EXPECT_TRUE(shown(menu.window_handle()));
    } else {
      ASSERT_EQ(m_clicks.size(), 1u);
      EXPECT_EQ(m_clicks[0].item, c.chosen);
      EXPECT_FALSE(m_clicks[0].menu_was_visible);
    }
    menu.destroy_window();
  }
  // A lower-case mnemonic answers its letter's key.
  make_menu(m_menu, {"&sort"});
  m_clicks.clear();
  m_menu.popup(400, 400);
  display::headless::pump_messages();
  key('S');
  ASSERT_EQ(m_clicks.size(), 1u);
  EXPECT_EQ(m_clicks[0].item, 1);
}

TEST_F(PopupMenuTest, EscapeClosesTheMenuAndItsSubMenuChoosingNothing) {
  const win::HWND sub = make_menu(m_sub, {"x"});
  // "&E" would answer the key E, never Escape.
  make_menu(m_menu, {"&Exit", "more"});
  open_from_item(m_menu, 2, sub);
  m_menu.popup(400, 400);
  display::headless::pump_messages();
  move_to(middle_of(m_menu, 2));
  ASSERT_TRUE(shown(sub));
  // Shift+Escape comes first, since plain Escape closes both menus and would leave nothing to
  // test.
  key(win::VK_ESCAPE, {win::VK_SHIFT});
  EXPECT_TRUE(shown(m_menu.window_handle())) << "Shift+Escape is not Escape";
  key(win::VK_ESCAPE);
  EXPECT_TRUE(m_clicks.empty());
  EXPECT_FALSE(shown(m_menu.window_handle()));
  EXPECT_FALSE(shown(sub));
}

TEST_F(PopupMenuTest, WithCloseOnLeaveTheMenuClosesWhenTheMouseLeavesAfterHovering) {
  make_menu(m_menu, {"a", "b"});
  m_menu.popup(400, 400, true);
  display::headless::pump_messages();
  // Moved away before any hover: stays.
  display::headless::inject_mouse_move(middle_of(m_menu, 1));
  display::headless::inject_mouse_move({100, 100});
  display::headless::pump_messages();
  EXPECT_TRUE(shown(m_menu.window_handle()));
  move_to(middle_of(m_menu, 1));
  EXPECT_TRUE(m_menu.is_hovered());
  move_to({100, 100});
  EXPECT_FALSE(shown(m_menu.window_handle()));
  EXPECT_TRUE(m_clicks.empty());
}

TEST_F(PopupMenuTest, ABeforeCloseRoutineCanKeepTheMenuOpen) {
  make_menu(m_menu, {"a"});
  int asked = 0;
  bool keep = true;
  // The routine is asked on each plain close(). An answer other than 0 keeps the menu open, and
  // the next close() asks again.
  m_menu.set_before_close(support::make_routine([&](win::HWND) {
    ++asked;
    return keep ? 1 : 0;
  }));
  m_menu.popup(400, 400);
  display::headless::pump_messages();
  m_menu.close();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(shown(m_menu.window_handle()));
  keep = false;
  m_menu.close();
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(shown(m_menu.window_handle()));
}

// Phase 0 calls the hook before the menu handles a message, and phase 1 after. Releasing the
// button on an item hides the menu, so the hook finds it visible in phase 0 and hidden in phase 1.
TEST_F(PopupMenuTest, TheHookSeesMessagesBeforeOrAfterTheMenuAndTheCursorMessageSetsTheClassCursor) {
  for (const std::int32_t phase : {0, 1}) {
    SCOPED_TRACE(phase);
    PopupMenu menu;
    const win::HWND window = make_menu(menu, {"a"});
    std::vector<bool> visible_at_up;
    menu.set_message_hook(support::make_routine([&](win::HWND w, std::int32_t control, win::UINT message) {
                            EXPECT_EQ(w, window);
                            EXPECT_EQ(control, -1);
                            if (message == win::WM_LBUTTONUP) visible_at_up.push_back(shown(w));
                          }),
                          phase);
    menu.popup(400, 400);
    display::headless::pump_messages();
    click_at(middle_of(menu, 1));
    // The list has one element, so this also checks that the hook sees the release exactly once.
    EXPECT_EQ(visible_at_up, std::vector<bool>{phase == 0});
    menu.destroy_window();
  }
  make_menu(m_menu, {"a"});
  // SendMessageA returns only after the menu has handled the message, so the class cursor can be
  // read straight away.
  win::SendMessageA(m_menu.window_handle(), MSG_SET_CURSOR, 12, 0);
  EXPECT_EQ(win::GetClassLongA(m_menu.window_handle(), win::GCL_HCURSOR), load_system_cursor(12));
}

TEST_F(PopupMenuTest, TheCustomDrawRoutineIsOfferedTheMenusDrawing) {
  make_menu(m_menu, {"a", "b"});
  int offers = 0;
  m_menu.set_custom_draw(support::make_routine([&](win::HWND w) {
                           EXPECT_EQ(w, m_menu.window_handle());
                           ++offers;
                           return 0;
                         }),
                         1);
  m_menu.popup(400, 400);
  display::headless::pump_messages();
  // A single popup offers the drawing more than twice, so a custom draw routine must be ready for
  // repeated calls.
  EXPECT_GT(offers, 2);
  EXPECT_EQ(pixel(m_menu, 150, 16), WHITE) << "answered 0: the menu drew itself";
}

// --- Painting ---

TEST_F(PopupMenuTest, PaintsItsBackgroundSeparatorsAndDisabledTextInItsLook) {
  make_menu(m_menu, {"Enabled", "-", "Disabled"});
  m_menu.disabled(3, true);
  m_menu.set_style(PopupMenuStyle{.corner_radius = 5, .separator_colour = 0xECECEC, .separator_alpha = 255});
  m_menu.popup(400, 400);
  display::headless::pump_messages();
  const win::detail::OwnedImage image = display::headless::window_image(m_menu.window_handle());
  ASSERT_EQ(image.width, 180);
  ASSERT_EQ(image.height, 72);
  EXPECT_EQ(image.at(150, 15), WHITE);
  // The separator line (row t + h/2 - 1) in the separator colour; the rows beside it white.
  const std::uint32_t line = image.at(100, 30 + 4);
  EXPECT_EQ(line >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>(line & 0xFF), 0xEC, 4);
  EXPECT_EQ(line & 0xFF, (line >> 8) & 0xFF);
  EXPECT_EQ(image.at(100, 30 + 6), WHITE);
  // Outside the rounded corner nothing is drawn.
  EXPECT_EQ(image.at(0, 0) >> 24, 0u);
  // Text pixels: dark in the enabled item, only grey in the disabled one.
  auto darkest = [&](int top) {
    // Finds the lowest blue value in 28 rows from `top`, over the columns where the text lies. It
    // starts at 0xFF, which is also what plain white background gives. The disabled item's top is
    // 2 + 28 + 10 = 40.
    std::uint32_t least = 0xFF;
    for (int y = top; y < top + 28; ++y) {
      for (int x = 40; x < 120; ++x) least = std::min(least, image.at(x, y) & 0xFFu);
    }
    return least;
  };
  EXPECT_LT(darkest(2), 0x40u);
  EXPECT_GE(darkest(40), 0x50u);
  // The upper limit matters as much as the lower one: if no text were drawn at all, the darkest
  // value would be the background's 0xFF.
  EXPECT_LT(darkest(40), 0xC0u);
}

}  // namespace
}  // namespace toolkit
