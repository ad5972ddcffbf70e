// The program as a user meets it on an X display, driven with real input and watched through the
// X server: it starts, shows the spectrum, its title strip and caption buttons, its menus from the
// window and from the icon, locks and unlocks, parks and comes back, hides at the screen's edge
// and closes. Each display the tests have instantiates these (xvfb_end_to_end_test.cpp,
// desktop_end_to_end_test.cpp).
//
// Where no notification area shows the icon, nothing could bring a parked or locked window back:
// there locking is refused with a toast, and parking minimises the window under a window manager
// (whose task list restores it) and is refused with a toast without one. Where the icon shows,
// parking sends the window a screen's width beyond the left edge and a click on the icon brings it
// back centred; locking lets clicks pass through the window and the icon's menu unlocks it.
#include "tests/app/end_to_end/x_program.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/program/self_update.h"

namespace app::end_to_end {
namespace {

// A point on the upper bars, left of where the toast shows.
constexpr std::pair<int, int> kOnTheBars{60, 200};
// Two places inside the window, away from its controls, to ask for the menu at.
constexpr std::pair<int, int> kFirstMenuPlace{100, 60};
constexpr std::pair<int, int> kSecondMenuPlace{300, 120};
// A place inside the window that the menu opened at kFirstMenuPlace leaves free.
constexpr std::pair<int, int> kBesideTheMenu{500, 100};
// The settings window, its top colour swatch's middle; the colour picker, square, its red swatch's
// middle (the third of the first row); the about window and its close button's middle.
constexpr int kSettingsWidth = 550;
constexpr int kSettingsHeight = 670;
constexpr std::pair<int, int> kTopColourSwatch{129, 214};
constexpr int kPickerSize = 300;
constexpr std::pair<int, int> kRedSwatch{98, 77};
constexpr int kAboutWidth = 440;
constexpr int kAboutHeight = 320;
constexpr std::pair<int, int> kAboutClose{422, 25};
// The spectrum style setting, and rows of the window that grid stripes cover in a fresh
// installation's two-way grid style (5).
constexpr const char* kSettingStyle = "fanys";
constexpr std::array<int, 3> kStripeRows{102, 152, 182};

// The update window, 390 x 270: its close button's middle; the row of its progress bar's middle (5
// high from y = 235, the theme's red from the left edge to the download's percentage, 5 at the
// start); its headline.
constexpr int kUpdateWidth = 390;
constexpr int kUpdateHeight = 270;
constexpr std::pair<int, int> kUpdateClose{372, 25};
constexpr int kProgressRow = 237;
constexpr ScreenRect kUpdateHeadline{15, 10, 200, 30};

// Red as the screen shows a red swatch, whatever blends at its edge.
bool is_pure_red(std::uint32_t rgb) {
  return ((rgb >> 16) & 0xFF) >= 0xE0 && ((rgb >> 8) & 0xFF) <= 0x30 && (rgb & 0xFF) <= 0x30;
}

ScreenRect centred_in(const ScreenRect& area, int width, int height) {
  return {area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height};
}

std::pair<int, int> centre_of(const ScreenRect& rect) { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }

void click(XSession& x, std::pair<int, int> at, int button) { x.click(at.first, at.second, button); }

// Whether a window at `rect` went beyond the screen's left edge to the left edge `wanted`; under a
// window manager, which keeps a part of every window on the screen (openbox a tenth of it), as far
// as the window manager lets it go.
bool gone_left_to(const ScreenRect& rect, int wanted, bool window_manager) {
  return rect.x == wanted || (window_manager && wanted < rect.x && rect.right() <= rect.width / 10);
}

TEST_P(ProgramOnX, StartsWithItsWindowCentredInTheWorkAreaAndItsIconWhereANotificationAreaIs) {
  ASSERT_NO_FATAL_FAILURE(start());
  const ScreenRect work = x->work_area();
  EXPECT_EQ(main_rect(), centred_in(work, kWindowWidth, kWindowHeight)) << describe(main_rect());
  if (GetParam().notification_area) {
    // Taken in by the notification area, in its strip below the work area.
    ASSERT_TRUE(eventually([&] { return icon().has_value(); })) << "no icon in the notification area\n"
                                                                 << program_says();
    EXPECT_GE(icon()->rect.y, work.bottom()) << describe(icon()->rect);
  } else {
    EXPECT_FALSE(icon().has_value());
  }
}

// The program's own screenshot of the screen after its spectrum ran a second. On the desktop the
// compositing manager blends the window's translucent pixels over the desktop's grey rather than
// the bare display's black: the bars' red still tells them from the rest of the window and the
// desktop. Below the work area, the notification area shows the program's icon, whose red tile
// and yellow bars would count as bars: the bars are read in the work area.
TEST_P(ProgramOnX, AToneAtOneBinStandsOutOnTheScreenAfterOneSecond) {
  const std::string screenshot = dir / "screen.png";
  const ProgramRun run = run_one_second(dir, screenshot, program_environment());

  ASSERT_NE(run.err.find("display back end: gtk"), std::string::npos) << run.err;
  const int work_area_end = x->work_area().bottom();
  expect_tone_bar_stands_out(run, screenshot, bar_of_bin(kToneBin), work_area_end);
  // In the window centred in the work area.
  const std::optional<Screenshot> shot = read_png(screenshot);
  ASSERT_TRUE(shot.has_value());
  EXPECT_EQ(find_bars(*shot, work_area_end).first_left,
            centred_in(x->work_area(), kWindowWidth, kWindowHeight).x + kBarsLeft + kBarGap);
}

TEST_P(ProgramOnX, TheTitleStripShowsWhileThePointerIsOverTheWindowAndItsMenuButtonOpensTheMenu) {
  ASSERT_NO_FATAL_FAILURE(start());
  const auto [logo_x, logo_y] = on_window(kLogoTilePoint);
  EXPECT_FALSE(is_logo_red(x->pixel(logo_x, logo_y))) << "the strip shows with the pointer away";

  const auto [in_x, in_y] = on_window({kWindowWidth / 2, kTitleStripHeight + 20});
  x->move_pointer(in_x, in_y);
  ASSERT_TRUE(eventually([&] { return is_logo_red(x->pixel(logo_x, logo_y)); }))
      << "the strip does not show with the pointer over the window\n" << program_says();
  x->move_pointer(in_x, main_rect().y - 20);
  ASSERT_TRUE(eventually([&] { return !is_logo_red(x->pixel(logo_x, logo_y)); }))
      << "the strip stays when the pointer has left the window\n" << program_says();

  // The menu button opens the menu at the pointer (it has room right of and below it).
  ASSERT_NO_FATAL_FAILURE(click_caption_button(CaptionButton::Menu));
  const auto [button_x, button_y] = on_window(caption_button_centre(CaptionButton::Menu));
  const std::optional<ScreenRect> menu = wait_for_menu();
  ASSERT_TRUE(menu.has_value()) << "no menu\n" << program_says();
  EXPECT_EQ(menu->x, button_x);
  EXPECT_EQ(menu->y, button_y);
}

TEST_P(ProgramOnX, MenusFromTheWindowOpenWhereTheyAreAskedForAndTheirItemsWork) {
  ASSERT_NO_FATAL_FAILURE(start());
  const std::pair<int, int> first = on_window(kFirstMenuPlace);
  click(*x, first, 3);
  std::optional<ScreenRect> menu = wait_for_menu();
  ASSERT_TRUE(menu.has_value()) << "no menu\n" << program_says();
  EXPECT_EQ(std::make_pair(menu->x, menu->y), first);

  // A click elsewhere on the window closes it.
  click(*x, on_window(kBesideTheMenu), 1);
  ASSERT_TRUE(wait_until_menu_closed()) << program_says();

  // Asked for somewhere else, it opens there and answers the pointer: its exit item ends the
  // program.
  const std::pair<int, int> second = on_window(kSecondMenuPlace);
  click(*x, second, 3);
  menu = wait_for_menu();
  ASSERT_TRUE(menu.has_value()) << "no menu the second time\n" << program_says();
  ASSERT_EQ(std::make_pair(menu->x, menu->y), second) << "the menu opened again at " << describe(*menu);
  click_menu_item(*menu, MenuItem::Exit);
  const ProgramRun& run = wait_for_exit();
  ASSERT_TRUE(run.finished) << run.err;
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

TEST_P(ProgramOnX, TheIconsMenuOpensBesideTheIconEachTimeAndItsItemsWork) {
  if (!GetParam().notification_area) GTEST_SKIP() << "no notification area here: the icon has nowhere to show";
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(eventually([&] { return icon().has_value(); })) << "no icon\n" << program_says();
  const ScreenRect work = x->work_area();
  const auto [icon_x, icon_y] = centre_of(icon()->rect);
  std::optional<ScreenRect> menu;
  for (int time = 1; time <= 2; ++time) {
    click(*x, {icon_x, icon_y}, 3);
    menu = wait_for_menu();
    ASSERT_TRUE(menu.has_value()) << "no menu from the icon, time " << time << "\n" << program_says();
    // No room right of or below the icon: it opens left of the pointer, down to the work area's
    // bottom.
    ASSERT_EQ(menu->right(), icon_x) << "time " << time << ": " << describe(*menu);
    ASSERT_EQ(menu->bottom(), work.bottom()) << "time " << time << ": " << describe(*menu);
    if (time == 1) {
      click(*x, on_window(kOnTheBars), 1);
      ASSERT_TRUE(wait_until_menu_closed()) << program_says();
    }
  }
  click_menu_item(*menu, MenuItem::Exit);
  const ProgramRun& run = wait_for_exit();
  ASSERT_TRUE(run.finished) << run.err;
  EXPECT_EQ(run.exit_code, 0) << run.err;
}

TEST_P(ProgramOnX, LockingLetsClicksThroughUntilTheIconsMenuUnlocksAndIsRefusedWithoutAnIcon) {
  ASSERT_NO_FATAL_FAILURE(start());
  ClickCatcher catcher(*x);
  const std::pair<int, int> on_bars = on_window(kOnTheBars);
  click(*x, on_window(kFirstMenuPlace), 3);
  std::optional<ScreenRect> opened = wait_for_menu();
  ASSERT_TRUE(opened.has_value()) << "no menu\n" << program_says();
  click_menu_item(*opened, MenuItem::Lock);
  ASSERT_TRUE(wait_until_menu_closed()) << program_says();
  int caught = catcher.presses();

  if (!GetParam().notification_area) {
    // Nothing could unlock the window here: a toast says no, centred in the work area, and the
    // window keeps taking clicks.
    std::optional<ProgramWindow> shown;
    ASSERT_TRUE(eventually([&] { return (shown = toast()).has_value(); })) << "no toast\n" << program_says();
    EXPECT_EQ(shown->rect, centred_in(x->work_area(), kToastWidth, kToastHeight)) << describe(shown->rect);
    click(*x, on_bars, 3);
    EXPECT_TRUE(wait_for_menu().has_value()) << "the window does not take a click\n" << program_says();
    EXPECT_EQ(caught + catcher.presses(), 0) << "a click passed through the window";
    return;
  }

  // The program gives its window the input shape of the lock (none while locked), and a window
  // manager gives its frame the window's shape only once it has heard of the change: until then
  // the frame takes a press there, or lets it through, as before. Each click waits for both.
  const auto shapes_say_locked = [&](bool locked) {
    return eventually([&] {
      const std::optional<ProgramWindow> main = main_window();
      return main && x->input_shapes_agree(main->id, on_bars.first, on_bars.second, !locked);
    });
  };

  // Locked: a click on the window passes through to what lies under it.
  ASSERT_TRUE(shapes_say_locked(true)) << "the locked window's input shape takes a press on the bars\n"
                                       << program_says();
  click(*x, on_bars, 3);
  ASSERT_TRUE(eventually([&] { return (caught += catcher.presses()) > 0; }))
      << "the click did not pass through the locked window\n" << program_says();

  // The icon's menu unlocks it.
  ASSERT_TRUE(eventually([&] { return icon().has_value(); })) << "no icon\n" << program_says();
  const auto [icon_x, icon_y] = centre_of(icon()->rect);
  click(*x, {icon_x, icon_y}, 3);
  opened = wait_for_menu();
  ASSERT_TRUE(opened.has_value()) << "no menu from the icon\n" << program_says();
  ASSERT_EQ(opened->right(), icon_x) << "the icon's menu opened at " << describe(*opened);
  click_menu_item(*opened, MenuItem::Lock);
  ASSERT_TRUE(wait_until_menu_closed()) << program_says();
  caught = catcher.presses();
  ASSERT_TRUE(shapes_say_locked(false)) << "the unlocked window's input shape lets a press on the bars through\n"
                                        << program_says();
  click(*x, on_bars, 3);
  EXPECT_TRUE(wait_for_menu().has_value()) << "the unlocked window does not take a click\n" << program_says();
  EXPECT_EQ(caught + catcher.presses(), 0) << "a click passed through the unlocked window";
}

TEST_P(ProgramOnX, ParkingSendsTheWindowAwayAndTheIconBringsItBackAndWithoutAnIconKeepsItReachable) {
  ASSERT_NO_FATAL_FAILURE(start());
  const ScreenRect before = main_rect();
  ASSERT_NO_FATAL_FAILURE(click_caption_button(CaptionButton::Park));

  if (!GetParam().notification_area) {
    // Nothing could bring a window parked beyond the edge back here. Under a window manager
    // parking minimises it, where it was, for the task list to restore; with no window manager
    // either, nothing could restore a minimised window: parking is refused with a toast and the
    // window stays.
    if (GetParam().window_manager) {
      ASSERT_TRUE(eventually([&] {
        const std::optional<ProgramWindow> main = main_window();
        return main && !main->viewable;
      })) << "the window still shows, at " << describe(main_rect()) << "\n" << program_says();
    } else {
      std::optional<ProgramWindow> shown;
      ASSERT_TRUE(eventually([&] { return (shown = toast()).has_value(); })) << "no toast\n" << program_says();
      EXPECT_EQ(shown->rect, centred_in(x->work_area(), kToastWidth, kToastHeight)) << describe(shown->rect);
      EXPECT_TRUE(main_window()->viewable);
    }
    EXPECT_EQ(main_rect(), before) << describe(main_rect());
    return;
  }

  // Parked a screen's width beyond the left edge, at its height.
  const int screen_width = x->screen().width;
  ASSERT_TRUE(eventually([&] { return gone_left_to(main_rect(), -screen_width, GetParam().window_manager); }))
      << "the window is at " << describe(main_rect()) << "\n" << program_says();
  EXPECT_EQ(main_rect().y, before.y);
  // A click on the icon brings it back, centred across the screen.
  ASSERT_TRUE(eventually([&] { return icon().has_value(); })) << "no icon\n" << program_says();
  click(*x, centre_of(icon()->rect), 1);
  ASSERT_TRUE(eventually([&] { return main_rect().x == (screen_width - kWindowWidth) / 2; }))
      << "the window is at " << describe(main_rect()) << "\n" << program_says();
  EXPECT_EQ(main_rect().y, before.y);
  EXPECT_TRUE(main_window()->viewable);
}

// The window manager iconifies the window (as a user's key or tool asks it): a click on the icon
// brings it back, shown and centred, each time.
TEST_P(ProgramOnX, TheIconsLeftClickBringsBackAWindowTheWindowManagerIconified) {
  if (!GetParam().window_manager || !GetParam().notification_area) {
    GTEST_SKIP() << "no window manager to iconify the window, or no notification area to show the icon";
  }
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(eventually([&] { return icon().has_value(); })) << "no icon\n" << program_says();
  const ScreenRect centred = main_rect();
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    x->ask_to_iconify(main_window()->id);
    ASSERT_TRUE(eventually([&] { return !main_window()->viewable; })) << "not iconified\n" << program_says();
    click(*x, centre_of(icon()->rect), 1);
    ASSERT_TRUE(eventually([&] { return main_window()->viewable; }))
        << "the window stays iconified, at " << describe(main_rect()) << "\n" << program_says();
    EXPECT_TRUE(eventually([&] { return main_rect() == centred; })) << describe(main_rect());
    // The next click is a click of its own, not the second of a double click (GTK's double-click
    // time is 400 ms).
    std::this_thread::sleep_for(std::chrono::seconds(1));
  }
}

// The user is on another desktop than the window: the icon's menu opens on the user's desktop, in
// sight, each time.
TEST_P(ProgramOnX, TheIconsMenuOpensOnTheDesktopTheUserIsOn) {
  if (!GetParam().window_manager || !GetParam().notification_area) {
    GTEST_SKIP() << "no window manager with desktops, or no notification area to show the icon";
  }
  if (x->desktop_count() < 2) GTEST_SKIP() << "the window manager has one desktop";
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(eventually([&] { return icon().has_value(); })) << "no icon\n" << program_says();
  const int home = x->current_desktop();
  const int other = home == 0 ? 1 : 0;
  // The next test finds the desktop as it was, whatever this one finds.
  struct BackHome {
    XSession& x;
    int home;
    ~BackHome() {
      x.switch_desktop(home);
      eventually([&] { return x.current_desktop() == home; });
    }
  } back_home{*x, home};
  ASSERT_EQ(x->desktop_of(main_window()->id), home);
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    x->switch_desktop(other);
    ASSERT_TRUE(eventually([&] { return x->current_desktop() == other; })) << "the desktop did not change";
    ASSERT_TRUE(eventually([&] { return !main_window()->viewable; })) << "the window shows on the other desktop";
    click(*x, centre_of(icon()->rect), 3);
    const std::optional<ProgramWindow> opened = wait_for_menu_window();
    ASSERT_TRUE(opened.has_value()) << "no menu in sight\n" << program_says();
    const long desktop = x->desktop_of(opened->id);
    EXPECT_TRUE(desktop == other || desktop == 0xFFFFFFFFL) << "the menu is on desktop " << desktop;
    // The window stays on its own desktop: the menu took no one along.
    EXPECT_EQ(x->desktop_of(main_window()->id), home);
    // Its items work there (the spectrum stops, and starts again the second time).
    click_menu_item(opened->rect, MenuItem::Spectrum);
    ASSERT_TRUE(wait_until_menu_closed()) << program_says();
    x->switch_desktop(home);
    ASSERT_TRUE(eventually([&] { return x->current_desktop() == home && main_window()->viewable; }))
        << "the window is on desktop " << x->desktop_of(main_window()->id) << "\n" << program_says();
  }
}

TEST_P(ProgramOnX, AutoHideHidesTheWindowAtTheEdgeWhenThePointerLeavesAndBringsItBackEveryTime) {
  write_settings({{kSettingAutoHide, kSettingTrue}});
  ASSERT_NO_FATAL_FAILURE(start());
  const ScreenRect start_rect = main_rect();
  // Dragged by its empty middle beyond the screen's left edge: with the pointer still over it, it
  // stands at the edge.
  const auto [grab_x, grab_y] = on_window({kWindowWidth / 2, kTitleStripHeight + 20});
  x->drag(grab_x, grab_y, grab_x - start_rect.x - 100, grab_y);
  ASSERT_TRUE(eventually([&] { return main_rect().x == 0; }))
      << "the window is at " << describe(main_rect()) << "\n" << program_says();
  const int middle_y = main_rect().y + kWindowHeight / 2;
  const int screen_width = x->screen().width;
  for (int time = 1; time <= 2; ++time) {
    // The pointer leaves it: it hides beyond the edge but for a strip of two pixels.
    x->move_pointer(screen_width - 100, middle_y);
    ASSERT_TRUE(eventually([&] { return gone_left_to(main_rect(), 2 - kWindowWidth, GetParam().window_manager); }))
        << "time " << time << ": the window is at " << describe(main_rect()) << "\n" << program_says();
    // The pointer touches the strip: it comes back.
    x->move_pointer(0, middle_y);
    ASSERT_TRUE(eventually([&] { return main_rect().x == 0; }))
        << "time " << time << ": the window is at " << describe(main_rect()) << "\n" << program_says();
  }
}

TEST_P(ProgramOnX, TheCloseButtonEndsTheProgramKeepingItsSettings) {
  // Settings as a user's are; their values are the ones the program starts with anyway.
  const std::map<std::string, std::string> settings{{kSettingAutoHide, "jia"}, {kSettingOpacity, "240"}};
  write_settings(settings);
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(click_caption_button(CaptionButton::Close));
  const ProgramRun& run = wait_for_exit();
  ASSERT_TRUE(run.finished) << run.err;
  EXPECT_EQ(run.exit_code, 0) << run.err;
  for (const auto& [section, value] : settings) {
    EXPECT_EQ(read_setting_in(settings_file(), section), value) << "[" << section << "] in\n"
                                                                 << read_text(settings_file());
  }
}

// The settings window, opened from the main menu, changes the running window at once: a press on
// the width slider's track narrows the window by a page step, and the width is stored.
TEST_P(ProgramOnX, TheSettingsWindowFromTheMenuChangesTheRunningWindowLive) {
  // The width slider's track, left of its thumb (at 650 of 400..900, in its middle).
  constexpr std::pair<int, int> kWidthTrackLeftPart{140, 439};
  ASSERT_NO_FATAL_FAILURE(start());
  const ScreenRect before = main_rect();
  click(*x, on_window(kFirstMenuPlace), 3);
  const std::optional<ScreenRect> menu = wait_for_menu();
  ASSERT_TRUE(menu.has_value()) << "no menu\n" << program_says();
  click_menu_item(*menu, MenuItem::Settings);
  std::optional<ProgramWindow> settings;
  ASSERT_TRUE(eventually([&] { return (settings = shown_window(kSettingsWidth, kSettingsHeight)).has_value(); }))
      << "no settings window\n" << program_says();

  click(*x, {settings->rect.x + kWidthTrackLeftPart.first, settings->rect.y + kWidthTrackLeftPart.second}, 1);
  ASSERT_TRUE(eventually([&] { return main_rect().width == kWindowWidth - 5; }))
      << "the window is at " << describe(main_rect()) << "\n" << program_says();
  EXPECT_EQ(main_rect().x, before.x) << "it keeps its left edge";
  EXPECT_TRUE(stored("pinpukuandu", std::to_string(kWindowWidth - 5))) << read_text(settings_file());
}

// The colour picker opened from the settings window takes clicks and hover, also where a window
// manager frames the windows and a compositing manager draws its shadow: a click on its red
// swatch stores red as the bars' top colour and shows it on the settings window's swatch.
TEST_P(ProgramOnX, AClickOnAColourPickerSwatchStoresThatColourAndTheSettingsWindowShowsIt) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(open_from_menu(MenuItem::Settings));
  const std::optional<ScreenRect> settings = wait_for_window(kSettingsWidth, kSettingsHeight);
  ASSERT_TRUE(settings.has_value()) << "no settings window\n" << program_says();
  const ScreenRect s = *settings;
  click(*x, {s.x + kTopColourSwatch.first, s.y + kTopColourSwatch.second}, 1);
  const std::optional<ScreenRect> picker = wait_for_window(kPickerSize, kPickerSize);
  ASSERT_TRUE(picker.has_value()) << "no colour picker\n" << program_says();
  const ScreenRect p = *picker;
  // Over the swatch first, as a hand comes: it takes its paler look.
  x->move_pointer(p.x + kRedSwatch.first, p.y + kRedSwatch.second);
  click(*x, {p.x + kRedSwatch.first, p.y + kRedSwatch.second}, 1);
  EXPECT_TRUE(eventually([&] { return read_setting_in(settings_file(), "pinpuyans1") == std::to_string(0x0000FF); }))
      << "the top colour stored: " << read_setting_in(settings_file(), "pinpuyans1").value_or("none") << "\n"
      << program_says();
  const auto [sx, sy] = std::make_pair(s.x + kTopColourSwatch.first, s.y + kTopColourSwatch.second);
  EXPECT_TRUE(eventually([&] { return is_pure_red(x->pixel(sx, sy)); }))
      << "the settings window's swatch shows " << std::hex << x->pixel(sx, sy) << "\n" << program_says();
}

