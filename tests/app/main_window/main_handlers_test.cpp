// The main window's handlers driven as the user drives them, by injected mouse input on the
// headless desktop: the title strip under the mouse, the caption buttons, the menu, the lock, the
// stop and start of the spectrum, the notification-area icon and the help link.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/program/main_items.h"
#include "tests/app/main_window/main_window_fixture.h"
#include "toolkit/controls/tool_bar.h"
#include "toolkit/core/message_loops.h"
#include "toolkit/window/window_commands.h"

namespace app::testing {
namespace {

class MainHandlersTest : public MainWindowTest {
 protected:
  void SetUp() override {
    start_program();
    ASSERT_NE(win::IsWindowVisible(main_hwnd()), 0);
  }
  // The middle of caption button `button` on the screen (the title strip shows under the mouse).
  static win::POINT caption_button(std::int32_t button) {
    toolkit::ToolBar& bar = program().main.caption_buttons;
    const win::RECT b = bar.button_rect(button);
    const win::RECT at = bar.get_bounds();
    return on_screen(at.left + (b.left + b.right) / 2, at.top + (b.top + b.bottom) / 2);
  }
  static void click_caption_button(std::int32_t button) {
    move_to(on_screen(300, 200));
    click_at(caption_button(button));
  }
  // The main menu opened by a right click in the middle of the window.
  static void open_menu_on_window() { right_click_at(on_screen(325, 250)); }
  static void open_menu_from_tray() {
    ASSERT_TRUE(headless::click_tray_icon(main_hwnd(), toolkit::TRAY_ICON_ID, win::WM_RBUTTONDOWN));
    headless::pump_messages();
  }
  static void click_tray_left() {
    ASSERT_TRUE(headless::click_tray_icon(main_hwnd(), toolkit::TRAY_ICON_ID, win::WM_LBUTTONDOWN));
    headless::pump_messages();
  }
  // A notification area comes back: the icon, added again, parks the centred window and brings it
  // back.
  static void icon_parks_and_brings_back(win::HWND hwnd, const win::RECT& centred) {
    headless::set_tray_available(true);
    headless::recreate_tray();
    headless::pump_messages();
    ASSERT_TRUE(tray_icon_shown());
    click_tray_left();
    EXPECT_EQ(window_rect(hwnd).left, -1920);
    click_tray_left();
    EXPECT_EQ(window_rect(hwnd), centred);
  }
};

TEST_F(MainHandlersTest, TheTitleStripShowsWhileTheMouseIsOverTheWindow) {
  MainWindow& m = program().main;
  EXPECT_EQ(m.title_strip.visible(), 0);
  move_to(on_screen(300, 200));
  EXPECT_EQ(m.title_strip.visible(), 1);
  EXPECT_EQ(m.caption_buttons.visible(), 1);
  move_to({100, 100});
  EXPECT_EQ(m.title_strip.visible(), 0);
  EXPECT_EQ(m.caption_buttons.visible(), 0);
}

TEST_F(MainHandlersTest, RightClicksOnTheWindowAndOnTheTitleStripOpenTheMenuAtThePointer) {
  toolkit::PopupMenu& menu = program().main.menu;
  for (const win::POINT at : {on_screen(325, 250), on_screen(300, 25)}) {
    right_click_at(at);
    ASSERT_FALSE(menu.is_hidden());
    const win::RECT r = window_rect(menu.window_handle());
    EXPECT_EQ(r.left, at.x);
    EXPECT_EQ(r.top, at.y);
    menu.close(true);
    headless::pump_messages();
  }
}

TEST_F(MainHandlersTest, TheCaptionButtonsOpenTheMenuAndParkTheWindowOffTheLeftEdge) {
  const win::RECT before = window_rect(main_hwnd());
  click_caption_button(CAPTION_BUTTON_MENU);
  EXPECT_FALSE(program().main.menu.is_hidden());
  program().main.menu.close(true);
  headless::pump_messages();

  click_caption_button(CAPTION_BUTTON_PARK);
  const win::RECT parked = window_rect(main_hwnd());
  EXPECT_EQ(parked.left, -1920);
  EXPECT_EQ(parked.top, before.top);
  EXPECT_EQ(parked.right - parked.left, 650);
  EXPECT_NE(win::IsWindowVisible(main_hwnd()), 0);
  EXPECT_EQ(win::IsIconic(main_hwnd()), 0);
  // The notification-area icon brings it back to the middle of the screen.
  click_tray_left();
  EXPECT_EQ(window_rect(main_hwnd()).left, (1920 - 650) / 2);
  EXPECT_FALSE(quit_posted());
}

TEST_F(MainHandlersTest, TheCloseButtonAndTheExitItemHideTheWindowRemoveTheIconAndEndTheLoop) {
  for (const bool from_menu : {false, true}) {
    SCOPED_TRACE(from_menu ? "exit item" : "close button");
    if (from_menu) {
      // A second program run in the same test: the window shown again with its icon.
      program().main.window.set_visible(1);
      ASSERT_TRUE(program().main.add_tray_icon());
      open_menu_on_window();
      choose_menu_item(MENU_EXIT);
    } else {
      // The program's own loop takes the click and ends.
      move_to(on_screen(300, 200));
      move_to(caption_button(CAPTION_BUTTON_CLOSE));
      headless::inject_click(caption_button(CAPTION_BUTTON_CLOSE));
      EXPECT_EQ(toolkit::run_message_loop(), 0u);
    }
    EXPECT_EQ(win::IsWindowVisible(main_hwnd()), 0);
    EXPECT_FALSE(tray_icon_shown());
    EXPECT_FALSE(has_timer(TIMER_SPECTRUM));
    if (from_menu) {
      EXPECT_TRUE(quit_posted());
    }
  }
}

TEST_F(MainHandlersTest, LockingLetsClicksThroughAndUnlockingFromTheTrayMenuRestoresTheExactStyle) {
  const win::HWND hwnd = main_hwnd();
  toolkit::PopupMenu& menu = program().main.menu;
  // A style bit of the program's own beside the usual ones must come back too.
  win::SetWindowLongA(hwnd, win::GWL_EXSTYLE, static_cast<win::LONG>(ex_style(hwnd) | win::WS_EX_TOPMOST));
  const win::DWORD before = ex_style(hwnd);

  open_menu_on_window();
  choose_menu_item(MENU_LOCK);
  EXPECT_EQ(menu.item_text(MENU_LOCK), MENU_UNLOCK_TEXT);
  EXPECT_EQ(ex_style(hwnd), before | win::WS_EX_TRANSPARENT | win::WS_EX_LAYERED);
  EXPECT_EQ(static_cast<win::DWORD>(win::GetPropA(hwnd, PROP_STYLE_BEFORE_LOCK)), before);
  ASSERT_TRUE(headless::window_state(hwnd).has_value());
  EXPECT_TRUE(headless::window_state(hwnd)->click_through);

  // The window lets the mouse through: a right click on it opens nothing.
  open_menu_on_window();
  EXPECT_TRUE(menu.is_hidden());

  // The icon's menu offers unlocking and gives the window back exactly as it was.
  open_menu_from_tray();
  EXPECT_EQ(menu.item_text(MENU_LOCK), MENU_UNLOCK_TEXT);
  choose_menu_item(MENU_LOCK);
  EXPECT_EQ(menu.item_text(MENU_LOCK), MENU_LOCK_TEXT);
  EXPECT_EQ(ex_style(hwnd), before);
  EXPECT_EQ(win::GetPropA(hwnd, PROP_STYLE_BEFORE_LOCK), 0u);
  EXPECT_FALSE(headless::window_state(hwnd)->click_through);
  open_menu_on_window();
  EXPECT_FALSE(menu.is_hidden());
}

TEST_F(MainHandlersTest, UnlockingAWindowNeverLockedTakesOnlyTheClickThroughAway) {
  const win::HWND hwnd = main_hwnd();
  const win::DWORD style = ex_style(hwnd);
  win::SetWindowLongA(hwnd, win::GWL_EXSTYLE, static_cast<win::LONG>(style | win::WS_EX_TRANSPARENT));
  set_click_through(hwnd, false);
  EXPECT_EQ(ex_style(hwnd), style);
}

TEST_F(MainHandlersTest, TheSpectrumItemStopsAndStartsTheSpectrum) {
  EXPECT_TRUE(program().main.spectrum_running());
  open_menu_on_window();
  choose_menu_item(MENU_SPECTRUM);
  EXPECT_FALSE(program().main.spectrum_running());
  EXPECT_FALSE(has_timer(TIMER_SPECTRUM));
  open_menu_on_window();
  choose_menu_item(MENU_SPECTRUM);
  EXPECT_TRUE(program().main.spectrum_running());
  EXPECT_TRUE(has_timer(TIMER_SPECTRUM));
  ASSERT_TRUE(program().main.start_spectrum());
  // The separator is no command.
  open_menu_on_window();
  program().main.on_menu(program().main.menu.window_handle(), MENU_SEPARATOR);
  EXPECT_TRUE(program().main.spectrum_running());
}

TEST_F(MainHandlersTest, ClicksOfAnotherMenuAndOtherButtonsDoNothing) {
  const win::RECT before = window_rect(main_hwnd());
  toolkit::PopupMenu other;
  other.create(main_hwnd());
  MainWindow& m = program().main;
  m.on_menu(other.window_handle(), MENU_EXIT);
  m.on_menu(0, MENU_EXIT);
  m.on_caption_button(CAPTION_BUTTON_CLOSE + 1);
  m.on_caption_button(0);
  EXPECT_NE(win::IsWindowVisible(main_hwnd()), 0);
  EXPECT_EQ(window_rect(main_hwnd()), before);
  EXPECT_FALSE(quit_posted());
  other.destroy_window();
}

TEST_F(MainHandlersTest, TheIconsLeftButtonParksACentredWindowAndCentresAnyOther) {
  struct Case {
    std::int32_t width;
    std::int32_t left;
    std::int32_t expected;
  };
  // 651 wide: the centred edge is the truncated (1920 - 651) / 2 = 634.
  for (const Case c : {Case{650, 635, -1920}, Case{650, -1920, 635}, Case{650, 100, 635}, Case{651, 634, -1920},
                       Case{651, 0, 634}}) {
    SCOPED_TRACE(c.width * 10000 + c.left);
    toolkit::set_bounds(program().main.window, {.left = c.left, .width = c.width});
    const std::int32_t top = window_rect(main_hwnd()).top;
    click_tray_left();
    EXPECT_EQ(window_rect(main_hwnd()).left, c.expected);
    EXPECT_EQ(window_rect(main_hwnd()).top, top);
  }
}

// A window the window manager iconified (its answer comes as the system command, as the X back end
// posts it), centred or parked before: the icon's left click brings it back, centred and shown.
TEST_F(MainHandlersTest, TheIconsLeftButtonBringsBackAnIconifiedWindowCentred) {
  const win::HWND hwnd = main_hwnd();
  const win::RECT centred = window_rect(hwnd);
  for (const std::int32_t left : {centred.left, -1920}) {
    SCOPED_TRACE(left);
    toolkit::set_bounds(program().main.window, {.left = left});
    win::PostMessageA(hwnd, win::WM_SYSCOMMAND, win::SC_MINIMIZE, 0);
    headless::pump_messages();
    ASSERT_NE(win::IsIconic(hwnd), 0);
    click_tray_left();
    EXPECT_EQ(win::IsIconic(hwnd), 0);
    EXPECT_NE(win::IsWindowVisible(hwnd), 0);
    ASSERT_TRUE(headless::window_state(hwnd).has_value());
    EXPECT_EQ(headless::window_state(hwnd)->show_state, win::SW_SHOWNORMAL);
    EXPECT_EQ(window_rect(hwnd), centred);
    // It is the centred window again: the next click parks it.
    click_tray_left();
    EXPECT_EQ(window_rect(hwnd).left, -1920);
  }
}

TEST_F(MainHandlersTest, TheTrayMenuOpensBelowTheFittedPlace) {
  open_menu_from_tray();
  toolkit::PopupMenu& menu = program().main.menu;
  ASSERT_FALSE(menu.is_hidden());
  const win::RECT r = window_rect(menu.window_handle());
  win::POINT cursor{};
  win::GetCursorPos(&cursor);
  const win::POINT fitted = toolkit::place_popup_menu(cursor, {r.right - r.left, r.bottom - r.top}, {0, 0, 1920, 1040},
                                                      TRAY_MENU_OFFSET);
  EXPECT_EQ(r.left, fitted.x);
  EXPECT_EQ(r.top, fitted.y);
}

TEST_F(MainHandlersTest, TheHelpItemOpensOnlyWebAddressesAndElseTheHomePage) {
  struct Case {
    const char* help_link;
    const char* home_page;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {"https://help.maker.example/guide", "www.maker.example", {"https://help.maker.example/guide"}},
      {"http://help.maker.example/", "", {"http://help.maker.example/"}},
      {"", "www.maker.example", {"https://www.maker.example"}},
      {"", "http://www.maker.example/home", {"http://www.maker.example/home"}},
      // Never a command line: anything but a web address is refused for the home page.
      {"calc.exe & rm -rf ~", "www.maker.example", {"https://www.maker.example"}},
      {"file:///etc/passwd", "www.maker.example", {"https://www.maker.example"}},
      {"https://help.maker.example/a b", "www.maker.example", {"https://www.maker.example"}},
      {"javascript:alert(1)", "", {}},
      {"", "bad host name", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.help_link);
    headless::reset_dialogs();
    program().remote.help_link = c.help_link;
    program().constants.home_page_host = c.home_page;
    open_menu_on_window();
    choose_menu_item(MENU_HELP);
    EXPECT_EQ(headless::opened_links(), c.opened);
  }
}

TEST_F(MainHandlersTest, TheIconIsAddedAgainWhenTheNotificationAreaComesBack) {
  ASSERT_TRUE(tray_icon_shown());
  headless::recreate_tray();
  headless::pump_messages();
  ASSERT_TRUE(tray_icon_shown());
  // It still reaches the window: a parked window comes back through it.
  click_caption_button(CAPTION_BUTTON_PARK);
  click_tray_left();
  EXPECT_EQ(window_rect(main_hwnd()).left, 635);
  EXPECT_FALSE(has_timer(TIMER_TRAY_RETRY));
}

// A window parked or locked while the icon showed is not left out of reach when the notification
// area goes away: it comes back centred and takes clicks; the icon is added again once a
// notification area is back, and parks and unlocks as before.
TEST_F(MainHandlersTest, AParkedOrLockedWindowComesBackWhenTheNotificationAreaGoesAway) {
  const win::HWND hwnd = main_hwnd();
  toolkit::PopupMenu& menu = program().main.menu;
  const win::RECT centred = window_rect(hwnd);
  const win::DWORD style = ex_style(hwnd);
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "locked" : "parked");
    if (locked) {
      open_menu_on_window();
      choose_menu_item(MENU_LOCK);
      ASSERT_TRUE(headless::window_state(hwnd)->click_through);
    } else {
      click_caption_button(CAPTION_BUTTON_PARK);
      ASSERT_EQ(window_rect(hwnd).left, -1920);
    }
    move_to({100, 100});
    headless::remove_tray();
    headless::pump_messages();
    EXPECT_EQ(window_rect(hwnd), centred);
    EXPECT_EQ(ex_style(hwnd), style);
    EXPECT_FALSE(headless::window_state(hwnd)->click_through);
    EXPECT_EQ(menu.item_text(MENU_LOCK), MENU_LOCK_TEXT);
    EXPECT_FALSE(tray_icon_shown());

