// The drop-down list on the headless display and the virtual clock, driven by real injected input:
// its items, the layout of its box, the pop-up list opened by a click, rows picked with the mouse
// and with the keys, the order of its events, and where the pop-up opens near each screen edge.
#include "toolkit/listtable/drop_down_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/headless/headless.h"
#include "support/invoke.h"
#include "tests/toolkit/render/render_fixture.h"

namespace toolkit::testing {
namespace {

class DropDownListTest : public RenderTest {
 protected:
  // The box sits at (BOX_LEFT, BOX_TOP) of a 400 x 300 window at (100, 100) on the screen.
  static constexpr int BOX_LEFT = 20;
  static constexpr int BOX_TOP = 30;
  static constexpr int BOX_WIDTH = 150;
  static constexpr int BOX_HEIGHT = 26;
  static constexpr int ROW_HEIGHT = 24;
  // Longer than the double-click time, and than the pop-up's hide effect.
  static constexpr int SETTLE_MS = 600;
  static constexpr win::UINT KEY_UP = 0x26;
  static constexpr win::UINT KEY_DOWN = 0x28;
  static constexpr win::UINT KEY_RETURN = 0x0D;
  static constexpr win::UINT KEY_ESCAPE = 0x1B;

  DropDownListTest() { m_hwnd = make_window(400, 300, 0x000000); }
  ~DropDownListTest() override {
    // The routines hold this fixture: drop them before the window goes.
    for (DropDownList* d : {&m_drop}) {
      d->set_change_event({});
      d->set_select_event({});
      d->set_open_event({});
      d->set_close_event({});
    }
  }

  // A drop-down list with the items given, its pop-up opaque white, every event written to m_log.
  void make(bool list_only, const std::vector<std::string>& items = {"alpha", "beta", "gamma"},
            DropDownList::CreateOptions o = {}) {
    o.place.left = BOX_LEFT;
    o.place.top = BOX_TOP;
    o.place.width = BOX_WIDTH;
    o.place.height = BOX_HEIGHT;
    o.box.list_only = list_only;
    o.list.row_height = ROW_HEIGHT;
    ASSERT_NE(m_drop.create(m_hwnd, o), 0);
    m_drop.set_list_style(GridMode::None, false, 0xFFFFFF, 255, 0x808080);
    for (const std::string& text : items) m_drop.add_item(text);
    auto entry = [this](const char* name) {
      return support::make_routine([this, name](std::intptr_t, std::int32_t, std::int32_t item) {
        m_log += std::string(m_log.empty() ? "" : " ") + name;
        if (std::string(name) == "select") m_log += "(" + std::to_string(item) + ")";
        return 0;
      });
    };
    m_drop.set_change_event(entry("change"));
    m_drop.set_select_event(entry("select"));
    m_drop.set_open_event(entry("open"));
    m_drop.set_close_event(entry("close"));
    display::headless::pump_messages();
  }
  // A left click at a client point of a window, then time past a double click.
  void click_in(win::HWND hwnd, win::POINT at) {
    inject_mouse_move_at(hwnd, at.x, at.y);
    inject_left_button_at(hwnd, at.x, at.y, true);
    inject_left_button_at(hwnd, at.x, at.y, false);
    run_for(SETTLE_MS);
  }
  void click_box(int x = BOX_LEFT + 40) { click_in(m_hwnd, {x, BOX_TOP + BOX_HEIGHT / 2}); }
  void click_arrow() {
    const win::RECT& a = m_drop.button_area();
    click_in(m_hwnd, {BOX_LEFT + (a.left + a.right) / 2, BOX_TOP + (a.top + a.bottom) / 2});
  }
  void key(win::UINT code) {
    display::headless::inject_key(code, true);
    display::headless::inject_key(code, false);
    display::headless::pump_messages();
  }
  win::HWND popup() { return m_drop.list_window().hwnd(); }
  bool popup_shown() { return popup() != 0 && win::IsWindow(popup()) != 0 && win::IsWindowVisible(popup()) != 0; }
  win::RECT popup_rect() {
    win::RECT r{};
    win::GetWindowRect(popup(), &r);
    return r;
  }
  // A click on row `row` of the open pop-up.
  void click_row(std::int32_t row) {
    const win::RECT r = m_drop.list_table().item_rect(row);
    const win::RECT box = m_drop.list_table().get_bounds();
    click_in(popup(), {box.left + 30, box.top + (r.top + r.bottom) / 2});
  }
  std::string take_log() { return std::exchange(m_log, std::string()); }

