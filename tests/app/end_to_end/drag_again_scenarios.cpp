// Windows dragged again and again, as a hand moves them: each drag moves the window by what was
// asked, the second and the third as the first, whether the window manager runs the move (the
// test desktop) or the program follows the pointer itself (the bare display). The main window is
// dragged by its empty middle, the settings window by its title strip; with auto-hide on, a drag
// that ends beyond the screen's left edge stands the window at the edge.
#include <array>

#include "tests/app/end_to_end/x_program.h"

namespace app::end_to_end {
namespace {

// The settings window, and a point of its title strip between its title and its close button.
constexpr int kSettingsWindowWidth = 550;
constexpr int kSettingsWindowHeight = 670;
constexpr std::pair<int, int> kSettingsTitleStripPoint{300, 20};
// Where the main window is grabbed: its empty middle, under the title strip.
constexpr std::pair<int, int> kMainWindowMiddle{kWindowWidth / 2, kTitleStripHeight + 20};

// Three drags in a row, each from where the last one left the pointer: there, over the same point
// of the window, nothing but the press tells the next drag from the end of the last one. Each
// window stays clear of the screen's and the work area's edges, which a window manager may hold a
// window at.
using Drags = std::array<std::pair<int, int>, 3>;
constexpr Drags kMainWindowDrags{{{150, 80}, {-100, 60}, {-120, -100}}};
constexpr Drags kSettingsWindowDrags{{{150, 20}, {-100, -30}, {-120, 25}}};

ScreenRect moved_by(const ScreenRect& rect, std::pair<int, int> by) {
  return {rect.x + by.first, rect.y + by.second, rect.width, rect.height};
}

enum class Dragged { MainWindow, SettingsWindow };
struct DragCase {
  const char* name;
  Dragged window;
  std::pair<int, int> grab;  // window pixels
  Drags drags;
};

TEST_P(ProgramOnX, EveryDragInARowMovesTheWindowByWhatWasAsked) {
  const DragCase cases[] = {
      {"the main window by its middle", Dragged::MainWindow, kMainWindowMiddle, kMainWindowDrags},
      {"the settings window by its title strip", Dragged::SettingsWindow, kSettingsTitleStripPoint,
       kSettingsWindowDrags},
  };
  ASSERT_NO_FATAL_FAILURE(start());
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The settings window opens after the main window's drags, from the menu of the window there.
    if (c.window == Dragged::SettingsWindow) {
      ASSERT_NO_FATAL_FAILURE(open_from_menu(MenuItem::Settings));
      ASSERT_TRUE(wait_for_window(kSettingsWindowWidth, kSettingsWindowHeight).has_value())
          << "no settings window\n" << program_says();
    }
    const auto place = [&] {
      if (c.window == Dragged::MainWindow) return main_rect();
      const std::optional<ProgramWindow> settings = shown_window(kSettingsWindowWidth, kSettingsWindowHeight);
      return settings ? settings->rect : ScreenRect{};
    };
    for (std::size_t n = 0; n < c.drags.size(); ++n) {
      const ScreenRect before = place();
      const ScreenRect wanted = moved_by(before, c.drags[n]);
      const int from_x = before.x + c.grab.first;
      const int from_y = before.y + c.grab.second;
      x->drag(from_x, from_y, from_x + c.drags[n].first, from_y + c.drags[n].second, [&] { return place() == wanted; });
      ASSERT_TRUE(eventually([&] { return place() == wanted; }))
          << "drag " << n + 1 << " of " << describe(before) << " left it at " << describe(place()) << "\n"
          << program_says();
    }
  }
}

TEST_P(ProgramOnX, WithAutoHideOnADragAfterADragStandsTheWindowAtTheEdge) {
  write_settings({{kSettingAutoHide, kSettingTrue}});
  ASSERT_NO_FATAL_FAILURE(start());
  const ScreenRect start_rect = main_rect();
  const int from_x = start_rect.x + kMainWindowMiddle.first;
  const int from_y = start_rect.y + kMainWindowMiddle.second;
  x->drag(from_x, from_y, from_x + 100, from_y + 50);
  ASSERT_TRUE(eventually([&] { return main_rect() == moved_by(start_rect, {100, 50}); }))
      << "the first drag left the window at " << describe(main_rect()) << "\n" << program_says();
  // The second, from where the first left the pointer, beyond the left edge: with the pointer
  // still over it, the window stands at the edge, and stays there.
  const int grab_x = from_x + 100;
  const int grab_y = from_y + 50;
  x->drag(grab_x, grab_y, grab_x - (start_rect.x + 100) - 100, grab_y);
  ASSERT_TRUE(eventually([&] { return main_rect().x == 0; }))
      << "the window is at " << describe(main_rect()) << "\n" << program_says();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(main_rect().x, 0) << describe(main_rect());
  EXPECT_EQ(main_rect().y, start_rect.y + 50) << describe(main_rect());
}

}  // namespace
}  // namespace app::end_to_end