    ASSERT_NO_FATAL_FAILURE(icon_parks_and_brings_back(hwnd, centred));
  }
}

// The screen made smaller under the main window (a smaller mode: 1280 x 720 above a 40-pixel
// taskbar): a window a person can no longer grab comes back wholly onto the screen; one parked at
// an edge by auto-hide stays parked at that edge, hidden as it was, along the work area (whether
// auto-hide is still on or was switched off while it was parked), and the ticks after leave it
// there; one parked away by the park button stays a screen's width beyond the left edge; one the
// user can still grab stays where it is.
TEST_F(MainHandlersTest, OnASmallerScreenTheWindowComesBackWholeOrStaysParkedWhereItWas) {
  constexpr win::SIZE kSmallScreen{1280, 720};
  constexpr win::RECT kSmallWorkArea{0, 0, 1280, 680};
  struct Case {
    const char* what;
    bool auto_hide;
    std::function<void()> place;
    win::POINT after;
  };
  const auto at = [](std::int32_t left, std::int32_t top) {
    return [left, top] { toolkit::set_bounds(program().main.window, {.left = left, .top = top}); };
  };
  const Case cases[] = {
      {"dragged onto the part that goes", false, at(1535, 880), {630, 360}},
      {"60 pixels of it left on the screen", false, at(1220, 100), {630, 100}},
      {"a grab's worth left on the screen", false, at(1180, 100), {1180, 100}},
      {"on the smaller screen already", false, at(100, 100), {100, 100}},
      {"parked at the left edge", true, at(2 - 650, 900), {2 - 650, 360}},
      {"parked at the right edge", true, at(1918, 300), {1278, 300}},
      {"parked at the right edge, below the new bottom", true, at(1918, 900), {1278, 360}},
      {"parked at the top edge", true, at(1000, 2 - 320), {629, 2 - 320}},
      {"left parked at the left edge with auto-hide off", false, at(2 - 650, 900), {2 - 650, 360}},
      {"left parked at the right edge with auto-hide off", false, at(1918, 300), {1278, 300}},
      {"parked by the park button", false, [] { click_caption_button(CAPTION_BUTTON_PARK); }, {-1280, 360}},
  };
  const win::HWND hwnd = main_hwnd();
  const win::RECT centred = window_rect(hwnd);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headless::set_screen({1920, 1080}, {0, 0, 1920, 1040});
    toolkit::set_bounds(program().main.window, {.left = centred.left, .top = centred.top});
    headless::pump_messages();
    program().main.set_auto_hide(c.auto_hide);
    c.place();
    headless::move_pointer_unseen({100, 600});
    headless::run_for(300);
    headless::set_screen(kSmallScreen, kSmallWorkArea);
    headless::run_for(300);
    const win::RECT r = window_rect(hwnd);
    EXPECT_EQ(std::make_pair(r.left, r.top), std::make_pair(c.after.x, c.after.y));
    EXPECT_EQ(r.right - r.left, 650);
    program().main.set_auto_hide(false);
    // Brought back by the icon, wholly on the screen, whatever took it away.
    click_tray_left();
    const win::RECT shown = window_rect(hwnd);
    EXPECT_EQ(shown.left, centred_left(650));
    EXPECT_GE(shown.top, kSmallWorkArea.top);
    EXPECT_LE(shown.bottom, kSmallWorkArea.bottom);
  }
  headless::set_screen({1920, 1080}, {0, 0, 1920, 1040});
}

