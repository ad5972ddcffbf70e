/*
 * Checks how the main window slides off a screen edge, leaving a 2-pixel strip, and comes back
 * when the cursor touches that strip. A table test first puts the rule to auto_hide_move() alone,
 * which turns a cursor, a window rectangle and a screen width into an optional move. The fixture
 * then runs the same rule on a real window: an injected mouse move is pumped through, and the
 * virtual clock advances until the auto-hide timer fires. The window table, the clock and the
 * display belong to the whole process, so the fixture sets them up for every test and takes its
 * window away afterwards.
 */
#include "app/program/auto_hide.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/program/app_state.h"
#include "platform/display/headless/headless.h"
#include "platform/win/clock.h"
#include "platform/win/user.h"
#include "toolkit/core/window_table.h"
#include "toolkit/window/toolkit_startup.h"
#include "toolkit/window/window_teardown.h"

namespace app {
namespace {

// The expected positions in both tables are worked out from this width: parked right is 1920 - 2 =
// 1918, and touching the right edge is 1920 - 650 = 1270. Changing it means changing those rows.
constexpr std::int32_t kScreenWidth = 1920;
constexpr std::int32_t kScreenHeight = 1080;

// Right and bottom are one past the last pixel, as in any Windows RECT: window_at(-648, 300) spans
// columns -648 to 1 and has right = 2.
win::RECT window_at(std::int32_t x, std::int32_t y, std::int32_t width = 650, std::int32_t height = 320) {
  return {x, y, x + width, y + height};
}

// One tick's move for each case of the rules: hide at the left, right or top edge when the cursor
// is away (left before right before top), come back when it touches the strip; the window's own
// edges count as over it.
TEST(AutoHideMove, FollowsTheEdgeRules) {
  struct Case {
    const char* what;
    win::RECT window;
    win::POINT cursor;
    // Empty when the window is to be left alone; otherwise one coordinate is named, and the other
    // keeps its default, which stands for no move along that axis.
    std::optional<AutoHideMove> move;
  };
  // Parked positions are the strip less the size: 2 - 650 = -648 and 2 - 320 = -318. Parked left,
  // the window's bottom edge is 300 + 320 = 620, so a cursor on row 620 still touches it and one
  // on row 621 does not. At the top, y 0 and y 1 hide and y 2 does not. A window already where the
  // rule wants it still gets a move, to the same place: parked with the cursor away gives x = -648
  // again, and shown at the left edge with the cursor over it gives x = 0.
  const Case cases[] = {
      {"at the left edge, cursor away: parks with 2 pixels showing", window_at(0, 300), {900, 900}, AutoHideMove{.x = -648}},
      {"parked left, cursor on column 0", window_at(-648, 300), {0, 400}, AutoHideMove{.x = 0}},
      {"parked left, cursor on column 1", window_at(-648, 300), {1, 400}, AutoHideMove{.x = 0}},
      {"parked left, cursor on column 3: away", window_at(-648, 300), {3, 400}, AutoHideMove{.x = -648}},
      {"parked left, cursor beside it but below", window_at(-648, 300), {1, 621}, AutoHideMove{.x = -648}},
      {"parked left, cursor on its bottom row", window_at(-648, 300), {1, 620}, AutoHideMove{.x = 0}},
      {"touching the right edge, cursor away", window_at(1270, 300), {100, 100}, AutoHideMove{.x = 1918}},
      {"parked right, cursor on column 1918", window_at(1918, 300), {1918, 400}, AutoHideMove{.x = 1270}},
      {"parked right, cursor on column 1919", window_at(1918, 300), {1919, 400}, AutoHideMove{.x = 1270}},
      {"partly beyond the right edge: parks", window_at(1300, 300), {100, 100}, AutoHideMove{.x = 1918}},
      {"partly beyond the right edge, cursor over it: stays", window_at(1300, 300), {1400, 400}, std::nullopt},
      {"beyond the screen's right edge: parked at this screen's edge", window_at(2500, 300), {100, 100},
       AutoHideMove{.x = 1918}},
      {"in the middle, cursor away", window_at(600, 300), {10, 10}, std::nullopt},
      {"in the middle, cursor over it", window_at(600, 300), {700, 400}, std::nullopt},
      {"at the top edge, cursor away", window_at(100, 0), {900, 900}, AutoHideMove{.y = -318}},
      {"at y 1, cursor away", window_at(100, 1), {900, 900}, AutoHideMove{.y = -318}},
      {"at y 2, cursor away: stays", window_at(100, 2), {900, 900}, std::nullopt},
      {"parked at the top, cursor on row 0", window_at(100, -318), {300, 0}, AutoHideMove{.y = 0}},
      {"parked at the top, cursor on row 1", window_at(100, -318), {300, 1}, AutoHideMove{.y = 0}},
      {"top-left corner hides to the left", window_at(0, 0), {900, 900}, AutoHideMove{.x = -648}},
      {"top-right corner hides to the right", window_at(1270, 0), {100, 900}, AutoHideMove{.x = 1918}},
      {"at the bottom edge: never used", window_at(600, 760), {10, 10}, std::nullopt},
      {"shown at the left edge, cursor over it", window_at(0, 300), {5, 400}, AutoHideMove{.x = 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the screen's width is passed, no height, which fits the rule that the bottom edge never
    // hides the window.
    EXPECT_EQ(auto_hide_move(c.cursor, c.window, kScreenWidth), c.move);
  }
}

// The main window on the virtual desktop, its auto-hide timer running on the virtual clock, the
// cursor moved by injected mouse input.
class AutoHideWindowTest : public ::testing::Test {
 protected:
  AutoHideWindowTest() {
    toolkit::WindowTable::global().clear();
    win::use_virtual_clock();
    display::headless::set_screen({kScreenWidth, kScreenHeight}, {0, 0, kScreenWidth, kScreenHeight - 40});
    // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_EQ(toolkit::ui_startup(), 0);
  }
  ~AutoHideWindowTest() override {
    const win::HWND hwnd = program().main.window.hwnd();
    // A test may have destroyed its window already, as the edge test does after each row, so the
    // handle is checked first. The messages that destroying leaves behind are pumped before the
    // thunks are freed and the table is cleared.
    if (hwnd != 0 && win::IsWindow(hwnd) != 0) win::DestroyWindow(hwnd);
    display::headless::pump_messages();
    toolkit::free_retired_thunks();
    toolkit::WindowTable::global().clear();
  }

  win::HWND show_main_window(std::int32_t x, std::int32_t y) {
    toolkit::SkinWindow::CreateOptions options;
    options.x = x;
    options.y = y;
    options.width = 650;
    options.height = 320;
    options.background_colour = 0x222222;
    const win::HWND hwnd = program().main.window.create(options);
    display::headless::pump_messages();
    // The timer is started only for a window that exists; on failure the caller gets 0 and stops
    // at its ASSERT_NE.
    if (hwnd != 0) program().main.start_auto_hide();
    return hwnd;
  }
  static win::RECT rect_of(win::HWND hwnd) {
    win::RECT r{};
    win::GetWindowRect(hwnd, &r);
    return r;
  }
  // Moves the cursor and lets one timer period pass.
  static void cursor_then_tick(win::POINT p) {
    display::headless::inject_mouse_move(p);
    // The move has to be processed before the clock runs, so that the timer's tick already finds
    // the cursor at p.
    display::headless::pump_messages();
    display::headless::run_for(AUTO_HIDE_INTERVAL_MS);
  }

  // As a member it is built before the constructor's body runs and destroyed after the
  // destructor's, so it exists throughout both.
  ProgramInstance m_program;
};

TEST_F(AutoHideWindowTest, ParksAtEachEdgeAndComesBackOnATouch) {
  struct Case {
    const char* edge;
    win::POINT start;
    win::POINT parked;
    win::POINT touch;  // a point of the 2-pixel strip
  };
  // Each touch point lies on the strip that stays on the screen: column 1 of columns 0 and 1,
  // column 1919 of 1918 and 1919, row 0 of rows 0 and 1.
  const Case cases[] = {
      {"left", {0, 300}, {-648, 300}, {1, 450}},
      {"right", {1270, 300}, {1918, 300}, {1919, 450}},
      {"top", {600, 0}, {600, -318}, {900, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edge);
    const win::HWND hwnd = show_main_window(c.start.x, c.start.y);
    ASSERT_NE(hwnd, 0u);
    ASSERT_EQ(rect_of(hwnd).left, c.start.x);
    ASSERT_EQ(rect_of(hwnd).top, c.start.y);

    cursor_then_tick({c.start.x + 300, c.start.y + 100});  // over the window: it stays
    EXPECT_EQ(rect_of(hwnd).left, c.start.x);
    EXPECT_EQ(rect_of(hwnd).top, c.start.y);

    // The point (960, 700) is clear of all three start positions: the left window ends at column
    // 650, the right one begins at 1270 and the top one ends at row 320.
    cursor_then_tick({960, 700});  // away: it parks, keeping its size
    const win::RECT parked = rect_of(hwnd);
    EXPECT_EQ(parked.left, c.parked.x);
    EXPECT_EQ(parked.top, c.parked.y);
    EXPECT_EQ(parked.right - parked.left, 650);
    EXPECT_EQ(parked.bottom - parked.top, 320);

    // Five more ticks with the cursor still away must work out the same parked position again,
    // without drifting or coming back.
    display::headless::run_for(5 * AUTO_HIDE_INTERVAL_MS);  // and stays parked
    EXPECT_EQ(rect_of(hwnd).left, c.parked.x);
    EXPECT_EQ(rect_of(hwnd).top, c.parked.y);

    cursor_then_tick(c.touch);  // a touch on the strip brings it back
    EXPECT_EQ(rect_of(hwnd).left, c.start.x);
    EXPECT_EQ(rect_of(hwnd).top, c.start.y);

    // The next row creates its window in the same program().main.window, so this one has to be
    // gone first.
    win::DestroyWindow(hwnd);
    display::headless::pump_messages();
  }
}

// Stopping the timer leaves a parked window where it is.
TEST_F(AutoHideWindowTest, StoppedWhileParkedStaysParked) {
  const win::HWND hwnd = show_main_window(0, 300);
  ASSERT_NE(hwnd, 0u);
  cursor_then_tick({960, 700});
  ASSERT_EQ(rect_of(hwnd).left, -648);
  win::KillTimer(hwnd, TIMER_AUTO_HIDE);
  // The point (0, 450) is on the strip, within rows 300 to 620, so a timer still running would
  // bring the window back to x = 0.
  cursor_then_tick({0, 450});
  display::headless::run_for(5 * AUTO_HIDE_INTERVAL_MS);
  EXPECT_EQ(rect_of(hwnd).left, -648);
}

// With no main window the tick does nothing.
TEST_F(AutoHideWindowTest, TickWithoutAWindowDoesNothing) { auto_hide_tick(program().main.window); }

}  // namespace
}  // namespace app