// The about window, opened from the menu, closes with its close button.
TEST_P(ProgramOnX, TheAboutWindowClosesWithItsCloseButton) {
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_NO_FATAL_FAILURE(open_from_menu(MenuItem::About));
  const std::optional<ScreenRect> about = wait_for_window(kAboutWidth, kAboutHeight);
  ASSERT_TRUE(about.has_value()) << "no about window\n" << program_says();
  click(*x, {about->x + kAboutClose.first, about->y + kAboutClose.second}, 1);
  EXPECT_TRUE(eventually([&] { return !shown_window(kAboutWidth, kAboutHeight).has_value(); }))
      << "the about window stays\n" << program_says();
}

// A grid style cuts the bars with stripes of the window's background; a right click on a stripe
// opens the menu at the pointer, as one on the bars does.
TEST_P(ProgramOnX, ARightClickOnAGridStripeOpensTheMenu) {
  write_settings({{kSettingStyle, "5"}});
  ASSERT_NO_FATAL_FAILURE(start());
  for (const int row : {kStripeRows[0], kStripeRows[1], kStripeRows[2]}) {
    SCOPED_TRACE(row);
    const std::pair<int, int> at = on_window({kOnTheBars.first, row});
    click(*x, at, 3);
    const std::optional<ScreenRect> menu = wait_for_menu();
    ASSERT_TRUE(menu.has_value()) << "no menu from row " << row << "\n" << program_says();
    EXPECT_EQ(std::make_pair(menu->x, menu->y), at);
    click(*x, on_window(kBesideTheMenu), 1);
    ASSERT_TRUE(wait_until_menu_closed()) << program_says();
  }
}