// The icon's left click brings a window that stands partly below the screen (a window manager
// that keeps part of every window on the screen leaves it so when the screen gets smaller) wholly
// onto the work area, centred: it parks only a centred window that is wholly there.
TEST_F(MainHandlersTest, TheIconsLeftButtonBringsAWindowPartlyBelowTheScreenWhollyOntoIt) {
  const win::HWND hwnd = main_hwnd();
  for (const std::int32_t left : {635, 100}) {
    SCOPED_TRACE(left);
    toolkit::set_bounds(program().main.window, {.left = left, .top = 1040 - 32});
    click_tray_left();
    EXPECT_EQ(window_rect(hwnd), (win::RECT{635, 1040 - 320, 635 + 650, 1040}));
    click_tray_left();
    EXPECT_EQ(window_rect(hwnd).left, -1920);
    click_tray_left();
    EXPECT_EQ(window_rect(hwnd), (win::RECT{635, 1040 - 320, 635 + 650, 1040}));
  }
}

// The grid styles cut the bars with stripes of the window's background: a stripe is part of the
// spectrum, and a right press on it opens the menu at the pointer as one on the bars or between
// them does, over the upper bars and the lower ones.
class GridStripesTest : public MainWindowTest {
 protected:
  void SetUp() override {
    store({{"fanys", "5"}});
    start_program();
    ASSERT_NE(win::IsWindowVisible(main_hwnd()), 0);
  }
};

