// Dragging the main window with the left button, by injected input on the headless desktop: the
// window follows the pointer exactly, every motion counted from the press on, wherever a press may
// start a drag (the window's empty area, the title strip and its logo), and nowhere else.
#include <string>
#include <vector>

#include "tests/app/main_window/main_window_fixture.h"
#include "toolkit/window/window_commands.h"

namespace app::testing {
namespace {

using display::input::Button;

class MainWindowDragTest : public MainWindowTest {
 protected:
  void SetUp() override {
    start_program();
    ASSERT_NE(win::IsWindowVisible(main_hwnd()), 0);
  }
  // Presses the left button at `client` (the mouse come over the window first, so that the title
  // strip shows), moves it by each step in turn, lets it go, and answers how far the window went.
  static win::POINT drag(win::POINT client, const std::vector<win::POINT>& steps) {
    toolkit::set_bounds(program().main.window, {.left = 635, .top = 380});
    const win::RECT before = window_rect(main_hwnd());
    win::advance_clock(1000);  // never a double click with a press before
    win::POINT at = on_screen(client.x, client.y);
    move_to(at);
    headless::inject_mouse_button(at, Button::Left, true);
    for (const win::POINT step : steps) {
      at = {at.x + step.x, at.y + step.y};
      headless::inject_mouse_move(at);
    }
    headless::inject_mouse_button(at, Button::Left, false);
    headless::pump_messages();
    const win::RECT after = window_rect(main_hwnd());
    return {after.left - before.left, after.top - before.top};
  }
};

TEST_F(MainWindowDragTest, TheWindowFollowsThePointerFromEveryPlaceThatPassesADrag) {
  struct Case {
    const char* where;
    win::POINT client;
    bool drags;
  };
  // The logo and the title strip are pictures, which pass a press to the window as a drag; the
  // title text is a label that takes the focus, and never drags.
  const Case cases[] = {
      {"empty area", {300, 250}, true},
      {"title strip", {300, 25}, true},
      {"logo", {27, 25}, true},
      {"title text", {60, 25}, false},
  };
  struct Way {
    const char* what;
    std::vector<win::POINT> steps;
  };
  const Way ways[] = {
      // Within the window: the motion that starts a drag must reach it.
      {"one long motion", {{200, 60}}},
      {"ten motions", std::vector<win::POINT>(10, win::POINT{20, 30})},
      {"a first motion of one pixel, then back and on", {{1, 0}, {-120, -40}, {-80, 90}}},
  };
  for (const Case& c : cases) {
    for (const Way& way : ways) {
      SCOPED_TRACE(std::string(c.where) + ", " + way.what);
      win::POINT total{0, 0};
      for (const win::POINT step : way.steps) total = {total.x + step.x, total.y + step.y};
      const win::POINT moved = drag(c.client, way.steps);
      EXPECT_EQ(moved, c.drags ? total : (win::POINT{0, 0}));
      EXPECT_EQ(win::GetCapture(), 0u);
    }
  }
}

}  // namespace
}  // namespace app::testing