// A start says nothing of GTK's on the standard error (no warning, no critical), also where a
// notification area takes the icon in.
TEST_P(ProgramOnX, AStartWritesNoGtkWarning) {
  ASSERT_NO_FATAL_FAILURE(start());
  if (GetParam().notification_area) {
    ASSERT_TRUE(eventually([&] { return icon().has_value(); })) << "no icon\n" << program_says();
  }
  // What the notification area's mapping of the icon brings in.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const std::string said = program->err_so_far();
  for (const char* word : {"-CRITICAL", "-WARNING"}) {
    EXPECT_EQ(said.find(word), std::string::npos) << said;
  }
}

// Parked while the icon shows, the window stays parked wherever the window manager keeps it; when
// the notification area then goes away, the window comes back centred and takes clicks.
TEST_P(ProgramOnX, AWindowParkedAWhileComesBackCentredWhenTheNotificationAreaGoes) {
  if (!GetParam().notification_area) GTEST_SKIP() << "no notification area here to go away";
  ASSERT_NO_FATAL_FAILURE(start());
  ASSERT_TRUE(eventually([&] { return icon().has_value(); })) << "no icon\n" << program_says();
  const ScreenRect before = main_rect();
  ASSERT_NO_FATAL_FAILURE(click_caption_button(CaptionButton::Park));
  const int screen_width = x->screen().width;
  ASSERT_TRUE(eventually([&] { return gone_left_to(main_rect(), -screen_width, GetParam().window_manager); }))
      << "the window is at " << describe(main_rect()) << "\n" << program_says();
  // Long enough for the window manager's place to be the program's record.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  x->move_pointer(screen_width / 2, 5);
  ASSERT_TRUE(x->end_notification_area()) << "cannot end the notification area";
  const ScreenRect centred{(screen_width - kWindowWidth) / 2, before.y, kWindowWidth, kWindowHeight};
  EXPECT_TRUE(eventually([&] { return main_rect() == centred; }))
      << "the window is at " << describe(main_rect()) << "\n" << program_says();
  click(*x, on_window(kFirstMenuPlace), 3);
  const std::optional<ScreenRect> menu = wait_for_menu();
  EXPECT_TRUE(menu.has_value()) << "the window does not take a right click\n" << program_says();
  // The desktop's notification area comes back for the tests after this one.
  EXPECT_TRUE(eventually([&] {
    return x->notification_area_present() && x->work_area().bottom() < x->screen().height;
  })) << "the notification area did not come back";
}