TEST_F(GridStripesTest, ARightPressOnAStripeOpensTheMenuAsOneOnTheBarsDoes) {
  MainWindow& m = program().main;
  toolkit::PopupMenu& menu = m.menu;
  // Over the upper bars and over the lower ones.
  for (const std::size_t stripe : {std::size_t{1}, std::size_t{12}, std::size_t{18}, std::size_t{30}}) {
    SCOPED_TRACE(stripe);
    ASSERT_EQ(m.grid_stripes[stripe].visible(), 1);
    const win::RECT r = m.grid_stripes[stripe].get_bounds();
    for (const int y : {static_cast<int>(r.top), static_cast<int>(r.bottom) - 1}) {
      // Apart by more than a double click's time.
      headless::run_for(1000);
      const win::POINT at = on_screen(325, y);
      right_click_at(at);
      ASSERT_FALSE(menu.is_hidden()) << "no menu from row " << y;
      EXPECT_EQ(window_rect(menu.window_handle()).left, at.x);
      EXPECT_EQ(window_rect(menu.window_handle()).top, at.y);
      menu.close(true);
      headless::pump_messages();
    }
  }
}

// A window manager keeps part of every window on the screen: it holds a parked window elsewhere
// than the place parking asked for, and says so. The window is still parked, and comes back
// centred when the notification area goes away; one the icon brought back stays where it is.
TEST_F(MainHandlersTest, AParkedWindowComesBackWhereverTheWindowManagerKeepsIt) {
  const win::HWND hwnd = main_hwnd();
  const win::RECT centred = window_rect(hwnd);
  const int width = centred.right - centred.left;
  const int height = centred.bottom - centred.top;
  click_caption_button(CAPTION_BUTTON_PARK);
  ASSERT_EQ(window_rect(hwnd).left, -1920);
  move_to({100, 100});
  // Where openbox keeps it: a tenth of it on the screen.
  const win::RECT kept{-585, centred.top, -585 + width, centred.top + height};
  display::input::window_moved(hwnd, kept);
  headless::pump_messages();
  ASSERT_EQ(window_rect(hwnd), kept);
  headless::remove_tray();
  headless::pump_messages();
  EXPECT_EQ(window_rect(hwnd), centred);

  // Brought back by the icon before the notification area goes: nothing moves it then.
  ASSERT_NO_FATAL_FAILURE(icon_parks_and_brings_back(hwnd, centred));
  win::SetWindowPos(hwnd, 0, 40, 50, 0, 0, win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
  headless::remove_tray();
  headless::pump_messages();
  EXPECT_EQ(window_rect(hwnd).left, 40);
  EXPECT_EQ(window_rect(hwnd).top, 50);
}

// Where no notification area shows the icon, nothing would bring a parked or locked window back:
// parking minimises it where a window manager's task list gives it back and is refused where none
// runs, and locking is refused; the toast says why, and the window stays where it is and takes
// clicks. Once the icon is back, both work as before.
TEST_F(MainHandlersTest, WithoutTheIconParkingMinimisesOrIsRefusedAndLockingIsRefused) {
  const win::HWND hwnd = main_hwnd();
  toolkit::PopupMenu& menu = program().main.menu;
  for (const bool window_manager : {true, false}) {
    SCOPED_TRACE(window_manager ? "a window manager runs" : "no window manager");
    headless::set_window_manager_running(window_manager);
    headless::set_tray_available(false);
    const win::RECT before = window_rect(hwnd);
    const win::DWORD style = ex_style(hwnd);

    EXPECT_EQ(toast_during([] { click_caption_button(CAPTION_BUTTON_PARK); }),
              window_manager ? std::string() : std::string(PARK_REFUSED_TEXT));
    EXPECT_EQ(win::IsIconic(hwnd) != 0, window_manager);
    EXPECT_NE(win::IsWindowVisible(hwnd), 0);
    if (window_manager) {
      ASSERT_TRUE(headless::window_state(hwnd).has_value());
      EXPECT_EQ(headless::window_state(hwnd)->show_state, win::SW_SHOWMINIMIZED);
      // The task list's click gives it back.
      win::PostMessageA(hwnd, win::WM_SYSCOMMAND, win::SC_RESTORE, 0);
      headless::pump_messages();
      EXPECT_EQ(win::IsIconic(hwnd), 0);
    }
    EXPECT_EQ(window_rect(hwnd), before);

    EXPECT_EQ(toast_during([] {
                open_menu_on_window();
                choose_menu_item(MENU_LOCK);
              }),
              std::string(LOCK_REFUSED_TEXT));
    EXPECT_EQ(menu.item_text(MENU_LOCK), MENU_LOCK_TEXT);
    EXPECT_EQ(ex_style(hwnd), style);
    EXPECT_FALSE(headless::window_state(hwnd)->click_through);
    open_menu_on_window();
    EXPECT_FALSE(menu.is_hidden());
    menu.close(true);
    headless::pump_messages();

    // The icon is put back as soon as the notification area takes it, and then parks and unlocks.
    headless::set_tray_available(true);
    headless::run_for(TRAY_RETRY_INTERVAL_MS);
    EXPECT_FALSE(has_timer(TIMER_TRAY_RETRY));
    click_caption_button(CAPTION_BUTTON_PARK);
    EXPECT_EQ(window_rect(hwnd).left, -1920);
    click_tray_left();
    EXPECT_EQ(window_rect(hwnd), before);
    open_menu_on_window();
    choose_menu_item(MENU_LOCK);
    EXPECT_EQ(menu.item_text(MENU_LOCK), MENU_UNLOCK_TEXT);
    open_menu_from_tray();
    choose_menu_item(MENU_LOCK);
    EXPECT_EQ(ex_style(hwnd), style);
  }
}

// The notification area refuses the icon at start (it has not started yet): the icon comes as
// soon as it is there, by the retry timer or at its announcement, and then reaches the window.
TEST_F(MainWindowTest, AnIconRefusedAtStartIsAddedOnceTheNotificationAreaTakesIt) {
  for (const bool announced : {false, true}) {
    SCOPED_TRACE(announced ? "announced" : "retried");
    headless::set_tray_available(false);
    if (announced) {
      program().main.tray_icon.remove();
      ASSERT_FALSE(program().main.add_tray_icon());
    } else {
      start_program();
    }
    EXPECT_FALSE(tray_icon_shown());
    headless::set_tray_available(true);
    if (announced) {
      headless::recreate_tray();
      headless::pump_messages();
    } else {
      headless::run_for(TRAY_RETRY_INTERVAL_MS);
    }
    ASSERT_TRUE(tray_icon_shown());
    EXPECT_EQ(headless::tray_icons().size(), 1u);
    EXPECT_FALSE(has_timer(TIMER_TRAY_RETRY));
    ASSERT_TRUE(headless::click_tray_icon(main_hwnd(), toolkit::TRAY_ICON_ID, win::WM_LBUTTONDOWN));
    headless::pump_messages();
    EXPECT_EQ(window_rect(main_hwnd()).left, -1920);
    toolkit::set_bounds(program().main.window, {.left = 635});
  }
}

// The window's routines hold the window object: the program's end takes the window with it, so its
// icon goes and its timers have nothing left to call.
TEST_F(MainWindowTest, TheProgramsEndTakesTheMainWindowItsIconAndItsTimersWithIt) {
  store({{"sfkbyc", "zhen"}});  // auto-hide: its timer runs beside the spectrum's
  start_program();
  const win::HWND hwnd = main_hwnd();
  ASSERT_EQ(headless::tray_icons().size(), 1u);
  m_program.reset();
  EXPECT_EQ(win::IsWindow(hwnd), 0);
  EXPECT_TRUE(headless::tray_icons().empty());
  headless::run_for(AUTO_HIDE_INTERVAL_MS + SPECTRUM_INTERVAL_MS);
  m_program.emplace();  // the fixture's end reaches the program
}

}  // namespace
}  // namespace app::testing