  win::HWND m_hwnd = 0;
  DropDownList m_drop;
  std::string m_log;
};

TEST_F(DropDownListTest, ItemsAreInsertedClampedAndTheCurrentItemFollowsDeletion) {
  make(true, {});
  EXPECT_EQ(m_drop.current(), -1);
  EXPECT_EQ(m_drop.add_item("b"), 1);
  EXPECT_EQ(m_drop.add_item("a", {}, 7, 0), 1);  // index 0 inserts first
  EXPECT_EQ(m_drop.add_item("d", {}, 0, 9), 3);  // beyond the end appends
  EXPECT_EQ(m_drop.add_item("c", {}, 0, 3), 3);
  EXPECT_EQ(m_drop.add_item("e"), 5);
  std::string texts;
  for (std::int32_t i = 1; i <= m_drop.count(); ++i) texts += m_drop.item_text(i);
  EXPECT_EQ(texts, "abcde");
  EXPECT_EQ(m_drop.item_data(1), 7);
  EXPECT_EQ(m_drop.item_data(6), -1);
  EXPECT_EQ(m_drop.item_text(0), "");

  EXPECT_EQ(m_drop.current(0), 0);
  EXPECT_EQ(m_drop.current(), -1);
  EXPECT_EQ(m_drop.current(5), 5);
  EXPECT_EQ(m_drop.text(), "e");
  EXPECT_EQ(m_drop.delete_item(5), 4);  // the current last item goes: the new last is current
  EXPECT_EQ(m_drop.current(), 4);
  EXPECT_EQ(m_drop.delete_item(9), 4);
  m_drop.clear();
  EXPECT_EQ(m_drop.current(), -1);
  EXPECT_EQ(m_drop.text(), "e");  // the caption stays

  m_drop.add_item("only");
  m_drop.current(1);
  EXPECT_EQ(m_drop.delete_item(1), 0);
  EXPECT_EQ(m_drop.current(), 0);
}

TEST_F(DropDownListTest, FindTextMakesTheFirstItemWithThatBeginningCurrent) {
  make(true, {"gamma", "beta", "bravo"});
  EXPECT_EQ(m_drop.find_text(""), -1);
  EXPECT_EQ(m_drop.find_text("x"), -1);
  EXPECT_EQ(m_drop.current(), -1);
  EXPECT_EQ(m_drop.find_text("b"), 2);
  EXPECT_EQ(m_drop.current(), 2);
  EXPECT_EQ(m_drop.text(), "beta");
}

struct LayoutCase {
  int height;
  int button_size;
  bool icon;
  win::RECT icon_area, text_area, button_area;  // with W = 150 and a border of 1
};

TEST_F(DropDownListTest, TheBoxIsLaidOutIntoIconTextAndButton) {
  const LayoutCase cases[] = {
      {26, 0, false, {0, 0, 0, 0}, {2, 2, 130, 24}, {132, 5, 147, 21}},
      {26, 0, true, {2, 2, 24, 24}, {26, 2, 130, 24}, {132, 5, 147, 21}},
      {26, 24, false, {0, 0, 0, 0}, {2, 2, 122, 24}, {124, 1, 147, 25}},
      {10, 0, false, {0, 0, 0, 0}, {2, 2, 130, 18}, {132, 2, 147, 18}},  // raised to 20
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + " " + std::to_string(c.button_size) + " " + std::to_string(c.icon));
    DropDownList drop;
    DropDownList::CreateOptions o;
    o.place = {.left = 10, .top = 10, .width = 150, .height = c.height};
    o.box.button_size = c.button_size;
    o.box.list_only = true;
    if (c.icon) o.box.icon = solid_png(16, 16, 0xFF00FF00);
    ASSERT_NE(drop.create(m_hwnd, o), 0);
    auto same = [](const win::RECT& a, const win::RECT& b) {
      return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    EXPECT_TRUE(same(drop.icon_area(), c.icon_area));
    EXPECT_TRUE(same(drop.text_area(), c.text_area));
    EXPECT_TRUE(same(drop.button_area(), c.button_area));
    drop.destroy();
  }
}

TEST_F(DropDownListTest, TheWindowsEndTakesItemsAreasAndBoxSettingsAndKeepsTheListsLook) {
  make(true, {"alpha", "beta"}, {.box = {.max_list_height = 90, .icon = solid_png(16, 16, 0xFF00FF00)}});
  m_drop.current(2);
  m_drop.set_highlight(0x123456, 100, true);
  m_drop.set_list_font({.face = "Sized Face", .size = 17});
  ASSERT_NE(m_drop.text_area().right, 0);
  m_drop.fire_destroy();
  EXPECT_EQ(m_drop.count(), 0);
  EXPECT_EQ(m_drop.current(), 0);
  EXPECT_FALSE(m_drop.list_only());
  EXPECT_FALSE(m_drop.list_open());
  EXPECT_EQ(m_drop.max_list_height(), 0);
  EXPECT_EQ(m_drop.box_border_width(), 0);
  EXPECT_EQ(m_drop.highlight_colour(), 0);
  EXPECT_EQ(m_drop.highlight_alpha(), 0);
  EXPECT_TRUE(m_drop.box_icon().empty());
  for (const win::RECT& r : {m_drop.icon_area(), m_drop.text_area(), m_drop.button_area()}) {
    EXPECT_TRUE(r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0);
  }
  EXPECT_EQ(m_drop.list_row_height(), ROW_HEIGHT);
  EXPECT_EQ(m_drop.list_font().face, "Sized Face");
  EXPECT_EQ(m_drop.list_font().size, 17);
}

TEST_F(DropDownListTest, ThePopupIsAsHighAsItsRowsUpToTheLargestHeight) {
  make(true, {});
  DropDownList::CreateOptions o;
  o.place = {.left = 10, .top = 100, .width = 150, .height = 26};
  o.list.row_height = 34;
  ASSERT_NE(m_drop.create(m_hwnd, o), 0);  // created already: the new options apply
  EXPECT_EQ(m_drop.popup_height(), DROP_DOWN_EMPTY_LIST_HEIGHT);
  for (int i = 0; i < 3; ++i) m_drop.add_item("row");
  EXPECT_EQ(m_drop.popup_height(), 106);
  for (int i = 0; i < 17; ++i) m_drop.add_item("row");
  EXPECT_EQ(m_drop.popup_height(), 160);
}

TEST_F(DropDownListTest, AClickOpensTheListRightUnderTheBoxWithARowPerItem) {
  make(true);
  click_box();
  ASSERT_TRUE(m_drop.list_open());
  ASSERT_TRUE(popup_shown());
  EXPECT_EQ(take_log(), "open");
  const win::RECT r = popup_rect();
  EXPECT_EQ(r.left, 100 + BOX_LEFT);
  EXPECT_EQ(r.top, 100 + BOX_TOP + BOX_HEIGHT + 1);
  EXPECT_EQ(r.right - r.left, BOX_WIDTH);
  EXPECT_EQ(r.bottom - r.top, 3 * ROW_HEIGHT + 4);
  ListTable& table = m_drop.list_table();
  ASSERT_EQ(table.item_count(), 3);
  EXPECT_EQ(table.item_text(2), " beta");
  EXPECT_EQ(table.item_tip(2), "beta");
}

TEST_F(DropDownListTest, APickWithTheMouseMakesTheRowCurrentAndClosesTheList) {
  make(true);
  click_box();
  click_row(2);
  EXPECT_EQ(take_log(), "open select(2) close");
  EXPECT_EQ(m_drop.current(), 2);
  EXPECT_EQ(m_drop.text(), " beta");  // the row's text, with its leading space
  EXPECT_FALSE(m_drop.list_open());
  run_for(SETTLE_MS);
  EXPECT_FALSE(popup_shown());

  // Opened again, the current row is selected in the table.
  click_box();
  ASSERT_TRUE(m_drop.list_open());
  EXPECT_TRUE(m_drop.list_table().is_item_selected(2));
}

TEST_F(DropDownListTest, ThePopupTakesTheKeysEnterPicksAndEscapeCloses) {
  make(true);
  click_box();
  ASSERT_TRUE(m_drop.list_open());
  key(KEY_DOWN);
  key(KEY_DOWN);
  const std::int32_t row = m_drop.list_table().current_item();
  ASSERT_EQ(row, 2);  // the first arrow takes the first row
  key(KEY_RETURN);
  EXPECT_EQ(take_log(), "open select(" + std::to_string(row) + ") close");
  EXPECT_EQ(m_drop.current(), row);
  run_for(SETTLE_MS);

  click_box();
  ASSERT_TRUE(m_drop.list_open());
  key(KEY_DOWN);
  key(KEY_ESCAPE);
  EXPECT_EQ(take_log(), "open close");
  EXPECT_FALSE(m_drop.list_open());
  EXPECT_EQ(m_drop.current(), row);
}

TEST_F(DropDownListTest, TheArrowPointsDownWhileClosedAndUpWhileOpen) {
  make(true);
  // The grey arrow on the light box: its wide edge is at the top while closed, at the bottom
  // while open (the button area spans x 132 .. 147, y 5 .. 21 of the box).
  auto grey = [&](int x, int y) {
    return (display::headless::window_image(m_hwnd).at(BOX_LEFT + x, BOX_TOP + y) & 0xFF) < 0x90;
  };
  EXPECT_TRUE(grey(131, 11));
  EXPECT_FALSE(grey(131, 14));
  click_box();
  ASSERT_TRUE(m_drop.list_open());
  EXPECT_FALSE(grey(131, 11));
  EXPECT_TRUE(grey(131, 14));
}

TEST_F(DropDownListTest, AClickOnTheBoxWhileOpenClosesTheListAndDoesNotReopenIt) {
  make(true);
  click_box();
  ASSERT_TRUE(m_drop.list_open());
  click_box();
  EXPECT_FALSE(m_drop.list_open());
  run_for(SETTLE_MS);
  EXPECT_FALSE(popup_shown());
  EXPECT_EQ(take_log(), "open close");
  EXPECT_EQ(m_drop.current(), -1);

  // The next click opens it again; a click elsewhere on the window closes it, and the click
  // after that on the box is not taken for the closing one.
  click_box();
  EXPECT_TRUE(m_drop.list_open());
  click_in(m_hwnd, {300, 250});
  EXPECT_FALSE(m_drop.list_open());
  click_box();
  EXPECT_TRUE(m_drop.list_open());
  EXPECT_EQ(take_log(), "open close open");
}

TEST_F(DropDownListTest, AnEditableListOpensFromItsArrowAndAPickReachesTheEdit) {
  make(false);
  click_box();  // on the edit: no list
  EXPECT_FALSE(m_drop.list_open());
  click_arrow();
  ASSERT_TRUE(m_drop.list_open());
  click_row(3);
  EXPECT_EQ(take_log(), "open change select(3) close");
  EXPECT_EQ(m_drop.inner_edit().text(), " gamma");
  EXPECT_EQ(m_drop.text(), " gamma");
  EXPECT_EQ(m_drop.current(), 3);
}

// The inner edit's right-up event, given before the box is made, reaches the edit it makes, with
// the point in the host window and the key state.
TEST_F(DropDownListTest, TheInnerEditsRightUpEventReachesTheEdit) {
  std::vector<std::int32_t> seen;
  m_drop.when_edit_right_up([&seen](std::int32_t x, std::int32_t y, std::int32_t key_state) {
    seen = {x, y, key_state};
  });
  make(false);
  const win::POINT at{BOX_LEFT + 40, BOX_TOP + BOX_HEIGHT / 2};
  inject_mouse_move_at(m_hwnd, at.x, at.y);
  display::headless::inject_mouse_button(screen(m_hwnd, at.x, at.y), display::input::Button::Right, true);
  display::headless::inject_mouse_button(screen(m_hwnd, at.x, at.y), display::input::Button::Right, false);
  display::headless::pump_messages();
  EXPECT_EQ(seen, (std::vector<std::int32_t>{at.x, at.y, 0}));
  // The routine holds this test's locals.
  m_drop.when_edit_right_up({});
  m_drop.inner_edit().set_right_up_handler({});
}

TEST_F(DropDownListTest, ClicksIgnoredNeverOpenTheList) {
  make(true);
  m_drop.set_clicks_ignored(true);
  click_box();
  click_arrow();
  EXPECT_FALSE(m_drop.list_open());
  EXPECT_EQ(take_log(), "");
}

TEST_F(DropDownListTest, CloseDropDownOnAClosedListStillTellsOfTheClose) {
  make(true);
  m_drop.close_drop_down();
  EXPECT_EQ(take_log(), "close");
  EXPECT_FALSE(m_drop.list_open());
}

// Where the pop-up opens, for a 150 x 100 pop-up and a 150 x 26 box on a 1920 x 1080 screen.
struct PlacementCase {
  const char* name;
  win::RECT work;
  win::RECT box;
  win::POINT origin;
  bool above;
};

TEST(DropDownPlacement, ThePopupOpensBelowElseAboveAndStaysInsideTheWorkArea) {
  const PlacementCase cases[] = {
      {"room below", {0, 0, 1920, 1040}, {100, 100, 250, 126}, {100, 127}, false},
      {"taskbar at the bottom", {0, 0, 1920, 1040}, {100, 1000, 250, 1026}, {100, 900}, true},
      {"taskbar at the top", {0, 40, 1920, 1080}, {100, 42, 250, 68}, {100, 69}, false},
      {"top edge, no room above either", {0, 40, 1920, 1080}, {100, 1000, 250, 1026}, {100, 900}, true},
      {"taskbar on the left", {60, 0, 1920, 1080}, {20, 100, 170, 126}, {60, 127}, false},
      {"taskbar on the right", {0, 0, 1860, 1080}, {1800, 100, 1950, 126}, {1710, 127}, false},
      {"just fits below", {0, 0, 1920, 1040}, {100, 913, 250, 939}, {100, 940}, false},
      {"one pixel short below", {0, 0, 1920, 1040}, {100, 914, 250, 940}, {100, 814}, true},
      {"neither fits: more room above", {0, 0, 1920, 180}, {100, 90, 250, 116}, {100, 0}, true},
      {"neither fits: more room below", {0, 0, 1920, 180}, {100, 60, 250, 86}, {100, 80}, false},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DropDownPlacement p = place_drop_down(c.box, {150, 100}, c.work);
    EXPECT_EQ(p.origin.x, c.origin.x);
    EXPECT_EQ(p.origin.y, c.origin.y);
    EXPECT_EQ(p.above, c.above);
  }
}

TEST_F(DropDownListTest, ABoxAboveABottomTaskbarOpensItsListAboveAndRollsItDownOnClose) {
  // The window's box lies at screen y 130 .. 156; a work area ending at 200 leaves no room below.
  display::headless::set_screen({1920, 1080}, {0, 0, 1920, 200});
  make(true);
  click_box();
  ASSERT_TRUE(popup_shown());
  const win::RECT r = popup_rect();
  EXPECT_EQ(r.bottom, 100 + BOX_TOP);
  EXPECT_EQ(r.top, 100 + BOX_TOP - (3 * ROW_HEIGHT + 4));
  EXPECT_EQ(m_drop.list_window().fields().hide_effect, DROP_DOWN_HIDE_DOWN);
}

TEST_F(DropDownListTest, ThePopupKeepsItsVerticalBarWhenAskedEvenWithEveryRowInView) {
  make(true, {"alpha", "beta", "gamma"}, {.vscroll = true});
  click_box();
  ASSERT_TRUE(m_drop.list_open());
  const ListTable& table = m_drop.list_table();
  EXPECT_FALSE(table.geometry().vscroll_shown);
  EXPECT_TRUE(table.geometry().keep_vscroll);
  EXPECT_NE(table.vscroll().is_visible(), 0);
}

TEST_F(DropDownListTest, ThePopupsTableTakesTheListLookGiven) {
  make(true, {"alpha", "beta", "gamma"},
       {.list = {.scroll_thickness = 9, .scroll_colour = 0x112233, .grid_colour = 0x445566, .width_extra = 30}});
  m_drop.set_list_style(GridMode::Rows, false, 0xFFFFFF, 255, 0x808080);
  click_box();
  ASSERT_TRUE(m_drop.list_open());
  const ListTable& table = m_drop.list_table();
  win::RECT area{};
  win::GetClientRect(popup(), &area);
  EXPECT_EQ(table.get_bounds().right - table.get_bounds().left, area.right - area.left + 30);
  EXPECT_EQ(table.geometry().vscroll_inset, 9 + 30);
  EXPECT_EQ(table.vscroll().get_bounds().right - table.vscroll().get_bounds().left, 9);
  EXPECT_EQ(table.colours().grid_colour, 0x445566);
}

TEST_F(DropDownListTest, TheArrowKeysKeepTheCurrentRowInViewSoEnterPicksARowInSight) {
  std::vector<std::string> items;
  for (int i = 1; i <= 12; ++i) items.push_back("item " + std::to_string(i));
  make(true, items);
  click_box();
  ASSERT_TRUE(m_drop.list_open());
  ListTable& table = m_drop.list_table();
  const auto in_sight = [&table](std::int32_t row) {
    const win::RECT r = table.item_rect(row);
    return r.bottom > r.top && r.top >= 0 && r.bottom <= table.height();
  };
  // Down past the last row in view (the first arrow takes row 1), then back up.
  for (std::int32_t row = 1; row <= 10; ++row) {
    key(KEY_DOWN);
    ASSERT_EQ(table.current_item(), row);
    EXPECT_TRUE(in_sight(row)) << row;
  }
  for (std::int32_t row = 9; row >= 1; --row) {
    key(KEY_UP);
    ASSERT_EQ(table.current_item(), row);
    EXPECT_TRUE(in_sight(row)) << row;
  }
  for (int i = 0; i < 9; ++i) key(KEY_DOWN);
  ASSERT_TRUE(in_sight(10));
  take_log();
  key(KEY_RETURN);
  EXPECT_EQ(take_log(), "select(10) close");
  EXPECT_EQ(m_drop.current(), 10);
}

}  // namespace
}  // namespace toolkit::testing
