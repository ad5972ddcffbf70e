// The screen made smaller under the program's windows (`xrandr --fb`, as a smaller mode or a
// monitor gone makes it), watched through the X server with real input: the main window and the
// settings window, dragged onto the part of the screen that goes, come back wholly onto what
// stays, and the icon's click shows the main window whole there. Twice: the screen made large
// again, the windows dragged away again, the screen made smaller again.
//
// The screen's change would disturb every other test on the display, so each test has a display
// of its own (private_display.h), as large as the screen the windows were dragged on, bare or a
// desktop as the display under test is. Each display the tests have instantiates these
// (xvfb_end_to_end_test.cpp, desktop_end_to_end_test.cpp).
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "tests/app/end_to_end/private_display.h"
#include "tests/app/end_to_end/x_screen_change_scenarios.h"

namespace app::end_to_end {
namespace {

// The screen the windows are dragged on, and the smaller one it becomes.
constexpr const char* kLargeScreen = "1920x1080";
constexpr const char* kSmallScreen = "1280x720";
constexpr ScreenRect kSmallScreenRect{0, 0, 1280, 720};
// The settings window, and a point of its title strip between its title and its close button.
constexpr int kSettingsWidth = 550;
constexpr int kSettingsHeight = 670;
constexpr std::pair<int, int> kSettingsTitleStripPoint{300, 20};
// Where the main window is grabbed: its empty middle, under the title strip.
constexpr std::pair<int, int> kMainWindowMiddle{kWindowWidth / 2, kTitleStripHeight + 20};
// Where the windows are dragged on the large screen: wholly on it (and on a desktop's work area),
// and wholly on the part that goes, the main window below the smaller screen, the settings window
// right of it.
constexpr std::pair<int, int> kMainWindowAway{300, 730};
constexpr std::pair<int, int> kSettingsWindowAway{1300, 300};

bool wholly_on(const ScreenRect& area, const ScreenRect& rect) {
  return rect.width > 0 && rect.x >= area.x && rect.y >= area.y && rect.right() <= area.right() &&
         rect.bottom() <= area.bottom();
}

std::pair<int, int> centre_of(const ScreenRect& rect) { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }

}  // namespace

void ScreenChange::SetUp() {
  ASSERT_EQ(std::system("command -v xrandr >/dev/null 2>&1"), 0) << "xrandr is not installed (scripts/install-deps "
                                                                    "installs it)";
  m_display = std::make_unique<PrivateDisplay>(GetParam().window_manager, std::string(kLargeScreen) + "x24");
  ASSERT_FALSE(m_display->name().empty()) << "no display of the test's own: " << m_display->error();
  ASSERT_NO_FATAL_FAILURE(open_display(m_display->name()));
}

void ScreenChange::TearDown() {
  // The program and the test's connection go before their display does.
  program.reset();
  x.reset();
  m_display.reset();
}

bool ScreenChange::change_screen(const std::string& size) {
  const std::string command = "DISPLAY=" + display_name + " xrandr --fb " + size + " >/dev/null 2>&1";
  // xrandr says that it cannot keep the output's one mode on a smaller screen; the screen changes
  // all the same.
  static_cast<void>(std::system(command.c_str()));
  const std::string wanted = describe(ScreenRect{0, 0, std::stoi(size), std::stoi(size.substr(size.find('x') + 1))});
  return eventually([&] { return describe(x->screen()) == wanted; });
}

std::optional<ScreenRect> ScreenChange::settings_rect() const {
  const std::optional<ProgramWindow> settings = shown_window(kSettingsWidth, kSettingsHeight);
  return settings ? std::optional<ScreenRect>(settings->rect) : std::nullopt;
}

void ScreenChange::drag_to(const std::function<std::optional<ScreenRect>()>& place, std::pair<int, int> grab,
                           std::pair<int, int> to) {
  const std::optional<ScreenRect> before = place();
  ASSERT_TRUE(before.has_value()) << program_says();
  const int from_x = before->x + grab.first;
  const int from_y = before->y + grab.second;
  x->drag(from_x, from_y, from_x + to.first - before->x, from_y + to.second - before->y, [&] {
    const std::optional<ScreenRect> now = place();
    return now && now->x == to.first && now->y == to.second;
  });
  ASSERT_TRUE(eventually([&] {
    const std::optional<ScreenRect> now = place();
    return now && now->x == to.first && now->y == to.second;
  })) << "dragged from " << describe(*before) << ", the window is at " << describe(place().value_or(ScreenRect{}))
      << "\n" << program_says();
}

TEST_P(ScreenChange, WindowsOnThePartOfTheScreenThatGoesComeBackWhollyOntoItAndTheIconShowsTheMainWindowWhole) {
  ASSERT_NO_FATAL_FAILURE(start());
  const auto main_place = [this] { return main_window() ? std::optional<ScreenRect>(main_rect()) : std::nullopt; };
  const auto settings_place = [this] { return settings_rect(); };
  for (int time = 1; time <= 2; ++time) {
    SCOPED_TRACE(time);
    if (time == 2) {
      ASSERT_TRUE(change_screen(kLargeScreen)) << "the screen is " << describe(x->screen());
    }
    if (time == 1) {
      ASSERT_NO_FATAL_FAILURE(open_from_menu(MenuItem::Settings));
      ASSERT_TRUE(wait_for_window(kSettingsWidth, kSettingsHeight).has_value()) << "no settings window\n"
                                                                                << program_says();
    }
    // The settings window first: it lies over the main window's middle.
    ASSERT_NO_FATAL_FAILURE(drag_to(settings_place, kSettingsTitleStripPoint, kSettingsWindowAway));
    ASSERT_NO_FATAL_FAILURE(drag_to(main_place, kMainWindowMiddle, kMainWindowAway));

    ASSERT_TRUE(change_screen(kSmallScreen)) << "the screen is " << describe(x->screen());
    EXPECT_TRUE(eventually([&] { return wholly_on(kSmallScreenRect, main_rect()); }))
        << "the main window is at " << describe(main_rect()) << "\n" << program_says();
    EXPECT_TRUE(eventually([&] { return wholly_on(kSmallScreenRect, settings_rect().value_or(ScreenRect{})); }))
        << "the settings window is at " << describe(settings_rect().value_or(ScreenRect{})) << "\n"
        << program_says();
    EXPECT_TRUE(main_window()->viewable);

    if (!GetParam().notification_area) continue;
    // The notification area docks at the smaller screen's corner; a click on the icon there puts
    // the main window centred across the screen, wholly on it; the next parks it, and the one
    // after brings it back whole again.
    ASSERT_TRUE(eventually([&] { return icon() && wholly_on(kSmallScreenRect, icon()->rect); }))
        << "no icon on the smaller screen\n" << program_says();
    const int centred = (kSmallScreenRect.width - kWindowWidth) / 2;
    for (const bool parks : {false, true, false}) {
      const ScreenRect before = main_rect();
      const auto [icon_x, icon_y] = centre_of(icon()->rect);
      x->click(icon_x, icon_y, 1);
      if (parks) {
        EXPECT_TRUE(eventually([&] { return main_rect().right() <= kWindowWidth / 10; }))
            << "the main window is at " << describe(main_rect()) << "\n" << program_says();
      } else {
        EXPECT_TRUE(eventually([&] { return main_rect().x == centred && wholly_on(kSmallScreenRect, main_rect()); }))
            << "the main window, at " << describe(before) << " before the click, is at " << describe(main_rect())
            << "\n" << program_says();
      }
      // The next click is a click of its own, not the second of a double click.
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
  }
}

}  // namespace app::end_to_end