// The update window answers its close button while the download waits for a server that holds
// the rest back: the download stops, and the program ends as after any abandoned update, its file
// as it was and no part of the download left beside it.
TEST_P(ProgramOnX, TheUpdateWindowsCloseButtonStopsADownloadTheServerHoldsBackAndEndsTheProgram) {
  constexpr std::size_t kDownloadSize = 100000;
  UpdateService service([](UpdateService&, TestResponse& response) {
    response.body = std::string(kDownloadSize, 'x');
    response.hold_body_at = kDownloadSize / 2;
  });
  ASSERT_NO_FATAL_FAILURE(launch_offered_an_update(service));
  if (IsSkipped()) return;
  const std::optional<ScreenRect> update = wait_for_window(kUpdateWidth, kUpdateHeight);
  ASSERT_TRUE(update.has_value()) << "no update window\n" << program_says();
  // Half of it came, and no more comes: the bar stands at half its width (the theme's red is the
  // logo's).
  const std::pair<int, int> two_fifths{update->x + kUpdateWidth * 2 / 5, update->y + kProgressRow};
  ASSERT_TRUE(eventually([&] { return is_logo_red(x->pixel(two_fifths.first, two_fifths.second)); }))
      << "the bar does not show half the download\n" << program_says();
  const std::optional<ProgramWindow> main = main_window();
  EXPECT_FALSE(main && main->viewable) << "the main window shows during the update";

  click(*x, {update->x + kUpdateClose.first, update->y + kUpdateClose.second}, 1);
  const ProgramRun& run = wait_for_exit();
  ASSERT_TRUE(run.finished) << run.err;
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(service.download_requests(), 1);
  EXPECT_TRUE(read_text(program_copy()) == read_text(kProgramPath)) << "the program's file changed";
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(program_copy()).parent_path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(UPDATE_DOWNLOAD_NAME))
        << "a part of the download is left: " << entry.path();
  }
}

// A download the server refuses is said in the update window, which stays, and the program goes
// on to its main window; the window's close button then closes that window alone, and the program
// runs on and takes clicks.
TEST_P(ProgramOnX, AFailedUpdateIsSaidInItsWindowWhoseCloseButtonThenClosesItAndTheProgramRunsOn) {
  UpdateService service([](UpdateService& held, TestResponse& response) {
    held.wait_for_release();
    response.status = 404;
  });
  ASSERT_NO_FATAL_FAILURE(launch_offered_an_update(service));
  if (IsSkipped()) return;
  const std::optional<ScreenRect> update = wait_for_window(kUpdateWidth, kUpdateHeight);
  ASSERT_TRUE(update.has_value()) << "no update window\n" << program_says();
  // Drawn while the download waits, its bar at its start: the headline says the new version.
  ASSERT_TRUE(eventually([&] { return is_logo_red(x->pixel(update->x + 8, update->y + kProgressRow)); }))
      << "the update window is not drawn\n" << program_says();
  const ScreenRect headline{update->x + kUpdateHeadline.x, update->y + kUpdateHeadline.y, kUpdateHeadline.width,
                            kUpdateHeadline.height};
  const std::vector<std::uint32_t> downloading = x->pixels(headline);
  ASSERT_FALSE(downloading.empty());

  service.release();
  ASSERT_TRUE(eventually([&] {
    const std::optional<ProgramWindow> main = main_window();
    return main && main->viewable;
  })) << "the program does not go on to its main window\n" << program_says();
  EXPECT_TRUE(eventually([&] { return x->pixels(headline) != downloading; }))
      << "the headline does not say that the update failed\n" << program_says();
  const std::optional<ProgramWindow> failed = shown_window(kUpdateWidth, kUpdateHeight);
  ASSERT_TRUE(failed.has_value()) << "the update window went with the failure";

  click(*x, {update->x + kUpdateClose.first, update->y + kUpdateClose.second}, 1);
  ASSERT_TRUE(eventually([&] { return !shown_window(kUpdateWidth, kUpdateHeight).has_value(); }))
      << "the update window does not close\n" << program_says();
  // The click on the main window waits until the update window is off the screen, frame and all.
  ASSERT_TRUE(destroyed(*failed)) << "the update window is hidden, not destroyed\n" << program_says();
  ASSERT_TRUE(program->running()) << program_says();
  EXPECT_TRUE(main_window()->viewable);
  click(*x, on_window(kFirstMenuPlace), 3);
  EXPECT_TRUE(wait_for_menu().has_value()) << "the main window does not take a right click\n" << program_says();
}

}  // namespace
}  // namespace app::end_to_end
